/*
 * Keeps one variable element's value as a double and moves it between memory and the drive or the
 * project database. Read and Write choose the way: a database row off line, a service call with a
 * packed request on line. Refresh, Save and SetValue call them, show a ZRError under the element's
 * name and answer false. New values are first fitted to what the element can hold, and text entry
 * ends in SetValue, so the same fitting applies there.
 */
#include "quorvance/merrix/programming/ZRVarValue.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixIds.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

using namespace merrix;
using platform::core::Format;

namespace {

// As the first byte of a request, this says that a four-byte index follows; indexes up to 254 are
// sent as that one byte.
constexpr uint8_t kLongIndexMark = 255;
constexpr int32_t kStoredStride = 65536;

void VarValuePutLong(std::vector<uint8_t>& data, uint32_t value) {
    // Lowest byte first: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        data.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t VarValueLongAt(const std::vector<uint8_t>& bytes) {
    // The caller must make sure there are at least four bytes, as Read does.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// An integer element holds 32 bits with a sign: a value beyond them is held at the nearest end,
// never converted into something else.
int32_t Saturated(double value) {
    // The comparisons below are all false for NaN, which would then reach a cast that has no
    // defined result.
    if (std::isnan(value))
        return 0;
    const double whole = std::trunc(value);
    // Both ends of the range are exact as doubles, so the test is exact too: 3000000000 is held as
    // 2147483647.
    if (whole >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (whole <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(whole);
}

// A float element likewise: a finite value beyond a float's range is held at its largest.
float HeldFloat(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    // Only finite values are held back; infinities and NaN have a float form and pass through the
    // cast.
    if (value > largest && std::isfinite(value))
        return std::numeric_limits<float>::max();
    if (value < -largest && std::isfinite(value))
        return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

} // namespace

ZRVarValue::ZRVarValue(ZRDevice*& device, int32_t type, int32_t index)
    : ZRAttribute(device), m_Type(type), m_Index(index) {}

ZRVarValue::~ZRVarValue() {
    // Called here, while this class's own members still exist.
    NotifyDestroying();
}

bool ZRVarValue::IsFloat() const {
    return m_Type == variable::kFloatType;
}

int32_t ZRVarValue::StoredAttribute() const {
    // Each attribute gets a block of 65536 numbers: attribute 3, element 10 is stored as 3 * 65536
    // + 10 = 196618. An index must stay below 65536 to keep out of the next attribute's block.
    return GetAttribute() * kStoredStride + m_Index;
}

// Builds the index, the type byte and, for a write, four value bytes. Writing 5 to integer element
// 300 gives FF 2C 01 00 00, the type, then 05 00 00 00; a read stops after the type.
std::vector<uint8_t> ZRVarValue::RequestData(const double* value) const {
    std::vector<uint8_t> data;
    if (m_Index <= 254) {
        data.push_back(static_cast<uint8_t>(m_Index));
    } else {
        data.push_back(kLongIndexMark);
        VarValuePutLong(data, static_cast<uint32_t>(m_Index));
    }
    data.push_back(static_cast<uint8_t>(m_Type));
    if (value) {
        if (IsFloat()) {
            const float f = HeldFloat(*value);
            uint32_t bits = 0;
            // Copies the float's bit pattern instead of converting its number: 1.0 becomes
            // 0x3F800000.
            std::memcpy(&bits, &f, sizeof bits);
            VarValuePutLong(data, bits);
        } else {
            VarValuePutLong(data, static_cast<uint32_t>(Saturated(*value)));
        }
    }
    return data;
}

bool ZRVarValue::Read(double& value) {
    ZRStorage* storage = GetStorage();
    if (!storage)
        return false;
    if (IsOffLine()) {
        if (IsFloat()) {
            float f = 0;
            if (!storage->ReadFloat(GetClassId(), GetInstance(), StoredAttribute(), f))
                return false;
            value = f;
        } else {
            int32_t l = 0;
            if (!storage->ReadLong(GetClassId(), GetInstance(), StoredAttribute(), l, 4))
                return false;
            value = l;
        }
        return true;
    }
    std::optional<ZRStorage::Bytes> reply;
    if (!storage->InvokeService(GetClassId(), GetInstance(), variable::svc::kReadElement,
                                RequestData(nullptr), reply))
        return false;
    // Fewer than four bytes cannot hold an element. The error goes to the caller, and Refresh
    // shows it; bytes beyond the fourth are ignored.
    if (!reply || reply->size() < 4)
        throw ZRError(0, "Drive returned bad data");
    const uint32_t bits = VarValueLongAt(*reply);
    if (IsFloat()) {
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        value = f;
    } else {
        // The cast brings the sign back: 0xFFFFFFFF becomes -1, not 4294967295.
        value = static_cast<int32_t>(bits);
    }
    return true;
}

bool ZRVarValue::Write(double value) {
    ZRStorage* storage = GetStorage();
    if (!storage)
        return false;
    if (IsOffLine()) {
        if (IsFloat())
            return storage->WriteFloat(GetClassId(), GetInstance(), StoredAttribute(), HeldFloat(value));
        return storage->WriteLong(GetClassId(), GetInstance(), StoredAttribute(), Saturated(value), 4);
    }
    std::optional<ZRStorage::Bytes> reply;
    return storage->InvokeService(GetClassId(), GetInstance(), variable::svc::kWriteElement,
                                  RequestData(&value), reply);
}

void ZRVarValue::ShowError(const std::string& message) const {
    ZRMsgBox().Show(WithName(message));
}

bool ZRVarValue::Exists() {
    if (!HasId() || !GetDevice())
        return false;
    if (!IsOffLine())
        return IsSupported();
    // Off line, a trial read decides. An error here just means that the element is not there, so
    // no message is shown.
    try {
        double value = 0;
        return Read(value);
    } catch (const ZRError&) {
        return false;
    }
}

bool ZRVarValue::Refresh(bool force) {
    // Having nothing to read is no failure: the value stays and the answer is true.
    if (!IsReadValid() || !HasId())
        return true;
    try {
        double value = m_Value;
        if (!Read(value))
            return false;
        if (IsFloat())
            value = HeldFloat(value);
        // With force, observers are notified of an equal value too. NaN differs from itself, so it
        // notifies on each successful refresh.
        if (value != m_Value || force) {
            m_Value = value;
            Notify(ZRUpdate::ValueChanged);
        }
        return true;
    } catch (const ZRError& error) {
        ShowError(error.GetMessage());
        return false;
    }
}

bool ZRVarValue::Save() {
    if (!IsWriteValid() || !HasId())
        return true;
    try {
        return Write(m_Value);
    } catch (const ZRError& error) {
        ShowError(error.GetMessage());
        // The notice goes out although m_Value has not changed; a plain false from Write gives
        // neither message nor notice.
        Notify(ZRUpdate::ValueChanged);
        return false;
    }
}

bool ZRVarValue::SetValue(double value) {
    // What the element can hold: a float's precision, an integer's whole 32 bits.
    const double held = IsFloat() ? static_cast<double>(HeldFloat(value)) : Saturated(value);
    // Compared before m_Value is overwritten, and with the fitted value: 2.7 given to an integer
    // element that holds 2 is no change. The write below takes place even so.
    const bool changed = held != m_Value;
    try {
        // An element that cannot be written or has no id skips the exchange and takes the value in
        // memory alone.
        if (IsWriteValid() && HasId() && !Write(held))
            return false;
    } catch (const ZRError& error) {
        ShowError(error.GetMessage());
        return false;
    }
    m_Value = held;
    if (changed)
        Notify(ZRUpdate::ValueChanged);
    return true;
}

std::string ZRVarValue::GetAsString() {
    // %G keeps six significant digits, so a float of 1234567 reads "1.23457E+06"; the text can be
    // less exact than the value held.
    return IsFloat() ? Format("%G", m_Value) : Format("%d", Saturated(m_Value));
}

std::string ZRVarValue::GetInternalAsString() {
    return GetAsString();
}

std::string ZRVarValue::GetFormattedString(int format) {
    // A float element has one text for all three known formats; an unknown format gives an empty
    // text.
    if (format == Decimal || IsFloat())
        return format == Decimal || format == Binary || format == Hexadecimal ? GetAsString() : std::string();
    if (format == Binary)
        return FormatBinary(Saturated(m_Value), 32);
    // Through the unsigned cast, -1 shows as 0xFFFFFFFF.
    if (format == Hexadecimal)
        return Format("0x%08X", static_cast<uint32_t>(Saturated(m_Value)));
    return {};
}

bool ZRVarValue::SetAsString(const std::string& text) {
    double value = 0;
    if (!ScanDouble(text, value)) {
        ShowError("Invalid Entry");
        return false;
    }
    return SetValue(value);
}

bool ZRVarValue::SetInternalAsString(const std::string& text) {
    return SetAsString(text);
}

bool ZRVarValue::SetInternalAsFormattedString(const std::string& text, int) {
    return SetAsString(text);
}

bool ZRVarValue::SetFormattedString(const std::string& text, int format) {
    if (format == Decimal || IsFloat())
        return SetAsString(text);
    if (format != Binary && format != Hexadecimal)
        return true;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(begin, &end, format == Binary ? 2 : 0);
    // The whole text must be a number: as binary "101" gives 5, while "102" stops at the 2 and is
    // refused, as is a text without digits.
    if (end == begin || *end != '\0') {
        ZRMsgBox().Show("Invalid Entry");
        return true;
    }
    SetValue(static_cast<double>(number));
    return true;
}

void ZRVarValue::SetDescription(const std::string& text) {
    m_Description = text;
    // Set even when the text is the same as before, and kept until ClearDescriptionChanged is
    // called.
    m_DescChanged = true;
    Notify(ZRUpdate::ValueChanged);
}

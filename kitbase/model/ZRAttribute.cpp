/*
 * Carries the state and checks that the parameter kinds share, and leaves the value itself to
 * them. Validate files typed text as the test string and runs the owned validations over it, while
 * IsReadValid and IsWriteValid decide from object, device, access flags and instance whether
 * storage may be touched. Changes of name, enabled and hidden state go out to observers, and so do
 * the messages of an attached units object. An id of -1 means the attribute has no stored value of
 * its own; the base Refresh then works through the refresh list instead.
 */
#include "kitbase/model/ZRAttribute.h"

#include "kitbase/model/ZRAttributeField.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRRangeValidation.h"
#include "kitbase/model/ZRTextPool.h"
#include "kitbase/model/ZRUnits.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/model/ZRValidation.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

using platform::core::Format;

// Both text pointers start at the pool's empty string, so GetName and GetUnits can dereference
// them without a null test.
ZRAttribute::ZRAttribute(ZRDevice*& device)
    : m_rpDevice(device), m_pName(&ZRTextPool::Empty()), m_pUnitsText(&ZRTextPool::Empty()) {}

// Leaving the units object's observer list keeps it from calling a destroyed attribute. The range
// validation is only a borrowed pointer; the owning members free the object.
ZRAttribute::~ZRAttribute() {
    NotifyDestroying();
    if (m_pUnits)
        m_pUnits->RemoveObserver(this);
    m_pUnits = nullptr;
    m_pRangeValidation = nullptr;
}

void ZRAttribute::NotifyDestroying() {
    if (m_bDestroyingSent)
        return;
    // Set before the message goes out, so a kind's destructor and the base destructor together
    // send it once.
    m_bDestroyingSent = true;
    Notify(ZRUpdate::Destroying);
}

std::string ZRAttribute::GetFormattedString(int /*format*/) {
    return GetAsString();
}

std::string ZRAttribute::GetKey() {
    return Format("%d", m_Attribute);
}

// Without a range validation the limits are the widest finite doubles, so callers need no special
// case.
double ZRAttribute::GetMax() {
    return m_pRangeValidation ? m_pRangeValidation->GetMax() : DBL_MAX;
}

double ZRAttribute::GetMin() {
    return m_pRangeValidation ? m_pRangeValidation->GetMin() : -DBL_MAX;
}

bool ZRAttribute::IsReadValid() {
    ZRDevice* device = m_rpDevice;
    if (!device || !m_pObject || !m_bReadable)
        return false;
    // Off line the project database holds only what can be both read and written.
    if (device->IsOffLine() && !m_bWritable)
        return false;
    return m_pObject->GetInstance() > 0;
}

bool ZRAttribute::IsWriteValid() {
    ZRDevice* device = m_rpDevice;
    if (!device || !m_pObject || !m_bWritable)
        return false;
    if (device->IsOffLine() && !m_bReadable)
        return false;
    // An instance of zero or less blocks storage access even when object, device and flags allow
    // it.
    return m_pObject->GetInstance() > 0;
}

// Serves attributes without an id; one that has an id gets false here and needs its kind's
// override. The results of the listed attributes are dropped, so true means only that each was
// asked.
bool ZRAttribute::Refresh(bool force) {
    if (!m_pRare || m_pRare->refreshList.empty() || !IsReadValid() || HasId())
        return false;
    for (ZRAttribute* attribute : m_pRare->refreshList)
        attribute->Refresh(force);
    return true;
}

bool ZRAttribute::Validate(const std::string& text) {
    // Must come first: Test is handed no text, only a place for its message.
    SetTestString(text);
    return RunValidations();
}

// Stops at the first failure, so one bad entry brings up one box. The first validation lives
// outside the rare data and runs before the others, which keeps the order in which they were
// added.
bool ZRAttribute::RunValidations() {
    auto passes = [this](ZRValidation& validation) {
        std::string message;
        if (validation.Test(message))
            return true;
        ShowValidationMessage(WithName(message));
        return false;
    };
    if (m_pFirstValidation && !passes(*m_pFirstValidation))
        return false;
    if (m_pRare) {
        for (const auto& validation : m_pRare->moreValidations) {
            if (!passes(*validation))
                return false;
        }
    }
    return true;
}

void ZRAttribute::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (!subject || !m_pUnits || subject != static_cast<platform::core::Subject*>(m_pUnits))
        return;
    switch (ReasonOf(message)) {
    case ZRUpdate::UnitsChanged:
        Notify(ZRUpdate::UnitsChanged);
        break;
    case ZRUpdate::Destroying:
        m_pUnits->RemoveObserver(this);
        // Cleared before the message below, so an observer that asks for the units gets the pooled
        // text and not the dying object.
        m_pUnits = nullptr;
        Notify(ZRUpdate::UnitsChanged);
        break;
    default:
        break;
    }
}

void ZRAttribute::SetName(std::string_view name) {
    if (name == *m_pName)
        return;
    m_pName = &ZRTextPool::Intern(name);
    Notify(ZRUpdate::NameChanged);
}

void ZRAttribute::SetUnits(std::string_view units) {
    // While a units object is attached it supplies the text, and a plain text given here is
    // ignored.
    if (!m_pUnits)
        m_pUnitsText = &ZRTextPool::Intern(units);
}

void ZRAttribute::SetUnitsObject(ZRUnits* units) {
    if (m_pUnits)
        m_pUnits->RemoveObserver(this);
    m_pUnits = units;
    if (m_pUnits)
        m_pUnits->AddObserver(this);
}

std::string ZRAttribute::GetUnits() {
    return m_pUnits ? m_pUnits->GetUnits() : *m_pUnitsText;
}

void ZRAttribute::SetEnabled(bool enabled) {
    m_bEnabled = enabled;
    Notify(ZRUpdate::EnabledChanged);
}

void ZRAttribute::SetHidden(bool hidden) {
    m_bHidden = hidden;
    Notify(ZRUpdate::HiddenChanged);
}

void ZRAttribute::CheckSupported() {
    if (!m_pObject)
        return;
    uint32_t version = m_pObject->GetVersion();
    // Version 0 passes unchecked, and both ends of the window count as inside. With a window of 5
    // to 9, version 4 turns the id into -1, after which HasId is false; a later call does not
    // bring the id back.
    if (version != 0 && (version < m_FirstVersion || version > m_LastVersion)) {
        m_bSupported = false;
        m_Attribute = -1;
    }
}

void ZRAttribute::SetRangeValidation(std::unique_ptr<ZRRangeValidation> validation) {
    // Taken before the move empties the argument; the object keeps its address when ownership
    // passes on. A second call adds to the list, so both validations are tested while the limits
    // follow the newer one.
    ZRRangeValidation* kept = validation.get();
    AddValidation(std::move(validation));
    m_pRangeValidation = kept;
}

bool ZRAttribute::IsInclusiveMax() {
    return m_pRangeValidation ? m_pRangeValidation->IsInclusiveMax() : true;
}

bool ZRAttribute::IsInclusiveMin() {
    return m_pRangeValidation ? m_pRangeValidation->IsInclusiveMin() : true;
}

void ZRAttribute::AddValidation(std::unique_ptr<ZRValidation> validation) {
    if (!validation)
        return;
    validation->SetAttribute(this);
    if (!m_pFirstValidation)
        m_pFirstValidation = std::move(validation);
    else
        Rare().moreValidations.push_back(std::move(validation));
}

// Creates the block on first use, so only code that stores something should call it; the getters
// below test the pointer and fall back to shared empty values.
ZRAttribute::RareData& ZRAttribute::Rare() {
    if (!m_pRare)
        m_pRare = std::make_unique<RareData>();
    return *m_pRare;
}

const std::vector<ZRAttribute*>& ZRAttribute::GetRefreshList() const {
    static const std::vector<ZRAttribute*> none;
    return m_pRare ? m_pRare->refreshList : none;
}

const std::string& ZRAttribute::GetTestString() const {
    return m_pRare ? m_pRare->testString : ZRTextPool::Empty();
}

const std::string& ZRAttribute::GetPrevAsString() const {
    return m_pRare ? m_pRare->prevString : ZRTextPool::Empty();
}

void ZRAttribute::AddRefreshAttribute(ZRAttribute* attribute) {
    std::vector<ZRAttribute*>& list = Rare().refreshList;
    if (list.empty())
        list.reserve(4);
    list.push_back(attribute);
}

void ZRAttribute::SetField(std::unique_ptr<ZRAttributeField> field) {
    m_pField = std::move(field);
    // Reaches the kind's own Save, so the value should be in place before a field is set.
    Save();
}

void ZRAttribute::SetTestString(const std::string& text) {
    Rare().testString = platform::core::Trim(text);
}

// Fills from the right and drops higher bits: 5 gives "0101" with four digits and "01" with two,
// and -1 gives "1111" with four.
std::string ZRAttribute::FormatBinary(int32_t value, int digits) {
    if (digits <= 0)
        return {};
    std::string out(static_cast<size_t>(digits), '0');
    int64_t v = value;
    for (int i = digits - 1; i >= 0; --i) {
        out[static_cast<size_t>(i)] = (v & 1) ? '1' : '0';
        v >>= 1; // arithmetic: the sign bit repeats past 32 digits
    }
    return out;
}

bool ZRAttribute::IsOffLine() const {
    return m_rpDevice && m_rpDevice->IsOffLine();
}

ZRStorage* ZRAttribute::GetStorage() const {
    return m_rpDevice ? m_rpDevice->GetStorage() : nullptr;
}

int32_t ZRAttribute::GetClassId() const {
    return m_pObject ? m_pObject->GetClass() : 0;
}

int32_t ZRAttribute::GetInstance() const {
    return m_pObject ? m_pObject->GetInstance() : 0;
}

std::string ZRAttribute::WithName(const std::string& text) const {
    return m_pName->empty() ? text : Format("%s: %s", m_pName->c_str(), text.c_str());
}

void ZRAttribute::ShowNamed(const std::string& text) const {
    // A refused value is a box the self tests answer from their queue.
    ZRMsgBox().Show(WithName(text), platform::core::MB_OK);
}

void ZRAttribute::ReportInvalidValue() {
    ShowNamed("Invalid Entry");
    Notify(ZRUpdate::ValueChanged);
}

void ZRAttribute::AskKeepReading(const ZRError& error, const char* question) {
    std::string text = WithName(error.GetMessage()) + "\n" + question;
    // Only an explicit No clears the flag. IsReadValid is false from then on, which stops further
    // reads until the flag is set again.
    if (platform::core::MessageBox(text, {}, platform::core::MB_YESNO) == platform::core::IDNO)
        SetReadable(false);
}

int ZRAttribute::ShowValidationMessage(const std::string& text) {
    return ZRMsgBox().Show(text, 0, 0);
}

namespace {
// Reads an integer of the base as scanf does, widened so that 32-bit overflow can be seen.
bool ScanWide(const std::string& text, int base, long long& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so a stale ERANGE would refuse a good
    // number.
    errno = 0;
    long long v = std::strtoll(begin, &end, base);
    if (end == begin || errno == ERANGE)
        return false;
    value = v;
    return true;
}

// A minus sign wraps round, as "%u" and "%X" do.
bool ScanUnsigned(const std::string& text, int base, uint32_t& value) {
    long long v = 0;
    // The lower limit mirrors the upper one: "-1" becomes 4294967295 and "-4294967295" becomes 1,
    // while "-4294967296" is refused.
    if (!ScanWide(text, base, v) || v < -static_cast<long long>(UINT32_MAX) || v > UINT32_MAX)
        return false;
    value = static_cast<uint32_t>(v);
    return true;
}
} // namespace

bool ZRAttribute::ScanInt(const std::string& text, int32_t& value) {
    long long v = 0;
    if (!ScanWide(text, 10, v) || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool ZRAttribute::ScanUInt(const std::string& text, uint32_t& value) {
    return ScanUnsigned(text, 10, value);
}

bool ZRAttribute::ScanHex(const std::string& text, uint32_t& value) {
    return ScanUnsigned(text, 16, value);
}

// "12 " passes, "12x" is refused, and so is "1e999", which strtod turns into an infinity. An empty
// text returns true without a box.
bool ZRAttribute::CheckTypedNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double number = std::strtod(begin, &end);
    if (end == begin)
        return true;
    while (*end == ' ' || *end == '\t')
        ++end;
    // "nan" passes every range test and "inf" no storage keeps: neither is a value.
    if (*end == '\0' && std::isfinite(number))
        return true;
    ShowValidationMessage(WithName("Invalid Entry"));
    return false;
}

bool ZRAttribute::ScanDouble(const std::string& text, double& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

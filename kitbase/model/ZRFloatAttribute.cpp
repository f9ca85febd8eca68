/*
 * Holds a single-precision parameter and supplies the storage calls for it. The shared base
 * methods run the exists, refresh, save and store steps, and each gets a lambda that reads or
 * writes a float at this attribute's class, instance and attribute number. Text input goes through
 * SetAsString and then SetValue.
 */
#include "kitbase/model/ZRFloatAttribute.h"

#include "kitbase/model/ZRAttributeProtocol.h"
#include "platform/core/Text.h"

#include <cmath>
#include <cstdlib>

using platform::core::Format;

namespace {
constexpr const char* kSaveQuestion = "Do you want to save this parameter?";
}

ZRFloatAttribute::ZRFloatAttribute(ZRDevice*& device) : ZRAttribute(device) {}

ZRFloatAttribute::~ZRFloatAttribute() {
    // Called here while this class's members are still alive; they are gone once the base
    // destructor runs.
    NotifyDestroying();
}

bool ZRFloatAttribute::Exists() {
    return ExistsStored([&](ZRStorage& storage) {
        // Only the success of the read matters; the value is dropped and m_Value stays as it is.
        float v = 0;
        return storage.ReadFloat(GetClassId(), GetInstance(), GetAttribute(), v);
    });
}

std::string ZRFloatAttribute::GetAsString() {
    // Gives at most six significant digits, so 1234567 shows as 1.23457E+06 and the text may not
    // convert back to the same value.
    return Format("%G", static_cast<double>(m_Value));
}

bool ZRFloatAttribute::SetInternalAsFormattedString(const std::string& text, int /*format*/) {
    return SetAsString(text);
}

std::string ZRFloatAttribute::GetInternalAsString() {
    return GetAsString();
}

bool ZRFloatAttribute::Refresh(bool force) {
    return RefreshValue(
        m_Value, force,
        [&](ZRStorage& storage, float& v) {
            return storage.ReadFloat(GetClassId(), GetInstance(), GetAttribute(), v);
        },
        kSaveQuestion);
}

bool ZRFloatAttribute::Save() {
    return SaveValue([&](ZRStorage& storage) {
        return storage.WriteFloat(GetClassId(), GetInstance(), GetAttribute(), m_Value);
    });
}

bool ZRFloatAttribute::SetAsString(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // Parsing stops at the first character that does not fit, and a number too large comes back
    // infinite, which the finite check rejects.
    float v = std::strtof(begin, &end);
    // A NaN or a number beyond single precision cannot be stored.
    if (end == begin || !std::isfinite(v)) {
        ShowNamed("Invalid Entry");
        return false;
    }
    return SetValue(v);
}

bool ZRFloatAttribute::SetInternalAsString(const std::string& text) {
    return SetAsString(text);
}

bool ZRFloatAttribute::SetValue(float value) {
    return StoreValue(m_Value, value, [&](ZRStorage& storage, float v) {
        return storage.WriteFloat(GetClassId(), GetInstance(), GetAttribute(), v);
    });
}

bool ZRFloatAttribute::Validate(const std::string& text) {
    // The base check runs only when the text passes as a typed number.
    return CheckTypedNumber(text) && ZRAttribute::Validate(text);
}

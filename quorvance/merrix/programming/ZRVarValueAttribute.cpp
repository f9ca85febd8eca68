/*
 * Forwards the attribute operations to a variable element found at the moment of each call.
 * GetTarget decides which element that is, and without one the answer is false or an empty string.
 */
#include "quorvance/merrix/programming/ZRVarValueAttribute.h"

#include "quorvance/merrix/programming/ZRVarValue.h"

ZRVarValueAttribute::ZRVarValueAttribute(ZRDevice*& device) : ZRAttribute(device) {}

ZRVarValueAttribute::~ZRVarValueAttribute() {
    // Sent from this destructor, while virtual calls still reach this class's overrides.
    NotifyDestroying();
}

ZRVarValue* ZRVarValueAttribute::GetTarget() {
    // A set source wins over SetTarget: its result, null included, replaces m_Target on every
    // call.
    if (m_Source)
        m_Target = m_Source();
    return m_Target;
}

bool ZRVarValueAttribute::Exists() {
    // GetTarget must stay the left operand, because it renews m_Target before the right side uses
    // it.
    return GetTarget() && m_Target->Exists();
}

std::string ZRVarValueAttribute::GetAsString() {
    return GetTarget() ? m_Target->GetAsString() : std::string();
}

std::string ZRVarValueAttribute::GetFormattedString(int format) {
    return GetTarget() ? m_Target->GetFormattedString(format) : std::string();
}

std::string ZRVarValueAttribute::GetInternalAsString() {
    return GetTarget() ? m_Target->GetInternalAsString() : std::string();
}

bool ZRVarValueAttribute::Refresh(bool force) {
    return GetTarget() && m_Target->Refresh(force);
}

bool ZRVarValueAttribute::Save() {
    return GetTarget() && m_Target->Save();
}

bool ZRVarValueAttribute::SetAsString(const std::string& text) {
    return GetTarget() && m_Target->SetAsString(text);
}

bool ZRVarValueAttribute::SetInternalAsFormattedString(const std::string& text, int format) {
    return GetTarget() && m_Target->SetInternalAsFormattedString(text, format);
}

bool ZRVarValueAttribute::SetInternalAsString(const std::string& text) {
    return GetTarget() && m_Target->SetInternalAsString(text);
}

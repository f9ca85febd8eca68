/*
 * Translates between the index of a choice and the number a variable element holds. Texts go to
 * the base class and numbers to m_Values, and both must share one index. The storage and id
 * parameters are ignored, as the element does its own exchange.
 */
#include "quorvance/merrix/programming/ZRVarOptions.h"

#include "quorvance/merrix/programming/ZRVarValue.h"

#include <cmath>

ZRVarOptions::ZRVarOptions(ZRObject* owner, ZRVarValue* target, int32_t unused)
    : ZROptions(owner), m_pTarget(target), m_Unused(unused) {}

ZRVarOptions::~ZRVarOptions() = default;

ZRVarValue* ZRVarOptions::GetTarget() {
    if (m_Source)
        m_pTarget = m_Source();
    return m_pTarget;
}

void ZRVarOptions::Add(uint32_t value, const std::string& text, uint32_t extra) {
    AddOption(text, extra, false);
    m_Values.push_back(value);
}

bool ZRVarOptions::FindValue(uint32_t value, int& index) const {
    for (size_t i = 0; i < m_Values.size(); ++i) {
        // Of duplicate numbers, the first added wins.
        if (m_Values[i] == value) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void ZRVarOptions::AddInvalid() {
    Add(kInvalidValue, InvalidText, 0);
}

bool ZRVarOptions::ReadValue(ZRStorage*, int, int, int, int& index) {
    if (!GetTarget() || !m_pTarget->Refresh(false))
        return false;
    // Going through int32_t lets negative values match: -1 is looked up as 4294967295, and
    // WriteValue turns it back.
    const auto value = static_cast<uint32_t>(static_cast<int32_t>(std::trunc(m_pTarget->GetValue())));
    return FindValue(value, index);
}

bool ZRVarOptions::UseBackup(int&) {
    return false;
}

bool ZRVarOptions::WriteValue(ZRStorage*, int, int, int, int index) {
    if (!GetTarget() || index < 0 || static_cast<size_t>(index) >= m_Values.size())
        return false;
    return m_pTarget->SetValue(static_cast<int32_t>(m_Values[static_cast<size_t>(index)]));
}

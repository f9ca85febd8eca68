#include "quorvance/stx/StxAssignmentMgr.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "quorvance/stx/StxAssignmentText.h"

StxAssignmentMgr::~StxAssignmentMgr() {
    for (ZRStringAttribute* parameter : m_Strings)
        if (parameter)
            parameter->RemoveObserver(this);
    for (ZRAttribute* member : m_Members)
        if (member)
            member->RemoveObserver(this);
}

void StxAssignmentMgr::AddParameter(ZRStringAttribute* parameter, const std::string& text) {
    parameter->AddObserver(this);
    m_Strings.push_back(parameter);
    m_Current += text;
}

void StxAssignmentMgr::AddMember(ZRAttribute* member) {
    member->AddObserver(this);
    m_Members.push_back(member);
}

void StxAssignmentMgr::WriteParameters() {
    for (size_t k = 0; k < m_Strings.size(); ++k)
        if (m_Strings[k])
            m_Strings[k]->SetAsString(m_Current.substr(k * stx::kAssignmentLength, stx::kAssignmentLength));
}

void StxAssignmentMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    const int reason = ReasonOf(message);
    if (reason == ZRUpdate::Destroying) {
        for (auto& member : m_Members)
            if (member && static_cast<platform::core::Subject*>(member) == subject)
                member = nullptr;
        for (auto& parameter : m_Strings)
            if (parameter && static_cast<platform::core::Subject*>(parameter) == subject)
                parameter = nullptr;
        return;
    }
    if (reason != ZRUpdate::ValueChanged || m_bUpdating)
        return;
    for (size_t k = 0; k < m_Strings.size(); ++k)
        if (m_Strings[k] && static_cast<platform::core::Subject*>(m_Strings[k]) == subject)
            return ParameterChanged(k);
    for (size_t i = 0; i < m_Members.size(); ++i)
        if (m_Members[i] && static_cast<platform::core::Subject*>(m_Members[i]) == subject)
            return MemberChanged(static_cast<int>(i) + 1);
}

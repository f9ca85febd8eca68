/*
 * Keeps packed parameter texts and the attributes that show them in step. AddParameter and
 * AddMember register both kinds, and the order of registration fixes the index k or number n under
 * which OnUpdate hands a change to the derived class. ReadParameters brings the parameters up to
 * date before a change is composed in m_Current, and WriteParameters cuts that text up again.
 * While m_bUpdating is raised, OnUpdate ignores value changes.
 */
#include "quorvance/stx/StxAssignmentMgr.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/FlagScope.h"
#include "quorvance/stx/StxAssignmentText.h"

#include <vector>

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
    // With k = 1 this takes characters 4 to 7, so m_Current must hold four characters for every
    // registered parameter; substr throws once the start lies past the end.
    for (size_t k = 0; k < m_Strings.size(); ++k)
        if (m_Strings[k])
            m_Strings[k]->SetAsString(m_Current.substr(k * stx::kAssignmentLength, stx::kAssignmentLength));
}

bool StxAssignmentMgr::ReadParameters(int n) {
    ZRAttribute* member = Member(static_cast<size_t>(n - 1));
    // Saved first, because the ParameterChanged calls below may overwrite the choice in member n.
    const std::string wanted = member ? member->GetInternalAsString() : std::string();
    std::vector<size_t> changed;
    bool read = true;
    {
        // A refresh can notify while the loop runs; the flag holds OnUpdate back, so that changed
        // parameters are handled together after the last read.
        platform::core::FlagScope raised(m_bUpdating);
        for (size_t k = 0; k < m_Strings.size() && read; ++k) {
            ZRStringAttribute* parameter = m_Strings[k];
            ZRDevice* device = parameter ? parameter->GetDevice() : nullptr;
            if (!device || device->IsOffLine())
                continue;
            const std::string before = parameter->GetAsString();
            // One failure is told once: the rest is not asked for.
            read = parameter->Refresh(false);
            if (parameter->GetAsString() != before)
                changed.push_back(k);
        }
    }
    if (!read) {
        // Every member shows the assignment as the parameters hold it, member n's change undone.
        for (size_t k = 0; k < m_Strings.size(); ++k)
            if (m_Strings[k])
                ParameterChanged(k);
        return false;
    }
    if (changed.empty())
        return true;
    for (size_t k : changed)
        ParameterChanged(k);
    if (member) {
        // Raised again so that putting the choice back does not return as a MemberChanged call.
        platform::core::FlagScope raised(m_bUpdating);
        member->SetInternalAsString(wanted);
    }
    return true;
}

void StxAssignmentMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    const int reason = ReasonOf(message);
    if (reason == ZRUpdate::Destroying) {
        // Slots are set to null, not erased, so the k and n of the others stay valid.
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

#pragma once

#include "platform/core/Observer.h"

#include <string>
#include <vector>

class ZRAttribute;
class ZRStringAttribute;

// What the managers of packed assignment parameters share. They observe the parameters, whose
// texts read in order give the current assignment text, and the attributes that show one input or
// output each; their own writes raise a flag so they are not taken for the user's.
class StxAssignmentMgr : public platform::core::Observer {
public:
    ~StxAssignmentMgr() override;
    StxAssignmentMgr(const StxAssignmentMgr&) = delete;
    StxAssignmentMgr& operator=(const StxAssignmentMgr&) = delete;

    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) final;

    const std::string& GetCurrentText() const { return m_Current; }

protected:
    StxAssignmentMgr() = default;

    // The parameter's characters in the current text follow the ones registered before.
    void AddParameter(ZRStringAttribute* parameter, const std::string& text);
    // Member n (1-based) is the n-th registered.
    void AddMember(ZRAttribute* member);
    // Null once the attribute is gone.
    ZRAttribute* Member(size_t index) const { return m_Members[index]; }
    size_t MemberCount() const { return m_Members.size(); }
    ZRStringAttribute* Parameter(size_t k) const { return m_Strings[k]; }
    size_t ParameterCount() const { return m_Strings.size(); }
    // Writes the current text back into the parameters, four characters each.
    void WriteParameters();
    // Before member n's change is composed: on line the parameters are read, so that the other
    // functions go back as the drive holds them now, and every member follows them but member n,
    // which keeps the user's choice. False when a read failed: member n shows the assignment as it
    // was, and nothing may be written.
    bool ReadParameters(int n);

    // Parameter k (0-based) was read or written by someone else.
    virtual void ParameterChanged(size_t k) = 0;
    // The user changed member n (1-based).
    virtual void MemberChanged(int n) = 0;

    std::string m_Current;
    // Raised while the manager writes. One per manager: another drive's values must still be taken
    // while this one asks the user.
    bool m_bUpdating = false;

private:
    std::vector<ZRStringAttribute*> m_Strings;
    std::vector<ZRAttribute*> m_Members;
};

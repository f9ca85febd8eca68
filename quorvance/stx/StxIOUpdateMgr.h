#pragma once

#include "quorvance/stx/StxAssignmentMgr.h"

class ZRIndexSelection;

// Keeps selections that carry one function each (an output, a Zelna input) and the drive's packed
// assignment parameters consistent. Character p of the assignment text (the parameters read in
// order) names the selection ('1' to '9', 'A' for the tenth) that carries the function of code
// p + 1; '0' or the position's default (an always-on 'B') when none does.
class StxIOUpdateMgr : public StxAssignmentMgr {
public:
    // The parameter's four characters (its text as registered) follow the ones registered before; a
    // position no selection carries returns to its character of the default text.
    void AddString(ZRStringAttribute* parameter, const std::string& defaults = "0000");
    // Selection n is the n-th registered; its options' values are the function codes (0 none).
    void AddSelection(ZRIndexSelection* selection);

    const std::string& GetDefaultText() const { return m_Default; }

protected:
    StxIOUpdateMgr() = default;

private:
    ZRIndexSelection* Selection(size_t index) const;
    void MemberChanged(int n) override;
    void ParameterChanged(size_t k) override;

    std::string m_Default;
};

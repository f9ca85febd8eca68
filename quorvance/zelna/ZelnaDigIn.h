#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

class ZelnaIOUpdateMgr;
class ZRIndexSelection;
class ZRStringAttribute;

// A Zelna drive block: the ten digital inputs, their functions and states. The drive keeps, per input
// function, the input that drives it in nine packed parameters; the user picks one function per
// input, and the block's update manager keeps both consistent.
class ZelnaDigIn : public ZelnaTableBlock {
public:
    static constexpr int kInputs = 10;
    static constexpr int kAssignments = 9;

    ZelnaDigIn();
    ~ZelnaDigIn() override;

    void Init() override;

    // Input n ("Input 1" is n = 1) and its live state; null outside 1 to 10.
    ZRIndexSelection* GetInput(int n) const;
    ZRAttribute* GetInputState(int n) const;
    // Assignment parameter k ("AllocInputSignal01" is k = 0); null outside 0 to 8.
    ZRStringAttribute* GetAssignment(int k) const;
    ZelnaIOUpdateMgr& GetUpdateMgr() const { return *m_pUpdateMgr; }

    // The assignment text of the operation-mode override and the next inputs ("AllocInputSignal02").
    ZRAttribute* GetOverrideAssignment() const;
    // "Input 1 State" to "Input 10 State", then "Fault State".
    std::vector<ZRAttribute*> GetInputStates() const;
    ZRAttribute* GetFaultState() const;

private:
    std::unique_ptr<ZelnaIOUpdateMgr> m_pUpdateMgr;
};

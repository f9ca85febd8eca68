#pragma once

#include "quorvance/zelna/ZelnaAssignedBlock.h"

#include <vector>

// A Zelna drive block: the ten digital inputs, their functions and states. The drive keeps, per input
// function, the input that drives it in nine packed parameters; the user picks one function per
// input, and the block's update manager keeps both consistent.
class ZelnaDigIn : public ZelnaAssignedBlock {
public:
    static constexpr int kInputs = 10;
    static constexpr int kAssignments = 9;

    ZelnaDigIn();
    ~ZelnaDigIn() override;

    // Input n ("Input 1" is n = 1) and its live state; null outside 1 to 10. Assignment parameter k
    // ("AllocInputSignal01" is k = 0).
    ZRIndexSelection* GetInput(int n) const { return GetSelection(n); }
    ZRAttribute* GetInputState(int n) const { return GetSelectionState(n); }

    // The assignment text of the operation-mode override and the next inputs ("AllocInputSignal02").
    ZRAttribute* GetOverrideAssignment() const;
    // "Input 1 State" to "Input 10 State", then "Fault State".
    std::vector<ZRAttribute*> GetInputStates() const;
    ZRAttribute* GetFaultState() const;
};

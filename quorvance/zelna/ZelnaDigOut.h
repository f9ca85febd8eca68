#pragma once

#include "quorvance/zelna/ZelnaAssignedBlock.h"

#include <vector>

// A Zelna drive block: the six digital outputs, their functions and states, the brake delays. The
// drive keeps, per output function, the output that carries it in six packed parameters; the block's
// update manager keeps them and the output selections consistent.
class ZelnaDigOut : public ZelnaAssignedBlock {
public:
    static constexpr int kOutputs = 6;
    static constexpr int kAssignments = 6;

    ZelnaDigOut();
    ~ZelnaDigOut() override;

    // Output n ("Output 1" is n = 1) and its live state; null outside 1 to 6. Assignment parameter k
    // ("m_AllocOutputSignal01" is k = 0).
    ZRIndexSelection* GetOutput(int n) const { return GetSelection(n); }
    ZRAttribute* GetOutputState(int n) const { return GetSelectionState(n); }
    ZRAttribute* GetBrakeActiveDelay() const { return GetAttribute("Brake Active Delay"); }
    ZRAttribute* GetBrakeInactiveDelay() const { return GetAttribute("Brake Inactive Delay"); }

    // "Output 1 State" to "Output 6 State".
    std::vector<ZRAttribute*> GetOutputStates() const;
};

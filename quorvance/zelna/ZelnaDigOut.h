#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

class ZelnaIOUpdateMgr;
class ZRIndexSelection;
class ZRStringAttribute;

// A Zelna drive block: the six digital outputs, their functions and states, the brake delays. The
// drive keeps, per output function, the output that carries it in six packed parameters; the block's
// update manager keeps them and the output selections consistent.
class ZelnaDigOut : public ZelnaTableBlock {
public:
    static constexpr int kOutputs = 6;
    static constexpr int kAssignments = 6;

    ZelnaDigOut();
    ~ZelnaDigOut() override;

    void Init() override;

    // Output n ("Output 1" is n = 1) and its live state; null outside 1 to 6.
    ZRIndexSelection* GetOutput(int n) const;
    ZRAttribute* GetOutputState(int n) const;
    // Assignment parameter k ("m_AllocOutputSignal01" is k = 0); null outside 0 to 5.
    ZRStringAttribute* GetAssignment(int k) const;
    ZRAttribute* GetBrakeActiveDelay() const { return GetAttribute("Brake Active Delay"); }
    ZRAttribute* GetBrakeInactiveDelay() const { return GetAttribute("Brake Inactive Delay"); }
    ZelnaIOUpdateMgr& GetUpdateMgr() const { return *m_pUpdateMgr; }

    // "Output 1 State" to "Output 6 State".
    std::vector<ZRAttribute*> GetOutputStates() const;

private:
    std::unique_ptr<ZelnaIOUpdateMgr> m_pUpdateMgr;
};

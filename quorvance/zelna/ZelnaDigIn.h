#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

// A Zelna drive block: the ten digital inputs, their functions and states.
class ZelnaDigIn : public ZelnaTableBlock {
public:
    ZelnaDigIn();
    ~ZelnaDigIn() override;

    // The assignment text of the operation-mode override and the next inputs ("AllocInputSignal02").
    ZRAttribute* GetOverrideAssignment() const;
    // "Input 1 State" to "Input 10 State", then "Fault State".
    std::vector<ZRAttribute*> GetInputStates() const;
    ZRAttribute* GetFaultState() const;
};

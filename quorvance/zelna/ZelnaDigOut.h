#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

// A Zelna drive block: the six digital outputs, their functions and states, the brake delays.
class ZelnaDigOut : public ZelnaTableBlock {
public:
    ZelnaDigOut();
    ~ZelnaDigOut() override;

    // "Output 1 State" to "Output 6 State".
    std::vector<ZRAttribute*> GetOutputStates() const;
};

#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

// A Zelna drive block: the encoder output ratio and the hall states.
class ZelnaEncoder : public ZelnaTableBlock {
public:
    ZelnaEncoder();
    ~ZelnaEncoder() override;

    // The three hall-state flags.
    std::vector<ZRAttribute*> GetHallStates() const;
};

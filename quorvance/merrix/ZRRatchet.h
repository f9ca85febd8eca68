#pragma once

#include "quorvance/merrix/MerrixBlock.h"

class ZRBoolAttribute;

// The gear's ratchet: filters the master input by direction (ignore, negate, buffer or unbuffer each
// of the negative and positive inputs). Attached, copied and exchanged through its gear.
class ZRRatchet : public MerrixBlock {
public:
    enum Direction { Negative = 0, Positive = 1 };

    ZRRatchet();
    ~ZRRatchet() override;

    // One bit of an input mode (ratchet::kIgnoreBit ... kUnbufferBit).
    ZRBoolAttribute* GetInputMode(Direction direction, int bit) const;
};

#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

class ZRChannelOptionList;
class ZRUlongAttribute;

// A Zelna drive block: the two analog outputs, the signal each carries and its scale.
class ZelnaAnalogOut : public ZelnaTableBlock {
public:
    ZelnaAnalogOut();
    ~ZelnaAnalogOut() override;

    // The rows, then each scale takes the drive's units object of its output.
    void Init() override;

    // Output 1 or 2; null otherwise.
    ZRUlongAttribute* GetSignal(int output) const;
    ZRUlongAttribute* GetScale(int output) const;
    // The signals an output can carry; none until the family's channel list joins the block.
    ZRChannelOptionList* GetChannelOptionList() const { return nullptr; }
};

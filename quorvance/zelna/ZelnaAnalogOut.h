#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

// A Zelna drive block: the two analog outputs, their signals and scales.
class ZelnaAnalogOut : public ZelnaTableBlock {
public:
    ZelnaAnalogOut();
    ~ZelnaAnalogOut() override;
};

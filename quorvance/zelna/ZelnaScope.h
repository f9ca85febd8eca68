#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

// A Zelna drive block: the oscilloscope's settings (the capture comes with its window).
class ZelnaScope : public ZelnaTableBlock {
public:
    ZelnaScope();
    ~ZelnaScope() override;
};

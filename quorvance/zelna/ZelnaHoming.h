#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

// A Zelna drive block: the homing function's settings.
class ZelnaHoming : public ZelnaTableBlock {
public:
    ZelnaHoming();
    ~ZelnaHoming() override;
};

#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

// A Zelna drive block: the analog command input (velocity and current scale, offsets, deadband).
class ZelnaAnalog : public ZelnaTableBlock {
public:
    ZelnaAnalog();
    ~ZelnaAnalog() override;

    ZRAttribute* GetVelocityCommand() const;
    ZRAttribute* GetCurrentCommand() const;
};

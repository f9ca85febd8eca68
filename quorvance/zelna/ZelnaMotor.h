#pragma once

#include "kitbase/model/ZRObject.h"

// The motor of a Zelna drive.
class ZelnaMotor : public ZRObject {
public:
    ZelnaMotor();
    ~ZelnaMotor() override;

    void Init() override;
};

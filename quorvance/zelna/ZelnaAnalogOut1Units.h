#pragma once

#include "quorvance/zelna/ZelnaAnalogOutUnits.h"

// The units of analog output 1's scale.
class ZelnaAnalogOut1Units : public ZelnaAnalogOutUnits {
public:
    explicit ZelnaAnalogOut1Units(StxDrive* drive) : ZelnaAnalogOutUnits(drive, 1) {}
    ~ZelnaAnalogOut1Units() override;
};

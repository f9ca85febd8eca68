#pragma once

#include "quorvance/zelna/ZelnaAnalogOutUnits.h"

// The units of analog output 2's scale.
class ZelnaAnalogOut2Units : public ZelnaAnalogOutUnits {
public:
    explicit ZelnaAnalogOut2Units(StxDrive* drive) : ZelnaAnalogOutUnits(drive, 2) {}
    ~ZelnaAnalogOut2Units() override;
};

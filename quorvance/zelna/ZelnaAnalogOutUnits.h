#pragma once

#include "kitbase/model/ZRUnits.h"
#include "quorvance/stx/StxConnectedModel.h"

// The units of an analog output's scale: the units of the signal the output carries, per volt. It
// follows the output's "Signal", the motor type and the drive's velocity and position labels.
class ZelnaAnalogOutUnits : public StxConnectedModel<ZRUnits, ZRUpdate::UnitsChanged> {
public:
    ~ZelnaAnalogOutUnits() override;

    // Also finds the output's "Signal" in the drive's analog-output block.
    void Connect() override;
    // Empty until connected, and for a signal the block's channel list does not know.
    std::string GetUnits() override;

protected:
    // Output 1 or 2.
    ZelnaAnalogOutUnits(StxDrive* drive, int output) : StxConnectedModel(drive), m_Output(output) {}

    std::vector<ZRAttribute*> Observed(const StxScaleInputs& in) const override;

private:
    int m_Output;
    ZRAttribute* m_pSignal = nullptr; // not owned
};

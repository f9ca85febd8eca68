#pragma once

#include "kitbase/model/ZRChannelScale.h"
#include "quorvance/stx/StxConnectedModel.h"

// Velocities: internally RPM for rotary motors and mm/s for linear ones, shown in the displayed units.
// The families differ in two factors of a linear motor, which each states.
class StxVelocityScale : public StxConnectedModel<ZRChannelScale, ZRUpdate::ValueChanged> {
public:
    struct LinearFactors {
        double inchesPerMillimetre; // English: shown = internal * this
        double userPerInternal;     // User: shown = internal * this / "Velocity Scale"
    };

    StxVelocityScale(StxDrive* drive, const LinearFactors& linear)
        : StxConnectedModel(drive), m_Linear(linear) {}
    ~StxVelocityScale() override;

    int GetPrecision() override;
    bool GetScaleFactor(double& factor) override;

protected:
    std::vector<ZRAttribute*> Observed(const StxScaleInputs& in) const override;

private:
    LinearFactors m_Linear;
};

/*
 * Gathers the drive and motor attributes that the scale and units models depend on, and reads them
 * with a neutral result where one is missing. Of collects the bare pointers, owning none of them;
 * the helpers then turn an attribute into an option value, a number or a text.
 */
#include "quorvance/stx/StxScaleInputs.h"

#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongOptions.h"
#include "kitbase/model/ZRValAttribute.h"
#include "quorvance/stx/StxDrive.h"
#include "quorvance/stx/StxIds.h"

#include <algorithm>
#include <cmath>

StxScaleInputs StxScaleInputs::Of(StxDrive* drive) {
    StxScaleInputs in;
    if (!drive)
        return in;
    in.displayedUnits = drive->GetDisplayedUnits();
    in.positionScale = drive->GetPositionScaleAttribute();
    in.velocityScale = drive->GetVelocityScaleAttribute();
    in.accelerationScale = drive->GetAccelerationScaleAttribute();
    in.positionLabel = drive->GetPositionLabel();
    in.velocityLabel = drive->GetVelocityLabel();
    in.accelerationLabel = drive->GetAccelerationLabel();
    // Both families keep the motor values under the same ids.
    ZRObject* motor = drive->GetBlock(StxDrive::Motor);
    using namespace stx::attr;
    in.motorType = block::FindAttribute(motor, kMotorTypeId);
    in.maximumSpeedRpm = block::FindAttribute(motor, kMaximumSpeedRotary);
    in.maximumSpeedLinear = block::FindAttribute(motor, kMaximumSpeedLinear);
    in.continuousCurrent = block::FindAttribute(motor, kContinuousCurrent);
    return in;
}

namespace stx::units {

// The conversion to the base class needs StxDrive's full definition, so it is done here for
// callers that have only the forward declaration.
ZRObject* ObjectOf(StxDrive* drive) {
    return drive;
}

// The selection holds an index, so the value is looked up in its option list. An index past the
// end or a list of neither type also gives -1.
int32_t OptionValue(ZRAttribute* attribute) {
    auto* selection = dynamic_cast<ZRIndexSelection*>(attribute);
    if (!selection || !selection->IsValid() || !selection->GetOptions())
        return -1;
    const int index = selection->GetValue();
    if (index >= selection->GetOptions()->GetCount())
        return -1;
    if (auto* options = dynamic_cast<ZRLongOptions*>(selection->GetOptions()))
        return options->GetData(index);
    if (auto* options = dynamic_cast<ZRUlongOptions*>(selection->GetOptions()))
        return static_cast<int32_t>(options->GetData(index));
    return -1;
}

double Number(ZRAttribute* attribute, double fallback) {
    if (auto* value = dynamic_cast<ZRValAttribute*>(attribute))
        return value->GetValue();
    if (auto* value = dynamic_cast<ZRFloatAttribute*>(attribute))
        return value->GetValue();
    return fallback;
}

std::string Text(ZRAttribute* attribute) {
    return attribute ? attribute->GetAsString() : std::string();
}

// Compares the display text, so the option's wording and case must match exactly. A missing
// attribute reads as an empty text and is neither linear nor rotary.
bool IsLinear(ZRAttribute* motorType) {
    return Text(motorType) == "Linear";
}

bool IsRotary(ZRAttribute* motorType) {
    return Text(motorType) == "Rotary";
}

// The factor is written on both paths: 0.25 gives true and 0.25, while NaN gives false and 1.0.
bool Checked(double value, double& factor) {
    if (value == 0.0 || !std::isfinite(value)) {
        factor = 1.0;
        return false;
    }
    factor = value;
    return true;
}

} // namespace stx::units

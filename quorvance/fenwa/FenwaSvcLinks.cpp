/*
 * Fetches the scale and units objects of a drive and gives null when there is no drive, so a block
 * can pass on the result of a drive lookup without testing it first.
 */
#include "quorvance/fenwa/FenwaSvcLinks.h"

#include "quorvance/fenwa/FenwaBlockSetup.h"
#include "quorvance/fenwa/FenwaCurrentScale.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaPositionScale.h"
#include "quorvance/fenwa/FenwaPositionUnits.h"
#include "quorvance/fenwa/FenwaVelocityScale.h"
#include "quorvance/fenwa/FenwaVelocityUnits.h"

namespace fenwa::svc {

// Only the drive is tested; whatever its getter returns is passed on unchanged.
ZRChannelScale* DriveVelocityScale(FenwaDrive* drive) {
    return drive ? drive->GetVelocityScale() : nullptr;
}
ZRUnits* DriveVelocityUnits(FenwaDrive* drive) {
    return drive ? drive->GetVelocityUnits() : nullptr;
}
ZRChannelScale* DrivePositionScale(FenwaDrive* drive) {
    return drive ? drive->GetPositionScale() : nullptr;
}
ZRUnits* DrivePositionUnits(FenwaDrive* drive) {
    return drive ? drive->GetPositionUnits() : nullptr;
}
ZRChannelScale* DriveCurrentScale(FenwaDrive* drive) {
    return drive ? drive->GetCurrentScale() : nullptr;
}

} // namespace fenwa::svc

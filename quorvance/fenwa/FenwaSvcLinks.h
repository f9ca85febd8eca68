#pragma once

#include "quorvance/stx/StxSvcLinks.h"

class FenwaDrive;
class ZRChannelScale;
class ZRUnits;

// How the encoder, faults, service-information and scope blocks find what they share with their
// drive: its composite parameters, its other blocks and its scale and units objects. Everything found
// is looked up, so a block also works without its drive.
namespace fenwa::svc {

using stx::svc::DriveComposite;
using stx::svc::SiblingBlock;

// The drive's scale and units objects of the motion signals; null without a drive.
ZRChannelScale* DriveVelocityScale(FenwaDrive* drive);
ZRUnits* DriveVelocityUnits(FenwaDrive* drive);
ZRChannelScale* DrivePositionScale(FenwaDrive* drive);
ZRUnits* DrivePositionUnits(FenwaDrive* drive);
ZRChannelScale* DriveCurrentScale(FenwaDrive* drive);

} // namespace fenwa::svc

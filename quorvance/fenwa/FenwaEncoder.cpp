/*
 * Fits the shared StxEncoder to the Fenwa drive by data alone: a constant shape gives the ids,
 * limits and switch positions, and three small factories supply the Fenwa command, the gear-ratio
 * observer and the gear-ratio validation.
 */
#include "quorvance/fenwa/FenwaEncoder.h"

#include "quorvance/fenwa/FenwaBlockSetup.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaGearUpdateMgr.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaValGearRatio.h"

namespace {

using namespace fenwa::attr;

// Each switch is a packed drive parameter and a position in it. Feedback loss and backup battery
// share kPrm001 at positions 1 and 2, so a changed position must not collide with the other
// switch.
const StxEncoder::Shape kFenwaEncoderShape{
    .type = fenwa::kEncoderType,
    .version = fenwa::kObjectVersion,
    .motorType = fenwa::kMotorType,
    .maxCounts = 65535,
    .initialCounts = 2048,
    .outputCounts = kOutputRatioOutputCounts,
    .motorCounts = kOutputRatioMotorCounts,
    .forwardDirection = {kPr300, 1},
    .backupBattery = {kPrm001, 2},
    .batteryNotInstalled = true,
    .motorEncoderId = kEncoderId,
    .feedbackLoss = {kPrm001, 1},
    .hallStates = kHallStates,
    .hallNames = {"S1", "S2", "S3"},
    .resetData = "0A",
    .makeCommand = [](ZRDevice*& device) -> std::unique_ptr<StxCommand> {
        return std::make_unique<FenwaCommand>(device);
    },
    .makeRatioUpdate = [](ZRAttribute* output, ZRAttribute* motor,
                          ZRStringAttribute* ratio) -> std::unique_ptr<platform::core::Observer> {
        return std::make_unique<FenwaGearUpdateMgr>(output, motor, ratio);
    },
    .makeRatioValidation = [](ZRAttribute* output, ZRAttribute* motor) -> std::unique_ptr<ZRValidation> {
        return std::make_unique<FenwaValGearRatio>(output, motor);
    },
};

} // namespace

FenwaEncoder::FenwaEncoder() : StxEncoder(kFenwaEncoderShape) {}

FenwaEncoder::~FenwaEncoder() = default;

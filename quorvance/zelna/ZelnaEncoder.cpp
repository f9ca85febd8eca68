/*
 * Sets up the shared StxEncoder for a Zelna drive by handing it one constant shape: type ids,
 * count limits, the places of the switch fields in the drive's composites, and three factories.
 * The base class calls on those factories when it needs a Zelna command, a gear ratio updater or a
 * ratio check.
 */
#include "quorvance/zelna/ZelnaEncoder.h"

#include "quorvance/stx/StxIds.h"
#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaCommand.h"
#include "quorvance/zelna/ZelnaGearUpdateMgr.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaValGearRatio.h"

namespace {

using namespace zelna::attr;

// The ratio's text keeps "2048:2048" while the counts start at 1, until either is written.
const StxEncoder::Shape kZelnaEncoderShape{
    .type = zelna::kEncoderType,
    .version = zelna::kObjectVersion,
    .motorType = zelna::kMotorType,
    .maxCounts = 32768,
    .initialCounts = 1,
    .outputCounts = stx::attr::kOutputRatioOutputCounts,
    .motorCounts = stx::attr::kOutputRatioMotorCounts,
    .forwardDirection = {stx::attr::kPr300, 1},
    .backupBattery = {kAuxiliaryFunctions1, 3},
    .batteryNotInstalled = false,
    .motorEncoderId = 0,
    .feedbackLoss = {kAuxiliaryFunctions2, 2},
    .hallStates = stx::attr::kHallStates,
    .hallNames = {"Hall State:S1", "Hall State:S2", "Hall State:S3"},
    .resetData = "10",
    .makeCommand = [](ZRDevice*& device) -> std::unique_ptr<StxCommand> {
        // The device pointer is forwarded as the caller's own variable, so a constructor that
        // takes a reference sees that variable and not a copy.
        return std::make_unique<ZelnaCommand>(device);
    },
    .makeRatioUpdate = [](ZRAttribute* output, ZRAttribute* motor,
                          ZRStringAttribute* ratio) -> std::unique_ptr<platform::core::Observer> {
        return std::make_unique<ZelnaGearUpdateMgr>(output, motor, ratio);
    },
    .makeRatioValidation = [](ZRAttribute* output, ZRAttribute* motor) -> std::unique_ptr<ZRValidation> {
        // Unlike the updater above, the check gets only the two counts and not the ratio text.
        return std::make_unique<ZelnaValGearRatio>(output, motor);
    },
};

} // namespace

ZelnaEncoder::ZelnaEncoder() : StxEncoder(kZelnaEncoderShape) {}

ZelnaEncoder::~ZelnaEncoder() = default;

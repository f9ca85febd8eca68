#include "quorvance/zelna/ZelnaFaults.h"

#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaChannelOptionList.h"
#include "quorvance/zelna/ZelnaCommand.h"
#include "quorvance/zelna/ZelnaFaultTable.h"
#include "quorvance/zelna/ZelnaIds.h"

namespace {

std::unique_ptr<StxCommand> ZelnaFaultsMakeCommand(ZRDevice*& device) {
    return std::make_unique<ZelnaCommand>(device);
}

std::unique_ptr<ZRChannelOptionList> ZelnaFaultsMakeChannelList(ZRObject* block) {
    auto list = std::make_unique<ZelnaChannelOptionList>(zelna::DriveOf(block),
                                                         ZelnaChannelOptionList::kFaultCaptureMask);
    list->Init();
    return list;
}

constexpr StxFaults::Spec kZelnaFaultsSpec{
    .type = zelna::kFaultsType,
    .version = zelna::kObjectVersion,
    .faults = kZelnaFaults,
    .followingErrorLimit = zelna::attr::kFollowingErrorLimit,
    .followingErrorMax = 2147483647.0,
    .followingErrorInitial = 99999,
    .acLineLossDelay = zelna::attr::kAcLineLossFaultDelay,
    .samplePeriodInitial = 1.0,
    .samplePeriodMax = 100,
    .hexHistoryCodes = true,
    .makeCommand = &ZelnaFaultsMakeCommand,
    .makeChannelList = &ZelnaFaultsMakeChannelList,
};

} // namespace

ZelnaFaults::ZelnaFaults() : StxFaults(kZelnaFaultsSpec) {}

ZelnaFaults::~ZelnaFaults() = default;

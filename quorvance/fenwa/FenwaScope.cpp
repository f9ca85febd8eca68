#include "quorvance/fenwa/FenwaScope.h"

#include "quorvance/fenwa/FenwaBlockSetup.h"
#include "quorvance/fenwa/FenwaChannelOptionList.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaIds.h"

namespace {

// One guard for every Fenwa scope.
bool s_bUpdating = false;

std::unique_ptr<StxCommand> MakeCommand(ZRDevice*& device) {
    return std::make_unique<FenwaCommand>(device);
}

std::unique_ptr<ZRChannelOptionList> MakeChannelList(ZRObject* block, bool trigger) {
    auto list = std::make_unique<FenwaChannelOptionList>(fenwa::DriveOf(block),
                                                         trigger ? FenwaChannelOptionList::kScopeTriggerMask
                                                                 : FenwaChannelOptionList::kScopeChannelMask);
    list->Init();
    return list;
}

constexpr StxScope::Spec kSpec{
    .type = fenwa::kScopeType,
    .version = fenwa::kObjectVersion,
    .setupText = "00000000000000100510011E05000100",
    .scalesText = "00000000000001000000000000000100",
    .makeCommand = &MakeCommand,
    .makeChannelList = &MakeChannelList,
    .updating = &s_bUpdating,
};

} // namespace

FenwaScope::FenwaScope() : StxScope(kSpec) {}

FenwaScope::~FenwaScope() = default;

/*
 * Configures the shared scope for a Fenwa drive through one constant spec. The spec carries the
 * default texts and two factories, through which the base gets Fenwa commands and channel lists
 * without knowing their types.
 */
#include "quorvance/fenwa/FenwaScope.h"

#include "quorvance/fenwa/FenwaBlockSetup.h"
#include "quorvance/fenwa/FenwaChannelOptionList.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaIds.h"

namespace {

// One guard for every Fenwa scope.
bool s_bFenwaScopeUpdating = false;

std::unique_ptr<StxCommand> FenwaScopeMakeCommand(ZRDevice*& device) {
    return std::make_unique<FenwaCommand>(device);
}

// The same list class serves channels and trigger; only the mask differs. Init runs before the
// list is handed over, so the caller gets it ready to use.
std::unique_ptr<ZRChannelOptionList> FenwaScopeMakeChannelList(ZRObject* block, bool trigger) {
    auto list = std::make_unique<FenwaChannelOptionList>(fenwa::DriveOf(block),
                                                         trigger ? FenwaChannelOptionList::kScopeTriggerMask
                                                                 : FenwaChannelOptionList::kScopeChannelMask);
    list->Init();
    return list;
}

constexpr StxScope::Spec kFenwaScopeSpec{
    .type = fenwa::kScopeType,
    .version = fenwa::kObjectVersion,
    .setupText = "00000000000000100510011E05000100",
    .scalesText = "00000000000001000000000000000100",
    .makeCommand = &FenwaScopeMakeCommand,
    .makeChannelList = &FenwaScopeMakeChannelList,
    .updating = &s_bFenwaScopeUpdating,
};

} // namespace

// The spec has static storage, so it outlives each scope.
FenwaScope::FenwaScope() : StxScope(kFenwaScopeSpec) {}

FenwaScope::~FenwaScope() = default;

/*
 * Describes the Fenwa faults block to the shared StxFaults code through one constant spec: the
 * fault table, the limits and initial values, and the factories for Fenwa commands and channel
 * lists.
 */
#include "quorvance/fenwa/FenwaFaults.h"

#include "quorvance/fenwa/FenwaBlockSetup.h"
#include "quorvance/fenwa/FenwaChannelOptionList.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaFaultTable.h"
#include "quorvance/fenwa/FenwaIds.h"

namespace {

// The initial values have to lie within their maxima, as 20480 does within 99999 and 5.0 within
// 99.
constexpr StxFaults::Spec kFenwaFaultsSpec{
    .type = fenwa::kFaultsType,
    .version = fenwa::kObjectVersion,
    .faults = kFenwaFaults,
    .followingErrorLimit = fenwa::attr::kFollowingErrorLimit,
    .followingErrorMax = 99999,
    .followingErrorInitial = 20480,
    .acLineLossDelay = fenwa::attr::kAcLineLossFaultDelay,
    .samplePeriodInitial = 5.0,
    .samplePeriodMax = 99,
    .hexHistoryCodes = false,
    .makeCommand = &StxFaults::MakeCommand<FenwaCommand>,
    .makeChannelList = &StxFaults::MakeChannelList<FenwaChannelOptionList, FenwaDrive>,
};

} // namespace

FenwaFaults::FenwaFaults() : StxFaults(kFenwaFaultsSpec) {}

FenwaFaults::~FenwaFaults() = default;

// The cast depends on makeChannelList in the spec naming FenwaChannelOptionList.
FenwaChannelOptionList* FenwaFaults::GetChannelOptionList() {
    return static_cast<FenwaChannelOptionList*>(StxFaults::GetChannelOptionList());
}

/*
 * Describes the Zelna faults block to the shared faults code as one constant table, which the
 * constructor passes to the base. Fault rows, attribute ids, limits and factories all come from
 * that table, so a difference between this family and another is a changed entry rather than an
 * override.
 */
#include "quorvance/zelna/ZelnaFaults.h"

#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaChannelOptionList.h"
#include "quorvance/zelna/ZelnaCommand.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaFaultTable.h"
#include "quorvance/zelna/ZelnaIds.h"

namespace {

// The fault array is defined elsewhere, so this constant can refer to it but cannot read its rows
// at compile time. The following error limit tops out at the largest signed 32-bit value. With
// hexHistoryCodes set, a history entry written 10 stands for 16. The two factories bind the shared
// templates to the Zelna command, channel list and drive classes.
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
    .makeCommand = &StxFaults::MakeCommand<ZelnaCommand>,
    .makeChannelList = &StxFaults::MakeChannelList<ZelnaChannelOptionList, ZelnaDrive>,
};

} // namespace

ZelnaFaults::ZelnaFaults() : StxFaults(kZelnaFaultsSpec) {}

ZelnaFaults::~ZelnaFaults() = default;

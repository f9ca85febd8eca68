#include "tests/support/wire/MerrixDriveSim.h"
#include "tests/support/wire/MerrixMotionPlay.h"
#include "tests/support/wire/MerrixIoPlay.h"

namespace wiresim {

void InstallStandardMerrixPlays(MerrixDriveSim& sim) {
    // One line a play.
    sim.AddPlay<MerrixMotionPlay>();
    sim.AddPlay<MerrixIoPlay>(sim);
}

} // namespace wiresim

#include "tests/support/wire/MerrixDriveSim.h"
#include "tests/support/wire/MerrixMotionPlay.h"

namespace wiresim {

void InstallStandardMerrixPlays(MerrixDriveSim& sim) {
    // One line a play.
    (void)sim;
    sim.AddPlay<MerrixMotionPlay>();
}

} // namespace wiresim

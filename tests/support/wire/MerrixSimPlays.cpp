#include "tests/support/wire/MerrixArraysPlay.h"
#include "tests/support/wire/MerrixDriveSim.h"

namespace wiresim {

void InstallStandardMerrixPlays(MerrixDriveSim& sim) {
    // One line a play.
    sim.AddPlay<MerrixArraysPlay>();
}

} // namespace wiresim

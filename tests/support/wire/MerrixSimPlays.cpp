#include "tests/support/wire/MerrixCamPlay.h"
#include "tests/support/wire/MerrixDriveSim.h"

namespace wiresim {

void InstallStandardMerrixPlays(MerrixDriveSim& sim) {
    // One line a play.
    sim.AddPlay<MerrixCamPlay>();
}

} // namespace wiresim

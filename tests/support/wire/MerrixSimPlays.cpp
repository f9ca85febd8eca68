#include "tests/support/wire/MerrixAxisPlay.h"
#include "tests/support/wire/MerrixDriveSim.h"

namespace wiresim {

void InstallStandardMerrixPlays(MerrixDriveSim& sim) {
    // One line a play.
    (void)sim;
    sim.AddPlay<MerrixAxisPlay>();
}

} // namespace wiresim

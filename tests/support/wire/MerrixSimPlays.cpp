#include "tests/support/wire/MerrixDriveSim.h"

namespace wiresim {

void InstallStandardMerrixPlays(MerrixDriveSim& sim) {
    // One line a play.
    (void)sim;
}

} // namespace wiresim

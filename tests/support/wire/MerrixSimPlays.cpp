/*
 * Gives a simulator the whole set of Merrix plays in one call, so a caller need not register them
 * one by one.
 */
#include "tests/support/wire/MerrixCamPlay.h"
#include "tests/support/wire/MerrixArraysPlay.h"
#include "tests/support/wire/MerrixAxisPlay.h"
#include "tests/support/wire/MerrixDriveSim.h"
#include "tests/support/wire/MerrixMotionPlay.h"
#include "tests/support/wire/MerrixIoPlay.h"
#include "tests/support/wire/MerrixScopePlay.h"
#include "tests/support/wire/MerrixServicePlay.h"

namespace wiresim {

void InstallStandardMerrixPlays(MerrixDriveSim& sim) {
    // One line a play.
    sim.AddPlay<MerrixMotionPlay>();
    // This play alone is handed the simulator itself as an argument.
    sim.AddPlay<MerrixIoPlay>(sim);
    sim.AddPlay<MerrixScopePlay>();
    sim.AddPlay<MerrixServicePlay>();
    sim.AddPlay<MerrixCamPlay>();
    sim.AddPlay<MerrixArraysPlay>();
    sim.AddPlay<MerrixAxisPlay>();
}

} // namespace wiresim

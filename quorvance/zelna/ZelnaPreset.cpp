#include "quorvance/zelna/ZelnaPreset.h"

#include "quorvance/stx/StxIds.h"
#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaIds.h"

// The preset velocities keep the Fenwa parameter numbers.
ZelnaPreset::ZelnaPreset()
    : StxPreset(zelna::kPresetType, zelna::kObjectVersion, stx::attr::kPresetVelocity1) {}

ZelnaPreset::~ZelnaPreset() = default;

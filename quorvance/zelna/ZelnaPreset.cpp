#include "quorvance/zelna/ZelnaPreset.h"

#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaIds.h"

// The preset velocities keep the Fenwa parameter numbers.
ZelnaPreset::ZelnaPreset()
    : StxPreset(zelna::kPresetType, zelna::kObjectVersion, fenwa::attr::kPresetVelocity1) {}

ZelnaPreset::~ZelnaPreset() = default;

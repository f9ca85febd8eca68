/*
 * Sets up the shared preset block with the Fenwa type, version and first velocity attribute.
 */
#include "quorvance/fenwa/FenwaPreset.h"

#include "quorvance/fenwa/FenwaBlockSetup.h"
#include "quorvance/fenwa/FenwaIds.h"

FenwaPreset::FenwaPreset()
    : StxPreset(fenwa::kPresetType, fenwa::kObjectVersion, fenwa::attr::kPresetVelocity1) {}

FenwaPreset::~FenwaPreset() = default;

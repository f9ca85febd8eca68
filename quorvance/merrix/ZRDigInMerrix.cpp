/*
 * Defines an input as a digital point with no commands.
 */
#include "quorvance/merrix/ZRDigInMerrix.h"

#include "quorvance/merrix/MerrixIds.h"

ZRDigInMerrix::ZRDigInMerrix() : MerrixDigitalPoint(merrix::kDigInType, {}) {}

ZRDigInMerrix::~ZRDigInMerrix() = default;

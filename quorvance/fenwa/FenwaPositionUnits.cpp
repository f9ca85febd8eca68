/*
 * Holds only the out-of-line destructor of the position units.
 */
#include "quorvance/fenwa/FenwaPositionUnits.h"

FenwaPositionUnits::~FenwaPositionUnits() = default;

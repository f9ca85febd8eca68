/*
 * Holds only the out-of-line destructor of the position scale.
 */
#include "quorvance/fenwa/FenwaPositionScale.h"

FenwaPositionScale::~FenwaPositionScale() = default;

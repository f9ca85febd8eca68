/*
 * Gives the user units' virtual destructor its out-of-line definition.
 */
#include "quorvance/fenwa/FenwaVelocityUserUnits.h"

FenwaVelocityUserUnits::~FenwaVelocityUserUnits() = default;

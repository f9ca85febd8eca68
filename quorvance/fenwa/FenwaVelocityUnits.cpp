/*
 * Gives the velocity units' virtual destructor its out-of-line definition.
 */
#include "quorvance/fenwa/FenwaVelocityUnits.h"

FenwaVelocityUnits::~FenwaVelocityUnits() = default;

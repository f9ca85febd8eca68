/*
 * Defines the destructor out of line; the header's constructor picks the precision.
 */
#include "quorvance/fenwa/FenwaAnalogVelocityScale.h"

FenwaAnalogVelocityScale::~FenwaAnalogVelocityScale() = default;

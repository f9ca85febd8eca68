/*
 * Defines the destructor out of line; StxAnalogVelocityUnits supplies the behaviour.
 */
#include "quorvance/fenwa/FenwaAnalogVelocityUnits.h"

FenwaAnalogVelocityUnits::~FenwaAnalogVelocityUnits() = default;

/*
 * Defines the destructor out of line; construction is inherited from StxAnalogVelocityUnits.
 */
#include "quorvance/zelna/ZelnaAnalogVelocityUnits.h"

ZelnaAnalogVelocityUnits::~ZelnaAnalogVelocityUnits() = default;

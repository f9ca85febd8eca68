/*
 * Defines the destructor out of line; the constructors are inherited from StxVelocityUnits.
 */
#include "quorvance/zelna/ZelnaVelocityUnits.h"

ZelnaVelocityUnits::~ZelnaVelocityUnits() = default;

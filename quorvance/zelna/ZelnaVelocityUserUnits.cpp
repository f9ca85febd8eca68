/*
 * Defines the destructor out of line; the constructors are inherited from StxVelocityUserUnits.
 */
#include "quorvance/zelna/ZelnaVelocityUserUnits.h"

ZelnaVelocityUserUnits::~ZelnaVelocityUserUnits() = default;

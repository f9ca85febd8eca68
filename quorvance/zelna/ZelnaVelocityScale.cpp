/*
 * Defines the destructor out of line; the header hands the linear factors to StxVelocityScale.
 */
#include "quorvance/zelna/ZelnaVelocityScale.h"

ZelnaVelocityScale::~ZelnaVelocityScale() = default;

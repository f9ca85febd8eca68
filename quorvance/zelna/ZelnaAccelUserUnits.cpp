/*
 * Defines the destructor out of line, with the default body.
 */
#include "quorvance/zelna/ZelnaAccelUserUnits.h"

ZelnaAccelUserUnits::~ZelnaAccelUserUnits() = default;

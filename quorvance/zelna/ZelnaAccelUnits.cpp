/*
 * Defines the destructor out of line, with the default body.
 */
#include "quorvance/zelna/ZelnaAccelUnits.h"

ZelnaAccelUnits::~ZelnaAccelUnits() = default;

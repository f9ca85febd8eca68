/*
 * Defines the destructor out of line; the header binds output 1.
 */
#include "quorvance/zelna/ZelnaAnalogOut1Units.h"

ZelnaAnalogOut1Units::~ZelnaAnalogOut1Units() = default;

/*
 * Defines the destructor out of line; the header binds output 2.
 */
#include "quorvance/zelna/ZelnaAnalogOut2Units.h"

ZelnaAnalogOut2Units::~ZelnaAnalogOut2Units() = default;

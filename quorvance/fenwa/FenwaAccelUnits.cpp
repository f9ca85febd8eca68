/*
 * Defines the destructor out of line; StxAccelUnits supplies the behaviour.
 */
#include "quorvance/fenwa/FenwaAccelUnits.h"

FenwaAccelUnits::~FenwaAccelUnits() = default;

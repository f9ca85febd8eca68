/*
 * Defines the destructor out of line; StxAccelUserUnits supplies the behaviour.
 */
#include "quorvance/fenwa/FenwaAccelUserUnits.h"

FenwaAccelUserUnits::~FenwaAccelUserUnits() = default;

/*
 * Holds only the destructor; constructors and behaviour come from StxPositionUnits.
 */
#include "quorvance/zelna/ZelnaPositionUnits.h"

ZelnaPositionUnits::~ZelnaPositionUnits() = default;

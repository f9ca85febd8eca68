/*
 * Holds only the destructor; the scaling comes from StxPositionScale.
 */
#include "quorvance/zelna/ZelnaPositionScale.h"

ZelnaPositionScale::~ZelnaPositionScale() = default;

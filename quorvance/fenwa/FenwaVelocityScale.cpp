/*
 * Gives the velocity scale's virtual destructor its out-of-line definition.
 */
#include "quorvance/fenwa/FenwaVelocityScale.h"

FenwaVelocityScale::~FenwaVelocityScale() = default;

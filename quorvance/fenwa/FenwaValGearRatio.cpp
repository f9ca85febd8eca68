/*
 * Hands both attributes to the shared gear ratio test, its last argument false.
 */
#include "quorvance/fenwa/FenwaValGearRatio.h"

FenwaValGearRatio::FenwaValGearRatio(ZRAttribute* master, ZRAttribute* follower)
    : StxValGearRatio(master, follower, false) {}

/*
 * Defines the defaulted constructor and destructor, which add no steps to StxDevice's own.
 */
#include "quorvance/zelna/ZelnaDevice.h"

ZelnaDevice::ZelnaDevice() = default;

ZelnaDevice::~ZelnaDevice() = default;

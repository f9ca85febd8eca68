#include "quorvance/fenwa/FenwaDevice.h"

FenwaDevice::FenwaDevice() = default;

FenwaDevice::~FenwaDevice() = default;

/*
 * Hands the device pointer to StxCommand by reference, not by value.
 */
#include "quorvance/zelna/ZelnaCommand.h"

ZelnaCommand::ZelnaCommand(ZRDevice*& device) : StxCommand(device) {}

ZelnaCommand::~ZelnaCommand() = default;

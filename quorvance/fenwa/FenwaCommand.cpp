/*
 * Adds no behaviour to StxCommand, only a type of its own.
 */
#include "quorvance/fenwa/FenwaCommand.h"

FenwaCommand::FenwaCommand(ZRDevice*& device) : StxCommand(device) {}

FenwaCommand::~FenwaCommand() = default;

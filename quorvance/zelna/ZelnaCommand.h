#pragma once

#include "quorvance/stx/StxCommand.h"

// A Zelna drive command, owned by its object and run through the drive's storage.
class ZelnaCommand : public StxCommand {
public:
    explicit ZelnaCommand(ZRDevice*& device);
    ~ZelnaCommand() override;
};

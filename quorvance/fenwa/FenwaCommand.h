#pragma once

#include "quorvance/stx/StxCommand.h"

// A Fenwa drive command (the jog thread runs "JOG" too), owned by its object and run through the drive's
// storage.
class FenwaCommand : public StxCommand {
public:
    explicit FenwaCommand(ZRDevice*& device);
    ~FenwaCommand() override;
};

#pragma once

#include "quorvance/fenwa/StxBrokenDrive.h"

// The placeholder of an on-line Zelna drive whose firmware is too old: it stands in the workspace
// under the drive's node, so that new firmware can be loaded.
class ZelnaBrokenDrive : public StxBrokenDrive {
public:
    ZelnaBrokenDrive();
    ~ZelnaBrokenDrive() override;
};

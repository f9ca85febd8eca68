#pragma once

#include "quorvance/merrix/MerrixTableObject.h"

// The drive object that loads one cam file into the drive's cam memory and reports on the loaded
// table.
class ZRCamTable : public MerrixTableObject {
public:
    ZRCamTable();
    ~ZRCamTable() override;
};

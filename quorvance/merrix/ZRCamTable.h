#pragma once

#include "quorvance/merrix/MerrixBlock.h"

// The drive object that loads one cam file into the drive's cam memory and reports on the loaded
// table.
class ZRCamTable : public MerrixBlock {
public:
    ZRCamTable();
    ~ZRCamTable() override;

    // The path of the cam file to load ("File Name"), and the load and unload services.
    ZRAttribute* GetFileName() const;
    ZRCommand* GetLoad() const;
    ZRCommand* GetUnload() const;
};

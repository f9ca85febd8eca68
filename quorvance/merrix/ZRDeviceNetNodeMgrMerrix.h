#pragma once

#include "quorvance/merrix/MerrixSheetNodeMgr.h"

class ZRDeviceNetMerrix;

// The "Device Net" node: the drive's DeviceNet settings and states, each an element of the drive
// program's global array "DNetConfigData".
class ZRDeviceNetNodeMgrMerrix : public MerrixSheetNodeMgr {
public:
    ZRDeviceNetNodeMgrMerrix(ZRDeviceNetMerrix* deviceNet, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;

    ZRDeviceNetMerrix* GetDeviceNet() const { return m_pDeviceNet; }

private:
    ZRDeviceNetMerrix* m_pDeviceNet;
};

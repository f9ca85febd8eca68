#pragma once

#include "quorvance/stx/StxBrokenNodeMgr.h"

#include <memory>

class FenwaBrokenDrive;

// The node of a Fenwa placeholder, with the menu whose "Upgrade Firmware..." the application
// answers. Its download: upgrade mode, the data records, verification, the flash step, upgrade mode
// off and the reset question. A failure after upgrade mode was entered leaves the drive in it, where
// the next download starts.
class FenwaBrokenNodeMgr : public StxBrokenNodeMgr {
public:
    FenwaBrokenNodeMgr(FenwaBrokenDrive* drive, ZRTreeItem* item, ZRWorkspaceView* view);
    ~FenwaBrokenNodeMgr() override;

    // The node of a Fenwa placeholder, null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;

protected:
    bool Upgrade(std::istream& file, const std::string& path) override;

private:
    FenwaBrokenDrive* m_pDrive;
};

#pragma once

#include "quorvance/stx/StxBrokenNodeMgr.h"

#include <memory>

class ZelnaBrokenDrive;

// The node of a Zelna placeholder (no menu of its own: the firmware upgrade dialog loads it). Its
// download readies the boot loader, waits for it, sends every line of the file unchanged and waits
// again; the drive checks the image itself, so nothing is verified here. It is reported as finished
// only when the drive still answers after the last line.
class ZelnaBrokenNodeMgr : public StxBrokenNodeMgr {
public:
    // How long the boot loader is given after the preparation and after the last line.
    static constexpr uint32_t kSettleMs = 5000;

    ZelnaBrokenNodeMgr(ZelnaBrokenDrive* drive, ZRTreeItem* item, ZRWorkspaceView* view);
    ~ZelnaBrokenNodeMgr() override;

    // The node of a Zelna placeholder, null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    // The three preparation steps; each refusal with the text of its step.
    virtual void ReadyUpgradeMode();
    // The lines, the second wait and the closing message.
    virtual void UpgradeRaw(std::istream& file, const std::string& path);

protected:
    bool Upgrade(std::istream& file, const std::string& path) override;

private:
    ZelnaBrokenDrive* m_pDrive;
};

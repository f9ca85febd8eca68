/*
 * Runs the download from start to finish: prepare the boot loader, wait, send the file, wait
 * again, then ask whether the drive is still there. The drive object does the sending; this node
 * sets the order and the pauses and tells the user the result.
 */
#include "quorvance/zelna/ZelnaBrokenNodeMgr.h"

#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "quorvance/zelna/ZelnaBrokenDrive.h"
#include "wirelink/WireClock.h"

#include <stdexcept>

ZelnaBrokenNodeMgr::ZelnaBrokenNodeMgr(ZelnaBrokenDrive* drive, ZRTreeItem* item, ZRWorkspaceView* view)
    : StxBrokenNodeMgr(drive, item, view), m_pDrive(drive) {}

ZelnaBrokenNodeMgr::~ZelnaBrokenNodeMgr() = default;

std::unique_ptr<ZRNodeMgr> ZelnaBrokenNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                    ZRWorkspaceView* view) {
    auto* drive = dynamic_cast<ZelnaBrokenDrive*>(object);
    return drive ? std::make_unique<ZelnaBrokenNodeMgr>(drive, item, view) : nullptr;
}

// Both pauses use kSettleMs, 5000 ms, so a full run waits at least 10 seconds. A drive that falls
// silent leaves through the exception in UpgradeRaw, not through a false result.
bool ZelnaBrokenNodeMgr::Upgrade(std::istream& file, const std::string& path) {
    ReadyUpgradeMode();
    WireClock::Get().Sleep(kSettleMs);
    UpgradeRaw(file, path);
    return true;
}

// The step number in the message counts from 0, so a refused second step reads "step1".
void ZelnaBrokenNodeMgr::ReadyUpgradeMode() {
    for (int step = 0; step < ZelnaBrokenDrive::kReadySteps; ++step)
        if (!m_pDrive->ReadyStep(step))
            m_pDrive->Refused(
                platform::core::Format("Unexpected error readying firmware upgrade mode step%d.", step));
}

void ZelnaBrokenNodeMgr::UpgradeRaw(std::istream& file, const std::string&) {
    LoadFile(file);
    WireClock::Get().Sleep(kSettleMs);
    // Part of the image may be missing when the drive stopped listening; the storage has told the
    // user about the lost link.
    if (!m_pDrive->Answers())
        throw std::runtime_error("Comm Loss");
    platform::core::MessageBox("Firmware download finished successfully.", {},
                               platform::core::MB_OK | platform::core::MB_ICONINFORMATION);
}

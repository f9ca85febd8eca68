/*
 * Gives a placeholder drive its tree node, its one-command menu and the sequence of a firmware
 * download. Make picks the objects that get such a node, and Initialize registers the shared menu
 * before selecting it. Upgrade keeps the transfer, the checksum test and the flash step between
 * entering and leaving upgrade mode.
 */
#include "quorvance/fenwa/FenwaBrokenNodeMgr.h"

#include "platform/core/Modal.h"
#include "platform/ui/Menu.h"
#include "quorvance/fenwa/FenwaBrokenDrive.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/online/OnlineCommands.h"

namespace {

constexpr unsigned long kFenwaBrokenNodeMgrHelpTopic = fenwa::kHelpNodeBroken;

void FenwaBrokenNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    const auto position = static_cast<size_t>(kFenwaBrokenMenu);
    // The pop-up belongs to the menu, not to a node, so a second placeholder finds it there and
    // adds nothing.
    if (platform::ui::HasSubMenu(IDR_FENWA_NODE_MENU, position))
        return;
    platform::ui::RegisterSubMenu(
        IDR_FENWA_NODE_MENU, position,
        MenuItem("BrokenMenu", {MenuItem(ID_UPGRADE_FIRMWARE, "&Upgrade Firmware...")}));
}

} // namespace

FenwaBrokenNodeMgr::FenwaBrokenNodeMgr(FenwaBrokenDrive* drive, ZRTreeItem* item, ZRWorkspaceView* view)
    : StxBrokenNodeMgr(drive, item, view), m_pDrive(drive) {}

FenwaBrokenNodeMgr::~FenwaBrokenNodeMgr() = default;

std::unique_ptr<ZRNodeMgr> FenwaBrokenNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                    ZRWorkspaceView* view) {
    auto* drive = dynamic_cast<FenwaBrokenDrive*>(object);
    // An object of another class, or null, fails the cast and gets no node.
    return drive ? std::make_unique<FenwaBrokenNodeMgr>(drive, item, view) : nullptr;
}

void FenwaBrokenNodeMgr::Initialize() {
    FenwaBrokenNodeMgrRegisterMenu();
    SetMenu(IDR_FENWA_NODE_MENU, kFenwaBrokenMenu);
    SetHelpTopic(kFenwaBrokenNodeMgrHelpTopic);
}

bool FenwaBrokenNodeMgr::Upgrade(std::istream& file, const std::string&) {
    EnableUpgradeMode();
    LoadFile(file);
    // Tested after the transfer and before EraseFlash, so a bad checksum returns false without
    // starting the flash step.
    if (!m_pDrive->ValidateChecksum(1)) {
        DisableUpgradeMode();
        platform::core::MessageBox("The firmware upgrade failed - bad checksum");
        return false;
    }
    m_pDrive->EraseFlash();
    DisableUpgradeMode();
    return true;
}

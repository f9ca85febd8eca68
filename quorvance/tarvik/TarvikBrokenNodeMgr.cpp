/*
 * Runs the firmware download for a placeholder drive and gives its node a menu. DownloadFirmware
 * leads the sequence: ValidateFile, EnableUpgradeMode, LoadFile, then DisableUpgradeMode, with
 * both catch blocks going through LeaveUpgradeModeQuietly. A false return from ValidateFile ends
 * the download with no message from here, while a thrown ZRError has its text shown. The flag
 * m_bInUpgradeMode ties the steps together: it tells the cleanup whether the drive may still be in
 * the mode. ValidateFile reads through m_pStorage, which DownloadFirmware sets, so it cannot be
 * called on its own first.
 */
#include "quorvance/tarvik/TarvikBrokenNodeMgr.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "platform/core/HexDigit.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/Menu.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/tarvik/TarvikBlockSetup.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/TarvikSercosSwitch.h"
#include "quorvance/tarvik/TarvikStorage.h"
#include "quorvance/tarvik/ZRBrokenDrive.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

using platform::core::Format;
using platform::core::MessageBox;

namespace {

// The progress counts every line as this many bytes, so no file position is read meanwhile.
constexpr unsigned long kTarvikBrokenNodeMgrBytesPerLine = 78;

void TarvikBrokenNodeMgrRegisterMenus() {
    using platform::ui::MenuItem;
    const auto sercos = static_cast<size_t>(kSercosBrokenSubMenu);
    // Each node's Initialize comes through here, but the menus are registered once. The SERCOS
    // sub-menu is registered last, so finding it means the plain one is there too.
    if (platform::ui::HasSubMenu(IDR_OFFLINE_ROOT_MENU, sercos))
        return;
    platform::ui::RegisterSubMenu(
        IDR_OFFLINE_ROOT_MENU, kBrokenSubMenu,
        MenuItem("BrokenMenu", {MenuItem(ID_UPGRADE_FIRMWARE, "&Upgrade Firmware...")}));
    platform::ui::RegisterSubMenu(
        IDR_OFFLINE_ROOT_MENU, sercos,
        MenuItem("SercosBrokenMenu", {MenuItem(ID_UPGRADE_FIRMWARE, "&Upgrade Firmware..."),
                                      MenuItem(ID_DEACTIVATE_SERCOS_NODE, "&Deactivate Sercos...")}));
}

} // namespace

TarvikBrokenNodeMgr::TarvikBrokenNodeMgr(ZRBrokenDrive* drive, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRBrokenNodeMgr(item, drive, view), m_pDrive(drive) {}

TarvikBrokenNodeMgr::~TarvikBrokenNodeMgr() = default;

std::unique_ptr<ZRNodeMgr> TarvikBrokenNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                     ZRWorkspaceView* view) {
    auto* drive = dynamic_cast<ZRBrokenDrive*>(object);
    if (!drive)
        return nullptr;
    return std::make_unique<TarvikBrokenNodeMgr>(drive, item, view);
}

void TarvikBrokenNodeMgr::Initialize() {
    TarvikBrokenNodeMgrRegisterMenus();
    // Without a drive the plain sub-menu is used, the one that offers no SERCOS command.
    SetMenu(IDR_OFFLINE_ROOT_MENU, m_pDrive && m_pDrive->IsSercos() ? kSercosBrokenSubMenu : kBrokenSubMenu);
    SetHelpTopic(tarvik::kHelpTopicBrokenDrive);
}

const platform::ui::CommandTable* TarvikBrokenNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<TarvikBrokenNodeMgr>;
    static const platform::ui::CommandTable table{
        {Row(ID_DEACTIVATE_SERCOS_NODE, &TarvikBrokenNodeMgr::OnDeactivateSercos)}, &TailCommands()};
    return &table;
}

void TarvikBrokenNodeMgr::OnDeactivateSercos() {
    tarvik::PostSercosSwitch(m_pDrive, false);
}

bool TarvikBrokenNodeMgr::ValidateRecord(const std::string& line) {
    return m_pDrive && m_pDrive->CheckRecord(line);
}

bool TarvikBrokenNodeMgr::DownloadFirmware(std::istream& file, const std::string& path) {
    // Taken anew for each download, together with cleared cancel, progress and mode flags, so
    // nothing from an earlier attempt carries over. A missing drive and a drive without storage
    // both end as off line.
    m_pStorage = m_pDrive ? m_pDrive->GetTarvikStorage() : nullptr;
    m_pComm = m_pStorage ? m_pStorage->GetComm() : nullptr;
    m_bCancel = false;
    m_Progress = 0;
    m_bInUpgradeMode = false;
    if (!m_pStorage) {
        MessageBox("The Drive is Offline.");
        return false;
    }
    try {
        // When this fails by throwing, m_bInUpgradeMode is still false, so the cleanup in the
        // catch blocks writes nothing to the drive.
        if (!ValidateFile(file, path))
            return false;
        EnableUpgradeMode();
        LoadFile(file);
        DisableUpgradeMode();
        return true;
    } catch (const ZRError& error) {
        // The mode is left before the box opens; otherwise the drive would stay in it until the
        // user answered.
        LeaveUpgradeModeQuietly();
        MessageBox(error.GetMessage());
    } catch (const std::exception&) {
        // "Comm Loss" or "Cancelled": the caller reports the result.
        LeaveUpgradeModeQuietly();
    }
    return false;
}

bool TarvikBrokenNodeMgr::ValidateFile(std::istream& file, const std::string& path) {
    using namespace tarvik::param;
    // The whole file now, while nothing has changed in the drive.
    const uint32_t fileVersion = m_pDrive->CheckImage(file, path);
    if (!m_pDrive->IsNodeActive())
        return false;

    // Only whether the drive answers.
    uint32_t productType = 0;
    bool answered = false;
    try {
        // The value read is not used. A ZRError passes through with its own text, and any other
        // exception becomes a ZRError so that DownloadFirmware shows a message for it.
        answered = m_pStorage->ReadUlong(0, 0, TarvikStorage::Id(kProductType), productType, 4);
    } catch (const ZRError&) {
        throw;
    } catch (...) {
        throw ZRError(0, "Failed to read the Product Type");
    }
    // Asked before the answer is judged: a node that went inactive during the read ends the
    // download by returning false, not with the read error below.
    if (!m_pDrive->IsNodeActive())
        return false;
    if (!answered)
        throw ZRError(0, "Failed to read the Product Type");
    if (!m_pDrive->CheckVersionFits(fileVersion))
        return false;
    // The image check may have left the stream at its end with the fail bit set, and seekg does
    // nothing on a failed stream. LoadFile starts at the position left here, so the rewind is what
    // makes it send the file from the first record.
    file.clear();
    file.seekg(0);
    return true;
}

void TarvikBrokenNodeMgr::EnableUpgradeMode() {
    auto* mode = dynamic_cast<ZRValAttribute*>(m_pDrive->GetUpgradeModeAttribute());
    // A refused write may still have reached the drive.
    m_bInUpgradeMode = mode != nullptr;
    if (!mode || !mode->SetValue(1))
        throw ZRError(0, "Failed to enable the firmware upgrade mode.");
}

void TarvikBrokenNodeMgr::LoadFile(std::istream& file) {
    // The length is found by seeking to the end, after which the reading position is put back.
    file.clear();
    const std::streampos here = file.tellg();
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    file.seekg(here);
    // Catches an empty file and also a failed tellg, which gives -1. The percentage below divides
    // by this length, so zero must not get past.
    if (length <= 0)
        throw ZRError(0, "Invalid File");
    unsigned long long counted = 0;
    for (;;) {
        if (m_bCancel) {
            if (MessageBox(
                    "This will leave the drive in a minimally functional state.\nAre you sure you want to "
                    "cancel the firmware upgrade?",
                    {}, platform::core::MB_YESNO) == platform::core::IDYES) {
                // On success this clears m_bInUpgradeMode, so the catch block that receives
                // "Cancelled" has nothing left to do. If the write is refused, the ZRError leaves
                // the flag set and the quiet cleanup tries once more.
                DisableUpgradeMode();
                throw std::runtime_error("Cancelled");
            }
            m_bCancel = false;
        }
        PumpMessages();
        // True means the transfer is complete; only then does the progress reach 100.
        if (m_pDrive->DownloadRecord(file)) {
            m_Progress = 100;
            return;
        }
        counted += kTarvikBrokenNodeMgrBytesPerLine;
        // Short lines would run the estimate past the end.
        m_Progress = static_cast<unsigned long>(std::min<unsigned long long>(99, counted * 100 / length));
    }
}

void TarvikBrokenNodeMgr::DisableUpgradeMode() {
    auto* mode = dynamic_cast<ZRValAttribute*>(m_pDrive->GetUpgradeModeAttribute());
    if (!mode)
        throw ZRError(0, "Unable to disable the firmware upgrade mode.");
    if (!mode->SetValue(0))
        throw ZRError(0, "Failed to disable the firmware upgrade mode.");
    // Cleared once the drive has accepted the write and before the reset question, so a failed
    // reset raises its error without the mode being written a second time.
    m_bInUpgradeMode = false;
    if (MessageBox("Do you want to Reset the drive now?", {}, platform::core::MB_YESNO) ==
            platform::core::IDYES &&
        !m_pDrive->ResetDrive())
        throw ZRError(0, "Failed to reset the drive.");
}

void TarvikBrokenNodeMgr::LeaveUpgradeModeQuietly() {
    if (!m_bInUpgradeMode)
        return;
    // Cleared before the attempt, so the cleanup is tried once whatever comes of it.
    m_bInUpgradeMode = false;
    ZRAttribute* mode = m_pDrive->GetUpgradeModeAttribute();
    // A drive that stopped answering cannot be asked; the storage must not ask the user again.
    if (!mode || !m_pStorage || !m_pDrive->IsNodeActive())
        return;
    try {
        // Goes straight to the storage instead of through the attribute's SetValue. A ZRError is
        // dropped because the failure that led here is the one to report.
        m_pStorage->WriteUlong(0, 0, mode->GetAttribute(), 0, 1);
    } catch (const ZRError&) {
    }
}

/*
 * Runs a firmware download from the file check to the reset question and turns failures into
 * messages. DownloadFirmware calls ValidateFile and then the family's Upgrade, which has
 * EnableUpgradeMode, LoadFile and DisableUpgradeMode to build on. These steps signal failure by
 * throwing, and DownloadFirmware is where ZRError and standard exceptions end. LoadFile keeps
 * m_Progress current and looks at m_bCancel before each line.
 */
#include "quorvance/stx/StxBrokenNodeMgr.h"

#include "kitbase/model/ZRError.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "quorvance/stx/StxBrokenDrive.h"
#include "quorvance/stx/StxCommand.h"

#include <algorithm>
#include <stdexcept>

using platform::core::MessageBox;

namespace {
// The progress counts every line as a record of 32 data bytes with CR LF, so no file position is
// read meanwhile.
constexpr unsigned long kStxBrokenNodeMgrBytesPerLine = 77;
} // namespace

StxBrokenNodeMgr::StxBrokenNodeMgr(StxBrokenDrive* drive, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRBrokenNodeMgr(item, drive, view), m_pStxDrive(drive) {}

StxBrokenNodeMgr::~StxBrokenNodeMgr() = default;

bool StxBrokenNodeMgr::CheckLine(const std::string& line) {
    return m_pStxDrive && m_pStxDrive->CheckLine(line);
}

bool StxBrokenNodeMgr::DownloadFirmware(std::istream& file, const std::string& path) {
    // A cancel left over from an earlier download would otherwise bring up the question at the
    // first line.
    m_bCancel = false;
    m_Progress = 0;
    // The steps below use m_pStxDrive without testing it, so this check must come first.
    if (!m_pStxDrive || !m_pStxDrive->GetStxStorage()) {
        MessageBox("The Drive is Offline.");
        return false;
    }
    try {
        return ValidateFile(file, path) && Upgrade(file, path);
    } catch (const ZRError& error) {
        MessageBox(error.GetMessage());
    } catch (const std::exception&) {
        // "Comm Loss" (reported by the storage) or "Cancelled": the caller reports the result.
    }
    return false;
}

bool StxBrokenNodeMgr::ValidateFile(std::istream& file, const std::string& path) {
    // A stream left in a failed state refuses to seek until it is cleared.
    file.clear();
    file.seekg(0);
    std::string first;
    if (!ZRBrokenNodeMgr::ReadLine(file, first) || first.size() > StxBrokenDrive::kMaxLine ||
        !CheckLine(first))
        throw ZRError(0, platform::core::Format("File %s\nis not a valid firmware file", path.c_str()));
    // Every line now, while nothing has changed in the drive.
    m_pStxDrive->CheckFile(file);
    return true;
}

void StxBrokenNodeMgr::EnableUpgradeMode() {
    if (!m_pStxDrive->GetEnableUpgradeCommand().Execute(false))
        m_pStxDrive->Refused("Unexpected error enabling firmware upgrade mode.");
}

void StxBrokenNodeMgr::LoadFile(std::istream& file) {
    file.clear();
    const std::streampos start = file.tellg();
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg() - start;
    file.seekg(start);
    // This also keeps the division by size below from meeting zero.
    if (size <= 0)
        throw ZRError(0, "Invalid File");
    unsigned long long counted = 0;
    for (;;) {
        if (m_bCancel) {
            if (MessageBox("The firmware will not be upgraded.\nAre you sure you want to cancel the firmware "
                           "upgrade?",
                           {}, platform::core::MB_YESNO) == platform::core::IDYES) {
                // DisableUpgradeMode may throw a ZRError itself; its message then reaches the user
                // in place of the silent "Cancelled".
                DisableUpgradeMode();
                throw std::runtime_error("Cancelled");
            }
            m_bCancel = false;
        }
        // A cancel raised while messages run is seen on the next pass, after one more line has
        // been processed.
        PumpMessages();
        if (m_pStxDrive->ProcessLine(file)) {
            m_Progress = 100;
            return;
        }
        // The 77 bytes are the colon, 74 digits for 37 bytes, and CR LF. In a file of 7700 bytes,
        // 50 lines give 3850 * 100 / 7700 = 50 percent.
        counted += kStxBrokenNodeMgrBytesPerLine;
        // Short lines would run the estimate past the end.
        m_Progress = static_cast<unsigned long>(
            std::min<unsigned long long>(99, counted * 100 / static_cast<unsigned long long>(size)));
    }
}

void StxBrokenNodeMgr::DisableUpgradeMode() {
    // Refused does not return, so the reset question comes up only after the command has
    // succeeded.
    if (!m_pStxDrive->GetDisableUpgradeCommand().ExecuteWithArgument("00", false))
        m_pStxDrive->Refused("Unexpected error disabling firmware upgrade mode.");
    if (MessageBox("Do you want to Reset the drive now?", {}, platform::core::MB_YESNO) ==
        platform::core::IDYES) {
        if (!m_pStxDrive->ResetDrive())
            throw ZRError(0, "Failed to reset the drive.");
    } else {
        MessageBox("The new firmware will be used the next time the drive is powered up or reset.");
    }
}

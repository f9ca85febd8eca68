#pragma once

#include "quorvance/online/ZRBrokenNodeMgr.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class MerrixBrokenDrive;
class PyrraStorage;

// The node of a Merrix placeholder: "Upgrade Firmware..." and the download of a firmware file into
// the drive's flash, block by block, with progress and Cancel.
//
// The whole file is checked first (every record, the trailer's kind and version against the drive's
// series), so a refused file changes nothing on the drive.
class MerrixBrokenNodeMgr : public ZRBrokenNodeMgr {
public:
    // The node's sub-menu: its position in the on-line menu.
    static constexpr size_t kMenuPosition = 22;

    MerrixBrokenNodeMgr(MerrixBrokenDrive* drive, ZRTreeItem* item, ZRWorkspaceView* view);
    ~MerrixBrokenNodeMgr() override;

    // The node of a Merrix placeholder, null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
    bool DownloadFirmware(std::istream& file, const std::string& path) override;
    // Restarts the drive.
    void DisableUpgradeMode() override;
    void EnableUpgradeMode() override;
    void LoadFile(std::istream& file) override;
    bool ValidateFile(std::istream& file, const std::string& path) override;

    virtual void EraseBlock(unsigned char block);
    virtual void ResetEraseFlags();
    virtual bool ValidateRecord(const std::string& line);
    // Erases the block once per download, never the boot block outside manufacturing mode, and waits
    // (a bounded time, the window alive) for the flash.
    virtual void EraseBlockAt(unsigned long address);
    virtual void WriteFlash(uint32_t address, std::span<const uint32_t> words);

    long GetFlashStatus();
    unsigned long GetChecksumComplement();

    // The trailer's kind and version: the last complete line within the file's last 30 bytes;
    // "Unknown" and 0x10000 when it does not begin with "VERSION".
    static void ReadTrailer(std::istream& file, std::string& kind, uint32_t& version);

protected:
    const platform::ui::CommandTable* Commands() const override { return &TailCommands(); }

private:
    MerrixBrokenDrive* m_pDrive;
    std::array<bool, 7> m_Erased{};
};

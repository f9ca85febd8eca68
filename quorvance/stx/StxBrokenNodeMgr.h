#pragma once

#include "quorvance/online/ZRBrokenNodeMgr.h"

class StxBrokenDrive;

// The node of a placeholder of the STX/ETX families: its name under "On-Line Drives", its
// properties and the frame of the firmware download. The whole file is checked first, so a refused
// file changes nothing on the drive; the family's Upgrade then prepares the drive and loads the
// lines, with progress and the cancel question before every line.
class StxBrokenNodeMgr : public ZRBrokenNodeMgr {
public:
    ~StxBrokenNodeMgr() override;

    // Reports its own failures (a lost link has been reported by the storage); true when the family's
    // download ran to its end.
    bool DownloadFirmware(std::istream& file, const std::string& path) override;
    // Leaves upgrade mode ("FU1" with "00") and asks the reset question.
    void DisableUpgradeMode() override;
    void EnableUpgradeMode() override;
    void LoadFile(std::istream& file) override;
    bool ValidateFile(std::istream& file, const std::string& path) override;
    virtual bool CheckLine(const std::string& line);

protected:
    StxBrokenNodeMgr(StxBrokenDrive* drive, ZRTreeItem* item, ZRWorkspaceView* view);

    // The family's download after the file passed its check: ZRError for a failure the user is told
    // about, any other exception for an end without a text of its own.
    virtual bool Upgrade(std::istream& file, const std::string& path) = 0;

    const platform::ui::CommandTable* Commands() const override { return &TailCommands(); }
    void DefaultAction() override { ShowProperties(); }

private:
    StxBrokenDrive* m_pStxDrive;
};

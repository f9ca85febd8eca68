#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <istream>
#include <string>

// The node of a drive placeholder of any family: the long, blocking firmware download runs through
// it. The caller (the firmware upgrade dialog) calls DownloadFirmware; its timer reads GetProgress
// and its Cancel button calls CancelLoad, both reaching the node only through PumpMessages, which
// the family's LoadFile calls before every record.
class ZRBrokenNodeMgr : public ZRNodeMgr {
public:
    // The help page of every family's placeholder: what it stands for and its one command.
    static constexpr const char* kHelpText =
        "<p>A placeholder for a drive found on the line whose firmware is missing, unusable or too old for "
        "this program: the drive answers, but its settings cannot be read or written until new firmware is "
        "in it.</p>"
        "<p>Its one command, Upgrade Firmware..., opens the Firmware Upgrade dialog on this drive. The "
        "dialog "
        "asks for the firmware file (\".hex\") and writes it into the drive's flash memory with a progress "
        "bar; Cancel stops the load. It refuses a file that does not exist or cannot be opened, and asks to "
        "close the drive's open windows first. The drive must keep its power while it loads. Afterwards the "
        "program reads the drive again and lists it with all its blocks; when it does not answer, cycle its "
        "power and use Tools &gt; Rescan.</p>";
    using ZRNodeMgr::ZRNodeMgr;

    virtual void CancelLoad() { m_bCancel = true; }
    // The whole download: ValidateFile, then EnableUpgradeMode, LoadFile, DisableUpgradeMode.
    // Reports its own errors; answers whether the firmware went in.
    virtual bool DownloadFirmware(std::istream& file, const std::string& path) = 0;
    virtual unsigned long GetProgress() { return m_Progress; }
    // Lets waiting window events run (the caller's timer and Cancel button) during the transfer.
    virtual void PumpMessages();
    virtual void DisableUpgradeMode() = 0;
    virtual void EnableUpgradeMode() = 0;
    virtual void LoadFile(std::istream& file) = 0;
    // Checks the file before anything changes in the drive.
    virtual bool ValidateFile(std::istream& file, const std::string& path) = 0;

    // The next line of a firmware file without its line end, blank lines skipped; false at the end.
    static bool ReadLine(std::istream& file, std::string& line);

    // Each family sets its menu and help topic.
    void Initialize() override {}

protected:
    bool m_bCancel = false;
    unsigned long m_Progress = 0; // percent, 0..100
};

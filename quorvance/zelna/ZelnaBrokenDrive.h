#pragma once

#include "quorvance/stx/StxBrokenDrive.h"

#include <istream>
#include <string>

// The placeholder of an on-line Zelna drive whose firmware is too old: its boot loader takes every
// line of the Intel HEX file unchanged, unframed, after three preparation steps.
class ZelnaBrokenDrive : public StxBrokenDrive {
public:
    // The preparation before the lines: read the product code, then the two steps that ready the
    // boot loader.
    static constexpr int kReadySteps = 3;

    ZelnaBrokenDrive();
    ~ZelnaBrokenDrive() override;

    bool ProcessLine(std::istream& file) override;
    // The line followed by CR LF, unframed; "Writing a line of firmware data failed." when refused.
    virtual void SendLine(const std::string& line);
    void CheckFile(std::istream& file) override;

    // One preparation step (0 to kReadySteps - 1), without showing errors; false when refused.
    bool ReadyStep(int step);
    // Whether the drive still answers after the lines: raw lines get no reply, so a drive that fell
    // silent on the way is found only by asking it.
    bool Answers();

private:
    enum : int { kReadProductCode = kCommonCommands, kReadyBoot, kReadyErase, kRawLine, kProbe };
    // "Invalid File" for a line a transfer must not send.
    void CheckSentLine(const std::string& line);
};

#pragma once

#include "quorvance/stx/StxBrokenDrive.h"

#include <cstdint>
#include <istream>
#include <string>

class FenwaStorage;

// The placeholder of an on-line Fenwa drive whose firmware is missing, too old or about to be
// replaced: it talks to the drive's boot loader, which takes an Intel HEX image one data record at
// a time.
class FenwaBrokenDrive : public StxBrokenDrive {
public:
    FenwaBrokenDrive();
    ~FenwaBrokenDrive() override;

    bool ProcessLine(std::istream& file) override;
    // Writes one data record: address (five digits), count and data texts as the file has them.
    virtual void SendLine(const std::string& address, const std::string& count, const std::string& data);
    void CheckFile(std::istream& file) override;

    // The flash step after a verified image; "Failed to erase the flash." when refused.
    bool EraseFlash();
    bool ValidateChecksum(int n);

    // The placeholder's storage while it is on line, else null.
    FenwaStorage* GetFenwaStorage();

private:
    enum : int { kVerify = kCommonCommands, kFlash, kWriteRecord };
    // One line taken apart; sent only when `send`.
    struct Record {
        std::string address; // five hexadecimal digits
        std::string count;
        std::string data;
        bool send = false;
    };
    // The record of the line; "Invalid File" when a transfer must refuse it.
    Record ParseRecord(const std::string& line);
};

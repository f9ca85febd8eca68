#pragma once

#include "kitbase/model/ZRObject.h"

#include <cstdint>
#include <string>

class StxStorage;

// The placeholder of an on-line drive of the STX/ETX families whose firmware is missing, too old or
// about to be replaced: it stands under "On-Line Drives" with the drive's node in its name, which
// lives in the object only. The family class adds its firmware download.
class StxBrokenDrive : public ZRObject {
public:
    ~StxBrokenDrive() override;

    // Nothing is read from a drive without usable firmware.
    void Init() override;

    // The placeholder's storage while it is on line, else null.
    StxStorage* GetStxStorage();
    // Throws for a command that failed: "Comm Loss" (std::runtime_error) when the link is gone,
    // which the storage has reported already, else ZRError code 0 with the text.
    [[noreturn]] void Refused(const std::string& text);

protected:
    StxBrokenDrive(int32_t type, uint32_t version);
};

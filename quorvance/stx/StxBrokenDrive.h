#pragma once

#include "kitbase/model/ZRObject.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <vector>

class StxCommand;
class StxStorage;

// The placeholder of an on-line drive of the STX/ETX families whose firmware is missing, too old or
// about to be replaced: it stands under "On-Line Drives" with the drive's node in its name, which
// lives in the object only. It reads an Intel HEX file line by line; the family class says what goes
// to the drive's boot loader for each line.
//
// Failures are ZRError (code 0) with the user's text; a lost link, which the storage has reported
// already, ends a transfer with the plain exception "Comm Loss" (std::runtime_error).
class StxBrokenDrive : public ZRObject {
public:
    // One command of the family's table.
    struct CommandSpec {
        const char* command;
        const char* data;
        int mode; // StxStorage::SendMode
    };

    // The longest line a firmware file may hold (line end not counted).
    static constexpr size_t kMaxLine = 127;

    ~StxBrokenDrive() override;

    // Nothing is read from a drive without usable firmware; the commands get their texts.
    void Init() override;

    // Syntax and checksum of one line: a colon, whole pairs of hexadecimal digits (either case), at
    // least count, address, type and checksum, and an 8-bit sum of 0.
    virtual bool CheckLine(const std::string& line);
    // Reads and handles the next line: true at the end of the file. Blank lines are skipped: only
    // the end of the stream ends the file.
    virtual bool ProcessLine(std::istream& file) = 0;
    // Every line of the file from its start, as a transfer would take it: "Invalid File" on the
    // first one that would be refused, so a bad file is refused before the drive is touched. The
    // file is left at its start.
    virtual void CheckFile(std::istream& file) = 0;

    // Never throws: false when the drive is off line; true once the reset was sent (with its errors
    // shown), refused or not.
    bool ResetDrive();
    StxCommand& GetEnableUpgradeCommand() { return Command(kEnableUpgrade); }
    StxCommand& GetDisableUpgradeCommand() { return Command(kDisableUpgrade); }

    // The placeholder's storage while it is on line, else null.
    StxStorage* GetStxStorage();
    // Throws for a command that failed: "Comm Loss" (std::runtime_error) when the link is gone,
    // which the storage has reported already, else ZRError code 0 with the text.
    [[noreturn]] void Refused(const std::string& text);

protected:
    // The commands every family's boot loader has, first in the family's table.
    enum CommonCommand { kReset, kEnableUpgrade, kDisableUpgrade, kCommonCommands };
    using CommandMaker = std::unique_ptr<StxCommand> (*)(ZRDevice*& device);

    // The table (static) lists the family's commands, the common ones first.
    StxBrokenDrive(int32_t type, uint32_t version, std::span<const CommandSpec> commands, CommandMaker make);

    StxCommand& Command(int index) { return *m_Commands[static_cast<size_t>(index)]; }
    // Reads the next line that is not blank; false at the end of the stream.
    static bool ReadLine(std::istream& file, std::string& line);
    // The two digits at `at` as a byte; the line has been checked to be hexadecimal.
    static unsigned ByteAt(const std::string& line, size_t at);
    [[noreturn]] static void InvalidFile();

private:
    std::span<const CommandSpec> m_Specs;
    std::vector<std::unique_ptr<StxCommand>> m_Commands;
};

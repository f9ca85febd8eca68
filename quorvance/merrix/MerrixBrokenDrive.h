#pragma once

#include "kitbase/model/ZRObject.h"

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <vector>

class PyrraStorage;

// The placeholder of an on-line Merrix drive that answers only with its boot code (or whose main
// firmware is too old), and the flash primitives of any Merrix drive: erase a block, write words,
// the running checksum, upgrade mode and restart. Firmware files hold one extended-hex record per
// line ("%", length, type, checksum, address length "8", an 8-digit word address, 8-digit words)
// and end with a termination record and a "VERSION kind version" trailer.
//
// Failures are ZRError (code 0) with the user's text; a lost link ends a transfer with the plain
// exception "Comm Loss" (std::runtime_error).
class MerrixBrokenDrive : public ZRObject {
public:
    static constexpr int kBlocks = 7;
    // Words gathered into one write.
    static constexpr size_t kMaxRunWords = 48;
    // The longest line a firmware file may hold (line end not counted).
    static constexpr size_t kMaxLine = 127;

    // One record of a firmware file, taken apart.
    struct Record {
        bool termination = false;
        uint32_t address = 0;
        std::vector<uint32_t> words;
    };
    using WriteFn = std::function<void(uint32_t start, std::span<const uint32_t> words)>;
    // Gathers the words of records at consecutive addresses into writes of at most kMaxRunWords
    // words, never across a flash block boundary (a block is erased only before its own first
    // write). write runs for each gathered block that must go out first.
    class Run {
    public:
        // True after the termination record, whose gathered words are written first.
        bool Take(const Record& record, const WriteFn& write);
        void Clear() { m_Words.clear(); }

    private:
        uint32_t m_Start = 0;
        uint32_t m_Next = 0;
        std::vector<uint32_t> m_Words;
    };

    MerrixBrokenDrive();
    ~MerrixBrokenDrive() override;

    // The name lives in the object only: nothing is read from a drive without usable firmware.
    void Init() override;

    // Starts the erase of one block.
    virtual void EraseBlock(unsigned char block);
    // Erases the block of the address once per load and waits (a bounded time) for the flash.
    virtual void EraseBlockAt(unsigned long address);
    // Whether a transfer takes the line (syntax, length, type, address length and checksum).
    virtual bool CheckRecord(const std::string& line);
    // Reads and handles the next record: true after the termination record.
    virtual bool DownloadRecord(std::istream& file);
    virtual void WriteFlash(uint32_t address, std::span<const uint32_t> words);
    // Leaves upgrade mode: the drive restarts.
    virtual void RestartDrive();
    virtual void EnterUpgradeMode();

    void BeginLoad();
    long GetFlashStatus();
    // The one's complement of the flash's running checksum.
    unsigned long GetChecksumComplement();
    // Writes the checksum complement as one word at the address.
    void WriteChecksum(unsigned long address);
    // Read once per placeholder.
    uint8_t GetBootVersion();
    int32_t GetEraseService();
    int32_t GetWriteService();
    bool GetDriveSeries(int& series);

    // The record of a line; nothing for a line a transfer must refuse.
    static std::optional<Record> ParseRecord(const std::string& line);
    // Every line from the file's start to its termination record, as a transfer would take them:
    // "Invalid File" for the first refused line, or for a file without a termination record. The
    // file is left at its start.
    static void CheckFile(std::istream& file);
    // Whether a record of the file would go into the boot block, which only manufacturing mode may
    // rewrite: a drive whose boot code is gone can take no firmware again. The file is left at its
    // start.
    static bool WritesBootBlock(std::istream& file);
    // The next line without its line end, blank lines skipped; false at the end of the file.
    static bool ReadLine(std::istream& file, std::string& line);
    // The flash block of a word address.
    static int BlockOf(uint32_t address);

    // The placeholder's storage while it is on line, else null.
    PyrraStorage* GetPyrraStorage();
    // Whether the link still marks the placeholder's node as answering.
    bool IsNodeActive();
    // Sends one command of the drive class (no reply comes). ZRCommError passes.
    void SendCommand(uint8_t service);
    // The information query of an object: its reply, nothing when it failed. ZRError passes.
    std::optional<std::vector<uint8_t>> Query(int32_t cls, uint8_t what);

private:
    std::array<bool, kBlocks> m_Erased{};
    Run m_Run;
    uint8_t m_BootVersion = 0;
    bool m_bBootVersionRead = false;
};

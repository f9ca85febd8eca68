/*
 * Writes a firmware file of Intel HEX records to a Fenwa drive through its boot loader. CheckFile
 * parses the whole file and rewinds it, so that a bad record can be found before anything is
 * written; ProcessLine then parses one record a call and sends it if it carries data. Erasing,
 * writing and verifying each run one entry of the command table, whose order must match the
 * command indexes used here.
 */
#include "quorvance/fenwa/FenwaBrokenDrive.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/HexDigit.h"
#include "platform/core/Text.h"
#include "quorvance/fenwa/FenwaBlockSetup.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaStorage.h"

#include <stdexcept>

namespace {

// The boot loader takes five address digits.
constexpr uint32_t kLastAddress = 0xFFFFF;

std::unique_ptr<StxCommand> FenwaBrokenDriveMakeCommand(ZRDevice*& device) {
    return std::make_unique<FenwaCommand>(device);
}

// Reset, upgrade mode on and off, then verify, flash step and write one record.
constexpr StxBrokenDrive::CommandSpec kFenwaBrokenDriveCommands[] = {
    {"HWR", "", FenwaStorage::Ack}, {"TMN", "09", FenwaStorage::UntilTok}, {"FU1", "", FenwaStorage::Ack},
    {"FU2", "", FenwaStorage::Ack}, {"TMN", "0B", FenwaStorage::UntilTok}, {"FU3", "", FenwaStorage::Ack},
};

} // namespace

FenwaBrokenDrive::FenwaBrokenDrive()
    : StxBrokenDrive(fenwa::kBrokenDriveType, fenwa::kObjectVersion, kFenwaBrokenDriveCommands,
                     &FenwaBrokenDriveMakeCommand) {}

FenwaBrokenDrive::~FenwaBrokenDrive() = default;

// Relies on InvalidFile not returning: the default case has no return after it.
FenwaBrokenDrive::Record FenwaBrokenDrive::ParseRecord(const std::string& line) {
    if (line.size() > kMaxLine || !CheckLine(line))
        InvalidFile();
    const unsigned count = ByteAt(line, 1);
    const uint32_t address = ByteAt(line, 3) << 8 | ByteAt(line, 5);
    const unsigned type = ByteAt(line, 7);
    Record record;
    record.count = line.substr(1, 2);
    // The 11 characters left out are the 9 before the data and the 2 checksum digits. A record of
    // 3 bytes has 17 characters, and 17 - 11 = 6 data digits, twice the count.
    record.data = line.substr(9, line.size() - 11);
    if (record.data.size() != 2 * count)
        InvalidFile();
    switch (type) {
    case 0x00: {
        if (count == 0)
            return record;
        // Wide enough that no address can wrap back into range.
        if (uint64_t{address} + count - 1 > kLastAddress)
            InvalidFile();
        // The boot loader places the records by their own four digits.
        record.address = "0" + line.substr(3, 4);
        // Set for data records only; the other accepted types return with it unset and are skipped
        // by ProcessLine.
        record.send = true;
        return record;
    }
    case 0x02: // extended addresses: the boot loader does not take them
    case 0x04:
        if (count != 2)
            InvalidFile();
        return record;
    case 0x01: // end of file
    case 0x03: // start addresses: nothing to write
    case 0x05:
        return record;
    default:
        InvalidFile();
    }
}

void FenwaBrokenDrive::CheckFile(std::istream& file) {
    file.clear();
    file.seekg(0);
    std::string line;
    while (ReadLine(file, line))
        ParseRecord(line);
    // Reading to the end leaves the stream in a failed state, and seekg would fail without clear.
    // The rewind lets ProcessLine start at the first record.
    file.clear();
    file.seekg(0);
}

bool FenwaBrokenDrive::ProcessLine(std::istream& file) {
    std::string line;
    // True means the end of the file. A record that is skipped still answers false, so the caller
    // goes on.
    if (!ReadLine(file, line))
        return true;
    const Record record = ParseRecord(line);
    if (record.send)
        SendLine(record.address, record.count, record.data);
    return false;
}

void FenwaBrokenDrive::SendLine(const std::string& address, const std::string& count,
                                const std::string& data) {
    // The argument is address, count and data without the checksum: 5 + 2 + 6 = 13 characters for
    // 3 bytes.
    if (!Command(kWriteRecord).ExecuteWithArgument(address + count + data, false))
        Refused("Writing a line of firmware data failed.");
}

bool FenwaBrokenDrive::EraseFlash() {
    if (!Command(kFlash).Execute(false))
        Refused("Failed to erase the flash.");
    return true;
}

bool FenwaBrokenDrive::ValidateChecksum(int n) {
    // The number goes out as two decimal digits, 7 as "07".
    if (Command(kVerify).ExecuteWithArgument(platform::core::Format("%02u", static_cast<unsigned>(n)), false))
        return true;
    // A lost link is no verdict on the image.
    FenwaStorage* storage = GetFenwaStorage();
    // False is kept for a check that failed over a working link; a missing or broken storage
    // throws instead.
    if (!storage || storage->IsBroken())
        throw std::runtime_error("Comm Loss");
    return false;
}

FenwaStorage* FenwaBrokenDrive::GetFenwaStorage() {
    // Null also when the storage is of another kind, which ValidateChecksum treats as a lost link.
    return dynamic_cast<FenwaStorage*>(GetStxStorage());
}

/*
 * Loads a text file of "%" records into a drive's flash and handles the mode changes, checksum and
 * series query around it. CheckFile can go through the whole file first; BeginLoad then resets the
 * load state, and DownloadRecord is called once per line until it returns true. Each record passes
 * through m_Run, which joins neighbouring words into longer runs, and each finished run is sent by
 * EraseBlockAt and WriteFlash. m_Erased remembers which blocks this load has erased, and the boot
 * version read once decides which erase and write services are used. Access to the drive goes
 * through GetPyrraStorage, which gives null when the device is off line.
 */
#include "quorvance/merrix/MerrixBrokenDrive.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/HexDigit.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "wirelink/HalvoMaster.h"
#include "wirelink/Querin.h"
#include "wirelink/WireClock.h"
#include "wirelink/ZRCommError.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

using namespace merrix;

namespace {

constexpr uint32_t kBrokenDriveVersion = 8;
constexpr uint32_t kRestartWait = 500;
constexpr uint32_t kMerrixBrokenDriveErasePoll = 10;
// A block erase takes well under a second; a flash still busy after this is not coming back.
constexpr uint32_t kMerrixBrokenDriveEraseLimit = 15000;

// Record layout: "%", length (2), type (1), checksum (2), address length (1), address (8), words.
constexpr size_t kTypeAt = 3, kAddressLengthAt = 6, kAddressAt = 7, kWordsAt = 15;
constexpr size_t kWordDigits = 8;
constexpr unsigned kShortestLength = 14; // a record without words
// 0x4E is 78 characters: 14 of header and 64 of words, so a record carries at most 8 words.
constexpr unsigned kLongestLength = 0x4E;
constexpr char kData = '6', kTermination = '8';

[[noreturn]] void InvalidFile() {
    throw ZRError(0, "Invalid File");
}

[[noreturn]] void CommLoss() {
    throw std::runtime_error("Comm Loss");
}

// The value of `digits` hexadecimal characters at `at`; the caller checked they are digits.
uint32_t Hex(const std::string& line, size_t at, size_t digits) {
    uint32_t value = 0;
    for (size_t i = at; i < at + digits; ++i)
        value = value << 4 | static_cast<uint32_t>(platform::core::HexDigitValue(line[i]));
    return value;
}

// Low byte first: 0x00012345 goes out as 45 23 01 00.
void MerrixBrokenDrivePutLong(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The first word address after the block of the address.
uint64_t BlockEnd(uint32_t address) {
    // The last block has no successor, so its end is 2^32. That does not fit in 32 bits, hence the
    // 64-bit result.
    const int block = MerrixBrokenDrive::BlockOf(address);
    return block + 1 < MerrixBrokenDrive::kBlocks ? flash::kBlockStarts[block + 1]
                                                  : uint64_t{std::numeric_limits<uint32_t>::max()} + 1;
}

} // namespace

// Words are held back until a piece arrives that does not continue the run, or until the
// termination record. The words of the latest data record are therefore still in m_Words when this
// returns false, and only the termination record, which returns true, sends the last run.
bool MerrixBrokenDrive::Run::Take(const Record& record, const WriteFn& write) {
    auto flush = [&] {
        if (!m_Words.empty())
            write(m_Start, m_Words);
        m_Words.clear();
    };
    if (record.termination) {
        flush();
        return true;
    }
    // A record whose words cross a block boundary goes out as two pieces.
    uint64_t address = record.address;
    size_t taken = 0;
    while (taken < record.words.size()) {
        // With 4 words left and the boundary 3 words away, the first pass takes 3 and the second
        // takes 1, which starts a run in the next block.
        const size_t count = static_cast<size_t>(
            std::min<uint64_t>(record.words.size() - taken, BlockEnd(uint32_t(address)) - address));
        // A run stays within the block of m_Start because the write function erases by the start
        // address only; words in a second block would be written without its erase.
        const bool joins = !m_Words.empty() && address == m_Next && m_Words.size() + count <= kMaxRunWords &&
                           BlockOf(uint32_t(address)) == BlockOf(m_Start);
        if (!joins) {
            flush();
            m_Start = static_cast<uint32_t>(address);
        }
        m_Words.insert(m_Words.end(), record.words.begin() + static_cast<std::ptrdiff_t>(taken),
                       record.words.begin() + static_cast<std::ptrdiff_t>(taken + count));
        address += count;
        taken += count;
        m_Next = static_cast<uint32_t>(address);
    }
    return false;
}

MerrixBrokenDrive::MerrixBrokenDrive() {
    SetClass(kDriveType);
    SetVersion(kBrokenDriveVersion);
}

MerrixBrokenDrive::~MerrixBrokenDrive() = default;

void MerrixBrokenDrive::Init() {
    ZRObject::Init();
    GetName().Define(kNoAttribute);
}

// Relies on kBlockStarts being in ascending order. An address equal to a start belongs to that
// block, and an address beyond the last start belongs to the last block.
int MerrixBrokenDrive::BlockOf(uint32_t address) {
    int block = 0;
    while (block + 1 < kBlocks && flash::kBlockStarts[block + 1] <= address)
        ++block;
    return block;
}

std::optional<MerrixBrokenDrive::Record> MerrixBrokenDrive::ParseRecord(const std::string& line) {
    // The size is checked first, so the reads at fixed positions below stay inside the line.
    if (line.size() < 1 + kShortestLength || line.size() > kMaxLine || line[0] != '%')
        return std::nullopt;
    for (size_t i = 1; i < line.size(); ++i)
        if (platform::core::HexDigitValue(line[i]) < 0)
            return std::nullopt;
    // The length counts the characters after "%": a line that lost or gained some is not the record.
    const uint32_t length = Hex(line, 1, 2);
    if (length < kShortestLength || length > kLongestLength || line.size() != 1 + length)
        return std::nullopt;
    const char type = line[kTypeAt];
    // The address length must be the digit 8, because the address is read as exactly 8 digits and
    // the words are expected right after it.
    if ((type != kData && type != kTermination) || line[kAddressLengthAt] != '8')
        return std::nullopt;
    // The record's own checksum digits are not checked: the files in use are not known to fill them.
    Record record;
    record.termination = type == kTermination;
    record.address = Hex(line, kAddressAt, 8);
    // A length of 0x1E is 30: the line has 31 characters with the "%", and (30 - 14) / 8 gives 2
    // words.
    const size_t words = (length - kShortestLength) / kWordDigits;
    for (size_t i = 0; i < words; ++i)
        record.words.push_back(Hex(line, kWordsAt + i * kWordDigits, kWordDigits));
    return record;
}

bool MerrixBrokenDrive::ReadLine(std::istream& file, std::string& line) {
    while (std::getline(file, line)) {
        // Files written on Windows end their lines with CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            return true;
    }
    return false;
}

// Lets a caller refuse a file before anything is erased. Each line up to the termination record
// must parse and that record must be present; lines after it are not looked at. On success the
// stream is back at its start, ready for DownloadRecord.
void MerrixBrokenDrive::CheckFile(std::istream& file) {
    // The state is cleared before seeking, since a stream on which a read has failed would not
    // move.
    file.clear();
    file.seekg(0);
    std::string line;
    bool ended = false;
    while (!ended && ReadLine(file, line)) {
        const std::optional<Record> record = ParseRecord(line);
        if (!record)
            InvalidFile();
        ended = record->termination;
    }
    file.clear();
    file.seekg(0);
    if (!ended)
        InvalidFile();
}

// Stops at the first data record with words that starts in block 0. Lines that do not parse are
// passed over here; refusing them is left to CheckFile. The stream is rewound at the end.
bool MerrixBrokenDrive::WritesBootBlock(std::istream& file) {
    file.clear();
    file.seekg(0);
    bool boot = false;
    std::string line;
    while (!boot && ReadLine(file, line)) {
        const std::optional<Record> record = ParseRecord(line);
        boot = record && !record->termination && !record->words.empty() && BlockOf(record->address) == 0;
    }
    file.clear();
    file.seekg(0);
    return boot;
}

bool MerrixBrokenDrive::CheckRecord(const std::string& line) {
    return ParseRecord(line).has_value();
}

// Looked up again on each call, because the device can go off line between two steps of a load.
// Callers must handle null, which also stands for a storage of another type.
PyrraStorage* MerrixBrokenDrive::GetPyrraStorage() {
    ZRDevice* device = GetDevice();
    if (!device || device->IsOffLine())
        return nullptr;
    return dynamic_cast<PyrraStorage*>(device->GetStorage());
}

bool MerrixBrokenDrive::IsNodeActive() {
    PyrraStorage* storage = GetPyrraStorage();
    return storage && !storage->IsBroken() && storage->GetQuerin() &&
           storage->GetQuerin()->GetHalvoMaster()->IsNodeActive(storage->GetNode());
}

void MerrixBrokenDrive::SendCommand(uint8_t service) {
    PyrraStorage* storage = GetPyrraStorage();
    if (!storage || !storage->GetQuerin())
        throw ZRCommError(ZRCommError::NotInitialized, "");
    const uint8_t command[] = {static_cast<uint8_t>(kDriveType), service,
                               static_cast<uint8_t>(GetInstance())};
    storage->GetQuerin()->Encapsulate(storage->GetNode(), command, sizeof command);
}

// No storage, a refused service and an empty reply all give nullopt, so a caller that has a value
// may use front() directly. Exceptions from the storage pass through.
std::optional<std::vector<uint8_t>> MerrixBrokenDrive::Query(int32_t cls, uint8_t what) {
    PyrraStorage* storage = GetPyrraStorage();
    std::optional<ZRStorage::Bytes> reply;
    if (!storage || !storage->InvokeService(cls, flash::kInstance, flash::kQuery, {what}, reply) || !reply ||
        reply->empty())
        return std::nullopt;
    return reply;
}

uint8_t MerrixBrokenDrive::GetBootVersion() {
    if (m_bBootVersionRead)
        return m_BootVersion;
    // A failed query keeps the older boot code's version: its services are the ones every boot
    // code was first given, and a drive that does not know them refuses them.
    m_bBootVersionRead = true;
    // The flag is already set, so a failed query is not repeated and the erase and write services
    // stay a matching pair for the whole load.
    try {
        if (std::optional<std::vector<uint8_t>> reply =
                Query(kDriveType, static_cast<uint8_t>(object::kVersion)))
            m_BootVersion = reply->front();
    } catch (const ZRError&) {
    }
    return m_BootVersion;
}

int32_t MerrixBrokenDrive::GetEraseService() {
    return GetBootVersion() < flash::kNewServicesBoot ? flash::kEraseOld : flash::kEraseNew;
}

int32_t MerrixBrokenDrive::GetWriteService() {
    return GetBootVersion() < flash::kNewServicesBoot ? flash::kWriteOld : flash::kWriteNew;
}

// Only starts the erase; EraseBlockAt waits for its end. A ZRError reaches the caller unchanged,
// while other exceptions are held back until the node has been checked, so that a lost drive is
// reported as lost communication and not as a flash failure.
void MerrixBrokenDrive::EraseBlock(unsigned char block) {
    PyrraStorage* storage = GetPyrraStorage();
    std::optional<ZRStorage::Bytes> reply;
    bool sent = false;
    try {
        sent =
            storage && storage->InvokeService(kDriveType, GetInstance(), GetEraseService(), {block}, reply);
    } catch (const ZRError&) {
        throw;
    } catch (...) {
    }
    if (!IsNodeActive())
        CommLoss();
    if (!sent)
        throw ZRError(0, "Failed to erase the flash.");
}

// A block is erased once per load, just before its first run is written. Erasing it again for a
// later run would wipe the words already written to it.
void MerrixBrokenDrive::EraseBlockAt(unsigned long address) {
    const int block = BlockOf(static_cast<uint32_t>(address));
    if (m_Erased[static_cast<size_t>(block)])
        return;
    EraseBlock(static_cast<unsigned char>(block));
    const uint32_t begin = WireClock::Get().Now();
    long status = GetFlashStatus();
    // A flash still busy at the limit leaves the loop with kBusy and fails the check below. A
    // status that cannot be read throws from GetFlashStatus.
    while (status == flash::kBusy && WireClock::Get().Now() - begin < kMerrixBrokenDriveEraseLimit) {
        WireClock::Get().Sleep(kMerrixBrokenDriveErasePoll);
        status = GetFlashStatus();
    }
    if (status != flash::kReady)
        throw ZRError(0, "Failed to erase block");
    // Marked only once the flash is ready, so a failed erase is not taken for a done one.
    m_Erased[static_cast<size_t>(block)] = true;
}

// The request is the address, a one-byte word count and the words: 2 words make 4 + 1 + 8 = 13
// bytes. The block must have been erased by the caller. Errors are sorted as in EraseBlock.
void MerrixBrokenDrive::WriteFlash(uint32_t address, std::span<const uint32_t> words) {
    std::vector<uint8_t> data;
    MerrixBrokenDrivePutLong(data, address);
    data.push_back(static_cast<uint8_t>(words.size()));
    for (uint32_t word : words)
        MerrixBrokenDrivePutLong(data, word);
    PyrraStorage* storage = GetPyrraStorage();
    std::optional<ZRStorage::Bytes> reply;
    bool sent = false;
    try {
        sent = storage && storage->InvokeService(kDriveType, GetInstance(), GetWriteService(), data, reply);
    } catch (const ZRError&) {
        throw;
    } catch (...) {
    }
    if (!IsNodeActive())
        CommLoss();
    if (!sent)
        throw ZRError(0, "Failed to program the flash.");
}

// Reaching the end of the file before the termination record is an invalid file too. The words
// written during a call usually come from earlier lines, so a flash error need not concern the
// line just read.
bool MerrixBrokenDrive::DownloadRecord(std::istream& file) {
    std::string line;
    std::optional<Record> record;
    if (!ReadLine(file, line) || !(record = ParseRecord(line)))
        InvalidFile();
    return m_Run.Take(*record, [this](uint32_t start, std::span<const uint32_t> words) {
        EraseBlockAt(start);
        WriteFlash(start, words);
    });
}

// Communication errors are expected while the drive goes away and are dropped; other failures of
// the command are reported. The node is refreshed again after the wait, so the master sees the
// drive as it is after the restart command.
void MerrixBrokenDrive::RestartDrive() {
    PyrraStorage* storage = GetPyrraStorage();
    HalvoMaster* master = storage && storage->GetQuerin() ? storage->GetQuerin()->GetHalvoMaster() : nullptr;
    auto refresh = [&] {
        try {
            if (master)
                master->RefreshNode(storage->GetNode());
        } catch (const ZRCommError&) {
        }
    };
    refresh();
    try {
        SendCommand(static_cast<uint8_t>(flash::kRestart));
    } catch (const ZRCommError&) {
        // The drive restarts and may not answer.
    } catch (...) {
        throw ZRError(0, "Failed to disable the firmware upgrade mode.");
    }
    WireClock::Get().Sleep(kRestartWait);
    refresh();
}

// Communication errors are dropped, including the one SendCommand throws when there is no storage,
// so a normal return does not prove that the drive changed mode.
void MerrixBrokenDrive::EnterUpgradeMode() {
    try {
        SendCommand(static_cast<uint8_t>(flash::kUpgradeMode));
    } catch (const ZRCommError&) {
    } catch (...) {
        throw ZRError(0, "Failed to enable the firmware upgrade mode.");
    }
}

// Must come before the first DownloadRecord of a load. An old erase mark would skip a needed
// erase, and words left from a broken-off load would be written along with the new file.
void MerrixBrokenDrive::BeginLoad() {
    m_Erased.fill(false);
    m_Run = Run();
}

long MerrixBrokenDrive::GetFlashStatus() {
    PyrraStorage* storage = GetPyrraStorage();
    int32_t status = 0;
    if (!storage || !storage->ReadLong(kDriveType, GetInstance(), flash::kStatus, status, 4))
        CommLoss();
    return status;
}

unsigned long MerrixBrokenDrive::GetChecksumComplement() {
    PyrraStorage* storage = GetPyrraStorage();
    int32_t sum = 0;
    if (!storage || !storage->ReadLong(kDriveType, GetInstance(), flash::kChecksum, sum, 4))
        CommLoss();
    // The complement is taken in 32 bits before widening, so the upper half stays zero where
    // unsigned long has 64 bits: a sum of 0x00000001 gives 0xFFFFFFFE.
    return ~static_cast<uint32_t>(sum);
}

// Bypasses m_Run and the erase marks. The termination record must have been taken first, or the
// last run is not yet in the flash when the checksum is read.
void MerrixBrokenDrive::WriteChecksum(unsigned long address) {
    const uint32_t word = static_cast<uint32_t>(GetChecksumComplement());
    WriteFlash(static_cast<uint32_t>(address), std::span<const uint32_t>(&word, 1));
}

// The series is set only when true is returned. A missing reply or a ZRError on the way gives
// false, except for the boot version, where it counts as series 1.
bool MerrixBrokenDrive::GetDriveSeries(int& series) {
    try {
        const std::optional<std::vector<uint8_t>> running =
            Query(kDriveType, static_cast<uint8_t>(flash::kStatus));
        if (!running)
            return false;
        if (running->front() == 0) {
            // Only the boot code runs: its version tells the series.
            std::optional<std::vector<uint8_t>> boot;
            try {
                boot = Query(kDriveType, static_cast<uint8_t>(object::kVersion));
            } catch (const ZRError&) {
            }
            series = boot && boot->front() >= flash::kNewServicesBoot ? 2 : 1;
            return true;
        }
        const std::optional<std::vector<uint8_t>> settings =
            Query(kDriveSettingsType, static_cast<uint8_t>(object::kVersion));
        if (!settings)
            return false;
        // Settings of an earlier version are not asked for the series value; the drive is taken as
        // series 1.
        if (settings->front() < flash::kFirstSeriesVersion) {
            series = 1;
            return true;
        }
        const std::optional<std::vector<uint8_t>> value =
            Query(kDriveSettingsType, static_cast<uint8_t>(settings::kSeries));
        if (!value)
            return false;
        series = value->front();
        return true;
    } catch (const ZRError&) {
        return false;
    }
}

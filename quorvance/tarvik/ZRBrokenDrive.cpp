/*
 * Checks a firmware file and loads it into a drive one line at a time. CheckImage reads the whole
 * file and returns its version, CheckVersionFits holds that version against the drive, and
 * DownloadRecord then takes one line per call until it returns true. ParseRecord serves both the
 * check and the transfer, so both refuse the same lines. The first data record erases the flash,
 * and m_bErased keeps later records from erasing what has been programmed. Each access to the
 * drive goes through GetTarvikStorage, which gives null while the device is off line.
 */
#include "quorvance/tarvik/ZRBrokenDrive.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "platform/core/HexDigit.h"
#include "platform/core/Text.h"
#include "platform/ui/Events.h"
#include "quorvance/online/ZRBrokenNodeMgr.h"
#include "quorvance/tarvik/TarvikBlockSetup.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/TarvikStorage.h"
#include "wirelink/NoxelComm.h"
#include "wirelink/WireClock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

using namespace tarvik;

namespace {

// Packed like the result of CheckImage, one byte per number: 0x2B is 43.
constexpr uint32_t kLastOldVersion = 0x12B00;  // 1.43.0
constexpr uint32_t kFirstNewVersion = 0x12B01; // 1.43.1
constexpr int32_t kUpgradeModeIndex = 0x200;
constexpr uint32_t kInitialUpgradeMode = 5;
constexpr unsigned long kUpperAreaStart = 0x4000;
constexpr unsigned long kEraseTimeout = 90000;
constexpr uint32_t kResetWait = 9000;
constexpr uint32_t kWaitSlice = 100;
// Counts hexadecimal digits, not bytes: 128 digits are 64 bytes.
constexpr size_t kMaxData = 128;
constexpr int kRefusedWrite = 6;

// Where the header record's text sits on its line: data byte n is at character 8 + 2n.
constexpr size_t kProductAt = 8, kProductBytes = 8;
// By the rule above these are data bytes 26, 29 and 32: 8 + 2 x 26 = 60.
constexpr size_t kMajorAt = 60, kMinorAt = 66, kBuildAt = 72, kVersionBytes = 2;

[[noreturn]] void InvalidFile() {
    throw ZRError(0, "Invalid File");
}

// Address digits of each record type; 0 for a digit that names no type.
size_t AddressDigits(char type) {
    switch (type) {
    case '0':
    case '1':
    case '5':
    case '9':
        return 4;
    case '2':
    case '6':
    case '8':
        return 6;
    case '3':
    case '7':
        return 8;
    default:
        return 0;
    }
}

bool IsEndRecord(char type) {
    return type == '7' || type == '8' || type == '9';
}

// The header's text of `bytes` data bytes from line position `at`; false when the line is too short.
bool HeaderText(const std::string& line, size_t at, size_t bytes, std::string& text) {
    // The last two characters are the checksum, not text.
    if (line.size() < at + 2 * bytes + 2)
        return false;
    // The caller reuses one string for several fields, so the previous field must go.
    text.clear();
    for (size_t i = at; i < at + 2 * bytes; i += 2) {
        const int high = platform::core::HexDigitValue(line[i]),
                  low = platform::core::HexDigitValue(line[i + 1]);
        if (high < 0 || low < 0)
            InvalidFile();
        text.push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

// Sleeps on the link's clock (which tests run faster) and keeps the window alive meanwhile.
void WaitPumping(uint32_t ms) {
    for (uint32_t waited = 0; waited < ms; waited += kWaitSlice) {
        // The last slice is cut to what remains: 250 ms sleeps 100, 100 and 50.
        WireClock::Get().Sleep(std::min(kWaitSlice, ms - waited));
        platform::ui::PumpEvents(platform::ui::PumpMode::ExcludeUserInput);
    }
}

} // namespace

ZRBrokenDrive::ZRBrokenDrive() {
    SetClass(kBrokenDriveType);
    SetVersion(kBlockVersion);
    ZRDevice*& d = GetDevice();
    m_pOldUpgradeMode = std::make_unique<ZRUlongAttribute>(d, 1);
    m_pNewUpgradeMode = std::make_unique<ZRUlongAttribute>(d, 1);
    m_pUpaRevision = std::make_unique<ZRUlongAttribute>(d, 1);
}

ZRBrokenDrive::~ZRBrokenDrive() = default;

void ZRBrokenDrive::Init() {
    ZRObject::Init();
    GetName().Define(kNoAttribute);
    // No device yet: the values stay in the objects, nothing is written to the drive.
    BindNumber(*m_pOldUpgradeMode, this, AttributeId(param::kUpgradeModeOld, kUpgradeModeIndex),
               "Upgrade Mode", kInitialUpgradeMode);
    // This range ends right where that of the new attribute begins, so a known version fits
    // exactly one of the two.
    m_pOldUpgradeMode->SetLastVersion(kLastOldVersion);
    BindNumber(*m_pNewUpgradeMode, this, AttributeId(param::kUpgradeModeNew, kUpgradeModeIndex),
               "Upgrade Mode", kInitialUpgradeMode);
    m_pNewUpgradeMode->SetFirstVersion(kFirstNewVersion);
    BindNumber(*m_pUpaRevision, this, AttributeId(param::kUpaRevision), "uPA Revision", 0);
    m_pUpaRevision->SetFirstVersion(kFirstNewVersion);
    AddProperty(m_pUpaRevision.get());
}

// Adds up the bytes from the count to the last data byte; the checksum is the low byte of the
// complement. For "S9030000FC" the sum is 3 and its complement FC, and the count 3 covers two
// address bytes and the checksum.
bool ZRBrokenDrive::CheckRecord(const std::string& line) {
    if (line.size() < 2 || line[0] != 'S')
        return false;
    // Each type's shortest record: "S", type, count, its address and the checksum (an end record
    // has no data).
    const size_t digits = AddressDigits(line[1]);
    // A type without an address length is not refused for that alone; it only needs a minimum
    // length here.
    const size_t shortest = digits ? 4 + digits + 2 : 11;
    if (line.size() < shortest || line.size() % 2)
        return false;
    unsigned sum = 0;
    unsigned byte = 0;
    for (size_t i = 2; i < line.size(); i += 2) {
        const int high = platform::core::HexDigitValue(line[i]),
                  low = platform::core::HexDigitValue(line[i + 1]);
        if (high < 0 || low < 0)
            return false;
        byte = static_cast<unsigned>(high * 16 + low);
        // The last byte is the checksum itself and stays out of the sum; after the loop `byte`
        // still holds it.
        if (i + 2 < line.size())
            sum += byte;
    }
    // The count covers what follows it; a line that lost or gained characters is not the record.
    const unsigned count = static_cast<unsigned>(platform::core::HexDigitValue(line[2]) * 16 +
                                                 platform::core::HexDigitValue(line[3]));
    if (count != (line.size() - 4) / 2)
        return false;
    return byte == (~sum & 0xFF);
}

// Leaves `program` false for a line that is valid but has nothing for the flash, so callers can
// tell skipping from refusing, which throws.
ZRBrokenDrive::Record ZRBrokenDrive::ParseRecord(const std::string& line) {
    if (line.size() > kMaxLine || !CheckRecord(line))
        InvalidFile();
    Record record;
    record.type = line[1];
    switch (record.type) {
    case '1':
        record.address = "0000" + line.substr(4, 4);
        record.data = line.substr(8);
        break;
    case '2':
        if (line.size() < 13)
            InvalidFile();
        // Five of the six address digits are kept and padded to eight: "0A4000" becomes
        // "000A4000".
        record.address = "000" + line.substr(5, 5);
        record.data = line.substr(10);
        break;
    case '3':
        if (line.size() < 15)
            InvalidFile();
        record.address = "000" + line.substr(7, 5);
        record.data = line.substr(12);
        break;
    default:
        return record; // header, counts, end records: nothing to program
    }
    // Drops the checksum; CheckRecord's minimum length guarantees that these two digits exist.
    record.data.resize(record.data.size() - 2);
    if (record.data.empty())
        return record;
    // Four digits are two bytes, so the data must come in whole 16-bit words.
    if (record.data.size() % 4 || record.data.size() > kMaxData)
        InvalidFile();
    // A 32-bit address does not fit the drive's flash: skipping it would load part of the image.
    if (record.type == '3')
        InvalidFile();
    record.program = true;
    return record;
}

bool ZRBrokenDrive::ReadLine(std::istream& file, std::string& line) {
    return ZRBrokenNodeMgr::ReadLine(file, line);
}

void ZRBrokenDrive::CheckFile(std::istream& file) {
    // A stream read to its end has its fail bit set, and seekg does nothing until that is cleared.
    file.clear();
    file.seekg(0);
    std::string line;
    while (ReadLine(file, line))
        ParseRecord(line);
    file.clear();
    file.seekg(0);
}

uint32_t ZRBrokenDrive::CheckImage(std::istream& file, const std::string& path) {
    const std::string notFirmware =
        platform::core::Format("File %s\nis not a valid firmware file", path.c_str());
    file.clear();
    file.seekg(0);
    std::string header;
    // The header is tested here and not by ParseRecord, so that its failure names the file.
    if (!ReadLine(file, header) || header.size() < 2 || header[1] != '0' || header.size() > kMaxLine ||
        !CheckRecord(header))
        throw ZRError(0, notFirmware);
    // An image without data, or cut before its end record, would leave the drive without firmware.
    bool data = false;
    bool ended = false;
    std::string line;
    while (ReadLine(file, line)) {
        const Record record = ParseRecord(line);
        // Data after an end record would make the end meaningless as proof that the file is
        // complete.
        if (record.program && ended)
            throw ZRError(0, notFirmware);
        data = data || record.program;
        ended = ended || IsEndRecord(record.type);
    }
    if (!data || !ended)
        throw ZRError(0, notFirmware);

    const std::string notCompatible =
        platform::core::Format("File %s\nis not compatible with this product.", path.c_str());
    std::string text;
    unsigned product = 0;
    if (!HeaderText(header, kProductAt, kProductBytes, text) ||
        std::sscanf(text.c_str(), "%X", &product) != 1)
        throw ZRError(0, notCompatible);
    int numbers[3] = {};
    const size_t positions[3] = {kMajorAt, kMinorAt, kBuildAt};
    // Each number is two decimal characters, and the range test keeps it within its byte of the
    // result.
    for (int i = 0; i < 3; ++i)
        if (!HeaderText(header, positions[i], kVersionBytes, text) ||
            std::sscanf(text.c_str(), "%d", &numbers[i]) != 1 || numbers[i] < 0 || numbers[i] > 255)
            throw ZRError(0, notCompatible);
    file.clear();
    file.seekg(0);
    // 1, 43 and 1 give 0x12B01, the value of kFirstNewVersion.
    return static_cast<uint32_t>(numbers[0] << 16 | numbers[1] << 8 | numbers[2]);
}

bool ZRBrokenDrive::CheckVersionFits(uint32_t fileVersion) {
    // Whether the drive needs firmware 1.43.1 or later.
    bool needsNew = false;
    if (ReadVersion()) {
        m_pUpaRevision->CheckSupported();
        // The order matters: the value is looked at only after the attribute proved supported and
        // its refresh succeeded.
        needsNew = m_pUpaRevision->IsSupported() && m_pUpaRevision->Refresh(true) &&
                   m_pUpaRevision->GetInternalValue() != 0;
    } else {
        // Without a readable version, the upgrade parameter the drive answers to tells the two
        // kinds apart.
        ZRAttribute* mode = GetUpgradeModeAttribute();
        needsNew = mode && ParameterOf(mode->GetAttribute()) == param::kUpgradeModeNew;
    }
    // A link lost during the reads above can look like either kind of drive, so their outcome
    // counts only while the node still answers.
    if (!IsNodeActive())
        return false;
    if (fileVersion < kFirstNewVersion && needsNew)
        throw ZRError(0, "Selected firmware file is not supported by the drive.\nFirmware version must be at "
                         "least 1.43 for this drive.");
    return true;
}

bool ZRBrokenDrive::DownloadRecord(std::istream& file) {
    // Tested before reading, so a lost link does not use up a line of the file.
    if (!IsNodeActive())
        throw std::runtime_error("Comm Loss");
    std::string line;
    if (!ReadLine(file, line))
        return true;
    const Record record = ParseRecord(line);
    // Header, count and end records are passed over; false tells the caller to go on with the next
    // line.
    if (!record.program)
        return false;
    const unsigned long address = std::strtoul(record.address.c_str(), nullptr, 16);
    if (!m_bErased)
        EraseIfNeeded(address);
    ProgramFlash(record.address.c_str(), record.data.c_str());
    return false;
}

void ZRBrokenDrive::EraseIfNeeded(unsigned long address) {
    if (m_bErased)
        return;
    // The first data record alone picks the area: 0x3FFE erases the lower one, 0x4000 the upper.
    EraseFlash(address >= kUpperAreaStart);
    // Set only after EraseFlash returned. It throws on failure, so a failed erase can be tried
    // again.
    m_bErased = true;
}

void ZRBrokenDrive::EraseFlash(bool upperArea) {
    TarvikStorage* storage = GetTarvikStorage();
    bool erased = false;
    // A ZRError is swallowed here so that a refusal and a missing storage end in the same message
    // below.
    try {
        std::string reply;
        const ZRStorage::Bytes area{0x00, static_cast<uint8_t>(upperArea ? 0x01 : 0x00)};
        erased = storage && storage->SendMessage(TarvikStorage::Id(param::kEraseFlash), 1, area, reply, 0,
                                                 kEraseTimeout);
    } catch (const ZRError&) {
    }
    if (!erased)
        throw ZRError(0, "Failed to erase the flash.");
    if (!IsNodeActive())
        throw std::runtime_error("Comm Loss");
}

void ZRBrokenDrive::ProgramFlash(const char* address, const char* data) {
    const std::string digits(data);
    // Erased flash already holds 0xFF.
    if (std::all_of(digits.begin(), digits.end(), [](char c) { return c == 'F' || c == 'f'; }))
        return;
    // The message is text, not binary: address, byte count and data, as in "00004000" "02" "4E71".
    const std::string text = std::string(address) +
                             platform::core::Format("%02X", static_cast<unsigned>(digits.size() / 2)) +
                             digits;
    TarvikStorage* storage = GetTarvikStorage();
    bool sent = false;
    try {
        std::optional<ZRStorage::Bytes> none;
        sent = storage && storage->InvokeService(0, 0, TarvikStorage::Id(param::kProgramFlash),
                                                 ZRStorage::Bytes(text.begin(), text.end()), none);
    } catch (const ZRError&) {
        // Passed on unchanged to keep its own text; the handler below would replace it.
        throw;
    } catch (...) {
        throw ZRError(0, "Failed to program the flash.");
    }
    // A false result without an exception, or no storage at all, counts as a lost link.
    if (!sent)
        throw std::runtime_error("Comm Loss");
}

bool ZRBrokenDrive::ResetDrive() {
    TarvikStorage* storage = GetTarvikStorage();
    if (!storage)
        return false;
    try {
        std::optional<ZRStorage::Bytes> none;
        if (!storage->InvokeService(0, 0, TarvikStorage::Id(param::kResetDrive), {}, none))
            return false;
    } catch (...) {
        return false;
    }
    // The drive gets this time to restart before the next message; a refused reset has already
    // returned.
    WaitPumping(kResetWait);
    const int32_t hostLink = TarvikStorage::Id(param::kHostLink, kUpgradeModeIndex);
    try {
        storage->WriteLong(0, 0, hostLink, 2, 1);
    } catch (const ZRError& error) {
        // Only this error code leads to a second try, with 1 in place of 2. A failed write does
        // not change the result, since the reset itself was accepted.
        if (error.GetError() == kRefusedWrite) {
            try {
                storage->WriteLong(0, 0, hostLink, 1, 1);
            } catch (const ZRError&) {
            }
        }
    }
    return true;
}

ZRAttribute* ZRBrokenDrive::GetUpgradeModeAttribute() {
    if (m_pUpgradeMode)
        return m_pUpgradeMode;
    TarvikStorage* storage = GetTarvikStorage();
    // Nothing is remembered in this case, so a later call can still choose once the drive is on
    // line.
    if (!storage)
        return nullptr;
    ZRUlongAttribute* chosen = m_pOldUpgradeMode.get();
    if (CheckVersion()) {
        m_pOldUpgradeMode->CheckSupported();
        if (!m_pOldUpgradeMode->IsSupported())
            chosen = m_pNewUpgradeMode.get();
    } else {
        try {
            uint32_t value = 0;
            // The value read is not used; only whether the read throws decides between the two.
            storage->ReadUlong(0, 0, TarvikStorage::Id(param::kUpgradeModeOld), value, 1);
        } catch (const ZRError&) {
            chosen = m_pNewUpgradeMode.get();
        }
    }
    // Points into one of the two unique_ptr members, so it must not be deleted and lives as long
    // as they do.
    m_pUpgradeMode = chosen;
    return chosen;
}

TarvikStorage* ZRBrokenDrive::GetTarvikStorage() {
    ZRDevice* device = GetDevice();
    if (!device || device->IsOffLine())
        return nullptr;
    // Null as well when the device has another kind of storage, so callers must test the result.
    return dynamic_cast<TarvikStorage*>(device->GetStorage());
}

bool ZRBrokenDrive::IsNodeActive() {
    TarvikStorage* storage = GetTarvikStorage();
    return storage && !storage->IsBroken() && storage->GetComm() &&
           storage->GetComm()->IsNodeActive(storage->GetNode());
}

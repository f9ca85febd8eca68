/*
 * Takes a firmware file from check to restart for a drive placeholder, and runs the dialogue with
 * the user around it. DownloadFirmware is the spine: ValidateFile reads the whole stream, upgrade
 * mode is entered if needed, the erase flags are cleared, LoadFile sends the records, and
 * DisableUpgradeMode restarts the drive. LoadFile gathers records into runs and passes each run
 * through EraseBlockAt before WriteFlash, so the flags in m_Erased must be cleared before a load
 * starts. Steps report failure by throwing, and DownloadFirmware turns the exceptions into message
 * boxes and a false result. m_bCancel and m_Progress are the state shared with the user's side
 * while messages are pumped.
 */
#include "quorvance/merrix/MerrixBrokenNodeMgr.h"

#include "kitbase/model/ZRError.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/Menu.h"
#include "quorvance/merrix/MerrixBrokenDrive.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "wirelink/WireClock.h"
#include "wirelink/ZRCommError.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <vector>

using platform::core::Format;
using platform::core::MessageBox;
using namespace merrix;

namespace {

constexpr const char* kMerrixBrokenNodeMgrProgram = "Quorvance";
constexpr uint32_t kModeWait = 500;
constexpr uint32_t kMerrixBrokenNodeMgrErasePoll = 10;
// A block erase takes well under a second; a flash still busy after this is not coming back.
constexpr uint32_t kMerrixBrokenNodeMgrEraseLimit = 15000;
// Where the trailer must lie: within this many bytes of the file's end.
constexpr std::streamoff kTrailerBytes = 30;
// Stands for a trailer that could not be read. It lies below both minimum versions that follow.
constexpr uint32_t kUnknownVersion = 0x10000;
// The oldest files a drive of series 2 or later takes.
constexpr int kNewSeries = 2;
constexpr uint32_t kOldestMain = 0x10A00;
constexpr uint32_t kOldestBootOrLogic = 0x10600;

// Each node calls this from Initialize, so the position is tested first and a second placeholder
// does not register the sub-menu again.
void MerrixBrokenNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    constexpr size_t position = MerrixBrokenNodeMgr::kMenuPosition;
    if (platform::ui::HasSubMenu(online::kRootMenu, position))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, position,
        MenuItem("Broken", {MenuItem(ID_UPGRADE_FIRMWARE, "&Upgrade Firmware...")}));
}

// Without an application object the answer is false, which keeps the boot block refused.
bool MerrixBrokenNodeMgrManufacturingMode() {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    return app && app->IsManufacturingMode();
}

// Text carried by the exception wins over the table by error code. The node number appears only in
// the default text.
std::string CommErrorText(const ZRCommError& error, int node) {
    if (!error.GetMessage().empty())
        return error.GetMessage();
    switch (error.GetError()) {
    case ZRCommError::NotInitialized:
        return Format("Communications were not initialized properly. \nTry restarting %s.",
                      kMerrixBrokenNodeMgrProgram);
    case ZRCommError::IoError:
        return Format(
            "Unable to read from communications port. \nTry restarting %s or rebooting your computer.",
            kMerrixBrokenNodeMgrProgram);
    case ZRCommError::ProtocolError:
        return "An improperly formatted message was sent to the drive. \nNotify technical support.";
    case ZRCommError::PurgeTimeout:
        return "Communication port overflow. \nReboot attached drive and rescan.";
    default:
        return Format("Communications have been lost with node %d", node);
    }
}

} // namespace

MerrixBrokenNodeMgr::MerrixBrokenNodeMgr(MerrixBrokenDrive* drive, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRBrokenNodeMgr(item, drive, view), m_pDrive(drive) {}

MerrixBrokenNodeMgr::~MerrixBrokenNodeMgr() = default;

std::unique_ptr<ZRNodeMgr> MerrixBrokenNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                     ZRWorkspaceView* view) {
    auto* drive = dynamic_cast<MerrixBrokenDrive*>(object);
    return drive ? std::make_unique<MerrixBrokenNodeMgr>(drive, item, view) : nullptr;
}

void MerrixBrokenNodeMgr::Initialize() {
    MerrixBrokenNodeMgrRegisterMenu();
    SetMenu(online::kRootMenu, static_cast<int>(kMenuPosition));
    SetHelpTopic(kHelpTopicBrokenDrive);
}

// The storage is fetched before the try block because the handler for a link error needs its node
// number. False covers every failure, including a node that stopped answering during validation,
// which shows no message here.
bool MerrixBrokenNodeMgr::DownloadFirmware(std::istream& file, const std::string& path) {
    m_bCancel = false;
    m_Progress = 0;
    PyrraStorage* storage = m_pDrive ? m_pDrive->GetPyrraStorage() : nullptr;
    if (!storage) {
        MessageBox("The Drive is Offline.");
        return false;
    }
    try {
        if (!ValidateFile(file, path))
            return false;
        const long status = GetFlashStatus();
        // A drive already in upgrade mode and ready skips this branch and goes straight to the
        // load. After the switch the drive gets kModeWait to settle, and its status is asked
        // again, since sending the command does not prove that the mode was entered.
        if (status == flash::kNotInUpgradeMode) {
            EnableUpgradeMode();
            WireClock::Get().Sleep(kModeWait);
            if (GetFlashStatus() != flash::kReady)
                throw ZRError(0, "Unable to put drive in firmware upgrade mode. Contact Support");
        } else if (status == flash::kBusy || status == flash::kLocked || status == flash::kFailed) {
            throw ZRError(0, "Drive is not in a valid state for upgrade. Contact Support");
        }
        // Flags left from an earlier download would make EraseBlockAt skip blocks that hold old
        // contents, so they are cleared before the first write.
        ResetEraseFlags();
        LoadFile(file);
        DisableUpgradeMode();
        return true;
    } catch (const ZRCommError& error) {
        MessageBox(CommErrorText(error, storage->GetNode()));
    } catch (const ZRError& error) {
        MessageBox(error.GetMessage());
    } catch (...) {
        // "Comm Loss" or "Cancelled": the caller reports the result.
    }
    return false;
}

// Both results get their defaults first, so every early return means an unknown trailer. A file
// ending in "VERSION MAIN 10B00" and a line break gives kind "MAIN" and version 0x10B00. The read
// runs to the end of the stream, so a caller that needs the records must rewind.
void MerrixBrokenNodeMgr::ReadTrailer(std::istream& file, std::string& kind, uint32_t& version) {
    kind = "Unknown";
    version = kUnknownVersion;
    file.clear();
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    file.seekg(std::max<std::streamoff>(0, length - kTrailerBytes));
    std::string tail((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.clear();
    // The last line that ends with a line break.
    const size_t end = tail.rfind('\n');
    if (end == std::string::npos)
        return;
    // With no earlier line break in the tail, the line is taken from the start of the tail. The
    // test on end avoids end - 1 wrapping when the break is the first character.
    size_t start = 0;
    if (const size_t previous = end > 0 ? tail.rfind('\n', end - 1) : std::string::npos;
        previous != std::string::npos)
        start = previous + 1;
    std::string line = tail.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::istringstream words(line);
    std::string first, second, third;
    if (!(words >> first >> second >> third) || first != "VERSION")
        return;
    kind = second;
    char* stop = nullptr;
    const unsigned long value = std::strtoul(third.c_str(), &stop, 16);
    // A third word with characters left over after the hex digits, or a value above 32 bits, gives
    // version 0. That is below both minimums, so a MAIN, BOOT or FPGA file with it is refused for
    // newer series.
    version = *stop == '\0' && value <= 0xFFFFFFFFul ? static_cast<uint32_t>(value) : 0;
}

// The checks go from cheap to thorough and throw the user's text on refusal. The return value says
// only whether the node still answers.
bool MerrixBrokenNodeMgr::ValidateFile(std::istream& file, const std::string& path) {
    file.clear();
    file.seekg(0);
    std::string first;
    // ReadLine skips blank lines, so index 0 exists, and the size test must stand before index 6
    // is read. That character is the address length, which has to be 8.
    if (!MerrixBrokenDrive::ReadLine(file, first) || first[0] != '%' || first.size() < 7 || first[6] != '8' ||
        !ValidateRecord(first))
        throw ZRError(0, Format("File %s\nis not a valid firmware file", path.c_str()));
    // Every record now, while nothing has changed in the drive.
    MerrixBrokenDrive::CheckFile(file);
    if (!MerrixBrokenNodeMgrManufacturingMode() && MerrixBrokenDrive::WritesBootBlock(file))
        throw ZRError(0, "Programming of the Boot firmware is not available!");
    std::string kind;
    uint32_t version = 0;
    ReadTrailer(file, kind, version);
    int series = 0;
    if (!m_pDrive->GetDriveSeries(series))
        throw ZRError(0, "Unexpected Error. Unable to determine drive series.\nContact technical support.");
    // Drives below series 2 skip this check, so a missing trailer does not stop them. From series
    // 2 on, MAIN 0x10A00 fits and 0x109FF does not, BOOT and FPGA need 0x10600, another named kind
    // passes at any version, and "Unknown" is refused.
    if (series >= kNewSeries) {
        const bool fits = kind == "MAIN"                     ? version >= kOldestMain
                          : kind == "BOOT" || kind == "FPGA" ? version >= kOldestBootOrLogic
                                                             : kind != "Unknown";
        if (!fits)
            throw ZRError(0, Format("File %s\nis not compatible with this drive series.", path.c_str()));
    }
    // ReadTrailer has left the stream at its end; LoadFile starts from the current position and
    // needs the first record.
    file.clear();
    file.seekg(0);
    return m_pDrive->IsNodeActive();
}

// Handles one record per round: cancel, messages, parse, gather, progress, link. It returns only
// after the termination record and throws in all other cases.
void MerrixBrokenNodeMgr::LoadFile(std::istream& file) {
    file.clear();
    std::streamoff before = file.tellg();
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    file.seekg(before);
    if (length <= 0)
        throw ZRError(0, "Invalid File");
    if (!m_pDrive->IsNodeActive())
        throw std::runtime_error("Comm Loss");
    MerrixBrokenDrive::Run run;
    unsigned long long counted = 0;
    for (;;) {
        // The flag is looked at between records, never inside a write. Yes restarts the drive
        // before the exception leaves; any other answer clears the flag and the load goes on with
        // the next record.
        if (m_bCancel) {
            if (MessageBox(
                    "This will leave the drive in a minimally functional state.\nAre you sure you want to "
                    "cancel the firmware upgrade?",
                    {}, platform::core::MB_YESNO) == platform::core::IDYES) {
                DisableUpgradeMode();
                throw std::runtime_error("Cancelled");
            }
            m_bCancel = false;
        }
        PumpMessages();
        std::string line;
        std::optional<MerrixBrokenDrive::Record> record;
        if (!MerrixBrokenDrive::ReadLine(file, line) || !(record = MerrixBrokenDrive::ParseRecord(line)))
            throw ZRError(0, "Invalid File");
        // The callback runs only when a gathered run has to go out, so one erase check covers a
        // whole run. A run stays within one block, which makes its start address enough to choose
        // the block.
        const bool ended = run.Take(*record, [this](uint32_t start, std::span<const uint32_t> words) {
            EraseBlockAt(start);
            WriteFlash(start, words);
        });
        if (ended) {
            m_Progress = 100;
            // All gathered words are out by now. If records already went into the checksum's
            // block, its flag is set and this call leaves them in place; otherwise the block is
            // erased here, before the word is written.
            EraseBlockAt(flash::kChecksumAddress);
            const uint32_t checksum = static_cast<uint32_t>(GetChecksumComplement());
            WriteFlash(flash::kChecksumAddress, std::span<const uint32_t>(&checksum, 1));
            return;
        }
        // The characters the line took from the file, its line break included.
        const std::streamoff after = file.tellg();
        // When tellg gives no usable position, the line's size plus one break stands in. In a
        // 5400-byte file a 52-byte line counts as 54, which makes 1 percent; the limit of 99
        // absorbs the surplus that builds up.
        counted += (after >= before && before >= 0 ? static_cast<unsigned long long>(after - before)
                                                   : line.size() + 1) +
                   2;
        before = after;
        // Only the termination record makes it 100.
        m_Progress = static_cast<unsigned long>(
            std::min<unsigned long long>(99, counted * 100 / static_cast<unsigned long long>(length)));
        if (!m_pDrive->IsNodeActive())
            throw std::runtime_error("Comm Loss");
    }
}

void MerrixBrokenNodeMgr::EnableUpgradeMode() {
    m_pDrive->EnterUpgradeMode();
}

// A link error is swallowed, while any other exception becomes a ZRError with its own text. The
// wait follows in both surviving cases, so the drive has time to restart before the caller goes
// on.
void MerrixBrokenNodeMgr::DisableUpgradeMode() {
    try {
        m_pDrive->SendCommand(static_cast<uint8_t>(flash::kRestart));
    } catch (const ZRCommError&) {
        // The drive restarts and may not answer.
    } catch (...) {
        throw ZRError(0, "Failed to disable the firmware upgrade mode.");
    }
    WireClock::Get().Sleep(kModeWait);
}

void MerrixBrokenNodeMgr::EraseBlock(unsigned char block) {
    m_pDrive->EraseBlock(block);
}

void MerrixBrokenNodeMgr::ResetEraseFlags() {
    m_Erased.fill(false);
}

bool MerrixBrokenNodeMgr::ValidateRecord(const std::string&) {
    return true;
}

// The boot block is tested before the erase flags, and a refusal restarts the drive first so that
// it does not stay in upgrade mode.
void MerrixBrokenNodeMgr::EraseBlockAt(unsigned long address) {
    const int block = MerrixBrokenDrive::BlockOf(static_cast<uint32_t>(address));
    if (block == 0 && !MerrixBrokenNodeMgrManufacturingMode()) {
        DisableUpgradeMode();
        throw ZRError(0, "Programming of the Boot firmware is not available!");
    }
    if (m_Erased[static_cast<size_t>(block)])
        return;
    PumpMessages();
    EraseBlock(static_cast<unsigned char>(block));
    const uint32_t begin = WireClock::Get().Now();
    long status = GetFlashStatus();
    // Ends on ready, on failed, or at the time limit: polling every 10 against a limit of 15000
    // gives at most about 1500 rounds. Messages are pumped in each round to keep the window
    // responding.
    while (status != flash::kReady && status != flash::kFailed &&
           WireClock::Get().Now() - begin < kMerrixBrokenNodeMgrEraseLimit) {
        WireClock::Get().Sleep(kMerrixBrokenNodeMgrErasePoll);
        PumpMessages();
        status = GetFlashStatus();
    }
    if (status != flash::kReady)
        throw ZRError(0, block == 0
                             ? "Failed to erase boot block. You must cycle power on the drive to continue."
                             : "Failed to erase flash. Try cycling drive power. Drive may need repair.");
    // Set only after the flash reported ready, so a failed erase is never remembered as done.
    // Later runs in this block then skip the erase, which would wipe the words just written.
    m_Erased[static_cast<size_t>(block)] = true;
    PumpMessages();
}

void MerrixBrokenNodeMgr::WriteFlash(uint32_t address, std::span<const uint32_t> words) {
    m_pDrive->WriteFlash(address, words);
}

long MerrixBrokenNodeMgr::GetFlashStatus() {
    return m_pDrive->GetFlashStatus();
}

unsigned long MerrixBrokenNodeMgr::GetChecksumComplement() {
    return m_pDrive->GetChecksumComplement();
}

/*
 * Plays the Fenwa family's side of the line: it keeps one Drive per node, answers the commands
 * peculiar to the family and stores written parameters once the parameter table accepts them.
 * FamilyAnswer deals with a restart first, then offers the command to Boot, then turns most others
 * away in boot mode, and last starts autotune runs and services. A started run ends in Completed,
 * which writes the new gains. A download has to go TMN09, FU3 records, FU201, TMN0B, HWR, as each
 * step checks flags set by an earlier one. The public accessors lock m_mutex; the overrides take
 * no lock themselves.
 */
#include "tests/support/wire/FenwaDriveSim.h"

#include "tests/support/wire/FenwaParameterTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace wiresim {

using namespace symbol;

namespace {

// The parameter number of "nnn..." (three hexadecimal digits), or -1.
int NumberOf(const std::string& text) {
    // Accepts upper-case digits only: "0C8" gives 200, while "0c8" gives -1, which Take answers
    // with US. Anything after the third character is left alone, since Take passes number and
    // value in one text.
    if (text.size() < 3)
        return -1;
    int number = 0;
    for (size_t i = 0; i < 3; ++i) {
        char c = text[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return -1;
        number = number * 16 + digit;
    }
    return number;
}

// The value of hexadecimal digits, or -1 when there are none or one is no digit.
long HexNumber(const std::string& text) {
    // Nothing here guards against overflow; the callers pass five digits at most, so the value
    // stays within 0xFFFFF.
    if (text.empty())
        return -1;
    long value = 0;
    for (char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

FenwaDriveSim::FenwaDriveSim(std::set<uint8_t> nodes) : StxDriveSim(Family::Fenwa, nodes, 16) {
    // Done in this body because the overrides of Reset and DriveOf, and m_drives itself, do not
    // exist yet while the base constructor runs.
    ResetAll(nodes);
}

FenwaDriveSim::~FenwaDriveSim() {
    // Has to happen here: by the time the base destructor runs, m_drives and this class's
    // overrides are gone.
    Stop();
}

FenwaDriveSim::Drive& FenwaDriveSim::DriveOf(uint8_t node) {
    // Adds a default Drive for a node not seen before; references to the others stay valid, as a
    // std::map does not move its elements.
    return m_drives[node];
}

const FenwaDriveSim::Drive& FenwaDriveSim::DriveOf(uint8_t node) const {
    // A read must not add nodes, so an unknown one gets this shared default: Records gives 0 and
    // BootMode false.
    static const Drive none;
    auto it = m_drives.find(node);
    return it == m_drives.end() ? none : it->second;
}

void FenwaDriveSim::Reset(StxDrive& drive) {
    // Touches parameters and monitors only; boot flags, flash and refusals survive it.
    drive.parameters.clear();
    drive.monitors.clear();
    for (const FenwaParameter& p : FenwaParameters())
        drive.parameters[p.number] = p.initial;
    for (const FenwaMonitor& m : FenwaMonitors())
        drive.monitors[m.number] = m.initial;
}

void FenwaDriveSim::FactoryValues(StxDrive& drive) {
    // A new drive's analog velocity scale, and no encoder backup battery.
    drive.parameters[0x0C8] = "1388";
    drive.parameters[0x001] = "0011";
}

void FenwaDriveSim::ReportLine(StxDrive& drive, uint8_t node, int number) {
    // "Drive Address": the node it answers at.
    constexpr int kDriveAddress = 0x00D;
    if (number == kDriveAddress) {
        char text[8];
        // Overwrites whatever was stored, so the address follows the node: node 31 reads "001F".
        std::snprintf(text, sizeof text, "%04X", node);
        drive.parameters[number] = text;
    }
}

const char* FenwaDriveSim::FamilyControlMode(long operationMode) const {
    return operationMode == 11 ? " D" : nullptr;
}

void FenwaDriveSim::SetAutotunePolls(int count) {
    std::lock_guard lock(m_mutex);
    m_autotunePolls = count;
}

int FenwaDriveSim::Autotunes(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveAt(node).autotunes;
}

void FenwaDriveSim::SetBootMode(uint8_t node, bool boot) {
    std::lock_guard lock(m_mutex);
    DriveAt(node).boot = boot;
}

bool FenwaDriveSim::BootMode(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveAt(node).boot;
}

bool FenwaDriveSim::UpgradeMode(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveAt(node).upgrading;
}

void FenwaDriveSim::SetImageVersion(uint8_t node, const std::string& text) {
    std::lock_guard lock(m_mutex);
    DriveAt(node).imageVersion = text;
}

std::map<uint32_t, uint8_t> FenwaDriveSim::Flash(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveAt(node).flash;
}

int FenwaDriveSim::Records(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveAt(node).records;
}

void FenwaDriveSim::RefuseBootCommand(uint8_t node, const std::string& command) {
    std::lock_guard lock(m_mutex);
    DriveAt(node).refused.push_back(command);
}

void FenwaDriveSim::FallSilentAfterRecords(uint8_t node, int records) {
    std::lock_guard lock(m_mutex);
    DriveAt(node).silentAfter = records;
}

std::optional<CommandAnswer> FenwaDriveSim::Boot(Drive& drive, const std::string& command) {
    const bool download = command == "TMN09" || command == "TMN0B" || command.rfind("FU", 0) == 0;
    if (!download)
        return std::nullopt;
    // Refusals match by prefix and come before any state changes, so "FU2" stops FU201 and leaves
    // the image unverified. A refused TMN command gets US, an FU command RS.
    for (const std::string& refused : drive.refused)
        if (command.rfind(refused, 0) == 0)
            return CommandAnswer::Status(command.rfind("TMN", 0) == 0 ? US : RS);
    if (command == "TMN09") {
        // The drive drops into its boot loader and waits for a new image.
        drive.boot = drive.upgrading = true;
        drive.verified = drive.flashed = false;
        drive.received.clear();
        drive.records = 0;
        // The host now polls with a bare "TMN", which is why FamilyAnswer lets that command
        // through in boot mode.
        drive.pending = "TMN";
        drive.pendingBusy = BusyPolls();
        return CommandAnswer::Status(ACK);
    }
    if (!drive.upgrading)
        return CommandAnswer::Status(US);
    if (command.rfind("FU3", 0) == 0) {
        // Five address digits, two count digits, then two digits a byte: "0001002A1B2" puts A1 at
        // 0x10 and B2 at 0x11. A count of 00 with no data is taken too. A malformed record gets RS
        // and is not counted.
        const std::string record = command.substr(3);
        const long address = record.size() >= 7 ? HexNumber(record.substr(0, 5)) : -1;
        const long count = record.size() >= 7 ? HexNumber(record.substr(5, 2)) : -1;
        const std::string data = record.size() >= 7 ? record.substr(7) : std::string();
        if (address < 0 || count < 0 || data.size() != static_cast<size_t>(2 * count))
            return CommandAnswer::Status(RS);
        for (long i = 0; i < count; ++i) {
            const long byte = HexNumber(data.substr(static_cast<size_t>(2 * i), 2));
            if (byte < 0)
                return CommandAnswer::Status(RS);
            drive.received[static_cast<uint32_t>(address + i)] = static_cast<uint8_t>(byte);
        }
        ++drive.records;
        // A negative count means no limit. Set to 2, it falls to 1 and then 0, so the second
        // record sets silent.
        if (drive.silentAfter >= 0 && --drive.silentAfter <= 0)
            drive.silent = true;
        return CommandAnswer::Status(ACK);
    }
    if (command == "FU201") {
        drive.verified = true;
        return CommandAnswer::Status(ACK);
    }
    if (command == "TMN0B") {
        if (!drive.verified)
            return CommandAnswer::Status(US);
        // Replaces the whole flash rather than merging, so no byte of an earlier image remains.
        // The new version shows only after HWR.
        drive.flash = drive.received;
        drive.flashed = true;
        drive.pending = "TMN";
        drive.pendingBusy = BusyPolls();
        return CommandAnswer::Status(ACK);
    }
    if (command == "FU100") {
        drive.upgrading = false;
        return CommandAnswer::Status(ACK);
    }
    return CommandAnswer::Status(US);
}

uint8_t FenwaDriveSim::Take(StxDrive& drive, const std::string& numberAndValue) {
    const int number = NumberOf(numberAndValue);
    const FenwaParameter* parameter = number < 0 ? nullptr : FindFenwaParameter(number);
    if (!parameter)
        return US;
    // Checked before the value, so an enabled drive answers GS even when the value would be
    // refused as well.
    if (parameter->disabledOnly && drive.enabled)
        return GS;
    std::string kept;
    if (!FenwaAccept(*parameter, numberAndValue.substr(3), kept))
        return RS;
    drive.parameters[number] = kept;
    return 0;
}

void FenwaDriveSim::Completed(StxDrive& stx, const std::string& command) {
    auto& drive = static_cast<Drive&>(stx);
    if (command == "TAT" && drive.autotuning) {
        drive.autotuning = false;
        // The run measured the motor: the gains it found replace the main ones.
        char text[5];
        // Stored as four hexadecimal digits like other words: 80 becomes "0050", 20 "0014" and 30
        // "001E".
        for (auto [number, value] : {std::pair{0x065, kTunedP}, std::pair{0x066, kTunedIntegratorTime},
                                     std::pair{0x067, kTunedKp}}) {
            std::snprintf(text, sizeof text, "%04X", value);
            drive.parameters[number] = text;
        }
        ++drive.autotunes;
    }
}

std::optional<CommandAnswer> FenwaDriveSim::FamilyAnswer(StxDrive& stx, const std::string& command) {
    auto& drive = static_cast<Drive&>(stx);
    const std::string head = command.substr(0, 3);
    const std::string rest = command.size() > 3 ? command.substr(3) : std::string();
    if (command == "HWR") {
        // A restart runs a newly flashed image; without one a drive in boot mode stays there.
        if (drive.flashed) {
            drive.boot = drive.flashed = false;
            drive.version = drive.imageVersion;
        }
        drive.upgrading = false;
        return CommandAnswer::Status(ACK);
    }
    if (auto answer = Boot(drive, command))
        return answer;
    // Comes after HWR and Boot, so a drive in boot mode can still be restarted or given a new
    // image.
    if (drive.boot && command != "TYP" && command != "VER" && command != "TMN")
        return CommandAnswer::Status(US);
    if (drive.boot && command == "VER")
        return Reply(command, "0.0");
    // Must precede the general TAT case below, which would take 01 for a service and clear
    // autotuning.
    if (command == "TAT01") {
        StartLong(drive, head, m_autotunePolls);
        drive.autotuning = true;
        return CommandAnswer::Status(ACK);
    }
    // The offset and service commands: taken, then polled like a stored write.
    if (((head == "TAT" || head == "TMN") && rest.size() == 2) || command == "ETC09" || command == "ETC0F") {
        drive.services.push_back(command);
        if (command == "ETC09")
            drive.faultHistory.clear();
        StartLong(drive, head, BusyPolls());
        // Keeps Completed from counting a finished "TAT" offset service as an autotune run and
        // overwriting the gains.
        drive.autotuning = false;
        return CommandAnswer::Status(ACK);
    }
    return std::nullopt;
}

} // namespace wiresim

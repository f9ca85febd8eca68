/*
 * Simulates the Zelna side of a drive line: parameter writes, motions, long-running services and
 * the loading of firmware. FamilyAnswer sends the commands of a drive in boot mode to Boot,
 * answers the family's own commands itself and returns nothing for the rest. Take and TakeExtended
 * split number from value and share Write for the checks. OnRawLine collects image lines for
 * drives that Boot has put into the receiving state. All of this works on one Drive per node,
 * which the test accessors here reach under m_mutex.
 */
#include "tests/support/wire/ZelnaDriveSim.h"

#include "tests/support/wire/ZelnaParameterTable.h"

#include <cctype>
#include <cstdlib>
#include <iterator>
#include <string>

namespace wiresim {

using namespace symbol;

namespace {

constexpr int kMotionStatusMonitor = 30;

// Bit 0 of the motion status word; the other bits stay.
void SetInMotion(std::map<int, std::string>& monitors, bool moving) {
    // A missing word is created empty and counts as 0.
    std::string& word = monitors[kMotionStatusMonitor];
    const long bits = std::atol(word.c_str());
    // A word of 6 becomes 7 when the motion starts and 6 again when it ends.
    word = std::to_string(moving ? bits | 1 : bits & ~1L);
}

// The parameter of the leading digits and the value after them: a write's refusal, 0 when taken.
uint8_t Write(std::map<int, std::string>& values, const ZelnaParameter* parameter, bool enabled,
              const std::string& value) {
    if (!parameter)
        return US;
    // The order of the checks decides the refusal: on an enabled drive, a bad value for a
    // parameter that is writable only when disabled gets GS, not RS.
    if (parameter->row.disabledOnly && enabled)
        return GS;
    std::string kept;
    if (!ZelnaAccept(parameter->row, value, kept))
        return RS;
    // The map changes only after every check has passed, so a refused write leaves the old value.
    // What is stored is the text ZelnaAccept put into kept, not the raw input.
    values[parameter->row.number] = kept;
    return 0;
}

} // namespace

ZelnaDriveSim::ZelnaDriveSim(std::set<uint8_t> nodes) : StxDriveSim(Family::Zelna, nodes, 10) {
    // "Digital I/O".
    SetDigitalIoSignal(15);
    // This belongs in this constructor and not in the base's: virtual calls reach the overrides of
    // this class only once the base has been built.
    ResetAll(nodes);
}

ZelnaDriveSim::~ZelnaDriveSim() {
    // Stopping has to happen here, while m_drives and the overrides still exist; both are gone
    // when the base destructor runs.
    Stop();
}

ZelnaDriveSim::Drive& ZelnaDriveSim::DriveOf(uint8_t node) {
    // An unknown node gets a new Drive, whose value maps are empty until Reset fills them.
    return m_drives[node];
}

const ZelnaDriveSim::Drive& ZelnaDriveSim::DriveOf(uint8_t node) const {
    // A const look-up must not add nodes to the map, so unknown nodes share this one drive with
    // default values.
    static const Drive none;
    auto it = m_drives.find(node);
    return it == m_drives.end() ? none : it->second;
}

void ZelnaDriveSim::Reset(StxDrive& stx) {
    auto& drive = static_cast<Drive&>(stx);
    // Only the three value maps go back to their initial state here; the counters, the recorded
    // motions and the boot loader's state are kept.
    drive.parameters.clear();
    drive.extended.clear();
    drive.monitors.clear();
    for (const ZelnaParameter& p : ZelnaParameters())
        drive.parameters[p.row.number] = p.initial;
    for (const ZelnaParameter& p : ZelnaExtendedParameters())
        drive.extended[p.row.number] = p.initial;
    for (const ZelnaMonitor& m : ZelnaMonitors())
        drive.monitors[m.number] = m.initial;
}

void ZelnaDriveSim::ReportLine(StxDrive& drive, uint8_t node, int number) {
    constexpr int kDriveAddress = 7, kSerialPortCfg = 9;
    // "Serial Port Cfg": method, protocol, then the frame format and the baud rate as digits.
    constexpr size_t kFrameFormat = 2, kBaudrate = 3;
    if (number == kDriveAddress) {
        drive.parameters[number] = std::to_string(node);
        return;
    }
    LineSettings line;
    std::string& cfg = drive.parameters[kSerialPortCfg];
    // The digits are replaced by position, so a stored text that is not exactly four characters
    // long is left alone, as it is when the line settings cannot be read.
    if (number != kSerialPortCfg || cfg.size() != 4 || !ReadLineSettings(line))
        return;
    constexpr int kBauds[] = {9600, 14400, 19200, 38400, 56000, 57600};
    // On a 38400 baud line with 8 data bits and no parity, "1100" becomes "1103". A baud rate
    // outside the list leaves its digit unchanged.
    for (size_t i = 0; i < std::size(kBauds); ++i)
        if (kBauds[i] == line.baud)
            cfg[kBaudrate] = static_cast<char>('0' + i);
    // One stop bit: "8 Data, No Parity", "8 Data, Even Parity", "8 Data, Odd Parity".
    if (line.dataBits == 8)
        cfg[kFrameFormat] = line.parity == 'E' ? '1' : line.parity == 'O' ? '2' : '0';
}

std::string ZelnaDriveSim::ExtendedParameter(uint8_t node, int number) const {
    std::lock_guard lock(m_mutex);
    const auto& values = DriveOf(node).extended;
    auto it = values.find(number);
    return it == values.end() ? std::string() : it->second;
}

void ZelnaDriveSim::SetExtendedParameter(uint8_t node, int number, const std::string& text) {
    std::lock_guard lock(m_mutex);
    DriveOf(node).extended[number] = text;
}

void ZelnaDriveSim::SetProductCode(uint8_t node, const std::string& text) {
    SetParameter(node, kZelnaProductCodeParameter, text);
}

int ZelnaDriveSim::TestRuns(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveOf(node).testRuns;
}

int ZelnaDriveSim::Resets(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveOf(node).resets;
}

std::vector<std::string> ZelnaDriveSim::Motions(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveOf(node).motions;
}

const char* ZelnaDriveSim::FamilyControlMode(long operationMode) const {
    return operationMode == 12 ? " I" : nullptr;
}

uint8_t ZelnaDriveSim::Take(StxDrive& drive, const std::string& numberAndValue) {
    // Three digits of number, then the value: "702100" writes "100" to parameter 702. Text that is
    // too short or has no valid number reaches Write as a null parameter and is refused with US.
    const long number = numberAndValue.size() < 3 ? -1 : NumberValue(numberAndValue.substr(0, 3));
    return Write(drive.parameters, number < 0 ? nullptr : FindZelnaParameter(static_cast<int>(number)),
                 drive.enabled, numberAndValue.size() < 3 ? std::string() : numberAndValue.substr(3));
}

uint8_t ZelnaDriveSim::TakeExtended(Drive& drive, const std::string& numberAndValue) const {
    // Extended numbers have four digits, so "001225" writes "25" to extended parameter 12.
    const long number = numberAndValue.size() < 4 ? -1 : NumberValue(numberAndValue.substr(0, 4));
    return Write(drive.extended, number < 0 ? nullptr : FindZelnaExtendedParameter(static_cast<int>(number)),
                 drive.enabled, numberAndValue.size() < 4 ? std::string() : numberAndValue.substr(4));
}

void ZelnaDriveSim::Completed(StxDrive& stx, const std::string& command) {
    auto& drive = static_cast<Drive&>(stx);
    if (command == "XTR")
        ++drive.stores;
}

void ZelnaDriveSim::SetBootMode(uint8_t node, bool boot) {
    std::lock_guard lock(m_mutex);
    Drive& drive = DriveOf(node);
    drive.boot = boot;
    // Switching the mode either way abandons a load in progress, so the loader needs a new EFU.
    // The recorded lines stay until then.
    drive.readied = drive.receiving = drive.imageComplete = false;
}

bool ZelnaDriveSim::BootMode(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveOf(node).boot;
}

void ZelnaDriveSim::SetImageVersion(uint8_t node, const std::string& text) {
    std::lock_guard lock(m_mutex);
    DriveOf(node).imageVersion = text;
}

std::vector<std::string> ZelnaDriveSim::RawLines(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveOf(node).lines;
}

void ZelnaDriveSim::RefuseBootCommand(uint8_t node, const std::string& command) {
    std::lock_guard lock(m_mutex);
    // Refusals add up for the node; a later call does not replace an earlier one.
    DriveOf(node).refused.push_back(command);
}

void ZelnaDriveSim::FallSilentAfterLines(uint8_t node, int lines) {
    std::lock_guard lock(m_mutex);
    DriveOf(node).silentAfter = lines;
}

CommandAnswer ZelnaDriveSim::Boot(Drive& drive, const std::string& command) {
    // Refusals come before everything else and match by prefix: "ETC" would refuse both ETC14 and
    // ETC16.
    for (const std::string& refused : drive.refused)
        if (command.rfind(refused, 0) == 0)
            return CommandAnswer::Status(US);
    if (command == "VER")
        return Reply(command, "0.0");
    if (command == "TYP")
        return Reply(command, drive.type);
    if (command == "SET702")
        return Reply(command, drive.parameters[kZelnaProductCodeParameter]);
    if (command == "EFU") {
        drive.readied = true;
        // EFU starts over even in the middle of a load: raw lines are ignored again until the next
        // ETC14, and RawLines shows only what came after this point.
        drive.receiving = drive.imageComplete = false;
        drive.lines.clear();
        return CommandAnswer::Status(ACK);
    }
    if (command == "ETC14") {
        // Without an EFU first, the loader does not start to receive.
        if (!drive.readied)
            return CommandAnswer::Status(US);
        drive.receiving = true;
        return CommandAnswer::Status(ACK);
    }
    if (command == "FU100") {
        drive.readied = drive.receiving = false;
        return CommandAnswer::Status(ACK);
    }
    if (command == "ETC16") {
        ++drive.resets;
        // After a restart the sequence begins again with EFU, because ETC14 is refused while
        // readied is false.
        drive.readied = drive.receiving = false;
        if (drive.imageComplete) {
            drive.boot = false;
            drive.version = drive.imageVersion;
        }
        return CommandAnswer::Status(ACK);
    }
    return CommandAnswer::Status(US);
}

void ZelnaDriveSim::OnRawLine(const std::string& line) {
    std::lock_guard lock(m_mutex);
    // A raw line names no node, so each drive that is receiving takes its own copy.
    for (auto& [node, drive] : m_drives) {
        if (!drive.boot || !drive.receiving || drive.silent)
            continue;
        drive.lines.push_back(line);
        // A negative silentAfter means no limit. With 3, the third line is still recorded and then
        // silences the drive.
        if (drive.silentAfter >= 0 && --drive.silentAfter <= 0)
            drive.silent = true;
        // Line end and letter case are evened out for the comparison only, so ":00000001ff" also
        // ends the image; the recorded line stays as it came.
        std::string record = line.substr(0, line.find_first_of("\r\n"));
        for (char& c : record)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The countdown has already run for this line, so a drive that falls silent on the end
        // record does not complete its image.
        if (record == ":00000001FF" && !drive.silent) {
            // The loader programs the image and restarts into it.
            drive.imageComplete = true;
            drive.boot = drive.readied = drive.receiving = false;
            drive.version = drive.imageVersion;
        }
    }
}

std::optional<CommandAnswer> ZelnaDriveSim::FamilyAnswer(StxDrive& stx, const std::string& command) {
    auto& drive = static_cast<Drive&>(stx);
    // This comes first so that a drive in boot mode never reaches the normal commands below.
    if (drive.boot)
        return Boot(drive, command);
    const std::string head = command.substr(0, 3);
    const std::string rest = command.size() > 3 ? command.substr(3) : std::string();
    if (head == "XET") {
        const long number = NumberValue(rest);
        auto it = number < 0 ? drive.extended.end() : drive.extended.find(static_cast<int>(number));
        return it == drive.extended.end() ? CommandAnswer::Status(US) : Reply(command, it->second);
    }
    if (head == "XHP") {
        const uint8_t refusal = TakeExtended(drive, rest);
        return CommandAnswer::Status(refusal ? refusal : ACK);
    }
    // XTR without data is not a write and falls through. With data, the value is stored at once
    // and only the confirmation is delayed by the busy polls.
    if (head == "XTR" && !rest.empty()) {
        if (const uint8_t refusal = TakeExtended(drive, rest))
            return CommandAnswer::Status(refusal);
        StartLong(drive, head, BusyPolls());
        return CommandAnswer::Status(ACK);
    }
    // An index start needs a number from 0 to 63 before "&2": "63&2" is taken, while "64&2"
    // matches nothing here and ends in the empty result.
    if (head == "XCE" && (rest == "0&0" || rest == "0&1" ||
                          (rest.size() > 2 && rest.compare(rest.size() - 2, 2, "&2") == 0 &&
                           NumberValue(rest.substr(0, rest.size() - 2)) >= 0 &&
                           NumberValue(rest.substr(0, rest.size() - 2)) < 64))) {
        drive.motions.push_back(rest);
        const bool stop = rest == "0&1";
        // A start during a motion sets the count back to the full kMotionReads.
        drive.motionReads = stop ? 0 : kMotionReads;
        SetInMotion(drive.monitors, !stop);
        return CommandAnswer::Status(ACK);
    }
    // The motion ends after a few reads of the status word.
    if (command == "MDM30" && drive.motionReads > 0 && --drive.motionReads == 0) {
        // The word is copied before the bit is cleared, so the fifth read still shows the motion
        // and the sixth is the first without it.
        const std::string reply = drive.monitors[kMotionStatusMonitor];
        SetInMotion(drive.monitors, false);
        return Reply(command, reply);
    }
    if (command == "ETC09" || command == "ETC15" || command == "TAT07" || command == "TAT02") {
        drive.services.push_back(command);
        if (command == "ETC09")
            drive.faultHistory.clear();
        StartLong(drive, head, BusyPolls());
        return CommandAnswer::Status(ACK);
    }
    if (command == "ETC13" || command == "ETC16") {
        // The run or reset is counted when the command is accepted, not when its polling has
        // finished.
        ++(command == "ETC13" ? drive.testRuns : drive.resets);
        StartLong(drive, head, BusyPolls());
        return CommandAnswer::Status(ACK);
    }
    return std::nullopt;
}

} // namespace wiresim

/*
 * Plays drives that answer three-letter text commands, one StxDrive record per node. Answer takes
 * a request through a fixed chain of checks, reads or changes the record and returns text or a
 * status byte, while tests prepare and inspect the same records through accessors that take the
 * same lock. Lengthy commands are acknowledged first and leave their three letters pending; the
 * master then repeats those letters, and Poll answers busy until the count runs out. The scope
 * works in a similar way, but keeps its own state and sends its samples in blocks.
 */
#include "tests/support/wire/StxDriveSim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace wiresim {

using namespace symbol;

StxDriveSim::StxDriveSim(Family family, std::set<uint8_t> nodes, int numberBase)
    : CommandDriveSim(family, std::move(nodes)), m_numberBase(numberBase) {}

StxDriveSim::~StxDriveSim() = default;

void StxDriveSim::ResetAll(const std::set<uint8_t>& nodes) {
    std::lock_guard lock(m_mutex);
    for (uint8_t node : nodes) {
        StxDrive& drive = DriveOf(node);
        ResetDrive(drive);
        // A drive keeps the capture of its last fault, so the fault-detail window has one to show.
        for (int channel = 1; channel <= kCaptureChannels; ++channel)
            drive.captures[channel] = FaultCapture(channel);
    }
}

std::string StxDriveSim::FaultCapture(int channel) {
    // The speed falls away, the current command kicks, the bus voltage climbs and the phase
    // current swings; fifty "%04X" samples, the fault at sample 30.
    std::string text;
    for (int k = 0; k < 50; ++k) {
        // Samples from the fault: negative before it, 0 at sample 30. On channel 1 sample 30 is
        // 1500, sent as "05DC", and sample 36 is 1500/e, rounded to 552 and sent as "0228".
        const double t = k - 30.0;
        double v = 0.0;
        switch (channel) {
        case 1:
            v = t < 0 ? 1500.0 + 40.0 * std::sin(k * 0.7) : 1500.0 * std::exp(-t / 6.0);
            break;
        case 2:
            v = t < 0 ? 300.0 + 60.0 * std::sin(k * 0.7 + 1.0) : 900.0 * std::exp(-t / 3.0) * std::cos(t);
            break;
        case 3:
            v = t < 0 ? 320.0 + 3.0 * std::sin(k * 1.3) : 320.0 + 80.0 * (1.0 - std::exp(-t / 2.0));
            break;
        default:
            v = 4000.0 * std::sin(k * 0.45) * (t < 0 ? 1.0 : std::exp(-t / 5.0));
            break;
        }
        char token[8];
        // The mask turns a negative sample into 16-bit two's complement, -1 into "FFFF", and holds
        // the text to four digits, so it fits the token.
        std::snprintf(token, sizeof token, "%04X", static_cast<unsigned>(std::lround(v)) & 0xFFFFu);
        text += (k ? "&" : "") + std::string(token);
    }
    return text;
}

// Emptying kept makes each parameter count as unwritten again, so the next SET read of it goes
// through ReportLine.
void StxDriveSim::ResetDrive(StxDrive& drive) {
    Reset(drive);
    drive.kept.clear();
}

// Reads a number in the drive's own base; -1 stands for empty text, a foreign character or a
// number too large. "0C" is 12 in base 16 but -1 in base 10. Callers must test for -1 before they
// use the result as a key.
long StxDriveSim::NumberValue(const std::string& text) const {
    if (text.empty())
        return -1;
    long value = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9' ? c - '0' : -1;
        if (m_numberBase == 16 && digit < 0)
            digit = c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        // Tested before the digit is added: the largest value let through, 0x7FFFFFF, becomes at
        // most 0x7FFFFFFF in base 16, which still fits a 32-bit long.
        if (digit < 0 || value > 0x7FFFFFF)
            return -1;
        value = value * m_numberBase + digit;
    }
    return value;
}

// The answer repeats the command's three letters without its data, so a SET read of any number
// comes back as "#SET" and the value.
CommandAnswer StxDriveSim::Reply(const std::string& command, const std::string& value) {
    return CommandAnswer::Text("#" + command.substr(0, 3) + value);
}

const char* StxDriveSim::ControlMode(long operationMode) const {
    static const char* const kModes[] = {" F", " S", " C", "SF", "CF", "CS", " P", "PF", "PS", "PC"};
    if (operationMode >= 1 && operationMode <= 10)
        return kModes[operationMode - 1];
    const char* mode = FamilyControlMode(operationMode);
    return mode ? mode : "??";
}

// The fields have no separators, so their order and widths are the format. An enabled drive in
// mode 2 with fault "RDY" gives " S00100RDY1". The caller holds the lock.
std::string StxDriveSim::StatusOf(const StxDrive& drive) const {
    auto mode = drive.parameters.find(0);
    std::string status = ControlMode(mode == drive.parameters.end() ? -1 : NumberValue(mode->second));
    status += "00"; // speed window, up to speed
    status += drive.enabled ? '1' : '0';
    status += "00"; // overtravels
    status += drive.fault;
    status += drive.enabled ? '1' : '0';
    return status;
}

std::string StxDriveSim::Parameter(uint8_t node, int number) const {
    std::lock_guard lock(m_mutex);
    const auto& values = DriveOf(node).parameters;
    auto it = values.find(number);
    return it == values.end() ? std::string() : it->second;
}

// Marking the number as kept makes a later SET read return this text without asking ReportLine
// first.
void StxDriveSim::SetParameter(uint8_t node, int number, const std::string& text) {
    std::lock_guard lock(m_mutex);
    StxDrive& drive = DriveOf(node);
    drive.parameters[number] = text;
    drive.kept.insert(number);
}

std::string StxDriveSim::Monitor(uint8_t node, int number) const {
    std::lock_guard lock(m_mutex);
    const auto& values = DriveOf(node).monitors;
    auto it = values.find(number);
    return it == values.end() ? std::string() : it->second;
}

void StxDriveSim::SetMonitor(uint8_t node, int number, const std::string& text) {
    std::lock_guard lock(m_mutex);
    DriveOf(node).monitors[number] = text;
}

std::string StxDriveSim::Status(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return StatusOf(DriveOf(node));
}

bool StxDriveSim::Enabled(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveOf(node).enabled;
}

void StxDriveSim::SetEnabled(uint8_t node, bool enabled) {
    std::lock_guard lock(m_mutex);
    DriveOf(node).enabled = enabled;
}

// Cut to three characters, as a longer code would push the last field of the status out of place.
void StxDriveSim::SetFault(uint8_t node, const std::string& code) {
    std::lock_guard lock(m_mutex);
    DriveOf(node).fault = code.substr(0, 3);
}

void StxDriveSim::SetVersion(uint8_t node, const std::string& text) {
    std::lock_guard lock(m_mutex);
    DriveOf(node).version = text;
}

void StxDriveSim::SetType(uint8_t node, const std::string& text) {
    std::lock_guard lock(m_mutex);
    DriveOf(node).type = text;
}

StxDriveSim::EncoderMemory StxDriveSim::Encoder(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveOf(node).encoder;
}

int StxDriveSim::EncoderResets(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveOf(node).encoderResets;
}

void StxDriveSim::SetSilent(uint8_t node, bool silent) {
    std::lock_guard lock(m_mutex);
    DriveOf(node).silent = silent;
}

// The count is shared by SET and MDM reads, and only reads of a number the drive has use it up.
void StxDriveSim::SetBusyReads(uint8_t node, int count) {
    std::lock_guard lock(m_mutex);
    DriveOf(node).busyReads = count;
}

// One count for all nodes, copied when a long command starts; a command already pending keeps the
// count it began with.
void StxDriveSim::SetBusyPolls(int count) {
    std::lock_guard lock(m_mutex);
    m_busyPolls = count;
}

std::string StxDriveSim::Jog(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveOf(node).jog;
}

int StxDriveSim::JogCount(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveOf(node).jogs;
}

int StxDriveSim::Stores(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveOf(node).stores;
}

// Does at once what the ETC factory command does, but without its refusal on an enabled drive and
// without leaving anything to poll.
void StxDriveSim::FactoryReset(uint8_t node) {
    std::lock_guard lock(m_mutex);
    ResetDrive(DriveOf(node));
    FactoryValues(DriveOf(node));
}

// Only one long command is remembered per drive, so a new one replaces a command still pending.
// With busy at 2, two polls answer busy and the third reports the end.
void StxDriveSim::StartLong(StxDrive& drive, const std::string& head, int busy) const {
    drive.pending = head;
    drive.pendingBusy = busy;
}

CommandAnswer StxDriveSim::Poll(StxDrive& drive, const std::string& command) {
    if (drive.pendingBusy > 0) {
        --drive.pendingBusy;
        return CommandAnswer::Text("#BSY");
    }
    drive.pending.clear();
    // A store counts when its end is reported, not when it is acknowledged, so a test sees no
    // store from a master that stops polling early.
    if (command == "STR")
        ++drive.stores;
    Completed(drive, command);
    return CommandAnswer::Text("#TOK");
}

void StxDriveSim::SetFaultHistory(uint8_t node, const std::string& text) {
    std::lock_guard lock(m_mutex);
    DriveOf(node).faultHistory = text;
}

void StxDriveSim::SetCapture(uint8_t node, int channel, const std::string& text) {
    std::lock_guard lock(m_mutex);
    DriveOf(node).captures[channel] = text;
}

std::vector<std::string> StxDriveSim::Services(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveOf(node).services;
}

int StxDriveSim::FaultClears(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveOf(node).faultClears;
}

void StxDriveSim::PullCable() {
    std::lock_guard lock(m_mutex);
    m_pulled = true;
}

void StxDriveSim::PlugCable() {
    std::lock_guard lock(m_mutex);
    m_pulled = false;
}

// The order of the checks matters: the first that matches answers. Handle and terminal requests
// come before the silent check, so a silent node does not hold them back, and a command that
// nothing recognises ends in US.
CommandAnswer StxDriveSim::Answer(const CommandRequest& request) {
    if (m_pulled)
        return CommandAnswer::Silent();
    if (auto answer = Handle(request))
        return *answer;
    if (request.terminal)
        return Serve(request);
    const std::string& command = request.command;
    const std::string head = command.substr(0, 3);
    const std::string rest = command.size() > 3 ? command.substr(3) : std::string();

    // From here to the unlock the hooks (FamilyAnswer, ReportLine, Take, Completed) run with the
    // lock held. They must work on the drive they are given, as calling an accessor such as
    // Parameter would lock the same mutex twice.
    std::unique_lock lock(m_mutex);
    StxDrive& drive = DriveOf(request.node);
    if (drive.silent)
        return CommandAnswer::Silent();
    if (command == "LIV")
        return CommandAnswer::Status(ACK);
    // Asked before the common commands below, so a family can replace any of them; only LIV is out
    // of its reach.
    if (auto answer = FamilyAnswer(drive, command))
        return *answer;
    if (command == "RST") {
        drive.fault = "RDY";
        ++drive.faultClears;
        return CommandAnswer::Status(ACK);
    }
    if (command == "EHY*")
        return Reply(command, drive.faultHistory);
    // The four characters after DIE give the channel, so "DIE0001" reads capture 1. A channel
    // without a capture is refused.
    if (command.rfind("DIE", 0) == 0 && command.size() == 7) {
        auto it = drive.captures.find(std::atoi(command.c_str() + 3));
        return it == drive.captures.end() ? CommandAnswer::Status(US) : Reply(command, it->second);
    }
    if (head == "MOT")
        return Scope(drive, rest);
    if (command == "ESC") {
        ++drive.scopeStops;
        drive.scopeArmed = false;
        return CommandAnswer::Status(ACK);
    }
    if (command == "STS")
        return Reply(command, StatusOf(drive));
    if (command == "TYP")
        return Reply(command, drive.type);
    if (command == "VER")
        return Reply(command, drive.version);
    // Has to precede the STR and ETC branches: the bare letters are a poll, and a bare "STR" would
    // otherwise reach Take as a new store with no data.
    if (!drive.pending.empty() && command == drive.pending)
        return Poll(drive, command);
    if (head == "SET" || head == "MDM") {
        const long number = NumberValue(rest);
        // Numbers written by CHP, STR or SetParameter are in kept and skip ReportLine, so what was
        // written is what is read back, until ResetDrive empties the set.
        if (head == "SET" && number >= 0 && !drive.kept.count(static_cast<int>(number)))
            ReportLine(drive, request.node, static_cast<int>(number));
        const std::map<int, std::string>& values = head == "SET" ? drive.parameters : drive.monitors;
        auto it = number < 0 ? values.end() : values.find(static_cast<int>(number));
        if (it == values.end())
            return CommandAnswer::Status(US);
        // Comes after the lookup, so an unknown number is refused at once and uses up no busy
        // answer.
        if (drive.busyReads > 0) {
            --drive.busyReads;
            return CommandAnswer::Text("#BSY");
        }
        return Reply(command, it->second);
    }
    if (head == "CHP") {
        // Take returns 0 when it accepts the data, else the status byte to refuse with. The number
        // is the first three characters of the data, and it is kept only after acceptance.
        const uint8_t refusal = Take(drive, rest);
        if (!refusal)
            drive.kept.insert(static_cast<int>(NumberValue(rest.substr(0, 3))));
        return CommandAnswer::Status(refusal ? refusal : ACK);
    }
    if (head == "STR") {
        // Writes as CHP does, but then leaves "STR" pending; a refused write leaves nothing to
        // poll.
        if (const uint8_t refusal = Take(drive, rest))
            return CommandAnswer::Status(refusal);
        drive.kept.insert(static_cast<int>(NumberValue(rest.substr(0, 3))));
        StartLong(drive, head, m_busyPolls);
        return CommandAnswer::Status(ACK);
    }
    // Factory settings: data 12 in the family's notation ("0C" on Fenwa, "12" on Zelna).
    if (head == "ETC" && rest.size() == 2 && NumberValue(rest) == 12) {
        if (drive.enabled)
            return CommandAnswer::Status(GS);
        ResetDrive(drive);
        FactoryValues(drive);
        StartLong(drive, head, m_busyPolls);
        return CommandAnswer::Status(ACK);
    }
    if (head == "ETC" && rest.size() == 2 && NumberValue(rest) == 10) {
        ++drive.encoderResets;
        StartLong(drive, head, m_busyPolls);
        return CommandAnswer::Status(ACK);
    }
    // Four hex digits of address, then four of value, of which only a byte is accepted:
    // "SED00050041" puts 0x41 at address 5. The digits are checked here, so strtoul cannot stop
    // early; lower-case digits miss this branch.
    if (head == "SED" && rest.size() == 8 &&
        rest.find_first_not_of("0123456789ABCDEF") == std::string::npos) {
        const unsigned long address = std::strtoul(rest.substr(0, 4).c_str(), nullptr, 16);
        const unsigned long byte = std::strtoul(rest.substr(4).c_str(), nullptr, 16);
        if (address >= drive.encoder.size() || byte > 0xFF)
            return CommandAnswer::Status(RS);
        drive.encoder[address] = static_cast<uint8_t>(byte);
        return CommandAnswer::Status(ACK);
    }
    if (command == "SVRON" || command == "SVROF") {
        drive.enabled = command == "SVRON";
        return CommandAnswer::Status(ACK);
    }
    if (head == "JOG" && (rest == "0" || rest == "+" || rest == "-")) {
        drive.jog = rest;
        ++drive.jogs;
        return CommandAnswer::Status(ACK);
    }
    // Serve is entered without the lock, just as for the terminal requests above.
    lock.unlock();
    if (IsLongCommand(command))
        return Serve(request);
    return CommandAnswer::Status(US);
}

// Taken over at the next arm; a capture already armed keeps its count.
void StxDriveSim::SetScopePolls(int count) {
    std::lock_guard lock(m_mutex);
    m_scopePolls = count;
}

std::vector<std::string> StxDriveSim::ScopeArms(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveOf(node).scopeArms;
}

int StxDriveSim::ScopeStops(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return DriveOf(node).scopeStops;
}

// Tells three requests apart by the length of the argument: 17 or 21 characters arm the scope,
// none asks whether the capture is ready, and two hex digits fetch a block. Runs with the lock
// held.
CommandAnswer StxDriveSim::Scope(StxDrive& drive, const std::string& rest) {
    // A negative threshold makes the argument four characters longer.
    if (rest.size() == 17 || rest.size() == 21) {
        drive.scopeArms.push_back(rest);
        drive.scopeArmed = true;
        drive.scopeBusy = m_scopePolls;
        return CommandAnswer::Status(ACK);
    }
    if (rest.empty()) {
        // ESC clears scopeArmed, so polls are refused until the next arm. The arm arguments stay,
        // so blocks of the last arm can still be fetched.
        if (!drive.scopeArmed)
            return CommandAnswer::Status(US);
        if (drive.scopeBusy > 0) {
            --drive.scopeBusy;
            // Framed as the other polls' "BSY": no command letters before it.
            return CommandAnswer::Text("#BSY");
        }
        return Reply("MOT", "RDY");
    }
    char* end = nullptr;
    const long block = std::strtol(rest.c_str(), &end, 16);
    if (rest.size() != 2 || *end || drive.scopeArms.empty())
        return CommandAnswer::Status(US);
    // The channels' signal ids lead the arm argument.
    const std::string& arm = drive.scopeArms.back();
    // Two channels on the same signal send one run of 128 samples. Otherwise the channels
    // alternate over 256 numbers, so number 5 is sample 2 of the second channel.
    const bool shared = arm.substr(0, 2) == arm.substr(2, 2);
    const long signals[2] = {std::strtol(arm.substr(0, 2).c_str(), nullptr, 16),
                             std::strtol(arm.substr(2, 2).c_str(), nullptr, 16)};
    const int numbers = shared ? 128 : 256;
    std::string text;
    for (int n = static_cast<int>(block) * kScopeSamplesPerBlock;
         n < std::min(numbers, static_cast<int>(block + 1) * kScopeSamplesPerBlock); ++n) {
        const int sample = shared ? n : n / 2;
        const bool b = !shared && n % 2 == 1;
        // Made-up curves that a test can tell apart: the digital signal steps up by one every 8
        // samples, the second channel is a ramp from -1024 ("FC00") through 0 at sample 64, and
        // the first is a sine of 64 samples a turn, 1000 ("03E8") at sample 16.
        const int value =
            signals[b ? 1 : 0] == m_digitalIoSignal ? sample / 8
            : b                                     ? sample * 16 - 1024
                : static_cast<int>(std::lround(1000.0 * std::sin(sample * 2.0 * 3.14159265358979 / 64.0)));
        char token[8];
        std::snprintf(token, sizeof token, "%04X", static_cast<unsigned>(value) & 0xFFFFu);
        text += text.empty() ? token : std::string("&") + token;
    }
    // A block that starts past the last number has collected no text and is refused, which marks
    // the end of the data.
    return text.empty() ? CommandAnswer::Status(US) : Reply("MOT", text);
}

} // namespace wiresim

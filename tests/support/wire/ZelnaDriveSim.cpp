#include "tests/support/wire/ZelnaDriveSim.h"

#include "tests/support/wire/ZelnaParameterTable.h"

namespace wiresim {

using namespace symbol;

namespace {

// The parameter of the leading digits and the value after them: a write's refusal, 0 when taken.
uint8_t Write(std::map<int, std::string>& values, const ZelnaParameter* parameter, bool enabled,
              const std::string& value) {
    if (!parameter)
        return US;
    if (parameter->row.disabledOnly && enabled)
        return GS;
    std::string kept;
    if (!ZelnaAccept(parameter->row, value, kept))
        return RS;
    values[parameter->row.number] = kept;
    return 0;
}

} // namespace

ZelnaDriveSim::ZelnaDriveSim(std::set<uint8_t> nodes) : StxDriveSim(Family::Zelna, nodes, 10) {
    ResetAll(nodes);
}

ZelnaDriveSim::~ZelnaDriveSim() {
    Stop();
}

ZelnaDriveSim::Drive& ZelnaDriveSim::DriveOf(uint8_t node) {
    return m_drives[node];
}

const ZelnaDriveSim::Drive& ZelnaDriveSim::DriveOf(uint8_t node) const {
    static const Drive none;
    auto it = m_drives.find(node);
    return it == m_drives.end() ? none : it->second;
}

void ZelnaDriveSim::Reset(StxDrive& stx) {
    auto& drive = static_cast<Drive&>(stx);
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

const char* ZelnaDriveSim::FamilyControlMode(long operationMode) const {
    return operationMode == 12 ? " I" : nullptr;
}

uint8_t ZelnaDriveSim::Take(StxDrive& drive, const std::string& numberAndValue) {
    const long number = numberAndValue.size() < 3 ? -1 : NumberValue(numberAndValue.substr(0, 3));
    return Write(drive.parameters, number < 0 ? nullptr : FindZelnaParameter(static_cast<int>(number)),
                 drive.enabled, numberAndValue.size() < 3 ? std::string() : numberAndValue.substr(3));
}

uint8_t ZelnaDriveSim::TakeExtended(Drive& drive, const std::string& numberAndValue) const {
    const long number = numberAndValue.size() < 4 ? -1 : NumberValue(numberAndValue.substr(0, 4));
    return Write(drive.extended, number < 0 ? nullptr : FindZelnaExtendedParameter(static_cast<int>(number)),
                 drive.enabled, numberAndValue.size() < 4 ? std::string() : numberAndValue.substr(4));
}

void ZelnaDriveSim::Completed(StxDrive& stx, const std::string& command) {
    auto& drive = static_cast<Drive&>(stx);
    if (command == "XTR")
        ++drive.stores;
}

std::optional<CommandAnswer> ZelnaDriveSim::FamilyAnswer(StxDrive& stx, const std::string& command) {
    auto& drive = static_cast<Drive&>(stx);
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
    if (head == "XTR" && !rest.empty()) {
        if (const uint8_t refusal = TakeExtended(drive, rest))
            return CommandAnswer::Status(refusal);
        StartLong(drive, head, BusyPolls());
        return CommandAnswer::Status(ACK);
    }
    if (command == "ETC09" || command == "ETC15" || command == "TAT07" || command == "TAT02") {
        drive.services.push_back(command);
        if (command == "ETC09")
            drive.faultHistory.clear();
        StartLong(drive, head, BusyPolls());
        return CommandAnswer::Status(ACK);
    }
    if (command == "ETC13" || command == "ETC16") {
        ++(command == "ETC13" ? drive.testRuns : drive.resets);
        StartLong(drive, head, BusyPolls());
        return CommandAnswer::Status(ACK);
    }
    return std::nullopt;
}

} // namespace wiresim

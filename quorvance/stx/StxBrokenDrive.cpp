/*
 * Holds the boot loader commands of a drive placeholder and checks firmware lines. The constructor
 * makes one command per table entry and Init fills in the texts by the same index, so Init must
 * run before a command is executed. Failures leave in two ways: ResetDrive returns false, while
 * Refused throws and picks the exception by the state of the storage.
 */
#include "quorvance/stx/StxBrokenDrive.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/HexDigit.h"
#include "quorvance/online/ZRBrokenNodeMgr.h"
#include "quorvance/stx/StxCommand.h"
#include "quorvance/stx/StxStorage.h"
#include "wirelink/WireClock.h"

#include <stdexcept>

namespace {
constexpr uint32_t kResetWaitMs = 3000;
}

// m_Specs only views the table, so the table must live as long as the object.
StxBrokenDrive::StxBrokenDrive(int32_t type, uint32_t version, std::span<const CommandSpec> commands,
                               CommandMaker make)
    : m_Specs(commands) {
    SetClass(type);
    SetVersion(version);
    for (size_t i = 0; i < commands.size(); ++i)
        m_Commands.push_back(make(GetDevice()));
}

StxBrokenDrive::~StxBrokenDrive() = default;

void StxBrokenDrive::Init() {
    ZRObject::Init();
    GetName().Define(kNoAttribute);
    for (size_t i = 0; i < m_Commands.size(); ++i) {
        m_Commands[i]->SetObject(this);
        m_Commands[i]->SetCommand(m_Specs[i].command, m_Specs[i].data, m_Specs[i].mode);
    }
}

unsigned StxBrokenDrive::ByteAt(const std::string& line, size_t at) {
    return static_cast<unsigned>(platform::core::HexDigitValue(line[at]) * 16 +
                                 platform::core::HexDigitValue(line[at + 1]));
}

void StxBrokenDrive::InvalidFile() {
    throw ZRError(0, "Invalid File");
}

bool StxBrokenDrive::ReadLine(std::istream& file, std::string& line) {
    return ZRBrokenNodeMgr::ReadLine(file, line);
}

bool StxBrokenDrive::CheckLine(const std::string& line) {
    // Eleven characters are the colon and five bytes: count, two of address, type and checksum.
    if (line.size() < 11 || line[0] != ':' || (line.size() - 1) % 2 != 0)
        return false;
    // ByteAt needs real digits, so this loop must come before the sum.
    for (size_t i = 1; i < line.size(); ++i)
        if (platform::core::HexDigitValue(line[i]) < 0)
            return false;
    unsigned sum = 0;
    for (size_t i = 1; i < line.size(); i += 2)
        sum += ByteAt(line, i);
    // The end record :00000001FF adds up to 01 + FF = 0x100, whose low byte is 0.
    return (sum & 0xFF) == 0;
}

bool StxBrokenDrive::ResetDrive() {
    ZRDevice* device = GetDevice();
    if (!device || device->IsOffLine())
        return false;
    try {
        // The result is not looked at: the wait of 3000 ms follows either way, and only an
        // exception gives false.
        Command(kReset).Execute(true);
        WireClock::Get().Sleep(kResetWaitMs);
        return true;
    } catch (...) {
        return false;
    }
}

StxStorage* StxBrokenDrive::GetStxStorage() {
    ZRDevice* device = GetDevice();
    return device && !device->IsOffLine() ? dynamic_cast<StxStorage*>(device->GetStorage()) : nullptr;
}

void StxBrokenDrive::Refused(const std::string& text) {
    StxStorage* storage = GetStxStorage();
    // The storage told the user about the lost link already.
    if (!storage || storage->IsBroken())
        throw std::runtime_error("Comm Loss");
    throw ZRError(0, text);
}

/*
 * Carries firmware to a drive that can only be reached through its boot loader. CheckFile tests
 * the whole file and rewinds it, ReadyStep prepares the drive, ProcessLine sends one line per
 * call, and Answers probes the drive afterwards.
 */
#include "quorvance/zelna/ZelnaBrokenDrive.h"

#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaCommand.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaStorage.h"

namespace {

std::unique_ptr<StxCommand> ZelnaBrokenDriveMakeCommand(ZRDevice*& device) {
    return std::make_unique<ZelnaCommand>(device);
}

// Reset, upgrade mode on and off, the three preparation steps, one raw line and the probe.
constexpr StxBrokenDrive::CommandSpec kZelnaBrokenDriveCommands[] = {
    {"ETC16", "", ZelnaStorage::Ack}, {"TMN", "09", ZelnaStorage::UntilTok},
    {"FU1", "", ZelnaStorage::Ack},   {"SET702", "", ZelnaStorage::Response},
    {"EFU", "", ZelnaStorage::Ack},   {"ETC", "", ZelnaStorage::Ack},
    {"", "", ZelnaStorage::Raw},      {"LIV", "", ZelnaStorage::Ack},
};

} // namespace

// Commands are chosen by position: the header's enumerators continue from kCommonCommands, so
// table rows and enumerators must keep the same order.
ZelnaBrokenDrive::ZelnaBrokenDrive()
    : StxBrokenDrive(zelna::kBrokenDriveType, zelna::kObjectVersion, kZelnaBrokenDriveCommands,
                     &ZelnaBrokenDriveMakeCommand) {}

ZelnaBrokenDrive::~ZelnaBrokenDrive() = default;

void ZelnaBrokenDrive::CheckSentLine(const std::string& line) {
    if (line.size() > kMaxLine || !CheckLine(line))
        InvalidFile();
}

void ZelnaBrokenDrive::CheckFile(std::istream& file) {
    // The clear comes first because seekg does nothing on a stream whose fail bit is set, as it
    // may be after an earlier read to the end. The second pair leaves the file ready for sending.
    file.clear();
    file.seekg(0);
    std::string line;
    while (ReadLine(file, line))
        CheckSentLine(line);
    file.clear();
    file.seekg(0);
}

// Returns true at the end of the file, when nothing is sent, and false after sending a line,
// meaning there may be more.
bool ZelnaBrokenDrive::ProcessLine(std::istream& file) {
    std::string line;
    if (!ReadLine(file, line))
        return true;
    // Every record goes as the file has it, whatever its type and count.
    CheckSentLine(line);
    SendLine(line);
    return false;
}

void ZelnaBrokenDrive::SendLine(const std::string& line) {
    if (!Command(kRawLine).ExecuteWithArgument(line + "\r\n", false))
        Refused("Writing a line of firmware data failed.");
}

// Steps are 0 to 2 and the caller runs them in order; another number counts as refused.
bool ZelnaBrokenDrive::ReadyStep(int step) {
    switch (step) {
    case 0:
        return Command(kReadProductCode).Execute(false);
    case 1:
        return Command(kReadyBoot).Execute(false);
    case 2:
        return Command(kReadyErase).ExecuteWithArgument("14", false);
    default:
        return false;
    }
}

bool ZelnaBrokenDrive::Answers() {
    if (Command(kProbe).Execute(false))
        return true;
    // A refusal is an answer too.
    StxStorage* storage = GetStxStorage();
    // The probe failed, but storage that is not broken means the link still works, so the drive
    // did reply. Without storage the answer is no.
    return storage && !storage->IsBroken();
}

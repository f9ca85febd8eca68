/*
 * Runs a drive command through the device's StxStorage and keeps its reply or its error. The
 * Execute forms differ only in the argument, hold and stop flag they hand to Run, which makes the
 * checks and the exchange; WriteAtOnce and GetQuestionCount go to the storage directly. SetCommand
 * has to come first, as it supplies the text, data and mode that are sent.
 */
#include "quorvance/stx/StxCommand.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/Modal.h"
#include "quorvance/stx/StxStorage.h"

namespace {
constexpr int32_t kDataNotReady = 14;
}

StxCommand::StxCommand(ZRDevice*& device) : ZRCommand(device) {}

StxCommand::~StxCommand() = default;

void StxCommand::SetCommand(const std::string& command, const std::string& data, int mode) {
    m_Command = command;
    m_Data = data;
    m_SendMode = mode;
    Define(1);
}

bool StxCommand::Execute(bool showErrors) {
    return Run({}, showErrors);
}

bool StxCommand::ExecuteWithArgument(const std::string& argument, bool showErrors) {
    return Run(argument, showErrors);
}

bool StxCommand::ExecuteStop(const std::string& argument, bool showErrors) {
    return Run(argument, showErrors, nullptr, true);
}

bool StxCommand::ExecuteHoldStart(const std::string& argument, const std::string& stopArgument,
                                  unsigned asked, std::function<bool()> over, bool showErrors) {
    // The hold lives in this stack frame and Run gets only its address, so the pointer is good
    // until Run returns.
    const StxStorage::HoldStart hold{m_Command + stopArgument, asked, std::move(over)};
    return Run(argument, showErrors, &hold);
}

bool StxCommand::ExecuteStart(const std::string& argument, const std::string& stop, bool showErrors) {
    const StxStorage::HoldStart start{stop, std::nullopt, {}};
    return Run(argument, showErrors, &start);
}

bool StxCommand::WriteAtOnce(const std::string& argument) {
    ZRDevice* device = GetDevice();
    auto* storage =
        device && !device->IsOffLine() ? dynamic_cast<StxStorage*>(device->GetStorage()) : nullptr;
    return storage && storage->WriteStop(m_Command + argument, StxStorage::Taken::Undoable);
}

unsigned StxCommand::GetQuestionCount() const {
    ZRDevice* device = GetDevice();
    auto* storage =
        device && !device->IsOffLine() ? dynamic_cast<StxStorage*>(device->GetStorage()) : nullptr;
    return storage ? storage->GetQuestionCount() : 0;
}

bool StxCommand::Run(const std::string& argument, bool showErrors, const StxStorage::HoldStart* hold,
                     bool stop) {
    // Cleared first, so that an error of an earlier run is not taken for this one's. The silent
    // false returns below, for no device or a storage of another type, leave result 0 with no
    // text.
    SetLastResult(0, {});
    ZRDevice* device = GetDevice();
    if (!device)
        return false;
    auto fail = [&](const std::string& text) {
        SetLastResult(0, text);
        if (showErrors)
            platform::core::MessageBox(text);
        return false;
    };
    if (device->IsOffLine())
        return fail("The Drive is Offline.");
    if (!IsSupported())
        return fail("The command is not supported by this firmware version.");
    // Off-line devices hold the project's storage; on line only a command storage runs commands.
    auto* storage = dynamic_cast<StxStorage*>(device->GetStorage());
    if (!storage)
        return false;
    // Collected in a local, so a refused or failed exchange leaves the last successful reply in
    // m_Reply.
    std::string reply;
    try {
        // Only Ack is turned into Stop; a command of another mode keeps that mode even when it
        // stops motion.
        const int mode = stop && m_SendMode == StxStorage::Ack ? StxStorage::Stop : m_SendMode;
        if (!storage->ExecuteCommand(m_Command, m_Data, argument, &reply, mode, hold))
            return false;
    } catch (const ZRError& error) {
        SetLastResult(error.GetError(), error.GetComboMessage());
        // A drive that has no data yet is asked again by its caller; nobody needs a box for it.
        if (showErrors && error.GetError() != kDataNotReady)
            platform::core::MessageBox(error.GetComboMessage());
        return false;
    }
    Notify(ZRUpdate::CommandExecuted);
    m_Reply = std::move(reply);
    return true;
}

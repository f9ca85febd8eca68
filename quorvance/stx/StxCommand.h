#pragma once

#include "kitbase/model/ZRCommand.h"
#include "quorvance/stx/StxStorage.h"

#include <functional>
#include <string>

// A drive command of the STX/ETX families: a command text, an optional data text and the way it is
// exchanged (StxStorage::SendMode), run through the storage's command entry. A jog thread may run
// the drive's "JOG" command too; the storage's locks keep whole executions apart.
class StxCommand : public ZRCommand {
public:
    ~StxCommand() override;

    void SetCommand(const std::string& command, const std::string& data, int mode);
    bool Execute(bool showErrors) override;
    using ZRCommand::Execute;
    // With every mode but UntilTok the argument goes after the command text ("JOG" with "+" is JOG+).
    virtual bool ExecuteWithArgument(const std::string& argument, bool showErrors);
    // The same for a command that stops motion: an Ack command goes to the line at once, waiting
    // for no answer still owed to an earlier request (StxStorage::Stop).
    bool ExecuteStop(const std::string& argument, bool showErrors);
    // The start of a hold-to-run command with the argument, let go of by this command with
    // stopArgument; asked is the storage's question count when its press began
    // (StxStorage::HoldStart). False, sending nothing, once a question was asked since or over
    // answers true.
    bool ExecuteHoldStart(const std::string& argument, const std::string& stopArgument, unsigned asked,
                          std::function<bool()> over, bool showErrors);
    // A start of motion that runs until stop (another command's text and argument) is taken: the
    // drive is marked as maybe moving as it goes out (StxStorage::HoldStart without a hold).
    bool ExecuteStart(const std::string& argument, const std::string& stop, bool showErrors);
    // Writes the command with the argument at once, without waiting for an answer: a hold's stop as
    // a box opens over it (StxStorage::WriteStop). False off line or when the port could not take it.
    bool WriteAtOnce(const std::string& argument);
    // The lost-link questions the drive's storage asked so far, 0 without one.
    unsigned GetQuestionCount() const;

    // The reply of the last successful execution.
    std::string GetReply() const { return m_Reply; }
    const std::string& GetCommandText() const { return m_Command; }
    const std::string& GetData() const { return m_Data; }
    int GetSendMode() const { return m_SendMode; }

protected:
    explicit StxCommand(ZRDevice*& device);

private:
    bool Run(const std::string& argument, bool showErrors, const StxStorage::HoldStart* hold = nullptr,
             bool stop = false);

    std::string m_Command;
    std::string m_Data;
    int m_SendMode = 0;
    std::string m_Reply;
};

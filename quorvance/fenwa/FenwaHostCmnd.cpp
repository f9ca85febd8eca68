/*
 * Lets the user type a raw command, shows its checksum while typing, and sends it to the drive.
 * The first two characters are the node in hex and the rest is the message; NodeOf is shared by
 * the checksum and by Send, so both read the node alike.
 */
#include "quorvance/fenwa/FenwaHostCmnd.h"

#include "platform/core/HexDigit.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/WaitCursor.h"
#include "wirelink/FenwaComm.h"

namespace {

using platform::ui::ControlSpec;

// Two node digits plus at least four message characters.
constexpr size_t kFenwaHostCmndMinCommand = 6;
// STX before the reply's message.
constexpr size_t kFenwaHostCmndReplyLead = 1;

std::vector<ControlSpec> FenwaHostCmndControls() {
    using D = FenwaHostCmnd;
    return D::Joined({
        {ControlSpec::Static(-1, "&Command")},
        D::FrameLine(D::IDC_COMMAND_STX, {ControlSpec::Edit(D::IDC_COMMAND), ControlSpec::Static(-1, ":")},
                     D::IDC_COMMAND_CHECKSUM, D::IDC_COMMAND_ETX),
        {ControlSpec::Static(-1, "Response")},
        D::FrameLine(D::IDC_RESPONSE_STX, {ControlSpec::Edit(D::IDC_RESPONSE)}, D::IDC_RESPONSE_CHECKSUM,
                     D::IDC_RESPONSE_ETX),
        D::SendAndHistory("* Checksum"),
    });
}

} // namespace

FenwaHostCmnd::FenwaHostCmnd(QWidget* parent)
    : ZRHostCmndDialog(IDD, "Fenwa Host Command", FenwaHostCmndControls(), parent) {}

FenwaHostCmnd::~FenwaHostCmnd() = default;

// Reads up to two hex digits and stops at the first other character: "1F" gives 1 x 16 + 15 = 31,
// "5G" gives 5, and "G5" or an empty text gives 0.
unsigned FenwaHostCmnd::NodeOf(const std::string& command) {
    unsigned node = 0;
    for (size_t i = 0; i < 2 && i < command.size(); ++i) {
        const int digit = platform::core::HexDigitValue(command[i]);
        if (digit < 0)
            break;
        node = node * 16 + static_cast<unsigned>(digit);
    }
    return node;
}

std::string FenwaHostCmnd::ChecksumOf(const std::string& command) {
    if (command.empty())
        return {};
    // The frame carries the node as two digits of its own, whatever was typed for it.
    const unsigned node = NodeOf(command);
    std::string framed(1, '\x02');
    // Node 5 typed as "5G" is framed as "05"; when the node is 0 the typed characters are kept, so
    // the checksum can still be shown for an unfinished command.
    framed += node != 0 ? platform::core::Format("%02X", node) : command.substr(0, 2);
    if (command.size() > 2)
        framed += command.substr(2);
    // The colon counts towards the checksum, although the user does not type it.
    framed += ':';
    const unsigned char sum = FenwaComm::CalcChecksum(reinterpret_cast<const unsigned char*>(framed.data()),
                                                      static_cast<int>(framed.size()));
    return std::string(1, static_cast<char>(sum));
}

void FenwaHostCmnd::OnControlChanged(int id) {
    if (id != IDC_COMMAND)
        return;
    KeepUpperCase(IDC_COMMAND);
    ShowChecksum();
}

void FenwaHostCmnd::ShowChecksum() {
    // The typed text must be read into m_Command before the sum is taken, and written back after.
    UpdateData(true);
    m_CommandChecksum = ChecksumOf(m_Command);
    UpdateData(false);
}

void FenwaHostCmnd::Send() {
    platform::ui::WaitCursor wait;
    UpdateData(true);
    if (m_Command.size() < kFenwaHostCmndMinCommand) {
        wait.Restore();
        platform::core::MessageBox("Invalid Command");
        return;
    }
    // Stored before the node check, so a command refused for its node can still be recalled and
    // corrected.
    AddHistory(m_Command);
    const unsigned node = NodeOf(m_Command);
    if (node == 0) {
        wait.Restore();
        platform::core::MessageBox("Invalid Node");
        return;
    }
    // The node is passed separately, so its two characters are cut off.
    const std::string message = m_Command.substr(2);
    // The lambda refers to locals of Send, so the exchange has to finish before Send returns.
    RunExchange(
        [&](std::string& reply) {
            FenwaComm::Instance()->DumbTerminalMsg(static_cast<short>(node), message, reply);
        },
        kFenwaHostCmndReplyLead);
    UpdateData(false);
}

/*
 * Runs the Zelna command terminal on top of ZRHostCmndDialog. Text moves between controls and
 * members through UpdateData: true reads the fields, false writes them back. Typing a command or
 * picking a history line refreshes the checksum shown, while Send checks the input, records the
 * line and passes node and command separately to ZelnaComm.
 */
#include "quorvance/zelna/ZelnaHostCmnd.h"

#include "platform/core/HexDigit.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/WaitCursor.h"
#include "wirelink/ZelnaComm.h"

#include <QListWidget>

namespace {

using platform::ui::ControlSpec;

// Counted without the node digits: "#LIV" just reaches it.
constexpr size_t kZelnaHostCmndMinCommand = 4;
constexpr size_t kNodeDigits = 2;
// STX and the two node characters before the reply's message.
constexpr size_t kZelnaHostCmndReplyLead = 3;

// Lays out the command frame, the shared send and history part and the response frame. Labels use
// id -1 because no code looks them up.
std::vector<ControlSpec> ZelnaHostCmndControls() {
    using D = ZelnaHostCmnd;
    return D::Joined({
        D::FrameLine(D::IDC_COMMAND_STX,
                     {ControlSpec::Edit(D::IDC_NODE, kNodeDigits), ControlSpec::Edit(D::IDC_COMMAND),
                      ControlSpec::Static(D::IDC_SEPARATOR, ":")},
                     D::IDC_COMMAND_CHECKSUM, D::IDC_COMMAND_ETX),
        {ControlSpec::Static(-1, "&Command")},
        D::FrameLine(D::IDC_RESPONSE_STX,
                     {ControlSpec::Edit(D::IDC_RESPONSE_NODE), ControlSpec::Edit(D::IDC_RESPONSE)},
                     D::IDC_RESPONSE_CHECKSUM, D::IDC_RESPONSE_ETX),
        D::SendAndHistory("Node address:Hex, * Checksum"),
        {ControlSpec::Static(-1, "Response")},
    });
}

// The node of the two digits; -1 when either is no hexadecimal digit.
int ParseNode(const std::string& text) {
    // Reads the digits from the left: "1F" gives 1 * 16 + 15 = 31. Text shorter than two
    // characters gives -1, and characters after the second are ignored.
    int node = 0;
    for (size_t i = 0; i < kNodeDigits; ++i) {
        const int digit = i < text.size() ? platform::core::HexDigitValue(text[i]) : -1;
        if (digit < 0)
            return -1;
        node = node * 16 + digit;
    }
    return node;
}

} // namespace

ZelnaHostCmnd::ZelnaHostCmnd(QWidget* parent)
    : ZRHostCmndDialog(IDD, "Zelna Host Command", ZelnaHostCmndControls(), parent) {}

ZelnaHostCmnd::~ZelnaHostCmnd() = default;

bool ZelnaHostCmnd::OnInitDialog() {
    ZRHostCmndDialog::OnInitDialog();
    // Both lines must be in the list before a row is selected, since CopyHistoryLine loads the
    // chosen one: "01#LIV" becomes node "01" and command "#LIV".
    AddHistory("01#LIV");
    AddHistory("01#SET");
    if (auto* list = qobject_cast<QListWidget*>(Item(IDC_HISTORY)))
        list->setCurrentRow(0);
    CopyHistoryLine();
    return true;
}

void ZelnaHostCmnd::DoDataExchange(platform::ui::DataExchange& dx) {
    ZRHostCmndDialog::DoDataExchange(dx);
    dx.Text(IDC_NODE, m_Node);
    dx.Text(IDC_RESPONSE_NODE, m_ResponseNode);
}

// For node "01" and command "#LIV" the sum runs over eight bytes: STX, two node characters, four
// command characters and ':'. A shorter node just adds fewer bytes. The result is always one
// character long, even when the sum is zero.
std::string ZelnaHostCmnd::ChecksumOf(const std::string& node, const std::string& command) {
    std::string framed(1, '\x02');
    framed += node.substr(0, kNodeDigits);
    framed += command;
    framed += ':';
    const unsigned char sum = ZelnaComm::CalcChecksum(reinterpret_cast<const unsigned char*>(framed.data()),
                                                      static_cast<int>(framed.size()));
    return std::string(1, static_cast<char>(sum));
}

void ZelnaHostCmnd::OnControlChanged(int id) {
    if (id == IDC_NODE) {
        KeepUpperCase(IDC_NODE);
    } else if (id == IDC_COMMAND) {
        // Upper case comes first, so that the checksum is taken over the text as it will stand in
        // the field.
        KeepUpperCase(IDC_COMMAND);
        ShowChecksum();
    }
}

void ZelnaHostCmnd::ShowChecksum() {
    // Reading first keeps what the user has typed; otherwise the write below would put older
    // member values back into the fields.
    UpdateData(true);
    m_CommandChecksum = ChecksumOf(m_Node, m_Command);
    UpdateData(false);
}

void ZelnaHostCmnd::CopyHistoryLine() {
    const std::string line = ChosenHistoryLine();
    // With no line chosen the fields stay as they are.
    if (line.empty())
        return;
    UpdateData(true);
    m_Node = line.substr(0, kNodeDigits);
    // The size test matters for a one-character line, where substr(2) would throw.
    m_Command = line.size() > kNodeDigits ? line.substr(kNodeDigits) : std::string();
    m_CommandChecksum = ChecksumOf(m_Node, m_Command);
    UpdateData(false);
}

// Every refusal returns before the exchange, so refused input never reaches the link.
void ZelnaHostCmnd::Send() {
    platform::ui::WaitCursor wait;
    UpdateData(true);
    // The wait cursor is taken back before the message box opens, so the user doesn't answer it
    // under a busy cursor.
    auto refuse = [&wait](const char* text) {
        wait.Restore();
        platform::core::MessageBox(text);
    };
    if (m_Command.size() < kZelnaHostCmndMinCommand)
        return refuse("Invalid Command!");
    if (m_Node.size() < kNodeDigits)
        return refuse("Node Address Empty!");
    // Digits that are no node address never become one.
    const int node = ParseNode(m_Node);
    if (node < 0)
        return refuse("Invalid Node");
    // Recorded before the test for node 0, so a command to node 00 appears in the history although
    // it is not sent. The node is written back as two uppercase digits.
    AddHistory(platform::core::Format("%02X%s", node, m_Command.c_str()));
    if (node == 0)
        return refuse("Invalid Node");
    // The node field shows the node addressed once a reply came; a failed exchange leaves it.
    const Reply reply = RunExchange(
        [&](std::string& reply) {
            // Two hexadecimal digits give at most 255, so the cast to short loses nothing.
            ZelnaComm::Instance()->DumbTerminalMsg(static_cast<short>(node), m_Command, reply);
        },
        kZelnaHostCmndReplyLead);
    if (reply == Reply::Split)
        m_ResponseNode = platform::core::Format("%02X", node);
    else if (reply == Reply::Short)
        m_ResponseNode.clear();
    UpdateData(false);
}

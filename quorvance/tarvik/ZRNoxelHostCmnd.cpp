/*
 * Keeps the command field to upper-case hexadecimal with a live checksum, and sends its text
 * through the shared NoxelComm when asked. Texts pass between the controls and the members through
 * UpdateData, with true before the members are read and false after they are set. A failed
 * exchange ends as text in the response field, not as an exception to the caller.
 */
#include "quorvance/tarvik/ZRNoxelHostCmnd.h"

#include "quorvance/shell/ZRHexEdit.h"
#include "wirelink/NoxelComm.h"
#include "wirelink/ZRCommError.h"

#include <QApplication>
#include <QLineEdit>

#include <cstdio>

namespace {

using platform::ui::ControlSpec;

constexpr unsigned long kReplyTimeout = 5000; // ms
constexpr size_t kReplySize = 256;

std::vector<ControlSpec> NoxelHostCmndControls() {
    using D = ZRNoxelHostCmnd;
    return {
        ControlSpec::Static(-1, "&Command"),
        ControlSpec::Static(D::IDC_COMMAND_COLON, ":"),
        ControlSpec::Edit(D::IDC_COMMAND),
        ControlSpec::Edit(D::IDC_COMMAND_CHECKSUM),
        ControlSpec::Static(-1, "Response"),
        ControlSpec::Static(D::IDC_RESPONSE_COLON, ":"),
        ControlSpec::Edit(D::IDC_RESPONSE),
        ControlSpec::Edit(D::IDC_RESPONSE_CHECKSUM),
        ControlSpec::Static(-1, "* Checksum"),
        ControlSpec::Static(-1, "History (double click a line to copy to Command)"),
        ControlSpec::List(D::IDC_HISTORY),
        ControlSpec::DefaultButton(D::IDC_SEND, "&Send"),
        ControlSpec::Button(D::IDC_CLOSE, "Cl&ose"),
    };
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// What the field may hold: upper-case hexadecimal digits (pasted text included).
std::string HexOnly(const std::string& text) {
    std::string digits;
    for (char c : text) {
        const char upper = (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c;
        if (IsHexDigit(upper))
            digits += upper;
    }
    return digits;
}

} // namespace

ZRNoxelHostCmnd::ZRNoxelHostCmnd(QWidget* parent)
    : ZRHostCmndDialog(IDD, "Tarvik Host Command", NoxelHostCmndControls(), parent) {}

ZRNoxelHostCmnd::~ZRNoxelHostCmnd() = default;

bool ZRNoxelHostCmnd::OnInitDialog() {
    // Send copes with a null instance by reporting it as a communication error.
    m_pComm = NoxelComm::Instance();
    m_pHexEdit = new ZRHexEdit(this);
    m_pHexEdit->SubclassDlgItem(IDC_COMMAND, *this);
    ZRHostCmndDialog::OnInitDialog();
    ShowChecksum();
    return true;
}

void ZRNoxelHostCmnd::OnControlChanged(int id) {
    if (id != IDC_COMMAND)
        return;
    // Upper case, digits only, as the field's style keeps it.
    auto* edit = qobject_cast<QLineEdit*>(Item(IDC_COMMAND));
    const std::string typed = GetItemText(IDC_COMMAND);
    const std::string clean = HexOnly(typed);
    // Only a text that needs cleaning is set again, so a change raised by setText itself finds
    // nothing more to do. As setText moves the cursor to the end, it is put back less the
    // characters dropped: "01G2" with the cursor at 3 becomes "012" with the cursor at 2.
    if (clean != typed && edit) {
        const int cursor = edit->cursorPosition() - static_cast<int>(typed.size() - clean.size());
        edit->setText(QString::fromStdString(clean));
        edit->setCursorPosition(std::max(cursor, 0));
    }
    ShowChecksum();
}

void ZRNoxelHostCmnd::ShowChecksum() {
    UpdateData(true);
    // The sum runs over the characters as typed, node digits included, not over the bytes they
    // spell.
    const unsigned char sum = NoxelComm::CalcChecksum(
        reinterpret_cast<const unsigned char*>(m_Command.data()), static_cast<int>(m_Command.size()));
    char text[3];
    // One digit for each half keeps the leading zero: a sum of 10 shows as "0A".
    std::snprintf(text, sizeof text, "%X%X", sum >> 4, sum & 0x0F);
    m_CommandChecksum = text;
    UpdateData(false);
}

void ZRNoxelHostCmnd::Send() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    UpdateData(true);
    // Entered before the exchange, so a command that fails can also be picked from the history.
    AddHistory(m_Command);
    // Node: the first two characters; request: the rest.
    unsigned node = 0;
    // "1F02" gives node 31 and request "02"; a lone "5" gives node 5 and an empty request, and an
    // empty field gives node 0.
    for (size_t i = 0; i < 2 && i < m_Command.size(); ++i)
        node = node * 16 + static_cast<unsigned>(NoxelComm::ToHexVal(m_Command[i]));
    const std::string request = m_Command.size() > 2 ? m_Command.substr(2) : std::string();
    m_ResponseChecksum.clear();
    unsigned char reply[kReplySize + 1] = {};
    unsigned short length = 0;
    try {
        if (!m_pComm)
            throw ZRCommError(ZRCommError::NotInitialized, "Communication has not been initialized");
        m_pComm->DumbTerminalMsg(static_cast<unsigned char>(node),
                                 reinterpret_cast<const unsigned char*>(request.data()),
                                 static_cast<unsigned short>(request.size()), reply, length, kReplyTimeout);
        std::string answer(reinterpret_cast<const char*>(reply), std::min<size_t>(length, kReplySize));
        // The last two characters are the checksum. A shorter answer stays whole in the response,
        // and the checksum field remains cleared.
        if (answer.size() >= 2) {
            m_ResponseChecksum = answer.substr(answer.size() - 2);
            answer.resize(answer.size() - 2);
        }
        m_Response = answer;
    } catch (const ZRCommError& e) {
        // Keeps whatever arrived before the failure in front of the message. The length starts at
        // zero, so an error before any reply shows the message alone after a space.
        m_Response = std::string(reinterpret_cast<const char*>(reply), std::min<size_t>(length, kReplySize)) +
                     " " + e.GetMessage();
    } catch (...) {
        m_Response = "Unknown error";
    }
    UpdateData(false);
    // Qt stacks override cursors, so the wait cursor would stay without this. The catch-all above
    // brings failed exchanges here too.
    QApplication::restoreOverrideCursor();
}

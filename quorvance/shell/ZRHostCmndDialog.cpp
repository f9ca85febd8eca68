/*
 * Common part of the host-command terminals: it builds their control tables, wires up the history
 * and takes raw replies apart, while the derived class supplies the sending and the checksum
 * display. DoDataExchange ties four strings to the command, response and checksum fields.
 * RunExchange changes only the strings, so its result reaches the screen through a later data
 * exchange. Enter and the Send button both end in the derived Send, and Close merely hides the
 * window, so the history list survives until the next Present.
 */
#include "quorvance/shell/ZRHostCmndDialog.h"

#include "platform/ui/MainWindow.h"
#include "platform/ui/Text.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "wirelink/ZRCommError.h"

#include <QLineEdit>
#include <QListWidget>

ZRHostCmndDialog::ZRHostCmndDialog(int id, const char* title, std::vector<platform::ui::ControlSpec> controls,
                                   QWidget* parent)
    : Dialog(id, title, std::move(controls), parent) {}

ZRHostCmndDialog::~ZRHostCmndDialog() = default;

std::vector<platform::ui::ControlSpec>
ZRHostCmndDialog::FrameLine(int stx, std::vector<platform::ui::ControlSpec> fields, int checksum, int etx) {
    using platform::ui::ControlSpec;
    std::vector<ControlSpec> line{ControlSpec::Static(stx, "STX")};
    line.insert(line.end(), fields.begin(), fields.end());
    line.push_back(ControlSpec::Edit(checksum));
    line.push_back(ControlSpec::Static(-1, "*"));
    line.push_back(ControlSpec::Static(etx, "ETX"));
    return line;
}

std::vector<platform::ui::ControlSpec> ZRHostCmndDialog::SendAndHistory(const char* legend) {
    using platform::ui::ControlSpec;
    return {ControlSpec::DefaultButton(IDC_SEND, "&Send"), ControlSpec::Button(IDC_CLOSE, "Cl&ose"),
            ControlSpec::Static(-1, legend),
            ControlSpec::Static(-1, "History (double click a line to copy to Command)"),
            ControlSpec::List(IDC_HISTORY)};
}

std::vector<platform::ui::ControlSpec>
ZRHostCmndDialog::Joined(std::initializer_list<std::vector<platform::ui::ControlSpec>> groups) {
    std::vector<platform::ui::ControlSpec> all;
    for (const auto& group : groups)
        all.insert(all.end(), group.begin(), group.end());
    return all;
}

QWidget* ZRHostCmndDialog::MainWindowOrNull() {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    return app ? app->GetMainWindow() : nullptr;
}

// Create runs only the first time; a hidden dialog is shown again with its contents.
void ZRHostCmndDialog::Present(ZRHostCmndDialog& dialog) {
    if (!dialog.IsCreated())
        dialog.Create();
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

bool ZRHostCmndDialog::OnInitDialog() {
    std::vector<int> readOnly{IDC_COMMAND_CHECKSUM, IDC_RESPONSE, IDC_RESPONSE_CHECKSUM};
    // ReadOnlyFields is virtual, so it is asked here and not in the constructor, where the derived
    // override would not yet be reached.
    for (int id : ReadOnlyFields())
        readOnly.push_back(id);
    for (int id : readOnly)
        if (auto* edit = qobject_cast<QLineEdit*>(Item(id)))
            edit->setReadOnly(true);
    if (auto* list = qobject_cast<QListWidget*>(Item(IDC_HISTORY))) {
        list->setMinimumHeight(list->fontMetrics().height() * 8);
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { CopyHistoryLine(); });
    }
    Dialog::OnInitDialog();
    return true;
}

void ZRHostCmndDialog::DoDataExchange(platform::ui::DataExchange& dx) {
    dx.Text(IDC_COMMAND, m_Command);
    dx.Text(IDC_RESPONSE, m_Response);
    dx.Text(IDC_COMMAND_CHECKSUM, m_CommandChecksum);
    dx.Text(IDC_RESPONSE_CHECKSUM, m_ResponseChecksum);
}

// The base's OnOK is not called, so Enter does not close the terminal.
void ZRHostCmndDialog::OnOK() {
    Send();
}

void ZRHostCmndDialog::OnButton(int id) {
    if (id == IDC_SEND)
        Send();
    else if (id == IDC_CLOSE)
        hide();
}

void ZRHostCmndDialog::AddHistory(const std::string& line) {
    if (auto* list = qobject_cast<QListWidget*>(Item(IDC_HISTORY)))
        list->insertItem(0, platform::ui::ToQString(line));
}

ZRHostCmndDialog::Reply ZRHostCmndDialog::RunExchange(const std::function<void(std::string& reply)>& exchange,
                                                      size_t lead) {
    m_ResponseChecksum.clear();
    try {
        // A time-out leaves the field as it was.
        exchange(m_Response);
        // Besides the lead, two characters frame the message: checksum and ETX. With lead 1, a
        // reply of STX, "OK", checksum and ETX has 5 characters; framing is 3, the checksum sits
        // at index 3 and the message is substr(1, 2).
        const size_t framing = lead + 2;
        if (m_Response.size() < framing)
            return Reply::Short;
        // Taken before the next line cuts m_Response down to the message, which loses the
        // checksum.
        m_ResponseChecksum = m_Response.substr(m_Response.size() - 2, 1);
        m_Response = m_Response.substr(lead, m_Response.size() - framing);
        return Reply::Split;
    } catch (const ZRCommError& e) {
        // Appended, so whatever part of a reply had arrived stays readable before the reason; the
        // checksum stays empty.
        m_Response += " " + e.GetMessage();
    } catch (...) {
        m_Response = "Unknown error";
    }
    return Reply::Failed;
}

void ZRHostCmndDialog::KeepUpperCase(int id) {
    auto* edit = qobject_cast<QLineEdit*>(Item(id));
    // Text already in upper case is left alone, so setText cannot set off an endless round of
    // change signals. As setText moves the cursor to the end, its position is saved and put back.
    if (edit && edit->text() != edit->text().toUpper()) {
        const int cursor = edit->cursorPosition();
        edit->setText(edit->text().toUpper());
        edit->setCursorPosition(cursor);
    }
}

std::string ZRHostCmndDialog::ChosenHistoryLine() const {
    auto* list = qobject_cast<QListWidget*>(Item(IDC_HISTORY));
    if (!list || !list->currentItem())
        return {};
    return platform::ui::FromQString(list->currentItem()->text());
}

void ZRHostCmndDialog::CopyHistoryLine() {
    const std::string line = ChosenHistoryLine();
    // With no line chosen, the command being typed is kept.
    if (line.empty())
        return;
    SetItemText(IDC_COMMAND, line);
    ShowChecksum();
}

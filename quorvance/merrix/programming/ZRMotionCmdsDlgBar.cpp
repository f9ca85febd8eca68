/*
 * Shows the motion library in a bar and pastes the chosen command into a program editor. Loading
 * fills m_Groups, then the group box; choosing a group refills the command list, and choosing a
 * command shows its help. Box index and list row are used directly as indexes into m_Groups and
 * the group's commands, so the widgets must keep the order of the data. SelectedCommand does that
 * lookup for both the help and the paste.
 */
#include "quorvance/merrix/programming/ZRMotionCmdsDlgBar.h"

#include "platform/core/Directories.h"
#include "platform/core/Modal.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Text.h"
#include "quorvance/merrix/programming/ZREditFrame.h"
#include "quorvance/merrix/programming/ZREditView.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>

ZRMotionCmdsDlgBar::ZRMotionCmdsDlgBar(QWidget* parent)
    : QWidget(parent), m_pLabel(new QLabel(QStringLiteral("Command Group:"), this)),
      m_pPasteButton(new QPushButton(QStringLiteral("Paste"), this)), m_pGroupBox(new QComboBox(this)),
      m_pHelpBox(new QTextEdit(this)), m_pCommandList(new QListWidget(this)) {
    m_pHelpBox->setReadOnly(true);
    m_pHelpBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pCommandList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so code
    // that sets the index calls OnSelEndOkGroup itself.
    connect(m_pGroupBox, &QComboBox::activated, this,
            [this] { platform::ui::Guard("motion group", [this] { OnSelEndOkGroup(); }); });
    connect(m_pCommandList, &QListWidget::currentRowChanged, this,
            [this] { platform::ui::Guard("motion command", [this] { OnSelChangeCommand(); }); });
    connect(m_pCommandList, &QListWidget::itemDoubleClicked, this,
            [this] { platform::ui::Guard("motion paste", [this] { OnPaste(); }); });
    connect(m_pPasteButton, &QPushButton::clicked, this,
            [this] { platform::ui::Guard("motion paste", [this] { OnPaste(); }); });
    setMinimumSize(120, 260);
}

ZRMotionCmdsDlgBar::~ZRMotionCmdsDlgBar() = default;

void ZRMotionCmdsDlgBar::LoadMotionCmds() {
    ZRGlobalDataMgr* data = ZRGlobalDataMgr::m_pInstance;
    LoadMotionCmds(platform::core::JoinPath(data ? data->GetInstallDir() : std::string(), "MotionCmds.dat"));
}

void ZRMotionCmdsDlgBar::LoadMotionCmds(const std::string& path) {
    // Reading appends to m_Groups, so a second load would list the groups twice. Groups read
    // before an error are still shown.
    for (const std::string& message : ReadMotionCmdsFile(path, m_Groups))
        platform::core::MessageBox(message);
    OnInitDialog();
}

void ZRMotionCmdsDlgBar::OnInitDialog() {
    m_pGroupBox->clear();
    if (m_Groups.empty())
        return;
    for (const auto& group : m_Groups)
        m_pGroupBox->addItem(platform::ui::ToQString(group->name));
    m_pGroupBox->setCurrentIndex(0);
    OnSelEndOkGroup();
}

void ZRMotionCmdsDlgBar::OnSelEndOkGroup() {
    // Clearing and refilling would otherwise emit currentRowChanged along the way; the help is
    // updated once, by the call at the end.
    const QSignalBlocker quiet(m_pCommandList);
    m_pCommandList->clear();
    const int index = m_pGroupBox->currentIndex();
    if (index < 0 || index >= static_cast<int>(m_Groups.size()))
        return;
    for (const auto& command : m_Groups[static_cast<size_t>(index)]->commands)
        m_pCommandList->addItem(platform::ui::ToQString(command->name));
    if (m_pCommandList->count() > 0)
        m_pCommandList->setCurrentRow(0);
    OnSelChangeCommand();
}

const ZRMotionCmd* ZRMotionCmdsDlgBar::SelectedCommand() const {
    const int group = m_pGroupBox->currentIndex();
    const int row = m_pCommandList->currentRow();
    // The row is -1 when the list has no current item, and the group index is -1 when the box is
    // empty.
    if (group < 0 || group >= static_cast<int>(m_Groups.size()) || row < 0)
        return nullptr;
    const auto& commands = m_Groups[static_cast<size_t>(group)]->commands;
    return row < static_cast<int>(commands.size()) ? commands[static_cast<size_t>(row)].get() : nullptr;
}

void ZRMotionCmdsDlgBar::OnSelChangeCommand() {
    const ZRMotionCmd* command = SelectedCommand();
    if (!command)
        return;
    m_Help = command->help;
    m_pHelpBox->setPlainText(platform::ui::ToQString(m_Help));
}

void ZRMotionCmdsDlgBar::OnPaste() {
    // A main window of another type, or an active child that is not an editor, ends in no paste:
    // the failed cast gives null, and Paste refuses a null frame.
    auto* main = dynamic_cast<platform::ui::MainWindow*>(platform::ui::GetMainWindow());
    if (main)
        Paste(dynamic_cast<ZREditFrame*>(main->ActiveChildFrame()));
}

bool ZRMotionCmdsDlgBar::Paste(ZREditFrame* frame) {
    const ZRMotionCmd* command = SelectedCommand();
    if (!command || !frame)
        return false;
    frame->ActivateFrame();
    ZREditView* view = frame->GetActiveEditView();
    if (!view)
        return false;
    view->InsertAtCaret(command->text);
    // Gives the keyboard back to the editor, since a double-click in the list moves the focus to
    // the bar.
    view->setFocus(Qt::OtherFocusReason);
    return true;
}

void ZRMotionCmdsDlgBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = std::max(0, width() - 10);
    const int h = height();
    // As wide as its text needs where the font is larger than the layout's.
    m_pLabel->setGeometry(5, 1, std::max(100, m_pLabel->sizeHint().width()), 15);
    m_pGroupBox->setGeometry(5, 16, w, m_pGroupBox->sizeHint().height());
    // At a height of 400 the list takes 56 to 256, the button 260 to 290 and the help 300 to 395.
    // The minimum height of 260 leaves the list 60.
    m_pCommandList->setGeometry(5, 56, w, std::max(0, h - 200));
    m_pPasteButton->setGeometry(5, h - 140, w, 30);
    m_pHelpBox->setGeometry(5, h - 100, w, 95);
}

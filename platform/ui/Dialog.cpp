/*
 * Turns a table of control specs into a laid-out Qt dialog and runs it modal or modeless. DoModal
 * and Create both go through Initialise, which builds the controls once, loads them through
 * OnInitDialog and then fits the size to the texts; until then the by-id calls find nothing.
 * DoModal hands the dialog to core::RunModal, and ExecModal is the loop that shows it. UpdateData
 * passes a DataExchange to DoDataExchange, so one routine both loads and saves. Clicks, Escape and
 * scripted presses lead to OnOK, OnCancel or OnButton, and EndDialog records the result.
 */
#include "platform/ui/Dialog.h"

#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HelpRequest.h"
#include "platform/ui/ListCombo.h"
#include "platform/ui/Text.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <utility>

namespace platform::ui {

using core::IDCANCEL;
using core::IDOK;

// ---- DataExchange

void DataExchange::Fail(int id, const std::string& message) {
    // Set before the message box: from here on Skip answers true, so the rest of a saving exchange
    // shows no second message and writes nothing. Variables saved before the failure keep their
    // new values.
    m_failed = true;
    core::MessageBox(message, {}, core::MB_OK | core::MB_ICONWARNING);
    m_dialog.FocusItem(id);
}

void DataExchange::Text(int id, std::string& value, int maxChars) {
    if (Skip())
        return;
    if (!m_save) {
        // The limit goes in before the text, since QLineEdit cuts a text to the limit in force
        // when it is set. 32767 is the control's own default, which also lifts a limit set
        // earlier.
        if (auto* edit = qobject_cast<QLineEdit*>(m_dialog.Item(id)))
            edit->setMaxLength(maxChars > 0 ? maxChars : 32767);
        m_dialog.SetItemText(id, value);
        return;
    }
    std::string text = m_dialog.GetItemText(id);
    if (maxChars > 0 && static_cast<int>(text.size()) > maxChars) {
        Fail(id, core::Format("Enter no more than %d characters.", maxChars));
        return;
    }
    value = std::move(text);
}

void DataExchange::Check(int id, int& value) {
    if (Skip())
        return;
    if (m_save)
        value = m_dialog.GetCheck(id);
    else
        m_dialog.SetCheck(id, value);
}

void DataExchange::Check(int id, bool& value) {
    // The state starts from value, so when the exchange is skipped or loads, value comes back
    // unchanged. On saving, an indeterminate box (2) counts as true.
    int state = value ? 1 : 0;
    Check(id, state);
    value = state != 0;
}

void DataExchange::Radio(int firstId, int& index) {
    if (Skip())
        return;
    // The group is the run of radio buttons that starts at firstId.
    auto* button = qobject_cast<QRadioButton*>(m_dialog.Item(firstId));
    if (!button || !button->group())
        return;
    QButtonGroup* group = button->group();
    QList<QAbstractButton*> buttons = group->buttons();
    if (m_save) {
        index = -1;
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked())
                index = i;
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusion is lifted while the
    // states are set. With index 1 of three the buttons become off, on, off; with -1 all three go
    // off.
    group->setExclusive(false);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(i == index);
    group->setExclusive(true);
}

void DataExchange::Selection(int id, int& index) {
    if (Skip())
        return;
    if (m_save)
        index = m_dialog.GetSelection(id);
    else
        m_dialog.SetSelection(id, index);
}

void DataExchange::Number(int id, int& value, int min, int max) {
    if (Skip())
        return;
    if (!m_save) {
        m_dialog.SetItemText(id, core::Format("%d", value));
        return;
    }
    std::string text = core::Trim(m_dialog.GetItemText(id));
    char* end = nullptr;
    errno = 0;
    // strtol reports overflow only through errno, hence the reset above, and leaves end at the
    // first character it did not read: "12a" stops at 'a' and is refused. An empty text skips the
    // call and end stays null, so the test for it must come first below. The range is compared as
    // a long, before the cast to int.
    long number = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
    if (text.empty() || errno != 0 || *end != '\0' || number < min || number > max) {
        Fail(id, core::Format("Enter a whole number from %d to %d.", min, max));
        return;
    }
    value = static_cast<int>(number);
}

// ---- Dialog

Dialog::Dialog(int templateId, std::string title, std::vector<ControlSpec> controls, QWidget* parent)
    : QDialog(parent), m_templateId(templateId), m_title(std::move(title)), m_specs(std::move(controls)) {
    setWindowTitle(ToQString(m_title));
}

Dialog::~Dialog() = default;

void Dialog::SetTitle(std::string title) {
    m_title = std::move(title);
    setWindowTitle(ToQString(m_title));
}

// The first entry wins when an id appears twice, as it may with labels left at the default -1.
const Dialog::Entry* Dialog::Find(int id) const {
    for (const Entry& e : m_entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

void Dialog::Build() {
    // Controls are made once and live as long as the dialog; a second DoModal or Create finds them
    // with their last contents, which OnInitDialog may then load over.
    if (m_built)
        return;
    m_built = true;
    auto* outer = new QVBoxLayout(this);
    auto* body = new QGridLayout;
    m_outer = outer;
    m_body = body;
    auto* buttons = new QHBoxLayout;
    // SetGrowing addresses these by position: 0 is the control grid, 1 the stretch that takes
    // spare height, 2 the button row.
    outer->addLayout(body);
    outer->addStretch(1);
    outer->addLayout(buttons);
    buttons->addStretch(1);

    int row = 0;
    int groupNumber = 0;
    QButtonGroup* group = nullptr;
    QLabel* pendingLabel = nullptr; // a label that may pair with the field after it
    for (const ControlSpec& spec : m_specs) {
        QWidget* widget = nullptr;
        QWidget* box = nullptr; // what the layout holds, when not the control itself
        int myGroup = -1;
        // Any other kind of control, a button included, ends the run of radio buttons, so the next
        // radio button starts a new group.
        if (spec.kind != ControlKind::Radio)
            group = nullptr;
        const int id = spec.id;
        switch (spec.kind) {
        case ControlKind::Static: {
            auto* label = new QLabel(ToQString(spec.text), this);
            label->setWordWrap(true);
            widget = label;
            break;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(ToQString(spec.text), this);
            if (spec.maxChars > 0)
                edit->setMaxLength(spec.maxChars);
            connect(edit, &QLineEdit::textEdited, this, [this, id] { Changed(id); });
            widget = edit;
            break;
        }
        case ControlKind::FileEdit: {
            // The edit is the control; its browse button shares its row.
            box = new QWidget(this);
            auto* line = new QHBoxLayout(box);
            line->setContentsMargins(0, 0, 0, 0);
            auto* edit = new QLineEdit(box);
            auto* browse = new QToolButton(box);
            browse->setText(QStringLiteral("..."));
            line->addWidget(edit, 1);
            line->addWidget(browse);
            connect(edit, &QLineEdit::textEdited, this, [this, id] { Changed(id); });
            connect(browse, &QToolButton::clicked, this,
                    [this, id] { Guard("dialog browse", [&] { BrowseFile(id); }); });
            widget = edit;
            break;
        }
        case ControlKind::Check: {
            auto* check = new QCheckBox(ToQString(spec.text), this);
            connect(check, &QCheckBox::clicked, this, [this, id] { Changed(id); });
            widget = check;
            break;
        }
        case ControlKind::Radio: {
            auto* radio = new QRadioButton(ToQString(spec.text), this);
            if (!group) {
                group = new QButtonGroup(this);
                ++groupNumber;
            }
            group->addButton(radio);
            myGroup = groupNumber;
            connect(radio, &QRadioButton::clicked, this, [this, id] { Changed(id); });
            widget = radio;
            break;
        }
        case ControlKind::Combo:
        case ControlKind::EditCombo: {
            auto* combo = new ListCombo(this);
            combo->setEditable(spec.kind == ControlKind::EditCombo);
            for (const std::string& item : spec.items)
                combo->addItem(ToQString(item));
            connect(combo, &QComboBox::activated, this, [this, id] { Changed(id); });
            if (QLineEdit* edit = combo->lineEdit())
                connect(edit, &QLineEdit::textEdited, this, [this, id] { Changed(id); });
            widget = combo;
            break;
        }
        case ControlKind::List: {
            auto* list = new QListWidget(this);
            for (const std::string& item : spec.items)
                list->addItem(ToQString(item));
            // Unlike the signals used for the other controls, this one also fires when code
            // changes the selection, so m_loading marks the changes that are not the user's.
            connect(list, &QListWidget::itemSelectionChanged, this, [this, id] {
                if (!m_loading)
                    Changed(id);
            });
            widget = list;
            break;
        }
        case ControlKind::Progress: {
            auto* bar = new QProgressBar(this);
            bar->setRange(spec.low, spec.high);
            bar->setValue(spec.low);
            bar->setTextVisible(false);
            widget = bar;
            break;
        }
        case ControlKind::Button:
        case ControlKind::DefaultButton: {
            auto* button = new QPushButton(ToQString(spec.text), this);
            // A QPushButton in a dialog is auto-default unless told otherwise and would take over
            // Enter when focused; switched off, Enter stays with the DefaultButton.
            button->setAutoDefault(false);
            button->setDefault(spec.kind == ControlKind::DefaultButton);
            connect(button, &QPushButton::clicked, this,
                    [this, id] { Guard("dialog button", [&] { ClickButton(id); }); });
            buttons->addWidget(button);
            m_entries.push_back({id, spec.kind, button, -1});
            // Buttons go to the bottom row and take no grid row. Leaving here keeps pendingLabel,
            // so a label before the button still pairs with a field after it.
            continue;
        }
        }
        m_entries.push_back({id, spec.kind, widget, myGroup});
        QWidget* placed = box ? box : widget;
        // A file edit takes a row of its own below its label: path names are long.
        bool field = spec.kind == ControlKind::Edit || spec.kind == ControlKind::Combo ||
                     spec.kind == ControlKind::EditCombo;
        // A label sits in column 0 of the row just used, so its field goes to row - 1, column 1.
        // For a table of label, edit and check box, the label takes row 0 and raises row to 1, the
        // edit lands at (0, 1), and the check box spans both columns of row 1.
        if (field && pendingLabel) {
            pendingLabel->setBuddy(widget);
            body->addWidget(placed, row - 1, 1);
            pendingLabel = nullptr;
            continue;
        }
        if (pendingLabel) {
            // The label stood alone: give it the whole row.
            body->removeWidget(pendingLabel);
            body->addWidget(pendingLabel, row - 1, 0, 1, 2);
            pendingLabel = nullptr;
        }
        if (spec.kind == ControlKind::Static) {
            body->addWidget(widget, row++, 0);
            pendingLabel = static_cast<QLabel*>(widget);
        } else {
            body->addWidget(placed, row++, 0, 1, 2);
        }
    }
    if (pendingLabel) {
        body->removeWidget(pendingLabel);
        body->addWidget(pendingLabel, row - 1, 0, 1, 2);
    }
    body->setColumnStretch(1, 1);
    LinkMnemonics();
}

void Dialog::SetGrowing(QWidget* control) {
    if (!m_body || !control)
        return;
    const int index = m_body->indexOf(control);
    if (index < 0)
        return;
    int row = 0, col = 0, rows = 0, cols = 0;
    m_body->getItemPosition(index, &row, &col, &rows, &cols);
    m_body->setRowStretch(row, 1);
    // The controls take the room the stretch under them kept before.
    m_outer->setStretch(0, 1);
    m_outer->setStretch(1, 0);
}

namespace {

// A single '&' marks the next character as the label's access key; "&&" is a literal '&'.
bool HasMnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return true;
        ++i;
    }
    return false;
}

QString WithoutMnemonics(const QString& text) {
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Drops the marker and keeps what follows it: "Save && e&xit" becomes "Save & exit". A '&'
        // at the very end has nothing to mark and stays.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

bool TakesFocus(ControlKind kind) {
    return kind != ControlKind::Static && kind != ControlKind::Progress;
}

} // namespace

// A label's access key moves the focus to the next control that takes it, as the label's place in
// the table says. Without a control to lead to, the text shows without the markers ("&&" as '&').
void Dialog::LinkMnemonics() {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        auto* label =
            m_entries[i].kind == ControlKind::Static ? qobject_cast<QLabel*>(m_entries[i].widget) : nullptr;
        if (!label || label->buddy() || !label->text().contains(QLatin1Char('&')))
            continue;
        QWidget* target = nullptr;
        // Without a real access key the search never starts and target stays null, so a text with
        // only "&&" goes to the cleaning branch: a QLabel without a buddy shows its '&' signs as
        // written.
        for (size_t j = i + 1; j < m_entries.size() && !target && HasMnemonic(label->text()); ++j)
            if (TakesFocus(m_entries[j].kind))
                target = m_entries[j].widget;
        if (target)
            label->setBuddy(target);
        else
            label->setText(WithoutMnemonics(label->text()));
    }
}

void Dialog::Initialise() {
    Build();
    AddHelpKey();
    // Cleared before OnInitDialog, which may call EndDialog itself; ExecModal and Create then see
    // m_ended and do not show the dialog.
    m_ended = false;
    m_result = 0;
    OnInitDialog();
    // Last, so that texts and a title set by OnInitDialog are measured too.
    FitToText();
}

// Every text shows in full at the current font: a wrapping label is as wide as its longest line (up
// to a readable measure, beyond which it wraps), and the dialog is wide enough for its title beside
// the window manager's icon and buttons.
void Dialog::FitLabel(QLabel& label) {
    constexpr int kMeasureChars = 70;
    if (!label.wordWrap())
        return;
    const QFontMetrics metrics(label.font());
    const int measure = metrics.averageCharWidth() * kMeasureChars;
    int longest = 0;
    for (const QString& line : label.text().split(QLatin1Char('\n')))
        longest = std::max(longest, metrics.horizontalAdvance(line));
    // Rounding in the label's own text layout needs a pixel or two beyond the measured advance.
    const QMargins margins = label.contentsMargins();
    // With an average character of 7 pixels the measure is 490: a longest line of 300 asks for 302
    // plus margins, while one of 800 is held at 492 plus margins and wraps.
    label.setMinimumWidth(std::min(longest, measure) + margins.left() + margins.right() + 2 * label.margin() +
                          2);
}

void Dialog::FitToText() {
    constexpr int kTitleBarExtras = 140; // icon and three buttons of a common title bar
    m_fitted = true;
    // Every label, the texts without a control id too.
    for (QLabel* label : findChildren<QLabel*>())
        FitLabel(*label);
    if (!isWindow())
        return;
    QFont titleFont = font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarExtras;
    setMinimumWidth(std::max(minimumWidth(), titleWidth));
    // The labels' new minimum widths must reach the layout before adjustSize asks it for a size.
    if (layout())
        layout()->activate();
    adjustSize();
}

namespace {

// While a modal dialog is up, F1 is its help wherever the key lands: the window system may still
// hand keys to the window the dialog blocks (a pop-up menu that opened the dialog gives the focus
// back there as it closes), where the dialog's own F1 would never run. The shortcut test comes
// before the key press and reaches the application even for a blocked window; the press follows.
class ModalHelpKey : public QObject {
public:
    ModalHelpKey(QWidget& dialog, std::function<void()> help) : m_dialog(dialog), m_help(std::move(help)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ModalHelpKey() override { QCoreApplication::instance()->removeEventFilter(this); }
    ModalHelpKey(const ModalHelpKey&) = delete;
    ModalHelpKey& operator=(const ModalHelpKey&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // A message box or a dialog of its own over the dialog answers its own F1.
        QWidget* modal = QApplication::activeModalWidget();
        if ((key->key() != Qt::Key_F1 && key->key() != Qt::Key_Help) || key->modifiers() != Qt::NoModifier ||
            (modal && modal != &m_dialog))
            return false;
        // One help per press: the press after its shortcut test only ends it.
        if (type == QEvent::KeyPress && std::exchange(m_tested, false))
            return true;
        // One press of F1 arrives as ShortcutOverride, which sets the flag and runs the help, then
        // as KeyPress, which clears it and is swallowed. A KeyPress that came without a shortcut
        // test finds the flag clear and runs the help itself.
        m_tested = type == QEvent::ShortcutOverride;
        // An accepted ShortcutOverride tells Qt not to treat the key as a shortcut, so the
        // dialog's own F1 action does not run the help a second time.
        event->accept();
        m_help();
        return true;
    }

private:
    QWidget& m_dialog;
    std::function<void()> m_help;
    bool m_tested = false;
};

} // namespace

// Shows nothing itself: the installed hook gets the request and either calls ExecModal or works
// the controls directly. The controls are built and loaded before that, so a script finds them
// filled.
int Dialog::DoModal() {
    Initialise();
    core::ModalRequest request;
    request.kind = core::ModalKind::Dialog;
    request.caption = m_title;
    request.text = m_title;
    request.dialogId = m_templateId;
    request.dialog = this;
    ModalHelpKey help(*this, [this] { Guard("dialog help", [&] { OnHelpKey(); }); });
    return core::RunModal(request);
}

int Dialog::ExecModal() {
    // OnInitDialog, or the hook before this call, may have ended the dialog already; exec would
    // open it again and wait.
    if (m_ended)
        return m_result;
    ModalScope modal;
    setWindowModality(Qt::ApplicationModal);
    int result = exec();
    // exec can also return without EndDialog, for instance when the dialog is merely hidden; then
    // its own code is the answer.
    return m_ended ? m_result : result;
}

void Dialog::AddHelpKey() {
    // Added once, though Initialise runs for each showing: a second action with the same key would
    // make the shortcut ambiguous, and neither would trigger.
    if (m_helpKey || !isWindow())
        return;
    m_helpKey = true;
    // The main window's F1 does not reach a window of its own, least of all a modal one.
    auto* help = new QAction(this);
    help->setShortcuts({QKeySequence(Qt::Key_F1), QKeySequence(Qt::Key_Help)});
    help->setShortcutContext(Qt::WindowShortcut);
    addAction(help);
    connect(help, &QAction::triggered, this, [this] { Guard("dialog help", [&] { OnHelpKey(); }); });
}

void Dialog::OnHelpKey() {
    const int help = static_cast<int>(ids::ID_HELP);
    // isHidden rather than !isVisible: while the dialog itself is not on screen, as in a scripted
    // run, its children are not visible either, yet only a button hidden by itself should be
    // passed over.
    if (const Entry* e = Find(help); e && e->widget->isEnabled() && !e->widget->isHidden()) {
        ClickButton(help);
        return;
    }
    // As a context request, so that a topic the program has set for what is up takes its place.
    ShowHelp(m_helpTopic, HELP_CONTEXT);
}

bool Dialog::Create() {
    // EndDialog hides the dialog but leaves m_created set, so visibility is asked too; a dialog
    // closed that way can be created again.
    if (m_created && isVisible())
        return false;
    Initialise();
    m_created = true;
    if (!m_ended)
        show();
    return true;
}

void Dialog::DestroyWindow() {
    m_created = false;
    hide();
}

void Dialog::EndDialog(int result) {
    m_ended = true;
    m_result = result;
    // The base done hides the dialog and ends exec. accept and reject would not do here, since
    // they are overridden to run OnOK and OnCancel, which come back to EndDialog.
    QDialog::done(result);
}

bool Dialog::UpdateData(bool save) {
    DataExchange dx(*this, save);
    // Kept and put back rather than set to false, so an UpdateData called while another load is
    // running does not end that load's quiet state.
    bool loading = m_loading;
    m_loading = !save;
    DoDataExchange(dx);
    m_loading = loading;
    return !dx.Failed();
}

bool Dialog::OnInitDialog() {
    // An override that wants its variables shown must call this base version or UpdateData(false)
    // itself, after filling any list that a selection refers to. Initialise ignores the answer.
    UpdateData(false);
    return true;
}

void Dialog::DoDataExchange(DataExchange&) {}

void Dialog::OnOK() {
    if (UpdateData(true))
        EndDialog(IDOK);
}

void Dialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void Dialog::OnButton(int id) {
    auto it = m_handlers.find(id);
    if (it != m_handlers.end() && it->second)
        it->second();
}

void Dialog::OnControlChanged(int) {}

void Dialog::Changed(int id) {
    Guard("dialog control", [&] { OnControlChanged(id); });
}

void Dialog::accept() {
    Guard("dialog OK", [&] { OnOK(); });
}

// Escape and the window's close button arrive here through QDialog; if an override of OnCancel
// does not call EndDialog, the dialog stays up.
void Dialog::reject() {
    Guard("dialog cancel", [&] { OnCancel(); });
}

QAbstractButton* Dialog::ButtonOfLetter(const QKeyEvent& key) const {
    if (key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier) ||
        IsTextField(focusWidget()))
        return nullptr;
    for (const Entry& e : m_entries) {
        if (e.kind != ControlKind::Button && e.kind != ControlKind::DefaultButton)
            continue;
        auto* button = static_cast<QAbstractButton*>(e.widget);
        // For "&Yes" the button's shortcut is Alt+Y; only its key part, Y, is compared, since Alt
        // was ruled out above.
        const QKeySequence access = button->shortcut();
        if (!access.isEmpty() && access[0].key() == key.key() && button->isEnabled() && !button->isHidden())
            return button;
    }
    return nullptr;
}

// Reached by the keys the focused control did not take: a text field takes its letters itself.
void Question::keyPressEvent(QKeyEvent* event) {
    if (QAbstractButton* button = ButtonOfLetter(*event)) {
        button->click();
        return;
    }
    Dialog::keyPressEvent(event);
}

bool Dialog::ClickButton(int id) {
    // An id without a control passes the test below, so a script can press Cancel in a dialog
    // whose table has no Cancel button.
    const Entry* e = Find(id);
    if (e && (!e->widget->isEnabled() || e->widget->isHidden()))
        return false;
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
    else
        OnButton(id);
    return true;
}

bool Dialog::BrowseFile(int id) {
    const Entry* e = Find(id);
    if (!e || e->kind != ControlKind::FileEdit || !e->widget->isEnabled())
        return false;
    // The search cannot fail: Build adds one entry for each spec in table order, so the first
    // entry and the first spec with this id belong together.
    auto spec =
        std::find_if(m_specs.begin(), m_specs.end(), [id](const ControlSpec& s) { return s.id == id; });
    FileDialog dialog(true, spec->defaultExt, GetItemText(id), FD_HIDEREADONLY | FD_FILEMUSTEXIST,
                      spec->filter);
    if (dialog.DoModal() != IDOK)
        return false;
    SetItemText(id, dialog.GetPathName());
    // SetItemText does not fire textEdited, so the change is reported by hand, as if the user had
    // typed the path.
    Changed(id);
    return true;
}

void Dialog::SetButtonHandler(int id, std::function<void()> handler) {
    m_handlers[id] = std::move(handler);
}

QWidget* Dialog::Item(int id) const {
    const Entry* e = Find(id);
    return e ? e->widget : nullptr;
}

void Dialog::SetItemText(int id, const std::string& text) {
    QWidget* w = Item(id);
    QString t = ToQString(text);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(t);
        // A text set after the dialog was fitted needs the room for its lines too.
        if (m_fitted)
            FitLabel(*label);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(t);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(t);
    else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A fixed combo can only show one of its items: the text is matched without regard to
        // case, and one not in the list clears the selection (index -1).
        if (combo->isEditable())
            combo->setEditText(t);
        else
            combo->setCurrentIndex(combo->findText(t, Qt::MatchFixedString));
    }
}

std::string Dialog::GetItemText(int id) const {
    QWidget* w = Item(id);
    if (auto* label = qobject_cast<QLabel*>(w))
        return FromQString(label->text());
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return FromQString(edit->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return FromQString(button->text());
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return FromQString(combo->currentText());
    if (auto* list = qobject_cast<QListWidget*>(w))
        return list->currentItem() ? FromQString(list->currentItem()->text()) : std::string();
    return {};
}

void Dialog::SetCheck(int id, int state) {
    if (auto* check = qobject_cast<QCheckBox*>(Item(id))) {
        // A box must allow three states before it can show the third; the setting stays on
        // afterwards, so the user can then reach it by clicking too.
        if (state == 2)
            check->setTristate(true);
        check->setCheckState(state == 2 ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
    } else if (auto* radio = qobject_cast<QRadioButton*>(Item(id))) {
        QButtonGroup* group = radio->group();
        // An exclusive group would keep its checked button checked, so exclusion is dropped for
        // clearing; for checking it stays on and unchecks the others.
        if (group)
            group->setExclusive(state == 0 ? false : true);
        radio->setChecked(state != 0);
        if (group)
            group->setExclusive(true);
    }
}

int Dialog::GetCheck(int id) const {
    if (auto* check = qobject_cast<QCheckBox*>(Item(id)))
        return check->checkState() == Qt::PartiallyChecked ? 2 : check->isChecked() ? 1 : 0;
    if (auto* radio = qobject_cast<QRadioButton*>(Item(id)))
        return radio->isChecked() ? 1 : 0;
    return 0;
}

void Dialog::SetSelection(int id, int index) {
    bool loading = m_loading;
    m_loading = true;
    if (auto* combo = qobject_cast<QComboBox*>(Item(id)))
        combo->setCurrentIndex(index);
    else if (auto* list = qobject_cast<QListWidget*>(Item(id)))
        list->setCurrentRow(index);
    m_loading = loading;
}

int Dialog::GetSelection(int id) const {
    if (auto* combo = qobject_cast<QComboBox*>(Item(id)))
        return combo->currentIndex();
    if (auto* list = qobject_cast<QListWidget*>(Item(id)))
        return list->currentRow();
    return -1;
}

void Dialog::SetItems(int id, const std::vector<std::string>& items) {
    bool loading = m_loading;
    // Clearing a list with a selected row changes the selection, which must not reach
    // OnControlChanged as the user's doing.
    m_loading = true;
    if (auto* combo = qobject_cast<QComboBox*>(Item(id))) {
        combo->clear();
        for (const std::string& item : items)
            combo->addItem(ToQString(item));
    } else if (auto* list = qobject_cast<QListWidget*>(Item(id))) {
        list->clear();
        for (const std::string& item : items)
            list->addItem(ToQString(item));
    }
    m_loading = loading;
}

void Dialog::AddItem(int id, const std::string& item) {
    if (auto* combo = qobject_cast<QComboBox*>(Item(id)))
        combo->addItem(ToQString(item));
    else if (auto* list = qobject_cast<QListWidget*>(Item(id)))
        list->addItem(ToQString(item));
}

std::vector<std::string> Dialog::GetItems(int id) const {
    std::vector<std::string> items;
    if (auto* combo = qobject_cast<QComboBox*>(Item(id)))
        for (int i = 0; i < combo->count(); ++i)
            items.push_back(FromQString(combo->itemText(i)));
    else if (auto* list = qobject_cast<QListWidget*>(Item(id)))
        for (int i = 0; i < list->count(); ++i)
            items.push_back(FromQString(list->item(i)->text()));
    return items;
}

// A file edit's browse button goes with its edit.
QWidget* Dialog::Outer(int id) const {
    const Entry* e = Find(id);
    if (!e)
        return nullptr;
    return e->kind == ControlKind::FileEdit ? e->widget->parentWidget() : e->widget;
}

void Dialog::EnableItem(int id, bool enable) {
    if (QWidget* w = Outer(id))
        w->setEnabled(enable);
}

bool Dialog::IsItemEnabled(int id) const {
    QWidget* w = Item(id);
    // Asking the edit of a file edit works too: a widget in a disabled parent counts as disabled.
    return w && w->isEnabled();
}

void Dialog::ShowItem(int id, bool show) {
    if (QWidget* w = Outer(id))
        w->setHidden(!show);
}

bool Dialog::IsItemShown(int id) const {
    // Asks the box of a file edit, not the edit: hiding a parent does not set isHidden on its
    // children.
    QWidget* w = Outer(id);
    return w && !w->isHidden();
}

void Dialog::SetRange(int id, int low, int high) {
    if (auto* bar = qobject_cast<QProgressBar*>(Item(id)))
        bar->setRange(low, high);
}

void Dialog::SetPos(int id, int pos) {
    // QProgressBar ignores a value outside its range, so set the range first when both change.
    if (auto* bar = qobject_cast<QProgressBar*>(Item(id)))
        bar->setValue(pos);
}

int Dialog::GetPos(int id) const {
    auto* bar = qobject_cast<QProgressBar*>(Item(id));
    return bar ? bar->value() : 0;
}

void Dialog::FocusItem(int id) {
    QWidget* w = Item(id);
    if (!w)
        return;
    w->setFocus();
    // A field's text is offered for replacing, as the Tab key offers it.
    auto* combo = qobject_cast<QComboBox*>(w);
    if (auto* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(w))
        edit->selectAll();
}

std::function<int(core::ModalRequest&)> PressDialogButton(int button, std::function<void(Dialog&)> fill) {
    return [button, fill = std::move(fill)](core::ModalRequest& request) {
        auto* dialog = static_cast<Dialog*>(request.dialog);
        if (!dialog)
            throw std::logic_error("dialog request without a dialog");
        if (fill)
            fill(*dialog);
        // fill may have ended the dialog itself, for instance by pressing a button through
        // ClickButton.
        if (button != 0 && !dialog->IsEnded())
            dialog->ClickButton(button);
        // Still open means neither fill nor the press ended it, for example because a value broke
        // its limit or the button was disabled. Throwing stops a script from going on without a
        // result.
        if (!dialog->IsEnded())
            throw std::logic_error(core::Format("dialog \"%s\" stayed open", dialog->Title().c_str()));
        return dialog->Result();
    };
}

} // namespace platform::ui

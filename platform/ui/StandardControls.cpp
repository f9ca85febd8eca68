/*
 * Paints and edits grid cells through interchangeable controls, which MakeStandardControl creates
 * by id. A cell at rest is drawn from its CellStyle alone; for editing, CreateEditor builds a
 * widget, Load fills it from the style, Begin applies the text that started the edit, and Value
 * turns the widget's state back into the cell's string. CreateEditor has to come first, because
 * the others work on the widget pointers it sets. User changes are reported through UserModified,
 * while values put in by the program are not; combo boxes can also hold a typed choice back until
 * Commit, and check lists write to the grid at once.
 */
#include "platform/ui/StandardControls.h"

#include "platform/core/Text.h"
#include "platform/ui/CellStyle.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>

namespace platform::ui {

namespace {

constexpr int kArrowWidth = 16;
// The spin and browse widths size both the painted buttons and the live ones made in CreateEditor,
// so a button keeps its width when the cell opens for editing.
constexpr int kSpinWidth = 14;
constexpr int kBrowseWidth = 18;

void DrawButton(const CellPaint& paint, const QRect& rect, bool pressed) {
    QStyleOptionButton option;
    option.rect = rect;
    option.palette = *paint.palette;
    option.state = QStyle::State_Enabled | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
    QApplication::style()->drawControl(QStyle::CE_PushButtonBevel, &option, paint.painter);
}

// The arrow is inset by 2 pixels on each side so that it stays within the bevel drawn under it.
void DrawArrowButton(const CellPaint& paint, const QRect& rect, QStyle::PrimitiveElement arrow,
                     bool pressed) {
    DrawButton(paint, rect, pressed);
    QStyleOption option;
    option.rect = rect.adjusted(2, 2, -2, -2);
    option.palette = *paint.palette;
    option.state = QStyle::State_Enabled;
    QApplication::style()->drawPrimitive(arrow, &option, paint.painter);
}

void FillInterior(const CellPaint& paint) {
    paint.painter->fillRect(
        paint.rect, ToQColor(paint.style->interior, *paint.palette, paint.palette->color(QPalette::Base)));
}

// QRect::right() is left + width - 1, hence the + 1. For a cell at 0 that is 100 wide, right() is
// 99 and a strip of 16 starts at 84, covering 84 to 99.
QRect RightStrip(const QRect& cell, int width) {
    return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
}

Qt::Alignment EditAlignment(const CellStyle& style) {
    switch (style.align) {
    case CellAlign::Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case CellAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A combo box with two hooks for ComboControl. Since showPopup is overridden, beforePopup runs
// whether the list is opened by the mouse, by a key or by DropDown, and typed gets a key before
// QComboBox applies its own search to it.
class GridCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;
    // A key typed into the closed list; answers whether it was taken.
    std::function<bool(QKeyEvent&)> typed;

    void showPopup() override {
        if (beforePopup)
            Guard("drop-down", beforePopup);
        QComboBox::showPopup();
    }

    // The open list's own frame takes Return as it is asked whether the key is a shortcut, which
    // comes before the key itself and is never kept: Return would pick what is highlighted before
    // the letters typed ahead of it while the line was busy had moved the highlight. The key
    // itself picks, in its turn (ComboControl::PopupKey).
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && watched == view()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                event->accept();
                return true;
            }
        }
        return QComboBox::eventFilter(watched, event);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (typed && GuardResult("drop-down keys", true, [&] { return typed(*event); })) {
            event->accept();
            return;
        }
        QComboBox::keyPressEvent(event);
    }
};

} // namespace

// ---- EditControl

bool EditControl::CanActivate(const CellStyle& style) const {
    return !style.readOnly;
}

QLineEdit* EditControl::MakeLineEdit(QWidget* parent) {
    m_line = new QLineEdit(parent);
    m_line->setFrame(false);
    // textEdited fires for the user's typing but not for setText, so Load and SetValue can fill
    // the line without marking the cell as modified. The line itself is the context object, which
    // ends the connection when the widget is destroyed.
    QObject::connect(m_line, &QLineEdit::textEdited, m_line, [this] { UserModified(); });
    return m_line;
}

QWidget* EditControl::CreateEditor(QWidget* parent) {
    return MakeLineEdit(parent);
}

void EditControl::Load(const CellStyle& style) {
    m_line->setText(ToQString(style.value));
    m_line->setAlignment(EditAlignment(style));
}

// Without typed text the old value is kept and selected, so the next key replaces it. With typed
// text the value is replaced straight away; setText emits no textEdited, so the change has to be
// reported here.
void EditControl::Begin(const QString& typed) {
    if (typed.isEmpty()) {
        m_line->selectAll();
        return;
    }
    m_line->setText(typed);
    UserModified();
}

std::string EditControl::Value(const CellStyle&) const {
    return FromQString(m_line->text());
}
std::string EditControl::Text() const {
    return FromQString(m_line->text());
}
void EditControl::SetValue(const std::string& value, const CellStyle&) {
    m_line->setText(ToQString(value));
}

// ---- BrowseEditControl

QWidget* BrowseEditControl::CreateEditor(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLineEdit* line = MakeLineEdit(box);
    auto* button = new QToolButton(box);
    button->setText(QStringLiteral("..."));
    button->setFixedWidth(kBrowseWidth);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // The button takes no focus, so a click on it leaves the caret in the line.
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QToolButton::clicked, button,
                     [this] { Guard("browse", [&] { OnButton(0); }); });
    layout->addWidget(line);
    layout->addWidget(button);
    // Focus given to the box goes on to the line, so whoever focuses the editor need not know that
    // it is a composite.
    box->setFocusProxy(line);
    return box;
}

void BrowseEditControl::Paint(const CellPaint& paint) const {
    FillInterior(paint);
    QRect button = ButtonRect(paint.rect, 0);
    // The text gets the cell less the button's width, so a long value does not run under the
    // button.
    DrawText(paint, paint.rect.adjusted(0, 0, -button.width(), 0), DisplayText(*paint.style));
    DrawButton(paint, button, paint.pressedButton == 0);
    paint.painter->setPen(paint.palette->color(QPalette::ButtonText));
    paint.painter->drawText(button, Qt::AlignCenter, QStringLiteral("..."));
}

int BrowseEditControl::ButtonCount(const CellStyle&) const {
    return 1;
}
QRect BrowseEditControl::ButtonRect(const QRect& cell, int) const {
    return RightStrip(cell, kBrowseWidth);
}
void BrowseEditControl::OnButton(int) {
    NotifyButtonClicked();
}

// ---- PushButtonControl

void PushButtonControl::Paint(const CellPaint& paint) const {
    // The interior is filled first because the button is inset by a pixel on each side and leaves
    // a border of the cell's colour around it.
    FillInterior(paint);
    QRect button = ButtonRect(paint.rect, 0);
    DrawButton(paint, button, paint.pressedButton == 0);
    paint.painter->setFont(paint.font);
    // A caption given a colour (a command greyed where it cannot run) keeps it.
    paint.painter->setPen(
        ToQColor(paint.style->textColour, *paint.palette, paint.palette->color(QPalette::ButtonText)));
    paint.painter->drawText(button.adjusted(3, 0, -3, 0), Qt::AlignCenter | Qt::TextSingleLine,
                            ToQString(DisplayText(*paint.style)));
}

QSize PushButtonControl::SizeHint(const CellStyle& style, const QFont& font, int width) const {
    // The button is the whole cell: only its caption and frame count.
    return ContentSize(style, font, width) + QSize(12, 6);
}

int PushButtonControl::ButtonCount(const CellStyle&) const {
    return 1;
}
QRect PushButtonControl::ButtonRect(const QRect& cell, int) const {
    return cell.adjusted(1, 1, -1, -1);
}
void PushButtonControl::OnButton(int) {
    NotifyButtonClicked();
}

// Space does the same as a click on the button; the true result says that the key was used.
bool PushButtonControl::OnSpace() {
    NotifyButtonClicked();
    return true;
}

// ---- ComboControl

std::vector<std::string> ComboControl::SplitChoices(const std::string& choices) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < choices.size()) {
        size_t end = choices.find('\n', start);
        if (end == std::string::npos)
            end = choices.size();
        std::string line = choices.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> ComboControl::Entries(const CellStyle& style) const {
    return SplitChoices(style.choices);
}

// Finds the entry to highlight, or -1. FindText searches by text in either state and ShowText only
// while active; otherwise the text is read as an index, so "3" means entry 2 with OneBased. The
// range check at the end covers numbers that point outside the list.
int ComboControl::EntryToSelect(const std::vector<std::string>& entries, const std::string& text,
                                bool active) const {
    auto byText = [&] {
        // An exact match anywhere in the list wins over a prefix match. With entries "Northern"
        // and "North", the text "North" gives 1, where a prefix search alone would stop at 0.
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == text)
                return static_cast<int>(i);
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].compare(0, text.size(), text) == 0)
                return static_cast<int>(i);
        return -1;
    };
    int index = -1;
    if ((active && (m_flags & (FindText | ShowText))) || (!active && (m_flags & FindText)))
        index = byText();
    else if (m_flags & ZeroBased)
        index = std::atoi(text.c_str());
    else if (m_flags & OneBased)
        index = std::atoi(text.c_str()) - 1;
    else
        index = byText();
    return index >= 0 && index < static_cast<int>(entries.size()) ? index : -1;
}

// An empty value selects nothing instead of being read as 0. The index is not checked against the
// number of entries here; Select does that for lists.
int ComboControl::IndexOfValue(const std::string& value) const {
    if (m_flags & ZeroBased)
        return value.empty() ? -1 : std::atoi(value.c_str());
    if (m_flags & OneBased)
        return value.empty() ? -1 : std::atoi(value.c_str()) - 1;
    return m_combo ? m_combo->findText(ToQString(value), Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
}

// Turns a stored index into its line of the choices: with OneBased, value "2" and choices
// "A\nB\nC", the index is 1 and "B" is shown. An index outside the list shows the raw value, so
// the cell does not look empty while it holds something.
std::string ComboControl::DisplayText(const CellStyle& style) const {
    if (!(m_flags & (ZeroBased | OneBased)) || style.value.empty())
        return style.value;
    int index = std::atoi(style.value.c_str()) - ((m_flags & OneBased) ? 1 : 0);
    std::vector<std::string> lines = SplitChoices(style.choices);
    return index >= 0 && index < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(index)]
                                                                : style.value;
}

void ComboControl::Paint(const CellPaint& paint) const {
    FillInterior(paint);
    QRect button = ButtonRect(paint.rect, 0);
    DrawText(paint, paint.rect.adjusted(0, 0, -button.width(), 0), DisplayText(*paint.style));
    DrawArrowButton(paint, button, QStyle::PE_IndicatorArrowDown, paint.pressedButton == 0);
}

int ComboControl::ButtonCount(const CellStyle&) const {
    return 1;
}
QRect ComboControl::ButtonRect(const QRect& cell, int) const {
    return RightStrip(cell, kArrowWidth);
}

void ComboControl::OnButton(int) {
    // The cell has to be active before DropDown, which does nothing without a live combo. If
    // activation is refused, the list stays closed.
    if (GetGrid() && GetGrid()->ActivateCurrentCell())
        DropDown();
}

bool ComboControl::CanActivate(const CellStyle& style) const {
    return !style.readOnly;
}

QWidget* ComboControl::CreateEditor(QWidget* parent) {
    auto* combo = new GridCombo(parent);
    m_combo = combo;
    combo->setEditable(IsEditable());
    if (IsEditable())
        combo->setCompleter(nullptr); // typed text stays as typed
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFrame(false);
    combo->beforePopup = [this] { BeforePopup(); };
    combo->typed = [this](QKeyEvent& key) { return TypeAhead(key); };
    // The drop-down is made now, so the grid sees its keys; the combo sees them before its frame.
    combo->view()->installEventFilter(combo);
    // activated is the signal for a choice by the user, and m_loading silences it while the
    // program is filling or selecting. PickHighlighted emits it by hand, so keyboard picks are
    // reported along this same path.
    QObject::connect(combo, &QComboBox::activated, combo, [this] {
        if (!m_loading)
            UserModified();
    });
    // Only an editable combo has a line edit. Its typing is reported separately because it need
    // not choose an entry.
    if (QLineEdit* line = combo->lineEdit())
        QObject::connect(line, &QLineEdit::textEdited, line, [this] { UserModified(); });
    return combo;
}

void ComboControl::Select(const std::string& value, const CellStyle& style) {
    m_loading = true;
    // The order matters: setCurrentIndex overwrites the edit text, so the value is written after
    // it. A value that is not among the entries therefore still appears as it is stored.
    if (IsEditable()) {
        m_combo->setCurrentIndex(IndexOfValue(value));
        m_combo->setEditText(ToQString(value));
    } else {
        int index = IndexOfValue(value);
        // An index past the end selects nothing, and the placeholder then shows what the painted
        // cell would show. Value and Text rely on this state to keep and display a value the list
        // does not contain.
        m_combo->setCurrentIndex(index < m_combo->count() ? index : -1);
        CellStyle shown = style;
        shown.value = value;
        m_combo->setPlaceholderText(ToQString(DisplayText(shown)));
    }
    m_loading = false;
}

void ComboControl::Load(const CellStyle& style) {
    // Search text and a held choice belong to the previous edit and must not carry over into this
    // one.
    m_search.Reset();
    m_held = false;
    m_loading = true;
    m_combo->clear();
    for (const std::string& entry : Entries(style))
        m_combo->addItem(ToQString(entry));
    m_loading = false;
    // Kept for two uses: Value returns it when no entry is selected, and Commit compares against
    // it to see whether typing changed anything.
    m_loadedValue = style.value;
    Select(style.value, style);
}

void ComboControl::Begin(const QString& typed) {
    if (!IsEditable())
        return; // a list is searched by the key (BeginTyping)
    if (typed.isEmpty()) {
        m_combo->lineEdit()->selectAll();
        return;
    }
    m_combo->setEditText(typed);
    UserModified();
}

std::string ComboControl::Value(const CellStyle&) const {
    if (IsEditable())
        return FromQString(m_combo->currentText());
    // With no entry selected the loaded value goes back unchanged, so opening and closing a cell
    // does not destroy an index outside the list. Otherwise the position is written in the cell's
    // own base: row 2 gives "2", or "3" with OneBased.
    int index = m_combo->currentIndex();
    if (index < 0)
        return m_loadedValue;
    return core::Format("%d", index + ((m_flags & OneBased) ? 1 : 0));
}

std::string ComboControl::Text() const {
    if (!IsEditable() && m_combo->currentIndex() < 0)
        return FromQString(m_combo->placeholderText());
    return FromQString(m_combo->currentText());
}

void ComboControl::BeginTyping(const QKeyEvent& key) {
    if (IsEditable())
        Begin(key.text());
    else
        TypeAhead(key);
}

// A name typed into a list, closed or open, chooses the entry it begins with (KeyboardSearch). Open,
// the entry is highlighted and Return or Tab picks it. Closed, it is shown and the cell marked
// modified, but the grid is told only as the edit is stored (Commit): the entries the name passes
// on its way, and one it chose before Escape, are never written.
bool ComboControl::TypeAhead(const QKeyEvent& key) {
    // False leaves the key to the caller's normal handling. Once the search has taken a key the
    // answer is true even if no entry matches, so the same key does not also start the combo's own
    // search.
    if (IsEditable() || !m_combo || !m_search.Takes(key))
        return false;
    QAbstractItemView* view = m_combo->view();
    const bool open = view->isVisible();
    // Open, the search starts from the highlighted row, which can differ from the combo's current
    // index until the entry is picked.
    const int current = open ? view->currentIndex().row() : m_combo->currentIndex();
    const int row =
        m_search.Find(key, current, *m_combo->model(), m_combo->modelColumn(), m_combo->rootModelIndex());
    if (row < 0 || row == current)
        return true;
    if (open) {
        view->setCurrentIndex(
            m_combo->model()->index(row, m_combo->modelColumn(), m_combo->rootModelIndex()));
    } else {
        m_combo->setCurrentIndex(row);
        // SetModified marks the edit as changed, while m_held postpones UserModified until Commit.
        // With UserModified here, each entry passed while typing a name would be reported.
        m_held = true;
        SetModified();
    }
    return true;
}

void ComboControl::Commit() {
    // A name that came back to the entry the cell holds changed nothing.
    const CellStyle* style = CurrentStyle();
    // exchange clears the flag whatever the comparison says, so a held choice is reported once at
    // most. If the cell held "2" and typing moved to row 4 of a zero-based list, Value gives "4"
    // and the change is reported.
    if (std::exchange(m_held, false) && style && Value(*style) != m_loadedValue)
        UserModified();
}

void ComboControl::SetValue(const std::string& value, const CellStyle& style) {
    m_held = false; // what the program puts in replaces what was typed
    m_loadedValue = value;
    Select(value, style);
}

void ComboControl::BeforePopup() {
    const CellStyle* style = CurrentStyle();
    if (!style)
        return;
    // The texts are read back from the combo, so the index found fits the rows it actually shows.
    std::vector<std::string> entries;
    for (int i = 0; i < m_combo->count(); ++i)
        entries.push_back(FromQString(m_combo->itemText(i)));
    // Index lists without ShowText are matched by number, the others by the text on show.
    // EntryToSelect applies the same flags, so the kind of text passed here has to agree with the
    // branch it takes there.
    bool byIndexText = (m_flags & (ZeroBased | OneBased)) && !(m_flags & ShowText);
    int index = EntryToSelect(entries, byIndexText ? Value(*style) : Text(), true);
    if (index >= 0) {
        // Moving to the entry before the list opens is not a choice by the user, so it runs under
        // m_loading.
        m_loading = true;
        m_combo->setCurrentIndex(index);
        m_loading = false;
    }
}

void ComboControl::DropDown() {
    if (m_combo && IsActive())
        m_combo->showPopup();
}

// Return and Enter pick the highlighted entry, as a click on it does: the grid is told at once.
void ComboControl::PickHighlighted() {
    const QModelIndex index = m_combo->view()->currentIndex();
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEnabled))
        return;
    // The row is taken before the popup is hidden and the current index moves.
    const int row = index.row();
    m_combo->hidePopup();
    if (row != m_combo->currentIndex())
        m_combo->setCurrentIndex(row);
    else if (IsEditable())
        m_combo->setEditText(m_combo->itemText(row));
    // The activated signal below reports the change at once; a flag left set could make Commit
    // report it a second time.
    m_held = false;
    emit m_combo->activated(row);
    emit m_combo->textActivated(m_combo->itemText(row));
}

bool ComboControl::PopupKey(QKeyEvent& event) {
    // The search goes first so that a space inside a name, as in "New York", can be part of it.
    // Keys it does not take reach the switch.
    if (TypeAhead(event))
        return true;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        PickHighlighted();
        return true;
    case Qt::Key_Space:
        // A space that goes on no name: the list's own search, a second name, never sees it.
        return !IsEditable() && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Tab takes the highlighted entry and moves on like Tab in the grid.
        int index = m_combo->view()->currentIndex().row();
        m_combo->hidePopup();
        // Tab reports a change only if the highlight differs from the current entry; tabbing out
        // of an untouched list modifies nothing.
        if (index >= 0 && index != m_combo->currentIndex()) {
            m_combo->setCurrentIndex(index);
            m_held = false;
            UserModified();
        }
        // The popup is closed before the key is sent on to the combo, so that Tab moves from the
        // cell and not within the list.
        ForwardKey(m_combo, event);
        return true;
    }
    default:
        return false;
    }
}

void ComboControl::End() {
    // A choice still held at this point is dropped without being reported; Commit is where it
    // would have been.
    m_held = false;
    if (m_combo && m_combo->view()->isVisible())
        m_combo->hidePopup();
}

// ---- CheckListControl

class CheckListControl::Editor : public QWidget {
public:
    Editor(CheckListControl& control, QWidget* parent) : QWidget(parent), m_control(control) {
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(true);
    }
    void SetSummary(const QString& summary) {
        m_summary = summary;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Base));
        QRect arrow = RightStrip(rect(), kArrowWidth);
        p.setPen(palette().color(QPalette::Text));
        p.drawText(rect().adjusted(3, 0, -arrow.width() - 3, 0), Qt::AlignLeft | Qt::AlignVCenter, m_summary);
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = arrow;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p);
        QStyleOption a;
        a.initFrom(this);
        a.rect = arrow.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &a, &p);
    }
    void mousePressEvent(QMouseEvent*) override {
        Guard("check list", [&] { m_control.DropDown(); });
    }

private:
    CheckListControl& m_control;
    QString m_summary;
};

// The first line of the choices is the caption and the lines after it are the items. The cell
// shows the caption, whatever is ticked.
std::string CheckListControl::DisplayText(const CellStyle& style) const {
    std::vector<std::string> lines = ComboControl::SplitChoices(style.choices);
    return lines.empty() ? std::string() : lines.front();
}

void CheckListControl::Paint(const CellPaint& paint) const {
    FillInterior(paint);
    QRect button = ButtonRect(paint.rect, 0);
    DrawText(paint, paint.rect.adjusted(0, 0, -button.width(), 0), DisplayText(*paint.style));
    DrawArrowButton(paint, button, QStyle::PE_IndicatorArrowDown, paint.pressedButton == 0);
}

int CheckListControl::ButtonCount(const CellStyle&) const {
    return 1;
}
QRect CheckListControl::ButtonRect(const QRect& cell, int) const {
    return RightStrip(cell, kArrowWidth);
}

void CheckListControl::OnButton(int) {
    if (GetGrid() && GetGrid()->ActivateCurrentCell())
        DropDown();
}

bool CheckListControl::CanActivate(const CellStyle& style) const {
    return !style.readOnly;
}

QWidget* CheckListControl::CreateEditor(QWidget* parent) {
    m_editor = new Editor(*this, parent);
    m_list = new QListWidget(m_editor);
    // The popup flag makes the list a top-level window that can extend past the cell, while the
    // editor stays its parent and deletes it.
    m_list->setWindowFlags(Qt::Popup);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(m_list, &QListWidget::itemClicked, m_list, [this](QListWidgetItem* item) {
        Guard("check list", [&] { Toggle(m_list->row(item)); });
    });
    return m_editor;
}

void CheckListControl::Load(const CellStyle& style) {
    Restyle(style);
}

// Reads the value as a decimal bit mask, bit i for item i. With choices "Days\nMon\nTue\nWed" and
// value "5", bits 0 and 2 are set, so Mon and Wed are ticked.
void CheckListControl::Restyle(const CellStyle& style) {
    m_mask = std::strtoul(style.value.c_str(), nullptr, 10);
    std::vector<std::string> lines = ComboControl::SplitChoices(style.choices);
    m_editor->SetSummary(ToQString(lines.empty() ? std::string() : lines.front()));
    int items = lines.empty() ? 0 : static_cast<int>(lines.size()) - 1;
    // Surplus items are deleted and the rest reused in place, so refreshing an open list with the
    // same number of items keeps its current row.
    while (m_list->count() > items)
        delete m_list->takeItem(m_list->count() - 1);
    for (int i = 0; i < items; ++i) {
        if (i >= m_list->count())
            m_list->addItem(QString());
        QListWidgetItem* item = m_list->item(i);
        item->setText(ToQString(lines[static_cast<size_t>(i) + 1]));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The limit of 32 keeps the shift within a 32-bit unsigned long. Items beyond it are
        // listed unticked, and Toggle ignores them.
        bool on = i < 32 && (m_mask >> i) & 1UL;
        item->setData(Qt::CheckStateRole, on ? Qt::Checked : Qt::Unchecked);
    }
}

std::string CheckListControl::Value(const CellStyle&) const {
    return core::Format("%lu", m_mask);
}
std::string CheckListControl::Text() const {
    return CurrentStyle() ? DisplayText(*CurrentStyle()) : std::string();
}

void CheckListControl::SetValue(const std::string& value, const CellStyle& style) {
    CellStyle copy = style;
    copy.value = value;
    Restyle(copy);
}

// Toggle has already put each change into the grid, so there is nothing left to store when the
// edit ends.
bool CheckListControl::StoresOnCommit() const {
    return false;
}

void CheckListControl::Toggle(int item) {
    int row = 0, col = 0;
    if (item < 0 || item >= 32 || !IsActive() || !CurrentCell(row, col))
        return;
    // XOR flips just this item's bit: a mask of 5 with item 1 toggled becomes 7, and toggling it
    // again gives 5. The grid receives the new mask before UserModified reports it.
    m_mask ^= 1UL << item;
    GetGrid()->SetValue(row, col, core::Format("%lu", m_mask));
    UserModified();
}

void CheckListControl::DropDown() {
    if (!m_list || !IsActive())
        return;
    // An empty list has no row to measure, so the font's height stands in, and the list is still
    // made one row high. With rows of 18, three items and a frame of 1, the height is 56.
    int rowHeight =
        m_list->sizeHintForRow(0) > 0 ? m_list->sizeHintForRow(0) : m_editor->fontMetrics().height() + 4;
    int width = std::max(m_editor->width(), m_list->sizeHintForColumn(0) + 24);
    m_list->resize(width, rowHeight * std::max(1, m_list->count()) + 2 * m_list->frameWidth());
    // A popup is placed in screen coordinates, so the editor's bottom left corner is mapped to
    // them.
    m_list->move(m_editor->mapToGlobal(QPoint(0, m_editor->height())));
    // Space and Return act on the current row, so there has to be one as soon as the list opens.
    if (m_list->count() > 0 && m_list->currentRow() < 0)
        m_list->setCurrentRow(0);
    m_list->show();
    m_list->setFocus();
}

bool CheckListControl::PopupKey(QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The list stays open after a toggle so that several items can be changed in one go.
        Toggle(m_list->currentRow());
        return true;
    case Qt::Key_Escape:
        // Escape closes the list but takes nothing back, since the toggles made so far are already
        // in the grid.
        m_list->hide();
        m_editor->setFocus();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        m_list->hide();
        m_editor->setFocus();
        ForwardKey(m_editor, event);
        return true;
    default:
        return false;
    }
}

void CheckListControl::End() {
    if (m_list)
        m_list->hide();
}

// ---- SpinEditControl

std::string SpinEditControl::Step(const std::string& text, bool up, const CellStyle& style) const {
    // Answers whether the attribute is set at all, so that a limit of 0 is not confused with no
    // limit.
    auto number = [&](int id, double& out) {
        const std::string& t = style.Attribute(id);
        if (t.empty())
            return false;
        out = std::atof(t.c_str());
        return true;
    };
    double min = 0, max = 0, start = 0;
    bool hasMin = number(CellAttribute::SpinMinimum, min);
    bool hasMax = number(CellAttribute::SpinMaximum, max);
    bool hasStart = number(CellAttribute::SpinStart, start);
    bool wrap = std::atoi(style.Attribute(CellAttribute::SpinWrap).c_str()) != 0;
    double value = hasStart && text.empty() ? start : std::atof(text.c_str());
    if (up) {
        if (hasMax && !(value < max)) {
            if (wrap && hasMin)
                value = min;
        } else {
            value += 1.0;
        }
    } else {
        if (hasMin && !(value > min)) {
            if (wrap && hasMax)
                value = max;
        } else {
            value -= 1.0;
        }
    }
    if (hasMin && value < min)
        value = min;
    if (hasMax && value > max)
        value = max;
    // %g writes whole numbers without decimals, so 3.0 is stored as "3".
    return core::Format("%g", value);
}

QWidget* SpinEditControl::CreateEditor(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLineEdit* line = MakeLineEdit(box);
    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    for (bool up : {true, false}) {
        auto* button = new QToolButton(box);
        button->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        button->setFixedWidth(kSpinWidth);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        button->setFocusPolicy(Qt::NoFocus);
        button->setObjectName(up ? QStringLiteral("up") : QStringLiteral("down"));
        // The live arrows act on pressed, not clicked, which matches ButtonActsOnPress for the
        // painted ones.
        QObject::connect(button, &QToolButton::pressed, button,
                         [this, up] { Guard("spin", [&] { Arrow(up); }); });
        arrows->addWidget(button);
    }
    layout->addWidget(line);
    layout->addLayout(arrows);
    box->setFocusProxy(line);
    return box;
}

void SpinEditControl::Paint(const CellPaint& paint) const {
    FillInterior(paint);
    QRect up = ButtonRect(paint.rect, 0), down = ButtonRect(paint.rect, 1);
    DrawText(paint, paint.rect.adjusted(0, 0, -up.width(), 0), DisplayText(*paint.style));
    DrawArrowButton(paint, up, QStyle::PE_IndicatorArrowUp, paint.pressedButton == 0);
    DrawArrowButton(paint, down, QStyle::PE_IndicatorArrowDown, paint.pressedButton == 1);
}

int SpinEditControl::ButtonCount(const CellStyle&) const {
    return 2;
}

QRect SpinEditControl::ButtonRect(const QRect& cell, int button) const {
    QRect strip = RightStrip(cell, kSpinWidth);
    int half = strip.height() / 2;
    // The lower button takes the odd pixel: a cell 21 high is split into 10 and 11, leaving no gap
    // at the bottom.
    return button == 0 ? QRect(strip.left(), strip.top(), strip.width(), half)
                       : QRect(strip.left(), strip.top() + half, strip.width(), strip.height() - half);
}

bool SpinEditControl::ButtonActsOnPress(int) const {
    return true;
}
void SpinEditControl::OnButton(int button) {
    Arrow(button == 0);
}

// Serves both the painted and the live arrows. A painted arrow can be pressed before the cell is
// open, so the cell is activated first, and IsActive is tested again before the line edit is used.
void SpinEditControl::Arrow(bool up) {
    int row = 0, col = 0;
    if (!CurrentCell(row, col))
        return;
    const CellStyle& style = GetGrid()->Style(row, col);
    if (!style.readOnly && (IsActive() || GetGrid()->ActivateCurrentCell()) && IsActive()) {
        LineEdit()->setText(ToQString(Step(FromQString(LineEdit()->text()), up, style)));
        // setText emits no textEdited, so the edit has to be marked as modified by hand.
        SetModified();
        LineEdit()->selectAll();
    }
    // The click is announced even if the cell is read-only or could not be activated, in which
    // case the value has not changed.
    NotifyButtonClicked();
}

// ---- ProgressControl

std::string ProgressControl::Caption(const std::string& format, long value) {
    // Only "%ld", "%d" and "%%" are understood; the format is never handed to printf.
    std::string out;
    // Each branch skips the rest of its specifier and the loop steps over the last character.
    // "%ld%% done" with 40 gives "40% done". An unknown specifier keeps its '%' and the next pass
    // copies the letter, so "%s" comes out as "%s".
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
        } else if (format.compare(i, 3, "%ld") == 0) {
            out += core::Format("%ld", value);
            i += 2;
        } else if (format.compare(i, 2, "%d") == 0) {
            out += core::Format("%ld", value);
            i += 1;
        } else if (format.compare(i, 2, "%%") == 0) {
            out += '%';
            i += 1;
        } else {
            out += '%';
        }
    }
    return out;
}

void ProgressControl::Paint(const CellPaint& paint) const {
    const CellStyle& style = *paint.style;
    FillInterior(paint);
    double low = style.Attribute(CellAttribute::ProgressLow).empty()
                     ? 0.0
                     : std::atof(style.Attribute(CellAttribute::ProgressLow).c_str());
    double high = style.Attribute(CellAttribute::ProgressHigh).empty()
                      ? 100.0
                      : std::atof(style.Attribute(CellAttribute::ProgressHigh).c_str());
    double value = std::atof(style.value.c_str());
    // A range that is empty or reversed gives 0 and avoids dividing by zero. With 0 to 200 and a
    // value of 50 the fraction is 0.25.
    double fraction = high > low ? (value - low) / (high - low) : 0.0;
    // Only the bar is limited to its frame; the caption below still shows the real value, such as
    // 150 in a range up to 100.
    fraction = std::clamp(fraction, 0.0, 1.0);
    // drawRect puts its right and bottom lines one pixel outside the rectangle, so those sides are
    // pulled in by 3 against 2 at the left and top.
    QRect frame = paint.rect.adjusted(2, 2, -3, -3);
    QPainter& p = *paint.painter;
    p.setPen(paint.palette->color(QPalette::Mid));
    p.drawRect(frame);
    QColor bar = ToQColor(style.textColour, *paint.palette, paint.palette->color(QPalette::Highlight));
    QRect filled = frame.adjusted(1, 1, 0, 0);
    // The fill starts inside the outline. In a cell 102 wide it has 96 pixels at most, and a
    // fraction of 0.25 fills 24 of them.
    filled.setWidth(static_cast<int>(std::lround(filled.width() * fraction)));
    // The fill is a lighter shade of the bar's colour, so the caption drawn over it in the full
    // colour stands out.
    p.fillRect(filled, bar.lighter(160));
    const std::string& format = style.Attribute(CellAttribute::ProgressCaption);
    if (!format.empty()) {
        p.setFont(paint.font);
        p.setPen(bar);
        p.drawText(frame, Qt::AlignCenter, ToQString(Caption(format, std::lround(value))));
    }
}

// ---- the standard set

std::unique_ptr<CellControl> MakeStandardControl(int id) {
    using namespace CellControlId;
    // Each call makes a new control that the caller owns. The combo variants share one class and
    // differ in their flags: whether the value is text or an index from 0 or 1, and with ShowText
    // whether the opening list is matched by the text on show. An id outside this set gives null,
    // which the caller has to check for.
    switch (id) {
    case Edit:
        return std::make_unique<EditControl>();
    case Static:
        return std::make_unique<StaticControl>();
    case PushButton:
        return std::make_unique<PushButtonControl>();
    case BrowseEdit:
        return std::make_unique<BrowseEditControl>();
    case TextCombo:
        return std::make_unique<ComboControl>(ComboControl::Plain);
    case FindTextCombo:
        return std::make_unique<ComboControl>(ComboControl::FindText);
    case IndexList:
        return std::make_unique<ComboControl>(ComboControl::ZeroBased);
    case OneBasedList:
        return std::make_unique<ComboControl>(ComboControl::OneBased);
    case OneBasedTextList:
        return std::make_unique<ComboControl>(ComboControl::OneBased | ComboControl::ShowText);
    case IndexTextList:
        return std::make_unique<ComboControl>(ComboControl::ZeroBased | ComboControl::ShowText);
    case Progress:
        return std::make_unique<ProgressControl>();
    case CheckList:
        return std::make_unique<CheckListControl>();
    default:
        return nullptr;
    }
}

} // namespace platform::ui

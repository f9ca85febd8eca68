/*
 * Turns mouse and key input on a one-column grid into calls on the row objects behind its cells.
 * Rows are added through GetRows and take effect in UpdateRows, which numbers them from 1; RowAt
 * maps a grid row back to its object. A mouse press is remembered with its cell until a release, a
 * slide off the button or LetGoOf ends it. Hold-to-run rows also go through platform::ui::Hold,
 * which can refuse the press. When there is nothing to press, arriving focus is passed on to
 * another pane.
 */
#include "kitbase/ui/ZRServicesGrid.h"

#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRGridRow.h"
#include "kitbase/ui/ZRViewControls.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Hold.h"
#include "platform/ui/Text.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kButtonWidth = 130;
constexpr int kRowHeight = 21;
// Room for the push button's frame around its caption.
constexpr int kCaptionMargin = 16;

} // namespace

ZRServicesGrid::ZRServicesGrid(QWidget* parent) : platform::ui::Grid(parent) {
    // The toolkit tells where the focus came from only here.
    m_FocusLink = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now == this)
            platform::ui::Guard("services focus", [&] { FocusArrived(old); });
    });
}

ZRServicesGrid::~ZRServicesGrid() {
    // Focus moves while the window's children go must not reach a half-destroyed grid.
    disconnect(m_FocusLink);
    if (!m_bDestroyed)
        OnDestroy();
}

void ZRServicesGrid::OnDestroy() {
    m_Rows.clear();
    m_bDestroyed = true;
}

void ZRServicesGrid::OnInitialUpdate() {
    // The earlier setting is put back at the end, so a caller that had already switched painting
    // off keeps it off.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    // This empties the grid but not m_Rows, so the rows show up only with the next UpdateRows.
    SetRowCount(0);
    SetColCount(1);
    SetRowHeight(0, 0); // no column headers
    SetColWidth(0, 0);  // no row headers
    SetColWidth(1, kButtonWidth);
    SetDefaultRowHeight(kRowHeight);
    platform::ui::CellStyle column;
    column.interior = platform::ui::Colour::Rgb(192, 192, 192);
    column.readOnly = true;
    SetColumnDefault(1, column);
    setShowGrid(false);
    ClearPressed();
    setUpdatesEnabled(updates);
}

void ZRServicesGrid::UpdateRows() {
    SetRowCount(static_cast<int>(m_Rows.size()));
    platform::ui::ChildFrame* frame = platform::ui::ChildFrame::FrameOf(this);
    // Refilled from nothing on every call, so repeated calls leave no duplicate or outdated ids.
    if (frame)
        frame->RoutedCommands().clear();
    // The buttons are at least as wide as the classic layout, and wide enough for their captions in
    // the font this desktop gives them.
    int width = kButtonWidth;
    for (const std::unique_ptr<ZRGridRow>& row : m_Rows) {
        // Rows from an earlier call are already set up, so only new ones are initialized.
        if (!row->IsInitialized())
            row->Initialize(this);
        auto* command = dynamic_cast<ZRCommandRow*>(row.get());
        if (!command)
            continue;
        if (frame)
            frame->RoutedCommands().push_back(command->GetCommand());
        // The widest caption decides: a text 120 wide needs 136 with the margin and widens the
        // column, while one of 100 needs 116 and leaves it at 130.
        width = std::max(width, fontMetrics().horizontalAdvance(platform::ui::ToQString(command->GetCaption())) +
                                    kCaptionMargin);
    }
    SetColWidth(1, width);
    int n = 1;
    for (const std::unique_ptr<ZRGridRow>& row : m_Rows)
        row->SetRow(n++);
    // A separate pass, run once the column has its final width and every row its number.
    for (const std::unique_ptr<ZRGridRow>& row : m_Rows)
        row->AdjustRowHeight();
}

void ZRServicesGrid::SetPanes(QWidget* next, QWidget* previous) {
    m_Panes.Set(next, previous);
}

ZRGridRow* ZRServicesGrid::RowAt(int row) const {
    // Row 0 is the header, so valid rows run from 1 to the list size. With three rows, 3 gives the
    // last object and 4 gives null.
    if (row < 1 || row > static_cast<int>(m_Rows.size()))
        return nullptr;
    return std::next(m_Rows.begin(), row - 1)->get();
}

QObject* ZRServicesGrid::StopControlAt(const QPoint& global, bool release) const {
    int row = 0, col = 0;
    // HitTest works in viewport coordinates, as the mouse events do, so the global point is
    // converted first.
    if (!HitTest(viewport()->mapFromGlobal(global), row, col) || col != 1)
        return nullptr;
    auto* command = dynamic_cast<ZRCommandRow*>(RowAt(row));
    return command ? command->GetStopControl(release) : nullptr;
}

QObject* ZRServicesGrid::StopControlOfKey(int key, bool release) const {
    // The same keys that press a button in ProcessKeys; other keys have no stop control.
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
        return nullptr;
    int row = 0, col = 0;
    if (!GetCurrentCell(row, col))
        return nullptr;
    auto* command = dynamic_cast<ZRCommandRow*>(RowAt(row));
    return command ? command->GetStopControl(release) : nullptr;
}

void ZRServicesGrid::LetGoOf(int row) {
    // Another row's press is left alone. The held look is removed in either case, because a hold
    // begun with Space shows the button held without setting m_bPressed.
    if (m_bPressed && m_PressRow == row)
        ClearPressed();
    ShowButtonHeld(row, 1, false);
}

QObject* ZRServicesGrid::HoldLetGo(ZRGridRow* row) {
    auto* command = dynamic_cast<ZRCommandRow*>(row);
    // Null also tells the callers that the row needs no hold and can be pressed directly.
    return command && command->IsHoldToRun() ? command->GetStopControl(true) : nullptr;
}

bool ZRServicesGrid::BeginHold(ZRGridRow* row, int at, int key) {
    auto* command = dynamic_cast<ZRCommandRow*>(row);
    QObject* letGo = HoldLetGo(row);
    // The let-go is the row's own: while it lives, so does the row.
    return platform::ui::Hold::Begin(this, letGo, key, at, [alive = QPointer<QObject>(letGo), command] {
        if (alive)
            command->StopAtOnce();
    });
}

void ZRServicesGrid::ClearPressed() {
    m_bPressed = false;
    m_PressRow = 0;
    m_PressCol = 0;
}

// ---- buttons, mouse and keys

void ZRServicesGrid::OnClickedButtonRowCol(int row, int col) {
    if (ZRGridRow* target = RowAt(row))
        target->OnClickedButton(static_cast<unsigned long>(col));
}

void ZRServicesGrid::mousePressEvent(QMouseEvent* event) {
    // A return inside the lambda leaves only the guarded part, so the base grid still gets the
    // event, even for a refused press.
    platform::ui::Guard("services press", [&] {
        int row = 0, col = 0;
        ZRGridRow* target = nullptr;
        if (event->button() == Qt::LeftButton && HitTest(event->position().toPoint(), row, col))
            target = RowAt(row);
        if (!target) {
            ClearPressed();
            return;
        }
        if (HoldLetGo(target) && !BeginHold(target, row, 0)) {
            // A hold in progress, or a button pressed during one: this press starts nothing.
            ClearPressed();
            return;
        }
        // Recorded before the row is called: if its command ends the hold during the call, LetGoOf
        // finds the press and clears it.
        m_bPressed = true;
        m_PressRow = row;
        m_PressCol = col;
        target->OnLButtonDown(static_cast<unsigned long>(col));
    });
    Grid::mousePressEvent(event);
}

void ZRServicesGrid::mouseReleaseEvent(QMouseEvent* event) {
    platform::ui::Guard("services release", [&] {
        if (!m_bPressed || event->button() != Qt::LeftButton)
            return;
        int row = 0, col = 0;
        ZRGridRow* target = nullptr;
        if (HitTest(event->position().toPoint(), row, col))
            target = RowAt(row);
        // The press is over before the row acts on the release, so code it runs sees IsPressed as
        // false.
        ClearPressed();
        if (target)
            target->OnLButtonUp(static_cast<unsigned long>(col));
    });
    Grid::mouseReleaseEvent(event);
}

void ZRServicesGrid::mouseMoveEvent(QMouseEvent* event) {
    platform::ui::Guard("services move", [&] {
        if (!m_bPressed)
            return;
        int row = 0, col = 0;
        bool hit = HitTest(event->position().toPoint(), row, col);
        if (hit && row == m_PressRow && col == m_PressCol)
            return;
        // Sliding off the button releases a command held while it is down.
        ZRGridRow* pressed = RowAt(m_PressRow);
        // Copied now because ClearPressed zeroes the column before the row is told of the release.
        const int pressCol = m_PressCol;
        // A running hold is ended through Hold, and the row gets no OnLButtonUp from here; other
        // presses take the plain release below.
        if (QObject* letGo = HoldLetGo(pressed); letGo && platform::ui::Hold::IsHeld(letGo)) {
            platform::ui::Hold::LetGo(letGo);
            return;
        }
        ClearPressed();
        if (pressed)
            pressed->OnLButtonUp(static_cast<unsigned long>(pressCol));
    });
    Grid::mouseMoveEvent(event);
}

bool ZRServicesGrid::ProcessKeys(QWidget* sender, QKeyEvent& event) {
    const int key = event.key();
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    int row = 0, col = 0;
    const bool current = GetCurrentCell(row, col);
    // Rows of another kind, and cells outside the button column, leave this null, and Space then
    // goes on to the base grid.
    auto* command = current && col == 1 ? dynamic_cast<ZRCommandRow*>(RowAt(row)) : nullptr;
    if (key == Qt::Key_Space && command && command->IsHoldToRun()) {
        // Held down by the key as by the pointer, until the hold ends. The key's repeats are no
        // presses.
        if (!event.isAutoRepeat() && BeginHold(command, row, key)) {
            ShowButtonHeld(row, col, true);
            command->OnLButtonDown(static_cast<unsigned long>(col));
        }
        // Space is used up even when no hold began, so neither a repeat nor a refused press
        // reaches the base grid.
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (ZRGridRow* target = current ? RowAt(row) : nullptr)
            target->OnClickedButton(static_cast<unsigned long>(col));
    } else if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && current) {
        // Qt usually reports Shift+Tab as Backtab, but Tab with the Shift modifier counts as
        // backwards too.
        const platform::ui::Direction direction =
            key == Qt::Key_Backtab || shift ? platform::ui::Direction::Up : platform::ui::Direction::Down;
        int r = row, c = col;
        // When a next cell exists but the grid will not move there, the key ends here and the
        // focus stays. r and c are scratch copies for the search.
        if (FindNextCell(direction, r, c) && !MoveCurrentCell(direction))
            return true;
    }
    return Grid::ProcessKeys(sender, event);
}

// ---- panes and focus

void ZRServicesGrid::FocusArrived(QWidget* old) {
    // An open pane with at least one row keeps the focus.
    if (!m_bCollapsed && !m_Rows.empty())
        return;
    // Nothing to press here: the focus goes on.
    ZRViewControls::FocusPane(m_Panes.PassOn(old));
}

void ZRServicesGrid::OnNextPaneCmd() {
    ZRViewControls::FocusPane(m_Panes.Next());
}

void ZRServicesGrid::OnPrevPaneCmd() {
    ZRViewControls::FocusPane(m_Panes.Previous());
}

const platform::ui::CommandTable* ZRServicesGrid::Commands() const {
    return &ZRViewControls::PaneCommands<ZRServicesGrid>();
}

/*
 * Drives the property rows from three sides: layout, idle refresh and cell events. Node managers
 * fill the row list and call UpdateRows, which initializes new rows, numbers them from 1 and
 * resets the refresh cursor. An idle tick then re-reads at most one row through RefreshTick, while
 * clicks, keys and edits find their row object through RowAt. List position and grid row number
 * must agree, so a change to the list needs UpdateRows before further events arrive.
 */
#include "kitbase/ui/ZRPropertiesGrid.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/ZRGridRow.h"
#include "kitbase/ui/ZRIdleRefresh.h"
#include "kitbase/ui/ZRValSpinEdit.h"
#include "kitbase/ui/ZRViewControls.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <iterator>

bool ZRPropertiesGrid::s_bWrapped = true;

namespace {

constexpr int kMinValueWidth = 72;

// Makes the window that holds the widget the active one of its frame.
void ActivateFrameOf(QWidget* widget) {
    // The nearest enclosing sub-window ends the walk; a widget outside any sub-window activates
    // nothing.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            if (QMdiArea* area = sub->mdiArea())
                area->setActiveSubWindow(sub);
            return;
        }
}

// A widget may not take the focus it is given, for example when disabled, so callers check here
// where it really went before they activate a frame. Focus in a child counts too.
bool HasFocusWithin(QWidget* widget) {
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

} // namespace

ZRPropertiesGrid::ZRPropertiesGrid(QWidget* parent) : platform::ui::Grid(parent) {
    // The focus arrives here from the old window: a grid with nothing to show passes it on.
    m_FocusListener = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Shared by all grids: FocusPane raises focusChanged again while this handler still runs.
        // Without the flag, a second empty grid would pass the focus on in turn, possibly back to
        // this one.
        static bool passing = false;
        if (now != this || passing || !(m_bPaneCollapsed || m_Rows.empty()))
            return;
        QWidget* target = m_Panes.PassOn(old);
        if (!target)
            return;
        passing = true;
        FocusPane(target);
        passing = false;
    });
}

ZRPropertiesGrid::~ZRPropertiesGrid() {
    // Widgets losing focus while the base class tears down must not reach this half-destroyed grid.
    disconnect(m_FocusListener);
    if (!m_bDestroyed)
        OnDestroy();
}

void ZRPropertiesGrid::OnDestroy() {
    if (m_bObserving)
        ZRIdleController::Instance()->RemoveObserver(this);
    m_bObserving = false;
    // Clearing the list destroys the row the refresh cursor may point to, so the cursor moves to
    // the end right after.
    m_Rows.clear();
    m_RefreshPos = m_Rows.end();
    m_bDestroyed = true;
}

// ---- set-up and layout

void ZRPropertiesGrid::OnInitialUpdate() {
    RegisterControl(kSpinEditId, std::make_unique<ZRValSpinEdit>());
    SetRowCount(0);
    SetColCount(3);
    SetDefaultRowHeight(18);
    SetValue(0, 1, m_Title);
    SetValue(0, 2, "Value");
    SetValue(0, 3, "Units");
    for (int col = 0; col <= 3; ++col) {
        SetReadOnly(0, col, true);
        FitColWidth(col);
    }
    // A wide window goes to the names and values rather than staying empty.
    SetFillColumns({1, 2});
    // The m_bObserving check keeps a second call from subscribing twice.
    if (!m_bOffLine && !m_bObserving) {
        ZRIdleController::Instance()->AddObserver(this);
        m_bObserving = true;
    }
    HideStatusValues();
}

void ZRPropertiesGrid::UpdateRows() {
    SetRowCount(0);
    SetRowCount(static_cast<int>(m_Rows.size()));
    // A group's members are not placed until their own turn: a group must not touch a member
    // through the number of the last layout.
    for (const std::unique_ptr<ZRGridRow>& row : m_Rows)
        row->m_Row = 0;
    // Lives to the end of the method, so the reads of all rows initialized here belong to one
    // pass.
    ZRStorage::ReadPass pass;
    for (const std::unique_ptr<ZRGridRow>& row : m_Rows)
        if (!row->IsInitialized())
            row->Initialize(this);
    // Numbers start at 1 because grid row 0 is the header.
    int n = 0;
    for (const std::unique_ptr<ZRGridRow>& row : m_Rows)
        row->SetRow(++n);
    // The list may have changed since the last layout, so the old cursor could point to a row that
    // is gone. Clearing the pass makes the next refresh read afresh.
    m_RefreshPos = m_Rows.begin();
    m_ReadPass = 0;
    if (m_Rows.empty())
        return;
    for (int col = 0; col <= 3; ++col)
        FitColWidth(col);
    for (const std::unique_ptr<ZRGridRow>& row : m_Rows)
        row->AdjustRowHeight();
    // Comes after the fitting, which could leave the value column narrower, and before
    // HideStatusValues, which may set the same column to 0 and must have the last word.
    if (ColWidth(2) < kMinValueWidth)
        SetColWidth(2, kMinValueWidth);
    HideStatusValues();
}

void ZRPropertiesGrid::HideStatusValues() {
    // The states of a drive off line are no drive's: its status rows keep their names only.
    if (!m_bAlwaysRefresh || !m_bOffLine)
        return;
    SetColWidth(2, 0);
    SetColWidth(3, 0);
}

void ZRPropertiesGrid::Backup() {
    for (const std::unique_ptr<ZRGridRow>& row : m_Rows)
        row->Backup();
}

void ZRPropertiesGrid::Revert() {
    for (const std::unique_ptr<ZRGridRow>& row : m_Rows)
        row->Revert();
}

void ZRPropertiesGrid::SetFormatBase(int base) {
    // Set before the loop, so that rows asking for the format while they refresh get the new one.
    // The refresh is forced because the text changes even where the value does not.
    m_FormatBase = base;
    for (const std::unique_ptr<ZRGridRow>& row : m_Rows)
        row->Refresh(true);
}

void ZRPropertiesGrid::SetOffLine(bool offLine) {
    m_bOffLine = offLine;
    // Going off line ends the idle refresh at once. Going back on line only clears the flag;
    // subscribing is left to OnInitialUpdate.
    if (offLine && m_bObserving) {
        ZRIdleController::Instance()->RemoveObserver(this);
        m_bObserving = false;
    }
    HideStatusValues();
}

void ZRPropertiesGrid::SetPanes(QWidget* next, QWidget* previous) {
    m_Panes.Set(next, previous);
}

ZRGridRow* ZRPropertiesGrid::RowAt(int row) const {
    // Row 0, the header, has no row object and gives null like any number past the end.
    if (row < 1 || row > static_cast<int>(m_Rows.size()))
        return nullptr;
    return std::next(m_Rows.begin(), row - 1)->get();
}

// ---- the idle refresh

void ZRPropertiesGrid::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    int reason = ReasonOf(message);
    // On Destroying the controller itself is going, so only the flag is dropped; OnDestroy then
    // does not ask it to remove this observer.
    if (reason == ZRUpdate::IdleTick)
        RefreshTick();
    else if (reason == ZRUpdate::Destroying && m_bObserving && subject == ZRIdleController::m_pInstance)
        m_bObserving = false;
}

void ZRPropertiesGrid::RefreshTick() {
    // One step of the walk: the visible area, the edited row and the cursor go to
    // ZRPickRefreshRow, and the row it chooses, if any, is re-read.
    QRect view = DrawingArea();
    ZRRefreshArea area{view.width(), view.top(), view.top() + view.height()};
    auto edited = m_Rows.end();
    int curRow = 0, curCol = 0;
    if (IsActive() && GetCurrentCell(curRow, curCol) && curRow <= static_cast<int>(m_Rows.size()))
        edited = std::next(m_Rows.begin(), curRow - 1);
    auto spanOf = [this](std::list<std::unique_ptr<ZRGridRow>>::iterator it) {
        // A row not yet placed has number 0 and gets an empty span. QRect::bottom is the last
        // pixel inside, hence the + 1: a row at top 18 with height 18 has bottom 35 and ends at
        // 36.
        int row = (*it)->GetRow();
        if (row < 1)
            return ZRRowSpan{};
        QRect rect = CellRect(row, 1);
        return ZRRowSpan{RowHeight(row), rect.top(), rect.isEmpty() ? rect.top() : rect.bottom() + 1};
    };
    auto chosen = ZRPickRefreshRow(m_Rows.begin(), m_Rows.end(), m_RefreshPos, s_bWrapped, area, spanOf,
                                   edited, m_bAlwaysRefresh);
    // A pass is opened only when there is a row to read, and stays open over the following ticks
    // until the walk is back at the first row.
    if (chosen != m_Rows.end() && !m_ReadPass)
        m_ReadPass = ZRStorage::NewReadPass();
    // Copied because the member may be cleared just below, while the row chosen now still belongs
    // to the old pass.
    const uint64_t readPass = m_ReadPass;
    // The walk starts over at the next tick, and so does the pass.
    if (m_RefreshPos == m_Rows.begin())
        m_ReadPass = 0;
    if (chosen == m_Rows.end())
        return;
    try {
        ZRStorage::ReadPass pass(readPass);
        (*chosen)->Refresh(false);
    } catch (const ZRError& error) {
        platform::core::MessageBox(platform::core::Format("Refresh Error: %s", error.GetMessage().c_str()));
    }
}

// ---- the edit road

bool ZRPropertiesGrid::IsFrameClosing() const {
    // The property counts on the grid itself and on any of its ancestors, so the frame need not
    // know its grids.
    for (const QWidget* w = this; w; w = w->parentWidget())
        if (w->property(kClosingProperty).toBool())
            return true;
    return false;
}

bool ZRPropertiesGrid::OnValidateCell(int row, int col) {
    if (row == 0)
        return true;
    if (IsFrameClosing())
        return true;
    // ProcessKeys is already running the row's Validate; a check that comes in meanwhile is
    // refused instead of validating a second time.
    if (m_bValidating)
        return false;
    ZRGridRow* gridRow = RowAt(row);
    if (!gridRow || gridRow->Validate(ControlText()))
        return true;
    (void)col;
    // A refused cell takes the focus back so the user can correct it, but not while another view
    // is active, where it would pull the user away.
    if (!m_bViewInactive) {
        setFocus(Qt::OtherFocusReason);
        if (HasFocusWithin(this))
            ActivateFrameOf(this);
    }
    return false;
}

bool ZRPropertiesGrid::OnEndEditing(int row, int col) {
    // Skips the row as well as the base class, so a closing frame does not write a half-finished
    // edit to the row.
    if (row >= 1 && IsFrameClosing())
        return true;
    if (ZRGridRow* gridRow = RowAt(row))
        gridRow->OnEndEditing(col);
    return Grid::OnEndEditing(row, col);
}

void ZRPropertiesGrid::OnModifyCell(int row, int col) {
    Grid::OnModifyCell(row, col);
    if (IsFrameClosing())
        return;
    if (ZRGridRow* gridRow = RowAt(row))
        gridRow->OnModifyCell(col);
}

bool ZRPropertiesGrid::OnLButtonClickedRowCol(int row, int col, Qt::KeyboardModifiers modifiers,
                                              const QPoint& pos) {
    ZRGridRow* gridRow = row == 0 ? nullptr : RowAt(row);
    if (!gridRow)
        return false;
    return gridRow->OnLButtonClicked(static_cast<unsigned long>(col), static_cast<unsigned int>(modifiers),
                                     pos) != 0;
}

void ZRPropertiesGrid::OnClickedButtonRowCol(int row, int col) {
    if (ZRGridRow* gridRow = RowAt(row))
        gridRow->OnClickedButton(static_cast<unsigned long>(col));
}

bool ZRPropertiesGrid::ProcessKeys(QWidget* sender, QKeyEvent& event) {
    const int key = event.key();
    int row = 0, col = 0;
    const bool current = GetCurrentCell(row, col);
    if (current &&
        (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // Tab and Enter go down, and with Shift they go up. Backtab counts as up by itself,
        // whether or not the Shift modifier is reported.
        const bool up = key == Qt::Key_Backtab || (event.modifiers() & Qt::ShiftModifier);
        int r = row, c = col;
        // FindNextCell works on copies. Only when there is a next cell does a failed move mean
        // refusal; without one the row stays the same and the code below commits in place.
        if (FindNextCell(up ? platform::ui::Direction::Up : platform::ui::Direction::Down, r, c) &&
            !MoveCurrentCell(up ? platform::ui::Direction::Up : platform::ui::Direction::Down))
            return true; // the old cell refused to be left
        int newRow = 0, newCol = 0;
        GetCurrentCell(newRow, newCol);
        if (newRow != row) {
            // Column 1 holds the name, so the move goes on to the next cell on the right.
            if (newCol == 1) {
                int rr = newRow, cc = newCol;
                if (FindNextCell(platform::ui::Direction::Right, rr, cc))
                    SetCurrentCell(rr, cc);
            }
            return true;
        }
        // First or last row: the edit is committed in place. Nothing was typed, nothing to commit.
        if (!IsActive())
            return true;
        if (!IsModified()) {
            TransferCurrentCell();
            return true;
        }
        ZRGridRow* gridRow = RowAt(row);
        if (!gridRow)
            return true;
        std::string text = ControlValue();
        // Raised around Validate only, and lowered on a throw too: left up, it would make
        // OnValidateCell refuse every later edit. It is down again before TransferCurrentCell for
        // the same reason.
        m_bValidating = true;
        bool valid = false;
        try {
            valid = gridRow->Validate(text);
        } catch (...) {
            m_bValidating = false;
            throw;
        }
        m_bValidating = false;
        if (valid) {
            TransferCurrentCell();
            gridRow->OnEndEditing(col);
        }
        return true;
    }
    // Help keys go straight to the base grid; other keys are offered to the current row first.
    if (key == Qt::Key_Help || key == Qt::Key_F1)
        return Grid::ProcessKeys(sender, event);
    if (current)
        if (ZRGridRow* gridRow = RowAt(row))
            if (gridRow->ProcessKeys(sender, event))
                return true;
    return Grid::ProcessKeys(sender, event);
}

bool ZRPropertiesGrid::StoreMoveRows(int from, int to, int dest) {
    if (!Grid::StoreMoveRows(from, to, dest))
        return false;
    const int count = to - from + 1;
    const int rows = static_cast<int>(m_Rows.size());
    if (from < 1 || to > rows || dest == from)
        return true;
    auto first = std::next(m_Rows.begin(), from - 1);
    auto last = std::next(first, count);
    // dest is the number the first moved row gets in the end. Of six rows, moving 2 to 3 with dest
    // 4 gives before = 4 + 2 = 6, so they go in front of old row 6 and land on 4 and 5. Moving up,
    // 4 to 5 with dest 2, inserts in front of row 2 directly.
    int before = dest < from ? dest : dest + count;
    auto position = before > rows ? m_Rows.end() : std::next(m_Rows.begin(), before - 1);
    // splice relinks the list nodes, so the row objects keep their addresses; UpdateRows then
    // gives them their new numbers.
    m_Rows.splice(position, m_Rows, first, last);
    UpdateRows();
    return true;
}

// ---- panes and focus

void ZRPropertiesGrid::FocusPane(QWidget* pane) {
    if (!pane)
        return;
    pane->setFocus(Qt::OtherFocusReason);
    if (HasFocusWithin(pane))
        ActivateFrameOf(pane);
}

void ZRPropertiesGrid::OnNextPaneCmd() {
    FocusPane(m_Panes.Next());
}

void ZRPropertiesGrid::OnPrevPaneCmd() {
    FocusPane(m_Panes.Previous());
}

const platform::ui::CommandTable* ZRPropertiesGrid::Commands() const {
    return &ZRViewControls::PaneCommands<ZRPropertiesGrid>();
}

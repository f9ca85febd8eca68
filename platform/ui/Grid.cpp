/*
 * Shows a table of styled cells in a Qt table view and edits them in place. The cells live in one
 * flat store; the model and delegate only read it, and each change is reported back through
 * StyleChanged or a model reset. Row 0 is the header and column 0 an ordinary view column that
 * never becomes current, so grid row r is model row r - 1 while columns match. Painting, measuring
 * and editing go through controls shared by id. At most one edit is open, and moving to another
 * cell must first get past CommitEdit.
 */
#include "platform/ui/Grid.h"

#include "platform/ui/CellControl.h"
#include "platform/ui/Events.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Hold.h"
#include "platform/ui/StandardControls.h"
#include "platform/ui/Text.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace platform::ui {

// ---- the view's model: counts and display texts out of the grid's cell store

class Grid::Model : public QAbstractTableModel {
public:
    explicit Model(Grid& grid) : QAbstractTableModel(&grid), m_grid(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // A table has no child rows, hence 0 under a valid parent. Row 0 of the store is left out
        // here because the horizontal header shows it.
        return parent.isValid() ? 0 : m_grid.m_rows;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        // One more than m_cols, since column 0 is shown as a view column as well: m_cols = 3 gives
        // the view columns 0 to 3.
        return parent.isValid() ? 0 : m_grid.m_cols + 1;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const CellStyle& style = m_grid.Style(index.row() + 1, index.column());
        return ToQString(m_grid.Control(style.control)->DisplayText(style));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return ToQString(m_grid.Value(0, section));
        return {};
    }
    // Neither selectable nor editable for Qt: the grid keeps its own current cell and opens its
    // own editors.
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled; }

    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void CellChanged(int row, int col) {
        if (row == 0) {
            // Header texts are not model cells, so a change in row 0 needs the header's own
            // signal; index(-1, col) would be invalid.
            emit headerDataChanged(Qt::Horizontal, col, col);
        } else {
            QModelIndex i = index(row - 1, col);
            emit dataChanged(i, i);
        }
    }

private:
    Grid& m_grid;
};

class Grid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(Grid& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        m_grid.PaintCell(painter, option.rect, index.row() + 1, index.column());
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const CellStyle& style = m_grid.Style(index.row() + 1, index.column());
        // The -1 stands for no given width, whereas FitRowHeight passes the real width so that the
        // height can depend on it.
        return m_grid.Control(style.control)->SizeHint(style, m_grid.CellFont(style), -1);
    }

private:
    Grid& m_grid;
};

// ---- construction

Grid::Grid(QWidget* parent) : QTableView(parent) {
    // The header asks for its texts as soon as the model is set: the store must hold the corner first.
    m_cells.resize(1);
    // A negative size means "not set": RowHeight and ColWidth then answer the default. Zero is a
    // real setting and hides the row or column.
    m_heights.assign(1, -1);
    m_widths.assign(1, -1);
    m_model = new Model(*this);
    m_delegate = new Delegate(*this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    // The view's own selection and edit triggers stay off, because ProcessKeys and the mouse
    // handlers decide what is current and when an edit opens.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(true);
    setFocusPolicy(Qt::StrongFocus);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(m_defaultHeight);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultSectionSize(m_defaultWidth);
    horizontalHeader()->setStretchLastSection(false);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        // A column the user dragged keeps its new width; the editor follows.
        if (!m_applying && size > 0 && col >= 0 && col <= m_cols)
            m_widths[static_cast<size_t>(col)] = size;
        PlaceEditor();
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        // A header click is reported as a click in row 0. It has no cell position to give, so the
        // point is a null one.
        Guard("grid header",
              [&] { OnLButtonClickedRowCol(0, col, QApplication::keyboardModifiers(), QPoint()); });
    });
}

Grid::~Grid() {
    // The edit is dropped first, without storing it, so that events raised while the editors are
    // being deleted find no active control to call.
    m_active = false;
    m_activeControl = nullptr;
    // Editors go before their controls: their signal handlers point at them.
    for (auto& entry : m_controls)
        delete entry.second->m_editor.data();
    m_controls.clear();
}

// ---- size and store

Grid::Cell* Grid::At(int row, int col) {
    // The bounds are inclusive because row 0 and column 0 are part of the store. Callers get null
    // for a cell outside and must test for it, unless their loop already stays within the counts.
    if (row < 0 || row > m_rows || col < 0 || col > m_cols)
        return nullptr;
    // Row by row, with m_cols + 1 cells in each: for m_cols = 3 the cell at row 2, column 1 is 2 *
    // 4 + 1 = 9.
    size_t i = static_cast<size_t>(row) * static_cast<size_t>(m_cols + 1) + static_cast<size_t>(col);
    return i < m_cells.size() ? &m_cells[i] : nullptr;
}

const Grid::Cell* Grid::At(int row, int col) const {
    // The cast is harmless as the other overload only looks the cell up and changes nothing.
    return const_cast<Grid*>(this)->At(row, col);
}

void Grid::SetRowCount(int rows) {
    Restructure(std::max(0, rows), m_cols, nullptr);
}
void Grid::SetColCount(int cols) {
    Restructure(m_rows, std::max(0, cols), nullptr);
}

void Grid::SetColumnDefault(int col, const CellStyle& style) {
    // Only cells that Restructure creates later, below the header, take this style; existing cells
    // keep theirs. The column need not exist yet, so defaults can be set before the counts.
    m_columnDefaults[col] = style;
}

// Builds a complete new store beside the old one and then swaps it in. If rowOrder is given, entry
// r names the old row that becomes row r, and it needs an entry for each row from 0 to rows.
void Grid::Restructure(int rows, int cols, const std::vector<int>* rowOrder) {
    int newCurRow = m_curRow, newCurCol = m_curCol;
    if (rowOrder) {
        // The current cell follows its row to the new place, so an open edit stays with the same
        // content.
        for (int r = 1; r <= rows; ++r)
            if ((*rowOrder)[static_cast<size_t>(r)] == m_curRow)
                newCurRow = r;
    }
    if (newCurRow > rows || newCurCol > cols) {
        // The current cell falls outside the new size. What was typed is dropped, not stored, and
        // it must happen while the old counts still hold, since Deactivate redraws the old cell.
        Deactivate();
        newCurRow = newCurCol = 0;
    }

    std::vector<Cell> cells(static_cast<size_t>(rows + 1) * static_cast<size_t>(cols + 1));
    std::vector<int> heights(static_cast<size_t>(rows + 1), -1);
    std::vector<int> widths(static_cast<size_t>(cols + 1), -1);
    for (int c = 0; c <= cols; ++c)
        widths[static_cast<size_t>(c)] = c <= m_cols ? m_widths[static_cast<size_t>(c)] : -1;
    for (int r = 0; r <= rows; ++r) {
        // Everything from here to the reset reads the old store through At, which computes with
        // the old m_cols. Assigning the new counts earlier would fetch the wrong cells.
        int from = rowOrder ? (*rowOrder)[static_cast<size_t>(r)] : r;
        if (from <= m_rows)
            heights[static_cast<size_t>(r)] = m_heights[static_cast<size_t>(from)];
        for (int c = 0; c <= cols; ++c) {
            Cell& cell =
                cells[static_cast<size_t>(r) * static_cast<size_t>(cols + 1) + static_cast<size_t>(c)];
            if (const Cell* old = from <= m_rows ? At(from, c) : nullptr) {
                // A surviving cell keeps its whole style and its cover. Column defaults are for
                // cells that did not exist before, and not for the header row.
                cell = *old;
            } else if (r > 0) {
                auto it = m_columnDefaults.find(c);
                if (it != m_columnDefaults.end())
                    cell.style = it->second;
            }
            // Covers never reach past the grid.
            cell.coverRows = std::min(cell.coverRows, rows - r + 1);
            // For example, a cover of 3 columns starting at column 4 in a grid cut to 5 columns
            // becomes min(3, 5 - 4 + 1) = 2. The result never drops below 1, because c is at most
            // cols.
            cell.coverCols = std::min(cell.coverCols, cols - c + 1);
        }
    }
    // Counts, cells and sizes change together inside the reset, so the view cannot ask for a cell
    // by the new counts and get it from the old store.
    m_model->BeginReset();
    m_rows = rows;
    m_cols = cols;
    m_cells = std::move(cells);
    m_heights = std::move(heights);
    m_widths = std::move(widths);
    m_curRow = newCurRow;
    m_curCol = newCurCol;
    m_model->EndReset();
    // Sizes and spans in the view are only copies of the store. They are put back after the reset,
    // and the editor is placed last because its rectangle depends on them.
    ApplyLayout();
    PlaceEditor();
}

void Grid::ApplyLayout() {
    ++m_layoutPasses;
    // Held over the whole pass, so that none of these resizes is taken for the user dragging a
    // column.
    m_applying = true;
    clearSpans();
    for (int r = 0; r <= m_rows; ++r)
        ApplyRowHeight(r);
    for (int c = 0; c <= m_cols; ++c)
        ApplyColWidth(c);
    for (int r = 1; r <= m_rows; ++r)
        for (int c = 0; c <= m_cols; ++c) {
            // The loops stay inside the counts, so At cannot be null here. They start at row 1
            // because the header has no view row that could carry a span.
            const Cell* cell = At(r, c);
            if (cell->coverRows > 1 || cell->coverCols > 1)
                setSpan(r - 1, c, cell->coverRows, cell->coverCols);
        }
    m_applying = false;
}

const CellStyle& Grid::Style(int row, int col) const {
    // Cells outside the grid read as a default style instead of failing. For cells inside, the
    // reference points into the store and is good only until Restructure replaces it.
    static const CellStyle none;
    const Cell* cell = At(row, col);
    return cell ? cell->style : none;
}

void Grid::StyleChanged(int row, int col, bool valueOnly) {
    m_model->CellChanged(row, col);
    // A new value alone is not passed to the open control, so SetValue on the edited cell does not
    // restyle the editor. Any other change of style does reach it.
    if (!valueOnly && m_active && IsCurrentCell(row, col))
        m_activeControl->Restyle(Style(row, col));
}

void Grid::SetStyle(int row, int col, const CellStyle& style) {
    Cell* cell = At(row, col);
    if (!cell)
        return;
    // The open editor belongs to the old control, so the edit must end before the cell names
    // another one. The typed text is not stored.
    if (m_active && IsCurrentCell(row, col) && style.control != cell->style.control)
        Deactivate();
    cell->style = style;
    StyleChanged(row, col, false);
}

void Grid::SetControl(int row, int col, int controlId) {
    Cell* cell = At(row, col);
    if (!cell || cell->style.control == controlId)
        return;
    if (m_active && IsCurrentCell(row, col))
        Deactivate();
    cell->style.control = controlId;
    StyleChanged(row, col, false);
}

int Grid::GetControl(int row, int col) const {
    int id = Style(row, col).control;
    // Id 0 means no control was chosen and counts as the edit control, the same rule that Control
    // applies.
    return id == 0 ? CellControlId::Edit : id;
}

void Grid::SetValue(int row, int col, const std::string& value) {
    Cell* cell = At(row, col);
    // An equal value causes no redraw and no model signal, so writing the same values again is
    // cheap.
    if (!cell || cell->style.value == value)
        return;
    cell->style.value = value;
    StyleChanged(row, col, true);
}

void Grid::SetChoiceList(int row, int col, const std::string& choices) {
    Cell* cell = At(row, col);
    if (!cell)
        return;
    cell->style.choices = choices;
    StyleChanged(row, col, false);
}

void Grid::SetReadOnly(int row, int col, bool readOnly) {
    if (Cell* cell = At(row, col)) {
        cell->style.readOnly = readOnly;
        StyleChanged(row, col, false);
    }
}

void Grid::SetBold(int row, int col, bool bold) {
    if (Cell* cell = At(row, col)) {
        cell->style.bold = bold;
        StyleChanged(row, col, false);
    }
}

void Grid::SetWordWrap(int row, int col, bool wrap) {
    if (Cell* cell = At(row, col)) {
        cell->style.wordWrap = wrap;
        StyleChanged(row, col, false);
    }
}

void Grid::SetAlignment(int row, int col, CellAlign align) {
    if (Cell* cell = At(row, col)) {
        cell->style.align = align;
        StyleChanged(row, col, false);
    }
}

void Grid::SetTextColour(int row, int col, Colour colour) {
    if (Cell* cell = At(row, col)) {
        cell->style.textColour = colour;
        StyleChanged(row, col, false);
    }
}

void Grid::SetInterior(int row, int col, Colour colour) {
    if (Cell* cell = At(row, col)) {
        cell->style.interior = colour;
        StyleChanged(row, col, false);
    }
}

void Grid::SetUserAttribute(int row, int col, int id, const std::string& value) {
    if (Cell* cell = At(row, col)) {
        cell->style.attributes[id] = value;
        StyleChanged(row, col, false);
    }
}

void Grid::SetCovered(int row, int col, int toRow, int toCol) {
    // The header row cannot be covered, but column 0 can.
    if (row < 1 || col < 0 || !At(row, col))
        return;
    // An end before the start is pulled up to the start. Passing the cell itself as the end
    // therefore removes its cover.
    toRow = std::clamp(toRow, row, m_rows);
    toCol = std::clamp(toCol, col, m_cols);
    // Cells the new range touches lose their own covers. Only a cover that starts at most
    // m_maxCoverRows - 1 rows above can reach into the range, and only those spans change: a grid
    // whose rows are covered one after another stays linear.
    m_applying = true;
    // With m_maxCoverRows = 3 and row = 10 the search starts at row 8: a cover of 3 rows from
    // there ends at row 10, while one from row 7 ends at row 9 and cannot touch the range.
    for (int r = std::max(1, row - m_maxCoverRows + 1); r <= toRow; ++r)
        for (int c = 0; c <= toCol; ++c) {
            Cell* cell = At(r, c);
            bool overlaps =
                r <= toRow && r + cell->coverRows - 1 >= row && c <= toCol && c + cell->coverCols - 1 >= col;
            if (overlaps && (cell->coverRows > 1 || cell->coverCols > 1)) {
                // The old cover goes as a whole, even if just one of its cells lies in the new
                // range. A span of 1 by 1 removes it from the view too.
                cell->coverRows = cell->coverCols = 1;
                setSpan(r - 1, c, 1, 1);
            }
        }
    Cell* top = At(row, col);
    top->coverRows = toRow - row + 1;
    top->coverCols = toCol - col + 1;
    // This bound only grows, also when the tallest cover is removed. A bound that is too large
    // makes searches longer, but one that is too small would make them miss covers.
    m_maxCoverRows = std::max(m_maxCoverRows, top->coverRows);
    if (top->coverRows > 1 || top->coverCols > 1)
        setSpan(row - 1, col, top->coverRows, top->coverCols);
    m_applying = false;
    PlaceEditor();
}

void Grid::CoveredRange(int row, int col, int& top, int& left, int& bottom, int& right) const {
    // Without a cover the range is the cell itself, so callers can use the result without a
    // special case. Header cells end here as well.
    top = bottom = row;
    left = right = col;
    if (row < 1 || !At(row, col))
        return;
    // Searches upwards and to the left for a cover that reaches the cell. Take a cover at row 2,
    // column 1 of 2 rows by 3 columns and ask for row 3, column 2: at row 2, column 1 the ends are
    // 2 + 2 - 1 = 3 and 1 + 3 - 1 = 3, both far enough, so the answer is rows 2 to 3 and columns 1
    // to 3.
    for (int r = row; r >= std::max(1, row - m_maxCoverRows + 1); --r)
        for (int c = col; c >= 0; --c) {
            const Cell* cell = At(r, c);
            if ((cell->coverRows > 1 || cell->coverCols > 1) && r + cell->coverRows - 1 >= row &&
                c + cell->coverCols - 1 >= col) {
                top = r;
                left = c;
                bottom = r + cell->coverRows - 1;
                right = c + cell->coverCols - 1;
                return;
            }
        }
}

// ---- heights and widths

void Grid::ApplyRowHeight(int row) {
    // The old flag is put back at the end instead of being cleared, because ApplyLayout calls this
    // with the flag already set and still needs it afterwards.
    bool applying = m_applying;
    m_applying = true;
    int height = RowHeight(row);
    if (row == 0) {
        horizontalHeader()->setVisible(height > 0);
        // Only an explicit height pins the header. Otherwise the limits are lifted again, so that
        // a header pinned earlier returns to its natural height.
        if (m_heights[0] > 0) {
            horizontalHeader()->setFixedHeight(height);
        } else {
            horizontalHeader()->setMinimumHeight(0);
            horizontalHeader()->setMaximumHeight(QWIDGETSIZE_MAX);
        }
    } else {
        setRowHidden(row - 1, height == 0);
        if (height > 0)
            setRowHeight(row - 1, height);
    }
    m_applying = applying;
}

void Grid::ApplyColWidth(int col) {
    bool applying = m_applying;
    m_applying = true;
    int width = ColWidth(col);
    setColumnHidden(col, width == 0);
    if (width > 0)
        setColumnWidth(col, width);
    m_applying = applying;
    // One column's new width changes the room left over, so the fill columns must be shared out
    // again.
    ApplyFill();
}

void Grid::SetFillColumns(std::vector<int> cols) {
    m_fillCols = std::move(cols);
    // Goes over all columns and not just the new fill columns, so that one dropped from the list
    // returns to its own width.
    for (int c = 0; c <= m_cols; ++c)
        ApplyColWidth(c);
}

void Grid::ApplyFill() {
    std::vector<int> shown;
    // Unknown and hidden columns are passed over here rather than refused, so the list may name
    // columns that do not exist at the moment.
    for (int col : m_fillCols)
        if (col >= 0 && col <= m_cols && ColWidth(col) > 0)
            shown.push_back(col);
    if (shown.empty())
        return;
    int used = 0;
    // Counts the stored widths, not the stretched ones on screen. That way repeated calls arrive
    // at the same result and the stretch never adds up.
    for (int c = 0; c <= m_cols; ++c)
        used += ColWidth(c);
    const int spare = std::max(viewport()->width() - used, 0);
    const int count = static_cast<int>(shown.size());
    bool applying = m_applying;
    m_applying = true;
    // The remainder goes to the first columns, one pixel each: a spare of 97 over three columns
    // gives 32 each and 1 left, hence 33, 32 and 32. With no spare the columns get just their own
    // widths.
    for (int i = 0; i < count; ++i)
        setColumnWidth(shown[static_cast<size_t>(i)],
                       ColWidth(shown[static_cast<size_t>(i)]) + spare / count + (i < spare % count ? 1 : 0));
    m_applying = applying;
}

int Grid::ShownColWidth(int col) const {
    // The width on screen, with the share a fill column received. ColWidth answers the stored or
    // default width without it.
    return col < 0 || col > m_cols || isColumnHidden(col) ? 0 : columnWidth(col);
}

void Grid::SetDefaultRowHeight(int height) {
    m_defaultHeight = std::max(1, height);
    verticalHeader()->setDefaultSectionSize(m_defaultHeight);
    // Rows with a height of their own, hidden ones included, do not follow the default.
    for (int r = 1; r <= m_rows; ++r)
        if (m_heights[static_cast<size_t>(r)] < 0)
            ApplyRowHeight(r);
    PlaceEditor();
}

void Grid::SetRowHeight(int row, int height) {
    if (row < 0 || row > m_rows)
        return;
    // Negative input becomes 0 and hides the row; it cannot bring back the "not set" mark.
    m_heights[static_cast<size_t>(row)] = std::max(0, height);
    ApplyRowHeight(row);
    PlaceEditor();
}

int Grid::RowHeight(int row) const {
    if (row < 0 || row > m_rows)
        return 0;
    int h = m_heights[static_cast<size_t>(row)];
    if (h >= 0)
        return h;
    // An unset header takes the height Qt suggests for it, while other rows take the common
    // default.
    return row == 0 ? horizontalHeader()->sizeHint().height() : m_defaultHeight;
}

int Grid::SpanWidth(int col, int cols) const {
    int width = 0;
    // Stops at the last column, so a span that is too wide is cut. Hidden columns add 0.
    for (int c = col; c < col + cols && c <= m_cols; ++c)
        width += ColWidth(c);
    return width;
}

QFont Grid::CellFont(const CellStyle& style) const {
    QFont f = font();
    if (style.bold)
        f.setWeight(QFont::Bold);
    return f;
}

void Grid::FitRowHeight(int row) {
    if (row == 0) {
        // The header is fitted by forgetting its explicit height, which lets the size hint decide.
        m_heights[0] = -1;
        ApplyRowHeight(0);
        return;
    }
    if (row < 1 || row > m_rows)
        return;
    // The least height, one line of text and 4 pixels, for a row whose cells all ask for less or
    // are skipped.
    int height = fontMetrics().height() + 4;
    for (int c = 0; c <= m_cols; ++c) {
        int top, left, bottom, right;
        CoveredRange(row, c, top, left, bottom, right);
        // Leaves out cells hidden under a cover, cells in hidden columns and covers over several
        // rows, whose height does not belong to this row alone.
        if (top != row || left != c || bottom != top || ColWidth(c) == 0)
            continue;
        const CellStyle& style = Style(row, c);
        // A cell covering several columns is measured with all of their widths, or wrapped text
        // would be given too many lines.
        int width = SpanWidth(c, right - left + 1);
        height = std::max(height, Control(style.control)->SizeHint(style, CellFont(style), width).height());
    }
    // The result is stored as an explicit height. A later change of the default no longer moves
    // this row, and a hidden row is shown again.
    SetRowHeight(row, height);
}

void Grid::SetColWidth(int col, int width) {
    if (col < 0 || col > m_cols)
        return;
    m_widths[static_cast<size_t>(col)] = std::max(0, width);
    ApplyColWidth(col);
    PlaceEditor();
}

int Grid::ColWidth(int col) const {
    if (col < 0 || col > m_cols)
        return 0;
    int w = m_widths[static_cast<size_t>(col)];
    return w >= 0 ? w : m_defaultWidth;
}

void Grid::FitColWidth(int col) {
    if (col < 0 || col > m_cols)
        return;
    // Starts with the header text and 12 pixels around it, so the title fits even when the cells
    // are narrower.
    int width = QFontMetrics(horizontalHeader()->font()).horizontalAdvance(ToQString(Value(0, col))) + 12;
    for (int r = 1; r <= m_rows; ++r) {
        int top, left, bottom, right;
        CoveredRange(r, col, top, left, bottom, right);
        // Covers over several columns say nothing about the width of this one, and a cover over
        // several rows is measured once, at its top row.
        if (left != right || top != r)
            continue;
        const CellStyle& style = Style(r, col);
        width = std::max(width, Control(style.control)->SizeHint(style, CellFont(style), -1).width());
    }
    // At least 8 pixels, which also means that fitting a hidden column shows it again.
    SetColWidth(col, std::max(width, 8));
}

// ---- current cell

bool Grid::GetCurrentCell(int& row, int& col) const {
    // With no current cell the outputs are left untouched, so callers must look at the result
    // first.
    if (m_curRow < 1 || m_curCol < 1)
        return false;
    row = m_curRow;
    col = m_curCol;
    return true;
}

bool Grid::Enterable(int row, int col, int& outRow, int& outCol) const {
    // Checks the asked cell, and below it the top left cell of its cover, since that one would
    // become current. A cover that begins in column 0 cannot be entered at all.
    if (row < 1 || row > m_rows || col < 1 || col > m_cols || RowHeight(row) == 0 || ColWidth(col) == 0)
        return false;
    int top, left, bottom, right;
    CoveredRange(row, col, top, left, bottom, right);
    if (left < 1 || RowHeight(top) == 0 || ColWidth(left) == 0)
        return false;
    outRow = top;
    outCol = left;
    return true;
}

bool Grid::FindNextCell(Direction direction, int& row, int& col) const {
    int top = row, left = col, bottom = row, right = col;
    // The search starts beyond the cover and not beside the cell: from a cell covering rows 2 to
    // 4, Down tries row 5 first. Hidden rows and columns are skipped because Enterable refuses
    // them, and row and col change only on success.
    if (row >= 1)
        CoveredRange(row, col, top, left, bottom, right);
    int r = 0, c = 0;
    switch (direction) {
    case Direction::Down:
        for (int rr = bottom + 1; rr <= m_rows; ++rr)
            if (Enterable(rr, col, r, c))
                return row = r, col = c, true;
        return false;
    case Direction::Up:
        for (int rr = top - 1; rr >= 1; --rr)
            if (Enterable(rr, col, r, c))
                return row = r, col = c, true;
        return false;
    case Direction::Right:
        for (int cc = right + 1; cc <= m_cols; ++cc)
            if (Enterable(row, cc, r, c) && (r != top || c != left))
                return row = r, col = c, true;
        return false;
    case Direction::Left:
        for (int cc = left - 1; cc >= 1; --cc)
            if (Enterable(row, cc, r, c) && (r != top || c != left))
                return row = r, col = c, true;
        return false;
    }
    return false;
}

bool Grid::MoveCurrentCell(Direction direction) {
    int row = m_curRow, col = m_curCol;
    // Answers false at the edge without touching an open edit, unlike the step helper in
    // ProcessKeys, which commits there.
    return row >= 1 && FindNextCell(direction, row, col) && SetCurrentCell(row, col);
}

bool Grid::SetCurrentCell(int row, int col) {
    if (row < 1 || row > m_rows || col < 1 || col > m_cols)
        return false;
    int top, left, bottom, right;
    // A covered cell stands for its covering cell. Asking for any part of the current one succeeds
    // at once and leaves an open edit alone.
    CoveredRange(row, col, top, left, bottom, right);
    if (IsCurrentCell(top, left))
        return true;
    // Must come before the current cell changes, because CommitEdit validates and stores at
    // m_curRow and m_curCol. A refusal leaves the old cell current.
    if (!CommitEdit())
        return false;
    // The notifications of the old cell may have changed the grid.
    if (top > m_rows || left > m_cols)
        return false;
    int oldRow = m_curRow, oldCol = m_curCol;
    m_curRow = top;
    m_curCol = left;
    RedrawCell(oldRow, oldCol);
    RedrawCell(top, left);
    // A hidden cell can be made current, but there is no place to scroll to.
    if (RowHeight(top) > 0 && ColWidth(left) > 0)
        scrollTo(m_model->index(top - 1, left));
    Hold::CurrentRow(this, top);
    return true;
}

bool Grid::ActivateCurrentCell() {
    return Activate(nullptr);
}

// typed: the key that starts the edit, which the control takes as typed into it.
bool Grid::Activate(const QKeyEvent* typed) {
    if (m_curRow < 1)
        return false;
    if (m_active)
        return true;
    const CellStyle& style = Style(m_curRow, m_curCol);
    CellControl* control = Control(style.control);
    // A refusal here or a control without an editor leaves everything as it was, because no state
    // has been changed yet.
    if (!control->CanActivate(style) || RowHeight(m_curRow) == 0)
        return false;
    QWidget* editor = control->Editor();
    if (!editor)
        return false;
    // Loaded before m_active is set: ControlModified ignores reports until then, so filling the
    // editor does not count as the user's change.
    control->Load(style);
    m_active = true;
    m_modified = false;
    m_activeControl = control;
    PlaceEditor();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    RedrawCell(m_curRow, m_curCol);
    // The key is handed over last, when the editor is shown and the edit is active. What it types
    // is then reported as a modification and stored on commit.
    if (typed)
        control->BeginTyping(*typed);
    else
        control->Begin(QString());
    return true;
}

void Grid::PlaceEditor() {
    if (!m_active || !m_activeControl || !m_activeControl->m_editor)
        return;
    QWidget* editor = m_activeControl->m_editor;
    // The editor does not follow the view by itself. Each scroll, resize and change of layout has
    // to end in this method, or the editor would stay over the wrong cell.
    QRect rect = CellRect(m_curRow, m_curCol);
    editor->setGeometry(rect);
    if (rect.isEmpty()) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == editor || editor->isAncestorOf(focus)))
            setFocus(Qt::OtherFocusReason);
        editor->hide();
    } else if (editor->isHidden())
        editor->show();
}

std::string Grid::ControlValue() const {
    // During an edit this is the value in the control, not yet validated or stored. Otherwise it
    // is the stored one, or empty text with no current cell.
    if (m_active)
        return m_activeControl->Value(Style(m_curRow, m_curCol));
    return m_curRow >= 1 ? Style(m_curRow, m_curCol).value : std::string();
}

std::string Grid::ControlText() const {
    if (m_active)
        return m_activeControl->Text();
    if (m_curRow < 1)
        return {};
    const CellStyle& style = Style(m_curRow, m_curCol);
    // The cast is needed because Control may have to create the control on its first use.
    return const_cast<Grid*>(this)->Control(style.control)->DisplayText(style);
}

void Grid::SetControlValue(const std::string& value) {
    if (m_active)
        m_activeControl->SetValue(value, Style(m_curRow, m_curCol));
}

QWidget* Grid::ActiveEditor() const {
    return m_active ? m_activeControl->m_editor.data() : nullptr;
}

void Grid::StoreControl() {
    // An edit without changes writes nothing, and neither does a control that answers false to
    // StoresOnCommit.
    if (!m_active || !m_modified || !m_activeControl->StoresOnCommit())
        return;
    std::string value = m_activeControl->Value(Style(m_curRow, m_curCol));
    SetValue(m_curRow, m_curCol, value);
}

void Grid::Deactivate() {
    if (!m_active)
        return;
    // The edit is marked as over before End and the focus change run. Reports from the control are
    // then ignored, and focusInEvent does not hand the focus straight back to the editor.
    CellControl* control = m_activeControl;
    m_active = false;
    m_modified = false;
    m_activeControl = nullptr;
    control->End();
    if (QWidget* editor = control->m_editor) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == editor || editor->isAncestorOf(focus)))
            setFocus(Qt::OtherFocusReason); // before hiding, which would pass the focus on
        editor->hide();
    }
    RedrawCell(m_curRow, m_curCol);
}

// The edit road: a modified cell is validated; a refusal keeps it current and active with what was
// typed. An accepted value is stored, the control deactivated, and OnEndEditing told.
bool Grid::CommitEdit() {
    if (!m_active)
        return true;
    // Kept because the notifications below may move the current cell; comparing with these shows
    // whether the edit is still the same one.
    const int row = m_curRow, col = m_curCol;
    // Comes before the test of m_modified, so a change the control reports only now is still
    // validated and stored.
    m_activeControl->Commit();
    if (!m_active || !IsCurrentCell(row, col))
        return true; // the notification ended the edit itself
    // Nothing was changed, so neither OnValidateCell nor OnEndEditing is called.
    if (!m_modified) {
        Deactivate();
        return true;
    }
    bool valid = GuardResult("validate cell", false, [&] { return OnValidateCell(row, col); });
    if (!m_active || !IsCurrentCell(row, col))
        return valid; // the notification ended the edit itself
    if (!valid) {
        // The edit stays open with its text, and the focus returns to it in case the handler took
        // it away.
        if (QWidget* editor = m_activeControl->m_editor)
            editor->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The order matters to OnEndEditing: it finds the new value in the store and no edit open, so
    // it may change the grid or start another edit. Its answer does not affect the result.
    StoreControl();
    Deactivate();
    GuardResult("end editing", true, [&] { return OnEndEditing(row, col); });
    return true;
}

bool Grid::EndEditing() {
    return CommitEdit();
}

void Grid::TransferCurrentCell() {
    // Stores what was typed without asking OnValidateCell and without telling OnEndEditing. Use
    // EndEditing where the cell may be refused.
    if (m_active)
        m_activeControl->Commit();
    StoreControl();
    Deactivate();
}

void Grid::CancelEditing() {
    // Enough to cancel, because typed text reaches the store only through StoreControl.
    Deactivate();
}

void Grid::ControlModified() {
    if (!m_active)
        return;
    // Set before the handler is called, so that a commit made from inside it already sees the
    // change.
    m_modified = true;
    const int row = m_curRow, col = m_curCol;
    Guard("modify cell", [&] { OnModifyCell(row, col); });
}

void Grid::NotifyButtonClicked(int row, int col) {
    Guard("cell button", [&] { OnClickedButtonRowCol(row, col); });
}

// ---- row moves

bool Grid::MoveRows(int from, int to, int dest) {
    return GuardResult("move rows", false, [&] { return StoreMoveRows(from, to, dest); });
}

bool Grid::StoreMoveRows(int from, int to, int dest) {
    if (from < 1 || to < from || to > m_rows)
        return false;
    int count = to - from + 1;
    // dest is where the first row of the block ends up after the move, so the whole block must fit
    // from there on.
    if (dest < 1 || dest + count - 1 > m_rows)
        return false;
    if (dest == from)
        return true;
    std::vector<int> rest;
    for (int r = 1; r <= m_rows; ++r)
        if (r < from || r > to)
            rest.push_back(r);
    std::vector<int> order{0};
    // Takes the block out and puts it back after dest - 1 of the remaining rows. Moving rows 2 to
    // 3 of 5 to dest 4: the rest is 1, 4, 5, and the order becomes 0, 1, 4, 5, 2, 3, so old row 2
    // is now row 4. The leading 0 keeps the header in place.
    order.insert(order.end(), rest.begin(), rest.begin() + (dest - 1));
    for (int r = from; r <= to; ++r)
        order.push_back(r);
    order.insert(order.end(), rest.begin() + (dest - 1), rest.end());
    Restructure(m_rows, m_cols, &order);
    return true;
}

// ---- geometry

QRect Grid::CellRect(int row, int col) const {
    if (row < 1 || row > m_rows || col < 0 || col > m_cols)
        return {};
    // In viewport coordinates. For a cell with a cover Qt answers the rectangle of the whole span,
    // so the editor and the buttons use all of it.
    return visualRect(m_model->index(row - 1, col));
}

QRect Grid::DrawingArea() const {
    return viewport()->rect();
}

bool Grid::HitTest(const QPoint& pos, int& row, int& col) const {
    // Inside a span Qt answers its top left cell, so a click anywhere on a cover hits the covering
    // cell. Misses leave row and col untouched.
    QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return false;
    row = index.row() + 1;
    col = index.column();
    return true;
}

QRect Grid::CellButtonRect(int row, int col, int button) const {
    const CellStyle& style = Style(row, col);
    return const_cast<Grid*>(this)->Control(style.control)->ButtonRect(CellRect(row, col), button);
}

void Grid::RedrawCell(int row, int col) {
    // The header is redrawn as a whole. Rows outside the grid are ignored, so an old cell that is
    // gone can be passed.
    if (row == 0)
        horizontalHeader()->viewport()->update();
    else if (row >= 1 && row <= m_rows)
        viewport()->update(CellRect(row, col));
}

// ---- controls

void Grid::RegisterControl(int id, std::unique_ptr<CellControl> control) {
    auto it = m_controls.find(id);
    if (it != m_controls.end()) {
        // An open edit of the replaced control ends first, since it still points at that control.
        // The editor is deleted before its control, as in the destructor.
        if (m_activeControl == it->second.get())
            Deactivate();
        delete it->second->m_editor.data();
        m_controls.erase(it);
    }
    // Null only removes the registration; the next call of Control for this id creates one again.
    if (control) {
        control->m_grid = this;
        m_controls.emplace(id, std::move(control));
    }
    viewport()->update();
}

CellControl* Grid::Control(int id) {
    if (id == 0)
        id = CellControlId::Edit;
    // One control serves all cells with the same id and is created on first demand. It therefore
    // gets the style passed in with each call, and its state during an edit belongs to the one
    // active cell.
    auto it = m_controls.find(id);
    if (it != m_controls.end())
        return it->second.get();
    std::unique_ptr<CellControl> control;
    // The program's factory is asked first, then the standard set. An id that neither knows
    // becomes an edit control, so the result is never null.
    if (ControlFactory* factory = GetControlFactory())
        control = factory->CreateControl(id);
    if (!control)
        control = MakeStandardControl(id);
    if (!control)
        control = std::make_unique<EditControl>();
    control->m_grid = this;
    return m_controls.emplace(id, std::move(control)).first->second.get();
}

// ---- notifications (the base behaviour)

bool Grid::OnValidateCell(int, int) {
    return true;
}
bool Grid::OnEndEditing(int, int) {
    return true;
}
void Grid::OnModifyCell(int, int) {}
bool Grid::OnLButtonClickedRowCol(int, int, Qt::KeyboardModifiers, const QPoint&) {
    // False lets the click take its usual course: mouseReleaseEvent goes on to the button or opens
    // the edit. An override answering true stops that.
    return false;
}
void Grid::OnClickedButtonRowCol(int, int) {}

bool Grid::ProcessKeys(QWidget*, QKeyEvent& event) {
    const int key = event.key();
    const Qt::KeyboardModifiers mods = event.modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    int row = 0, col = 0;
    if (!GetCurrentCell(row, col)) {
        switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            // With no current cell, a navigation key goes to the first cell that can be entered,
            // row by row, whichever key it was. In a grid without such a cell the key is left
            // unhandled.
            for (int r = 1; r <= m_rows; ++r)
                for (int c = 1; c <= m_cols; ++c)
                    if (Enterable(r, c, row, col))
                        return SetCurrentCell(row, col), true;
            return false;
        default:
            return false;
        }
    }
    auto step = [&](Direction direction) {
        // Works on copies, because FindNextCell overwrites its arguments. The key counts as
        // handled even if the edited cell refuses to be left.
        int r = row, c = col;
        if (FindNextCell(direction, r, c))
            SetCurrentCell(r, c);
        else
            EndEditing(); // at the edge the edit is committed in place
        return true;
    };
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return step(key == Qt::Key_Backtab || shift ? Direction::Left : Direction::Right);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return step(shift ? Direction::Up : Direction::Down);
    case Qt::Key_Down:
        if (mods & Qt::AltModifier) {
            if (ActivateCurrentCell())
                m_activeControl->DropDown();
            return true;
        }
        MoveCurrentCell(Direction::Down);
        return true;
    case Qt::Key_Up:
        MoveCurrentCell(Direction::Up);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // While an edit is open these keys belong to the editor, for moving the caret.
        if (m_active)
            return false;
        MoveCurrentCell(key == Qt::Key_Left ? Direction::Left : Direction::Right);
        return true;
    case Qt::Key_Escape:
        // Without an edit, Escape is not taken and can still serve the window around the grid.
        if (!m_active)
            return false;
        CancelEditing();
        return true;
    case Qt::Key_F2:
        ActivateCurrentCell();
        return true;
    case Qt::Key_F4:
        if (ActivateCurrentCell())
            m_activeControl->DropDown();
        return true;
    case Qt::Key_Space:
        // The control may use Space itself. If it does not, the key goes on below and starts an
        // edit like any other printable character.
        if (!m_active && Control(Style(row, col).control)->OnSpace())
            return true;
        break;
    default:
        break;
    }
    if (!m_active && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QString text = event.text();
        // Typing on the current cell opens the edit with that character. The key counts as handled
        // even if the cell cannot be edited.
        if (!text.isEmpty() && text.at(0).isPrint())
            return Activate(&event) || true;
    }
    return false;
}

bool Grid::DispatchKey(QWidget* sender, QKeyEvent& event) {
    return GuardResult("grid keys", true, [&] { return ProcessKeys(sender, event); });
}

// ---- toolkit events

bool Grid::event(QEvent* event) {
    // Tab and Shift+Tab are the grid's own keys, not focus moves.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Has to be sent from here, because QWidget's own event handling would move the focus
            // before keyPressEvent sees Tab. If the grid has no use for the key, the focus moves
            // as usual.
            keyPressEvent(key);
            if (key->isAccepted())
                return true;
        }
    }
    return QTableView::event(event);
}

bool Grid::focusNextPrevChild(bool next) {
    // Not the item view's: it turns a focus move into a Tab key of its own.
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void Grid::keyPressEvent(QKeyEvent* event) {
    if (DispatchKey(this, *event))
        event->accept();
    else
        event->ignore();
}

bool Grid::BelongsToEditor(const QObject* object) const {
    if (!m_active || !m_activeControl || !m_activeControl->m_editor)
        return false;
    // Goes up the QObject parents, so the editor's inner widgets and popups owned by it count too.
    for (const QObject* o = object; o; o = o->parent())
        if (o == m_activeControl->m_editor)
            return true;
    return false;
}

void Grid::PrepareEditor(QWidget* editor) {
    editor->hide();
    MarkCellEditor(editor);
    editor->installEventFilter(this);
    // Key events go to the inner widget with the focus, so each one needs the filter. Only
    // children that exist at this moment get it, so the editor must be complete by now.
    for (QWidget* child : editor->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool Grid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && BelongsToEditor(watched)) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto& key = static_cast<QKeyEvent&>(*event);
        // A widget of the editor in another window is an open drop-down. Its keys go to the
        // control, since the grid would otherwise move the current cell under the open list.
        if (widget && widget->window() != window())
            return GuardResult("drop-down keys", true, [&] { return m_activeControl->PopupKey(key); });
        // The grid sees the key before the editor does. What ProcessKeys leaves unhandled passes
        // the filter and is typed as usual.
        return DispatchKey(widget ? widget : this, key);
    }
    return QTableView::eventFilter(watched, event);
}

void Grid::mousePressEvent(QMouseEvent* event) {
    Guard("grid mouse", [&] {
        // A press row of -1 means no press is being followed. It is cleared first, so each early
        // return below leaves the release with nothing to do.
        m_pressRow = -1;
        m_pressButton = -1;
        if (event->button() != Qt::LeftButton)
            return;
        QPoint pos = event->position().toPoint();
        int row = 0, col = 0;
        if (!HitTest(pos, row, col))
            return;
        // During an edit the focus stays where it is; whether the edit ends is decided by
        // SetCurrentCell below.
        if (!hasFocus() && !m_active)
            setFocus(Qt::MouseFocusReason);
        if (col >= 1 && !SetCurrentCell(row, col))
            return; // the edited cell refused to be left
        m_pressRow = row;
        m_pressCol = col;
        m_pressActed = false;
        m_pressInside = true;
        const CellStyle& style = Style(row, col);
        CellControl* control = Control(style.control);
        QRect cell = CellRect(row, col);
        for (int b = 0; b < control->ButtonCount(style); ++b)
            if (control->ButtonRect(cell, b).contains(pos))
                m_pressButton = b;
        if (m_pressButton >= 0 && IsCurrentCell(row, col) && control->ButtonActsOnPress(m_pressButton)) {
            // Noted before the call, so that the release does not trigger the same button a second
            // time.
            m_pressActed = true;
            control->OnButton(m_pressButton);
        }
        RedrawCell(row, col);
    });
}

void Grid::mouseReleaseEvent(QMouseEvent* event) {
    Guard("grid mouse", [&] {
        if (m_pressRow < 0 || event->button() != Qt::LeftButton)
            return;
        // Copied and cleared before anything is notified: the button is drawn as released, and a
        // handler that enters the grid again finds no press in progress.
        const int pressRow = m_pressRow, pressCol = m_pressCol, button = m_pressButton;
        const bool acted = m_pressActed;
        m_pressRow = -1;
        m_pressButton = -1;
        RedrawCell(pressRow, pressCol);
        QPoint pos = event->position().toPoint();
        int row = 0, col = 0;
        // A release over another cell is not a click; dragging away cancels it.
        if (!HitTest(pos, row, col) || row != pressRow || col != pressCol)
            return;
        if (OnLButtonClickedRowCol(row, col, event->modifiers(), pos) || col < 1 || !IsCurrentCell(row, col))
            return;
        // Looked up again after the notification, which may have changed the cell's style or
        // control.
        const CellStyle& style = Style(row, col);
        CellControl* control = Control(style.control);
        if (button >= 0) {
            // The pointer must still be over the button that was pressed. A press that began on a
            // button never opens the edit from here, even if it ends beside it.
            if (!acted && control->ButtonRect(CellRect(row, col), button).contains(pos))
                control->OnButton(button);
            return;
        }
        if (!m_active)
            ActivateCurrentCell();
    });
}

void Grid::ShowButtonHeld(int row, int col, bool held) {
    if (held) {
        // Only one cell can be drawn as pressed, so the earlier one is redrawn without it. A
        // release for a cell other than the held one changes nothing.
        if (m_pressRow >= 0 && (m_pressRow != row || m_pressCol != col))
            RedrawCell(m_pressRow, m_pressCol);
        m_pressRow = row;
        m_pressCol = col;
        m_pressButton = 0;
        m_pressInside = true;
        // A pointer release that follows clicks nothing: the key acted.
        m_pressActed = true;
    } else if (m_pressRow == row && m_pressCol == col) {
        m_pressRow = -1;
        m_pressButton = -1;
    } else {
        return;
    }
    RedrawCell(row, col);
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click of the pair has done its work; the second only places the cell.
    mousePressEvent(event);
    // The release of the second click then finds no press, so it neither repeats the click
    // notification nor opens the edit again.
    m_pressRow = -1;
}

void Grid::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressRow < 0 || m_pressButton < 0)
        return;
    bool inside = CellButtonRect(m_pressRow, m_pressCol, m_pressButton).contains(event->position().toPoint());
    // Redraws only when the pointer crosses the button's edge, not on each move. Coming back over
    // the button presses it again on screen.
    if (inside != m_pressInside) {
        m_pressInside = inside;
        RedrawCell(m_pressRow, m_pressCol);
    }
}

void Grid::focusInEvent(QFocusEvent* event) {
    // Not the item view's handling: it would pick a current index of its own.
    QAbstractScrollArea::focusInEvent(event);
    // While an edit is open the grid passes the focus on to the editor, so typing goes there. A
    // hidden editor is passed over.
    if (m_active && m_activeControl->m_editor && !m_activeControl->m_editor->isHidden())
        m_activeControl->m_editor->setFocus(Qt::OtherFocusReason);
    viewport()->update();
}

void Grid::scrollContentsBy(int dx, int dy) {
    // The view scrolls first, because the editor's place is computed from the new scroll position.
    QTableView::scrollContentsBy(dx, dy);
    PlaceEditor();
}

void Grid::updateGeometries() {
    QTableView::updateGeometries();
    // The viewport's width changes when a scroll bar comes or goes.
    ApplyFill();
    PlaceEditor();
}

void Grid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    ApplyFill();
    PlaceEditor();
}

// ---- drawing

void Grid::PaintCell(QPainter* painter, const QRect& rect, int row, int col) {
    const CellStyle& style = Style(row, col);
    CellControl* control = Control(style.control);
    // The last value, -1, means no button is drawn as pressed. The shared control learns all it
    // needs about this cell from the paint record.
    CellPaint paint{painter, rect, &style, &palette(), CellFont(style), IsCurrentCell(row, col), -1};
    if (row == m_pressRow && col == m_pressCol && m_pressInside)
        paint.pressedButton = m_pressButton;
    painter->save();
    // Keeps a control from drawing over its neighbours; save and restore keep its pen and clip
    // from leaking into the next cell.
    painter->setClipRect(rect);
    control->Paint(paint);
    painter->restore();
    if (paint.current && !m_active) {
        painter->save();
        painter->setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        // The pen is 2 pixels wide and centred on the line, so moving the frame in by 1 keeps it
        // inside the cell. It is drawn after the control so as to lie on top, and left out during
        // an edit, when the editor marks the cell.
        painter->drawRect(rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }
}

} // namespace platform::ui

/*
 * Lays out a sheet of up to three grids, for parameters, services and status, with its buttons,
 * and routes focus and commands among them. Create nests the panes in an outer vertical and an
 * inner horizontal splitter, or uses a bare grid when neither extra pane is wanted.
 * OnInitialUpdate opens the way for OnSize, which sizes the panes from their contents at first and
 * afterwards shares out only the change in size. m_bLaidOut and m_LastClient carry that state from
 * one call to the next.
 */
#include "kitbase/ui/ZRPropertiesView.h"

#include "kitbase/model/ZRTest.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRMonitorSetup.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropsView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRServicesView.h"
#include "kitbase/ui/ZRViewControls.h"
#include "platform/core/Settings.h"
#include "platform/core/SystemError.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Splitter.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>
#include <cmath>

using namespace platform::ui::ids;

// Both flags are one-shot: cleared before a view is constructed, they leave out that pane, and
// Create sets them back to true for the next view.
bool ZRPropertiesView::s_bCreateStatusPane = true;
bool ZRPropertiesView::s_bCreateServicesPane = true;

namespace {

constexpr int kPaneViewSize = 200;
constexpr int kStatusIdealHeight = 180;
constexpr int kServicesColumnWidth = 300;
// Where the status heights the user set are kept, one value per kind of window.
const char* const kStatusHeightSection = "Status Pane Heights";

int ColumnsWidth(const platform::ui::Grid& grid) {
    // Starts at column 0, the row header, which takes up width as well.
    int width = 0;
    for (int col = 0; col <= grid.ColCount(); ++col)
        width += grid.ColWidth(col);
    return width;
}

int RowsHeight(const platform::ui::Grid& grid) {
    // Row 0, the header row, is included.
    int height = 0;
    for (int row = 0; row <= grid.RowCount(); ++row)
        height += grid.RowHeight(row);
    return height;
}

// The new size of the first of two panes that share `avail`. Growing, the first pane grows toward
// its need, then the second toward its own, and the first takes what is left; shrinking, the second
// gives up its surplus, then the first, and only then does the second go below its need.
int Share(int current, int delta, int avail, int firstNeed, int secondNeed) {
    // No earlier size: the second pane gets its need and the first the rest, but never less than
    // its own need. With avail 500 and needs 200 and 100 the first gets max(200, 400) = 400.
    if (current < 0)
        return std::max(firstNeed, avail - secondNeed);
    // avail is already the new size, so avail - delta is the old one, and this is what the second
    // pane had before the change.
    const int second = (avail - delta) - current;
    // Example: current 150, delta 100, avail 500, needs 200 and 280. The second pane had 250. The
    // first takes 50 to reach 200, the second 30 to reach 280, and the last 20 go to the first,
    // which ends at 220.
    if (delta > 0) {
        int grow = std::min(delta, std::max(firstNeed - current, 0));
        current += grow;
        delta -= grow;
        delta -= std::min(delta, std::max(secondNeed - second, 0));
        current += delta;
    } else if (delta < 0) {
        // Example: current 220, delta -100, avail 400, needs 200 and 280. The second pane has 280
        // and no surplus, the first gives up 20 and ends at 200, and the second is left with 200,
        // below its need.
        int shrink = -delta;
        shrink -= std::min(shrink, std::max(second - secondNeed, 0));
        current -= std::min(shrink, std::max(current - firstNeed, 0));
    }
    return current;
}

} // namespace

ZRPropertiesView::ZRPropertiesView(QWidget* parent) : QWidget(parent) {
    constexpr const char* kWhere = "properties view control";
    m_pShowStatus = ZRViewControls::AddCheck(*this, *this, IDC_SHOW_STATUS, "Show Status", kWhere);
    m_pClose = ZRViewControls::AddButton(*this, *this, ID_FILE_CLOSE, "Close", kWhere);
    m_pRevert = ZRViewControls::AddButton(*this, *this, IDC_REVERT, "Revert", kWhere);
    m_pShowCommands = ZRViewControls::AddCheck(*this, *this, IDC_SHOW_COMMANDS, "Show Commands", kWhere);
    m_pHelp = ZRViewControls::AddButton(*this, *this, ID_HELP, "Help", kWhere);
    m_pSetup = ZRViewControls::AddButton(*this, *this, IDC_SETUP_MONITOR, "Setup...", kWhere);
    // Needs the buttons above: Create hands the two check boxes to the pane views and links the
    // grids to the buttons as focus neighbours.
    Create();
    // A click or a focus move into a pane makes that pane the active view of the frame, so that
    // menu commands reach the pane the user works in.
    m_FocusLink = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !isAncestorOf(now))
            return;
        platform::ui::ChildFrame* frame = platform::ui::ChildFrame::FrameOf(this);
        // Skipped when the pane is already active, so focus moves inside one pane do not activate
        // it over and over.
        if (frame && frame->ActiveView() != platform::ui::ViewOf(now))
            platform::ui::ActivateViewOfFocus(now);
    });
}

ZRPropertiesView::~ZRPropertiesView() {
    // Focus moves while the panes go must not reach a half-destroyed view.
    disconnect(m_FocusLink);
    // Without splitters the grid is a direct child and goes here, while the view's members still
    // exist. Splitters and their panes are left to the base class, which deletes child widgets.
    if (m_pMainPane && m_pMainPane == m_pPropertiesGrid) {
        delete m_pPropertiesGrid;
        m_pPropertiesGrid = nullptr;
        m_pMainPane = nullptr;
    }
    Notify(3);
}

QAbstractButton* ZRPropertiesView::Item(int id) const {
    switch (id) {
    case IDC_SHOW_STATUS:
        return m_pShowStatus;
    case ID_FILE_CLOSE:
        return m_pClose;
    case IDC_REVERT:
        return m_pRevert;
    case IDC_SHOW_COMMANDS:
        return m_pShowCommands;
    case ID_HELP:
        return m_pHelp;
    case IDC_SETUP_MONITOR:
        return m_pSetup;
    default:
        return nullptr;
    }
}

void ZRPropertiesView::Create() {
    // The flag is consumed at once, so that it affects this view only.
    if (!s_bCreateStatusPane) {
        m_bStatusPane = false;
        s_bCreateStatusPane = true;
    }
    if (!s_bCreateServicesPane) {
        m_bServicesPane = false;
        s_bCreateServicesPane = true;
    }

    ZRPropsView* paramView = nullptr;
    ZRPropsView* statusView = nullptr;
    ZRServicesView* servicesView = nullptr;
    QWidget* innerParent = this;
    if (m_bStatusPane) {
        m_pOuterSplitter = new platform::ui::Splitter(Qt::Vertical, this);
        m_pOuterSplitter->SetPaneSize(0, kStatusIdealHeight);
        // Only a drag of the bar moves the splitter this way; the layout's own sizes do not.
        connect(m_pOuterSplitter, &QSplitter::splitterMoved, this,
                [this] { platform::ui::Guard("status height", [&] { OnStatusDragged(); }); });
        // m_pMainPane is the outermost pane widget, the one OnSize places: the outer splitter if
        // there is one, else the inner one, else the bare grid.
        m_pMainPane = m_pOuterSplitter;
        innerParent = m_pOuterSplitter;
    }
    if (m_bServicesPane) {
        m_pInnerSplitter = new platform::ui::Splitter(Qt::Horizontal, innerParent);
        if (!m_pMainPane)
            m_pMainPane = m_pInnerSplitter;
        else
            m_pOuterSplitter->addWidget(m_pInnerSplitter);
    }
    // The order of adding fixes the pane indexes used later: parameters at 0 and services at 1 in
    // the inner splitter; in the outer one the parameter side at 0 and status at 1.
    if (m_pInnerSplitter) {
        paramView = new ZRPropsView(m_pInnerSplitter);
        m_pInnerSplitter->addWidget(paramView);
        servicesView = new ZRServicesView(m_pInnerSplitter);
        servicesView->resize(kPaneViewSize, kPaneViewSize);
        m_pInnerSplitter->addWidget(servicesView);
    } else if (m_pOuterSplitter) {
        paramView = new ZRPropsView(m_pOuterSplitter);
        m_pOuterSplitter->addWidget(paramView);
    }
    if (m_pOuterSplitter) {
        statusView = new ZRPropsView(m_pOuterSplitter);
        statusView->resize(kPaneViewSize, kPaneViewSize);
        m_pOuterSplitter->addWidget(statusView);
    }

    if (paramView) {
        m_pPropertiesGrid = paramView->GetGrid();
    } else {
        m_pPropertiesGrid = new ZRPropertiesGrid(this);
        // Only a starting size; OnSize sets the real one.
        m_pPropertiesGrid->setGeometry(0, 0, 1000, 1000);
        m_pMainPane = m_pPropertiesGrid;
    }
    if (statusView) {
        m_pStatusGrid = statusView->GetGrid();
        statusView->SetShowButton(m_pShowStatus);
        // Keeps the status values live even in the row being edited.
        m_pStatusGrid->SetAlwaysRefresh(true);
        m_pStatusGrid->SetTitle("Status");
    }
    if (servicesView) {
        m_pServicesGrid = servicesView->GetGrid();
        servicesView->SetShowButton(m_pShowCommands);
        m_pInnerSplitter->SetPaneSize(0, kServicesColumnWidth);
    }
    // Must come before OnInitialUpdate, which writes the title into the header row.
    m_pPropertiesGrid->SetTitle("Parameter");
    if (m_pMainPane == m_pPropertiesGrid)
        m_pPropertiesGrid->OnInitialUpdate();
    UpdateTabs();
}

void ZRPropertiesView::UpdateTabs() {
    // Next leads from parameters to services to status and then to a button; Previous leads back
    // and leaves the parameter grid for Help. A pane that was not created is left out of the
    // chain.
    if (m_pStatusGrid && m_pServicesGrid) {
        m_pPropertiesGrid->SetPanes(m_pServicesGrid, m_pHelp);
        m_pServicesGrid->SetPanes(m_pStatusGrid, m_pPropertiesGrid);
        m_pStatusGrid->SetPanes(m_pShowStatus, m_pServicesGrid);
    } else if (m_pStatusGrid) {
        m_pPropertiesGrid->SetPanes(m_pStatusGrid, m_pHelp);
        m_pStatusGrid->SetPanes(m_pShowStatus, m_pPropertiesGrid);
    } else if (m_pServicesGrid) {
        m_pPropertiesGrid->SetPanes(m_pServicesGrid, m_pHelp);
        m_pServicesGrid->SetPanes(m_pShowCommands, m_pPropertiesGrid);
    } else {
        m_pPropertiesGrid->SetPanes(m_pRevert, m_pHelp);
    }
}

void ZRPropertiesView::SetDefaultSizing(float first, float second) {
    m_FirstSizing = first;
    m_SecondSizing = second;
}

void ZRPropertiesView::LayOutFromContents() {
    // With the flag cleared, OnSize treats the splitters as never laid out and sizes them from the
    // contents again. Before OnInitialUpdate that is all that happens, as the first layout is
    // still to come.
    m_bLaidOut = false;
    if (m_bInitialized)
        OnSize(width(), height());
}

bool ZRPropertiesView::KeptStatusHeight(const std::string& kind, int& height) {
    uint32_t kept = 0;
    // An empty kind has no kept height. On false the caller's height is left untouched.
    if (kind.empty() || !platform::core::Settings::User().GetDword(kStatusHeightSection, kind, kept))
        return false;
    // Capped before the conversion, since a large stored number would not fit an int: 4000000000
    // becomes 100000.
    height = static_cast<int>(std::min<uint32_t>(kept, 100000));
    return true;
}

void ZRPropertiesView::OnStatusDragged() {
    // A window without a kind has no name to store the height under.
    if (m_LayoutKind.empty() || !m_pOuterSplitter)
        return;
    try {
        platform::core::Settings::User().WriteDword(
            kStatusHeightSection, m_LayoutKind,
            static_cast<uint32_t>(std::max(m_pOuterSplitter->PaneSize(1), 0)));
    } catch (const platform::core::SystemError&) {
        // A settings file that cannot be written keeps the layout for this window only.
    }
}

// ---- activation and focus

int ZRPropertiesView::SaveFocusControl() {
    // When the focus is elsewhere, the control remembered earlier stays, so it can still be
    // restored.
    QWidget* control = ZRPropsView::FindFocusControl(this);
    if (!control)
        return 0;
    m_pFocus = control;
    return 1;
}

void ZRPropertiesView::OnInitialUpdate() {
    m_pSetup->setEnabled(false);
    if (!m_bStatusPane) {
        m_pShowStatus->setChecked(false);
        m_pShowStatus->setEnabled(false);
    }
    if (!m_bServicesPane) {
        m_pShowCommands->setChecked(false);
        m_pShowCommands->setEnabled(false);
    }
    // Setup edits the status rows, so it needs both an object and a status pane.
    if (m_pObject)
        m_pSetup->setEnabled(m_bStatusPane);
    // OnSize does nothing until this is set, so earlier resize events lay out no empty grids.
    m_bInitialized = true;
    // The first layout waits for the rows that the node manager adds right after this, unless a
    // size change comes first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_bLaidOut)
                platform::ui::Guard("properties layout", [&] { OnSize(width(), height()); });
        },
        Qt::QueuedConnection);
}

void ZRPropertiesView::OnActivateView(bool activate, platform::ui::View*, platform::ui::View*) {
    // While the view is inactive, a refused cell in the grid does not pull the focus back.
    if (m_pPropertiesGrid)
        m_pPropertiesGrid->SetViewInactive(!activate);
    // If the focus is already inside the view it is only remembered; moving it would take it from
    // the control the user just chose.
    if (SaveFocusControl())
        return;
    if (activate && m_pFocus)
        m_pFocus->setFocus(Qt::OtherFocusReason);
}

void ZRPropertiesView::OnActivateFrame(bool active, platform::ui::ChildFrame*) {
    // Saved while the focus is still here, for the next activation to restore.
    if (!active)
        SaveFocusControl();
}

bool ZRPropertiesView::OnOwnControl() const {
    // Tells the pane commands whether the user is on a sheet button or in one of the panes.
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == m_pShowStatus || focus == m_pClose || focus == m_pRevert ||
                     focus == m_pShowCommands || focus == m_pHelp || focus == m_pSetup);
}

void ZRPropertiesView::OnNextPaneCmd() {
    // From a button the focus enters the first pane; from anywhere else it goes to the buttons, at
    // Revert.
    ZRViewControls::FocusPane(OnOwnControl() ? static_cast<QWidget*>(m_pPropertiesGrid) : m_pRevert);
}

void ZRPropertiesView::OnPrevPaneCmd() {
    // Going backwards from a button enters the last pane there is: status, else services, else
    // parameters.
    if (!OnOwnControl()) {
        ZRViewControls::FocusPane(m_pRevert);
        return;
    }
    if (m_pStatusGrid)
        ZRViewControls::FocusPane(m_pStatusGrid);
    else if (m_pServicesGrid)
        ZRViewControls::FocusPane(m_pServicesGrid);
    else
        ZRViewControls::FocusPane(m_pPropertiesGrid);
}

// ---- commands

void ZRPropertiesView::OnRevert() {
    m_pPropertiesGrid->Revert();
}

void ZRPropertiesView::OnSetupMonitor() {
    // A view outside such a frame has no controller, and EditRows then gets a null tree.
    auto* frame = dynamic_cast<CSizableChildFrame*>(platform::ui::ChildFrame::FrameOf(this));
    ZRNodeMgr* controller = frame ? frame->GetController() : nullptr;
    ZRMonitorSetup::EditRows(controller ? controller->GetMonitorTree() : nullptr, m_pStatusGrid);
}

void ZRPropertiesView::OnShowStatus() {
    if (!m_pOuterSplitter)
        return;
    const int height = m_pOuterSplitter->height();
    // The whole height for the upper pane leaves none to status, which is how the unchecked box
    // hides it.
    int row0 = height;
    if (m_pShowStatus->isChecked()) {
        // Example: height 600, m_FirstSizing 0.5, needs 250 above and 200 for status. The share is
        // 300, cut to 250, but status needs only 200, so the upper pane gets max(250, 400) = 400.
        int share = std::max(static_cast<int>(std::floor(height * m_FirstSizing)), 0);
        row0 = std::max(std::min(share, ParameterHeightNeed()), height - StatusHeightNeed());
    }
    m_pOuterSplitter->SetPaneSize(0, row0);
}

void ZRPropertiesView::OnShowCommands() {
    if (!m_pInnerSplitter)
        return;
    const int width = m_pInnerSplitter->width();
    // As with status, the full width hides the services pane. Shown, it gets what its columns and
    // scroll bar need, unless the parameter columns need the room: with width 800, columns of 300
    // and 250 and a 16 pixel bar, col0 is max(320, 530) = 530.
    int col0 = width;
    if (m_pShowCommands->isChecked())
        col0 = std::max(ColumnsWidth(*m_pPropertiesGrid) + 20,
                        width - ColumnsWidth(*m_pServicesGrid) - ScrollExtent() - 4);
    m_pInnerSplitter->SetPaneSize(0, col0);
}

const platform::ui::CommandTable* ZRPropertiesView::Commands() const {
    using Row = platform::ui::CommandRow<ZRPropertiesView>;
    using ZRViewControls::kWithControl;
    static const platform::ui::CommandTable table{
        {Row(IDC_REVERT, &ZRPropertiesView::OnRevert, kWithControl),
         Row(IDC_SETUP_MONITOR, &ZRPropertiesView::OnSetupMonitor, kWithControl),
         Row(IDC_SHOW_COMMANDS, &ZRPropertiesView::OnShowCommands, kWithControl),
         Row(IDC_SHOW_STATUS, &ZRPropertiesView::OnShowStatus, kWithControl)},
        &ZRPropsView::SheetCommands<ZRPropertiesView, &ZRPropertiesView::m_pPropertiesGrid>()};
    return &table;
}

// ---- layout

int ZRPropertiesView::ScrollExtent() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

int ZRPropertiesView::ParameterHeightNeed() const {
    int need = RowsHeight(*m_pPropertiesGrid) + ScrollExtent() + 2;
    // Both grids stand side by side in the upper pane, so the taller one decides.
    if (m_pServicesGrid)
        need = std::max(need, RowsHeight(*m_pServicesGrid) + ScrollExtent() + 2);
    return need;
}

int ZRPropertiesView::StatusHeightNeed() const {
    // Without a status pane the need is 0, and the sharing leaves it no room.
    return m_pStatusGrid ? RowsHeight(*m_pStatusGrid) + ScrollExtent() + 13 : 0;
}

void ZRPropertiesView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    platform::ui::ChildFrame* frame = platform::ui::ChildFrame::FrameOf(this);
    // The size of a minimized frame says nothing about the panes; laying out for it would lose
    // their proportions.
    if (frame && frame->isMinimized())
        return;
    platform::ui::Guard("properties layout", [&] { OnSize(event->size().width(), event->size().height()); });
}

void ZRPropertiesView::OnSize(int cx, int cy) {
    if (!m_bInitialized || !m_pMainPane)
        return;
    // A size with no room for the panes is no layout to keep: the document area shrinks the windows
    // of the tabs it hides to nothing, and they come back as they were.
    if (cx - 4 <= 0 || cy - 42 <= 0)
        return;
    // -1: the splitter has not had its first layout from the contents.
    const int column = m_pInnerSplitter && m_bLaidOut ? m_pInnerSplitter->PaneSize(0) : -1;
    // Both sizes are read before setGeometry below, which resizes the splitter and would change
    // them.
    const int row = m_pOuterSplitter && m_bLaidOut ? m_pOuterSplitter->PaneSize(0) : -1;

    // Leaves a border of 2 pixels at the left, right and top, and 40 pixels below the panes: a
    // height of 442 gives them 400, from 2 to 402.
    const int availWidth = std::max(cx - 4, 0);
    const int availHeight = std::max(cy - 42, 0);
    m_pMainPane->setGeometry(2, 2, availWidth, availHeight);

    if (m_pInnerSplitter) {
        const int paramNeed = ColumnsWidth(*m_pPropertiesGrid) + ScrollExtent() + 4;
        const int servicesNeed = ColumnsWidth(*m_pServicesGrid) + ScrollExtent() + 4;
        // The change counts from the last size laid out, not from the last event, so sizes skipped
        // above do not add up wrongly. At a first layout column is -1 and Share ignores the
        // change.
        const int c = Share(column, cx - m_LastClient.width(), availWidth, paramNeed, servicesNeed);
        m_pInnerSplitter->SetPaneSize(0, std::max(c, 0));
    }
    int keptStatus = 0;
    // The height the user dragged to applies only at a first layout; later sizes start from the
    // current one. With 400 available, a handle of 5 and 120 kept, the upper pane gets 275.
    if (m_pOuterSplitter && row < 0 && KeptStatusHeight(m_LayoutKind, keptStatus)) {
        const int row0 = availHeight - m_pOuterSplitter->handleWidth() - keptStatus;
        m_pOuterSplitter->SetPaneSize(0, std::max(row0, 0));
    } else if (m_pOuterSplitter) {
        const int share = std::max(static_cast<int>(std::floor(availHeight * m_FirstSizing)), 0);
        // The upper pane claims at most its share of the height, and less when its rows need less:
        // 400 at 0.6 gives 240, but rows needing 180 claim only 180.
        const int target = std::min(share, ParameterHeightNeed());
        const int h = Share(row, cy - m_LastClient.height(), availHeight, target, StatusHeightNeed());
        m_pOuterSplitter->SetPaneSize(0, std::max(h, 0));
    }

    ZRViewControls::PlaceSheetControls(cx, cy, {m_pHelp, m_pClose, m_pRevert, m_pSetup}, m_pShowStatus, 98,
                                       m_pShowCommands, 108);

    // Recorded last, because both sharings above measure the change against the old value.
    m_LastClient = QRect(0, 0, cx, cy);
    m_bLaidOut = true;
}

// ---- the test harness

long ZRPropertiesView::OnVtMessage(unsigned int type, long cell) {
    ZRTest* test = ZRTest::Instance();
    if (!test || !test->HasPage() || !m_pPropertiesGrid)
        return 0;
    // The parameter grid gets the query first. Only type 4 that it did not answer goes on to the
    // status grid.
    if (ZRViewControls::AnswerGridQuery(*test, *m_pPropertiesGrid, type, cell) || type != 4 || !m_pStatusGrid)
        return 0;
    int row = 0, col = 0;
    ZRViewControls::UnpackCell(cell, row, col);
    const QRect r = m_pStatusGrid->CellRect(row, col);
    // The cell's rectangle is relative to the viewport, so its corner is mapped to screen
    // coordinates; the size stays as it is.
    ZRViewControls::WriteRect(*test, QRect(m_pStatusGrid->viewport()->mapToGlobal(r.topLeft()), r.size()));
    return 0;
}

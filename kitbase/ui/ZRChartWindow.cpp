/*
 * Builds a chart window from nested splitters with a button row beneath, and supplies the steps a
 * derived window uses to plot and save. The derived constructor hands its command row to
 * SetServices. For a plot, m_Samples is filled first, then PlotTrace and PlaceAxis run for a
 * display, and FinishPlot closes the pass. The show switches and the resize code both set the size
 * of pane 0 in a splitter and leave the rest to pane 1.
 */
#include "kitbase/ui/ZRChartWindow.h"

#include "kitbase/model/ZRScope.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRGraph.h"
#include "kitbase/ui/ZRGraphControl.h"
#include "kitbase/ui/ZRGraphDisplay.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropsView.h"
#include "kitbase/ui/ZRScopeChartView.h"
#include "kitbase/ui/ZRSwatchButton.h"
#include "kitbase/ui/ZRViewControls.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Modal.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

using namespace platform::ui::ids;

namespace {

constexpr int kPropertyIdealWidth = 220;
constexpr int kChartIdealHeight = 230;
constexpr int kMinPaneSize = 100;
constexpr unsigned kSaveFlags = 0x8006; // overwrite prompt, hide read-only, no read-only return

// Titles and columns pair up by position, and each column must hold at least lines samples. Time
// is a running sum from 0: dt 0.5 and three lines give 0, 0.5 and 1.
bool WriteColumns(const std::string& path, const std::vector<std::string>& titles,
                  const std::vector<std::vector<float>>& columns, int lines, double dt) {
    // Text with Windows line ends, as the file always had.
    std::ostringstream out;
    out << "Time (ms)";
    for (const std::string& title : titles)
        out << '\t' << title;
    out << "\r\n";
    double t = 0.0;
    for (int i = 0; i < lines; ++i, t += dt) {
        out << platform::core::Format("%g", t);
        for (const std::vector<float>& column : columns)
            out << platform::core::Format("\t%g", static_cast<double>(column[static_cast<size_t>(i)]));
        out << "\r\n";
    }
    // Saved whole or not at all: a failed save keeps the data saved before.
    const std::string text = out.str();
    try {
        platform::core::FileSystem::WriteAll(path, std::vector<uint8_t>(text.begin(), text.end()));
    } catch (const platform::core::SystemError&) {
        return false;
    }
    return true;
}

// The splitter may have had its own first layout at a child's default size, with the panes then
// squeezed; sizes given as shares of the whole hold whatever size it has now.
void SplitAtFirstLayout(platform::ui::Splitter* splitter, int first, int whole) {
    splitter->setSizes({std::max(first, 0), std::max(whole - first, 0)});
}

} // namespace

ZRChartWindow::ZRChartWindow(QWidget* parent, const char* where, bool withRevert)
    : QWidget(parent), m_Where(where) {
    m_pSave = ZRViewControls::AddButton(*this, *this, IDC_SAVE_DATA, "Save...", where);
    m_pShowProperties = ZRViewControls::AddCheck(*this, *this, IDC_SHOW_PROPERTIES, "Show Properties", where);
    m_pShowCommands = ZRViewControls::AddCheck(*this, *this, IDC_SHOW_COMMANDS, "Show Commands", where);
    if (withRevert)
        m_pRevert = ZRViewControls::AddButton(*this, *this, IDC_REVERT, "Revert", where);
    m_pHelp = ZRViewControls::AddButton(*this, *this, ID_HELP, "Help", where);
    m_pClose = ZRViewControls::AddButton(*this, *this, ID_FILE_CLOSE, "Close", where);
    m_pShowProperties->setChecked(true);
    m_pShowCommands->setChecked(true);

    m_pOuterSplitter = new platform::ui::Splitter(Qt::Horizontal, this);
    m_pInnerSplitter = new platform::ui::Splitter(Qt::Vertical, m_pOuterSplitter);
    // Panes count in the order they are added: the left part is pane 0 and the property grid pane
    // 1, which OnShowProperties and OnSize rely on.
    m_pOuterSplitter->addWidget(m_pInnerSplitter);
    auto* propsView = new ZRPropsView(m_pOuterSplitter);
    m_pOuterSplitter->addWidget(propsView);
    // Holds only until the first layout in OnSize, which splits by shares instead.
    m_pOuterSplitter->SetPaneSize(0, kPropertyIdealWidth);
    auto* chartView = new ZRScopeChartView(m_pInnerSplitter);
    m_pInnerSplitter->addWidget(chartView);
    m_pChart = chartView->GetGraphControl();
    m_pPropertyGrid = propsView->GetGrid();
    m_pPropertyGrid->SetTitle("Property");
    propsView->SetShowButton(m_pShowProperties);
}

// The chart is already pane 0, so the services become pane 1, the one OnShowCommands measures and
// hides.
void ZRChartWindow::SetServices(QWidget* services) {
    m_pInnerSplitter->addWidget(services);
    m_pInnerSplitter->SetPaneSize(0, kChartIdealHeight);
}

QAbstractButton* ZRChartWindow::Item(int id) const {
    switch (id) {
    case IDC_SAVE_DATA:
        return m_pSave;
    case IDC_SHOW_PROPERTIES:
        return m_pShowProperties;
    case IDC_SHOW_COMMANDS:
        return m_pShowCommands;
    case IDC_REVERT:
        // Null in a window built without the Revert button.
        return m_pRevert;
    case ID_HELP:
        return m_pHelp;
    case ID_FILE_CLOSE:
        return m_pClose;
    default:
        return nullptr;
    }
}

// ---- plotting

ZRChartWindow::TraceRange ZRChartWindow::PlotTrace(int k, int channel, int count, double dt,
                                                   ZRSwatchButton* swatch, double firstTime) {
    // m_Samples must already hold at least count samples. Display k is made when it is missing and
    // reused otherwise, so the settings below are applied anew on each pass.
    ZRGraph* graph = m_pChart->GetGraph();
    ZRGraphDisplay* display = graph->GetDisplay(k);
    if (!display) {
        display = new ZRGraphDisplay(graph);
        graph->AddDisplay(display);
    }
    display->SetDataGroup(k);
    display->SetChannel(channel);
    display->SetYLabels(m_YLabels);
    display->SetOwnsTop(k == 0);
    display->SetLabelColorCtrl(swatch);

    const QColor colour = swatch ? swatch->GetColour() : QColor(Qt::black);
    TraceRange range;
    // With count 0 both times stay at firstTime and both values at 0.
    range.firstTime = range.lastTime = firstTime;
    for (int i = 0; i < count; ++i) {
        const double t = firstTime + i * dt;
        const double v = m_Samples[static_cast<size_t>(i)];
        graph->AddPoint(k, t, v, colour);
        // The first sample seeds both limits; starting from 0 would give samples 3, 5, 4 a lowest
        // value of 0 instead of 3.
        if (i == 0 || v < range.lowest)
            range.lowest = v;
        if (i == 0 || v > range.highest)
            range.highest = v;
        range.lastTime = std::max(range.lastTime, t);
    }
    return range;
}

void ZRChartWindow::PlaceAxis(int k, double dt, double timeDivision, const TraceRange& range,
                              const ZRScopeAxis& axis, const std::string& units) {
    // PlotTrace must have made display k before this runs.
    ZRGraphDisplay* display = m_pChart->GetGraph()->GetDisplay(k);
    display->SetTimeBetweenDivisions(dt * timeDivision);
    // The axis ends one sample interval after the last sample: four samples from -2 at 0.5 ms end
    // at -0.5, and the axis runs to 0. The value limits come from axis, not from the lowest and
    // highest sample.
    display->SetXRange(range.firstTime, range.lastTime + dt);
    display->SetYRange(axis.minimum, axis.maximum);
    display->SetUnits(units);
}

void ZRChartWindow::FinishPlot(int plotted, int channels) {
    // Counting down keeps the lower indices valid while displays go: channels 4 and plotted 2
    // remove 3, then 2. A pass that plotted nothing leaves the old displays in place.
    if (plotted > 0)
        for (int i = channels - 1; i >= plotted; --i)
            m_pChart->GetGraph()->RemoveDisplay(i);
    m_pChart->Invalidate();
}

// ---- saving

void ZRChartWindow::SaveColumns(const char* fileName, const char* filter,
                                const std::vector<std::string>& titles,
                                const std::vector<std::vector<float>>& columns, int lines, double dt) {
    if (columns.empty()) {
        platform::core::MessageBox("No data to save");
        return;
    }
    platform::ui::FileDialog dialog(false, "txt", fileName, kSaveFlags, filter);
    dialog.SetTitle("Save To:");
    if (dialog.DoModal() != platform::core::IDOK)
        return;
    const std::string path = dialog.GetPathName();
    bool written = false;
    {
        // The block ends the wait cursor before a message box can open.
        platform::ui::WaitCursor wait;
        written = WriteColumns(path, titles, columns, lines, dt);
    }
    // The user would otherwise take the data for saved.
    if (!written)
        platform::core::MessageBox(platform::core::Format("Unable to write %s", path.c_str()));
}

// ---- commands

void ZRChartWindow::OnRevert() {
    m_pPropertyGrid->Revert();
}

void ZRChartWindow::OnShowCommands() {
    const int height = m_pInnerSplitter->height();
    if (m_pShowCommands->isChecked()) {
        // A height of 500 with 120 remembered for the services gives the chart 369; with nothing
        // remembered it gets 80 percent, here 400. The limit at 0 matters when the window has
        // shrunk below the remembered height.
        const int chart = m_ServicesHeight > 0 ? height - m_ServicesHeight - 11
                                               : static_cast<int>(std::floor(height * 0.8));
        m_pInnerSplitter->SetPaneSize(0, std::max(chart, 0));
    } else {
        // Measured before the next line hands the chart the whole height and squeezes the services
        // out.
        m_ServicesHeight = std::max(m_pInnerSplitter->PaneSize(1), 0);
        m_pInnerSplitter->SetPaneSize(0, height);
    }
}

void ZRChartWindow::OnShowProperties() {
    const int width = m_pOuterSplitter->width();
    if (m_pShowProperties->isChecked()) {
        // The same scheme across: width 800 with 250 remembered gives 539, and 480 with nothing
        // remembered.
        const int left =
            m_PropertyWidth > 0 ? width - m_PropertyWidth - 11 : static_cast<int>(std::floor(width * 0.6));
        m_pOuterSplitter->SetPaneSize(0, std::max(left, 0));
    } else {
        m_PropertyWidth = std::max(m_pOuterSplitter->PaneSize(1), 0);
        m_pOuterSplitter->SetPaneSize(0, width);
    }
}

void ZRChartWindow::OnNextPaneCmd() {
    ZRViewControls::FocusPane(m_pPropertyGrid);
}

const platform::ui::CommandTable* ZRChartWindow::Commands() const {
    using Row = platform::ui::CommandRow<ZRChartWindow>;
    using ZRViewControls::kWithControl;
    // Built once and shared by all chart windows. OnSaveData is virtual, so its row reaches the
    // derived window's version; the last entry ties the property sheet's commands to this window's
    // own grid.
    static const platform::ui::CommandTable table{
        {Row(IDC_REVERT, &ZRChartWindow::OnRevert, kWithControl),
         Row(IDC_SAVE_DATA, &ZRChartWindow::OnSaveData, kWithControl),
         Row(IDC_SHOW_COMMANDS, &ZRChartWindow::OnShowCommands, kWithControl),
         Row(IDC_SHOW_PROPERTIES, &ZRChartWindow::OnShowProperties, kWithControl)},
        &ZRPropsView::SheetCommands<ZRChartWindow, &ZRChartWindow::m_pPropertyGrid>()};
    return &table;
}

// ---- layout

void ZRChartWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    platform::ui::ChildFrame* frame = platform::ui::ChildFrame::FrameOf(this);
    // The size of a minimized frame must not reach OnSize, where it would become m_LastClient and
    // the panes would be cut down to it.
    if (frame && frame->isMinimized())
        return;
    platform::ui::Guard(m_Where, [&] { OnSize(event->size().width(), event->size().height()); });
}

void ZRChartWindow::OnSize(int cx, int cy) {
    // A first size too small for the panes (a frame not yet placed) would squeeze them to nothing
    // and leave them collapsed for good; the layout waits until the view has room.
    if (!m_bLaidOut && (cx < 2 * kMinPaneSize + 40 || cy < 2 * kMinPaneSize + 40))
        return;
    // -1: the splitter has not had its first layout in this view.
    const int column = m_bLaidOut ? m_pOuterSplitter->PaneSize(0) : -1;
    const int row = m_bLaidOut ? m_pInnerSplitter->PaneSize(0) : -1;

    // The pane sizes are read before this, as a new geometry can shift them. The bottom edge lies
    // at cy - 40, which leaves that strip for the buttons.
    m_pOuterSplitter->setGeometry(2, 2, std::max(cx - 4, 0), std::max(cy - 42, 0));
    // Pane 0 takes the whole change, so the property grid keeps its width: a column of 500 becomes
    // 600 when cx goes from 800 to 900. The result is held at 100 or more. A column of 0, a
    // collapsed pane, matches neither branch.
    if (column > 0)
        m_pOuterSplitter->SetPaneSize(0, std::max(column + cx - m_LastClient.width(), kMinPaneSize));
    else if (column < 0)
        SplitAtFirstLayout(m_pOuterSplitter, static_cast<int>(std::floor((cx - 2) * 0.5)), cx - 4);
    // Heights follow the same rule. At the first layout a cy of 442 gives the chart 281 of 400.
    if (row > 0)
        m_pInnerSplitter->SetPaneSize(0, std::max(row + cy - m_LastClient.height(), kMinPaneSize));
    else if (row < 0)
        SplitAtFirstLayout(m_pInnerSplitter, static_cast<int>(std::floor((cy - 40) * 0.7)), cy - 42);

    // Without Revert, Save moves up into the third place and the fourth stays empty.
    if (m_pRevert)
        ZRViewControls::PlaceSheetControls(cx, cy, {m_pHelp, m_pClose, m_pRevert, m_pSave}, m_pShowProperties,
                                           98, m_pShowCommands, 108);
    else
        ZRViewControls::PlaceSheetControls(cx, cy, {m_pHelp, m_pClose, m_pSave, nullptr}, m_pShowProperties,
                                           98, m_pShowCommands, 108);

    // Stored last, since the shifts above are measured against the previous size.
    m_LastClient = QRect(0, 0, cx, cy);
    m_bLaidOut = true;
}

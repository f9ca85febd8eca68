/*
 * Draws the capture channels of a faults block and saves them as text. The view observes the block
 * given to SetObject: a value change leads through OnUpdate to PlotData, which fetches the samples
 * afresh and fills both the graph and the legend of the command pane. SetServicesView must have
 * run before the first plot, because PlotData writes to that pane without a check.
 */
#include "quorvance/stx/StxFaultDetailView.h"

#include "kitbase/model/ZRScope.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRGraph.h"
#include "kitbase/ui/ZRGraphControl.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRViewControls.h"
#include "platform/core/Text.h"
#include "platform/ui/Splitter.h"
#include "quorvance/stx/StxFaultDetailServicesView.h"
#include "quorvance/stx/StxFaults.h"

using namespace platform::ui::ids;

namespace {

constexpr const char* kSaveFilter = "Fault details file (*.txt)|*.txt|All Files (*.*)|*.*||";

} // namespace

StxFaultDetailView::StxFaultDetailView(QWidget* parent)
    : ZRChartWindow(parent, "fault detail control", false) {}

void StxFaultDetailView::SetServicesView(StxFaultDetailServicesView* services) {
    // The pane must not be null. It gets to know this window before the button and focus links are
    // made, and the last two calls chain the panes in both directions.
    m_pServicesView = services;
    SetServices(m_pServicesView);
    m_pServicesView->SetFaultDetailView(this);
    m_pServicesView->SetShowButton(Item(IDC_SHOW_COMMANDS));
    m_pPropertyGrid->SetPanes(m_pServicesView->GetRefreshCtrl(), m_pHelp);
    m_pServicesView->SetPanes(m_pShowProperties, m_pPropertyGrid);
}

StxFaultDetailView::~StxFaultDetailView() {
    // Observers are told first, while the view still has its block; only then does it stop
    // observing.
    Notify(ZRUpdate::Destroying);
    if (m_pFaults)
        m_pFaults->RemoveObserver(this);
    m_pFaults = nullptr;
}

void StxFaultDetailView::SetObject(StxFaults* faults) {
    // Setting the same block again must not register the view twice. Null just lets go of the
    // present block.
    if (m_pFaults == faults)
        return;
    if (m_pFaults)
        m_pFaults->RemoveObserver(this);
    m_pFaults = faults;
    if (faults)
        faults->AddObserver(this);
}

void StxFaultDetailView::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (!m_pFaults || subject != static_cast<platform::core::Subject*>(m_pFaults))
        return;
    switch (ReasonOf(message)) {
    case ZRUpdate::ValueChanged:
        PlotData();
        break;
    case ZRUpdate::Destroying:
        // The block is on its way out, so the pointer is dropped here and neither the destructor
        // nor a later replot touches it. The curves already drawn stay.
        m_pFaults->RemoveObserver(this);
        m_pFaults = nullptr;
        break;
    default:
        break;
    }
}

void StxFaultDetailView::PlotData() {
    if (!m_pFaults)
        return;
    StxFaults& f = *m_pFaults;
    const double dt = f.GetSamplePeriod();
    m_pChart->GetGraph()->ClearData();
    const int n = f.GetSampleCount();
    m_Samples.resize(static_cast<size_t>(n));
    // One axes object serves the channels in ascending order, which suits the "Same As Ch"
    // choices, as they refer only to earlier channels.
    ZRScopeAxes axes;
    int plotted = 0;
    for (int c = 0; c < StxFaults::kChannels; ++c) {
        if (!f.HasCapturedData(c) || !f.IsChannelVisible(c)) {
            // A channel left out must also lose its legend text, or the label of the previous plot
            // would remain.
            m_pServicesView->SetLabelText(c, {});
            continue;
        }
        // Displays are numbered without gaps: if only channels 0 and 2 are shown, they take
        // displays 0 and 1, while colours, labels and scale settings still go by channel number.
        const int k = plotted++;
        f.GetChannelSamples(c, m_Samples);
        const TraceRange range = PlotTrace(k, c, n, dt, m_pServicesView->GetLabelColorCtrl(c));
        const ZRScopeAxis axis = axes.Fit(c, f.GetScaleTypeText(c), f.GetScaleType(c), f.GetChannelScale(c),
                                          f.GetChannelOffset(c), range.lowest, range.highest);
        PlaceAxis(k, dt, f.GetSamplesPerDivision(), range, axis, f.GetChannelUnits(c));
        m_pServicesView->SetLabelText(c,
                                      FormatScopeLabel(f.GetChannelName(c), axis.step, f.GetChannelUnits(c)));
    }
    FinishPlot(plotted, StxFaults::kChannels);
}

void StxFaultDetailView::OnSaveData() {
    if (!m_pFaults)
        return;
    StxFaults& f = *m_pFaults;
    std::vector<std::vector<float>> columns;
    std::vector<std::string> titles;
    for (int c = 0; c < StxFaults::kChannels; ++c) {
        // Visibility does not matter here, so a captured channel that is hidden in the plot is
        // saved too. Titles and columns are filled together and must keep the same order.
        if (!f.HasCapturedData(c))
            continue;
        std::vector<float> column(static_cast<size_t>(f.GetSampleCount()));
        f.GetChannelSamples(c, column);
        columns.push_back(std::move(column));
        // A channel without units gets empty brackets, such as "Digital I/O ()".
        titles.push_back(
            platform::core::Format("%s (%s)", f.GetChannelName(c).c_str(), f.GetChannelUnits(c).c_str()));
    }
    SaveColumns("FaultDetails.txt", kSaveFilter, titles, columns, f.GetSampleCount(), f.GetSamplePeriod());
}

void StxFaultDetailView::OnPrevPaneCmd() {
    ZRViewControls::FocusPane(m_pServicesView->GetRefreshCtrl());
}

/*
 * Supplies the refresh command for the pane below the fault-detail plot. A click on the button
 * arrives through the command table at OnRefreshData, which has the faults block upload its
 * channels and then has the plot window draw them. The window must have been set with
 * SetFaultDetailView first.
 */
#include "quorvance/stx/StxFaultDetailServicesView.h"

#include "kitbase/ui/ZRViewControls.h"
#include "quorvance/stx/StxFaultDetailView.h"
#include "quorvance/stx/StxFaults.h"

#include <QPushButton>

StxFaultDetailServicesView::StxFaultDetailServicesView(QWidget* parent, const Legend& legend,
                                                       unsigned refreshId)
    : ZRChartServices(parent, legend), m_RefreshId(refreshId) {
    m_pRefresh = ZRViewControls::AddButton(*this, *this, refreshId, "Refresh Data", "fault detail command");
    AddCommand(m_pRefresh);
    using Row = platform::ui::CommandRow<StxFaultDetailServicesView>;
    // The id is the family's, so the table is built per object; the button stays enabled at all
    // times.
    m_pCommands = std::make_unique<platform::ui::CommandTable>(
        std::initializer_list<platform::ui::CommandTable::Row>{
            Row(refreshId, &StxFaultDetailServicesView::OnRefreshData, platform::ui::kCommandEnabled)},
        &ZRViewControls::PaneCommands<ZRChartServices>());
}

StxFaultDetailServicesView::~StxFaultDetailServicesView() = default;

void StxFaultDetailServicesView::SetFaultDetailView(StxFaultDetailView* view) {
    m_pView = view;
    SetChartWindow(view);
}

QWidget* StxFaultDetailServicesView::Item(int id) const {
    if (id == static_cast<int>(m_RefreshId))
        return m_pRefresh;
    return ZRChartServices::Item(id);
}

void StxFaultDetailServicesView::OnRefreshData() {
    StxFaults* faults = m_pView ? m_pView->GetFaults() : nullptr;
    if (!faults)
        return;
    // A channel whose upload fails keeps its earlier samples. Reading does not notify by itself,
    // hence the one explicit replot after the last channel.
    for (int c = 0; c < StxFaults::kChannels; ++c)
        faults->ReadChannelData(c);
    m_pView->PlotData();
}

const platform::ui::CommandTable* StxFaultDetailServicesView::Commands() const {
    return m_pCommands.get();
}

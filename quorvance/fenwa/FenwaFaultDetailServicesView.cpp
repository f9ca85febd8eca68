#include "quorvance/fenwa/FenwaFaultDetailServicesView.h"

#include "kitbase/ui/ZRViewControls.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaFaultDetailView.h"
#include "quorvance/fenwa/FenwaFaults.h"

#include <QPushButton>

namespace {

// The colours channels A to D are drawn in.
const ZRChartServices::Legend kLegend{
    FenwaFaultDetailServicesView::kFirstLabelId,
    FenwaFaultDetailServicesView::kFirstSwatchId,
    FenwaFaultDetailServicesView::kYLabelComboId,
    {QColor(0, 0, 128), QColor(0, 128, 0), QColor(128, 0, 0), QColor(255, 0, 255)}};

} // namespace

FenwaFaultDetailServicesView::FenwaFaultDetailServicesView(QWidget* parent)
    : ZRChartServices(parent, kLegend) {
    m_pRefresh = ZRViewControls::AddButton(*this, *this, IDC_FENWA_REFRESH_DATA, "Refresh Data",
                                           "fault detail command");
    AddCommand(m_pRefresh);
}

FenwaFaultDetailServicesView::~FenwaFaultDetailServicesView() = default;

void FenwaFaultDetailServicesView::SetFaultDetailView(FenwaFaultDetailView* view) {
    m_pView = view;
    SetChartWindow(view);
}

QWidget* FenwaFaultDetailServicesView::Item(int id) const {
    if (id == static_cast<int>(IDC_FENWA_REFRESH_DATA))
        return m_pRefresh;
    return ZRChartServices::Item(id);
}

void FenwaFaultDetailServicesView::OnRefreshData() {
    FenwaFaults* faults = m_pView ? m_pView->GetFaults() : nullptr;
    if (!faults)
        return;
    for (int c = 0; c < FenwaFaults::kChannels; ++c)
        faults->ReadChannelData(c);
    m_pView->PlotData();
}

const platform::ui::CommandTable* FenwaFaultDetailServicesView::Commands() const {
    using Row = platform::ui::CommandRow<FenwaFaultDetailServicesView>;
    static const platform::ui::CommandTable table{
        {Row(IDC_FENWA_REFRESH_DATA, &FenwaFaultDetailServicesView::OnRefreshData,
             platform::ui::kCommandEnabled)},
        &ZRViewControls::PaneCommands<ZRChartServices>()};
    return &table;
}

/*
 * Supplies the shared fault-detail command pane with the Fenwa control ids, the four channel
 * colours and the refresh command id. The rest of the pane's behaviour comes from
 * StxFaultDetailServicesView.
 */
#include "quorvance/fenwa/FenwaFaultDetailServicesView.h"

#include "quorvance/fenwa/FenwaCommands.h"

namespace {

// The colours channels A to D are drawn in.
const ZRChartServices::Legend kFenwaFaultDetailServicesViewLegend{
    FenwaFaultDetailServicesView::kFirstLabelId,
    FenwaFaultDetailServicesView::kFirstSwatchId,
    FenwaFaultDetailServicesView::kYLabelComboId,
    {QColor(0, 0, 128), QColor(0, 128, 0), QColor(128, 0, 0), QColor(255, 0, 255)}};

} // namespace

FenwaFaultDetailServicesView::FenwaFaultDetailServicesView(QWidget* parent)
    : StxFaultDetailServicesView(parent, kFenwaFaultDetailServicesViewLegend, IDC_FENWA_REFRESH_DATA) {}

FenwaFaultDetailServicesView::~FenwaFaultDetailServicesView() = default;

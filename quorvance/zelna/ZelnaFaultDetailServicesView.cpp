/*
 * Supplies the ids and colours with which the shared fault-detail command pane draws a Zelna
 * drive's four channels. The constructor hands the legend and the refresh command id to the base,
 * and the pane adds no behaviour of its own here. The legend holds the first label id and the
 * first swatch id, and the header gives each a run of four, so the colours stand in channel order:
 * A red, B blue, C dark red, D olive.
 */
#include "quorvance/zelna/ZelnaFaultDetailServicesView.h"

namespace {

// The colours channels A to D are drawn in.
const ZRChartServices::Legend kZelnaFaultDetailServicesViewLegend{
    ZelnaFaultDetailServicesView::kFirstLabelId,
    ZelnaFaultDetailServicesView::kFirstSwatchId,
    ZelnaFaultDetailServicesView::kYLabelComboId,
    {QColor(255, 0, 0), QColor(0, 0, 255), QColor(128, 0, 0), QColor(128, 128, 0)}};

} // namespace

ZelnaFaultDetailServicesView::ZelnaFaultDetailServicesView(QWidget* parent)
    : StxFaultDetailServicesView(parent, kZelnaFaultDetailServicesViewLegend, kRefreshId) {}

ZelnaFaultDetailServicesView::~ZelnaFaultDetailServicesView() = default;

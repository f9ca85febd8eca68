/*
 * Supplies the acceleration samples to the base chart and picks which cam changes redraw it.
 */
#include "quorvance/merrix/programming/ZRCamAccelView.h"

#include "quorvance/merrix/programming/ZRCamFile.h"
#include "quorvance/merrix/programming/ZRCamUpdate.h"

ZRCamAccelView::ZRCamAccelView(QWidget* parent) : ZRCamChart("Acceleration", -0.1, 0.1, false, parent) {}

ZRCamData* ZRCamAccelView::Data() const {
    return &m_pCamFile->GetAccelData();
}

void ZRCamAccelView::OnCamChange(int change, int) {
    switch (change) {
    // These can arrive before the samples are recomputed; the redraw waits for a change such as
    // CurvesComputed.
    case ZRCamUpdate::PointsMoved:
    case ZRCamUpdate::VelocitiesChanged:
        return;
    case ZRCamUpdate::LengthScaled:
    case ZRCamUpdate::TableRead:
        ShowWholeTable();
        break;
    default:
        break;
    }
    Redraw();
}

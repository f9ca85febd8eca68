/*
 * Shows the velocity curve and turns a dragged handle into a velocity edit of the cam file.
 * Changes of the file arrive in OnCamChange, which answers with new handles, a new range, a plain
 * redraw or nothing.
 */
#include "quorvance/merrix/programming/ZRCamVelocityView.h"

#include "platform/core/Text.h"
#include "quorvance/merrix/programming/ZRCamFile.h"
#include "quorvance/merrix/programming/ZRCamUpdate.h"

ZRCamVelocityView::ZRCamVelocityView(QWidget* parent) : ZRCamChart("Velocity", -4.0, 4.0, true, parent) {}

ZRCamData* ZRCamVelocityView::Data() const {
    return &m_pCamFile->GetVelocityData();
}

void ZRCamVelocityView::OnCamChange(int change, int) {
    switch (change) {
    case ZRCamUpdate::PointAdded:
    case ZRCamUpdate::ModeChanged:
        Restyle();
        break;
    case ZRCamUpdate::LengthScaled:
        ShowWholeTable();
        break;
    case ZRCamUpdate::TableRead:
        Restyle();
        ShowWholeTable();
        break;
    // Leaves without the redraw below; CurvesComputed takes the default branch and does redraw.
    case ZRCamUpdate::PointsMoved:
        return;
    default:
        break;
    }
    Redraw();
}

void ZRCamVelocityView::Restyle() {
    ZRCamChart::Restyle();
    // A linear table's velocities follow from its points: nothing to drag.
    m_pPoints->setVisible(!(m_pCamFile && m_pCamFile->IsLinear()));
}

void ZRCamVelocityView::DragTo(int index, const QPointF& value) {
    if (index < 0 || index >= m_pCamFile->GetPointCount())
        return;
    // Just the vertical part of the drag is used; the point keeps its input.
    m_pCamFile->SetVelocity(index, value.y());
    Redraw();
    ShowTip(QString::fromStdString(platform::core::Format(
                "(%d, %.2f)", static_cast<int>(m_pCamFile->GetInput(index)), value.y())),
            PixelOf(value.x(), value.y()));
}

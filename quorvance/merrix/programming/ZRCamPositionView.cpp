#include "quorvance/merrix/programming/ZRCamPositionView.h"

#include "platform/core/Text.h"
#include "platform/ui/Command.h"
#include "platform/ui/Menu.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/programming/ZRCamFile.h"
#include "quorvance/merrix/programming/ZRCamUpdate.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

#include <cmath>
#include <limits>

namespace {

// Whole counts within an int: a chart scaled far beyond the file's range gives its ends.
int CamPositionViewRoundHalfUp(double value) {
    const double rounded = std::floor(value + 0.5);
    if (!(rounded > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return rounded < std::numeric_limits<int>::max() ? static_cast<int>(rounded)
                                                     : std::numeric_limits<int>::max();
}

const std::vector<platform::ui::MenuItem>& ChartMenu() {
    if (!platform::ui::FindMenu(merrix::kCamChartMenu))
        platform::ui::RegisterMenu(
            merrix::kCamChartMenu,
            {platform::ui::MenuItem("Cam", {{ID_CAM_ADD_POINT, "Add Point"},
                                            {ID_CAM_DELETE_POINT, "Delete Point"},
                                            {ID_CAM_DWELL_SEGMENT, "Dwell Segment"},
                                            {ID_CAM_CONSTANT_VELOCITY, "Constant Velocity Segment"}})});
    return platform::ui::FindMenu(merrix::kCamChartMenu)->front().items;
}

} // namespace

ZRCamPositionView::ZRCamPositionView(QWidget* parent)
    : ZRCamChart("Position", -1000.0, 1000.0, true, parent) {}

void ZRCamPositionView::SetCamFile(ZRCamFile* file) {
    if (file)
        SetVerticalRange(-file->GetPositionScale(), file->GetPositionScale());
    ZRCamChart::SetCamFile(file);
}

ZRCamData* ZRCamPositionView::Data() const {
    return &m_pCamFile->GetPositionData();
}

void ZRCamPositionView::OnCamChange(int change, int) {
    switch (change) {
    case ZRCamUpdate::PointAdded:
    case ZRCamUpdate::ModeChanged:
        Restyle();
        break;
    case ZRCamUpdate::PositionScaled:
        SetVerticalRange(-m_pCamFile->GetPositionScale(), m_pCamFile->GetPositionScale());
        break;
    case ZRCamUpdate::LengthScaled:
        ShowWholeTable();
        break;
    case ZRCamUpdate::TableRead:
        SetVerticalRange(-m_pCamFile->GetPositionScale(), m_pCamFile->GetPositionScale());
        Restyle();
        ShowWholeTable();
        break;
    case ZRCamUpdate::VelocitiesChanged:
        return;
    default:
        break;
    }
    Redraw();
}

void ZRCamPositionView::Restyle() {
    ZRCamChart::Restyle();
    // Linear tables have no sampled positions: the profile is the points joined.
    const bool linear = m_pCamFile && m_pCamFile->IsLinear();
    m_pCurve->setVisible(!linear);
    m_pPoints->setLineStyle(linear ? QCPGraph::lsLine : QCPGraph::lsNone);
    if (linear)
        m_pPoints->setPen(QPen(QColor(0, 0, 192), 1.5));
}

void ZRCamPositionView::DragTo(int index, const QPointF& value) {
    const int count = m_pCamFile->GetPointCount();
    if (index <= 0 || index >= count)
        return; // the first point stays where it is
    int input = m_pCamFile->GetLength();
    if (index < count - 1) {
        input = CamPositionViewRoundHalfUp(value.x());
        const int previous = static_cast<int>(m_pCamFile->GetInput(index - 1));
        const int next = static_cast<int>(m_pCamFile->GetInput(index + 1));
        if (input <= previous)
            input = previous + 1;
        if (input >= next)
            input = next - 1;
    }
    const int position = CamPositionViewRoundHalfUp(value.y());
    m_pCamFile->SetPoint(index, input, position);
    ShowTip(QString::fromStdString(platform::core::Format("(%d, %d)", input, position)),
            PixelOf(value.x(), value.y()));
}

void ZRCamPositionView::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() != QContextMenuEvent::Mouse) {
        ZRCamChart::contextMenuEvent(event);
        return;
    }
    if (IsReadOnly())
        return;
    const int input = CamPositionViewRoundHalfUp(ValueAt(event->pos()).x());
    if (input <= 0 || input >= m_pCamFile->GetLength())
        return;
    const int hit = PointAt(event->pos());
    QMenu menu(this);
    platform::ui::FillMenu(menu, ChartMenu());
    for (QAction* action : menu.actions()) {
        const unsigned id = platform::ui::CommandId(*action);
        if (id == ID_CAM_DELETE_POINT)
            action->setEnabled(hit > 0 && hit < m_pCamFile->GetPointCount() - 1);
        else if (id == ID_CAM_CONSTANT_VELOCITY)
            action->setEnabled(!m_pCamFile->IsLinear());
    }
    const unsigned chosen = platform::ui::TrackPopupMenu(menu, event->globalPos());
    if (chosen)
        OnMenuCommand(chosen, event->pos());
}

void ZRCamPositionView::OnMenuCommand(unsigned id, const QPoint& pos) {
    if (IsReadOnly())
        return;
    const QPointF value = ValueAt(pos);
    const int input = CamPositionViewRoundHalfUp(value.x());
    switch (id) {
    case ID_CAM_ADD_POINT:
        m_pCamFile->AddPoint(input, CamPositionViewRoundHalfUp(value.y()));
        break;
    case ID_CAM_DELETE_POINT: {
        const int hit = PointAt(pos);
        if (hit > 0 && hit < m_pCamFile->GetPointCount() - 1)
            m_pCamFile->DeletePoint(hit);
        break;
    }
    case ID_CAM_DWELL_SEGMENT:
        m_pCamFile->SetDwell(input);
        break;
    case ID_CAM_CONSTANT_VELOCITY:
        if (!m_pCamFile->IsLinear())
            m_pCamFile->SetConstantVelocity(input);
        break;
    default:
        break;
    }
}

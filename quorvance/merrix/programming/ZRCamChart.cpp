/*
 * Draws one cam data object with QCustomPlot and turns mouse input into zooming or point drags.
 * SetCamFile registers the chart as an observer; from then on the file's messages reach OnUpdate,
 * which passes cam changes to the derived chart's OnCamChange, and that decides what to redraw. A
 * press that hits a handle sets m_bHitPoint, moves then go to DragTo, and the release recomputes
 * the curves and notifies the file's observers. The same flag keeps the timer from hiding the tip
 * in mid-drag.
 */
#include "quorvance/merrix/programming/ZRCamChart.h"

#include "kitbase/model/ZRUpdate.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/programming/ZRCamFile.h"
#include "quorvance/merrix/programming/ZRCamUpdate.h"

#include <algorithm>

namespace {

// The count must not exceed the vector's size; Redraw passes the shorter of its two groups.
QVector<double> ToVector(const std::vector<double>& values, size_t count) {
    return QVector<double>(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
}

} // namespace

ZRCamChart::ZRCamChart(const char* title, double minimum, double maximum, bool points, QWidget* parent)
    : platform::ui::Plot(parent), m_Minimum(minimum), m_Maximum(maximum) {
    plotLayout()->insertRow(0);
    plotLayout()->addElement(0, 0, new QCPTextElement(this, QString::fromLatin1(title)));
    if (points)
        m_pPoints = addGraph();
    m_pCurve = addGraph();
    // The handles lie on top of the curve.
    if (m_pPoints)
        m_pPoints->setLayer(QStringLiteral("overlay"));
    m_pTip = new QCPItemText(this);
    m_pTip->setLayer(QStringLiteral("overlay"));
    // Absolute pixels keep the tip where it was placed when the axes are zoomed.
    m_pTip->position->setType(QCPItemPosition::ptAbsolute);
    m_pTip->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_pTip->setPadding(QMargins(3, 1, 3, 1));
    m_pTip->setBrush(QBrush(QColor(255, 255, 225)));
    m_pTip->setPen(QPen(Qt::black));
    m_pTip->setClipToAxisRect(false);
    m_pTip->setVisible(false);
    setSelectionRectMode(QCP::srmZoom);
    xAxis->setRange(0.0, 1000.0);
    yAxis->setRange(m_Minimum, m_Maximum);
    // In the constructor this runs the base version even where a derived chart overrides it;
    // SetCamFile calls it again, then through the override.
    Restyle();
}

ZRCamChart::~ZRCamChart() {
    SetCamFile(nullptr);
}

void ZRCamChart::SetCamFile(ZRCamFile* file) {
    if (m_pCamFile)
        static_cast<ZRMvcModel*>(m_pCamFile)->RemoveObserver(this);
    m_pCamFile = file;
    // A drag index belongs to the old file's points, so the drag ends with the change of file.
    m_bHitPoint = false;
    if (!m_pCamFile)
        return;
    static_cast<ZRMvcModel*>(m_pCamFile)->AddObserver(this);
    Restyle();
    ShowWholeTable();
    Redraw();
}

void ZRCamChart::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (!m_pCamFile || subject != static_cast<ZRMvcModel*>(m_pCamFile))
        return;
    if (ReasonOf(message) == ZRUpdate::Destroying) {
        // The file is going away, so the pointer is dropped without RemoveObserver.
        m_pCamFile = nullptr;
        m_bHitPoint = false;
        return;
    }
    if (const ZRCamUpdate* change = CamUpdateOf(message))
        OnCamChange(change->m_Change, change->m_Value);
}

void ZRCamChart::OnCloseFrame() {
    SetCamFile(nullptr);
}

void ZRCamChart::Redraw() {
    ZRCamData* data = m_pCamFile ? Data() : nullptr;
    if (!data) {
        QueueReplot();
        return;
    }
    auto fill = [&](QCPGraph* graph, int inputs, int values) {
        // Unequal groups are cut to complete pairs: 3 inputs with 2 values draw 2 points. The
        // final true tells QCustomPlot that the inputs already ascend, so it does not sort them.
        const size_t count = std::min(data->Group(inputs).size(), data->Group(values).size());
        graph->setData(ToVector(data->Group(inputs), count), ToVector(data->Group(values), count), true);
    };
    if (m_pPoints) {
        fill(m_pPoints, ZRCamFile::kPointInputs, ZRCamFile::kPointValues);
        fill(m_pCurve, ZRCamFile::kSampleInputs, ZRCamFile::kSampleValues);
    } else {
        fill(m_pCurve, ZRCamFile::kAccelInputs, ZRCamFile::kAccelValues);
    }
    QueueReplot();
}

void ZRCamChart::Restyle() {
    m_pCurve->setPen(QPen(QColor(0, 0, 192), 1.5));
    m_pCurve->setLineStyle(QCPGraph::lsLine);
    m_pCurve->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    if (m_pPoints) {
        m_pPoints->setPen(QPen(QColor(160, 0, 0)));
        m_pPoints->setLineStyle(QCPGraph::lsNone);
        m_pPoints->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(QColor(160, 0, 0)),
                                                   QBrush(QColor(255, 64, 64)), 7));
    }
}

void ZRCamChart::DragTo(int, const QPointF&) {}

void ZRCamChart::SetVerticalRange(double minimum, double maximum) {
    // Kept as well as applied, so that ShowWholeTable can return to this range after a zoom.
    m_Minimum = minimum;
    m_Maximum = maximum;
    yAxis->setRange(m_Minimum, m_Maximum);
}

void ZRCamChart::ShowWholeTable() {
    const double length = m_pCamFile ? m_pCamFile->GetLength() : 1000.0;
    // An axis needs some width, so a length of 0 shows 0 to 1.
    xAxis->setRange(0.0, length > 0 ? length : 1.0);
    yAxis->setRange(m_Minimum, m_Maximum);
}

QPointF ZRCamChart::ValueAt(const QPoint& pos) const {
    return {xAxis->pixelToCoord(pos.x()), yAxis->pixelToCoord(pos.y())};
}

QPoint ZRCamChart::PixelOf(double input, double value) const {
    return QPointF(xAxis->coordToPixel(input), yAxis->coordToPixel(value)).toPoint();
}

int ZRCamChart::PointAt(const QPoint& pos) const {
    // The file is checked before Data(), whose overrides may dereference it.
    if (!m_pPoints || !m_pPoints->visible() || !m_pCamFile)
        return -1;
    const ZRCamData* data = Data();
    const int count =
        std::min(data->GetCount(ZRCamFile::kPointInputs), data->GetCount(ZRCamFile::kPointValues));
    int best = -1;
    // Distances are compared squared, the limit being 36: a handle 4 pixels off both ways (32) is
    // hit, one 5 and 4 off (41) is not. On a tie the later point wins.
    double bestDistance = kHitRadius * kHitRadius;
    for (int i = 0; i < count; ++i) {
        const double dx = xAxis->coordToPixel(data->GetValue(ZRCamFile::kPointInputs, i)) - pos.x();
        const double dy = yAxis->coordToPixel(data->GetValue(ZRCamFile::kPointValues, i)) - pos.y();
        const double distance = dx * dx + dy * dy;
        if (distance <= bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

bool ZRCamChart::IsTipShown() const {
    return m_pTip->visible();
}

std::string ZRCamChart::GetTipText() const {
    return m_pTip->visible() ? m_pTip->text().toStdString() : std::string();
}

// Only sets up the item; the caller queues the replot that makes it appear.
void ZRCamChart::ShowTip(const QString& text, const QPoint& pos) {
    if (!m_bShowTips)
        return;
    m_pTip->setText(text);
    m_pTip->position->setCoords(pos.x() + 12, pos.y() - 4);
    m_pTip->setVisible(true);
}

void ZRCamChart::HideTip() {
    if (!m_pTip->visible())
        return;
    m_pTip->setVisible(false);
    QueueReplot();
}

bool ZRCamChart::IsReadOnly() const {
    // No file counts as read-only, so the mouse handlers may use m_pCamFile once past this check.
    return !m_pCamFile || m_pCamFile->IsReadOnly();
}

void ZRCamChart::mousePressEvent(QMouseEvent* event) {
    if (IsReadOnly() || event->button() != Qt::LeftButton)
        return;
    SetTimer(merrix::kCamChartTimer, merrix::kCamChartTimerMs);
    const int index = PointAt(event->pos());
    if (index >= 0) {
        m_bHitPoint = true;
        m_DragIndex = index;
        m_DragGroup = ZRCamFile::kPointValues;
        // The base class does not see this press, so no zoom rectangle starts under the drag.
        return;
    }
    platform::ui::Plot::mousePressEvent(event);
}

void ZRCamChart::mouseMoveEvent(QMouseEvent* event) {
    if (IsReadOnly())
        return;
    if (m_bHitPoint && (event->buttons() & Qt::LeftButton)) {
        DragTo(m_DragIndex, ValueAt(event->pos()));
        return;
    }
    platform::ui::Plot::mouseMoveEvent(event);
}

void ZRCamChart::mouseReleaseEvent(QMouseEvent* event) {
    if (IsReadOnly())
        return;
    if (m_bHitPoint && event->button() == Qt::LeftButton) {
        // Cleared before CalcCurves, which can open a message box: mouse moves arriving meanwhile
        // must not go on dragging.
        m_bHitPoint = false;
        m_pCamFile->CalcCurves();
        // A segment that cannot be solved is shown in a message box, while which the editor may close.
        if (m_pCamFile)
            m_pCamFile->Notify(ZRCamUpdate::CurvesComputed, 0);
    }
    platform::ui::Plot::mouseReleaseEvent(event);
}

void ZRCamChart::mouseDoubleClickEvent(QMouseEvent* event) {
    if (IsReadOnly())
        return;
    if (event->button() == Qt::LeftButton && PointAt(event->pos()) < 0) {
        ShowWholeTable();
        QueueReplot();
    }
}

void ZRCamChart::OnTimer(int id) {
    // A tick during a drag leaves timer and tip alone; the first one after the release ends both.
    if (id != merrix::kCamChartTimer || m_bHitPoint)
        return;
    KillTimer(id);
    HideTip();
}

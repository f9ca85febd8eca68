/*
 * Draws one data group as coloured lines, then a dotted grid with time and value labels over it.
 * At a replot the library calls draw: DrawForeground paints frame and trace, then
 * DrawScatterLabels lays out and paints the labels. Both place values with Map, which stretches
 * the x and y ranges over the plot rectangle. A wide value label can enlarge the chart's left
 * margin, which moves the plot of all its displays and queues another replot.
 */
#include "kitbase/ui/ZRGraphDisplay.h"

#include "kitbase/ui/ZRGraph.h"
#include "kitbase/ui/ZROscilloscopeScale.h"
#include "kitbase/ui/ZRSwatchButton.h"

#include "platform/core/Text.h"
#include "platform/ui/Text.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {
// The gap between 1.0 and the next larger double; a range no wider than this counts as empty for
// the labels.
constexpr double kEpsilon = 0x1p-52;
constexpr int kMinWidth = 16;
// Between a vertical label and the plot's left edge.
constexpr int kLabelGap = 4;
constexpr int kMaxTimeLabels = 1000;
const QColor kGridColour(200, 200, 200);
} // namespace

ZRGraphDisplay::ZRGraphDisplay(ZRGraph* graph) : QCPLayerable(graph, QStringLiteral("main")) {}

ZRGraphDisplay::~ZRGraphDisplay() = default;

ZRGraph* ZRGraphDisplay::Graph() const {
    // The cast holds because the constructor accepts only a ZRGraph as the parent plot.
    return static_cast<ZRGraph*>(mParentPlot);
}

void ZRGraphDisplay::SetXRange(double minimum, double maximum) {
    m_XMin = minimum;
    m_XMax = maximum;
}

void ZRGraphDisplay::SetYRange(double minimum, double maximum) {
    m_YMin = minimum;
    m_YMax = maximum;
}

void ZRGraphDisplay::applyDefaultAntialiasingHint(QCPPainter* painter) const {
    applyAntialiasingHint(painter, mAntialiased, QCP::aePlottables);
}

QRect ZRGraphDisplay::clipRect() const {
    // Labels sit in the margins, outside the plot area.
    return mParentPlot ? mParentPlot->viewport() : QRect();
}

void ZRGraphDisplay::draw(QCPPainter* painter) {
    DrawForeground(painter);
    DrawScatterLabels(painter);
}

// Linear in both directions, with y turned over because pixel rows grow downwards: for a y range
// of 0 to 10 and a plot 200 high, 2.5 lies 50 above the bottom. Each coordinate is meaningful only
// while its own range is not empty, so a caller with one empty range may use just the other
// coordinate.
QPointF ZRGraphDisplay::Map(const QRectF& plot, double x, double y) const {
    return {plot.left() + (x - m_XMin) / (m_XMax - m_XMin) * plot.width(),
            plot.bottom() - (y - m_YMin) / (m_YMax - m_YMin) * plot.height()};
}

void ZRGraphDisplay::DrawForeground(QCPPainter* painter) {
    // LayOutTimeLabels only appends, so without this the labels of earlier draws would pile up. An
    // override of this method has to call this version to keep that true.
    m_TimeLabels.clear();
    QRectF plot = Graph()->GetPlotRect();
    painter->setPen(QPen(Qt::black, 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(plot);
    // Map would divide by zero on an empty range, so only the frame is drawn then.
    if (m_XMax == m_XMin || m_YMax == m_YMin)
        return;
    const ZRGraph::Group& points = Graph()->GetGroup(m_DataGroup);
    if (points.empty())
        return;
    // Save and restore bracket the trace because its clip to the plot would otherwise cut off the
    // labels drawn later in the margins.
    painter->save();
    painter->setClipRect(plot);
    // One polyline per run of points of the same colour; a run starts at the last point of the one
    // before, so the trace stays unbroken.
    QPolygonF run;
    QRgb colour = points.front().colour;
    auto flush = [&] {
        if (run.size() > 1) {
            painter->setPen(QPen(QColor(colour), 0));
            painter->drawPolyline(run);
        }
    };
    for (const ZRGraph::Point& point : points) {
        QPointF at = Map(plot, point.x, point.y);
        // The line leading to a point takes that point's colour. For A and B in red, then C and D
        // in blue, this draws A-B in red and starts the next run at B, which gives B-C-D in blue.
        if (point.colour != colour) {
            flush();
            QPointF last = run.isEmpty() ? at : run.back();
            run.clear();
            run << last;
            colour = point.colour;
        }
        run << at;
    }
    flush();
    painter->restore();
}

void ZRGraphDisplay::LayOutTimeLabels() {
    double span = m_XMax - m_XMin;
    // Negated so that a NaN span returns here too.
    if (!(std::fabs(span) > kEpsilon))
        return;
    double step = m_TimeBetweenDivisions;
    // A missing or absurd step leaves one division over the whole range.
    if (!(step > 0.0) || std::fabs(span) / step > kMaxTimeLabels)
        step = std::fabs(span);
    double low = std::min(m_XMin, m_XMax);
    double high = std::max(m_XMin, m_XMax);
    // Divisions are counted from time zero (the trigger), wherever it lies on the screen.
    const double slack = step * 1e-9;
    // For a range of -2.5 to 7.5 and a step of 2, k runs from -1 to 3 and the labels are -2, 0, 2,
    // 4 and 6. The slack keeps a division that rounding puts just past either end, and multiplying
    // k by the step avoids adding up rounding errors.
    for (double k = std::ceil((low - slack) / step); k * step <= high + slack; k += 1.0) {
        double value = k * step;
        // A start such as ceil(-0.5) is minus zero, which would be printed as "-0".
        if (std::fabs(value) < step * 0.0001)
            value = 0.0;
        m_TimeLabels.push_back({value, platform::ui::ToQString(platform::core::Format(" %g ms ", value))});
        // A span of exactly 1000 steps can have 1001 divisions, both ends counted. The check also
        // ends the loop when k is so large that adding 1 no longer changes it.
        if (m_TimeLabels.size() > static_cast<size_t>(kMaxTimeLabels))
            break;
    }
}

void ZRGraphDisplay::DrawScatterLabels(QCPPainter* painter) {
    QRectF plot = Graph()->GetPlotRect();
    // Both ranges must be empty to skip the labels: with only the y range empty, the time labels
    // are still drawn.
    if ((std::fabs(m_XMax - m_XMin) <= kEpsilon && std::fabs(m_YMax - m_YMin) <= kEpsilon) ||
        plot.width() < kMinWidth)
        return;
    if (!m_pYScale)
        m_pYScale = std::make_unique<ZROscilloscopeScale>();
    QFont font = Graph()->font();
    QFontMetrics metrics(font);
    painter->setFont(font);
    QPen grid(kGridColour, 0, Qt::DotLine);

    LayOutTimeLabels();
    for (const TimeLabel& label : m_TimeLabels) {
        double x = Map(plot, label.value, m_YMin).x();
        painter->setPen(grid);
        painter->drawLine(QLineF(x, plot.top(), x, plot.bottom()));
        // The box reaches 200 pixels to either side of the grid line, which centres the text under
        // it.
        QRectF box(x - 200, plot.bottom() + 2, 400, metrics.height());
        painter->setPen(Qt::black);
        painter->drawText(box, Qt::AlignHCenter | Qt::AlignTop, label.text);
    }

    m_pYScale->SetChannel(m_Channel);
    m_pYScale->SetYLabels(m_YLabels);
    m_pYScale->SetUnits(platform::core::Trim(m_Units));
    m_pYScale->SetOwnsTop(m_bOwnsTop);
    m_pYScale->CreateLabels(m_YMin, m_YMax, plot.height(), metrics.height());
    QColor colour = Qt::black;
    if (m_pLabelColor) {
        colour = m_pLabelColor->GetColour();
        m_pLabelColor->update();
    }
    int need = 0;
    for (const ZROscilloscopeScale::Label& label : m_pYScale->GetLabels()) {
        double y = Map(plot, m_XMin, label.value).y();
        painter->setPen(grid);
        painter->drawLine(QLineF(plot.left(), y, plot.right(), y));
        // A label without text still gets its grid line, drawn just above.
        if (label.text.empty())
            continue;
        QString text = platform::ui::ToQString(label.text);
        int width = metrics.horizontalAdvance(text);
        need = std::max(need, width + kLabelGap);
        // Kept within the plot's height: the bottom label must not sit on the first time label.
        const double top =
            std::max(plot.top(), std::min(y - metrics.height() / 2.0, plot.bottom() - metrics.height()));
        // Ends at the gap left of the plot. With the plot's bottom at 300 and text 16 high, a
        // label for y = 300 starts at 284 instead of 292.
        QRectF box(plot.left() - kLabelGap - width, top, width, metrics.height());
        painter->setPen(colour);
        painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
    }
    // Every display of the chart ends up with the widest display's margin.
    if (need > Graph()->GetBarWidth()) {
        // The margin only grows here, so the replots come to rest: a label needing 110 widens a
        // margin of 90 to 110, and the next draw with the same labels finds 110 no longer greater
        // than 110.
        Graph()->SetBarWidth(need);
        Graph()->Redraw();
    }
}

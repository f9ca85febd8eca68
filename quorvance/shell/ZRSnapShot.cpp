/*
 * Draws a captured two-channel trace with a measuring cursor on each channel and reports how far
 * apart the cursors are. SetData keeps the interleaved samples and their extremes; OnInitDialog
 * turns them into graphs, axes and cursors, colours them and starts the timer. Samples, names and
 * period are therefore set before the dialog runs, since the traces are filled only there. Mouse
 * and timer meet in the cursors: a drag moves one, and the next tick reads both for the read-out.
 */
#include "quorvance/shell/ZRSnapShot.h"

#include "kitbase/ui/ZRGraph.h"
#include "platform/core/Text.h"
#include "platform/ui/Guard.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using platform::core::Format;
using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::ui::ControlSpec;

namespace {
// Red is in the lowest byte, the reverse of Qt's usual order: 0x808000 gives red 0, green 128,
// blue 128, and 0x00FFFF is yellow.
QColor FromColorRef(uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// Where the cursors start, in percent of the time axis.
constexpr double kCursorStart[2] = {33.0, 66.0};

// The chart cannot show an empty range: such an axis is drawn one unit wide around its value.
void SetAxisRange(QCPAxis* axis, double lower, double span) {
    // Testing for "not greater than zero" also sends a NaN span down this branch, which a plain
    // "span <= 0" would let through.
    if (!(span > 0.0) || !std::isfinite(span) || !std::isfinite(lower))
        axis->setRange(lower - 0.5, lower + 0.5);
    else
        axis->setRange(lower, lower + span);
}
} // namespace

ZRSnapShot::ZRSnapShot(QWidget* parent)
    : platform::ui::Dialog(IDD, "Scope Snap Shot",
                           {ControlSpec::Static(-1, "Y-Axes Scale:"),
                            ControlSpec::Combo(IDC_Y_SCALE, {"Independent", "Channel 1", "Channel 2"}),
                            ControlSpec::DefaultButton(IDOK, "Close"),
                            ControlSpec::Button(IDC_TOGGLE_COLOR, "Toggle Color"),
                            ControlSpec::Static(IDC_READOUT, {})},
                           parent),
      m_pPlot(new ZRGraph(this)), m_Colors{0xFF00FF, 0x0000FF, 0x00FFFF, 0xFF0000, 0x000000,
                                           0xFFFFFF, 0x008000, 0x808000, 0xFFFFFF, 0x000000},
      m_pTimer(new QTimer(this)) {
    m_ChannelName[0] = "Channel 1";
    m_ChannelName[1] = "Channel 2";
    m_pPlot->setMinimumSize(640, 360);
    m_pTimer->setInterval(100);
    QObject::connect(m_pTimer, &QTimer::timeout, this,
                     [this] { platform::ui::Guard("snapshot timer", [this] { OnTimer(kTimerId); }); });
    QObject::connect(m_pPlot, &QCustomPlot::mousePress, this, [this](QMouseEvent* event) {
        platform::ui::Guard("snapshot cursor", [&] { OnPlotMousePress(event); });
    });
    QObject::connect(m_pPlot, &QCustomPlot::mouseMove, this, [this](QMouseEvent* event) {
        platform::ui::Guard("snapshot cursor", [&] { OnPlotMouseMove(event); });
    });
    // Releasing any mouse button ends the drag; -1 means that no cursor is held.
    QObject::connect(m_pPlot, &QCustomPlot::mouseRelease, this, [this](QMouseEvent*) { m_Dragging = -1; });
}

ZRSnapShot::~ZRSnapShot() = default;

void ZRSnapShot::SetChannelName(int channel, const std::string& name) {
    m_ChannelName[Index(channel)] = name;
}

const std::string& ZRSnapShot::GetChannelName(int channel) const {
    return m_ChannelName[Index(channel)];
}

// A full capture is 128 pairs of 8-byte doubles, 2048 bytes. With 100 bytes, 12 doubles are
// copied, which fills the first six pairs, and the rest stay 0.
void ZRSnapShot::SetData(const void* samples, unsigned byteCount) {
    // Whole doubles only, at most the buffer; what a short capture does not cover must not show
    // the previous capture's samples.
    size_t count = std::min<size_t>(byteCount / sizeof(double), m_Samples.size());
    m_Samples.fill(0.0);
    if (samples && count > 0)
        std::memcpy(m_Samples.data(), samples, count * sizeof(double));
    // Because the extremes start from 0, the range includes zero: samples between 2 and 5 give a
    // minimum of 0 and a maximum of 5. A NaN sample fails both comparisons and leaves the extremes
    // alone.
    for (int c = 0; c < 2; ++c) {
        m_Min[c] = 0.0;
        m_Max[c] = 0.0;
    }
    for (int i = 0; i < kSamples; ++i) {
        for (int c = 0; c < 2; ++c) {
            double v = m_Samples[static_cast<size_t>(2 * i + c)];
            if (v < m_Min[c])
                m_Min[c] = v;
            if (v > m_Max[c])
                m_Max[c] = v;
        }
    }
}

// Samples lie in pairs, so sample 3 of channel 2 is element 2 * 3 + 1 = 7. A sample number out of
// range reads as 0, and a channel other than 2 counts as channel 1.
double ZRSnapShot::GetSample(int sample, int channel) const {
    if (sample < 0 || sample >= kSamples)
        return 0.0;
    return m_Samples[static_cast<size_t>(2 * sample) + Index(channel)];
}

double ZRSnapShot::GetMin(int channel) const {
    return m_Min[Index(channel)];
}

double ZRSnapShot::GetMax(int channel) const {
    return m_Max[Index(channel)];
}

// Each element takes two neighbouring entries, one per set: Grid in set 1 is entry 2 * 3 + 1 = 7.
// Any set other than 0 means the second.
uint32_t ZRSnapShot::GetColour(Element element, int set) const {
    return m_Colors[2 * static_cast<int>(element) + (set ? 1 : 0)];
}

std::string ZRSnapShot::GetAxisTitle(int axis) const {
    QCPAxis* y = axis == 2 ? m_pPlot->yAxis2 : m_pPlot->yAxis;
    return y->label().toStdString();
}

bool ZRSnapShot::IsAxisOn(int axis) const {
    QCPAxis* y = axis == 2 ? m_pPlot->yAxis2 : m_pPlot->yAxis;
    return y->visible();
}

bool ZRSnapShot::OnInitDialog() {
    platform::ui::Dialog::OnInitDialog();
    // The plot goes into the layout only once, even if the dialog is initialised again; index 0
    // puts it ahead of the other controls.
    if (!m_bPlaced) {
        m_bPlaced = true;
        if (auto* outer = qobject_cast<QBoxLayout*>(layout()))
            outer->insertWidget(0, m_pPlot, 1);
    }
    // The choice returns to "Independent" because ConfigureChart scales each axis to its own
    // channel. ApplyColors has to follow ConfigureChart, which creates the traces and cursors it
    // paints.
    SetSelection(IDC_Y_SCALE, 0);
    ConfigureChart();
    ApplyColors();
    m_pTimer->start();
    return true;
}

void ZRSnapShot::ConfigureChart() {
    ZRGraph* plot = m_pPlot;
    plot->clearItems();
    plot->clearGraphs();
    // clearItems has deleted the old cursors, so the pointers must be reset before HasCursors or
    // the timer relies on them.
    m_pCursor[0] = m_pCursor[1] = nullptr;
    // The chart's own axes carry the scales here.
    plot->axisRect()->setAutoMargins(QCP::msAll);
    plot->xAxis->setVisible(true);
    plot->xAxis->setLabel(QStringLiteral("ms"));
    // The axis starts a little before the first sample: at 1 ms per sample it runs from -0.25 to
    // 127.75, with the last sample at 127.
    SetAxisRange(plot->xAxis, -0.25, kSamples * m_MsecPerSample);
    plot->legend->setVisible(true);

    QCPAxis* yAxes[2] = {plot->yAxis, plot->yAxis2};
    for (int c = 1; c <= 2; ++c) {
        ScaleAxis(c, c);
        QCPGraph* trace = plot->addGraph(plot->xAxis, yAxes[c - 1]);
        trace->setName(QString::fromStdString(m_ChannelName[c - 1]));
        QVector<double> x(kSamples), y(kSamples);
        for (int i = 0; i < kSamples; ++i) {
            x[i] = i * m_MsecPerSample;
            y[i] = GetSample(i, c);
        }
        // The final argument tells the chart that the keys are already sorted, which holds because
        // x rises with i for a positive sample period.
        trace->setData(x, y, true);

        // The plot takes ownership of the cursor on construction; m_pCursor only refers to it.
        auto* cursor = new QCPItemTracer(plot);
        cursor->setGraph(trace);
        cursor->setInterpolating(true);
        cursor->setStyle(QCPItemTracer::tsCrosshair);
        const QCPRange& range = plot->xAxis->range();
        // At 1 ms per sample the cursors start at -0.25 + 128 * 0.33 = 41.99 ms and -0.25 + 128 *
        // 0.66 = 84.23 ms.
        cursor->setGraphKey(range.lower + range.size() * kCursorStart[c - 1] / 100.0);
        m_pCursor[c - 1] = cursor;
    }
    plot->Redraw();
}

// Fits an axis to a channel's extremes with some room around them. For -10 to 20 the lower end is
// -10 - 2 = -12 and the span 30 * 1.2 = 36, so the axis ends at 24. A channel that is all zero has
// span 0, which SetAxisRange draws as -0.5 to 0.5.
void ZRSnapShot::ScaleAxis(int axis, int channel) {
    size_t a = Index(axis);
    size_t c = Index(channel);
    m_AxisMin[a] = m_Min[c] - std::fabs(m_Max[c] * 0.1);
    m_AxisSpan[a] = std::fabs(m_Max[c] - m_Min[c]) * 1.2;
    QCPAxis* y = axis == 2 ? m_pPlot->yAxis2 : m_pPlot->yAxis;
    y->setLabel(QString::fromStdString(Format("Y-Axis %d", channel)));
    SetAxisRange(y, m_AxisMin[a], m_AxisSpan[a]);
    // An axis that borrows the other channel's scale is hidden, as it would repeat the visible
    // one; its trace is still drawn against it.
    y->setVisible(axis == channel);
}

void ZRSnapShot::ApplyColors() {
    ZRGraph* plot = m_pPlot;
    QColor background = FromColorRef(GetColour(Background, m_ColorSet));
    QColor grid = FromColorRef(GetColour(Grid, m_ColorSet));
    QColor axis = FromColorRef(GetColour(Axis, m_ColorSet));
    plot->setBackground(QBrush(background));
    plot->xAxis->setBasePen(QPen(axis));
    plot->xAxis->setTickPen(QPen(axis));
    plot->xAxis->setSubTickPen(QPen(axis));
    plot->xAxis->setTickLabelColor(axis);
    plot->xAxis->setLabelColor(axis);
    plot->legend->setTextColor(axis);
    plot->legend->setBorderPen(QPen(axis));
    plot->legend->setBrush(QBrush(background));
    for (QCPAxis* a : {plot->xAxis, plot->yAxis}) {
        a->grid()->setPen(QPen(grid, 0, Qt::DotLine));
        a->grid()->setSubGridPen(QPen(grid, 0, Qt::DotLine));
        a->grid()->setZeroLinePen(QPen(grid));
    }
    QCPAxis* yAxes[2] = {plot->yAxis, plot->yAxis2};
    for (int c = 0; c < 2; ++c) {
        QColor trace = FromColorRef(GetColour(c == 0 ? Channel1Trace : Channel2Trace, m_ColorSet));
        QCPAxis* y = yAxes[c];
        y->setBasePen(QPen(trace));
        y->setTickPen(QPen(trace));
        y->setSubTickPen(QPen(trace));
        y->setTickLabelColor(trace);
        y->setLabelColor(trace);
        // The colours can be toggled before the chart has been built, when there are no graphs or
        // cursors yet.
        if (c < plot->graphCount())
            plot->graph(c)->setPen(QPen(trace));
        if (m_pCursor[c])
            m_pCursor[c]->setPen(QPen(trace, 0, Qt::DashLine));
    }
    plot->Redraw();
}

void ZRSnapShot::OnToggleColor() {
    m_ColorSet = m_ColorSet == 0 ? 1 : 0;
    ApplyColors();
}

// Choosing a channel gives both axes that channel's range, so the two traces can be compared by
// height; any other selection lets each axis follow its own channel.
void ZRSnapShot::OnSelChangeYScale() {
    switch (GetSelection(IDC_Y_SCALE)) {
    case 1:
        ScaleAxis(1, 1);
        ScaleAxis(2, 1);
        break;
    case 2:
        ScaleAxis(1, 2);
        ScaleAxis(2, 2);
        break;
    default:
        ScaleAxis(1, 1);
        ScaleAxis(2, 2);
        break;
    }
    m_pPlot->Redraw();
}

void ZRSnapShot::SetCursorTime(int cursor, double ms) {
    if (QCPItemTracer* c = m_pCursor[Index(cursor)]) {
        c->setGraphKey(ms);
        m_pPlot->Redraw();
    }
}

void ZRSnapShot::OnTimer(int id) {
    if (id != kTimerId)
        return;
    if (HasCursors()) {
        // Brings each position up to date with its cursor's key, so the read-out doesn't depend on
        // the chart having been redrawn since the last move.
        m_pCursor[0]->updatePosition();
        m_pCursor[1]->updatePosition();
        QPointF first = m_pCursor[0]->position->coords();
        QPointF second = m_pCursor[1]->position->coords();
        // Both differences are cursor 2 minus cursor 1, so the time turns negative when cursor 2
        // is dragged to the left of cursor 1.
        SetItemText(IDC_READOUT, Format("Diff. time = %.2f, Diff. Y = %.2f", second.x() - first.x(),
                                        second.y() - first.y()));
    } else {
        SetItemText(IDC_READOUT, {});
    }
    update();
}

void ZRSnapShot::OnPlotMousePress(QMouseEvent* event) {
    if (!HasCursors() || event->button() != Qt::LeftButton)
        return;
    // The nearer cursor follows the mouse.
    double x = event->position().x();
    double best = std::numeric_limits<double>::max();
    for (int c = 0; c < 2; ++c) {
        // Distances are compared in pixels, the unit of the mouse position. On a tie the strict
        // comparison keeps the first cursor.
        double distance = std::fabs(m_pPlot->xAxis->coordToPixel(m_pCursor[c]->graphKey()) - x);
        if (distance < best) {
            best = distance;
            m_Dragging = c;
        }
    }
    // The chosen cursor jumps to the click at once, without waiting for the mouse to move.
    OnPlotMouseMove(event);
}

void ZRSnapShot::OnPlotMouseMove(QMouseEvent* event) {
    if (m_Dragging < 0 || !HasCursors())
        return;
    SetCursorTime(m_Dragging + 1, m_pPlot->xAxis->pixelToCoord(event->position().x()));
}

// Both ways of closing stop the timer, so the read-out isn't refreshed behind a closed dialog;
// OnInitDialog starts it again.
void ZRSnapShot::OnOK() {
    m_pTimer->stop();
    platform::ui::Dialog::OnOK();
}

void ZRSnapShot::OnCancel() {
    m_pTimer->stop();
    platform::ui::Dialog::OnCancel();
}

void ZRSnapShot::OnButton(int id) {
    if (id == IDC_TOGGLE_COLOR)
        OnToggleColor();
    else
        platform::ui::Dialog::OnButton(id);
}

void ZRSnapShot::OnControlChanged(int id) {
    if (id == IDC_Y_SCALE)
        OnSelChangeYScale();
}

#pragma once

#include "platform/core/Observer.h"
#include "platform/ui/Plot.h"
#include "platform/ui/TimerOwner.h"
#include "platform/ui/View.h"

class ZRCamData;
class ZRCamFile;

// One chart of the cam editor: it draws one of the cam file's data objects (the points, when the
// data has them, as handles; the samples as a curve) and redraws itself from the file's changes.
// A press on a handle drags the point (the derived charts say how); a press elsewhere starts the
// rubber band that zooms in, and a double click shows the whole table again.
class ZRCamChart : public platform::ui::Plot,
                   public platform::ui::View,
                   public platform::core::Observer,
                   public platform::ui::TimerOwner {
public:
    // Pixels around a handle that still hit it.
    static constexpr int kHitRadius = 6;

    // A chart with points draws groups 0 and 1 as handles and groups 2 and 3 as the curve; one
    // without draws groups 0 and 1 as the curve.
    ZRCamChart(const char* title, double minimum, double maximum, bool points, QWidget* parent = nullptr);
    ~ZRCamChart() override;

    // Observes the file (not owned) and shows it; null lets go.
    virtual void SetCamFile(ZRCamFile* file);
    ZRCamFile* GetCamFile() const { return m_pCamFile; }
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;
    void OnCloseFrame() override;

    // The handles of the points (null for a chart without them) and the sampled curve.
    QCPGraph* GetPointGraph() const { return m_pPoints; }
    QCPGraph* GetCurveGraph() const { return m_pCurve; }
    double GetMinimum() const { return m_Minimum; }
    double GetMaximum() const { return m_Maximum; }
    // Copies the data into the graphs and repaints on the next round of the event loop, or when the
    // chart is next seen.
    void Redraw();

    // The chart's values at a position of the widget, and back.
    QPointF ValueAt(const QPoint& pos) const;
    QPoint PixelOf(double input, double value) const;
    // The point whose handle is under the position, -1 for none (or when no handles show).
    int PointAt(const QPoint& pos) const;

    void SetShowTips(bool show) { m_bShowTips = show; }
    bool ShowsTips() const { return m_bShowTips; }
    bool IsTipShown() const;
    std::string GetTipText() const;
    bool IsDragging() const { return m_bHitPoint; }
    int GetDragIndex() const { return m_DragIndex; }

protected:
    // The data object drawn: its point groups (when it has points) and its sample groups.
    virtual ZRCamData* Data() const = 0;
    // What the change does to this chart.
    virtual void OnCamChange(int change, int value) = 0;
    // Styles that follow the table's mode.
    virtual void Restyle();
    // A dragged point follows the cursor's values.
    virtual void DragTo(int index, const QPointF& value);

    void SetVerticalRange(double minimum, double maximum);
    // The whole table across, the vertical range as set.
    void ShowWholeTable();
    void ShowTip(const QString& text, const QPoint& pos);
    void HideTip();
    bool IsReadOnly() const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void OnTimer(int id) override;

    ZRCamFile* m_pCamFile = nullptr;
    QCPGraph* m_pPoints = nullptr;
    QCPGraph* m_pCurve = nullptr;

private:
    QCPItemText* m_pTip = nullptr;
    double m_Minimum;
    double m_Maximum;
    bool m_bShowTips = true;
    bool m_bHitPoint = false;
    int m_DragIndex = -1;
    int m_DragGroup = -1;
};

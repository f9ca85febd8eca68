// A chart widget that draws only when it can be seen. A plot in a hidden tab, a collapsed pane or a
// minimized window is often sized to nothing, and drawing it then only fails against an empty
// buffer; it is drawn once when it comes back into view instead.
#pragma once

#include <qcustomplot.h>

namespace platform::ui {

class Plot : public QCustomPlot {
    Q_OBJECT

public:
    explicit Plot(QWidget* parent = nullptr);

    // Draws the plot again on the next round of the event loop, or when it is next seen.
    void QueueReplot();
    // Shown, with room to draw in.
    bool CanBeSeen() const;
    // Whether a drawing waits for the plot to be seen.
    bool IsReplotPending() const { return m_bStale; }

    // Every drawing asked of the plot by name, the library's own queued ones included (they call the
    // slot by name), is held back while the plot cannot be seen.
    Q_SLOT void replot(QCustomPlot::RefreshPriority priority = QCustomPlot::rpRefreshHint);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Draws now when a drawing waits and the plot can be seen.
    void ReplotIfSeen();

    // A new plot draws when it is first seen.
    bool m_bStale = true;
};

} // namespace platform::ui

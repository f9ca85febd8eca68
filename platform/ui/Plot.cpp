#include "platform/ui/Plot.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QShowEvent>

namespace platform::ui {

Plot::Plot(QWidget* parent) : QCustomPlot(parent) {
    // The library queued a first drawing while it was being made, bound to its own slot; the plot
    // draws when it is first seen instead.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
}

bool Plot::CanBeSeen() const {
    return isVisible() && width() > 0 && height() > 0;
}

void Plot::QueueReplot() {
    m_bStale = true;
    // Many changes in one round make one drawing, checked for sight when it is due.
    replot(rpQueuedReplot);
}

void Plot::replot(QCustomPlot::RefreshPriority priority) {
    if (priority == rpQueuedReplot) {
        QCustomPlot::replot(priority);
        return;
    }
    if (!CanBeSeen()) {
        m_bStale = true;
        return;
    }
    m_bStale = false;
    QCustomPlot::replot(priority);
}

void Plot::ReplotIfSeen() {
    if (m_bStale)
        replot(rpQueuedRefresh);
}

void Plot::resizeEvent(QResizeEvent* event) {
    if (CanBeSeen()) {
        // The library takes the new viewport and draws at once.
        m_bStale = false;
        QCustomPlot::resizeEvent(event);
        return;
    }
    setViewport(rect());
    m_bStale = true;
}

void Plot::showEvent(QShowEvent* event) {
    QCustomPlot::showEvent(event);
    ReplotIfSeen();
}

} // namespace platform::ui

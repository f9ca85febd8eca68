// Clicks posted to a target's event queue, as the system delivers them, and a count of the presses
// that reach a window.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointF>

// A left click near the top left corner of the target (a widget or a native window): a press and
// a release, posted.
template <class Target> void PostClick(Target* target) {
    const QPointF at(2, 2);
    const QPointF global = target->mapToGlobal(at.toPoint());
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// Counts the mouse presses that reach what it filters, and lets them through.
class PressCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }

    int presses = 0;
};

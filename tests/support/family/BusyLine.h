// A click given while the program waits on the line, as the user gives it: posted to the window
// while an exchange of the user-interface thread waits, so the pump of the wait takes it.
#pragma once

#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "platform/ui/Events.h"
#include "wirelink/WireClock.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// While it lives, each of the first waits of the user-interface thread on the line runs the next
// of the works, one a wait, so that each is pumped (and kept) before the next is given; every wait
// of that thread pumps as the program's does (the hook in place, else the busy pump).
class OnWaits {
public:
    explicit OnWaits(std::vector<std::function<void()>> works) : m_inner(WireClock::GetWaitHook()) {
        s_works = std::move(works);
        s_inner = m_inner;
        WireClock::SetWaitHook(&Wait);
    }
    ~OnWaits() {
        WireClock::SetWaitHook(m_inner);
        s_works.clear();
    }
    OnWaits(const OnWaits&) = delete;
    OnWaits& operator=(const OnWaits&) = delete;

    bool Ran() const { return s_works.empty(); }

private:
    static void Wait() {
        QCoreApplication* app = QCoreApplication::instance();
        const bool ui = app && QThread::currentThread() == app->thread();
        if (ui && !s_works.empty()) {
            // The work may wait on the line itself: it leaves the list before it runs.
            const std::function<void()> work = std::move(s_works.front());
            s_works.erase(s_works.begin());
            work();
        }
        if (s_inner)
            s_inner();
        else if (ui)
            platform::ui::PumpWhileBusy();
    }

    WireClock::WaitHook m_inner;
    static inline std::vector<std::function<void()>> s_works;
    static inline WireClock::WaitHook s_inner = nullptr;
};

// While it lives, the first wait of the user-interface thread on the line runs the work.
class OnFirstWait : public OnWaits {
public:
    explicit OnFirstWait(std::function<void()> work) : OnWaits({std::move(work)}) {}
};

// The command row of the services grid with that caption, or null.
inline ZRCommandRow* ServicesRow(ZRServicesGrid& grid, const std::string& caption) {
    for (const auto& row : grid.GetRows())
        if (auto* command = dynamic_cast<ZRCommandRow*>(row.get()); command && command->GetCaption() == caption)
            return command;
    return nullptr;
}

// Posts a left click (or only its release) on the button of the row with that caption, as the
// system delivers it.
inline void PostRowClick(ZRServicesGrid& grid, const std::string& caption, bool releaseOnly = false) {
    ZRCommandRow* row = ServicesRow(grid, caption);
    ASSERT_NE(row, nullptr) << caption;
    const QRect cell = grid.CellRect(row->GetRow(), 1);
    ASSERT_FALSE(cell.isEmpty()) << caption;
    QWidget* viewport = grid.viewport();
    const QPointF at = cell.center();
    const QPointF global = viewport->mapToGlobal(at);
    if (!releaseOnly)
        QCoreApplication::postEvent(viewport, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(viewport, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                          Qt::NoButton, Qt::NoModifier));
}

// A plot draws only what can be seen: sized to nothing (a hidden tab's window) or hidden, it asks
// the library for no drawing and Qt prints nothing; seen again, it draws once.
#include "support/ui/UiTestApp.h"

#include "platform/ui/Plot.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

namespace unit_PlotTest {

namespace {

// Counts the messages Qt prints while it lives.
class QtMessages {
public:
    QtMessages() { s_Previous = qInstallMessageHandler(&QtMessages::Count); }
    ~QtMessages() { qInstallMessageHandler(s_Previous); }
    int Seen() const { return s_Count; }

private:
    static void Count(QtMsgType, const QMessageLogContext&, const QString&) { ++s_Count; }
    static inline QtMessageHandler s_Previous = nullptr;
    static inline int s_Count = 0;
};

class PlotSight : public testing::Test {
protected:
    void SetUp() override {
        TestApp();
        window.resize(400, 300);
        plot->setGeometry(0, 0, 400, 300);
        plot->graph(0)->setData({0, 1, 2}, {0, 1, 4});
        window.show();
        QCoreApplication::processEvents();
        QObject::connect(plot, &QCustomPlot::afterReplot, [this] { ++replots; });
    }
    // Many changes of one round, each asking for a drawing.
    void Changes() {
        for (int i = 0; i < 20; ++i)
            plot->QueueReplot();
        QCoreApplication::processEvents();
    }

    QWidget window;
    platform::ui::Plot* plot = [this] {
        auto* made = new platform::ui::Plot(&window);
        made->addGraph();
        return made;
    }();
    int replots = 0;
};

} // namespace

TEST_F(PlotSight, APlotSizedToNothingOrHiddenDrawsNothingAndDrawsOnceWhenSeenAgain) {
    QtMessages messages;
    ASSERT_TRUE(plot->CanBeSeen());
    Changes();
    EXPECT_EQ(replots, 1);

    plot->resize(0, 0);
    Changes();
    EXPECT_EQ(replots, 1);
    EXPECT_TRUE(plot->IsReplotPending());
    plot->resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(replots, 2);
    EXPECT_FALSE(plot->IsReplotPending());

    plot->hide();
    Changes();
    // The library's own queued drawing (a new plot asks for one) waits as well.
    static_cast<QCustomPlot*>(plot)->replot(QCustomPlot::rpQueuedReplot);
    QCoreApplication::processEvents();
    EXPECT_EQ(replots, 2);
    plot->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(replots, 3);
    // Seen again with nothing changed meanwhile: no drawing.
    plot->hide();
    plot->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(replots, 3);

    // The window minimized to nothing, as a hidden tab's is.
    window.resize(0, 0);
    plot->resize(0, 0);
    Changes();
    EXPECT_EQ(replots, 3);
    EXPECT_EQ(messages.Seen(), 0);
}

} // namespace unit_PlotTest

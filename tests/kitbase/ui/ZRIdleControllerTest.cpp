// An idle round gives way to input kept while one of its reads waits on the line: a Stop pressed
// then goes before the round's remaining reads, not after them.
#include "support/ui/PostedClicks.h"
#include "support/ui/RunEvents.h"
#include "support/ui/UiTestApp.h"

#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/ui/Application.h"
#include "platform/ui/Events.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace unit_ZRIdleControllerTest {

using namespace platform::ui;

namespace {

// A window whose idle tick reads one row from the drive: the read waits on the line, pumping.
struct Reader : platform::core::Observer {
    std::function<void()> read;
    void OnUpdate(platform::core::Subject*, platform::core::Message* message) override {
        if (ReasonOf(message) == ZRUpdate::IdleTick)
            read();
    }
};

TEST(ZRIdleController, AStopPressedWhileARoundReadsGoesBeforeTheRoundsOtherReads) {
    TestApp();
    QWidget window;
    auto* stop = new QPushButton("Stop", &window);
    stop->setGeometry(0, 0, 60, 30);
    window.resize(100, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    MarkStopControl(stop);
    int reads = 0, readsAtPress = -1, readsAtStop = -1;
    QObject::connect(stop, &QPushButton::clicked, [&] { readsAtStop = reads; });
    // Three open windows, each reading a row per round; the user presses Stop during the first
    // read the test sees.
    std::vector<std::unique_ptr<Reader>> readers;
    for (int i = 0; i < 3; ++i) {
        auto reader = std::make_unique<Reader>();
        reader->read = [&] {
            ++reads;
            if (readsAtPress < 0) {
                readsAtPress = reads;
                PostClick(stop);
            }
            PumpWhileBusy();
        };
        ZRIdleController::Instance()->AddObserver(reader.get());
        readers.push_back(std::move(reader));
    }
    // As the program sets it.
    ZRIdleController::SetGiveWay(&HasKeptInput);
    TestApp().SetIdlePace(1);
    TestApp().SetIdleHandler([](long) { return ZRIdleController::Instance()->DoIdle() != 0; });
    const bool stopped = RunEventsUntil([&] { return readsAtStop >= 0; }, std::chrono::seconds(10));
    TestApp().SetIdleHandler(nullptr);
    ZRIdleController::SetGiveWay({});
    for (const std::unique_ptr<Reader>& reader : readers)
        ZRIdleController::Instance()->RemoveObserver(reader.get());
    ASSERT_TRUE(stopped);
    EXPECT_EQ(readsAtStop - readsAtPress, 0) << "reads between the press and the stop";
}

} // namespace

} // namespace unit_ZRIdleControllerTest

// How often the drive hears the disable of a Tarvik velocity panel's Disable Drive, on a line shared
// with the other families' drives: once on a calm line; at most twice where the drive answers 300 ms
// late and the click comes while the panel's read of the drive waits (the frame written as the click
// is kept, then the exchange that tells a refusal or a lost drive), also on a line another drive was
// just heard late on.
#include "tests/support/family/EveryFamilyLine.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Events.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "support/ModalScript.h"
#include "tests/support/family/BusyLine.h"
#include "tests/support/ui/RunEvents.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/LineWatch.h"
#include "wirelink/SerialComm.h"
#include "wirelink/WireClock.h"

#include <QCoreApplication>

#include <chrono>
#include <initializer_list>
#include <string>

namespace unit_PanelDisableFramesTest {

namespace {

using namespace std::chrono_literals;
using Hostile = wiresim::PtySimulator::Hostile;

constexpr uint8_t kTarvik = EveryFamilyLine::kTarvik, kZelna = EveryFamilyLine::kZelna;
// The enable state's "00" to node 1.
const std::string kDisable = "0106B100";
constexpr const char* kDisabledNotice =
    "The drive will be software disabled. Click the enable button on the toolbar to reenable.";

class PanelDisableFrames : public EveryFamilyLine {
protected:
    void TearDown() override {
        SetLate(0);
        {
            ModalScript script;
            script.ExpectMessage(kDisabledNotice, platform::core::IDOK);
            CloseAll();
        }
        EveryFamilyLine::TearDown();
    }

    // Every drive on the line answers ms late, or at once (0).
    void SetLate(int ms) {
        for (wiresim::PtySimulator* sim : std::initializer_list<wiresim::PtySimulator*>{
                 &line, &line.Fenwa(), &line.Zelna(), &line.Merrix()}) {
            if (ms)
                sim->SetHostile(Hostile::Late, -1, 1, lineTime.LineTime(ms));
            else
                sim->Calm();
        }
    }
    ZRDevice* Device(uint8_t node) {
        ZRObject* drive = online->FindDrive(node);
        return drive ? drive->GetDevice() : nullptr;
    }

    FakeClock lineTime;
};

} // namespace

TEST_F(PanelDisableFrames, TheDriveHearsItOnceOnACalmLineAndAtMostTwiceWhenItAnswersLate) {
    ZRDevice* tarvik = Device(kTarvik);
    ASSERT_NE(tarvik, nullptr);
    auto* node = dynamic_cast<ZRDriveNodeMgr*>(NodeUnder(App().GetOnLineItem(), online->FindDrive(kTarvik)));
    ASSERT_NE(node, nullptr);
    node->DoCommand(ID_VELOCITY_PANEL);
    ZRPropertiesView* view = node->GetModeView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->m_pServicesGrid, nullptr);
    platform::ui::ChildFrame::FrameOf(view)->resize(900, 900);
    QCoreApplication::processEvents();

    const struct {
        const char* name;
        int lateMs;
        // Clicked while the panel's read of the drive waits, or on the free line.
        bool inRead;
        // Another drive's answer came late first: the line is known to answer late.
        bool heardLate;
        size_t most;
    } cases[] = {
        {"calm line", 0, false, false, 1},
        {"late drive, clicked in a read", 300, true, false, 2},
        {"late drive on a line heard late, clicked in a read", 300, true, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        line.SetValue(kTarvik, tarvik::param::kEnableState, 0, 1);
        SetLate(c.lateMs);
        if (c.heardLate) {
            Device(kZelna)->Disable();
            ASSERT_TRUE(online->GetSerialComm()->AnswersLate());
        }
        wiresim::LineWatch watch(line, kDisable);
        if (c.inRead) {
            OnFirstWait click([&] { PostRowClick(*view->m_pServicesGrid, "Disable Drive"); });
            // The pump of the read's first wait is due: the click comes as the read waits.
            lineTime.Advance(WireClock::kPulseMs);
            tarvik->IsEnabled();
            EXPECT_TRUE(click.Ran());
        } else {
            PostRowClick(*view->m_pServicesGrid, "Disable Drive");
        }
        ASSERT_TRUE(RunEventsUntil([] { return !platform::ui::HasKeptInput(); }, 10s));
        // This read waits out what the drive still owes, and so any try of the disable still to go.
        EXPECT_FALSE(tarvik->IsEnabled());
        EXPECT_GE(watch.Count(), 1u);
        EXPECT_LE(watch.Count(), c.most);
    }
}

} // namespace unit_PanelDisableFramesTest

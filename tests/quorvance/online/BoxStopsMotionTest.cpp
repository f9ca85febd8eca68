// Every way the program starts motion marks its drive as maybe moving: a box that opens while it may
// run (a lost-link question, any message) first writes that drive's stop on the line. Here the box opens after the start, or inside the start's own exchange for a
// start that runs until its exchange ends.
#include "tests/support/family/EveryFamilyLine.h"

#include "platform/ui/Events.h"
#include "quorvance/stx/StxCommands.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaNodeMgr.h"
#include "support/CaseName.h"
#include "support/ModalScript.h"
#include "tests/support/family/BusyLine.h"
#include "tests/support/ui/RunEvents.h"
#include "tests/support/wire/FakeClock.h"

#include <chrono>
#include <string>

namespace unit_BoxStopsMotionTest {

namespace {

constexpr uint32_t kEnableInput = 0x80000000u;
constexpr const char* kDisabledNotice =
    "The drive will be software disabled. Click the enable button on the toolbar to reenable.";

enum class Start { ZelnaContinuousJog, ZelnaMenuJog, ZelnaTestRun, TarvikVelocityPanel, TarvikCurrentPanel };

struct Case {
    const char* name;
    Start start;
    // The stop as it shows among the bytes on the line: JOG0 or servo off to the Zelna drive, the
    // Tarvik enable state's "00" to node 1.
    const char* stop;
    // The box opens inside the start's own exchange: it is over once that exchange ends.
    bool inside;
};

const Case kCases[] = {
    {"Zelna continuous jog", Start::ZelnaContinuousJog, "JOG0", false},
    {"Zelna menu Jog Forward", Start::ZelnaMenuJog, "JOG0", false},
    {"Tarvik velocity panel enabled", Start::TarvikVelocityPanel, "0106B100", false},
    {"Tarvik current panel enabled", Start::TarvikCurrentPanel, "0106B100", false},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class BoxStopsMotion : public EveryFamilyLine, public testing::WithParamInterface<Case> {
protected:
    ZRNodeMgr* DriveNode(uint8_t node) {
        ZRObject* drive = online->FindDrive(node);
        return drive ? NodeUnder(App().GetOnLineItem(), drive) : nullptr;
    }
    // The drive is told to move, the way the case's window or menu does it.
    void StartMotion(const Case& c) {
        if (c.start == Start::TarvikVelocityPanel || c.start == Start::TarvikCurrentPanel) {
            ZRNodeMgr* node = DriveNode(kTarvik);
            ASSERT_NE(node, nullptr);
            line.SetValue(kTarvik, tarvik::param::kInputFunctionStates, 0, kEnableInput);
            node->DoCommand(c.start == Start::TarvikVelocityPanel ? ID_VELOCITY_PANEL : ID_CURRENT_PANEL);
            node->DoCommand(ID_PANEL_ENABLE_DRIVE);
            ASSERT_EQ(line.Value(kTarvik, tarvik::param::kEnableState), 1u);
            return;
        }
        auto* node = dynamic_cast<ZelnaNodeMgr*>(DriveNode(kZelna));
        ASSERT_NE(node, nullptr);
        line.Zelna().SetEnabled(kZelna, true);
        switch (c.start) {
        case Start::ZelnaContinuousJog:
            node->DoCommand2(ID_ZELNA_CONTINUOUS_JOG_FORWARD, 0);
            break;
        case Start::ZelnaMenuJog:
            node->OnCommand(ID_FENWA_JOG_FORWARD);
            break;
        default:
            node->DoCommand2(ID_ZELNA_TEST_RUN, 1);
            break;
        }
    }
};

TEST_P(BoxStopsMotion, WritesTheStopOfTheDriveThatMayBeMoving) {
    const Case& c = GetParam();
    size_t before = line.Received().size();
    const auto stops = [&] {
        const std::string heard = line.Received().substr(before);
        size_t count = 0;
        for (size_t at = heard.find(c.stop); at != std::string::npos; at = heard.find(c.stop, at + 1))
            ++count;
        return count;
    };
    if (c.inside) {
        // The drive answers a moment after each request, so the start's exchange waits, line time
        // passing as it does.
        FakeClock real{1};
        line.SetTurnaround(std::chrono::milliseconds(5));
        OnFirstWait box([] { platform::ui::ModalScope shown; });
        ASSERT_NO_FATAL_FAILURE(StartMotion(c));
        EXPECT_TRUE(box.Ran());
    } else {
        ASSERT_NO_FATAL_FAILURE(StartMotion(c));
        before = line.Received().size();
        platform::ui::ModalScope shown;
    }
    EXPECT_EQ(stops(), 1u);
    // Stopped, it is not stopped again by the next box.
    { platform::ui::ModalScope again; }
    EXPECT_EQ(stops(), 1u);

    if (c.start == Start::TarvikVelocityPanel || c.start == Start::TarvikCurrentPanel) {
        ModalScript script;
        script.ExpectMessage(kDisabledNotice, platform::core::IDOK);
        CloseAll();
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, BoxStopsMotion, testing::ValuesIn(kCases), CaseName());

} // namespace

} // namespace unit_BoxStopsMotionTest

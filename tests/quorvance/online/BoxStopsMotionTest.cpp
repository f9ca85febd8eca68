// Every way the program starts motion marks its drive as maybe moving: a box that opens while it may
// run (a lost-link question, any message) first writes that drive's stop on the line.
#include "tests/support/family/EveryFamilyLine.h"

#include "platform/ui/Events.h"
#include "quorvance/stx/StxCommands.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaNodeMgr.h"
#include "support/CaseName.h"

#include <string>

namespace unit_BoxStopsMotionTest {

namespace {

enum class Start { ZelnaContinuousJog, ZelnaMenuJog };

struct Case {
    const char* name;
    Start start;
    // The stop as it shows among the bytes on the line.
    const char* stop;
};

const Case kCases[] = {
    {"Zelna continuous jog", Start::ZelnaContinuousJog, "JOG0"},
    {"Zelna menu Jog Forward", Start::ZelnaMenuJog, "JOG0"},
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
        auto* node = dynamic_cast<ZelnaNodeMgr*>(DriveNode(kZelna));
        ASSERT_NE(node, nullptr);
        line.Zelna().SetEnabled(kZelna, true);
        if (c.start == Start::ZelnaContinuousJog)
            node->DoCommand2(ID_ZELNA_CONTINUOUS_JOG_FORWARD, 0);
        else
            node->OnCommand(ID_FENWA_JOG_FORWARD);
    }
};

TEST_P(BoxStopsMotion, WritesTheStopOfTheDriveThatMayBeMoving) {
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartMotion(c));
    const size_t before = line.Received().size();
    const auto stops = [&] {
        const std::string heard = line.Received().substr(before);
        size_t count = 0;
        for (size_t at = heard.find(c.stop); at != std::string::npos; at = heard.find(c.stop, at + 1))
            ++count;
        return count;
    };
    { platform::ui::ModalScope shown; }
    EXPECT_EQ(stops(), 1u);
    // Stopped, it is not stopped again by the next box.
    { platform::ui::ModalScope again; }
    EXPECT_EQ(stops(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Starts, BoxStopsMotion, testing::ValuesIn(kCases), CaseName());

} // namespace

} // namespace unit_BoxStopsMotionTest

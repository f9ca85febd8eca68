// Every way the program starts motion marks its drive as maybe moving: a box that opens while it may
// run (a lost-link question, any message) first writes that drive's stop on the line.
#include "tests/support/family/EveryFamilyLine.h"

#include "platform/ui/Events.h"
#include "quorvance/merrix/MerrixAxisNodeMgr.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRCamNodeMgrMerrix.h"
#include "quorvance/merrix/ZRGearNodeMgrMerrix.h"
#include "quorvance/merrix/ZRJogNodeMgrMerrix.h"
#include "quorvance/stx/StxCommands.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaNodeMgr.h"
#include "support/CaseName.h"
#include "tests/support/ui/RunEvents.h"

#include <chrono>
#include <string>
#include <vector>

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

// A Merrix motion runs until the program stops it: each is started from its node, and the box
// writes its stop service.
struct MerrixCase {
    const char* name;
    unsigned command;
    // [class, service, instance] of the stop the drive takes.
    std::vector<uint8_t> stop;
};

const MerrixCase kMerrixCases[] = {
    {"Merrix Jog Forward", ID_MERRIX_JOG_FORWARD, {merrix::kJogType, merrix::jog::svc::kStop, 1}},
    {"Merrix Enable Gear", ID_MERRIX_GEAR_ENABLE, {merrix::kGearType, merrix::gear::svc::kDisable, 1}},
    {"Merrix Enable Cam", ID_ENABLE_CAM, {merrix::kCamType, merrix::cam::svc::kDisable, 1}},
    {"Merrix Start Position Tuning",
     ID_START_POSITION_TUNING,
     {merrix::kPositionRegulatorType, merrix::preg::kStopTuning, 1}},
    {"Merrix Start Velocity Tuning",
     ID_START_VELOCITY_TUNING,
     {merrix::kVelocityRegulatorType, merrix::vreg::kStopTuning, 1}},
};

void PrintTo(const MerrixCase& c, std::ostream* out) {
    *out << c.name;
}

class BoxStopsMerrixMotion : public EveryFamilyLine, public testing::WithParamInterface<MerrixCase> {
protected:
    // The Merrix drive's node that runs the command.
    ZRNodeMgr* NodeFor(unsigned command) {
        ZRObject* drive = online->FindDrive(kMerrix);
        ZRNodeMgr* driveNode = drive ? NodeUnder(App().GetOnLineItem(), drive) : nullptr;
        if (!driveNode)
            return nullptr;
        for (ZRNodeMgr* node : NodesBelow(*driveNode)) {
            const bool fits =
                command == ID_MERRIX_JOG_FORWARD   ? dynamic_cast<ZRJogNodeMgrMerrix*>(node) != nullptr
                : command == ID_MERRIX_GEAR_ENABLE ? dynamic_cast<ZRGearNodeMgrMerrix*>(node) != nullptr
                : command == ID_ENABLE_CAM         ? dynamic_cast<ZRCamNodeMgrMerrix*>(node) != nullptr
                                                   : dynamic_cast<MerrixAxisNodeMgr*>(node) != nullptr;
            if (fits)
                return node;
        }
        return nullptr;
    }
    // How many times the Merrix drive took the stop since the start (its only Merrix drive).
    size_t Stops(const std::vector<uint8_t>& stop) {
        size_t count = 0;
        for (const std::vector<uint8_t>& service : line.Merrix().Requests())
            if (service.size() >= 3 && std::equal(stop.begin(), stop.end(), service.begin()))
                ++count;
        return count - m_Before;
    }
    size_t m_Before = 0;
};

TEST_P(BoxStopsMerrixMotion, WritesTheStopServiceOfWhatTheNodeStarted) {
    using namespace std::chrono_literals;
    const MerrixCase& c = GetParam();
    ZRNodeMgr* node = NodeFor(c.command);
    ASSERT_NE(node, nullptr);
    m_Before = Stops(c.stop);
    ASSERT_TRUE(node->OnCommand(c.command));
    ASSERT_EQ(Stops(c.stop), 0u);
    { platform::ui::ModalScope shown; }
    // Written at once, needing no answer: the drive's side reads it in its own time.
    EXPECT_TRUE(RunEventsUntil([&] { return Stops(c.stop) > 0; }, 2s));
    EXPECT_EQ(Stops(c.stop), 1u);
    // Stopped, it is not stopped again by the next box.
    { platform::ui::ModalScope again; }
    RunEventsUntil([] { return false; }, 100ms);
    EXPECT_EQ(Stops(c.stop), 1u);
}

INSTANTIATE_TEST_SUITE_P(Starts, BoxStopsMerrixMotion, testing::ValuesIn(kMerrixCases), CaseName());

} // namespace

} // namespace unit_BoxStopsMotionTest

// The homing block of a Zelna drive: its defaults and ranges, the motion status word read on line,
// and its node's groups.
#include "tests/support/family/DriveInTree.h"
#include "tests/support/family/ZelnaTraits.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRPropertyGroup.h"
#include "quorvance/zelna/ZelnaHoming.h"
#include "quorvance/zelna/ZelnaHomingNodeMgr.h"
#include "quorvance/zelna/ZelnaOperMode.h"
#include "tests/quorvance/tarvik/NodeCommands.h"
#include "tests/support/ModalScript.h"

#include <gtest/gtest.h>

namespace unit_ZelnaHomingTest {

namespace {

using platform::core::IDOK;

// The block is tested alone, without a drive, so the texts checked first are the defaults that
// Init() leaves behind.
TEST(ZelnaHomingBlock, StartsInactiveToTheHomeSensorAndRefusesWhatTheDriveCannotTake) {
    ZelnaHoming homing;
    homing.Init();
    EXPECT_EQ(homing.GetClass(), zelna::kHomingType);
    // The name counts as a property beside the thirteen settings, so a setting added to the block
    // changes this sum as well as the node's list further down.
    EXPECT_EQ(homing.GetProperties().size(), 1u + 13u) << "the name and the settings";
    EXPECT_EQ(homing.GetAttribute("Homing Type")->GetAsString(), "To Home sensor/Fwd to Marker");
    EXPECT_EQ(homing.GetAttribute("Auto Start Homing on Enable")->GetAsString(), "Inactive");
    EXPECT_EQ(homing.GetAttribute("Home Sensor Polarity")->GetAsString(), "Active-Going Transition");

    // Each row pairs a value just outside a range with one that must still pass. Home Current has
    // two rows because both of its ends are tested: 0 and 251 are refused, 1 and 250 accepted.
    // Homing Velocity takes -6000, while Creep Velocity refuses -1.
    const struct {
        const char* name;
        const char* refused;
        const char* accepted;
    } cases[] = {
        {"Homing Velocity", "6001", "-6000"}, {"Creep Velocity", "-1", "6000"}, {"Home Current", "0", "1"},
        {"Home Current", "251", "250"},       {"Homing Timeout", "65536", "0"},
    };
    for (const auto& c : cases) {
        ZRAttribute* a = homing.GetAttribute(c.name);
        ASSERT_NE(a, nullptr) << c.name;
        {
            // The script lives only as long as the refusal it expects, so the accepted value is
            // validated after it has gone.
            ModalScript modals;
            modals.ExpectMessage(std::string(c.name) + ": Value cannot be", IDOK);
            EXPECT_FALSE(a->Validate(c.refused)) << c.name;
        }
        EXPECT_TRUE(a->Validate(c.accepted)) << c.name;
    }
}

class ZelnaHomingOnLine : public DriveOnLine<ZelnaTraits> {};

TEST_F(ZelnaHomingOnLine, TheStatusWordShowsItsThreeBits) {
    ZelnaHoming* homing = drive->GetOperMode()->GetHoming();
    // 5 is binary 101: the first and third bits are set and the middle one is clear, which gives
    // 1, 0, 1 in the text compared below.
    sim.SetMonitor(1, 30, "5");
    std::string shown;
    for (ZRAttribute* status : homing->GetStatus()) {
        status->Refresh(false);
        // Names and values go into one string, so a single comparison also catches a wrong order
        // or an extra bit. The cast is unchecked and relies on each status being a
        // ZRBoolAttribute.
        shown += status->GetName() + "=" + (static_cast<ZRBoolAttribute*>(status)->GetValue() ? "1 " : "0 ");
    }
    EXPECT_EQ(shown, "In Motion=1 In Dwell=0 Axis Homed=1 ");
}

TEST_F(ZelnaHomingOnLine, TheNodeShowsTheSettingsInItsOwnOrder) {
    auto* node = NodeNamed<ZelnaHomingNodeMgr>("Homing");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetTitleFormat(), "%s - Homing");
    EXPECT_EQ(MenuIds(*node), (std::vector<unsigned>{ID_PROPERTIES}));
    std::vector<std::string> names;
    for (ZRAttribute* a : node->GetProperties().GetProperties())
        names.push_back(a->GetName());
    // Comparing whole vectors checks the order as well as the names; the thirteen entries match
    // the settings counted in the block test.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Homing Type", "Auto Start Homing on Enable", "Homing Velocity",
                         "Homing Accel/Decel", "Offset Move Distance", "Stop Home Decel",
                         "Home Sensor Polarity", "Home Position", "Creep Velocity", "Home Current",
                         "Moving Distance After Home Sensor", "Home Current Time", "Homing Timeout"}));
    ZRPropertyGroup& statuses = node->GetStatuses();
    // It must stop here if the count is wrong, since front() on an empty list is undefined.
    ASSERT_EQ(statuses.GetGroups().size(), 1u);
    EXPECT_EQ(statuses.GetGroups().front()->GetName(), "Motion Status");
    EXPECT_EQ(statuses.GetProperties().size(), 3u);
}

} // namespace

} // namespace unit_ZelnaHomingTest

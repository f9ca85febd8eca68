// The Zelna I/O blocks on a simulated drive: an assignment reaches the drive's parameters and comes
// back from them, and the analog node runs its offset commands, the four steps included.
#include "tests/support/family/DriveLine.h"
#include "tests/support/family/ZelnaTraits.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRPropertyGroup.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/zelna/ZelnaAnalog.h"
#include "quorvance/zelna/ZelnaAnalogNodeMgr.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaDevice.h"
#include "quorvance/zelna/ZelnaDigIn.h"
#include "quorvance/zelna/ZelnaDigOut.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaOperMode.h"
#include "tests/quorvance/tarvik/NodeCommands.h"
#include "tests/support/ModalScript.h"

#include "support/ui/UiTestApp.h"

#include <gtest/gtest.h>

namespace unit_ZelnaIoOnLineTest {

namespace {

using platform::core::IDOK;

// Opens the protected property group of the node.
struct Rows : ZelnaAnalogNodeMgr {
    static ZRPropertyGroup& Properties(ZelnaAnalogNodeMgr& node) { return node.*(&Rows::m_Properties); }
};

class ZelnaIoOnLine : public DriveLineTest<ZelnaTraits> {
protected:
    void SetUp() override {
        TestApp();
        DriveLineTest::SetUp();
        drive = std::make_unique<ZelnaDrive>();
        drive->Init();
    }
    void TearDown() override {
        drive.reset();
        DriveLineTest::TearDown();
    }

    std::unique_ptr<ZelnaDrive> drive;
};

TEST_F(ZelnaIoOnLine, AnAssignmentIsWrittenToTheDriveAndReadBack) {
    ZelnaDigIn* in = drive->GetDigIn();
    in->SetDevice(&device);
    in->SetInstance(1);
    ASSERT_TRUE(in->GetInput(2)->SetAsString("Fault Reset"));
    EXPECT_EQ(sim.Parameter(1, 11), "0762");
    EXPECT_EQ(sim.Parameter(1, 10), "4BB1") << "an unchanged parameter is written as it is";
    EXPECT_EQ(in->GetInput(5)->GetAsString(), "Unassigned");

    // The drive's texts rebuild every input; reading writes nothing back.
    sim.SetParameter(1, 10, "A001");
    sim.SetParameter(1, 11, "0000");
    Sent();
    in->GetInput(1)->Refresh(true);
    for (const std::string& command : Sent())
        EXPECT_NE(command.rfind("CHP", 0), 0u) << command;
    EXPECT_EQ(in->GetInput(10)->GetAsString(), "Integrator Inhibit");
    EXPECT_EQ(in->GetInput(1)->GetAsString(), "Drive Enable");
    EXPECT_EQ(in->GetInput(2)->GetAsString(), "Unassigned");
    in->SetDevice(nullptr);
}

// A change of one input writes the other functions as the drive holds them at that moment; when the
// drive's texts cannot be read, nothing is written and the input shows the assignment as it was.
TEST_F(ZelnaIoOnLine, AnAssignmentKeepsWhatTheDriveHoldsAndIsNotWrittenUnread) {
    ZelnaDigIn* in = drive->GetDigIn();
    in->SetDevice(&device);
    in->SetInstance(1);
    in->GetInput(1)->Refresh(true);
    ASSERT_EQ(in->GetInput(1)->GetAsString(), "Drive Enable");
    // Something else moved "Drive Enable" to input 3.
    sim.SetParameter(1, 10, "4BB3");
    ASSERT_TRUE(in->GetInput(2)->SetAsString("Fault Reset"));
    EXPECT_EQ(sim.Parameter(1, 11), "0762");
    EXPECT_EQ(sim.Parameter(1, 10), "4BB3");
    EXPECT_EQ(in->GetInput(3)->GetAsString(), "Drive Enable");
    EXPECT_EQ(in->GetInput(2)->GetAsString(), "Fault Reset");

    sim.SetHandler([](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
        if (r.command == "SET010")
            return wiresim::CommandAnswer::Status(wiresim::symbol::US);
        return std::nullopt;
    });
    Sent();
    const std::string before = in->GetInput(4)->GetAsString();
    {
        ModalScript modals;
        modals.ExpectMessage("Do you want to access this parameter in the future?", platform::core::IDYES);
        in->GetInput(4)->SetAsString("Fault Reset");
    }
    sim.SetHandler({});
    for (const std::string& command : Sent())
        EXPECT_NE(command.rfind("CHP", 0), 0u) << command;
    EXPECT_EQ(in->GetInput(2)->GetAsString(), "Fault Reset");
    EXPECT_EQ(in->GetInput(4)->GetAsString(), before);
    in->SetDevice(nullptr);
}

TEST_F(ZelnaIoOnLine, OutputStatesAreBitsOfTheUnsignedIoWord) {
    ZelnaDigOut* out = drive->GetDigOut();
    out->SetDevice(&device);
    out->SetInstance(1);
    struct Case {
        const char* word;
        const char* on; // outputs 1 to 6
    };
    const Case cases[] = {
        {"2048", "100000"},   // bit 11
        {"32768", "000100"},  // bit 15 alone: no sign reaches bits 16 and 17
        {"196608", "000011"}, // bits 16 and 17
        {"241664", "011111"}, // bits 12, 13 and 15 to 17
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        sim.SetMonitor(1, 15, c.word);
        std::string on;
        for (int n = 1; n <= ZelnaDigOut::kOutputs; ++n) {
            auto* state = dynamic_cast<ZRBoolAttribute*>(out->GetOutputState(n));
            ASSERT_NE(state, nullptr);
            state->Refresh(true);
            on += state->GetValue() ? '1' : '0';
        }
        EXPECT_EQ(on, c.on);
    }
    out->SetDevice(nullptr);
}

TEST_F(ZelnaIoOnLine, TheAnalogNodeOffersTheOffsetRemovalsAndStillRunsTheSteps) {
    ZelnaAnalog* block = drive->GetOperMode()->GetAnalog();
    ZRWorkspaceView view;
    ZRTreeItem* item = view.InsertItem("Analog", nullptr);
    std::unique_ptr<ZRNodeMgr> made = ZelnaAnalogNodeMgr::Make(block, item, &view);
    auto* node = dynamic_cast<ZelnaAnalogNodeMgr*>(made.get());
    ASSERT_NE(node, nullptr);
    node->Initialize();
    EXPECT_EQ(node->GetHelpTopic(), 1178u);
    EXPECT_EQ(MenuIds(*node),
              (std::vector<unsigned>{ID_PROPERTIES, ID_REMOVE_VELOCITY_OFFSET, ID_REMOVE_CURRENT_OFFSET}));
    EXPECT_EQ(CommandRowsOf<ZelnaAnalogNodeMgr>::Captions(*node),
              (std::vector<std::string>{"Remove Velocity Input Offset", "Remove Current Input Offset",
                                        "Save Parameters"}));
    EXPECT_EQ(node->GetStatuses().GetProperties().size(), 4u);
    // The settings only: the block's name is no row.
    const std::vector<ZRAttribute*>& settings = Rows::Properties(*node).GetProperties();
    ASSERT_FALSE(settings.empty());
    EXPECT_EQ(std::find(settings.begin(), settings.end(), &block->GetName()), settings.end());
    EXPECT_FALSE(Enabled(*node, ID_INCREASE_VELOCITY_OFFSET)) << "off line";

    block->SetDevice(&device);
    EXPECT_TRUE(Enabled(*node, ID_DECREASE_CURRENT_OFFSET));
    sim.SetLongCommand("TAT", 0);
    sim.SetLongCommand("TMN", 0);
    Sent();
    EXPECT_TRUE(node->OnCommand(ID_REMOVE_CURRENT_OFFSET));
    node->DoCommand(ID_INCREASE_VELOCITY_OFFSET);
    node->DoCommand(ID_DECREASE_CURRENT_OFFSET);
    // Each command is polled with its bare word until the drive is done.
    std::vector<std::string> sent;
    for (const std::string& command : Sent())
        if (command.size() > 3)
            sent.push_back(command);
    EXPECT_EQ(sent, (std::vector<std::string>{"TAT04", "TMN02", "TMN03", "TMN04", "TMN06"}));
    block->SetDevice(nullptr);
}

} // namespace

} // namespace unit_ZelnaIoOnLineTest

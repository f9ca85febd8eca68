// The nodes under a Fenwa drive's "Mode Configuration": the tree they make, their menus, titles and
// groups, and the commands they send.
#include "tests/support/family/DriveLine.h"
#include "tests/support/family/FenwaTraits.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRPropertyGroup.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "quorvance/fenwa/FenwaAnalog.h"
#include "quorvance/fenwa/FenwaAnalogNodeMgr.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDevice.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaFollower.h"
#include "quorvance/fenwa/FenwaFollowerNodeMgr.h"
#include "quorvance/fenwa/FenwaOperMode.h"
#include "quorvance/fenwa/FenwaOperModeNodeMgr.h"
#include "quorvance/fenwa/FenwaPreset.h"
#include "quorvance/fenwa/FenwaPresetNodeMgr.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "tests/quorvance/tarvik/NodeCommands.h"

#include "support/ModalScript.h"
#include "support/ui/UiTestApp.h"

namespace unit_FenwaModesNodesTest {

namespace {

using platform::core::IDOK;

// A drive object whose parameter save is only counted.
class CountingDrive : public FenwaDrive {
public:
    // The base save is not called, so a save command from a node sends nothing and shows only as
    // one more in the count.
    void SaveParameters() override { ++saves; }
    int saves = 0;
};

// Opens the protected command rows of a node kind.
// The names of a node kind's protected property group, and of its statuses.
template <class Node> struct GroupsOf : Node {
    // Names come out in the group's own order, so a comparison with a written list checks the
    // order of the rows as well as their presence.
    static std::vector<std::string> Names(ZRPropertyGroup& group) {
        std::vector<std::string> names;
        for (ZRAttribute* a : group.GetProperties())
            names.push_back(a->GetName());
        return names;
    }
    // The group is protected, and naming it directly on a plain Node would not compile here. A
    // member pointer formed through the derived GroupsOf is allowed, and it applies to any Node,
    // so the node need not really be a GroupsOf.
    static std::vector<std::string> Properties(Node& node) { return Names(node.*(&GroupsOf::m_Properties)); }
    static std::vector<std::string> Statuses(Node& node) { return Names(node.GetStatuses()); }
};

// Hangs a mode configuration node for an off-line drive into a workspace view. The simulated line
// of the base fixture matters only once a test hands its device to a block. The drive is declared
// before the view, so the view is destroyed first, while the blocks its nodes refer to still
// exist.
class FenwaModesNodes : public DriveLineTest<FenwaTraits> {
protected:
    void SetUp() override {
        DriveLineTest::SetUp();
        TestApp();
        drive.Init();
        drive.GetName().SetValue("Axis F");
        ZRTreeItem* item = view.InsertItem("Mode Configuration", nullptr);
        modes = new FenwaOperModeNodeMgr(drive.GetOperMode(), item, &view);
        // The item carries its node manager as data, the same link that NodeOf follows from a
        // child's text to the child's node.
        view.SetItemData(item, modes);
        modes->Initialize();
    }

    // Compares the whole text with the direct children of the mode node only, and gives null when
    // none matches.
    ZRTreeItem* ChildItem(const std::string& text) {
        for (ZRTreeItem* item : view.Children(modes->GetNode()))
            if (view.ItemText(item) == text)
                return item;
        return nullptr;
    }
    // Null means either that no child has this text or that its node is of another class, so a
    // non-null result also proves the class.
    template <class Node> Node* NodeOf(const std::string& text) {
        ZRTreeItem* item = ChildItem(text);
        return item ? dynamic_cast<Node*>(view.ItemDataAs<ZRNodeMgr>(item)) : nullptr;
    }

    CountingDrive drive;
    ZRWorkspaceView view;
    FenwaOperModeNodeMgr* modes = nullptr;
};

TEST_F(FenwaModesNodes, ModeConfigurationHoldsAnalogPresetAndFollower) {
    EXPECT_EQ(modes->GetTitleFormat(), "%s - Mode Configuration");
    EXPECT_EQ(modes->GetTitleName(), &drive.GetName());
    EXPECT_EQ(modes->GetHelpTopic(), 1163u);
    EXPECT_FALSE(modes->HasCommand(ID_PROPERTIES)) << "a folder without a property sheet";

    // One row for each expected child: the text that finds it, the image it must show and the
    // drive's block it must work on.
    struct Child {
        const char* text;
        int image;
        ZRObject* block;
    };
    FenwaOperMode* block = drive.GetOperMode();
    const Child children[] = {{"Analog", ZRImages::kAnalog, block->GetAnalog()},
                              {"Preset", ZRImages::kPreset, block->GetPreset()},
                              {"Follower", ZRImages::kFollower, block->GetFollower()}};
    std::vector<std::string> texts;
    for (ZRTreeItem* item : view.Children(modes->GetNode()))
        texts.push_back(view.ItemText(item));
    // The full list is compared because the lookup by text below would notice neither a wrong
    // order nor an extra child.
    EXPECT_EQ(texts, (std::vector<std::string>{"Analog", "Preset", "Follower"}));
    for (const Child& c : children) {
        ZRTreeItem* item = ChildItem(c.text);
        ASSERT_NE(item, nullptr) << c.text;
        EXPECT_EQ(view.ItemImage(item), c.image) << c.text;
        // Compared by address: the node must edit the drive's own block, not another block with
        // equal values.
        EXPECT_EQ(view.ItemDataAs<ZRNodeMgr>(item)->GetModel(), c.block) << c.text;
    }
    ASSERT_NE(NodeOf<FenwaAnalogNodeMgr>("Analog"), nullptr);
    ASSERT_NE(NodeOf<FenwaPresetNodeMgr>("Preset"), nullptr);
    ASSERT_NE(NodeOf<FenwaFollowerNodeMgr>("Follower"), nullptr);

    std::string report;
    modes->DoReport(report);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the report stays free.
    EXPECT_EQ(report.rfind("Mode Configuration\r\n", 0), 0u) << report;
}

TEST_F(FenwaModesNodes, BlockNodesShowTheirGroupsTitlesAndMenus) {
    FenwaPresetNodeMgr* preset = NodeOf<FenwaPresetNodeMgr>("Preset");
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->GetTitleFormat(), "%s - Preset");
    EXPECT_EQ(preset->GetTitleName(), &drive.GetName());
    EXPECT_EQ(preset->GetHelpTopic(), 1164u);
    EXPECT_EQ(preset->GetPropsHelpTopic(), 1165u);
    // The whole menu is compared, which shows that saving parameters is offered as a command row
    // but not in the context menu.
    EXPECT_EQ(MenuIds(*preset), (std::vector<unsigned>{ID_PROPERTIES}));
    std::unique_ptr<QMenu> holder;
    ASSERT_NE(preset->CreateContextMenu(holder), nullptr);
    EXPECT_EQ(CommandRowsOf<FenwaPresetNodeMgr>::Captions(*preset),
              (std::vector<std::string>{"Save Parameters"}));

    FenwaFollowerNodeMgr* follower = NodeOf<FenwaFollowerNodeMgr>("Follower");
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->GetTitleFormat(), "%s - Follower");
    EXPECT_EQ(follower->GetHelpTopic(), 1157u);
    EXPECT_EQ(follower->GetPropsHelpTopic(), 1158u);
    EXPECT_EQ(MenuIds(*follower), (std::vector<unsigned>{ID_PROPERTIES}));
    EXPECT_EQ(CommandRowsOf<FenwaFollowerNodeMgr>::Captions(*follower),
              (std::vector<std::string>{"Save Parameters"}));

    FenwaAnalogNodeMgr* analog = NodeOf<FenwaAnalogNodeMgr>("Analog");
    ASSERT_NE(analog, nullptr);
    EXPECT_EQ(analog->GetTitleFormat(), "%s - Analog");
    EXPECT_EQ(analog->GetHelpTopic(), 1144u);
    EXPECT_EQ(MenuIds(*analog),
              (std::vector<unsigned>{ID_PROPERTIES, ID_REMOVE_VELOCITY_OFFSET, ID_REMOVE_CURRENT_OFFSET,
                                     ID_INCREASE_VELOCITY_OFFSET, ID_DECREASE_VELOCITY_OFFSET,
                                     ID_INCREASE_CURRENT_OFFSET, ID_DECREASE_CURRENT_OFFSET}));
    // The six offset commands stand in the same order as in the menu above, with the save added as
    // the last row.
    EXPECT_EQ(CommandRowsOf<FenwaAnalogNodeMgr>::Captions(*analog),
              (std::vector<std::string>{"Remove Velocity Input Offset", "Remove Current Input Offset",
                                        "Increase Velocity Input Offset", "Decrease Velocity Input Offset",
                                        "Increase Current Input Offset", "Decrease Current Input Offset",
                                        "Save Parameters"}));
    // The four settings without the block's name; the two live readings of the inputs first.
    EXPECT_EQ(GroupsOf<FenwaAnalogNodeMgr>::Properties(*analog),
              (std::vector<std::string>{"Velocity Scale", "Current Scale", "Velocity Command Offset",
                                        "Current Command Offset"}));
    EXPECT_EQ(GroupsOf<FenwaAnalogNodeMgr>::Statuses(*analog),
              (std::vector<std::string>{"Analog Command - Velocity", "Analog Command - Current",
                                        "Command Velocity", "Command Current"}));
    // The block's property list begins with its name, but the node's group begins with the first
    // velocity, so the name has been left out.
    EXPECT_EQ(GroupsOf<FenwaPresetNodeMgr>::Properties(*preset).front(), "Preset Velocity 1");
    // Off line the offset commands are not offered.
    EXPECT_FALSE(Enabled(*analog, ID_REMOVE_CURRENT_OFFSET));
    EXPECT_FALSE(Enabled(*analog, ID_DECREASE_CURRENT_OFFSET));
}

// Saving belongs to the drive and not to a block, so each of the three nodes has to find its way
// to the same drive object. The count is taken anew for each node, which ties a failure to the
// node named in the message.
TEST_F(FenwaModesNodes, SaveParametersFromEveryBlockNodeReachesTheDrive) {
    for (const char* text : {"Analog", "Preset", "Follower"}) {
        ZRNodeMgr* node = view.ItemDataAs<ZRNodeMgr>(ChildItem(text));
        ASSERT_NE(node, nullptr) << text;
        const int before = drive.saves;
        node->DoCommand(ID_FENWA_SAVE_PARAMETERS);
        EXPECT_EQ(drive.saves, before + 1) << text;
        // An id far from the known ones stands for a command the node does not handle; the
        // unchanged count shows that it does not end in a save.
        node->DoCommand(ID_PROPERTIES + 1000);
        EXPECT_EQ(drive.saves, before + 1) << text << ": other ids do nothing";
    }
}

TEST_F(FenwaModesNodes, OffsetCommandsRunTheAnalogBlocksCommandsAndAPairRunsInFull) {
    // The block's eight drive commands in their order; this drive takes "TAT" and refuses "TMN".
    FenwaAnalog* block = drive.GetOperMode()->GetAnalog();
    // Only the analog block gets the device. That is enough to enable its offset commands, which
    // are disabled while the block is off line.
    block->SetDevice(&device);
    sim.SetHandler([](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
        // A command beginning with TMN is answered with a status instead of a text, and the block
        // reports that as not supported. The empty answer below leaves the other commands to the
        // simulator.
        if (r.command.rfind("TMN", 0) == 0)
            return wiresim::CommandAnswer::Status(wiresim::symbol::US);
        return std::nullopt;
    });
    sim.SetLongCommand("TAT", 0);
    FenwaAnalogNodeMgr* analog = NodeOf<FenwaAnalogNodeMgr>("Analog");
    ASSERT_NE(analog, nullptr);
    EXPECT_TRUE(Enabled(*analog, ID_REMOVE_CURRENT_OFFSET));

    // Discards what the drive has received so far, so the lists below hold only what the offset
    // commands cause.
    Sent();
    // From the context menu and from the command row alike.
    EXPECT_TRUE(analog->OnCommand(ID_REMOVE_CURRENT_OFFSET));
    analog->DoCommand(ID_REMOVE_CURRENT_OFFSET);
    std::vector<std::string> sent = Sent();
    // One TAT04 from the menu and one from the row make two. Counting leaves room for other
    // commands in between.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "TAT04"), 2) << testing::PrintToString(sent);

    {
        ModalScript script;
        // One message is expected for each refused command. Two messages show that the refusal of
        // the first command does not keep the second from being sent.
        script.ExpectMessage("not supported", IDOK);
        script.ExpectMessage("not supported", IDOK);
        analog->DoCommand(ID_INCREASE_VELOCITY_OFFSET);
    }
    sent = Sent();
    // Here the list must match exactly: one menu command sends TMN02 and then TMN03, and nothing
    // else.
    EXPECT_EQ(sent, (std::vector<std::string>{"TMN02", "TMN03"}));
    // The handler and the device are withdrawn before the fixture is torn down, which leaves the
    // block off line again.
    sim.SetHandler(nullptr);
    block->SetDevice(nullptr);
}

} // namespace

} // namespace unit_FenwaModesNodesTest

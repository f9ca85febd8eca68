// The nodes of a Zelna drive's blocks: the mode configuration's children, each block node's menu,
// title, help topics, groups and "Save Parameters", made by the family from the block's type.
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRPropertyGroup.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/zelna/ZelnaBlockNodeMgr.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaHoming.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaIndex.h"
#include "quorvance/zelna/ZelnaOperModeNodeMgr.h"
#include "quorvance/zelna/ZelnaPresetNodeMgr.h"
#include "tests/quorvance/tarvik/NodeCommands.h"

#include "support/model/TestDevice.h"
#include "support/model/TestObjects.h"
#include "support/ui/UiTestApp.h"

#include <gtest/gtest.h>

namespace unit_ZelnaNodesTest {

namespace {

using namespace zelna;

// Opens the protected property group of a node kind.
template <class Node> struct Open : Node {
    // A protected member may be named only through the derived class, hence Open::m_Properties.
    // The pointer it yields still has the type of the class that declares the member, so it can be
    // applied to a plain Node that was never created as an Open.
    static ZRPropertyGroup& Group(Node& node) { return node.*(&Open::m_Properties); }
};

// A drive of test objects with the Zelna class ids: the mode configuration's blocks are added in
// another order than the tree shows them.
class ZelnaNodes : public testing::Test {
protected:
    // Only the homing and indexing blocks are initialised here. The other three are plain test
    // objects that stay without Init, so a test that needs their attributes has to call it first,
    // as the "Save Parameters" test does for the preset block.
    void SetUp() override {
        TestApp();
        ZRFamilyRegistry::Instance();
        drive.GetName().SetValue("Axis Z");
        auto modes = std::make_unique<TestObject>(kOperModeType);
        operModes = modes.get();
        // The homing and indexing nodes need their own blocks.
        for (int32_t type : {kHomingType, kIndexType, kFollowerType, kPresetType, kAnalogInType}) {
            std::unique_ptr<ZRObject> block;
            if (type == kHomingType)
                block = std::make_unique<ZelnaHoming>();
            else if (type == kIndexType)
                block = std::make_unique<ZelnaIndex>();
            else
                block = std::make_unique<TestObject>(type);
            // The raw pointer is taken before the move below empties the unique_ptr. The object
            // itself does not move, so the pointer still serves for Init once the block has its
            // parent.
            ZRObject* made = block.get();
            operModes->AddChild(std::move(block), false);
            if (type == kHomingType || type == kIndexType)
                made->Init();
        }
        // The drive owns the mode configuration from here, and operModes remains as a plain
        // pointer into it.
        drive.AddChild(std::move(modes), false);
        drive.SetDevice(&device);
    }

    // Answers the first child of the mode configuration with this class id, or nullptr. Only the
    // five types added in SetUp can be found; the mode configuration itself and a motor block
    // cannot.
    ZRObject* Block(int32_t type) {
        for (ZRObject* child : operModes->GetChildren())
            if (child->GetClass() == type)
                return child;
        return nullptr;
    }

    TestObject drive{kDriveType};
    TestObject* operModes = nullptr;
    TestDevice device{nullptr, false};
    // Declared last so that it is destroyed first: nodes held by the view then go while the drive
    // and the device they refer to still exist.
    ZRWorkspaceView view;
};

TEST_F(ZelnaNodes, ModeConfigurationShowsItsFiveBlocksInOrder) {
    ZRTreeItem* item = view.InsertItem("Mode Configuration", nullptr);
    // The view holds the node from here on.
    ZRNodeMgr* modes = ZelnaOperModeNodeMgr::Make(operModes, item, &view).release();
    ASSERT_NE(modes, nullptr);
    view.SetItemData(item, modes);
    modes->Initialize();
    EXPECT_EQ(modes->GetTitleFormat(), "%s - Mode Configuration");
    EXPECT_EQ(modes->GetTitleName(), &drive.GetName());
    EXPECT_EQ(modes->GetHelpTopic(), 1197u);
    EXPECT_FALSE(modes->HasCommand(ID_PROPERTIES));

    // This is the exact reverse of the order in which SetUp adds the blocks (homing, indexing,
    // follower, preset, analog). A tree that merely followed the child order would therefore fail
    // at the first item.
    const std::pair<const char*, int> expected[] = {{"Analog", ZRImages::kAnalog},
                                                    {"Preset", ZRImages::kPreset},
                                                    {"Follower", ZRImages::kFollower},
                                                    {"Indexing", ZRImages::kIndexing},
                                                    {"Homing", ZRImages::kHoming}};
    std::vector<ZRTreeItem*> items = view.Children(modes->GetNode());
    // Has to be fatal, because the loop below uses the item index on the expected array as well,
    // and a sixth item would read past its end.
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(view.ItemText(items[i]), expected[i].first);
        EXPECT_EQ(view.ItemImage(items[i]), expected[i].second) << expected[i].first;
    }
    // Index 1 is "Preset" in the table above. The text and image alone would not show that the
    // item carries the preset's own node class.
    EXPECT_NE(dynamic_cast<ZelnaPresetNodeMgr*>(view.ItemDataAs<ZRNodeMgr>(items[1])), nullptr);
    // Make answers nullptr for an object that is not a mode configuration, here one of its own
    // child blocks.
    EXPECT_EQ(ZelnaOperModeNodeMgr::Make(Block(kPresetType), item, &view), nullptr);
}

TEST_F(ZelnaNodes, BlockNodesCarryTheirShapeByType) {
    struct Case {
        int32_t type;
        const char* title;
        unsigned long help;
        unsigned long propsHelp;
        size_t commandRows;
        // Rows that leave the menu out get this default, so only the indexing row, which adds its
        // panel command, spells the list out.
        std::vector<unsigned> menu = {ID_PROPERTIES};
    };
    const Case cases[] = {
        {kPresetType, "%s - Preset", 1198, 1199, 1},
        {kFollowerType, "%s - Follower", 1191, 1192, 1},
        {kIndexType, "%s - Indexing", 1200, 1201, 2, {ID_PROPERTIES, ID_INDEXING_PANEL}},
        {kHomingType, "%s - Homing", 1213, 1214, 1},
    };
    for (const Case& c : cases) {
        ZRObject* block = Block(c.type);
        ASSERT_NE(block, nullptr) << c.title;
        ZRTreeItem* item = view.InsertItem("block", nullptr);
        // FindNode answers the maker registered for the class id, which is then called with the
        // block. Unlike in the test above, the node is not given to the view: the unique_ptr keeps
        // it and destroys it at the end of each pass, leaving a bare item in the tree.
        std::unique_ptr<ZRNodeMgr> node = ZRFamilyRegistry::Instance().FindNode(c.type)(block, item, &view);
        auto* made = dynamic_cast<ZelnaBlockNodeMgr*>(node.get());
        ASSERT_NE(made, nullptr) << c.title;
        made->Initialize();
        EXPECT_EQ(made->GetTitleFormat(), c.title);
        EXPECT_EQ(made->GetTitleName(), &drive.GetName()) << c.title;
        EXPECT_EQ(made->GetHelpTopic(), c.help) << c.title;
        EXPECT_EQ(made->GetPropsHelpTopic(), c.propsHelp) << c.title;
        EXPECT_EQ(MenuIds(*made), c.menu) << c.title;
        EXPECT_EQ(CommandRowsOf<ZelnaBlockNodeMgr>::Captions(*made).size(), c.commandRows) << c.title;
        // The homing group holds its thirteen settings; the indexes have a group each under the
        // two block-wide settings.
        size_t shown = block->GetProperties().size();
        // The preset and follower cases keep the count read from the block, so there the group
        // must show as many rows as the block has properties. Homing and indexing replace it with
        // fixed numbers, which change when settings are added to or taken from those groups.
        if (c.type == kHomingType)
            shown = 13;
        else if (c.type == kIndexType)
            shown = 2;
        EXPECT_EQ(Open<ZelnaBlockNodeMgr>::Group(*made).GetProperties().size(), shown) << c.title;
    }
    // The motor and tuning nodes are their own; another family's block gets no Zelna node.
    EXPECT_EQ(ZelnaBlockNodeMgr::Make(Block(kPresetType)->GetParent(), nullptr, &view), nullptr);
    // The fixture has no motor block to pass to Make, so the lookup by class id is asked directly.
    EXPECT_EQ(ZelnaBlockNodeMgr::KindOf(kMotorType), nullptr);
}

TEST_F(ZelnaNodes, SaveParametersStoresOnlyOnLine) {
    ZRTreeItem* item = view.InsertItem("Preset", nullptr);
    Block(kPresetType)->Init();
    // Guards the loop below: if Init did not make the name a property of the block, the check that
    // no row shows it would pass without proving anything.
    ASSERT_EQ(Block(kPresetType)->GetProperties().front(), &Block(kPresetType)->GetName());
    ZelnaPresetNodeMgr preset(Block(kPresetType), item, &view);
    preset.Initialize();
    // The block's name is no row of its grid.
    for (ZRAttribute* row : Open<ZelnaPresetNodeMgr>::Group(preset).GetProperties())
        EXPECT_NE(row, &Block(kPresetType)->GetName());
    preset.DoCommand(ID_ZELNA_SAVE_PARAMETERS);
    // SetUp gives the device to the drive alone, two levels above the preset block, so a count of
    // 1 also shows that a command on the block's node gets through to the drive's device.
    EXPECT_EQ(device.savePowerUpCalls, 1);
    device.SetOffLine(true);
    preset.DoCommand(ID_ZELNA_SAVE_PARAMETERS);
    // The counter is not reset between the two commands, so a count still at 1 means that the
    // second one made no further call.
    EXPECT_EQ(device.savePowerUpCalls, 1) << "nothing is saved off line";
}

} // namespace

} // namespace unit_ZelnaNodesTest

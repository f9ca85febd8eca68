// The nodes of the operation modes and of the preset and follower blocks, as they appear under a
// drive of an open project: their child items, menus, titles and property windows.
#include "TarvikFrameFixture.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRGearAttribute.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRAttributeRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Text.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRFollower.h"
#include "quorvance/tarvik/ZRFollowerNodeMgr.h"
#include "quorvance/tarvik/ZROperMode.h"
#include "quorvance/tarvik/ZROperModeNodeMgr.h"
#include "quorvance/tarvik/ZRPreset.h"
#include "quorvance/tarvik/ZRPresetNodeMgr.h"

#include <QPoint>

namespace unit_MotionNodesTest {

namespace {

using namespace tarvik;

// Brings up the frame with an empty project. The tests add their own drives, since several compare
// the standard with the indexing type.
class MotionNodes : public TarvikFrameFixture {
protected:
    void SetUp() override {
        TarvikFrameFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    }

    ZRWorkspaceView& Tree() { return *Shell().GetWorkspaceView(); }

    // Looks at direct children only and takes the first whose text matches exactly; null when
    // there is none.
    ZRTreeItem* ChildItem(ZRTreeItem* parent, const std::string& text) {
        for (ZRTreeItem* item : Tree().Children(parent))
            if (Tree().ItemText(item) == text)
                return item;
        return nullptr;
    }

    // Null both for a missing item and for a node of another class, so one check by the caller
    // covers the two cases.
    template <class Node> Node* NodeOf(ZRTreeItem* item) {
        return item ? dynamic_cast<Node*>(Tree().ItemDataAs<ZRNodeMgr>(item)) : nullptr;
    }

    // The drive's "Mode Configuration" node, made by the drive's node.
    ZROperModeNodeMgr* ModesNode(ZRDrive* drive) {
        ZRNodeMgr* driveNode = NodeUnder(Shell().GetOffLineItem(), drive);
        // Goes through the item's text and then its class; a drive without a node gives null
        // instead of a crash.
        return driveNode ? NodeOf<ZROperModeNodeMgr>(ChildItem(driveNode->GetNode(), "Mode Configuration")) : nullptr;
    }

    // The texts of the node's context menu.
    static std::vector<std::string> MenuTexts(ZRNodeMgr& node) {
        // The holder is declared out here so that it lives until the texts have been copied; a
        // menu handed to it would be destroyed with it.
        std::unique_ptr<QMenu> holder;
        QMenu* menu = node.CreateContextMenu(holder);
        std::vector<std::string> texts;
        if (menu)
            for (QAction* action : menu->actions())
                texts.push_back(platform::ui::FromQString(action->text()));
        // A node without a context menu gives an empty list.
        return texts;
    }
};

TEST_F(MotionNodes, ModeConfigurationHoldsANodePerRegisteredBlock) {
    struct Child {
        int32_t type;
        const char* text;
        int image;
    };
    // Listed in the order the tree must show, because the texts are compared as a sequence further
    // down.
    const Child all[] = {{kAnalogInType, "Analog", ZRImages::kAnalog},
                         {kPresetType, "Preset", ZRImages::kPreset},
                         {kFollowerType, "Follower", ZRImages::kFollower},
                         {kIndexingType, "Indexing", ZRImages::kIndexing},
                         {kHomingType, "Homing", ZRImages::kHoming}};
    for (int32_t type : {kStandardDriveType, kIndexingDriveType}) {
        SCOPED_TRACE(type);
        ZRDrive* drive = AddDrive(type, type == kStandardDriveType ? "Axis S" : "Axis I");
        ZROperModeNodeMgr* modes = ModesNode(drive);
        ASSERT_NE(modes, nullptr);
        EXPECT_EQ(modes->GetTitleFormat(), "%s - Mode Configuration");
        // Compares addresses: the title has to refer to the drive's own name, not to a copy that a
        // rename would leave behind.
        EXPECT_EQ(modes->GetTitleName(), &drive->GetName());
        EXPECT_EQ(modes->GetHelpTopic(), 1067u);
        // A folder: no menu, no property sheet.
        EXPECT_TRUE(MenuTexts(*modes).empty());
        EXPECT_FALSE(modes->HasCommand(ID_PROPERTIES));

        std::vector<std::string> expected, texts;
        // A block is expected when the drive has it and a node is registered for its type. The
        // list thus follows the drive type, and a block that fails either condition must not
        // appear.
        for (const Child& c : all)
            if (drive->GetOperMode()->GetChild(c.type) && ZRFamilyRegistry::Instance().FindNode(c.type))
                expected.push_back(c.text);
        for (ZRTreeItem* item : Tree().Children(modes->GetNode())) {
            texts.push_back(Tree().ItemText(item));
            for (const Child& c : all)
                if (Tree().ItemText(item) == c.text) {
                    EXPECT_EQ(Tree().ItemImage(item), c.image) << c.text;
                    // The node must stand for this drive's block; with two drives in the project,
                    // a matching text alone would not show that.
                    EXPECT_EQ(Tree().ItemDataAs<ZRNodeMgr>(item)->GetModel(), drive->GetOperMode()->GetChild(c.type));
                }
        }
        // Catches a missing node, an additional one and a wrong order alike.
        EXPECT_EQ(texts, expected);
        // Checked apart from the computed list, so both blocks are required on either drive type
        // even if the registry had no entry for them.
        EXPECT_NE(NodeOf<ZRPresetNodeMgr>(ChildItem(modes->GetNode(), "Preset")), nullptr);
        EXPECT_NE(NodeOf<ZRFollowerNodeMgr>(ChildItem(modes->GetNode(), "Follower")), nullptr);

        // The folder's report line, then the blocks' own reports, indented.
        std::string report;
        modes->DoReport(report);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the report begins with the heading.
        EXPECT_EQ(report.rfind("Mode Configuration\r\n", 0), 0u) << report;
        EXPECT_NE(report.find("\r\n   Preset\r\n"), std::string::npos) << report;
    }
}

// Runs the same checks on both drive types, on the rows of the property window first and then on
// the text of the report.
TEST_F(MotionNodes, PresetGroupsShowPositionPresetsOnlyOnTheIndexingDrive) {
    const std::vector<std::string> common{"Preset Velocities", "Preset Velocity Input Limits", "Preset Currents"};
    for (int32_t type : {kStandardDriveType, kIndexingDriveType}) {
        SCOPED_TRACE(type);
        ZRDrive* drive = AddDrive(type, "Axis");
        auto* node = NodeOf<ZRPresetNodeMgr>(ChildItem(ModesNode(drive)->GetNode(), "Preset"));
        ASSERT_NE(node, nullptr);
        node->ShowProperties();
        ZRPropertiesView* view = node->GetPropsView();
        ASSERT_NE(view, nullptr);
        std::vector<ZRAttribute*> shown;
        // Rows that carry no attribute fail the cast and are passed over, which leaves the
        // attributes in display order.
        for (const auto& row : view->m_pPropertiesGrid->GetRows())
            if (auto* attributeRow = dynamic_cast<ZRAttributeRow*>(row.get()))
                shown.push_back(attributeRow->GetAttribute());
        ZRPreset* preset = drive->GetOperMode()->GetPreset();
        auto has = [&](ZRAttribute* a) { return std::find(shown.begin(), shown.end(), a) != shown.end(); };
        EXPECT_TRUE(has(preset->GetPresetVelocity(7)));
        EXPECT_TRUE(has(preset->GetPresetCurrent(0)));
        EXPECT_TRUE(has(preset->GetAccelDecelLimits()));
        // Comparing with the type tests both directions: the row must be there on the indexing
        // drive and must be absent on the standard one.
        EXPECT_EQ(has(preset->GetPosition(3)), type == kIndexingDriveType);
        EXPECT_EQ(has(preset->GetDeceleration(7)), type == kIndexingDriveType);
        EXPECT_FALSE(has(preset->GetPresetSelectLine(0)));
        node->CloseWindows();
        // The report names each group of the window.
        std::string report;
        node->DoReport(report);
        // Looks for "Preset Position 0 Setup" up to "Preset Position 7 Setup": all eight on the
        // indexing drive, none on the standard one.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(report.find("Preset Position " + std::to_string(i) + " Setup") != std::string::npos,
                      type == kIndexingDriveType);
        for (const std::string& group : common)
            EXPECT_NE(report.find(group), std::string::npos) << group;
    }
}

TEST_F(MotionNodes, BlockNodesOpenTheirPropertiesFromMenuAndDoubleClick) {
    ZRDrive* drive = AddDrive(kIndexingDriveType, "Axis");
    ZROperModeNodeMgr* modes = ModesNode(drive);
    ASSERT_NE(modes, nullptr);
    struct Case {
        const char* text;
        int subMenu;
        unsigned long help, propsHelp;
        const char* title;
    };
    const Case cases[] = {
        {"Preset", 5, 1069, 1085, "%s - Preset"},
        {"Follower", 6, 1070, 1086, "%s - Follower"},
    };
    // Each block is opened twice, by the command and by a double click. Closing in between, with a
    // check that the view is gone, proves that the double click made a view of its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ZRNodeMgr* node = Tree().ItemDataAs<ZRNodeMgr>(ChildItem(modes->GetNode(), c.text));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetTitleFormat(), c.title);
        EXPECT_EQ(node->GetTitleName(), &drive->GetName());
        EXPECT_EQ(node->GetHelpTopic(), c.help);
        EXPECT_EQ(node->GetPropsHelpTopic(), c.propsHelp);
        EXPECT_EQ(MenuTexts(*node), std::vector<std::string>{"Properties..."});
        // The menu is the block's own entry of the shared node menu, beside the off-line root's.
        const auto* menu = platform::ui::FindMenu(IDR_OFFLINE_ROOT_MENU);
        ASSERT_NE(menu, nullptr);
        // The position in the shared menu is what ties a node to its entry, so inserting an entry
        // ahead of these would shift them: Preset is expected at 5 and Follower at 6, counted from
        // 0.
        EXPECT_EQ(menu->at(size_t(c.subMenu)).text, c.text);
        EXPECT_EQ(menu->at(1).text, "OffLineDB");

        ASSERT_TRUE(node->OnCommand(ID_PROPERTIES));
        ASSERT_NE(node->GetPropsView(), nullptr);
        EXPECT_TRUE(node->GetPropsFrame()->isVisible());
        node->CloseWindows();
        EXPECT_EQ(node->GetPropsView(), nullptr);
        node->OnLButtonDblClk(0, QPoint());
        EXPECT_NE(node->GetPropsView(), nullptr);
        node->CloseWindows();
    }
    // The follower shows the slew limit first, then its ratios as master:follower.
    auto* follower = NodeOf<ZRFollowerNodeMgr>(ChildItem(modes->GetNode(), "Follower"));
    follower->ShowProperties();
    std::vector<ZRAttribute*> shown;
    for (const auto& row : follower->GetPropsView()->m_pPropertiesGrid->GetRows())
        if (auto* attributeRow = dynamic_cast<ZRAttributeRow*>(row.get()))
            shown.push_back(attributeRow->GetAttribute());
    ZRFollower* block = drive->GetOperMode()->GetFollower();
    // Ten rows: the enable switch, the limit and eight ratios. Ratio i therefore stands at index i
    // + 2, and the last one, 7, at index 9.
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[0], block->GetSlewLimitEnable());
    EXPECT_EQ(shown[1], block->GetSlewLimit());
    EXPECT_EQ(shown[9], block->GetPreset(7));
    // A newly added drive starts with the ratio 1:1.
    EXPECT_EQ(block->GetPreset(7)->GetAsString(), "1:1");
    follower->CloseWindows();
}

} // namespace

} // namespace unit_MotionNodesTest

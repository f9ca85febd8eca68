// The Zelna "Motor" and "Tuning" nodes: their menus, groups and command rows, and the commands that
// copy the main gains.
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/Command.h"
#include "platform/ui/Text.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaMotor.h"
#include "quorvance/zelna/ZelnaMotorNodeMgr.h"
#include "quorvance/zelna/ZelnaTuning.h"
#include "quorvance/zelna/ZelnaTuningNodeMgr.h"
#include "support/ModalScript.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"
#include "support/ui/UiTestApp.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace unit_ZelnaMotorTuningNodeTest {

namespace {

using Strings = std::vector<std::string>;

// Makes the command row builder and the property group of a node class public for the tests. The
// inherited constructors let it be created with the same block, item and view as the node class
// itself.
template <class Node> class Open : public Node {
public:
    using Node::BuildCommandRows;
    using Node::m_Properties;
    using Node::Node;
};

// Flattens the context menu into one list, with the entries of a submenu indented by two spaces
// below their parent. Only one level of submenus is followed, and a node without a menu gives an
// empty list.
Strings MenuTexts(ZRNodeMgr& node) {
    std::unique_ptr<QMenu> holder;
    QMenu* menu = node.CreateContextMenu(holder);
    Strings texts;
    if (!menu)
        return texts;
    for (QAction* action : menu->actions()) {
        texts.push_back(platform::ui::FromQString(action->text()));
        if (action->menu())
            for (QAction* sub : action->menu()->actions())
                texts.push_back("  " + platform::ui::FromQString(sub->text()));
    }
    return texts;
}

// Rows of other kinds are skipped, so the result holds just the caption and command number of each
// command row, in grid order.
template <class Node> std::vector<std::pair<std::string, unsigned>> Rows(Node& node) {
    std::list<std::unique_ptr<ZRGridRow>> rows;
    node.BuildCommandRows(rows);
    std::vector<std::pair<std::string, unsigned>> captions;
    for (const auto& row : rows)
        if (auto* command = dynamic_cast<ZRCommandRow*>(row.get()))
            captions.emplace_back(command->GetCaption(), command->GetCommand());
    return captions;
}

Strings Names(ZRPropertyGroup& group) {
    Strings names;
    for (ZRAttribute* a : group.GetProperties())
        names.push_back(a->GetName());
    return names;
}

// Holds a tuning block on a fake storage and a tree view for the nodes. A test that needs a motor
// block makes its own.
class ZelnaMotorTuningNodes : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        view = std::make_unique<ZRWorkspaceView>();
        tuning.Init();
        tuning.SetDevice(&device);
        tuning.SetInstance(1);
    }
    // The item is created first because the node's constructor takes it. The node is then set as
    // the item's data, and Initialize runs last, when both sides know each other.
    template <class Node, class Block> Open<Node>* MakeNode(Block& block, const char* text) {
        ZRTreeItem* item = view->InsertItem(text);
        auto* node = new Open<Node>(&block, item, view.get());
        view->SetItemData(item, node);
        node->Initialize();
        return node;
    }

    FakeStorage storage;
    // The device is given the address of the storage, so the storage is declared before it.
    // Members are destroyed in reverse order, which removes the view and the tuning block before
    // the device and storage.
    TestDevice device{&storage, true};
    ZelnaTuning tuning;
    std::unique_ptr<ZRWorkspaceView> view;
};

TEST_F(ZelnaMotorTuningNodes, TheFamilyMakesEachNodeForItsOwnBlockOnly) {
    ZelnaMotor motor;
    motor.Init();
    // Each pass swaps the roles of the two blocks. The maker found for a type has to build a node
    // for its own block and return null for the other one, so a wrong block yields no node.
    for (auto [type, block, other] :
         {std::tuple<int32_t, ZRObject*, ZRObject*>{zelna::kMotorType, &motor, &tuning},
          std::tuple<int32_t, ZRObject*, ZRObject*>{zelna::kTuningType, &tuning, &motor}}) {
        const ZRNodeMaker make = ZRFamilyRegistry::Instance().FindNode(type);
        ASSERT_NE(make, nullptr) << type;
        EXPECT_NE(make(block, nullptr, nullptr), nullptr) << type;
        EXPECT_EQ(make(other, nullptr, nullptr), nullptr) << type;
    }
}

TEST_F(ZelnaMotorTuningNodes, MotorNodeGroupsAndCommandRows) {
    ZelnaMotor motor;
    motor.Init();
    auto* node = MakeNode<ZelnaMotorNodeMgr>(motor, "Motor");
    EXPECT_EQ(Names(node->GetProperties()),
              (Strings{"Auto Motor Iden", "Motor Model", "Inertia Ratio", "KVZ Motor Model"}));
    EXPECT_EQ(MenuTexts(*node), (Strings{"Properties...", "Commands", "  Refresh Data"}));
    // "Save Parameters" is a command row but no menu entry, so the rows and the menu are compared
    // separately.
    EXPECT_EQ(Rows(*node), (std::vector<std::pair<std::string, unsigned>>{{"Refresh Data", 32929},
                                                                          {"Save Parameters", 42510}}));
    EXPECT_EQ(node->GetHelpTopic(), 1193u);
}

TEST_F(ZelnaMotorTuningNodes, TuningNodeMenuRowsAndCommandStates) {
    auto* node = MakeNode<ZelnaTuningNodeMgr>(tuning, "Tuning");
    EXPECT_EQ(MenuTexts(*node),
              (Strings{"Properties...", "Commands", "  Start Autotuning", "  Copy Main Gains To 2nd Gains",
                       "  Copy Main Gains To 3rd Gains", "  Copy Main Gains To 4th Gains",
                       "  Copy Main Gains To all Gains"}));
    EXPECT_EQ(Rows(*node), (std::vector<std::pair<std::string, unsigned>>{
                               {"Start Autotuning", 42512},
                               {"Copy Main Gains To 2nd Gains", 42518},
                               {"Copy Main Gains To 3rd Gains", 42519},
                               {"Copy Main Gains To 4th Gains", 42520},
                               {"Copy Main Gains To all Gains", 42521},
                               {"Save Parameters", 42510},
                           }));
    Strings groups;
    // A group that is not collapsed gets " (open)" after its name. None of the expected names has
    // it, so all nine groups must start collapsed.
    for (ZRPropertyGroup* group : node->m_Properties.GetGroups())
        groups.push_back(group->GetName() + (group->IsCollapsed() ? "" : " (open)"));
    EXPECT_EQ(groups, (Strings{"Main Velocity Regulator Gains", "Main Position Regulator Gains",
                               "Main Current Regulator Gains", "Autotuning",
                               "Velocity Regulator Configuration", "Gain Switching", "2nd Regulator Gains",
                               "3rd Regulator Gains", "4th Regulator Gains"}));

    // Off line autotuning only says so; the copies always run.
    const struct {
        unsigned id;
        bool enabled;
    } states[] = {{42512, false}, {42518, true}, {42519, true}, {42520, true}, {42521, true}};
    for (const auto& s : states) {
        platform::ui::CommandState state;
        // The node must answer for each of these commands, the disabled one included. The return
        // value tells that the command is known, and state.enabled whether it can be used now.
        EXPECT_TRUE(node->OnUpdateCommand(s.id, state)) << s.id;
        EXPECT_EQ(state.enabled, s.enabled) << s.id;
    }
    ModalScript modals;
    // The message has to be expected before the command runs, since it is shown during the call.
    // DoCommand is called directly, although the state of 42512 was just found to be disabled.
    modals.ExpectMessage("The drive is off-line.", platform::core::IDOK);
    node->DoCommand(42512);
}

// Commands 42513 and 42518 must both fill set 0, the 2nd gains. Each case also checks that the
// other two sets do not receive the new value.
TEST_F(ZelnaMotorTuningNodes, TheUnofferedCopyCommandCopiesToThe2ndGainsLikeItsMenuEntry) {
    auto* node = MakeNode<ZelnaTuningNodeMgr>(tuning, "Tuning");
    const struct {
        unsigned id;
        int set; // the set it fills
    } cases[] = {{42513, 0}, {42518, 0}, {42519, 1}, {42520, 2}};
    // The value is raised before each copy, giving 101, 102, 103 and 104, so a value left by an
    // earlier case cannot pass for a new one. In the third case 42519 puts 103 into set 1, while
    // set 0 still holds 102 from the case before.
    uint32_t p = 100;
    for (const auto& c : cases) {
        ASSERT_TRUE(tuning.GetP()->SetAsString(std::to_string(++p)));
        node->DoCommand(c.id);
        for (int set = 0; set < 3; ++set)
            EXPECT_EQ(tuning.GetGainSet(set).p->GetInternalValue() == p, set == c.set)
                << c.id << " set " << set;
    }
    // No earlier case used 200, so finding it in all three sets shows that this one command filled
    // them.
    ASSERT_TRUE(tuning.GetP()->SetAsString("200"));
    EXPECT_TRUE(node->OnCommand(42521));
    for (int set = 0; set < 3; ++set)
        EXPECT_EQ(tuning.GetGainSet(set).p->GetInternalValue(), 200u);
}

} // namespace

} // namespace unit_ZelnaMotorTuningNodeTest

// The "Indexing" node of a Zelna drive on a simulated drive: its groups, and the Indexing Control
// Panel whose commands go out as the drive's commands, on line only; closing any of the node's windows
// disables the drive.
#include "tests/support/family/DriveInTree.h"
#include "tests/support/family/ZelnaTraits.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRPropertyGroup.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "platform/ui/Grid.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaIndex.h"
#include "quorvance/zelna/ZelnaIndexNodeMgr.h"
#include "quorvance/zelna/ZelnaOperMode.h"
#include "tests/quorvance/tarvik/NodeCommands.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace unit_ZelnaIndexNodeTest {

namespace {

using Strings = std::vector<std::string>;

// Gives the label of each row, in grid order. A null grid yields an empty list, so a caller can't
// tell a grid that is absent from one without rows.
template <class Grid> Strings Rows(Grid* grid) {
    Strings rows;
    if (grid)
        for (const auto& row : grid->GetRows()) {
            // A command row carries its own caption; the label of any other row is read from
            // column 1 of its grid.
            if (auto* command = dynamic_cast<ZRCommandRow*>(row.get()))
                rows.push_back(command->GetCaption());
            else
                rows.push_back(row->GetGrid()->Value(row->GetRow(), 1));
        }
    return rows;
}

class ZelnaIndexNode : public DriveOnLine<ZelnaTraits> {
protected:
    void SetUp() override {
        // The base class goes first, because the node lookup and the drive pointer used below
        // depend on what it sets up.
        DriveOnLine::SetUp();
        node = NodeNamed<ZelnaIndexNodeMgr>("Indexing");
        ASSERT_NE(node, nullptr);
        index = drive->GetOperMode()->GetIndex();
    }
    // Opens the panel through the node's command, as the menu would, then finds its view by the
    // control panel icon. Returns null when no view with that icon is open, so callers assert on
    // the result before using it.
    ZRPropertiesView* OpenPanel() {
        node->DoCommand(ID_INDEXING_PANEL);
        int open = -1;
        return node->FindIcon(ZRImages::IDI_CONTROL_PANEL, open) ? node->GetPropsView(open) : nullptr;
    }

    ZelnaIndexNodeMgr* node = nullptr;
    ZelnaIndex* index = nullptr;
};

TEST_F(ZelnaIndexNode, ShowsTheSettingsAndOneFoldedGroupPerIndex) {
    EXPECT_EQ(node->GetTitleFormat(), "%s - Indexing");
    EXPECT_EQ(node->GetHelpTopic(), 1200u);
    EXPECT_EQ(MenuIds(*node), (std::vector<unsigned>{ID_PROPERTIES, ID_INDEXING_PANEL}));
    ZRPropertyGroup& group = node->GetProperties();
    EXPECT_EQ(group.GetProperties().size(), 2u);
    // Indexes run from 0 to 63, hence 64 groups with "Index 63 Setup" as the last. Stopping on a
    // wrong count also keeps the pointer below from staying null.
    ASSERT_EQ(group.GetGroups().size(), 64u);
    ZRPropertyGroup* last = nullptr;
    for (ZRPropertyGroup* g : group.GetGroups())
        last = g;
    EXPECT_EQ(last->GetName(), "Index 63 Setup");
    EXPECT_TRUE(last->IsCollapsed());
    // This compares identity, not names: the group must show the block's own attributes, with the
    // mode first and the action last. The casts bring both sides to the same pointer type.
    EXPECT_EQ(last->GetProperties().front(), static_cast<ZRAttribute*>(index->GetEntry(63).mode));
    EXPECT_EQ(last->GetProperties().back(), static_cast<ZRAttribute*>(index->GetEntry(63).action));
    EXPECT_EQ(node->GetStatuses().GetGroups().front()->GetName(), "Index Status");
}

TEST_F(ZelnaIndexNode, ThePanelsCommandsGoOutAsDriveCommandsAndClosingDisables) {
    ZRPropertiesView* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Rows(panel->m_pPropertiesGrid), Strings{"Index Number"});
    EXPECT_EQ(Rows(panel->m_pServicesGrid), (Strings{"Start Index", "Start Homing", "Stop Homing",
                                                     "Enable Drive", "Disable Drive", "Clear Faults"}));
    EXPECT_EQ(panel->m_pStatusGrid, nullptr);
    // A second open brings the same panel up.
    CSizableChildFrame* frame = node->GetPanelFrame();
    node->DoCommand(ID_INDEXING_PANEL);
    EXPECT_EQ(node->GetPanelFrame(), frame);

    // The chosen number becomes part of the start command: 5 gives "XCE5&2". The two homing
    // commands carry 0 whatever is chosen here.
    ASSERT_TRUE(index->GetIndexNumber()->SetValue(5));
    const struct {
        unsigned id;
        const char* sent;
    } cases[] = {
        {ID_START_INDEX, "XCE5&2"},       {ID_START_HOMING, "XCE0&0"},       {ID_STOP_HOMING, "XCE0&1"},
        {ID_PANEL_ENABLE_DRIVE, "SVRON"}, {ID_PANEL_DISABLE_DRIVE, "SVROF"}, {ID_CLEAR_FAULTS, "RST"},
    };
    for (const auto& c : cases) {
        node->DoCommand(c.id);
        // Sent() hands over what went out since its last call, so each pass sees exactly one
        // command and nothing left from the pass before.
        EXPECT_EQ(Sent(), Strings{c.sent}) << c.sent;
    }
    // The simulator's own record holds just the three motion commands, without their XCE prefix;
    // enabling, disabling and clearing faults add nothing to it.
    EXPECT_EQ(sim.Motions(1), (Strings{"5&2", "0&0", "0&1"}));

    // An index under way shows "In Motion" until the drive is done.
    ASSERT_TRUE(index->GetIndexNumber()->SetValue(12));
    node->DoCommand(ID_START_INDEX);
    EXPECT_EQ(Sent(), Strings{"XCE12&2"});
    // The status has to be read from the drive again before its value can show the move just
    // started.
    index->GetMotionStatus(0)->Refresh(false);
    EXPECT_TRUE(index->GetMotionStatus(0)->GetValue());

    // The drive is enabled first so that closing has something to switch off. The bare Sent() then
    // drops the SVRON, leaving only what the close itself sends for the comparison.
    node->DoCommand(ID_PANEL_ENABLE_DRIVE);
    ASSERT_TRUE(sim.Enabled(1));
    Sent();
    frame->close();
    EXPECT_EQ(Sent(), Strings{"SVROF"});
    EXPECT_FALSE(sim.Enabled(1));
}

TEST_F(ZelnaIndexNode, ThePropertiesWindowClosingDisablesTheDriveToo) {
    // With the panel open beside it and without.
    for (bool withPanel : {true, false}) {
        SCOPED_TRACE(withPanel ? "panel open" : "no panel");
        if (withPanel) {
            ASSERT_NE(OpenPanel(), nullptr);
        }
        node->ShowProperties();
        CSizableChildFrame* properties = node->GetPropsFrame();
        ASSERT_NE(properties, nullptr);
        // The two windows must be separate frames, otherwise closing the properties would close
        // the panel and the second close below would prove nothing.
        ASSERT_NE(properties, node->GetPanelFrame());
        // The node takes the panel's command by its id, so this works in the pass where no panel
        // is open.
        node->DoCommand(ID_PANEL_ENABLE_DRIVE);
        ASSERT_TRUE(sim.Enabled(1));
        Sent();
        properties->close();
        EXPECT_EQ(Sent(), Strings{"SVROF"});
        EXPECT_FALSE(sim.Enabled(1));
        if (withPanel) {
            // Closing the panel sends SVROF again although the drive is already disabled: each
            // window disables on its own, without looking at the drive's state.
            node->GetPanelFrame()->close();
            EXPECT_EQ(Sent(), Strings{"SVROF"});
        }
        // Closed frames go after the current event.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The second pass needs the old frame gone, or ShowProperties() could meet it instead of
        // opening a new window.
        ASSERT_EQ(node->GetPropsFrame(), nullptr);
    }
}

TEST_F(ZelnaIndexNode, OffLineThePanelHasOnlyTheIndexNumberAndNothingIsSent) {
    // Off line is set before the panel opens, so the panel is built in that state.
    device.SetOffLine(true);
    ZRPropertiesView* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Rows(panel->m_pPropertiesGrid), Strings{"Index Number"});
    // Rows() is empty for a missing grid as well as for one without rows, so either form of the
    // panel passes.
    EXPECT_TRUE(Rows(panel->m_pServicesGrid).empty());
    for (unsigned id : {ID_START_INDEX, ID_START_HOMING, ID_STOP_HOMING, ID_PANEL_ENABLE_DRIVE,
                        ID_PANEL_DISABLE_DRIVE, ID_CLEAR_FAULTS})
        node->DoCommand(id);
    // The close comes before the final check, which thus covers the six commands and the SVROF
    // that an on-line close would send.
    node->GetPanelFrame()->close();
    EXPECT_TRUE(Sent().empty());
}

} // namespace

} // namespace unit_ZelnaIndexNodeTest

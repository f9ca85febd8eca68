// The analog input and analog output nodes of a simulated drive: the offset commands, Define Home,
// the override window and what its closing writes.
#include "NodeCommands.h"
#include "tests/support/family/DriveScan.h"
#include "tests/support/family/TarvikTraits.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "quorvance/online/ZROnLineNodeMgr.h"
#include "quorvance/tarvik/TarvikAnalog.h"
#include "quorvance/tarvik/TarvikAnalogNodeMgr.h"
#include "quorvance/tarvik/TarvikAnalogOut.h"
#include "quorvance/tarvik/TarvikAnalogOutNodeMgr.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/tarvik/ZROperMode.h"
#include "tests/support/wire/TarvikDriveSim.h"

#include <QCoreApplication>

#include <memory>

namespace unit_TarvikAnalogNodeMgrTest {

namespace {

using wiresim::Started;
using wiresim::TarvikDriveSim;

// Parameter numbers on the simulated drive where the three offset commands are expected to write.
// The test reads the simulator by them, so it checks what reached the drive and not only the
// block's own copy.
constexpr int kVelocityOffset = 71;
constexpr int kCurrentOffset = 73;
constexpr int kPositionOffset = 41;

// Scans a simulated drive into the workspace tree, so that the node commands run against a live
// line and their effect can be read back from the simulator.
class AnalogNodes : public DriveScan<TarvikTraits> {
protected:
    // The idle pass after the scan lets the program finish its pending work before the tree is
    // searched for the drive's node. Callers assert that the result is not null before using it.
    ZRDriveNodeMgr* Scan(TarvikDriveSim& line) {
        StartScan(line.Path(), 1, 1);
        ZRIdleController::Instance()->DoIdle();
        return OnlyDrive<ZRDriveNodeMgr>();
    }
};

TEST_F(AnalogNodes, RemoveOffsetWritesTheNegatedInputLastRead) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1});
    ZRDriveNodeMgr* driveNode = Scan(line);
    ASSERT_NE(driveNode, nullptr);
    TarvikAnalog* analog = driveNode->GetDrive()->GetOperMode()->GetAnalog();
    ASSERT_NE(analog, nullptr);
    // The node as the mode configuration makes it, through the family's registry.
    ZRTreeItem* item = m_View->InsertItem("Analog", driveNode->GetNode());
    std::unique_ptr<ZRNodeMgr> made = TarvikAnalogNodeMgr::Make(analog, item, m_View.get());
    ASSERT_NE(made, nullptr);
    // Release gives up the unique_ptr, since from here the node hangs on the tree item as its
    // data; the test must not delete it. It is initialised only once the item knows it.
    auto* node = static_cast<TarvikAnalogNodeMgr*>(made.release());
    m_View->SetItemData(item, node);
    node->Initialize();

    // 37 is read into the block here; after the simulator moves to 50, a command that read the
    // input again would write -50 and fail the check.
    line.SetValue(1, tarvik::param::kAnalogCommandIn, 0, 37);
    ASSERT_TRUE(analog->GetAnalogCommandIn()->Refresh(true));
    // The drive's input moves on; the command takes what was last read.
    line.SetValue(1, tarvik::param::kAnalogCommandIn, 0, 50);
    const struct {
        unsigned id;
        int parameter;
    } cases[] = {{ID_REMOVE_VELOCITY_OFFSET, kVelocityOffset},
                 {ID_REMOVE_CURRENT_OFFSET, kCurrentOffset},
                 {ID_REMOVE_POSITION_OFFSET, kPositionOffset}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        EXPECT_TRUE(Enabled(*node, c.id));
        node->DoCommand(c.id);
        // The simulator holds the 16-bit parameter without a sign, where -37 is 65499, so the cast
        // is needed to compare it as a signed number.
        EXPECT_EQ(static_cast<int16_t>(line.Value(1, c.parameter)), -37);
    }
    EXPECT_TRUE(Enabled(*node, ID_DEFINE_HOME));

    // Off line every command of the node is off.
    driveNode->GetDrive()->GetDevice()->SetOffLine(true);
    for (unsigned id : {ID_REMOVE_VELOCITY_OFFSET, ID_REMOVE_CURRENT_OFFSET, ID_REMOVE_POSITION_OFFSET, ID_DEFINE_HOME})
        EXPECT_FALSE(Enabled(*node, id)) << id;
    driveNode->GetDrive()->GetDevice()->SetOffLine(false);
}

TEST_F(AnalogNodes, OverrideWindowOpensOnceAndItsClosingEndsTheOverride) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1});
    ZRDriveNodeMgr* driveNode = Scan(line);
    ASSERT_NE(driveNode, nullptr);
    // Unlike the analog input node above, this one is already in the tree after the scan.
    auto* node = ChildOf<TarvikAnalogOutNodeMgr>(*driveNode);
    ASSERT_NE(node, nullptr);
    TarvikAnalogOut* output = node->GetBlock();
    EXPECT_TRUE(Enabled(*node, ID_OVERRIDE_OUTPUT));

    node->DoCommand(ID_OVERRIDE_OUTPUT);
    CSizableChildFrame* frame = node->GetOverrideFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle().toStdString(), driveNode->GetDrive()->GetName().GetValue() +
                                                      ": Analog Output Control");
    // The command both opens the window and switches the override on; the rest of the test follows
    // these two as a pair.
    EXPECT_TRUE(output->GetOverrideMode()->GetValue());
    int index = -1;
    // The override window's view is kept under icon 273. FindIcon gives its place in the node's
    // list of views, and it finds nothing once the window has closed.
    ASSERT_TRUE(node->FindIcon(273, index));
    ZRPropertiesView* view = node->GetPropsView(index);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->m_pPropertiesGrid, nullptr);
    EXPECT_EQ(view->m_pPropertiesGrid->GetRows().size(), 1u);
    EXPECT_EQ(view->m_pStatusGrid, nullptr);

    // Asked again: the same window, no second.
    node->DoCommand(ID_OVERRIDE_OUTPUT);
    EXPECT_EQ(node->GetOverrideFrame(), frame);
    // Starts at -1 so that it matches index only if the search finds the same view again.
    int again = -1;
    node->FindIcon(273, again);
    EXPECT_EQ(again, index);

    // Another window of the node closing leaves the override on.
    node->ShowProperties();
    // The properties window belongs to the same node but has its own frame, so the node has to
    // tell which of its frames is closing before it ends the override.
    ASSERT_NE(node->GetPropsFrame(), nullptr);
    ASSERT_NE(node->GetPropsFrame(), frame);
    node->GetPropsFrame()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(output->GetOverrideMode()->GetValue());
    EXPECT_EQ(node->GetOverrideFrame(), frame);

    frame->close();
    // Closing leaves work in the event queue, so the queue is run before the override and the
    // frame pointer are checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(output->GetOverrideMode()->GetValue());
    EXPECT_EQ(node->GetOverrideFrame(), nullptr);
    EXPECT_FALSE(node->FindIcon(273, index));

    // Closed with the node's windows (Close All, the drive leaving), it ends the override too.
    node->DoCommand(ID_OVERRIDE_OUTPUT);
    ASSERT_TRUE(output->GetOverrideMode()->GetValue());
    // Here the override has to be off when the call returns: the checks follow without running any
    // events.
    node->CloseWindows();
    EXPECT_FALSE(output->GetOverrideMode()->GetValue());
    EXPECT_EQ(node->GetOverrideFrame(), nullptr);
    // Carries out the deletions still waiting in the event queue now, while the tree and the
    // simulated drive exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

} // namespace unit_TarvikAnalogNodeMgrTest

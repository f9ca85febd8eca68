// The "Motion" node of a Merrix drive and its jog, move and gear nodes, on line over a pseudo-terminal:
// the tree below "Motion", each node's window and menu, a jog run forward until stopped, a move
// profile the drive refuses or runs to its end, gearing at a ratio, the commands off line, and what a
// paste or a drop onto "Motion" does.
#include "MerrixMotionFixture.h"

#include "kitbase/model/ZRClipboard.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Command.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Events.h"
#include "platform/ui/Text.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "quorvance/merrix/ZRCamMerrix.h"
#include "quorvance/merrix/ZRGearMerrix.h"
#include "quorvance/merrix/ZRJogMerrix.h"
#include "quorvance/merrix/ZRMotion.h"
#include "quorvance/merrix/ZRMoveMerrix.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/shell/ZRImages.h"

#include <QMenu>

#include <memory>
#include <string>
#include <vector>

namespace unit_MerrixMotionNodesTest {

namespace {

using namespace merrix;
using platform::core::IDNO;
using platform::core::IDOK;
using Strings = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;
using Sim = wiresim::MerrixDriveSim;
using platform::ui::ids::ID_EDIT_PASTE;

// Drives the program's own nodes against a simulated drive and checks both ends: what tree, menus,
// windows and attributes show, and which services reached the drive. The on-line tests begin with
// FindNodes(), which scans and fills the node pointers used afterwards. Commands go in through
// Press() for a window's row or OnCommand() for a menu id, and Read() refreshes an attribute
// before returning it, so two reads in a row can differ as the motion goes on. Motion() returns
// only what came since its last call, so where it is called decides what the next expected list
// holds. The helpers here turn menus, grids and rows into string lists that compare in one step.
class MerrixMotion : public MerrixMotionFixture {
protected:
    // The texts of the node's context menu, a sub-menu's items after its own text; "[stop]" marks
    // the items that, chosen while the line is busy, are kept as stops.
    static Strings MenuTexts(ZRNodeMgr& node) {
        // The holder stays in scope until the texts are copied out, so a menu handed over through
        // it lives as long as its actions are read.
        std::unique_ptr<QMenu> holder;
        QMenu* menu = node.CreateContextMenu(holder);
        Strings texts;
        if (!menu)
            return texts;
        // Goes one level deep: a sub-menu's items get two spaces in front, and only they can get
        // the stop mark. The jog's menu so gives "Commands", "  Jog Forward" and, further on, "
        // Stop [stop]".
        for (QAction* action : menu->actions()) {
            texts.push_back(platform::ui::FromQString(action->text()));
            if (QMenu* sub = action->menu())
                for (QAction* item : sub->actions())
                    texts.push_back("  " + platform::ui::FromQString(item->text()) +
                                    (platform::ui::IsStopControl(item) ? " [stop]" : ""));
        }
        return texts;
    }
    // The first column of a grid's rows.
    static Strings Captions(platform::ui::Grid* grid) {
        Strings captions;
        // Rows and columns count from 1 here. A null grid gives an empty list, so the caller's
        // comparison fails instead of the test crashing.
        for (int row = 1; grid && row <= grid->RowCount(); ++row)
            captions.push_back(grid->Value(row, 1));
        return captions;
    }
    // Reads the rows of a window that is already open; without one the list is empty. Rows of
    // other kinds are passed over, and the order is that of the grid.
    static Strings CommandCaptions(ZRNodeMgr& node) {
        Strings captions;
        ZRPropertiesView* view = node.GetPropsView();
        if (view && view->m_pServicesGrid)
            for (const auto& row : view->m_pServicesGrid->GetRows())
                if (auto* command = dynamic_cast<ZRCommandRow*>(row.get()))
                    captions.push_back(command->GetCaption());
        return captions;
    }
    // False both when the node does not answer for the command and when it answers with the
    // command disabled, so a false result alone does not tell which.
    static bool Enabled(ZRNodeMgr& node, unsigned id) {
        platform::ui::CommandState state;
        return node.OnUpdateCommand(id, state) && state.enabled;
    }
};

// A node's commands, as its menu and its rows run them.
struct NodeCommands {
    // Used only in failure messages and traces, never to find the node.
    const char* name;
    std::vector<unsigned> ids;
};
// The order must stay jog, move, gear: the tests below index their own node arrays with the same
// i. The first id of each entry starts motion, and the off-line test runs just that one. The
// move's reset is in the list although no menu or row offers it.
const NodeCommands kNodeCommands[] = {
    {"Jog", {ID_MERRIX_JOG_FORWARD, ID_MERRIX_JOG_REVERSE, ID_MERRIX_JOG_STOP, ID_MERRIX_JOG_ABORT}},
    {"Move", {ID_MERRIX_MOVE_START, ID_MERRIX_MOVE_STOP, ID_MERRIX_MOVE_ABORT, ID_MERRIX_MOVE_RESET}},
    {"Gear", {ID_MERRIX_GEAR_ENABLE, ID_MERRIX_GEAR_DISABLE}},
};

} // namespace

TEST_F(MerrixMotion, MotionHoldsTheJogMoveCamAndGearNodesAndMakesTheCamDirectory) {
    // Stops the test when any of the pointers it fills is null, since the lines after it use them
    // unchecked.
    ASSERT_TRUE(FindNodes());
    ZRWorkspaceView& tree = *App().GetWorkspaceView();
    const std::vector<ZRTreeItem*> items = tree.Children(motion->GetNode());
    const struct {
        const char* text;
        int image;
    } expected[] = {{"Jog", ZRImages::kPreset},
                    {"Move", ZRImages::kMove},
                    {"Cam", ZRImages::kAnalog},
                    {"Gear", ZRImages::kFollower}};
    // Must come before the loop, which indexes the two four-entry arrays below by the number of
    // items in the tree.
    ASSERT_EQ(items.size(), std::size(expected));
    auto* folder = dynamic_cast<ZRMotion*>(motion->GetModel());
    ASSERT_NE(folder, nullptr);
    // Listed in the order the tree shows them, so that entry i belongs to tree item i.
    const ZRObject* objects[] = {folder->GetJog(), folder->GetMove(), folder->GetCam(), folder->GetGear()};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(tree.ItemText(items[i]), expected[i].text);
        EXPECT_EQ(tree.ItemImage(items[i]), expected[i].image) << expected[i].text;
        // Compares addresses: the tree node must stand for the very object the folder holds, not
        // for an equal one.
        EXPECT_EQ(tree.NodeOf(items[i])->GetModel(), objects[i]) << expected[i].text;
    }
    // The test has done nothing but scan so far, so the directory comes from finding the drive and
    // needs no cam command.
    EXPECT_TRUE(line.Merrix().HasDirectory(kNode, "Cam.dir"));
    EXPECT_EQ(motion->GetHelpTopic(), kHelpTopicMotion);
    EXPECT_EQ(MenuTexts(*motion), Strings{"Paste"});
    // A folder without values of its own: a double click opens nothing.
    EXPECT_FALSE(motion->HasCommand(ID_PROPERTIES));
    motion->OnLButtonDblClk(0, {});
    EXPECT_FALSE(motion->IsWindowOpen());

    std::string report;
    motion->DoReport(report);
    // Only the start is compared: the indent, the name and a line end of carriage return and line
    // feed. What the report says after that is left open.
    EXPECT_TRUE(report.starts_with(std::string(size_t(ZRNodeMgr::s_Indent), ' ') + "Motion\r\n")) << report;
}

TEST_F(MerrixMotion, ADriveWithoutTheCamObjectHasNoCamNodeNorDirectory) {
    // Set before the scan, because the scan decides which nodes are made. One below the first
    // firmware with a cam is the nearest value that must leave the node out.
    line.Merrix().SetFirmware(kNode, ZRCamMerrix::kFirstFirmware - 1);
    {
        ModalScript script;
        // The older firmware also brings up a message during the scan, so the script spans just
        // that call.
        script.ExpectMessage("is older than this version", IDOK);
        // Still succeeds without a cam node, as TakeNodes() asks only for the motion, jog, move
        // and gear nodes.
        ASSERT_TRUE(FindNodes());
    }
    Strings texts;
    for (ZRTreeItem* item : App().GetWorkspaceView()->Children(motion->GetNode()))
        texts.push_back(App().GetWorkspaceView()->ItemText(item));
    EXPECT_EQ(texts, (Strings{"Jog", "Move", "Gear"}));
    EXPECT_FALSE(line.Merrix().HasDirectory(kNode, "Cam.dir"));

    // With no "Cam" node, a cam object on the clipboard goes nowhere, without a question.
    auto cam = std::make_unique<ZRCamMerrix>();
    cam->Init();
    ZRClipboard::Instance()->SetObject(std::move(cam));
    EXPECT_FALSE(motion->Overwrite(nullptr));
    // The clipboard is one shared instance that outlives the test, so the cam is taken off it
    // again for whatever runs next.
    ZRClipboard::Instance()->Clear();
}

TEST_F(MerrixMotion, EachMotionNodeHasItsWindowMenuAndHelp) {
    ASSERT_TRUE(FindNodes());
    const struct {
        MerrixMotionBlockNodeMgr* node;
        const char* title;
        unsigned long help, propsHelp;
        // Compared as whole lists, so an added, missing or reordered entry fails. "Slew" stands
        // among both the properties and the statuses of the gear, which is why the two pages are
        // kept apart.
        Strings properties, statuses, commands, menu;
    } cases[] = {
        {jog,
         "Drive - Jog",
         kHelpTopicJog,
         kHelpTopicJogProperties,
         {"Program Velocity", "Program Acceleration", "Program Deceleration"},
         {"State", "Mode", "Current Position", "Current Velocity", "Current Acceleration"},
         {"Jog Forward", "Jog Reverse", "Stop", "Abort"},
         {"Properties...", "Commands", "  Jog Forward", "  Jog Reverse", "  Test Run", "  Stop [stop]",
          "  Abort [stop]"}},
        {move,
         "Drive - Move",
         kHelpTopicMove,
         kHelpTopicMoveProperties,
         {"Profile Distance", "Velocity", "Acceleration", "Deceleration"},
         {"State", "Floating Zero", "Current Position", "Current Velocity", "Current Acceleration",
          "Current Jerk"},
         {"Start", "Stop", "Abort"},
         {"Properties...", "Commands", "  Start", "  Stop [stop]", "  Abort [stop]"}},
        {gear,
         "Drive - Gear",
         kHelpTopicGear,
         kHelpTopicGearProperties,
         {"Gear Ratio", "Slew", "Gear Slew", "Acceleration", "Deceleration"},
         {"Gear Enabled", "Offset", "Current Position", "Current Velocity", "Current Acceleration", "Slew",
          "State", "Current Gear Ratio"},
         {"Enable Gear", "Disable Gear"},
         {"Properties...", "Commands", "  Enable Gear", "  Disable Gear [stop]"}},
    };
    ZRObject* drive = driveNode->GetModel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Compares pointers: the window title takes its name from the drive's own name object, so
        // a copy with the same text would not pass.
        EXPECT_EQ(c.node->GetTitleName(), &drive->GetName());
        EXPECT_EQ(c.node->GetHelpTopic(), c.help);
        EXPECT_EQ(c.node->GetPropsHelpTopic(), c.propsHelp);
        EXPECT_EQ(MenuTexts(*c.node), c.menu);
        // A double click opens the window with its three pages.
        c.node->OnLButtonDblClk(0, {});
        // Fetched only after the double click, and checked for null before its grids are read.
        ZRPropertiesView* view = c.node->GetPropsView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(platform::ui::FromQString(platform::ui::ChildFrame::FrameOf(view)->windowTitle()), c.title);
        EXPECT_EQ(Captions(view->m_pPropertiesGrid), c.properties);
        EXPECT_EQ(Captions(view->m_pStatusGrid), c.statuses);
        EXPECT_EQ(CommandCaptions(*c.node), c.commands);
    }
    // "Test Run" is listed for the jog but nothing runs it, so it stays disabled; the move's reset
    // is run by its id alone.
    EXPECT_FALSE(jog->HasCommand(ID_MERRIX_JOG_TEST_RUN));
    EXPECT_TRUE(move->HasCommand(ID_MERRIX_MOVE_RESET));
    // The move's window is still open from the loop above, so null here means that the row is
    // missing. With the window closed CommandRow() would return null for any caption.
    EXPECT_EQ(CommandRow(*move, "Reset"), nullptr);
}

TEST_F(MerrixMotion, TheMoveStartItemCarriesItsPromptAndShortText) {
    ASSERT_TRUE(FindNodes());
    std::unique_ptr<QMenu> holder;
    QMenu* menu = move->CreateContextMenu(holder);
    ASSERT_NE(menu, nullptr);
    QAction* start = nullptr;
    // Looks the item up by its command id rather than its text, and only in sub-menus, since the
    // motion commands sit below "Commands".
    for (QAction* action : menu->actions())
        if (QMenu* sub = action->menu())
            for (QAction* item : sub->actions())
                if (platform::ui::CommandId(*item) == ID_MERRIX_MOVE_START)
                    start = item;
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(platform::ui::FromQString(start->statusTip()), "Apply the move profile and start");
    EXPECT_EQ(platform::ui::FromQString(start->toolTip()), "Start Move");
}

TEST_F(MerrixMotion, JogRunsForwardOrInReverseUntilStoppedOrAborted) {
    ASSERT_TRUE(FindNodes());
    ASSERT_NO_FATAL_FAILURE(Enter(*jog, jog::kProgramVelocity, "2000"));
    ASSERT_NO_FATAL_FAILURE(Press(*jog, "Jog Forward"));
    EXPECT_TRUE(Play().Jogging(kNode));
    EXPECT_TRUE(jog->HasStartedMotion());
    EXPECT_EQ(Read(*jog, jog::kMode), "Forward");
    // Each Read() asks the drive again, so the second position, on the next line, must already be
    // larger. In reverse the same pair of reads must fall.
    const long before = std::stol(Read(*jog, jog::kCurrentPosition));
    EXPECT_GT(std::stol(Read(*jog, jog::kCurrentPosition)), before) << "the motor moves";
    // Takes the menu's way by command id, while the start above went through the window's row;
    // both must end in the same services.
    ASSERT_TRUE(jog->OnCommand(ID_MERRIX_JOG_STOP));
    EXPECT_FALSE(Play().Jogging(kNode));
    EXPECT_FALSE(jog->HasStartedMotion());
    EXPECT_EQ(Read(*jog, jog::kMode), "Stopped");

    ASSERT_TRUE(jog->OnCommand(ID_MERRIX_JOG_REVERSE));
    EXPECT_EQ(Read(*jog, jog::kMode), "Reverse");
    const long reverse = std::stol(Read(*jog, jog::kCurrentPosition));
    EXPECT_LT(std::stol(Read(*jog, jog::kCurrentPosition)), reverse);
    ASSERT_NO_FATAL_FAILURE(Press(*jog, "Abort"));
    EXPECT_FALSE(Play().Jogging(kNode));
    // The first call of Motion() in this test, so it holds all four commands in the order given:
    // forward 128, stop 130, reverse 129, abort 131. An extra service sent by closing or reading
    // would show up here.
    EXPECT_EQ(Motion(), (std::vector<Bytes>{
                            {kJogType, 128, 1}, {kJogType, 130, 1}, {kJogType, 129, 1}, {kJogType, 131, 1}}));
}

TEST_F(MerrixMotion, StartAppliesTheProfileAndStartsItOnlyWhenTheDriveTookIt) {
    ASSERT_TRUE(FindNodes());
    // No velocity yet: the drive refuses the profile, said once, and nothing starts.
    {
        ModalScript script;
        // The expected text comes from the program's own table for the simulated drive's error
        // code, so rewording the message does not break the test.
        script.ExpectMessage(PyrraStorage::GetErrorText(Sim::kInvalidArgument), IDOK);
        ASSERT_NO_FATAL_FAILURE(Press(*move, "Start"));
    }
    // The refused request is listed too, as the play records what arrived. The missing 129 is the
    // proof that the start waits for the profile to be taken. This call also empties the list for
    // the check after the second start.
    EXPECT_EQ(Motion(), (std::vector<Bytes>{{kMoveType, 128, 1}}));
    EXPECT_FALSE(move->HasStartedMotion());

    ASSERT_NO_FATAL_FAILURE(Enter(*move, move::kProfileDistance, "5000"));
    for (int32_t id : {move::kVelocity, move::kAcceleration, move::kDeceleration})
        ASSERT_NO_FATAL_FAILURE(Enter(*move, id, "1000"));
    ASSERT_TRUE(move->OnCommand(ID_MERRIX_MOVE_START));
    EXPECT_EQ(Motion(), (std::vector<Bytes>{{kMoveType, 128, 1}, {kMoveType, 129, 1}}));
    EXPECT_TRUE(move->HasStartedMotion());
    EXPECT_EQ(Read(*move, move::kState), "Profiling");
    std::string state;
    // Ten reads at most: a profile that never ends fails the check below instead of hanging the
    // test.
    for (int read = 0; read < 10 && state != "Idle"; ++read)
        state = Read(*move, move::kState);
    EXPECT_EQ(state, "Idle");
    // The motor ends at the profile distance entered above.
    EXPECT_EQ(Read(*move, move::kCurrentPosition), "5000");

    // The reset, which no menu or row offers, runs its own service.
    ASSERT_TRUE(move->OnCommand(ID_MERRIX_MOVE_RESET));
    // The two services of the start were already collected, so the reset's 132 stands alone.
    EXPECT_EQ(Motion(), (std::vector<Bytes>{{kMoveType, 132, 1}}));
}

TEST_F(MerrixMotion, GearingFollowsAtItsRatioAndHoldsOffOtherMotion) {
    ASSERT_TRUE(FindNodes());
    ASSERT_NO_FATAL_FAILURE(Enter(*gear, gear::kGearRatio, "2.5"));
    ASSERT_NO_FATAL_FAILURE(Press(*gear, "Enable Gear"));
    EXPECT_TRUE(Play().Geared(kNode));
    EXPECT_TRUE(gear->HasStartedMotion());
    EXPECT_EQ(Read(*gear, gear::kGearEnabled), "True");
    // Compared with the ratio as the attribute itself prints it, not with "2.5", so the number
    // format does not matter.
    EXPECT_EQ(Read(*gear, gear::kCurrentGearRatio), Read(*gear, gear::kGearRatio));
    EXPECT_EQ(Read(*gear, gear::kState), "Locked");

    // The drive runs one motion at a time: a jog is refused in its words and counts as nothing started.
    {
        ModalScript script;
        script.ExpectMessage(PyrraStorage::GetErrorText(Sim::kInvalidState), IDOK);
        // OnCommand() returning true means that the node handled the command, not that the drive
        // obeyed; the refusal shows in the message and in HasStartedMotion().
        ASSERT_TRUE(jog->OnCommand(ID_MERRIX_JOG_FORWARD));
    }
    EXPECT_FALSE(jog->HasStartedMotion());
    EXPECT_FALSE(Play().Jogging(kNode));

    ASSERT_TRUE(gear->OnCommand(ID_MERRIX_GEAR_DISABLE));
    EXPECT_FALSE(Play().Geared(kNode));
    EXPECT_FALSE(gear->HasStartedMotion());
    EXPECT_EQ(Read(*gear, gear::kGearEnabled), "False");

    // Slewing, the gearing seeks its ratio before it locks.
    ASSERT_NO_FATAL_FAILURE(Enter(*gear, gear::kGearSlew, "Enabled"));
    ASSERT_TRUE(gear->OnCommand(ID_MERRIX_GEAR_ENABLE));
    // The order of these two reads matters: the first after enabling finds the gearing seeking,
    // the next finds it locked. One more read in between would use up the "Seeking" state.
    EXPECT_EQ(Read(*gear, gear::kState), "Seeking");
    EXPECT_EQ(Read(*gear, gear::kState), "Locked");
    ASSERT_TRUE(gear->OnCommand(ID_MERRIX_GEAR_DISABLE));
    // Covers the whole test, including the refused jog between the first enable and disable. Five
    // entries: enable, jog, disable, then the slewed enable and disable.
    EXPECT_EQ(Motion(), (std::vector<Bytes>{{kGearType, 128, 1},
                                            {kJogType, 128, 1},
                                            {kGearType, 129, 1},
                                            {kGearType, 128, 1},
                                            {kGearType, 129, 1}}));
}

TEST_F(MerrixMotion, EveryMotionCommandRunsOnLineOnly) {
    ASSERT_TRUE(FindNodes());
    MerrixMotionBlockNodeMgr* onLine[] = {jog, move, gear};
    // No motion is running at this point, so the stops and aborts are enabled as well, whether or
    // not there is anything to stop.
    for (size_t i = 0; i < std::size(kNodeCommands); ++i)
        for (unsigned id : kNodeCommands[i].ids)
            EXPECT_TRUE(Enabled(*onLine[i], id)) << kNodeCommands[i].name << " " << id;
}

TEST_F(MerrixMotion, ADriveInAProjectRefusesEveryMotionCommandAndItsWindowGoesWithTheProject) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    auto* drive = dynamic_cast<ZRPyrra*>(InsertDrive(ID_INSERT_MERRIX));
    ASSERT_NE(drive, nullptr);
    ZRNodeMgr* node = NodeUnder(App().GetOffLineItem(), drive);
    ASSERT_NE(node, nullptr);
    // Looked up below the project's node, because the fixture's own pointers are filled only from
    // a scanned drive. The order matches kNodeCommands.
    MerrixMotionBlockNodeMgr* offLine[] = {Below<ZRJogNodeMgrMerrix>(*node),
                                           Below<ZRMoveNodeMgrMerrix>(*node),
                                           Below<ZRGearNodeMgrMerrix>(*node)};
    for (size_t i = 0; i < std::size(kNodeCommands); ++i) {
        SCOPED_TRACE(kNodeCommands[i].name);
        ASSERT_NE(offLine[i], nullptr);
        for (unsigned id : kNodeCommands[i].ids)
            EXPECT_FALSE(Enabled(*offLine[i], id)) << id;
        // Run by its id all the same, the command refuses.
        ModalScript script;
        // The script is made anew in each round, so each of the three nodes has to show the
        // message itself.
        script.ExpectMessage("The Drive is Offline.", IDOK);
        // Calls DoCommand() directly, so the disabled state just checked does not decide the
        // outcome.
        offLine[i]->DoCommand(kNodeCommands[i].ids.front());
        EXPECT_FALSE(offLine[i]->HasStartedMotion());
    }
    offLine[0]->ShowProperties();
    ASSERT_NE(offLine[0]->GetPropsView(), nullptr);
    {
        ModalScript script;
        // The inserted drive changed the project, so closing asks about saving; No lets it close
        // with nothing written.
        script.ExpectMessage("Save changes to", IDNO);
        ASSERT_TRUE(App().CloseDatabase());
    }
    // Qt frees objects marked for later deletion only when these events are handled, and no event
    // loop runs here. Without this the closed window could still be counted below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Frame()->ChildFrames().empty());
}

TEST_F(MerrixMotion, OnlyACamObjectPastedOrDroppedOnMotionReachesTheCamNode) {
    ASSERT_TRUE(FindNodes());
    ZRClipboard* clipboard = ZRClipboard::Instance();
    // Another test may have left something on the shared clipboard, and the first paste needs it
    // empty.
    clipboard->Clear();
    {
        ModalScript script;
        script.ExpectMessage("Paste failed - Unable to access internal clipboard", IDOK);
        // The command is run although paste is disabled, as the next check shows; an empty
        // clipboard gives a message, while an object of the wrong kind below gives none.
        ASSERT_TRUE(motion->OnCommand(ID_EDIT_PASTE));
    }
    EXPECT_FALSE(Enabled(*motion, ID_EDIT_PASTE));

    // A jog on the clipboard: paste stays disabled and a paste does nothing.
    auto held = std::make_unique<ZRJogMerrix>();
    held->Init();
    clipboard->SetObject(std::move(held));
    EXPECT_FALSE(Enabled(*motion, ID_EDIT_PASTE));
    ASSERT_TRUE(motion->OnCommand(ID_EDIT_PASTE)); // a question here fails the test
    EXPECT_FALSE(motion->Overwrite(nullptr));

    // A cam: the "Cam" node asks before it replaces the drive's cam.
    auto cam = std::make_unique<ZRCamMerrix>();
    cam->Init();
    clipboard->SetObject(std::move(cam));
    EXPECT_TRUE(Enabled(*motion, ID_EDIT_PASTE));
    {
        ModalScript script;
        script.ExpectMessage("Are you sure you want to replace the Cam?", IDNO);
        // Answered No, so the drive's cam stays as it is; the question alone shows that the paste
        // reached the "Cam" node.
        ASSERT_TRUE(motion->OnCommand(ID_EDIT_PASTE));
    }

    // Dragged nodes: a cam node is taken, as a copy either way; the jog node is not.
    ZRTreeItem* camItem = motion->FindChild("Cam", kCamType);
    ASSERT_NE(camItem, nullptr);
    ZRTreeItem* dropItem = nullptr;
    bool copyPlain = false, copyWithCtrl = false;
    // The answer comes back in the last three arguments: the item that would take the drop, and
    // whether it copies without and with Ctrl.
    motion->CanDrop(camItem, dropItem, copyPlain, copyWithCtrl);
    EXPECT_EQ(dropItem, motion->GetNode());
    EXPECT_TRUE(copyPlain);
    EXPECT_TRUE(copyWithCtrl);
    motion->CanDrop(jog->GetNode(), dropItem, copyPlain, copyWithCtrl);
    // The variable still held the "Motion" item from the call before, so null here shows that
    // CanDrop() cleared it. The two copy flags mean nothing without a target and are not checked.
    EXPECT_EQ(dropItem, nullptr);
    // The drive's own cam dropped back on its folder is no copy at all.
    motion->DragCopy(camItem);
    clipboard->Clear();
}

} // namespace unit_MerrixMotionNodesTest

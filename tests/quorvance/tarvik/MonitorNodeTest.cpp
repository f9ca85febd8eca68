// The "Monitor" node under a drive of a project: each double click or Enter opens one more monitor
// window on the drive, the node keeps the windows it opened until they go, and closing the node's
// windows (Window > Close All, closing the project) closes the rest. The set-up is kept under the
// family's settings value; on line the window shows the drive's values as they change.
#include "../shell/MonitorWindow.h"
#include "../shell/ProjectFixture.h"
#include "TarvikFrameFixture.h"

#include "kitbase/model/ZRBaseCommand.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRMonitorView.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertyGroup.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZRMonitor.h"
#include "quorvance/shell/ZRMonitorNodeMgr.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPoint>
#include <QPointer>

#include <filesystem>
#include <fstream>
#include <set>

namespace unit_MonitorNodeTest {

namespace {

using namespace tarvik;
using platform::ui::ids::ID_EDIT_CLEAR;
using platform::ui::ids::ID_FILE_CLOSE;

// The drive's bus voltage reading.
constexpr int kBusVoltage = 139;

// Starts each test with an open project holding one off-line standard drive named "Axis" and with
// the Monitor node below it. Tests that need windows open them on their own, so the node's list of
// windows begins empty.
class MonitorNode : public TarvikFrameFixture {
protected:
    // The order matters: the frame has to be up before a drive can be added, and the node is
    // looked up in the tree by its drive. A failed ASSERT here ends the set-up, and GoogleTest
    // then skips the test body, so tests may use both pointers unchecked.
    void SetUp() override {
        TarvikFrameFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
        drive = AddDrive(kStandardDriveType, "Axis");
        ZRNodeMgr* driveNode = NodeUnder(Shell().GetOffLineItem(), drive);
        ASSERT_NE(driveNode, nullptr);
        node = MonitorNodeOf(*driveNode);
        ASSERT_NE(node, nullptr);
    }

    // The posted first fill of a window runs with the next events.
    static void Settle() {
        // Several rounds, because an event handled in one round may post another. Qt leaves
        // deferred deletions alone when processEvents runs outside an event loop, so they are sent
        // by hand afterwards; without that, a closed frame would still exist and the QPointer
        // checks would fail.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static std::string StoredSetup() {
        ZRGlobalDataMgr* data = ZRGlobalDataMgr::Instance();
        std::string name = "<none>";
        if (data->OpenUserSection("Monitor", true, true))
            data->GetUserKey().GetStringValue("MonitorTarvik", name);
        return name;
    }
    // A failed ASSERT returns from this helper alone; the calling test records the failure and
    // goes on.
    static void StoreSetup(const std::string& name) {
        ZRGlobalDataMgr* data = ZRGlobalDataMgr::Instance();
        ASSERT_TRUE(data->OpenUserSection("Monitor", true, true));
        ASSERT_TRUE(data->GetUserKey().SetStringValue("MonitorTarvik", name));
    }

    // Plain pointers into the project, good only as long as the drive exists. The closing test
    // deletes the drive and from then on works with pointers it has looked up anew.
    ZRDrive* drive = nullptr;
    ZRMonitorNodeMgr* node = nullptr;
};

TEST_F(MonitorNode, DoubleClickAndEnterEachOpenAWindowOnTheDrive) {
    EXPECT_EQ(node->GetSetupName(), "MonitorTarvik");
    EXPECT_FALSE(node->IsWindowOpen());
    node->OnLButtonDblClk(0, QPoint());
    // 13 is the carriage return that the Enter key sends.
    node->OnChar(13, 1, 0);
    Settle();
    // Two openings must give two windows: the second request may not just bring the first window
    // to the front.
    ASSERT_EQ(node->GetMonitorViews().size(), 2u);
    EXPECT_TRUE(node->IsWindowOpen());
    for (ZRMonitorView* view : node->GetMonitorViews()) {
        EXPECT_EQ(view->GetObject(), drive);
        EXPECT_EQ(view->GetController(), node);
        EXPECT_EQ(view->GetHelpTopic(), kHelpTopicMonitor);
        EXPECT_EQ(view->GetRegistryValueName(), "MonitorTarvik");
        EXPECT_EQ(view->GetTitle(), "Axis - Monitor");
        // The cast doubles as a check on the kind of frame; any other class gives null and stops
        // the test at the next line.
        auto* frame = dynamic_cast<CSizableChildFrame*>(platform::ui::ChildFrame::FrameOf(view));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetController(), node);
        EXPECT_EQ(frame->windowTitle().toStdString(), "Axis - Monitor");
        // A Tarvik drive resets its peaks from the window.
        EXPECT_TRUE(view->Item(IDC_RESET_PEAKS)->isVisibleTo(view));
    }
    EXPECT_NE(node->GetMonitorViews()[0], node->GetMonitorViews()[1]);
    EXPECT_EQ(drive->GetMonitor()->GetResetPeaks() != nullptr, true);
    // The first fill wrote the empty default under the family's value.
    EXPECT_EQ(StoredSetup(), "_");
}

TEST_F(MonitorNode, AWindowThatClosesLeavesTheListAndClosingTheNodesWindowsClosesTheRest) {
    node->DefaultAction();
    node->DefaultAction();
    node->DefaultAction();
    Settle();
    ASSERT_EQ(node->GetMonitorViews().size(), 3u);
    // A copy, since the node's own list shrinks as windows close. The views that have gone are
    // afterwards compared by address and not dereferenced.
    const std::vector<ZRMonitorView*> views = node->GetMonitorViews();
    // A QPointer turns null when its widget is destroyed, so the checks below can tell a deleted
    // frame from one that is merely hidden.
    std::vector<QPointer<QWidget>> frames;
    for (ZRMonitorView* view : views)
        frames.emplace_back(platform::ui::ChildFrame::FrameOf(view));

    // The window's Close button.
    auto* close = dynamic_cast<QAbstractButton*>(views[1]->Item(ID_FILE_CLOSE));
    ASSERT_NE(close, nullptr);
    close->click();
    Settle();
    EXPECT_TRUE(frames[1].isNull());
    // The middle window was closed, so this shows that both neighbours stay and keep their order.
    EXPECT_EQ(node->GetMonitorViews(), (std::vector<ZRMonitorView*>{views[0], views[2]}));

    MenuAction(ID_CLOSE_ALL)->trigger();
    // Checked before Settle on purpose: the node has to forget its windows at once, even though
    // the frames are checked for destruction only after the pending events have run.
    EXPECT_TRUE(node->GetMonitorViews().empty());
    EXPECT_FALSE(node->IsWindowOpen());
    Settle();
    EXPECT_TRUE(frames[0].isNull());
    EXPECT_TRUE(frames[2].isNull());

    // A window left open goes with its drive...
    node->DefaultAction();
    Settle();
    // Taken while the window is still open; once the drive is deleted there is no node left to ask
    // for it.
    QPointer<QWidget> left(platform::ui::ChildFrame::FrameOf(node->GetMonitorViews().front()));
    ZRNodeMgr* driveNode = NodeUnder(Shell().GetOffLineItem(), drive);
    {
        // The answer has to be scripted before the command, because the question comes up while
        // OnCommand is still running. The block ends the script before the next one is set up.
        ModalScript script;
        script.ExpectMessage(
            "Warning: This will permanently delete this drive and all its contents. Continue?",
            platform::core::IDOK);
        ASSERT_TRUE(driveNode->OnCommand(ID_EDIT_CLEAR));
    }
    Settle();
    EXPECT_TRUE(left.isNull());
    // The set-up's drive and node are gone from here on, which is why the second drive is reached
    // through the root's children.
    EXPECT_TRUE(Shell().GetOffLineRoot()->GetChildren().empty());

    // ... and with the project.
    AddDrive(kStandardDriveType, "Axis 2");
    ZRNodeMgr* second = NodeUnder(Shell().GetOffLineItem(), Shell().GetOffLineRoot()->GetChildren().front());
    ASSERT_NE(second, nullptr);
    ZRMonitorNodeMgr* monitor = MonitorNodeOf(*second);
    ASSERT_NE(monitor, nullptr);
    monitor->DefaultAction();
    Settle();
    QPointer<QWidget> last(platform::ui::ChildFrame::FrameOf(monitor->GetMonitorViews().front()));
    ModalScript script;
    // Answering No drops the changes, so closing needs no file name and no further dialog is
    // scripted.
    script.ExpectMessage("Save changes to Unsaved?", platform::core::IDNO);
    ASSERT_TRUE(App().CloseDatabase());
    Settle();
    EXPECT_TRUE(last.isNull());
}

// A set-up saved on any Tarvik drive loads on this one, and the first fill of a new window loads
// the default one.
TEST_F(MonitorNode, TheDefaultSetupFillsEveryNewWindow) {
    // Group and property names are read from the tree instead of being written out, so the test
    // holds whatever the first group contains, provided it has two properties.
    ZRPropertyGroup* tree = node->GetMonitorTree();
    ASSERT_NE(tree, nullptr);
    ASSERT_FALSE(tree->GetGroups().empty());
    ZRPropertyGroup* status = tree->GetGroups().front();
    ASSERT_GE(status->GetProperties().size(), 2u);
    const std::string first = status->GetProperties()[0]->GetName();
    const std::string second = status->GetProperties()[1]->GetName();
    node->DefaultAction();
    Settle();
    // This window opens before any default is stored and so stays empty. It also supplies the
    // folder in which set-ups are looked for.
    ZRMonitorView* empty = node->GetMonitorViews().front();
    EXPECT_EQ(empty->GetGrid()->RowCount(), 0);
    const std::filesystem::path setups = empty->GetSetupDir();
    // An output stream does not create missing folders, so the file could not be written without
    // this.
    std::filesystem::create_directories(setups);
    // The stream is a temporary, destroyed at the end of the statement; the file is therefore
    // flushed and closed before the next window reads it. After the two header lines, each line
    // names a group and one of its properties, parted by asterisks.
    std::ofstream(setups / "Bench.mnr")
        << "MonitorFileVersion:1\nFormat:0\nOther*" << status->GetName() << "*" << first << "\nOther*"
        << status->GetName() << "*" << second << "\n";
    // The default is stored as the bare name, without the ".mnr" of the file.
    StoreSetup("Bench");

    node->DefaultAction();
    Settle();
    ASSERT_EQ(node->GetMonitorViews().size(), 2u);
    ZRMonitorView* filled = node->GetMonitorViews().back();
    ZRPropertiesGrid* grid = filled->GetGrid();
    // Two properties of one group take three rows: the group's heading in row 1, then the
    // properties in rows 2 and 3, in file order.
    ASSERT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Value(1, 1), status->GetName());
    EXPECT_EQ(grid->Value(2, 1), first);
    EXPECT_EQ(grid->Value(3, 1), second);
    EXPECT_EQ(filled->GetTitle(), "Axis - Monitor [Bench] ");
}

} // namespace

namespace {

// Starts without a drive, unlike the fixture above: the drive comes from scanning a simulated
// line.
class MonitorWindowOnLine : public ProjectFixture {};

TEST_F(MonitorWindowOnLine, OpensFromTheNodeAndShowsTheDrivesValuesAsTheyChange) {
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{1}, std::set<uint8_t>{}};
    FakeClock fast{20};
    // No notices about the drive found.
    WriteSettings(ReadSettings() + "[Message1]\nShowMessage=0\n[Message2]\nShowMessage=0\n");
    ZRObject* drive = ScanNode(line.Path(), 1, [](ZRScanSettings& scan) {
        // The range runs from 1 to 1, so the scan asks just for the address the simulator was
        // given.
        scan.scanTarvik = 1;
        scan.tarvikFrom = scan.tarvikTo = 1;
    });
    ASSERT_NE(drive, nullptr);
    ZRNodeMgr* node = NodeUnder(App().GetOnLineItem(), drive);
    ASSERT_NE(node, nullptr);
    ZRMonitorNodeMgr* monitor = MonitorNodeOf(*node);
    ASSERT_NE(monitor, nullptr);
    // Has to come before the window opens, because the default is loaded by a window's first fill.
    ASSERT_NO_FATAL_FAILURE(StoreDefaultSetup(*monitor, "Status", {{"Drive Status", "Bus Voltage"}}));
    line.SetValue(1, kBusVoltage, 0, 325);

    ZRMonitorView* view = OpenMonitorWindow(*monitor);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetRegistryValueName(), "MonitorTarvik");
    EXPECT_TRUE(view->Item(IDC_RESET_PEAKS)->isVisibleTo(view));
    // One heading and one property make two rows.
    EXPECT_EQ(view->GetGrid()->RowCount(), 2);
    // The value arrives by polling, so the test idles until it shows. On failure the message gives
    // the text the window held instead.
    EXPECT_TRUE(IdleUntilMonitorShows(*view, "Bus Voltage", "325")) << MonitorValue(*view, "Bus Voltage");
    // A changed value proves that the window goes on reading; 325 alone could come from a single
    // read at opening.
    line.SetValue(1, kBusVoltage, 0, 331);
    EXPECT_TRUE(IdleUntilMonitorShows(*view, "Bus Voltage", "331")) << MonitorValue(*view, "Bus Voltage");
}

} // namespace

} // namespace unit_MonitorNodeTest

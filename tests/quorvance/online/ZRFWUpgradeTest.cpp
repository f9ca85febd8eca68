// The "Firmware Upgrade" dialog over simulated drives: what it refuses before anything changes, the
// load through the placeholder's node (progress, Cancel, a dialog that cannot be closed meanwhile)
// and the drive's return, or its leaving, afterwards.
#include "tests/support/family/OnLineFixture.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/Events.h"
#include "quorvance/online/ZRBrokenNodeMgr.h"
#include "quorvance/online/ZRFWUpgrade.h"
#include "quorvance/online/ZROnLineNodeMgr.h"
#include "quorvance/online/ZRPlainDriveNodeMgr.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "support/TempDir.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/TarvikDriveSim.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

namespace unit_ZRFWUpgradeTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;
using wiresim::Started;
using wiresim::TarvikDriveSim;
using Upgrade = ZRFWUpgrade;

// The node of a placeholder: its download is the test's.
class FakeBrokenNode : public ZRBrokenNodeMgr {
public:
    using Download = std::function<bool(FakeBrokenNode&, std::istream&)>;
    // download: the test's, as it is when the load begins.
    FakeBrokenNode(ZRTreeItem* item, ZRObject* object, ZRWorkspaceView* view, const Download& download)
        : ZRBrokenNodeMgr(item, object, view), m_Download(download) {}

    // Runs the test's function in place of a real transfer. With none set it reports success, so a
    // test that doesn't care about the load itself can leave download empty.
    bool DownloadFirmware(std::istream& file, const std::string&) override {
        return m_Download ? m_Download(*this, file) : true;
    }
    void DisableUpgradeMode() override {}
    void EnableUpgradeMode() override {}
    void LoadFile(std::istream&) override {}
    bool ValidateFile(std::istream&, const std::string&) override { return true; }

    // Sets the count the dialog's timer handler turns into the bar's position, so a test can
    // choose the progress at a given moment.
    void SetProgress(unsigned long percent) { m_Progress = percent; }
    bool IsCancelled() const { return m_bCancel; }

private:
    // A reference to the root node's download member, not a copy: a function assigned after this
    // node was made is still the one that runs. The placeholder test relies on it, since its scan
    // creates the node before the test sets download. The root node must therefore outlive this
    // one.
    const Download& m_Download;
};

// "On-Line Drives" whose placeholders get the fake node.
class UpgradeRootNode : public ZROnLineNodeMgr {
public:
    using ZROnLineNodeMgr::ZROnLineNodeMgr;
    FakeBrokenNode::Download download;
    bool plainPlaceholders = false; // nodes that cannot download

protected:
    // Only placeholders are swapped for test nodes; other children keep the node the base class
    // gives them. plainPlaceholders is read when a node is created, so setting it doesn't change
    // nodes that already exist.
    ZRNodeMgr* CreateChildNode(ZRObject* child, ZRTreeItem* item) override {
        if (child->GetClass() == tarvik::kBrokenDriveType && plainPlaceholders)
            return new ZRPlainDriveNodeMgr(item, child, m_pTree);
        if (child->GetClass() == tarvik::kBrokenDriveType)
            return new FakeBrokenNode(item, child, m_pTree, download);
        return ZROnLineNodeMgr::CreateChildNode(child, item);
    }
};

// A root whose identification can answer with an object it never took in, as some families'
// identifications do.
class UpgradeRoot : public ZROnLine {
public:
    // Null leaves identification to the base class. The root doesn't own the object, so the test
    // must keep it alive and set this back to null before it wants a real answer.
    ZRObject* stray = nullptr;
    int IdentifyNode(int node, ZRObject*& drive, std::string& message, int filter) override {
        if (!stray)
            return ZROnLine::IdentifyNode(node, drive, message, filter);
        // RemoveChild hands over ownership, and the local pointer destroys the old child at the
        // end of this statement. FindDrive then no longer finds the node, although the caller is
        // about to be given an object for it.
        if (ZRObject* old = FindDrive(node))
            std::unique_ptr<ZRObject> gone = RemoveChild(old);
        drive = stray;
        // The answer looks like a success. Only a look at the root's own children shows that the
        // object was never taken in, and that is the case the dialog has to notice.
        return NothingToReport;
    }
};

// The dialog with its timer handler in reach.
class UpgradeDialog : public ZRFWUpgrade {
public:
    using ZRFWUpgrade::OnTimer;
    using ZRFWUpgrade::ZRFWUpgrade;
};

// Puts the dialog on a root and a tree that the tests can steer. A test calls Scan to fill the
// root from the simulated line, Run to queue what happens in the dialog, and Open to show it,
// which is when the queued steps run. m_Root owns the drives, while m_View holds the tree nodes
// made for them.
class FWUpgrade : public OnLineFixture {
protected:
    void SetUp() override {
        OnLineFixture::SetUp();
        // Copied by value, because the root these settings belong to is replaced a few lines
        // below.
        ZRScanSettings scan = m_Root->GetScanSettings();
        auto root = std::make_unique<UpgradeRoot>();
        m_pRoot = root.get();
        m_Root = std::move(root);
        // Reads m_Link at the time it is called, so the port that Scan fills in later is the one
        // used.
        m_Root->SetLinkSettingsSource([this] { return m_Link; });
        m_Root->GetScanSettings() = scan;
        ZRTreeItem* item = m_View.InsertItem("On-Line Drives");
        m_pRootNode = new UpgradeRootNode(item, m_Root.get(), &m_View);
        m_View.SetItemData(item, m_pRootNode);
        m_pRootNode->Initialize();
        m_File = m_Dir.File("drive.hex");
        std::ofstream(m_File) << "S00600004844521B\n";
    }
    void TearDown() override {
        // The view is taken down before the base fixture cleans up, because its nodes were built
        // on objects that m_Root owns.
        m_View.OnDestroy();
        OnLineFixture::TearDown();
    }

    // Scans the nodes, one idle tick each, as the program's idle loop does.
    void Scan(TarvikDriveSim& line, int from, int to) {
        m_Link.port = line.Path();
        m_Root->GetScanSettings().tarvikFrom = from;
        m_Root->GetScanSettings().tarvikTo = to;
        m_Root->Refresh();
        // Allows one tick more than there are nodes: for nodes 1 to 3 the loop runs at most 4
        // times. The limit keeps a scan that never finishes from hanging the test.
        for (int tick = 0; tick <= to - from + 1 && m_Root->IsScanning(); ++tick)
            ZRIdleController::Instance()->DoIdle();
    }

    // Opens the dialog on the script; steps run while it is up, then Close ends it.
    void Run(ModalScript& script, const std::function<void(UpgradeDialog&)>& steps) {
        // Nothing runs yet: the steps are copied into the script and start when Open shows the
        // dialog. Message boxes raised by the steps are expected after this call, so that the
        // script holds them behind the dialog in the order they appear.
        script.Expect(ModalKind::Dialog, "Firmware Upgrade",
                      platform::ui::PressDialogButton(IDCANCEL, [steps](platform::ui::Dialog& d) {
                          // The cast holds because Open creates an UpgradeDialog; a plain
                          // ZRFWUpgrade must not be shown on this script.
                          steps(static_cast<UpgradeDialog&>(d));
                      }));
    }
    int Open() {
        UpgradeDialog dialog(m_Root.get(), m_pRootNode, nullptr);
        return dialog.DoModal();
    }
    // The load runs inside the click, so when this returns the load has ended or been refused and
    // the caller can check the final state. A selection of -1 means that no drive is chosen.
    static void BeginLoad(UpgradeDialog& d, const std::string& file, int selection = 0) {
        d.SetSelection(Upgrade::IDC_DRIVES, selection);
        d.SetItemText(Upgrade::IDC_FILE_NAME, file);
        EXPECT_TRUE(d.ClickButton(Upgrade::IDC_BEGIN_LOAD));
    }
    // Null when the drive has no item directly under the root node.
    ZRNodeMgr* NodeOf(ZRObject* drive) {
        ZRTreeItem* item = m_pRootNode->FindChild(static_cast<ZRMvcModel*>(drive));
        return item ? m_View.NodeOf(item) : nullptr;
    }

    ZRWorkspaceView m_View;
    UpgradeRootNode* m_pRootNode = nullptr; // the tree item holds it
    // The same object as m_Root, which owns it, kept under its own type so that a test can set
    // stray.
    UpgradeRoot* m_pRoot = nullptr;
    TempDir m_Dir;
    std::string m_File;
};

} // namespace

// The limit is strict on both sides: 659999 passes for 0x300 and fails for 0x301, 660001 does the
// opposite, and exactly 660000 fails for both. The 0x100 and 0x400 rows don't show whether other
// versions have a limit, as their sizes lie far below and far above it.
TEST(FWUpgradeRule, ZelnaImageSizeFollowsTheDriveVersion) {
    struct Case {
        uint32_t version;
        uint64_t size;
        bool accepted;
    };
    for (const Case& c : {Case{0x300, 659999, true}, Case{0x300, 660001, false}, Case{0x300, 660000, false},
                          Case{0x301, 660001, true}, Case{0x301, 659999, false}, Case{0x301, 660000, false},
                          Case{0x100, 1000, true}, Case{0x400, 900000, true}})
        EXPECT_EQ(ZRFWUpgrade::IsZelnaFileCompatible(c.version, c.size), c.accepted)
            << std::hex << c.version << " " << std::dec << c.size;
}

TEST_F(FWUpgrade, WithNoDriveOnLineThereIsNothingToUpgrade) {
    ModalScript script;
    Run(script, [](UpgradeDialog& d) {
        EXPECT_TRUE(d.GetItems(Upgrade::IDC_DRIVES).empty());
        EXPECT_FALSE(d.IsItemEnabled(Upgrade::IDC_CANCEL_LOAD));
        // The file doesn't exist and nothing is selected, yet the only message is about the
        // drives: the empty list is checked before the other two.
        BeginLoad(d, "/nowhere.hex", -1);
    });
    script.ExpectMessage("No drives to upgrade", IDOK);
    EXPECT_EQ(Open(), IDCANCEL);
}

// Every refusal comes before the drive is touched: the entry keeps the drive as it was.
TEST_F(FWUpgrade, RefusesMissingChoicesAndFilesBeforeTouchingTheDrive) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1, 2});
    line.SetText(2, 6, "Axis 2");
    Scan(line, 1, 2);
    ZRObject* unnamed = m_Root->FindDrive(1);
    ZRObject* named = m_Root->FindDrive(2);
    ASSERT_NE(named, nullptr);
    // An empty name makes the list show the node number with a fixed text, as the first item
    // checked below.
    unnamed->GetName().SetValue("");
    struct Case {
        int selection;
        std::string file;
        std::string message;
    };
    const std::string missing = m_Dir.File("missing.hex");
    // The rows follow the order of the checks, from the selection to the opening of the file. The
    // last one names a directory, which exists and so passes the existence check, but can't be
    // opened as a file.
    const Case cases[] = {
        {-1, m_File, "A drive must be selected"},
        {0, "", "You must enter a firmware file name"},
        {1, missing, "File " + missing + "\nDoes not exist"},
        {1, m_Dir.Path().string(), "Failed to open file\n" + m_Dir.Path().string()},
    };
    ModalScript script;
    Run(script, [&](UpgradeDialog& d) {
        EXPECT_EQ(d.GetItems(Upgrade::IDC_DRIVES), (std::vector<std::string>{"1 - <Unnamed Drive>", "Axis 2"}));
        EXPECT_EQ(d.GetSelection(Upgrade::IDC_DRIVES), 0);
        for (const Case& c : cases)
            BeginLoad(d, c.file, c.selection);
        EXPECT_EQ(d.GetEntries(), (std::vector<ZRObject*>{unnamed, named}));
    });
    for (const Case& c : cases)
        script.ExpectMessage(c.message, IDOK);
    Open();
    // One dialog and four messages, so 5 in all: no refusal led to a second box.
    EXPECT_EQ(script.Seen().size(), 1 + std::size(cases));
    EXPECT_EQ(m_Root->FindDrive(2), named);
    // Still the standard type, so the drive was never exchanged for a placeholder.
    EXPECT_EQ(named->GetClass(), tarvik::kStandardDriveType);
}

TEST_F(FWUpgrade, OpenWindowsAreClosedOnlyWhenTheUserAgrees) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1});
    Scan(line, 1, 1);
    ZRObject* drive = m_Root->FindDrive(1);
    ZRNodeMgr* node = NodeOf(drive);
    ASSERT_NE(node, nullptr);
    // Becomes null when the widget is destroyed, which lets the test check the closing without
    // touching a dead pointer.
    QPointer<QWidget> window = new QWidget;
    node->AddSimpleView(window, static_cast<ZRMvcModel*>(drive));
    int downloads = 0;
    m_pRootNode->download = [&](FakeBrokenNode&, std::istream&) {
        ++downloads;
        return true;
    };
    const std::string question = "There are open windows associated with the selected drive which\nmust be "
                                 "closed before upgrading the firmware. OK to close these windows?";
    ModalScript script;
    Run(script, [&](UpgradeDialog& d) {
        // The first click is answered with Cancel and must leave the drive, its window and the
        // download count as they were. The second is answered with OK and goes through.
        BeginLoad(d, m_File);
        EXPECT_EQ(m_Root->FindDrive(1), drive);
        EXPECT_TRUE(node->AreWindowsOpen());
        EXPECT_EQ(downloads, 0);
        BeginLoad(d, m_File);
        EXPECT_EQ(downloads, 1);
        EXPECT_EQ(d.GetItemText(Upgrade::IDC_STATUS), "Firmware upgrade complete!");
        // Looked up again, because the load exchanges the drive for a placeholder and
        // identification then brings in a new object. The old drive and node pointers must not be
        // used from here on.
        ZRObject* back = m_Root->FindDrive(1);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetClass(), tarvik::kStandardDriveType);
        EXPECT_EQ(d.GetEntries(), std::vector<ZRObject*>{back});
        EXPECT_EQ(d.GetSelection(Upgrade::IDC_DRIVES), 0);
    });
    script.Expect(ModalKind::MessageBox, question, [](platform::core::ModalRequest& r) {
        EXPECT_EQ(r.flags & platform::core::MB_TYPEMASK, platform::core::MB_OKCANCEL);
        return IDCANCEL;
    });
    script.ExpectMessage(question, IDOK);
    Open();
    // Qt carries out a deferred deletion only when its event is delivered. No event loop runs
    // here, so it is delivered by hand before the window is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// The load runs inside the click: the node pumps the events that carry the timer and the Cancel
// button, and the dialog cannot be closed meanwhile. A cancelled load still reconnects.
TEST_F(FWUpgrade, LoadShowsProgressCancelReachesTheNodeAndTheDriveComesBack) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1});
    Scan(line, 1, 1);
    // Set by the steps, since the download function below is written before the dialog exists.
    UpgradeDialog* dialog = nullptr;
    bool cancelled = false;
    m_pRootNode->download = [&](FakeBrokenNode& node, std::istream& file) {
        std::string firstLine;
        std::getline(file, firstLine);
        EXPECT_EQ(firstLine, "S00600004844521B");
        EXPECT_EQ(dialog->GetItemText(Upgrade::IDC_STATUS), "Firmware load in progress...");
        EXPECT_EQ(dialog->GetItems(Upgrade::IDC_DRIVES), std::vector<std::string>{"1 - <Unnamed Drive>"});
        // The item's text is still the drive's, but the entry behind it is already the placeholder
        // that is being loaded.
        EXPECT_EQ(dialog->GetEntries(), std::vector<ZRObject*>{node.GetModel()});
        EXPECT_TRUE(dialog->IsTimerRunning(Upgrade::kProgressTimer));
        EXPECT_FALSE(dialog->IsItemEnabled(Upgrade::IDC_BEGIN_LOAD));
        EXPECT_FALSE(dialog->IsItemEnabled(IDCANCEL));
        EXPECT_TRUE(dialog->IsItemEnabled(Upgrade::IDC_CANCEL_LOAD));
        node.SetProgress(40);
        // Called directly, so the check doesn't depend on when the real timer fires.
        dialog->OnTimer(Upgrade::kProgressTimer);
        EXPECT_EQ(dialog->GetPos(Upgrade::IDC_PROGRESS), 40);
        // Close and Escape do nothing now.
        EXPECT_FALSE(dialog->ClickButton(IDCANCEL));
        static_cast<QDialog*>(dialog)->reject();
        EXPECT_FALSE(dialog->IsEnded());
        // The user's click waits in the queue until the node pumps.
        QMetaObject::invokeMethod(dialog->Item(Upgrade::IDC_CANCEL_LOAD), "click", Qt::QueuedConnection);
        // Limited to 100 rounds, so a Cancel that never arrives fails the test instead of hanging
        // it.
        for (int round = 0; round < 100 && !node.IsCancelled(); ++round)
            node.PumpMessages();
        cancelled = node.IsCancelled();
        // No events are pumped between here and the return, so the 55 checked afterwards shows
        // that the dialog reads the progress once more when the load ends.
        node.SetProgress(55);
        return false;
    };
    m_Root->FindDrive(1)->GetName().SetValue("");
    ModalScript script;
    Run(script, [&](UpgradeDialog& d) {
        dialog = &d;
        BeginLoad(d, m_File);
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(d.GetPos(Upgrade::IDC_PROGRESS), 55);
        EXPECT_FALSE(d.IsTimerRunning(Upgrade::kProgressTimer));
        EXPECT_EQ(d.GetItemText(Upgrade::IDC_STATUS), "Firmware upgrade did not complete!");
        EXPECT_TRUE(d.IsItemEnabled(Upgrade::IDC_BEGIN_LOAD));
        EXPECT_TRUE(d.IsItemEnabled(IDCANCEL));
        EXPECT_FALSE(d.IsItemEnabled(Upgrade::IDC_CANCEL_LOAD));
        ZRObject* back = m_Root->FindDrive(1);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(d.GetEntries(), std::vector<ZRObject*>{back});
    });
    Open();
    EXPECT_FALSE(m_pRoot->IsQueuedForRemoval(m_Root->FindDrive(1)));
}

// A placeholder in the list is loaded as it is; good firmware brings the drive back working.
TEST_F(FWUpgrade, PlaceholderIsLoadedDirectlyAndComesBackAsADrive) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1, 2});
    // This error makes the scan take node 2 in as a placeholder, while node 1 becomes an ordinary
    // drive.
    line.SetValue(2, tarvik::param::kPowerUpError, 0, 52);
    {
        ModalScript scan;
        scan.ExpectMessage("The drive experienced the following powerup error:", IDOK);
        Scan(line, 1, 2);
    }
    ZRObject* placeholder = m_Root->FindDrive(2);
    ASSERT_NE(placeholder, nullptr);
    ASSERT_EQ(placeholder->GetClass(), tarvik::kBrokenDriveType);
    m_pRootNode->download = [&](FakeBrokenNode& node, std::istream&) {
        EXPECT_EQ(node.GetModel(), placeholder);
        // Plays the part of good firmware: with the error gone, the identification after the load
        // finds a standard drive.
        line.SetValue(2, tarvik::param::kPowerUpError, 0, 0);
        return true;
    };
    // A name as the model holds it (code page 1252); the system's is UTF-8.
    std::ofstream(m_Dir.Path() / u8"Pr\u00FCf \u20AC.hex") << "S00600004844521B\n";
    // The literal is split because a hex escape takes in every hex digit that follows, and the f
    // after \xFC would become part of it. The file was created under its Unicode name, so the load
    // succeeds only if these single-byte characters are converted.
    const std::string file = m_Dir.File("Pr\xFC"
                                        "f \x80.hex");
    ModalScript script;
    Run(script, [&](UpgradeDialog& d) {
        EXPECT_EQ(d.GetItems(Upgrade::IDC_DRIVES)[1], "2 - Main Firmware Checksum Error!");
        BeginLoad(d, file, 1);
        EXPECT_EQ(d.GetItemText(Upgrade::IDC_STATUS), "Firmware upgrade complete!");
        ZRObject* back = m_Root->FindDrive(2);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetClass(), tarvik::kStandardDriveType);
        EXPECT_EQ(d.GetEntries()[1], back);
        EXPECT_EQ(d.GetSelection(Upgrade::IDC_DRIVES), 1);
    });
    Open();
}

// Whatever identification answers, only a drive the root took in stays in the list.
TEST_F(FWUpgrade, DriveThatDoesNotComeBackLeavesTheListAndTheWorkspace) {
    FakeClock fast{20};
    Started<TarvikDriveSim> line(std::set<uint8_t>{1, 2, 3});
    Scan(line, 1, 3);
    ASSERT_EQ(m_Root->GetChildren().size(), 3u);
    ZRObject stray;
    enum class Way { NotTakenIn, TooNew, CableOut };
    // The ways use nodes 1, 2 and 3 in turn, which is why the message about too new firmware names
    // node 2. CableOut has to stay last: all three share one line, and the cable is never plugged
    // in again.
    for (Way way : {Way::NotTakenIn, Way::TooNew, Way::CableOut}) {
        const int node = static_cast<int>(way) + 1;
        SCOPED_TRACE(node);
        ZRObject* drive = m_Root->FindDrive(node);
        ASSERT_NE(drive, nullptr);
        m_pRootNode->download = [&](FakeBrokenNode&, std::istream&) {
            if (way == Way::NotTakenIn)
                m_pRoot->stray = &stray;
            else if (way == Way::TooNew)
                line.SetValue(static_cast<uint8_t>(node), tarvik::param::kFirmwareVersionWord, 0, 0x0200);
            else
                line.PullCable();
            return true;
        };
        ModalScript script;
        Run(script, [&](UpgradeDialog& d) {
            const std::vector<ZRObject*> before = d.GetEntries();
            // Searched for each time, because the list shrinks: once node 1 has left, node 2
            // stands at index 0.
            const auto index = std::find(before.begin(), before.end(), drive) - before.begin();
            BeginLoad(d, m_File, static_cast<int>(index));
            EXPECT_EQ(d.GetItemText(Upgrade::IDC_STATUS), "Failed to connect with drive.");
            EXPECT_EQ(d.GetEntries().size(), before.size() - 1);
            EXPECT_EQ(d.GetEntries(),
                      std::vector<ZRObject*>(m_Root->GetChildren().begin(), m_Root->GetChildren().end()));
            EXPECT_EQ(d.GetItems(Upgrade::IDC_DRIVES).size(), d.GetEntries().size());
        });
        if (way == Way::TooNew)
            script.ExpectMessage("Firmware on node 2 is too new", IDOK);
        script.ExpectMessage("Unable to restore drive in workspace. Cycle Power and Rescan.", IDOK);
        Open();
        // Without this the next round would get the stray object again instead of a real
        // identification.
        m_pRoot->stray = nullptr;
        EXPECT_EQ(m_Root->FindDrive(node), nullptr);
        EXPECT_EQ(m_View.Children(m_pRootNode->GetNode()).size(), m_Root->GetChildren().size());
    }
    EXPECT_TRUE(m_Root->GetChildren().empty());
}

TEST_F(FWUpgrade, PlaceholderWithoutADownloadNodeLeavesTheList) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1});
    Scan(line, 1, 1);
    // Set after the scan and still in time, as the placeholder's node is created only when the
    // load begins.
    m_pRootNode->plainPlaceholders = true;
    ModalScript script;
    Run(script, [&](UpgradeDialog& d) {
        BeginLoad(d, m_File);
        EXPECT_TRUE(d.GetEntries().empty());
        EXPECT_EQ(d.GetSelection(Upgrade::IDC_DRIVES), -1);
        EXPECT_TRUE(d.IsItemEnabled(Upgrade::IDC_BEGIN_LOAD));
    });
    script.ExpectMessage("Problem finding drive.", IDOK);
    Open();
    ASSERT_NE(m_Root->FindDrive(1), nullptr);
    // Only the dialog's list drops the entry. The root keeps the placeholder, unlike a drive that
    // fails to reconnect, which leaves both.
    EXPECT_EQ(m_Root->FindDrive(1)->GetClass(), tarvik::kBrokenDriveType);
}

} // namespace unit_ZRFWUpgradeTest

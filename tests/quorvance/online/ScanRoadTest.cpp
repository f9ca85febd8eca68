// The on-line road over a pseudo-terminal: scan, identify, list, lose the cable, remove.
#include "tests/support/family/OnLineFixture.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/Events.h"
#include "quorvance/online/ZROnLineNodeMgr.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/TarvikStorage.h"
#include "tests/support/wire/TarvikDriveSim.h"

#include <vector>

namespace unit_ScanRoadTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;
using platform::core::ModalRequest;
using wiresim::Started;
using wiresim::TarvikDriveSim;

// Counts the idle ticks that reach anybody.
class TickCounter : public platform::core::Observer {
public:
    // Registration lasts as long as the object, so a counter declared inside a test hears ticks
    // from that point until its scope ends, and the controller is not left with a pointer to a
    // dead observer.
    TickCounter() { ZRIdleController::Instance()->AddObserver(this); }
    ~TickCounter() override { ZRIdleController::Instance()->RemoveObserver(this); }
    void OnUpdate(platform::core::Subject*, platform::core::Message* message) override {
        // The comparison adds 1 for an idle tick and 0 for an update with another reason.
        ticks += ReasonOf(message) == ZRUpdate::IdleTick;
    }
    int ticks = 0;
};

// Runs the on-line root against a simulated line, with the test giving the idle ticks by hand.
// Scan starts a scan and returns while it is still running; Tick then moves it on, so a test can
// look at the root between two nodes.
class ScanRoad : public OnLineFixture {
protected:
    // Both ends of the range are scanned: 1 to 5 takes in nodes 1 and 5, and 3 to 3 is a single
    // node. The port and range must be set before Refresh, which starts the scan with them.
    void Scan(TarvikDriveSim& line, int from, int to) {
        m_Link.port = line.Path();
        m_Root->GetScanSettings().tarvikFrom = from;
        m_Root->GetScanSettings().tarvikTo = to;
        m_Root->Refresh();
        ASSERT_TRUE(m_Root->IsScanning());
    }
    // One tick as the program's idle handler gives it.
    void Tick() { ZRIdleController::Instance()->DoIdle(); }
};

} // namespace

// Drives answer at nodes 2 and 4 of the range 1 to 5, so the count of children after each tick
// must run 0, 1, 1, 2, 2: it rises on the ticks for nodes 2 and 4 and stays put on the silent
// ones.
TEST_F(ScanRoad, FindsTheDrivesOfTwoNodesOneNodePerTick) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{2, 4});
    Scan(line, 1, 5);
    std::vector<size_t> found;
    for (int node = 1; node <= 5; ++node) {
        // Checked before the tick, so the node named here is the one the coming tick asks.
        EXPECT_EQ(m_Root->GetCurrentNode(), node);
        Tick();
        found.push_back(m_Root->GetChildren().size());
    }
    EXPECT_EQ(found, (std::vector<size_t>{0, 1, 1, 2, 2}));
    // The five ticks above went to the five nodes; by the end of this sixth one the scan must be
    // over.
    Tick();
    EXPECT_FALSE(m_Root->IsScanning());
    for (int node : {2, 4}) {
        ZRObject* drive = m_Root->FindDrive(node);
        ASSERT_NE(drive, nullptr) << node;
        EXPECT_EQ(drive->GetClass(), tarvik::kStandardDriveType);
        EXPECT_EQ(ZROnLine::NodeOf(drive), node);
        EXPECT_FALSE(drive->GetDevice()->IsOffLine());
    }
    // Drives on line keep the port open and the root on the idle ticks.
    EXPECT_NE(m_Root->GetSerialComm(), nullptr);
    EXPECT_TRUE(m_Root->IsIdleSubscribed());
}

// Gives five drives a different condition each, scans them in one go and checks both the messages
// shown and what is left in the workspace.
TEST_F(ScanRoad, IdentificationReportsFirmwareAndFaultsAndMakesPlaceholders) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1, 2, 3, 4, 5});
    line.SetValue(1, tarvik::param::kFirmwareVersionWord, 0, 0x0100); // 1.0: older
    line.SetValue(2, tarvik::param::kFirmwareVersionWord, 0, 0x0200); // 2.0: too new
    line.SetValue(3, tarvik::param::kFaultState, 0, 4);
    line.SetValue(4, tarvik::param::kPowerUpError, 0, 52);
    line.SetValue(5, tarvik::param::kPowerUpError, 0, 55);
    // The expectations stand in node order, 1 to 5, as the scan meets the drives. Node 5 takes two
    // entries: the question, answered No, and the notice that follows from that answer.
    ModalScript script;
    script.ExpectMessage("Firmware on node 1 is older than this version of Quorvance.\nSome parameters may be "
                         "assigned default values",
                         IDOK)
        .ExpectMessage("Firmware on node 2 is too new for this version of Quorvance.\nYou must install a current "
                       "version of Quorvance to access this drive.",
                       IDOK)
        .ExpectMessage("Drive on node 3 is faulted: Motor Overtemperature Fault (fault #4)", IDOK)
        .ExpectMessage("The drive experienced the following powerup error:\n Main Firmware Checksum Error", IDOK)
        .ExpectMessage("Drive on Node 5 has a user parameter memory error (E55).", platform::core::IDNO)
        .ExpectMessage("Drive will show up in the workspace as a broken drive.", IDOK);
    Scan(line, 1, 5);
    ASSERT_TRUE(ScanToEnd());
    EXPECT_EQ(m_Root->FindDrive(1)->GetClass(), tarvik::kStandardDriveType);
    // Firmware that is too new leaves nothing at the node, not even a placeholder, while the
    // faulted drive on node 3 is still listed as a standard drive.
    EXPECT_EQ(m_Root->FindDrive(2), nullptr);
    EXPECT_EQ(m_Root->FindDrive(3)->GetClass(), tarvik::kStandardDriveType);
    ZRObject* placeholder = m_Root->FindDrive(4);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetClass(), tarvik::kBrokenDriveType);
    EXPECT_EQ(placeholder->GetName().GetValue(), "4 - Main Firmware Checksum Error!");
    // A declined reset leaves the E55 drive as a placeholder, with no power-up error message.
    ASSERT_NE(m_Root->FindDrive(5), nullptr);
    EXPECT_EQ(m_Root->FindDrive(5)->GetName().GetValue(), "5 - User Parameter Memory Corrupted!");

    // A placeholder in place of a working drive keeps its name and node.
    ZRObject* drive = m_Root->FindDrive(1);
    drive->GetName().SetValue("Conveyor");
    ZRObject* broken = m_Root->MakeBrokenDrive(drive);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(m_Root->FindDrive(1), broken);
    EXPECT_EQ(broken->GetName().GetValue(), "Conveyor");
    // Asking again for a node that is already a placeholder gives back the same object instead of
    // wrapping it in another.
    EXPECT_EQ(m_Root->MakeBrokenDrive(broken), broken);
}

TEST_F(ScanRoad, PulledCableAsksRetryWithNoIdleWorkUnderneathAndCancelRemovesTheDrive) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1});
    Scan(line, 1, 1);
    // One tick finds the drive on node 1 and the next ends the scan, so the cable is pulled from
    // an idle line.
    Tick();
    Tick();
    ZRObject* drive = m_Root->FindDrive(1);
    ASSERT_NE(drive, nullptr);
    const std::string name = drive->GetName().GetValue();

    // A Refresh during the question must not start over under it either.
    TickCounter counter;
    // Starts at -1 so that a question never asked cannot pass for one with zero ticks under it.
    int ticksUnderQuestion = -1;
    auto waitInModalLoop = [&](ModalRequest&) {
        const int before = counter.ticks;
        {
            platform::ui::ModalScope modal;
            // The nested loop keeps events running for 150 ms while the question is open, which
            // gives idle work a real chance to run; without it the count would be zero whatever
            // the program did.
            QEventLoop inner;
            QTimer::singleShot(150, &inner, &QEventLoop::quit);
            inner.exec();
        }
        ticksUnderQuestion = counter.ticks - before;
        return IDCANCEL;
    };
    ModalScript script;
    script.Expect(ModalKind::MessageBox, "Communications have been lost with the drive, Retry?", waitInModalLoop)
        .ExpectMessage("Communications have been lost with node 1", IDOK)
        .ExpectMessage("Removing drive " + name + " from workspace...", IDOK);

    line.PullCable();
    // The user's edit arrives from the event loop while idle work is due.
    QTimer::singleShot(20, [drive] {
        // The value read is of no interest and the result is dropped; the read is there to start
        // an exchange on the dead line.
        uint32_t state = 0;
        drive->GetDevice()->GetStorage()->ReadUlong(0, 0, TarvikStorage::Id(tarvik::param::kFaultState), state, 1);
    });
    ASSERT_TRUE(RunIdleUntil([&] { return m_Root->GetChildren().empty(); }));
    EXPECT_EQ(ticksUnderQuestion, 0);
    EXPECT_EQ(m_Root->FindDrive(1), nullptr);
    // The last drive gone, the port is closed.
    EXPECT_EQ(m_Root->GetSerialComm(), nullptr);
}

TEST_F(ScanRoad, FoundDriveIsListedUnderOnLineDrivesAndLeavesTheTreeWithItsDrive) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{3});
    ZRWorkspaceView view;
    ZRTreeItem* item = view.InsertItem("On-Line Drives");
    // The view gets the pointer through SetItemData and the test never deletes it. Initialize
    // comes before the scan, so the manager is in place when the drive is added.
    auto* manager = new ZROnLineNodeMgr(item, m_Root.get(), &view);
    view.SetItemData(item, manager);
    manager->Initialize();

    Scan(line, 3, 3);
    // A single tick is enough: the tree must show the drive as soon as it is found, without
    // waiting for the scan to end.
    Tick();
    ASSERT_NE(m_Root->FindDrive(3), nullptr);
    std::vector<ZRTreeItem*> items = view.Children(item);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(view.ItemText(items[0]), m_Root->FindDrive(3)->GetName().GetValue());
    EXPECT_EQ(view.NodeOf(items[0])->GetModel(), m_Root->FindDrive(3));

    // A second populate adds nothing; a removed drive takes its item along.
    ZRUpdate populate(ZRUpdate::InitialUpdate);
    manager->OnUpdate(static_cast<ZRMvcModel*>(m_Root.get()), &populate);
    EXPECT_EQ(view.Children(item).size(), 1u);
    m_Root->RemoveAllDrives();
    EXPECT_TRUE(view.Children(item).empty());
    view.OnDestroy();
}

} // namespace unit_ScanRoadTest

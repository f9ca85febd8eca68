// A Zelna drive on line as a user meets it: a rescan finds it beside a Tarvik and a Fenwa drive and
// tells the three apart, its properties show what the drive holds in decimal, an extended parameter
// edited in the grid goes to the drive, the jog buttons act on press and release, a lost cable takes
// only the Zelna drive out, closing the velocity panel stops and disables it, and a factory reset
// happens only when the drive takes it.
#include "tests/support/family/DriveLine.h"
#include "tests/support/family/DriveScan.h"
#include "tests/support/family/FenwaTraits.h"
#include "tests/support/family/TarvikTraits.h"
#include "tests/support/family/ZelnaTraits.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRAttributeRow.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/ChildFrame.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaNodeMgr.h"
#include "quorvance/shell/ZRMasterRowFactory.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaNodeMgr.h"
#include "tests/support/ui/GridTyping.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <chrono>
#include <memory>
#include <set>

namespace unit_ZelnaRoadTest {

namespace {

using namespace std::chrono_literals;
using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::IDRETRY;
using platform::core::IDYES;
using platform::core::ModalKind;
using platform::core::ModalRequest;

class ZelnaRoad : public DriveScan<ZelnaTraits> {
protected:
    // Scans nodes 1 to 3 for all three families and answers the node managers under the root.
    std::vector<ZRNodeMgr*> Scan() {
        ZRScanSettings& scan = m_Root->GetScanSettings();
        TarvikTraits::ScanNodes(scan, 1, 3);
        FenwaTraits::ScanNodes(scan, 1, 3);
        StartScan(line.Path(), 1, 3);
        EXPECT_TRUE(ScanToEnd());
        return DriveNodes();
    }
    ZelnaNodeMgr* ZelnaNode() {
        const std::vector<ZRNodeMgr*> nodes = Scan();
        return nodes.size() == 3 ? dynamic_cast<ZelnaNodeMgr*>(nodes[2]) : nullptr;
    }
    // The Zelna drive's commands since the last call.
    std::vector<std::string> Sent() { return CommandsSince(zelna, m_Seen, 3); }

    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{1}, std::set<uint8_t>{2},
                                                 std::set<uint8_t>{3}};
    wiresim::ZelnaDriveSim& zelna = line.Zelna();
    FakeClock fast{20};

private:
    size_t m_Seen = 0;
};

TEST_F(ZelnaRoad, ARescanTellsTheThreeFamiliesApartAndTheZelnaDriveWorksFromItsNode) {
    zelna.SetVersion(3, "3.1");
    zelna.SetExtendedParameter(3, 5, "250000");
    const std::vector<ZRNodeMgr*> nodes = Scan();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(dynamic_cast<FenwaNodeMgr*>(nodes[0]), nullptr);
    EXPECT_NE(dynamic_cast<FenwaNodeMgr*>(nodes[1]), nullptr);
    auto* node = dynamic_cast<ZelnaNodeMgr*>(nodes[2]);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(m_View->ItemText(node->GetNode()), node->GetDrive()->GetName().GetValue());

    // The properties read the drive: an extended parameter in decimal.
    node->ShowProperties();
    ZRPropertiesView* view = node->GetPropsView();
    ASSERT_NE(view, nullptr);
    platform::ui::ChildFrame::FrameOf(view)->resize(900, 900);
    QCoreApplication::processEvents();
    ZRAttribute* limit = node->GetDrive()->GetAttribute("Positive Software Limit");
    ASSERT_NE(limit, nullptr);
    ASSERT_TRUE(limit->Refresh(true));
    EXPECT_EQ(limit->GetAsString(), "250000");
    ASSERT_TRUE(limit->SetAsString("-40"));
    EXPECT_EQ(zelna.ExtendedParameter(3, 5), "-40");

    // Jog: one command on press and one on release, only while the drive is enabled.
    Sent();
    node->DoCommand2(ID_FENWA_JOG_FORWARD, 0);
    node->DoCommand2(ID_FENWA_JOG_FORWARD, 1);
    EXPECT_EQ(zelna.JogCount(3), 0) << "a drive that is not enabled does not jog";
    zelna.SetEnabled(3, true);
    node->DoCommand2(ID_FENWA_JOG_FORWARD, 0);
    EXPECT_EQ(zelna.Jog(3), "+");
    node->DoCommand2(ID_FENWA_JOG_FORWARD, 1);
    EXPECT_EQ(zelna.Jog(3), "0");
    // The simulator refuses to store while enabled, and closing the windows stores.
    zelna.SetEnabled(3, false);
}

TEST_F(ZelnaRoad, ALostCableAsksToRetryAndCancelTakesOnlyTheZelnaDriveOut) {
    ZelnaNodeMgr* node = ZelnaNode();
    ASSERT_NE(node, nullptr);
    ZRAttribute* limit = node->GetDrive()->GetAttribute("Positive Software Limit");
    ASSERT_NE(limit, nullptr);
    const std::string question = "Communications have been lost with the drive, Retry?";
    {
        // The cable is back when the user answers Retry: the write goes through.
        ModalScript script;
        script.Expect(ModalKind::MessageBox, question, [&](ModalRequest&) {
            zelna.PlugCable();
            return IDRETRY;
        });
        zelna.PullCable();
        EXPECT_TRUE(limit->SetAsString("123"));
    }
    EXPECT_EQ(zelna.ExtendedParameter(3, 5), "123");

    ModalScript script;
    script.ExpectMessage(question, IDCANCEL)
        .ExpectMessage("Communications have been lost with node 3", IDOK)
        .ExpectMessage("Removing drive", IDOK);
    zelna.PullCable();
    EXPECT_FALSE(limit->SetAsString("7"));
    ASSERT_TRUE(RunIdleUntil([&] { return m_View->Children(m_RootItem).size() == 2; }, 20s));
    EXPECT_EQ(m_Root->FindDrive(3), nullptr);
    EXPECT_NE(m_Root->FindDrive(1), nullptr);
    EXPECT_NE(m_Root->FindDrive(2), nullptr);
}

TEST_F(ZelnaRoad, ALimitTypedInThePropertiesWhileTheCableIsOutAsksToRetryAndIsNeverShownAsWritten) {
    ZelnaNodeMgr* node = ZelnaNode();
    ASSERT_NE(node, nullptr);
    zelna.SetExtendedParameter(3, 5, "250000");
    struct Rows {
        Rows() { ZRNodeMgr::SetFactory(ZRMasterRowFactory::Instance()); }
        ~Rows() { ZRNodeMgr::SetFactory(nullptr); }
    } rows;
    node->ShowProperties();
    ZRPropertiesView* view = node->GetPropsView();
    ASSERT_NE(view, nullptr);
    platform::ui::ChildFrame::FrameOf(view)->resize(900, 1200);
    QCoreApplication::processEvents();
    ZRPropertiesGrid* grid = view->m_pPropertiesGrid;
    ZRAttribute* limit = node->GetDrive()->GetAttribute("Positive Software Limit");
    ASSERT_NE(limit, nullptr);
    ZRAttributeRow* row = nullptr;
    for (const auto& each : grid->GetRows()) {
        auto* group = dynamic_cast<ZRGroupRow*>(each.get());
        if (!group || group->GetStaticHeader()->GetHeaderName() != "Position Limits")
            continue;
        if (group->IsCollapsed())
            group->OnClicked(0);
        for (ZRGridRow* member : group->GetRows())
            if (auto* attributeRow = dynamic_cast<ZRAttributeRow*>(member);
                attributeRow && attributeRow->GetAttribute() == limit)
                row = attributeRow;
    }
    ASSERT_NE(row, nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(grid->Value(row->GetRow(), 2), "250000");
    const std::string question = "Communications have been lost with the drive, Retry?";
    // Types the text into the limit's value cell and presses Return, as a user does.
    const auto type = [&](const std::string& text) { TypeIntoCell(*grid, row->GetRow(), 2, text); };
    {
        // The cable is back when the user answers Retry: the typed value reaches the drive.
        ModalScript script;
        script.Expect(ModalKind::MessageBox, question, [&](ModalRequest&) {
            zelna.PlugCable();
            return IDRETRY;
        });
        zelna.PullCable();
        ASSERT_NO_FATAL_FAILURE(type("123"));
    }
    EXPECT_EQ(zelna.ExtendedParameter(3, 5), "123");
    EXPECT_EQ(grid->Value(row->GetRow(), 2), "123");

    // Cancel: the drive goes, and the grid never shows the value it did not take.
    ModalScript script;
    script.ExpectMessage(question, IDCANCEL)
        .ExpectMessage("Communications have been lost with node 3", IDOK)
        .ExpectMessage("Removing drive", IDOK);
    zelna.PullCable();
    ASSERT_NO_FATAL_FAILURE(type("7"));
    EXPECT_EQ(zelna.ExtendedParameter(3, 5), "123");
    EXPECT_EQ(limit->GetAsString(), "123");
    EXPECT_EQ(grid->Value(row->GetRow(), 2), "123");
    ASSERT_TRUE(RunIdleUntil([&] { return m_Root->FindDrive(3) == nullptr; }, 20s));
}

TEST_F(ZelnaRoad, ClosingTheVelocityPanelStopsAndDisablesAndAFactoryResetNeedsTheDrivesConsent) {
    ZelnaNodeMgr* node = ZelnaNode();
    ASSERT_NE(node, nullptr);
    const auto motion = [&] {
        std::vector<std::string> sent;
        for (const std::string& command : Sent())
            if (command.rfind("JOG", 0) == 0 || command.rfind("SVRO", 0) == 0 || command.rfind("ETC", 0) == 0)
                sent.push_back(command);
        return sent;
    };
    zelna.SetEnabled(3, true);
    ASSERT_TRUE(node->OnCommand(ID_ZELNA_VELOCITY_PANEL));
    ZRPropertiesView* panel = node->GetPanelView();
    ASSERT_NE(panel, nullptr);
    motion();
    platform::ui::ChildFrame::FrameOf(panel)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(node->GetPanelView(), nullptr);
    EXPECT_EQ(motion(), (std::vector<std::string>{"JOG0", "SVROF"}));
    EXPECT_FALSE(zelna.Enabled(3));

    const std::string ask =
        "Do you want to reset the drive parameters to factory settings and reset the drive?";
    zelna.SetExtendedParameter(3, 5, "77");
    zelna.SetEnabled(3, true);
    {
        // An enabled drive refuses: it is neither reset nor changed.
        ModalScript script;
        script.ExpectMessage(ask, IDYES).ExpectMessage("Command disabled when drive is enabled.", IDOK);
        node->OnCommand(ID_ZELNA_FACTORY_RESET);
    }
    EXPECT_EQ(zelna.Resets(3), 0);
    EXPECT_EQ(zelna.ExtendedParameter(3, 5), "77");
    zelna.SetEnabled(3, false);
    {
        ModalScript script;
        script.ExpectMessage(ask, IDYES);
        node->OnCommand(ID_ZELNA_FACTORY_RESET);
    }
    EXPECT_EQ(zelna.Resets(3), 1);
    EXPECT_NE(zelna.ExtendedParameter(3, 5), "77");
    const std::vector<std::string> sent = motion();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "ETC12");
    EXPECT_EQ(sent.back(), "ETC16");
}

} // namespace

} // namespace unit_ZelnaRoadTest

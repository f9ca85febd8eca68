// The Zelna "Faults" node on a simulated drive: history entries read as hexadecimal numbers and
// looked up in the Zelna table, flags only for Zelna codes, and the fault-detail window opened by
// the node's own command, drawn in the Zelna colours.
#include "tests/support/family/DriveInTree.h"
#include "tests/support/family/ZelnaTraits.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/ZRSwatchButton.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "quorvance/fenwa/FenwaFaultDetailServicesView.h"
#include "quorvance/fenwa/FenwaFaultDetailView.h"
#include "quorvance/shell/ZRReportDoc.h"
#include "quorvance/shell/ZRReportView.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaDevice.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaFaultDetailServicesView.h"
#include "quorvance/zelna/ZelnaFaultDetailView.h"
#include "quorvance/zelna/ZelnaFaults.h"
#include "quorvance/zelna/ZelnaFaultsNodeMgr.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "support/ModalScript.h"
#include "support/ui/ShownMainWindow.h"
#include "support/ui/UiTestApp.h"

#include <QCoreApplication>

namespace unit_ZelnaFaultsTest {

namespace {

using Strings = std::vector<std::string>;

class ZelnaFaultsTest : public DriveInTree<ZelnaTraits> {
protected:
    void SetUp() override {
        DriveInTree::SetUp();
        faults = drive->GetFaults();
        ASSERT_NE(faults, nullptr);
        AttachOnLine();
        node = AddNode<ZelnaFaultsNodeMgr>(faults, "Faults");
        Sent();
    }
    std::string DriveName() const override { return "Axis 3"; }

    ShownMainWindow main;
    ZelnaFaults* faults = nullptr;
    ZelnaFaultsNodeMgr* node = nullptr;
};

TEST_F(ZelnaFaultsTest, HistoryEntriesAreHexadecimalNumbersOfTheZelnaTable) {
    // 7 is E07, which the table lacks; 73 is E73, and so is 731 (the first two digits); a piece
    // that is no number names no fault.
    sim.SetFaultHistory(1, "7&73&zz&731");
    node->DoCommand(ID_FAULT_HISTORY);
    EXPECT_EQ(Sent(), Strings{"EHY*"});
    const QList<ZRReportView*> reports = main.findChildren<ZRReportView*>();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0]->GetText(), "(Most recent fault is listed first.)\n\n"
                                     "           No Fault\n"
                                     "12      Home Search Failed\n"
                                     "           No Fault\n"
                                     "12      Home Search Failed\n");
}

// The capture's sample period reaches 20.0 ms on a Zelna drive (19.8 ms is the Fenwa limit).
TEST_F(ZelnaFaultsTest, SamplePeriodTakesUpTo20Ms) {
    ZRUlongAttribute* period = faults->GetSamplePeriodAttribute();
    EXPECT_EQ(period->GetAsString(), "1.0");
    EXPECT_TRUE(period->SetAsString("20.0"));
    EXPECT_EQ(period->GetInternalValue(), 100u);
    ModalScript script;
    script.ExpectMessage("", platform::core::IDOK);
    EXPECT_FALSE(period->SetAsString("20.2"));
    EXPECT_EQ(period->GetInternalValue(), 100u);
}

TEST_F(ZelnaFaultsTest, OnlyZelnaCodesLightAFlag) {
    const auto& flags = faults->GetFaultFlags();
    ASSERT_EQ(flags.size(), 45u);
    EXPECT_EQ(flags[4]->GetName(), "12: Home Search Failed");
    auto lit = [&] {
        Strings on;
        for (const auto& flag : flags)
            if (flag->GetValue())
                on.push_back(flag->GetName());
        return on;
    };
    // E26 is a Fenwa code only. A flag takes the kept status, read once it has aged: forgotten
    // here, so each code is read.
    for (const auto& [code, expected] : {std::pair{"E73", Strings{"12: Home Search Failed"}},
                                         std::pair{"E26", Strings{}}, std::pair{"RDY", Strings{}}}) {
        SCOPED_TRACE(code);
        sim.SetFault(1, code);
        device.ForgetEnabled();
        flags[0]->Refresh(false);
        EXPECT_EQ(lit(), expected);
    }
}

TEST_F(ZelnaFaultsTest, FaultDetailIsTheNodesOwnCommandAndDrawsInTheZelnaColours) {
    sim.SetCapture(1, 1, "0001&0002&0003");
    sim.SetCapture(1, 2, "0004&0005&0006");
    sim.SetCapture(1, 3, "FFFF&FFFF");
    sim.SetCapture(1, 4, "0001&0002");
    faults->GetVisible(3)->SetValue(false);
    EXPECT_TRUE(node->HasCommand(ID_ZELNA_HOST_COMMANDS));
    node->DoCommand(ID_ZELNA_HOST_COMMANDS);
    EXPECT_EQ(Sent(), (Strings{"DIE0001", "DIE0002", "DIE0003", "DIE0004"}));
    auto* detail = dynamic_cast<ZelnaFaultDetailView*>(node->GetFaultDetailView());
    ASSERT_NE(detail, nullptr);
    StxFaultDetailServicesView* services = detail->GetServicesView();
    EXPECT_TRUE(services->IsLabelShown(0) && services->IsLabelShown(1));
    EXPECT_FALSE(services->IsLabelShown(2));
    const std::pair<int, QColor> zelna[] = {
        {0, QColor(255, 0, 0)}, {1, QColor(0, 0, 255)}, {2, QColor(128, 0, 0)}, {3, QColor(128, 128, 0)}};
    for (const auto& [channel, colour] : zelna)
        EXPECT_EQ(services->GetLabelColorCtrl(channel)->GetColour(), colour) << channel;
    // The same pane of a Fenwa window keeps the Fenwa colours.
    FenwaFaultDetailView fenwa;
    EXPECT_EQ(fenwa.GetServicesView()->GetLabelColorCtrl(0)->GetColour(), QColor(0, 0, 128));
    EXPECT_EQ(fenwa.GetServicesView()->GetLabelColorCtrl(1)->GetColour(), QColor(0, 128, 0));
}

} // namespace

} // namespace unit_ZelnaFaultsTest

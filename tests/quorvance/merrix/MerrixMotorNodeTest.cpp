// The "Motor" node of a simulated Merrix drive found by a scan: a motor picked from the catalogue in
// its grid fills the drive's motor data, "Refresh Data" takes the catalogue's values again, and
// switching auto identification on has the drive read its intelligent encoder instead.
#include "../shell/ProjectFixture.h"
#include "../shell/PropertyRows.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/CellControl.h"
#include "platform/ui/ChildFrame.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRMotorMerrix.h"
#include "quorvance/merrix/ZRMotorNodeMgrMerrix.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MerrixAxisPlay.h"
#include "tests/support/wire/MerrixDriveSim.h"

#include <QComboBox>
#include <QPoint>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace unit_MerrixMotorNodeTest {

namespace {

using platform::core::IDOK;
using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;
using namespace propertyrows;
using namespace merrix::motor;

constexpr uint8_t kNode = 1;
constexpr uint8_t kMotor = merrix::kMotorType;

Bytes FloatBytes(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
}

class MerrixMotorNode : public ProjectFixture {
protected:
    void Scan() {
        WriteSettings(kQuietStart);
        ZRObject* drive = ScanNode(sim.Path(), kNode, [](ZRScanSettings& scan) {
            scan.scanMerrix = 1;
            scan.merrixFrom = scan.merrixTo = kNode;
        });
        m_Drive = dynamic_cast<ZRPyrra*>(drive);
        ASSERT_NE(m_Drive, nullptr);
        ZRNodeMgr* driveNode = NodeUnder(App().GetOnLineItem(), drive);
        ASSERT_NE(driveNode, nullptr);
        for (ZRNodeMgr* below : NodesBelow(*driveNode))
            if (auto* motor = dynamic_cast<ZRMotorNodeMgrMerrix*>(below))
                m_Node = motor;
        ASSERT_NE(m_Node, nullptr);
        m_Motor = m_Drive->GetMotor();
        ASSERT_NE(m_Motor, nullptr);
    }
    // The motor services the drive took since the last call.
    std::vector<Bytes> Taken() {
        std::vector<Bytes> taken;
        const std::vector<Bytes> all = sim.Services(kNode);
        for (size_t i = m_Seen; i < all.size(); ++i)
            if (!all[i].empty() && all[i][0] == kMotor)
                taken.push_back(all[i]);
        m_Seen = all.size();
        return taken;
    }

    wiresim::Started<wiresim::MerrixDriveSim> sim{std::set<uint8_t>{kNode}};
    FakeClock fast{20};
    ZRPyrra* m_Drive = nullptr;
    ZRMotorMerrix* m_Motor = nullptr;
    ZRMotorNodeMgrMerrix* m_Node = nullptr;
    size_t m_Seen = 0;
};

} // namespace

TEST_F(MerrixMotorNode, APickedMotorFillsTheDriveAndAutoIdentificationLeavesItToTheEncoder) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    m_Node->OnLButtonDblClk(0, {}); // a double click on the node
    ZRPropertiesView* view = m_Node->GetPropsView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(platform::ui::ChildFrame::FrameOf(view)->windowTitle().toStdString(), "Drive - Motor");
    platform::ui::ChildFrame::FrameOf(view)->resize(900, 900);
    ZRPropertiesGrid* grid = view->m_pPropertiesGrid;
    // A fresh drive starts its motor by self-sensing without identification: the settings show.
    const Strings properties = Captions(grid);
    EXPECT_EQ(Strings(properties.begin(), properties.begin() + 5),
              (Strings{"Auto Motor Iden", "Motor Model", "Total Moving Mass", "Total Inertia",
                       "Self-Sensing Current"}));
    const Strings status = Captions(view->m_pStatusGrid);
    for (const char* group : {"General", "Electrical", "Ratings", "Feedback", "Thermal"})
        EXPECT_NE(std::find(status.begin(), status.end(), group), status.end()) << group;
    EXPECT_EQ(Commands(view->m_pServicesGrid), (Strings{"Refresh Data"}));
    Taken();

    // A pick from the catalogue goes to the drive.
    ASSERT_NO_FATAL_FAILURE(Choose(grid, "Motor Model", "QV-R 40-1 A"));
    EXPECT_EQ(sim.Attribute(kNode, kMotor, 1, kResistance), FloatBytes(14.2f));
    EXPECT_EQ(sim.Attribute(kNode, kMotor, 1, kTorqueConstant), FloatBytes(0.18f));
    EXPECT_EQ(sim.Long(kNode, kMotor, 1, kLinesPerRevolution), 2000u);

    // The drive's values drift; "Refresh Data" takes the catalogue's again.
    sim.SetAttribute(kNode, kMotor, 1, kResistance, FloatBytes(1.0f));
    ASSERT_TRUE(m_Node->OnCommand(ID_REFRESH_MOTOR_DATA));
    EXPECT_EQ(sim.Attribute(kNode, kMotor, 1, kResistance), FloatBytes(14.2f));
    EXPECT_TRUE(Taken().empty());

    // Identification on: the drive reads its encoder, and the catalogue is left alone.
    ASSERT_TRUE(m_Motor->GetAutoMotorIden()->SetAsString("Enabled"));
    EXPECT_EQ(Taken(), (std::vector<Bytes>{{kMotor, kReadEncoderData, 1}}));
    m_Motor->Refresh();
    EXPECT_EQ(m_Motor->GetMotorModel()->GetAsString(), wiresim::MerrixAxisPlay::EncoderMotor().model);
    EXPECT_EQ(sim.Attribute(kNode, kMotor, 1, kResistance), FloatBytes(0.7f));
    {
        ModalScript script;
        script.ExpectMessage(ZRMotorNodeMgrMerrix::kRefreshRefused, IDOK);
        ASSERT_TRUE(m_Node->OnCommand(ID_REFRESH_MOTOR_DATA));
    }
    EXPECT_TRUE(Taken().empty());
    EXPECT_EQ(sim.Attribute(kNode, kMotor, 1, kResistance), FloatBytes(0.7f));

    // Off again: the drive is told.
    ASSERT_TRUE(m_Motor->GetAutoMotorIden()->SetAsString("Disabled"));
    EXPECT_EQ(Taken(), (std::vector<Bytes>{{kMotor, kIdentificationOff, 1}}));

    // A drive without an intelligent encoder refuses the read: said in our words.
    sim.FindPlay<wiresim::MerrixAxisPlay>()->SetNoEncoder(true);
    {
        ModalScript script;
        script.ExpectMessage("Drive was unable to read data from intelligent encoder", IDOK);
        m_Motor->GetAutoMotorIden()->SetAsString("Enabled");
    }

    // The report has the motor's settings and every group of its data.
    std::string report;
    m_Node->DoReport(report);
    for (const char* line : {"Motor Model", "Resistance", "Thermal", "Rth(w-e)"})
        EXPECT_NE(report.find(line), std::string::npos) << line;
}

} // namespace unit_MerrixMotorNodeTest

// The digital I/O, DeviceNet and SERCOS drive nodes of simulated drives: the override window and
// what its rows and its closing write, inputs switched on the drive, the reports, the reduced node of
// a SERCOS drive and the switch between SERCOS and normal operation.
#include "NodeCommands.h"
#include "tests/support/family/DriveScan.h"
#include "tests/support/family/TarvikTraits.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRLongBitField.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/online/ZROnLineNodeMgr.h"
#include "quorvance/shell/QuorvanceTypeIds.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDNetTarvikNodeMgr.h"
#include "quorvance/tarvik/ZRDigInNodeMgrTarvik.h"
#include "quorvance/tarvik/ZRDigInTarvik.h"
#include "quorvance/tarvik/ZRDigOutNodeMgrTarvik.h"
#include "quorvance/tarvik/ZRDigOutTarvik.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/tarvik/ZRFaultsNodeMgr.h"
#include "quorvance/tarvik/ZRMotorNodeMgrTarvik.h"
#include "quorvance/tarvik/ZRSercosDriveNodeMgr.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/TarvikDriveSim.h"
#include "tests/support/wire/TarvikInputsPlay.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace unit_DigitalIoNodesTest {

namespace {

using wiresim::Started;
using wiresim::TarvikDriveSim;
using wiresim::TarvikInputsPlay;

// One word holds both halves of the override: bits 0 to 4 are the modes of the outputs, bits 8 to
// 12 the states they take while overridden. 0x120A therefore means outputs 2 and 4 in override,
// with the states of output 2 and of the relay, the fifth output, on.
constexpr int kOutputOverride = 68;
// One bit for each output, the first in bit 0, so 0x2 is "Output 2".
constexpr int kOutputStates = 119;
constexpr int kProductType = 0;
// The sense is inverted: 1 switches the SERCOS card off, 0 lets it work again.
constexpr int kDisableOptionCard = 260;
constexpr uint32_t kDeviceNet = 0x10;
constexpr uint32_t kEnabledBit = 1u << 23;

// Each test changes the simulated drive, scans it and then looks at the nodes the scan built.
// Whatever decides which nodes appear, such as the product type or a SERCOS card, must be set
// before Scan.
class DigitalIoNodes : public DriveScan<TarvikTraits> {
protected:
    // Scans nodes 1 to last; the drive nodes in node order.
    std::vector<ZRNodeMgr*> Scan(TarvikDriveSim& line, int last = 1) {
        StartScan(line.Path(), 1, last);
        // Not a fatal check, because those can't be used in a function that returns a value. The
        // callers stop the test themselves by asserting the number of drives.
        EXPECT_TRUE(ScanToEnd());
        return DriveNodes();
    }
    // Takes the captions from the tree items and not from the models, so it gives what the
    // workspace shows, in its order.
    std::vector<std::string> ChildTexts(ZRNodeMgr& parent) {
        std::vector<std::string> texts;
        for (ZRTreeItem* item : m_View->Children(parent.GetNode()))
            texts.push_back(m_View->ItemText(item));
        return texts;
    }
};

// Reads the properties of this one group; the tests reach nested groups through GetGroups.
std::vector<std::string> Names(ZRPropertyGroup& group) {
    std::vector<std::string> names;
    for (ZRAttribute* attribute : group.GetProperties())
        names.push_back(attribute->GetName());
    return names;
}

// Follows the override word on the drive through opening, mode requests, toggles and both ways of
// closing. Each expected value builds on the one before, so a step added or moved changes the
// numbers after it.
TEST_F(DigitalIoNodes, OverrideWindowTakesOutputsOverAndItsClosingGivesThemBack) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1});
    std::vector<ZRNodeMgr*> drives = Scan(line);
    ASSERT_EQ(drives.size(), 1u);
    auto* node = ChildOf<ZRDigOutNodeMgrTarvik>(*drives[0]);
    ASSERT_NE(node, nullptr);
    ZRDigOutTarvik* block = node->GetBlock();
    // "Output 2" is on when the window opens.
    line.SetValue(1, kOutputStates, 0, 0x2);
    // Brings the block up to date with the simulated drive, since the first mode request below is
    // expected to start from this state.
    ASSERT_TRUE(block->GetOutputState(1)->Refresh(true));

    node->DoCommand(ID_OVERRIDE_OUTPUTS);
    ZRPropertiesView* view = node->GetOverrideView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->m_pPropertiesGrid, nullptr);
    ASSERT_NE(view->m_pServicesGrid, nullptr);
    ASSERT_NE(view->m_pStatusGrid, nullptr);
    EXPECT_EQ(view->m_pPropertiesGrid->GetRows().size(), 5u);
    EXPECT_EQ(view->m_pServicesGrid->GetRows().size(), 7u);
    EXPECT_EQ(view->m_pStatusGrid->GetRows().size(), 5u);
    int index = -1;
    // FindIcon hands back the window's index through its second argument, and GetPropsFrame takes
    // that index. The frame is kept because it is closed by hand further down.
    ASSERT_TRUE(node->FindIcon(268, index));
    CSizableChildFrame* frame = node->GetPropsFrame(index);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle().toStdString(),
              drives[0]->GetModel()->GetName().GetValue() + " - Override Outputs");
    // Asked again: the same window.
    node->DoCommand(ID_OVERRIDE_OUTPUTS);
    EXPECT_EQ(node->GetOverrideView(), view);

    // Into override starting from the output's state: state bit 9, then mode bit 1.
    ASSERT_TRUE(block->GetModeRequest(1)->SetValue(true));
    EXPECT_EQ(line.Value(1, kOutputOverride), 0x202u);
    // "Output 4" was off when taken over, so only its mode bit 3 is added: 0x202 + 0x008 = 0x20A.
    ASSERT_TRUE(block->GetModeRequest(3)->SetValue(true));
    EXPECT_EQ(line.Value(1, kOutputOverride), 0x20Au);
    // The toggles change the override states whatever the mode.
    node->DoCommand(ID_TOGGLE_RELAY);
    // The relay's state is bit 12, which adds 0x1000. Its mode bit 4 stays clear, so the state
    // changes without the relay being overridden.
    EXPECT_EQ(line.Value(1, kOutputOverride), 0x120Au);
    node->DoCommand(ID_TURN_ALL_ON);
    // All five state bits come on, 0x1F00, and the modes in the low byte remain 0x0A.
    EXPECT_EQ(line.Value(1, kOutputOverride), 0x1F0Au);
    node->DoCommand(ID_TURN_ALL_OFF);
    EXPECT_EQ(line.Value(1, kOutputOverride), 0x000Au);
    node->DoCommand(ID_TOGGLE_OUTPUT_1);
    // Bit 8 is the state of "Output 1", which isn't in override either.
    EXPECT_EQ(line.Value(1, kOutputOverride), 0x010Au);

    frame->close();
    // Runs the events the closing may have posted before the view is looked up and the drive's
    // word is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(node->GetOverrideView(), nullptr);
    // Every output back to normal; the override states stay as set.
    EXPECT_EQ(line.Value(1, kOutputOverride), 0x0100u);
    // The word on the drive can't show a request left true in the block, so the requests are
    // checked as well.
    for (int k = 0; k < ZRDigOutTarvik::kOutputs; ++k)
        EXPECT_FALSE(block->GetModeRequest(k)->GetValue()) << k;

    // Open again on a drive still in override: the window starts from the drive's modes.
    line.SetValue(1, kOutputOverride, 0, 0x4);
    // GetMode holds what the drive reports and GetModeRequest what the window asks for. The read
    // puts the drive's bit 2 into the first, and opening the window has to carry it over to the
    // second.
    ASSERT_TRUE(block->GetMode(2)->Refresh(true));
    node->DoCommand(ID_OVERRIDE_OUTPUTS);
    ASSERT_NE(node->GetOverrideView(), nullptr);
    EXPECT_TRUE(block->GetModeRequest(2)->GetValue());

    // Closed with the node's windows (Close All, the drive leaving), it gives the outputs back too.
    node->CloseWindows();
    EXPECT_EQ(node->GetOverrideView(), nullptr);
    // Zero this time, not 0x0100: setting the word to 0x4 above replaced all of it, so no override
    // state was left to keep.
    EXPECT_EQ(line.Value(1, kOutputOverride), 0x0000u);
    EXPECT_FALSE(block->GetModeRequest(2)->GetValue());
    // Qt holds deferred deletes back until control returns to an event loop, and none is running
    // here. Sending them now lets windows queued for deletion go while the fixture and the
    // simulator still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(DigitalIoNodes, InputsSwitchedOnTheDriveShowAndReportsListTheFunctions) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1});
    std::vector<ZRNodeMgr*> drives = Scan(line);
    ASSERT_EQ(drives.size(), 1u);
    auto* inputNode = ChildOf<ZRDigInNodeMgrTarvik>(*drives[0]);
    auto* outputNode = ChildOf<ZRDigOutNodeMgrTarvik>(*drives[0]);
    ASSERT_NE(inputNode, nullptr);
    ASSERT_NE(outputNode, nullptr);
    // A drive without DeviceNet has no DeviceNet node.
    EXPECT_EQ(ChildOf<ZRDNetTarvikNodeMgr>(*drives[0]), nullptr);
    EXPECT_EQ(Names(inputNode->GetStatuses()).size(), 8u);

    ZRDigInTarvik* inputs = inputNode->GetBlock();
    auto* play = line.FindPlay<TarvikInputsPlay>();
    ASSERT_NE(play, nullptr);
    // The simulator counts inputs from 1 and the block from 0, so inputs 3 and 8 are expected at
    // indexes 2 and 7. The loop reads all the inputs, which also shows that the others stayed off.
    play->SetInput(1, 3, true);
    play->SetInput(1, 8, true);
    for (int i = 0; i < ZRDigInTarvik::kInputs; ++i) {
        ASSERT_TRUE(inputs->GetInputState(i)->Refresh(true));
        EXPECT_EQ(inputs->GetInputState(i)->GetValue(), i == 2 || i == 7) << i;
    }
    play->SetInput(1, 3, false);
    ASSERT_TRUE(inputs->GetInputState(2)->Refresh(true));
    EXPECT_FALSE(inputs->GetInputState(2)->GetValue());

    ZRDigOutTarvik* outputs = outputNode->GetBlock();
    // Two functions on one output: 0x80000000 is Ready and 0x40000000 is Brake. The report lists
    // the lower bit first, so Brake stands above Ready. The cast is there because the constant
    // doesn't fit a signed 32-bit value.
    ASSERT_TRUE(outputs->GetOutput(0)->SetValue(static_cast<int32_t>(0xC0000000)));
    std::string text;
    outputNode->DoReport(text);
    EXPECT_NE(text.find("   Digital Outputs:\r\n      Output 1:\r\n         Brake\r\n         Ready\r\n"
                        "      Output 2:\r\n         Unassigned\r\n"),
              std::string::npos)
        << text;
    // Emptied so that the search below sees the input report alone.
    text.clear();
    // The same top bit that means Ready on an output means Drive Enable on an input.
    ASSERT_TRUE(inputs->GetInput(0)->SetValue(static_cast<int32_t>(0x80000000)));
    inputNode->DoReport(text);
    EXPECT_NE(text.find("   Digital Inputs:\r\n      Input 1:\r\n         Drive Enable\r\n"),
              std::string::npos)
        << text;
}

TEST_F(DigitalIoNodes, DeviceNetDriveShowsItsNodeWithTheSoftwareInputs) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1});
    // Set before the scan, which decides on the DeviceNet node. The bit is added to the value
    // already there, so the rest of the product type is unchanged.
    line.SetValue(1, kProductType, 0, line.Value(1, kProductType) | kDeviceNet);
    std::vector<ZRNodeMgr*> drives = Scan(line);
    ASSERT_EQ(drives.size(), 1u);
    auto* node = ChildOf<ZRDNetTarvikNodeMgr>(*drives[0]);
    ASSERT_NE(node, nullptr);
    node->ShowProperties();
    ZRPropertiesView* view = node->GetPropsView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_pServicesGrid, nullptr);
    ASSERT_NE(view->m_pStatusGrid, nullptr);
    ASSERT_EQ(node->GetStatuses().GetGroups().size(), 1u);
    ZRPropertyGroup* inputs = *node->GetStatuses().GetGroups().begin();
    EXPECT_EQ(inputs->GetName(), "Software Input");
    std::vector<std::string> names = Names(*inputs);
    // Fatal, because front and back of an empty list are undefined.
    ASSERT_EQ(names.size(), 22u);
    EXPECT_EQ(names.front(), "Disable Serial");
    EXPECT_EQ(names.back(), "Enable Drive");
}

// The order is the point here: the motor node is initialized before the SERCOS drive node, and the
// drive's menu must still hold its own commands. Both nodes are built by hand on a normal drive,
// as a scan would choose the order itself.
TEST_F(DigitalIoNodes, SercosDriveMenuIsWholeWhenAChildFilledTheResourceFirst) {
    Started<TarvikDriveSim> line(std::set<uint8_t>{1});
    std::vector<ZRNodeMgr*> drives = Scan(line);
    ASSERT_EQ(drives.size(), 1u);
    auto* drive = static_cast<ZRDrive*>(drives[0]->GetModel());
    // A SERCOS motor node fills its place of the SERCOS resource before any SERCOS drive node.
    ZRTreeItem* motorItem = m_View->InsertItem("Motor", drives[0]->GetNode());
    // The last argument makes it the SERCOS form of the node. The node is handed to its tree item
    // by SetItemData and isn't deleted here.
    auto* motorNode = new ZRMotorNodeMgrTarvik(drive->GetMotor(), motorItem, m_View.get(), true);
    m_View->SetItemData(motorItem, motorNode);
    motorNode->Initialize();
    ZRTreeItem* item = m_View->InsertItem("SERCOS", m_RootItem);
    auto* sercos = new ZRSercosDriveNodeMgr(drive, item, m_View.get());
    m_View->SetItemData(item, sercos);
    sercos->Initialize();
    const std::vector<unsigned> ids = MenuIds(*sercos);
    for (unsigned id : {ID_UPGRADE_FIRMWARE, ID_DEACTIVATE_SERCOS_NODE, ID_PROPERTIES, ID_CLEAR_FAULTS})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    // Compared as a whole list, so a drive command that strayed into the motor's menu would show.
    EXPECT_EQ(MenuIds(*motorNode), (std::vector<unsigned>{ID_PROPERTIES, ID_REFRESH_MOTOR_DATA}));
}

// Goes through a full round: a SERCOS drive is found with its reduced tree, deactivated, found as
// a normal drive, refused activation while enabled, then activated again. Each stage starts from
// the drive state the one before it left.
TEST_F(DigitalIoNodes, SercosDriveShowsItsReducedNodeAndSwitchesBackToNormal) {
    FakeClock fast{200};
    Started<TarvikDriveSim> line(std::set<uint8_t>{1, 2});
    auto* play = line.FindPlay<TarvikInputsPlay>();
    ASSERT_NE(play, nullptr);
    // Only node 2 gets the card, and before the scan. Node 1 stays a normal drive, so one scan has
    // to choose a different node class for each.
    play->AddSercosCard(2);
    std::vector<ZRNodeMgr*> drives = Scan(line, 2);
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_NE(dynamic_cast<ZRDriveNodeMgr*>(drives[0]), nullptr);
    auto* sercos = dynamic_cast<ZRSercosDriveNodeMgr*>(drives[1]);
    ASSERT_NE(sercos, nullptr);

    // The reduced tree, of the nodes the program has.
    const std::pair<int32_t, const char*> children[] = {
        {tarvik::kMotorType, "Motor"},   {tarvik::kDigInType, "Digital Inputs"},
        {kMonitorType, "Monitor"},       {tarvik::kScopeType, "Oscilloscope"},
        {tarvik::kFaultsType, "Faults"}, {tarvik::kServiceInfoType, "Service Info"}};
    // The expected tree is built from the registry: a child counts only if a node is registered
    // for its type. The monitor is exempt from that lookup and is expected regardless.
    std::vector<std::string> expected;
    for (const auto& [type, text] : children)
        if (type == kMonitorType || ZRFamilyRegistry::Instance().FindNode(type))
            expected.push_back(text);
    EXPECT_EQ(ChildTexts(*sercos), expected);

    auto* inputs = ChildOf<ZRDigInNodeMgrTarvik>(*sercos);
    ASSERT_NE(inputs, nullptr);
    EXPECT_EQ(
        Names(inputs->GetStatuses()),
        (std::vector<std::string>{"Drive Enable (if assigned)", "Home Sensor", "Registration Sensor 1",
                                  "Registration Sensor 2", "Positive Overtravel", "Negative Overtravel"}));
    // The restricted first input only.
    ASSERT_EQ(inputs->GetBlock()->GetSercosInput()->GetStrings().size(), 2u);
    // Motor and faults in their reduced forms: "Refresh Data" alone, the velocity-error limits alone.
    auto* motorNode = ChildOf<ZRMotorNodeMgrTarvik>(*sercos);
    ASSERT_NE(motorNode, nullptr);
    EXPECT_TRUE(motorNode->IsSercos());
    EXPECT_EQ(MenuIds(*motorNode), (std::vector<unsigned>{ID_PROPERTIES, ID_REFRESH_MOTOR_DATA}));
    auto* faultsNode = ChildOf<ZRFaultsNodeMgr>(*sercos);
    ASSERT_NE(faultsNode, nullptr);
    std::string faults;
    faultsNode->DoReport(faults);
    for (const char* shown : {"Velocity Error Fault Limit", "Velocity Error Fault Time"})
        EXPECT_NE(faults.find(shown), std::string::npos) << shown << "\n" << faults;
    // "Following Error" is searched as a part of the text, so it rules out "Following Error Time"
    // along with any other entry containing it.
    for (const char* left : {"User Current Fault", "User Velocity Fault", "Following Error"})
        EXPECT_EQ(faults.find(left), std::string::npos) << left << "\n" << faults;

    ZRPropertyGroup* monitor = sercos->GetMonitorTree();
    ASSERT_NE(monitor, nullptr);
    std::vector<std::string> groups;
    for (ZRPropertyGroup* group : monitor->GetGroups()) {
        groups.push_back(group->GetName());
        // This check runs only if the group is met; the comparison of all group names after the
        // loop makes sure that it was.
        if (group->GetName() == "Current Signals") {
            EXPECT_EQ(group->GetProperties().size(), 8u);
        }
    }
    EXPECT_EQ(groups,
              (std::vector<std::string>{"Drive Status", "Position Signals", "Velocity Signals",
                                        "Current Signals", "Encoders", "Digital Inputs", "Digital Outputs"}));
    auto* drive = static_cast<ZRDrive*>(sercos->GetModel());
    EXPECT_EQ(drive->GetDigOut()->GetOutputState(4)->GetName(), "Brake");

    // Deactivate: confirmed, the card is disabled, the drive reset and found again as a normal drive.
    {
        ModalScript script;
        script.ExpectMessage("reset the drive as a NON-SERCOS drive", platform::core::IDOK);
        sercos->OnCommand(ID_DEACTIVATE_SERCOS_NODE);
        // Events are run until the scripted message has been answered, for at most 20 seconds.
        // Only then is the scan followed to its end, since the reset comes after the confirmation.
        ASSERT_TRUE(RunEventsUntil([&] { return script.Remaining() == 0; }, std::chrono::seconds(20)));
        ASSERT_TRUE(ScanToEnd());
    }
    EXPECT_EQ(line.Value(2, kDisableOptionCard), 1u);
    EXPECT_FALSE(play->IsSercos(2));
    // Fetched again because the drive was found anew. The pointers taken from the earlier scan,
    // such as sercos, inputs and drive, aren't used past this point.
    drives = DriveNodes();
    ASSERT_EQ(drives.size(), 2u);
    auto* normal = dynamic_cast<ZRDriveNodeMgr*>(drives[1]);
    ASSERT_NE(normal, nullptr);

    // Activation is refused while the drive is enabled ...
    line.SetValue(2, tarvik::param::kDriveStatus, 0, kEnabledBit);
    {
        ModalScript script;
        script.ExpectMessage("Can't activate SERCOS while drive is enabled", platform::core::IDOK);
        // The test makes no Refresh after setting the status, so the program has to pick up the
        // enabled bit by itself. A refusal brings no reset, so no scan is awaited and the normal
        // node can be used again below.
        normal->OnCommand(ID_SERCOS_ACTIVATION);
        ASSERT_TRUE(RunEventsUntil([&] { return script.Remaining() == 0; }, std::chrono::seconds(20)));
    }
    EXPECT_EQ(line.Value(2, kDisableOptionCard), 1u);
    // ... and turns the card back on when it is not.
    line.SetValue(2, tarvik::param::kDriveStatus, 0, 0);
    {
        ModalScript script;
        script.ExpectMessage("reset the drive as a SERCOS drive", platform::core::IDOK);
        normal->OnCommand(ID_SERCOS_ACTIVATION);
        ASSERT_TRUE(RunEventsUntil([&] { return script.Remaining() == 0; }, std::chrono::seconds(20)));
        ASSERT_TRUE(ScanToEnd());
    }
    EXPECT_EQ(line.Value(2, kDisableOptionCard), 0u);
    EXPECT_TRUE(play->IsSercos(2));
    // The nodes are taken afresh once more, and the class found at node 2 shows that the drive
    // came back as a SERCOS drive.
    drives = DriveNodes();
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_NE(dynamic_cast<ZRSercosDriveNodeMgr*>(drives[1]), nullptr);
}

} // namespace

} // namespace unit_DigitalIoNodesTest

/*
 * Gives a SERCOS drive its tree node: menu, child nodes, property and status groups, command rows
 * and monitor tree. Initialize registers the menu before selecting it, adds the child nodes, then
 * fills the groups from the drive's attributes. Blocks that the drive lacks come back as null and
 * are either skipped or passed on as null entries. One DriveStatus list feeds both the monitor
 * tree and the status rows of the Monitor child. Commands arrive through the Commands table or
 * through DoCommand, which a child node can also call on this node.
 */
#include "quorvance/tarvik/ZRSercosDriveNodeMgr.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/ui/Menu.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRMonitor.h"
#include "quorvance/shell/ZRMonitorNodeMgr.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikFactoryReset.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/TarvikMonitorTree.h"
#include "quorvance/tarvik/TarvikSercosSwitch.h"
#include "quorvance/tarvik/ZRDigInNodeMgrTarvik.h"
#include "quorvance/tarvik/ZRDigInTarvik.h"
#include "quorvance/tarvik/ZRDigOutTarvik.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZREncodersTarvik.h"
#include "quorvance/tarvik/ZRFaults.h"
#include "quorvance/tarvik/ZRFaultsNodeMgr.h"
#include "quorvance/tarvik/ZRMotorNodeMgrTarvik.h"
#include "quorvance/tarvik/ZRMotorTarvik.h"
#include "quorvance/tarvik/ZRNoxelScope.h"
#include "quorvance/tarvik/ZRServiceInfo.h"
#include "quorvance/tarvik/ZRTuning.h"

using tarvik::Eng;

namespace {

// The place in the menu resource is shared by the whole program, so the first SERCOS drive node
// fills it and later ones leave at the test.
void RegisterSercosMenu() {
    using platform::ui::MenuItem;
    // The child nodes fill their own places of the resource, possibly before this node does.
    if (platform::ui::HasSubMenu(IDR_SERCOS_NODE_MENU, size_t(kSercosDriveSubMenu)))
        return;
    platform::ui::RegisterSubMenu(
        IDR_SERCOS_NODE_MENU, size_t(kSercosDriveSubMenu),
        MenuItem("SercosDrive",
                 {MenuItem(ID_UPGRADE_FIRMWARE, "&Upgrade Firmware..."),
                  MenuItem(ID_DEACTIVATE_SERCOS_NODE, "&Deactivate Sercos..."), MenuItem::Separator(),
                  MenuItem(ID_PROPERTIES, "P&roperties..."),
                  MenuItem("Commands", {MenuItem(ID_CLEAR_FAULTS, "Clear &Faults"),
                                        MenuItem(ID_RESET_DRIVE, "&Reset Drive"),
                                        MenuItem(ID_FACTORY_RESET, "Reset &EEPROM to Factory Settings")})}));
}

// The "Drive Status" group of the monitor tree; the monitor node's status rows show it too.
std::vector<tarvik::MonitorMember> DriveStatus(ZRDrive& d) {
    // Any of these three blocks may be missing. That gives null entries instead of a shorter list,
    // so code that walks the result must test each attribute, as AddBlockNodes does.
    ZRServiceInfo* info = d.GetServiceInfo();
    ZRMotorTarvik* motor = d.GetMotor();
    ZRTuning* tuning = d.GetTuning();
    ZRAttribute* none = nullptr;
    return {d.GetBrake(),
            d.GetBusVoltage(),
            Eng(d.GetCommutationAngle()),
            d.GetDriveEnabled(),
            d.GetDriveTemperature(),
            d.GetFaultState(),
            info ? info->GetFirmwareVersion() : none,
            motor ? motor->GetMotorTemperature() : none,
            tuning ? tuning->GetOperatingMode() : none,
            info ? info->GetPICSNumber() : none};
}

// Has the form that KeptMonitorTree takes as its builder. The caller owns the returned root.
std::unique_ptr<ZRPropertyGroup> BuildSercosMonitorTree(ZRDrive& d, bool engineering) {
    tarvik::MonitorTreeBuilder b(engineering);
    auto root = std::make_unique<ZRPropertyGroup>();
    ZRAttribute* none = nullptr;
    ZRTuning* tuning = d.GetTuning();
    // Calls a getter, given as a member pointer, on the tuning block and yields null when there is
    // none, so the position and velocity groups need no tests of their own.
    auto tune = [tuning](auto getter) -> ZRAttribute* { return tuning ? (tuning->*getter)() : nullptr; };
    b.Group(*root, "Drive Status", DriveStatus(d));
    b.Group(*root, "Position Signals",
            {tune(&ZRTuning::GetPositionCommand), tune(&ZRTuning::GetPositionError),
             tune(&ZRTuning::GetPositionMotorFeedback), d.GetPositionAuxiliaryEncoder()});
    b.Group(*root, "Velocity Signals",
            {tune(&ZRTuning::GetVelocityCommand), tune(&ZRTuning::GetVelocityError),
             tune(&ZRTuning::GetVelocityMotorFeedback)});
    b.Group(*root, "Current Signals", tarvik::CurrentSignals(d));
    // Group returns the new group by reference, which lets the two inputs nest under it. Encoders
    // is created even when the drive has no encoder block, and then nothing is added to it.
    ZRPropertyGroup& encoders = b.Group(*root, "Encoders");
    if (ZREncodersTarvik* e = d.GetEncoders()) {
        // Signals A, B, Z, S1, S2, S3 by index.
        b.Group(encoders, "Motor Input",
                {e->GetPositionMotorFeedback(), e->GetEncoderTemperature(), e->GetMotorSignal(0),
                 e->GetMotorSignal(1), e->GetMotorSignal(2), e->GetMotorSignal(3), e->GetMotorSignal(4),
                 e->GetMotorSignal(5), e->GetThermostat(), Eng(e->GetSine()), Eng(e->GetCosine()),
                 e->GetStartupCommutationComplete()});
        b.Group(encoders, "Auxiliary Input",
                {e->GetPositionAuxiliary(), e->GetAuxSignal(0), e->GetAuxSignal(1), e->GetAuxSignal(2)});
    }
    // Indexes count from 0, so leaving out 4 and 5 drops inputs 5 and 6 and keeps six states.
    // Without an input block the list stays empty and the group is still made.
    std::vector<tarvik::MonitorMember> inputs;
    // Inputs 5 and 6 have no use on a SERCOS drive.
    if (ZRDigInTarvik* digIn = d.GetDigIn())
        for (int i : {0, 1, 2, 3, 6, 7})
            inputs.emplace_back(digIn->GetInputState(i));
    b.Group(*root, "Digital Inputs", inputs);
    ZRBoolAttribute* relay = nullptr;
    if (ZRDigOutTarvik* digOut = d.GetDigOut()) {
        // The last output, at index kOutputs - 1, is the relay; the other outputs are not put in
        // this tree. The rename acts on the output block's own attribute and happens only when the
        // tree is built.
        relay = digOut->GetOutputState(ZRDigOutTarvik::kOutputs - 1);
        // The relay drives the brake on a SERCOS drive: it keeps that name from here on.
        relay->SetName("Brake");
    }
    // Without a digital output block the single entry is null.
    b.Group(*root, "Digital Outputs", {relay ? static_cast<ZRAttribute*>(relay) : none});
    return root;
}

} // namespace

// The base gets the drive as its model, and m_pDrive keeps the same pointer with its full type.
// The node does not own it. It may be null, which Initialize, GetMonitorTree and DoCommand test
// for.
ZRSercosDriveNodeMgr::ZRSercosDriveNodeMgr(ZRDrive* drive, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, drive, view), m_pDrive(drive) {}

// Without a drive this adds nothing: no menu, no children and no groups.
void ZRSercosDriveNodeMgr::Initialize() {
    if (!m_pDrive)
        return;
    // Has to come before SetMenu, which refers to the place filled here.
    RegisterSercosMenu();
    SetMenu(IDR_SERCOS_NODE_MENU, kSercosDriveSubMenu);
    SetViewTitle("%s", &m_pDrive->GetName());
    SetIconID(ZRImages::IDI_DRIVE);
    SetHelpTopic(tarvik::kHelpTopicDrive);
    AddBlockNodes();
    SetHasCommands(true);
    SetPropsHelpTopic(tarvik::kHelpTopicDriveProps);

    ZRDrive& d = *m_pDrive;
    ZRMotorTarvik* motor = d.GetMotor();
    // The group takes the name's text as it is now, whereas the view title above is given the name
    // attribute itself.
    m_Properties.SetName(d.GetName().GetValue());
    // The casts give the list a single element type. With no motor block its two entries are null
    // and the loop drops them.
    for (ZRAttribute* member : {static_cast<ZRAttribute*>(&d.GetName()),
                                motor ? static_cast<ZRAttribute*>(motor->GetAutoMotorIden()) : nullptr,
                                motor ? static_cast<ZRAttribute*>(motor->GetMotorModelAttribute()) : nullptr,
                                static_cast<ZRAttribute*>(d.GetDisplayedUnits())})
        if (member)
            m_Properties.AddProperty(member);
    nodekit::AddSubGroup(m_Properties, "Communications",
                         {d.GetDriveAddress(), d.GetBroadcastAddress(), d.GetBaudRate(), d.GetFrameFormat()})
        .SetCollapsed(true);
    nodekit::AddSubGroup(m_Properties, "Display Precision",
                         {d.GetVelocityPrecision(), d.GetPositionPrecision(), d.GetAccelerationPrecision(),
                          d.GetCurrentPrecision()})
        .SetCollapsed(true);
    nodekit::AddSubGroup(m_Properties, "Motor Encoder Units",
                         {d.GetVelocityLabel(), d.GetVelocityScaleAttribute(), d.GetPositionLabel(),
                          d.GetPositionScaleAttribute(), d.GetAccelerationLabel(),
                          d.GetAccelerationScaleAttribute()})
        .SetCollapsed(true);
    nodekit::AddSubGroup(m_Properties, "Auxiliary Encoder Units",
                         {d.GetAuxEncoderVelocityLabel(), d.GetAuxEncoderVelocityScale(),
                          d.GetAuxEncoderPositionLabel(), d.GetAuxEncoderPositionScale(),
                          d.GetAuxEncoderAccelerationLabel(), d.GetAuxEncoderAccelerationScale()})
        .SetCollapsed(true);
    // There is no null test here, unlike above: these attributes come from the drive itself, not
    // from a block that may be missing.
    for (ZRAttribute* member :
         std::initializer_list<ZRAttribute*>{d.GetDriveEnabled(), d.GetBusPower(), d.GetBusVoltage()})
        m_Statuses.AddProperty(member);
}

// Needs both the tree and this node's own item to hang children on; without either, no child is
// added.
void ZRSercosDriveNodeMgr::AddBlockNodes() {
    if (!m_pTree || !m_pNode)
        return;
    ZRDrive& d = *m_pDrive;
    // One candidate child: the block, and the text and image of its tree item. A null object means
    // that the drive lacks the block.
    struct Block {
        ZRObject* object;
        const char* text;
        int image;
    };
    // The nodes are added in this order. Each block is converted to its ZRObject base, the type
    // that is compared and looked up by class below.
    const Block blocks[] = {
        {static_cast<ZRObject*>(d.GetMotor()), "Motor", ZRImages::kMotor},
        {static_cast<ZRObject*>(d.GetDigIn()), "Digital Inputs", ZRImages::kDigitalInputs},
        {static_cast<ZRObject*>(d.GetMonitor()), "Monitor", ZRImages::kMonitor},
        {static_cast<ZRObject*>(d.GetScope()), "Oscilloscope", ZRImages::kOscilloscope},
        {static_cast<ZRObject*>(d.GetFaults()), "Faults", ZRImages::kFaults},
        {static_cast<ZRObject*>(d.GetServiceInfo()), "Service Info", ZRImages::kServiceInfo},
    };
    const ZRFamilyRegistry& families = ZRFamilyRegistry::Instance();
    for (const Block& block : blocks) {
        // A block that already has a node is passed over, so a repeated call does not add a second
        // one. Past this line block.object is not null, so it cannot match the null getter of a
        // missing block.
        if (!block.object || FindChild(static_cast<ZRMvcModel*>(block.object)))
            continue;
        // The node manager is made by a callback that receives the new tree item. It captures
        // locals by reference, the loop's block included, so it must not be kept for use after
        // this iteration.
        ZRNodeMgr* held = nodekit::AddBlockNode(
            *m_pTree, m_pNode, block.text, block.image, [&](ZRTreeItem* item) -> std::unique_ptr<ZRNodeMgr> {
                // Motor, inputs and faults show their reduced SERCOS forms.
                if (block.object == d.GetMotor())
                    return std::make_unique<ZRMotorNodeMgrTarvik>(d.GetMotor(), item, m_pTree, true);
                if (block.object == d.GetDigIn())
                    return std::make_unique<ZRDigInNodeMgrTarvik>(d.GetDigIn(), item, m_pTree, true);
                if (block.object == d.GetFaults())
                    return std::make_unique<ZRFaultsNodeMgr>(d.GetFaults(), item, m_pTree, true);
                if (block.object == d.GetMonitor())
                    return std::make_unique<ZRMonitorNodeMgr>(block.object, item, m_pTree,
                                                              tarvik::kMonitorSetupName);
                // Only the oscilloscope and the service information get this far. The registry
                // supplies their maker by class; without one the callback returns null.
                if (ZRNodeMaker make = families.FindNode(block.object->GetClass()))
                    return make(block.object, item, m_pTree);
                return nullptr;
            });
        // Existing nodes were skipped above, so this runs only for a Monitor node made in this
        // call and its status rows are not added twice.
        if (held && block.object == d.GetMonitor()) {
            std::vector<tarvik::MonitorMember> status = DriveStatus(d);
            // Members marked with Eng, here the commutation angle, are added only in engineering
            // mode. With the mode off, at most nine of the ten entries remain.
            const bool engineering = tarvik::EngineeringMode();
            for (const tarvik::MonitorMember& member : status)
                if (member.attribute && (engineering || !member.eng))
                    held->GetStatuses().AddProperty(member.attribute);
        }
    }
}

// Passes the slot for the kept tree together with the builder to call when a tree is needed.
// Without a drive the base class answers.
ZRPropertyGroup* ZRSercosDriveNodeMgr::GetMonitorTree() {
    if (!m_pDrive)
        return ZRNodeMgr::GetMonitorTree();
    return tarvik::KeptMonitorTree(m_pMonitorGroup, *m_pDrive, BuildSercosMonitorTree);
}

// Offers the same three commands, under the same ids, as the Commands submenu of the node's menu.
void ZRSercosDriveNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    rows.push_back(std::make_unique<ZRCommandRow>("Clear Faults", ID_CLEAR_FAULTS, this));
    rows.push_back(std::make_unique<ZRCommandRow>("Reset Drive", ID_RESET_DRIVE, this));
    rows.push_back(
        std::make_unique<ZRCommandRow>("Reset EEPROM to Factory Settings", ID_FACTORY_RESET, this));
}

// The table is static: built on the first call and shared by the nodes of this class, so it may
// hold ids and member pointers but nothing that belongs to one node. Ids without a row, such as
// ID_UPGRADE_FIRMWARE and ID_PROPERTIES, are left to the chained TailCommands table.
const platform::ui::CommandTable* ZRSercosDriveNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRSercosDriveNodeMgr>;
    const auto run = &ZRSercosDriveNodeMgr::DoCommand;
    static const platform::ui::CommandTable table{
        {Row(ID_CLEAR_FAULTS, run), Row(ID_DEACTIVATE_SERCOS_NODE, &ZRSercosDriveNodeMgr::OnDeactivateSercos),
         Row(ID_RESET_DRIVE, run), Row(ID_FACTORY_RESET, run)},
        &TailCommands()};
    return &table;
}

// Besides the rows of Commands, ZRServiceInfoNodeMgr::AskDriveNode comes here when this is its
// parent node, with ID_RESET_DRIVE or ID_FACTORY_RESET. Deactivating SERCOS has its own handler
// and is ignored here, like unknown ids.
void ZRSercosDriveNodeMgr::DoCommand(unsigned int id) {
    if (!m_pDrive)
        return;
    switch (id) {
    case ID_RESET_DRIVE:
        m_pDrive->ResetDrive();
        break;
    case ID_FACTORY_RESET:
        OnFactoryReset();
        break;
    case ID_CLEAR_FAULTS:
        m_pDrive->ClearFaults();
        break;
    default:
        break;
    }
}

void ZRSercosDriveNodeMgr::OnDeactivateSercos() {
    // The false asks for SERCOS to be switched off.
    tarvik::PostSercosSwitch(m_pDrive, false);
}

// FactoryReset receives the message box as a function: it chooses the text and the kind of box,
// and the user's answer goes back to it.
void ZRSercosDriveNodeMgr::OnFactoryReset() {
    tarvik::FactoryReset(m_pDrive, [](const std::string& text, unsigned type) {
        return platform::core::MessageBox(text, {}, type);
    });
}

ZRModelDoc* ZRSercosDriveNodeMgr::BuildPropsDoc() {
    return nodekit::NewPropsDoc();
}

void ZRSercosDriveNodeMgr::DefaultAction() {
    ShowProperties();
}

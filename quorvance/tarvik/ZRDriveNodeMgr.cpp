/*
 * Runs a drive's node in the workspace tree: its menu, child nodes, property and status groups,
 * commands, and pasting or dropping another drive onto it. Initialize picks the menu, adds the
 * block nodes, fills the groups and at the end starts observing the drive's host control mode.
 * OnUpdate then carries changes of the drive's name and mode into the node. Menu commands go
 * through the table from Commands(), and several of them meet the panels' commands in DoCommand.
 * Paste and drop both end in Overwrite, which checks the enable state and compatibility before the
 * base class does the copy.
 */
#include "quorvance/tarvik/ZRDriveNodeMgr.h"

#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRModelDoc.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Events.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/QuorvanceTypeIds.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRMonitor.h"
#include "quorvance/shell/ZRMonitorNodeMgr.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "quorvance/shell/ZRReportView.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikFactoryReset.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/TarvikMonitorTree.h"
#include "quorvance/tarvik/TarvikSercosSwitch.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRMotorTarvik.h"
#include "quorvance/tarvik/ZRNoxelDevice.h"
#include "quorvance/tarvik/ZRServiceInfo.h"

#include <initializer_list>
#include <memory>
#include <utility>

using namespace platform::ui::ids;
using platform::core::IDOK;

namespace {

// Shown when Disable Drive is asked for while the drive is offline.
constexpr const char* kDriveNodeMgrOffline = "The Drive is Offline.";
constexpr const char* kEnableActive = "Can't perform paste operation while Enable input active.";

// Gives -1 when the drive has no service info or no size selection, so that IsCompatible can
// compare two drives without testing pointers.
int DriveSizeIndex(ZRDrive* drive) {
    ZRServiceInfo* info = drive->GetServiceInfo();
    ZRIndexSelection* size = info ? info->GetDriveSize() : nullptr;
    return size ? static_cast<int>(size->GetValue()) : -1;
}

// Builds the context menu of a drive node. The Sercos variant differs only by one more separator
// and entry at the end of the Commands submenu.
platform::ui::MenuItem DriveMenu(const char* name, bool sercos) {
    using platform::ui::MenuItem;
    std::vector<MenuItem> commands{MenuItem(ID_VELOCITY_PANEL, "&Velocity Control Panel..."),
                                   MenuItem(ID_CURRENT_PANEL, "&Current Control Panel..."),
                                   MenuItem(ID_INDEXING_PANEL, "&Indexing Control Panel..."),
                                   MenuItem::Separator(),
                                   MenuItem(ID_CLEAR_FAULTS, "Clear &Faults"),
                                   MenuItem(ID_RESET_DRIVE, "&Reset Drive"),
                                   MenuItem(ID_FACTORY_RESET, "Reset &EEPROM to Factory Settings")};
    // Has to come before the return below, which moves the list into the submenu.
    if (sercos)
        commands.insert(commands.end(),
                        {MenuItem::Separator(), MenuItem(ID_SERCOS_ACTIVATION, "&Sercos Activation...")});
    return MenuItem(
        name, {MenuItem(ID_EDIT_CUT, "Cu&t"), MenuItem(ID_EDIT_COPY, "&Copy"),
               MenuItem(ID_EDIT_PASTE, "&Paste"), MenuItem(ID_EDIT_CLEAR, "&Delete"), MenuItem::Separator(),
               MenuItem(ID_DRIVE_REPORT, "Drive &Report"), MenuItem(ID_EXPORT, "E&xport"),
               MenuItem(ID_COPY_TO_OFFLINE, "Copy to &Offline and Save"), MenuItem::Separator(),
               MenuItem(ID_ENABLE_DRIVE, "&Enable Drive"),
               MenuItem(ID_UPGRADE_FIRMWARE, "&Upgrade Firmware..."), MenuItem::Separator(),
               MenuItem(ID_PROPERTIES, "P&roperties..."), MenuItem("Commands", std::move(commands))});
}

// Reached from SelectMenu for every drive node that is set up, though the menus need registering
// just once.
void RegisterDriveMenus() {
    // The Sercos menu is registered last, so finding it means both are there.
    if (platform::ui::HasSubMenu(IDR_OFFLINE_ROOT_MENU, size_t(kSercosCapableDriveSubMenu)))
        return;
    platform::ui::RegisterSubMenu(IDR_OFFLINE_ROOT_MENU, kDriveSubMenu, DriveMenu("Drive", false));
    platform::ui::RegisterSubMenu(IDR_OFFLINE_ROOT_MENU, kSercosCapableDriveSubMenu,
                                  DriveMenu("SercosDrive", true));
}

} // namespace

// Only stores the drive. The work that needs a live drive and tree waits for Initialize.
ZRDriveNodeMgr::ZRDriveNodeMgr(ZRDrive* drive, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, drive, view), m_pDrive(drive) {}

ZRDriveNodeMgr::~ZRDriveNodeMgr() {
    // Without this the host mode would go on notifying a destroyed node. The pointer is null if
    // Initialize did not get that far or if the mode was destroyed first, and then there is
    // nothing to detach from.
    if (m_pObservedHostMode)
        m_pObservedHostMode->RemoveObserver(this);
}

bool ZRDriveNodeMgr::IsOnLine() const {
    return nodekit::IsOnLine(m_pDrive);
}

// Decides by the drive's class, not by its product type flags. A node without a drive counts as
// not indexing.
bool ZRDriveNodeMgr::IsIndexing() const {
    return m_pDrive && m_pDrive->GetClass() == tarvik::kIndexingDriveType;
}

// ---- Set-up

void ZRDriveNodeMgr::Initialize() {
    // Without a drive the node stays bare: no menu, groups or observer.
    if (!m_pDrive)
        return;
    SelectMenu();
    SetViewTitle("%s", &m_pDrive->GetName());
    SetIconID(ZRImages::IDI_DRIVE);
    SetHelpTopic(tarvik::kHelpTopicDrive);
    AddBlockNodes();
    // A drive found in a control-panel mode gets its window back.
    ZRIndexSelection* hostMode = m_pDrive->GetHostControlMode();
    // The mode is refreshed before it is read, because the value decides whether a panel window
    // opens.
    hostMode->Refresh(false);
    const long mode = hostMode->GetValue();
    if (mode == kModeVelocityPanel || mode == kModeCurrentPanel || mode == kModeIndexingPanel)
        OpenControlPanel(mode);
    // Further set-up that does not depend on the mode found above.
    SetHasCommands(true);
    SetPropsHelpTopic(tarvik::kHelpTopicDriveProps);
    BuildPropertyGroups();
    BuildStatusGroup();
    // Observing starts after the refresh and the opening of a panel, so those steps do not come
    // back through this registration as a mode change.
    hostMode->AddObserver(this);
    // Kept apart from m_pDrive so that the destructor and OnUpdate can detach from the mode
    // without going through the drive.
    m_pObservedHostMode = hostMode;
}

void ZRDriveNodeMgr::SelectMenu() {
    RegisterDriveMenus();
    ZRUlongAttribute* sercos = m_pDrive->GetSercosCapable();
    bool capable = false;
    // The attribute is refreshed and read only on a drive that supports it; any other drive gets
    // the plain menu.
    if (sercos->IsSupported()) {
        sercos->Refresh(false);
        // Only the value 1 counts as capable.
        capable = sercos->GetValue() == 1;
    }
    SetMenu(IDR_OFFLINE_ROOT_MENU, capable ? kSercosCapableDriveSubMenu : kDriveSubMenu);
}

// Adds one child node for each block the drive has. Blocks that already have a node are skipped,
// so a second call adds just what is missing.
void ZRDriveNodeMgr::AddBlockNodes() {
    if (!m_pTree || !m_pNode)
        return;
    ZRDrive* d = m_pDrive;
    // DeviceNet is decided by the product type flag, even if the drive has a DeviceNet child
    // object.
    const bool deviceNet = (d->GetProductType() & ZRDrive::kDeviceNetPresent) != 0;
    struct Block {
        int32_t type;
        const char* text;
        int image;
    };
    // The table order is the order in which the nodes are added. Mode Configuration stands twice
    // because standard and indexing drives keep their modes in different types; a type the drive
    // lacks is passed over.
    static constexpr Block kBlocks[] = {
        {tarvik::kOperModesType, "Mode Configuration", ZRImages::kModeConfiguration},
        {tarvik::kOperModesIndexingType, "Mode Configuration", ZRImages::kModeConfiguration},
        {tarvik::kMotorType, "Motor", ZRImages::kMotor},
        {tarvik::kTuningType, "Tuning", ZRImages::kTuning},
        {tarvik::kEncodersType, "Encoders", ZRImages::kEncoders},
        {tarvik::kDigInType, "Digital Inputs", ZRImages::kDigitalInputs},
        {tarvik::kDigOutType, "Digital Outputs", ZRImages::kDigitalOutputs},
        {tarvik::kAnalogOutType, "Analog Outputs", ZRImages::kAnalogOutputs},
        {kMonitorType, "Monitor", ZRImages::kMonitor},
        {tarvik::kScopeType, "Oscilloscope", ZRImages::kOscilloscope},
        {tarvik::kFaultsType, "Faults", ZRImages::kFaults},
        {tarvik::kDeviceNetType, "DeviceNet", ZRImages::kDeviceNet},
        {tarvik::kServiceInfoType, "Service Info", ZRImages::kServiceInfo},
    };
    // Gives the first child of the type, or null when the drive has none.
    const auto find = [d](int32_t type) -> ZRObject* {
        // The monitor is the drive's own, not one of its stored children.
        if (type == kMonitorType)
            return d->GetMonitor();
        for (ZRObject* child : d->GetChildren())
            if (child->GetClass() == type)
                return child;
        return nullptr;
    };
    const ZRFamilyRegistry& families = ZRFamilyRegistry::Instance();
    for (const Block& block : kBlocks) {
        if (block.type == tarvik::kDeviceNetType && !deviceNet)
            continue;
        ZRObject* object = find(block.type);
        // A missing block and one already in the tree are treated alike: neither gets a node.
        if (!object || FindChild(static_cast<ZRMvcModel*>(object)))
            continue;
        // An empty maker means that no node type is registered for this block, and the block is
        // left out unless it is the monitor.
        ZRNodeMaker make = families.FindNode(block.type);
        // The monitor's node is the drive's own until the family registers one.
        if (!make && block.type != kMonitorType)
            continue;
        nodekit::AddBlockNode(
            *m_pTree, m_pNode, block.text, block.image, [&](ZRTreeItem* item) -> std::unique_ptr<ZRNodeMgr> {
                // A registered maker wins over the built-in monitor node.
                if (make)
                    return make(object, item, m_pTree);
                return std::make_unique<ZRMonitorNodeMgr>(object, item, m_pTree, tarvik::kMonitorSetupName);
            });
    }
}

// Fills the property groups from the drive's attributes. The order of the calls is the order in
// which the groups and their members are added.
void ZRDriveNodeMgr::BuildPropertyGroups() {
    ZRDrive* d = m_pDrive;
    // The motor may be null; its two entries below are then null as well and the loop leaves them
    // out.
    ZRMotorTarvik* motor = d->GetMotor();
    // This caption is a copy of the name, so OnUpdate and OnDriveReport set it again later.
    m_Properties.SetName(d->GetName().GetValue());
    for (ZRAttribute* member : {static_cast<ZRAttribute*>(&d->GetName()),
                                motor ? static_cast<ZRAttribute*>(motor->GetAutoMotorIden()) : nullptr,
                                motor ? static_cast<ZRAttribute*>(motor->GetMotorModel()) : nullptr,
                                static_cast<ZRAttribute*>(d->GetMotorForwardDir()),
                                static_cast<ZRAttribute*>(d->GetDisplayedUnits())})
        if (member)
            m_Properties.AddProperty(member);
    nodekit::AddSubGroup(m_Properties, "Operation Modes", {d->GetOperationMode(), d->GetOperModeOverride()});
    nodekit::AddSubGroup(m_Properties, "Machine Cycle",
                         {d->GetSingleTurnAbsolute(), d->GetPositionRollover(), d->GetPositionRolloverCopy(),
                          d->GetSize(), d->GetSizeCopy()});
    nodekit::AddSubGroup(
        m_Properties, "Communications",
        {d->GetDriveAddress(), d->GetBroadcastAddress(), d->GetBaudRate(), d->GetFrameFormat()});
    nodekit::AddSubGroup(m_Properties, "Current Limits", {d->GetPositive(), d->GetNegative()});
    // The class is checked once, while the groups are built; a standard drive has no Position
    // Limits group.
    if (IsIndexing())
        nodekit::AddSubGroup(m_Properties, "Position Limits",
                             {d->GetPositiveDecelDistance(), d->GetNegativeDecelDistance(),
                              d->GetEnableSoftLimits(), d->GetPositiveSoftLimit(),
                              d->GetNegativeSoftLimit()});
    nodekit::AddSubGroup(m_Properties, "Speed Functions",
                         {d->GetZeroSpeed(), d->GetSpeedWindow(), d->GetUpToSpeed()});
    nodekit::AddSubGroup(m_Properties, "Position Functions",
                         {d->GetInPositionSize(), d->GetInPositionTime(), d->GetPosnCompare1Polarity(),
                          d->GetPosnCompare1Type(), d->GetPosnCompare1(), d->GetPosnCompare1Max(),
                          d->GetPosnCompare2Polarity(), d->GetPosnCompare2Type(), d->GetPosnCompare2(),
                          d->GetPosnCompare2Max()});
    nodekit::AddSubGroup(m_Properties, "Display Precision",
                         {d->GetVelocityPrecision(), d->GetPositionPrecision(), d->GetAccelerationPrecision(),
                          d->GetCurrentPrecision()});
    nodekit::AddSubGroup(m_Properties, "Motor Encoder Units",
                         {d->GetVelocityLabel(), d->GetVelocityScaleAttribute(), d->GetPositionLabel(),
                          d->GetPositionScaleAttribute(), d->GetAccelerationLabel(),
                          d->GetAccelerationScaleAttribute()});
    nodekit::AddSubGroup(m_Properties, "Auxiliary Encoder Units",
                         {d->GetAuxEncoderVelocityLabel(), d->GetAuxEncoderVelocityScale(),
                          d->GetAuxEncoderPositionLabel(), d->GetAuxEncoderPositionScale(),
                          d->GetAuxEncoderAccelerationLabel(), d->GetAuxEncoderAccelerationScale()});
}

void ZRDriveNodeMgr::BuildStatusGroup() {
    ZRDrive* d = m_pDrive;
    // The list type is spelled out because the getters may return different attribute classes, and
    // a plain braced list could not settle on one element type.
    for (ZRAttribute* member : std::initializer_list<ZRAttribute*>{
             d->GetDriveEnabled(), d->GetInPosition(), d->GetInPositionWindow(), d->GetUpToSpeedStatus(),
             d->GetInSpeedWindow(), d->GetZeroSpeedStatus(), d->GetPosCurrentLimit(), d->GetNegCurrentLimit(),
             d->GetBusPower(), d->GetBusVoltage()})
        m_Statuses.AddProperty(member);
}

// ---- Windows and rows

void ZRDriveNodeMgr::DefaultAction() {
    ShowProperties();
}

ZRModelDoc* ZRDriveNodeMgr::BuildPropsDoc() {
    return nodekit::NewPropsDoc();
}

// Each row carries its command ID and this node as the target, so IDs added here need a case in
// both IsCommandEnabled and DoCommand.
void ZRDriveNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    const auto add = [&](const char* caption, unsigned id) {
        rows.push_back(std::make_unique<ZRCommandRow>(caption, id, this));
    };
    add("Velocity Control Panel...", ID_VELOCITY_PANEL);
    add("Current Control Panel...", ID_CURRENT_PANEL);
    // The row is left out for a standard drive, whereas the menu keeps the entry and has
    // OnUpdateIndexing disable it.
    if (IsIndexing())
        add("Indexing Control Panel...", ID_INDEXING_PANEL);
    add("Clear Faults", ID_CLEAR_FAULTS);
    add("Reset Drive", ID_RESET_DRIVE);
    add("Reset EEPROM to Factory Settings", ID_FACTORY_RESET);
}

// ---- Commands

const platform::ui::CommandTable* ZRDriveNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRDriveNodeMgr>;
    // The drive commands run through DoCommand, which the panels' command rows reach as well.
    const auto run = &ZRDriveNodeMgr::DoCommand;
    // Static, so the table is built on the first call and shared by all drive nodes. That works
    // because the rows hold member function pointers and nothing of a particular node. IDs not
    // listed here are left to TailCommands().
    static const platform::ui::CommandTable table{
        {Row(ID_VELOCITY_PANEL, run), Row(ID_CURRENT_PANEL, run),
         Row(ID_INDEXING_PANEL, run, &ZRDriveNodeMgr::OnUpdateIndexing),
         Row(ID_CLEAR_FAULTS, run, &ZRDriveNodeMgr::OnUpdateOnLine),
         Row(ID_RESET_DRIVE, run, &ZRDriveNodeMgr::OnUpdateOnLine),
         Row(ID_FACTORY_RESET, run, &ZRDriveNodeMgr::OnUpdateOnLine),
         Row(ID_SERCOS_ACTIVATION, &ZRDriveNodeMgr::OnSercosActivation, &ZRDriveNodeMgr::OnUpdateOnLine),
         Row(ID_DRIVE_REPORT, &ZRDriveNodeMgr::OnDriveReport), Row(ID_EXPORT, &ZRDriveNodeMgr::OnExport),
         Row(ID_COPY_TO_OFFLINE, &ZRDriveNodeMgr::OnCopyToOffline, &ZRDriveNodeMgr::OnUpdateOnLine),
         // The application loads the firmware; the node only says whether its drive can take one.
         Row(ID_UPGRADE_FIRMWARE, nullptr, &ZRDriveNodeMgr::OnUpdateOnLine),
         Row(ID_EDIT_COPY, &ZRDriveNodeMgr::OnCopy),
         Row(ID_EDIT_CUT, &ZRDriveNodeMgr::OnCut, &ZRDriveNodeMgr::OnUpdateOffLine),
         Row(ID_EDIT_CLEAR, &ZRDriveNodeMgr::OnDelete, &ZRDriveNodeMgr::OnUpdateOffLine),
         Row(ID_EDIT_PASTE, &ZRDriveNodeMgr::OnPaste, &ZRDriveNodeMgr::OnUpdatePaste)},
        &TailCommands()};
    return &table;
}

// Answers by ID what the OnUpdate handlers answer for the menu, so a changed condition belongs in
// both places. An ID not listed, such as the Sercos activation, is reported as disabled.
bool ZRDriveNodeMgr::IsCommandEnabled(unsigned int id) {
    switch (id) {
    case ID_VELOCITY_PANEL:
    case ID_CURRENT_PANEL:
        return true;
    case ID_INDEXING_PANEL:
        return IsIndexing();
    case ID_RESET_DRIVE:
    case ID_FACTORY_RESET:
    case ID_CLEAR_FAULTS:
        return IsOnLine();
    default:
        return false;
    }
}

void ZRDriveNodeMgr::OnUpdateOnLine(platform::ui::CommandState& state) {
    state.enabled = IsOnLine();
}

// Cut and Delete use this, since they take the drive out of the file.
void ZRDriveNodeMgr::OnUpdateOffLine(platform::ui::CommandState& state) {
    state.enabled = !IsOnLine();
}

void ZRDriveNodeMgr::OnUpdateIndexing(platform::ui::CommandState& state) {
    state.enabled = IsIndexing();
}

// The test is the one Overwrite makes again, so an enabled Paste can still be refused if the state
// changes in between.
void ZRDriveNodeMgr::OnUpdatePaste(platform::ui::CommandState& state) {
    state.enabled = IsCompatible(ZRClipboard::Instance()->GetObject());
}

// Common entry for the drive commands from the menu and from the panels. An ID without a case is
// ignored.
void ZRDriveNodeMgr::DoCommand(unsigned int id) {
    if (!m_pDrive)
        return;
    // A drive given up leaves with its windows on the next idle tick, not during the loss's report: a
    // command that reaches one of them before (kept while the line was busy) asks and writes nothing.
    // Disable Drive is a stop and keeps its road, which tells that it was not sent.
    if (id != ID_PANEL_DISABLE_DRIVE && m_pDrive->IsGivenUp())
        return;
    switch (id) {
    case ID_VELOCITY_PANEL:
        OpenControlPanel(kModeVelocityPanel);
        break;
    case ID_CURRENT_PANEL:
        OpenControlPanel(kModeCurrentPanel);
        break;
    case ID_INDEXING_PANEL:
        OpenControlPanel(kModeIndexingPanel);
        break;
    case ID_CLEAR_FAULTS:
        m_pDrive->ClearFaults();
        break;
    case ID_RESET_DRIVE:
        m_pDrive->ResetDrive();
        break;
    case ID_FACTORY_RESET:
        OnFactoryReset();
        break;
    case ID_SET_TO_ZERO:
        // Both commands are zeroed, whichever panel asked for it.
        m_pDrive->GetVelocityCommand()->SetValue(0);
        m_pDrive->GetCurrentCommand()->SetValue(0);
        break;
    case ID_PANEL_ENABLE_DRIVE:
        // The cast gives null when the drive has no device or one of another type, and the command
        // then does nothing.
        if (auto* device = dynamic_cast<ZRNoxelDevice*>(m_pDrive->GetDevice()))
            device->EnableDrive();
        break;
    case ID_PANEL_DISABLE_DRIVE:
        OnDisableDrive();
        break;
    case ID_DEFINE_HOME:
        m_pDrive->GetDefineHomeCommand()->Execute(true);
        break;
    default:
        break;
    }
}

// Asks for the opposite of the present state: with the Sercos flag clear the argument is true,
// with it set false.
void ZRDriveNodeMgr::OnSercosActivation() {
    // The main window switches the drive: this node goes with it.
    tarvik::PostSercosSwitch(m_pDrive, (m_pDrive->GetProductType() & tarvik::kProductSercos) == 0);
}

// Offline the user gets a message instead of a silent return, so a stop that cannot go out is not
// taken for one that did.
void ZRDriveNodeMgr::OnDisableDrive() {
    if (!IsOnLine()) {
        platform::core::MessageBox(kDriveNodeMgrOffline);
        return;
    }
    ZRDevice* device = m_pDrive->GetDevice();
    // A click kept while the line was busy wrote the disable at once as it was kept
    // (nodekit::DisablesAtOnce): only the exchange that tells a refusal or a lost drive is left.
    // Written at once again, a late drive would hear it a third time.
    if (platform::ui::PressingKeptStopDoneAtOnce())
        device->Disable();
    else
        device->DisableNow();
    // Runs after both ways of disabling, so a stop that did not reach the drive is reported in
    // either case.
    TellStopNotSent("Disable Drive");
}

// Gives true when a stop was reported as not sent. Only then is m_ModeStop ended; otherwise it is
// left as it is.
bool ZRDriveNodeMgr::TellStopNotSent(const char* caption) {
    if (!ZRStartedMotion::ReportNotSent(m_pDrive, caption))
        return false;
    m_ModeStop.Ended();
    return true;
}

void ZRDriveNodeMgr::OnFactoryReset() {
    // The self test may answer this question.
    tarvik::FactoryReset(m_pDrive,
                         [](const std::string& text, unsigned type) { return ZRMsgBox().Show(text, type); });
}

// Builds the report text first and opens the window afterwards; without a window the text is
// dropped.
void ZRDriveNodeMgr::OnDriveReport() {
    platform::ui::WaitCursor wait;
    // The caption is set again here so that the group has the drive's present name before the
    // report is made.
    m_Properties.SetName(m_pDrive->GetName().GetValue());
    std::string text;
    DoReport(text);
    ZRReportView* view = ZRReportView::Open(
        this, platform::core::Format("%s - Report", m_pDrive->GetName().GetValue().c_str()),
        tarvik::kHelpTopicDriveReport);
    if (!view)
        return;
    view->SetText(text);
    view->ShowFrame();
}

void ZRDriveNodeMgr::OnCopy() {
    Copy();
}

// The user has to confirm, and any answer other than OK leaves the drive in place.
void ZRDriveNodeMgr::OnCut() {
    const std::string question =
        platform::core::Format("Warning: Cutting %s will remove it from your file. Continue?",
                               m_pDrive->GetName().GetValue().c_str());
    if (platform::core::MessageBox(question, {}, platform::core::MB_OKCANCEL) != IDOK)
        return;
    CutAndGo();
}

void ZRDriveNodeMgr::OnDelete() {
    // The menu already disables Delete on line; this check covers a call that does not come
    // through the menu, before any question is asked.
    if (IsOnLine())
        return;
    ZRMsgBox box;
    if (box.Show("Warning: This will permanently delete this drive and all its contents. Continue?",
                 platform::core::MB_OKCANCEL) != IDOK)
        return;
    DeleteAndGo();
}

void ZRDriveNodeMgr::OnExport() {
    Export(nullptr);
}

void ZRDriveNodeMgr::OnCopyToOffline() {
    // Copies the drive into the offline file through the application object, so without one there
    // is nowhere to copy to.
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    if (!app || !m_pDrive)
        return;
    // An incomplete copy was dropped and the user told; there is nothing new to save.
    if (app->CopyOnLineToOffLine(m_pDrive))
        app->SaveDatabase();
}

// Only fetches the clipboard's object; whether it fits this drive is decided in Overwrite.
void ZRDriveNodeMgr::OnPaste() {
    platform::ui::WaitCursor wait;
    ZRObject* held = ZRClipboard::Instance()->GetObject();
    if (!held) {
        // The normal cursor has to be back before the message box, which waits for the user.
        wait.Restore();
        platform::core::MessageBox("Paste failed - Unable to access internal clipboard");
        return;
    }
    Overwrite(held);
}

// ---- Paste and drop

bool ZRDriveNodeMgr::IsCompatible(ZRObject* object) {
    // The cast also turns away a null object and objects that are not drives. The drive of this
    // node has to be on line, so an offline drive accepts neither paste nor drop.
    auto* other = dynamic_cast<ZRDrive*>(object);
    if (!other || !m_pDrive || other->GetClass() != m_pDrive->GetClass() || !IsOnLine())
        return false;
    // Class alone is not enough: two drives of one class with size indexes 3 and 4 do not match,
    // nor do two whose product type flags differ in a single bit.
    return other->GetProductType() == m_pDrive->GetProductType() &&
           DriveSizeIndex(other) == DriveSizeIndex(m_pDrive);
}

// Tells the tree whether the dragged item may land here. A refusal is expressed by a null
// dropItem; the two copy flags then keep the values the caller gave them.
void ZRDriveNodeMgr::CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain,
                             bool& copyWithCtrl) {
    ZRNodeMgr* source = dragged && m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    if (source && IsCompatible(source->GetModel())) {
        dropItem = m_pNode;
        copyPlain = true;
        copyWithCtrl = true;
    } else {
        dropItem = nullptr;
    }
}

// Does not rely on CanDrop having been asked: Overwrite tests the source again.
void ZRDriveNodeMgr::DragCopy(ZRTreeItem* dragged) {
    ZRNodeMgr* source = dragged && m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    // No item, no tree or an item without a node all end here with nothing changed.
    if (!source)
        return;
    platform::ui::WaitCursor wait;
    Overwrite(source->GetModel());
}

bool ZRDriveNodeMgr::Overwrite(ZRObject* source) {
    if (!m_pDrive)
        return false;
    // Tested before compatibility, so the user hears about the active Enable input even if the
    // source would not fit either. This refusal shows a message, while an unsuitable source just
    // returns false.
    if (IsOnLine() && m_pDrive->IsEnableActive()) {
        ZRMsgBox().Show(kEnableActive);
        return false;
    }
    platform::ui::WaitCursor wait;
    // IsCompatible has to stay on the left: it is false for a null source, which keeps the call to
    // GetClass() from being made on null.
    if (!IsCompatible(source) || source->GetClass() != m_pDrive->GetClass())
        return false;
    // The base class does the actual overwrite; this method only adds the conditions for a drive.
    return ZRNodeMgr::Overwrite(source);
}

// Handles the mode's destruction first, then name and mode changes, then the loss of the panel
// window. Apart from the first case, the message goes on to the base class.
void ZRDriveNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    // The selection may go after the node lost its model (the drive being destroyed).
    if (m_pObservedHostMode && subject == static_cast<ZRMvcModel*>(m_pObservedHostMode) &&
        ReasonOf(message) == ZRUpdate::Destroying) {
        // Detaches and clears the pointer, so that the destructor does not reach for a mode that
        // no longer exists.
        m_pObservedHostMode->RemoveObserver(this);
        m_pObservedHostMode = nullptr;
        return;
    }
    // Both are needed: m_pDrive is still set after the node has lost its model, and the drive's
    // members must not be read then.
    if (m_pDrive && GetModel()) {
        // The main group carries the drive's name as its caption.
        if (subject == static_cast<ZRMvcModel*>(&m_pDrive->GetName()))
            m_Properties.SetName(m_pDrive->GetName().GetValue());
        // The reason is passed on so that HostModeChanged can tell what kind of change it was.
        if (subject == static_cast<ZRMvcModel*>(m_pDrive->GetHostControlMode()))
            HostModeChanged(ReasonOf(message));
    }
    // Outside the block above on purpose: the window may close after the model is gone, and a kept
    // pointer would then refer to a destroyed view.
    if (m_pModeView && subject == static_cast<ZRMvcModel*>(m_pModeView) &&
        ReasonOf(message) == ZRUpdate::Destroying)
        ForgetModeWindow();
    ZRNodeMgr::OnUpdate(subject, message);
}

/*
 * Stands for one drive in the workspace tree and carries out what the user asks of it. Initialize
 * sets the menu, adds a node for each known child of the drive, fills the property and status
 * groups and starts watching the drive's variables list. Commands pass from the table to DoCommand
 * or to a handler, and those that reach the drive go through its command objects, except the two
 * resets, which SendReset writes to the line itself. Changes in the variables list come back
 * through OnUpdate and may add or remove the Device Net child and its node.
 */
#include "quorvance/merrix/ZRPyrraNodeMgr.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Events.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/merrix/MerrixAxis.h"
#include "quorvance/merrix/MerrixAxisNodeMgr.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixFileLoad.h"
#include "quorvance/online/ZROnLineStorage.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "quorvance/merrix/ZRIRegMerrix.h"
#include "quorvance/merrix/ZRPRegMerrix.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/online/ZRPlainDriveNodeMgr.h"
#include "quorvance/shell/QuorvanceTypeIds.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRDrivers.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRMonitorNodeMgr.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "quorvance/shell/ZRReportView.h"
#include "wirelink/HalvoMaster.h"
#include "wirelink/Querin.h"
#include "wirelink/WireClock.h"
#include "wirelink/ZRCommError.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace platform::ui::ids;
using platform::core::Format;
using platform::core::IDOK;
using platform::core::IDYES;

namespace {

using namespace merrix;

// The second button is the default, so pressing Enter without reading answers No. Both reset
// questions use it.
constexpr unsigned kPyrraNodeMgrAskNoDefault =
    platform::core::MB_YESNO | platform::core::MB_ICONQUESTION | platform::core::MB_DEFBUTTON2;
constexpr int kPyrraNodeMgrReportHelpId = 0;
constexpr const char* kMonitorSetup = "MonitorMerrix";

// The reset requests of class "Control": the factory-settings step, then the reset itself.
constexpr uint8_t kControlClass = static_cast<uint8_t>(kDriveType);
constexpr uint8_t kResetStep = static_cast<uint8_t>(drive::svc::kFactoryReset);
constexpr uint8_t kReset = static_cast<uint8_t>(drive::svc::kReset);
// These two waits are spent inside SendReset while the storage is still marked broken, so the node
// is not asked again before the second has passed, unless a communication error cuts the sequence
// short.
constexpr uint32_t kAfterResetStep = 500;
constexpr uint32_t kAfterReset = 1000;

// A child node: its text, image and the type of the drive's child it shows.
struct ChildNode {
    const char* text;
    int image;
    int32_t type;
};

// The order counts: FollowDeviceNet puts a late Device Net node in front of the one for
// kServiceInfoType, which is the place it has here between Faults and Service Info. Moving either
// row means changing that method too.
constexpr ChildNode kChildNodes[] = {
    {"Motion", ZRImages::kModeConfiguration, kMotionType},
    {"Motor", ZRImages::kMotor, kMotorType},
    {"Tuning", ZRImages::kTuning, kAxisType},
    {"Encoders", ZRImages::kEncoders, kEncodersType},
    {"Digital Inputs", ZRImages::kDigitalInputs, kDigInBankType},
    {"Digital Outputs", ZRImages::kDigitalOutputs, kDigOutBankType},
    {"Analog Inputs", ZRImages::kAnalogInputs, kAnaInBankType},
    {"Analog Outputs", ZRImages::kAnalogOutputs, kAnaOutBankType},
    {"Monitor", ZRImages::kMonitor, kMonitorType},
    {"Oscilloscope", ZRImages::kOscilloscope, kScopeType},
    {"Programs", ZRImages::kPrograms, kProgramsFolderType},
    {"Archives", ZRImages::kArchives, kProjectsFolderType},
    {"Files", ZRImages::kOffLineRoot, kFilesFolderType},
    {"Global Variables", ZRImages::kGlobalVariables, kVariablesListType},
    {"Faults", ZRImages::kFaults, kFaultsType},
    {"Device Net", ZRImages::kDeviceNet, kDeviceNetType},
    {"Service Info", ZRImages::kServiceInfo, kServiceInfoType},
};

// The position regulator's settings and states the drive's groups show, by id and name (the limit
// states share one id and the settings' names).
struct LimitRow {
    int32_t id;
    const char* name;
};
// Each row is matched by id and by exact text, so a name changed here without the attribute's own
// name drops the row from the group without any message.
constexpr LimitRow kLimitSettings[] = {
    {preg::kDecelerationRate, "Deceleration Rate"},    {preg::kMaxDecelDistance, "Max Decel Distance"},
    {preg::kSoftLimitsEnable, "Soft Limits Enable"},   {preg::kHardLimitsEnable, "Hard Limits Enable"},
    {preg::kMotorLimitsEnable, "Motor Limits Enable"}, {preg::kPositiveSoftLimit, "Positive Soft Limit"},
    {preg::kNegativeSoftLimit, "Negative Soft Limit"}, {preg::kPositiveHardLimit, "Positive Hard Limit"},
    {preg::kNegativeHardLimit, "Negative Hard Limit"},
};
constexpr LimitRow kLimitStates[] = {
    {preg::kState, "State"},
    {preg::kLimitStates, "Positive Soft Limit"},
    {preg::kLimitStates, "Negative Soft Limit"},
    {preg::kLimitStates, "Positive Hard Limit"},
    {preg::kLimitStates, "Negative Hard Limit"},
    {preg::kLimitStates, "Positive Motor Limit"},
    {preg::kLimitStates, "Negative Motor Limit"},
};
// The drive's own read-only values, after the status rows above: no list of the drive holds them.
constexpr const char* kDriveValues[] = {"State",        "Firmware Version", "Boot Firmware Version",
                                        "FPGA Version", "Rated Current",    "Peak Current"};

// Neither key is enough alone: "Positive Soft Limit" is a setting under kPositiveSoftLimit and a
// state under kLimitStates, and six states share that last id. The first match in properties,
// status and then miscellaneous attributes wins. A null object or no match gives null, and
// BuildGroups then leaves the row out.
ZRAttribute* WithIdAndName(ZRObject* object, const LimitRow& row) {
    if (!object)
        return nullptr;
    for (ZRObject::AttributeList* list :
         {&object->GetProperties(), &object->GetStatus(), &object->GetMiscAttributes()})
        for (ZRAttribute* attribute : *list)
            if (attribute && attribute->GetAttribute() == row.id && attribute->GetName() == row.name)
                return attribute;
    return nullptr;
}

// Gives the first child of that class, so a drive is taken to hold one child of each type asked
// for here. A null parent or no such child gives null.
ZRObject* ChildOfType(ZRObject* parent, int32_t type) {
    if (!parent)
        return nullptr;
    for (ZRObject* child : parent->GetChildren())
        if (child && child->GetClass() == type)
            return child;
    return nullptr;
}

void RegisterDriveMenu() {
    using platform::ui::MenuItem;
    // Each drive node calls this from Initialize, but the sub-menu is kept by its ids, so only the
    // first call registers it and later ones leave here.
    if (platform::ui::HasSubMenu(online::kRootMenu, kMerrixDriveSubMenu))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, kMerrixDriveSubMenu,
        MenuItem("Drive",
                 {MenuItem(ID_EDIT_CUT, "Cu&t"), MenuItem(ID_EDIT_COPY, "&Copy"),
                  MenuItem(ID_EDIT_PASTE, "&Paste"), MenuItem(ID_EDIT_CLEAR, "&Delete"),
                  MenuItem::Separator(), MenuItem(ID_DRIVE_REPORT, "Drive &Report"),
                  MenuItem(ID_EXPORT, "E&xport"), MenuItem(ID_COPY_TO_OFFLINE, "Copy to &Offline and Save"),
                  MenuItem::Separator(), MenuItem(ID_ENABLE_DRIVE, "&Enable Drive"),
                  MenuItem(ID_UPGRADE_FIRMWARE, "&Upgrade Firmware..."),
                  MenuItem(ID_MERRIX_DRIVERS, "Dri&vers..."), MenuItem::Separator(),
                  MenuItem(ID_PROPERTIES, "P&roperties..."),
                  MenuItem("Commands", {MenuItem(ID_SAVE_POWER_UP_VALUES, "&Save Power Up Values"),
                                        MenuItem(ID_CLEAR_FAULTS, "&Clear Faults"),
                                        MenuItem(ID_RESET_DRIVE, "&Reset Drive"),
                                        MenuItem(ID_ENABLE_POSITION_LIMITS, "&Enable Position Limits"),
                                        MenuItem(ID_DISABLE_POSITION_LIMITS, "&Disable Position Limits"),
                                        MenuItem(ID_RESET_POSITION_LIMITS, "Reset &Position Limits"),
                                        MenuItem(ID_MERRIX_FACTORY_RESET, "Reset to &Factory Settings")})}));
}

// Marks the storage broken while the reset requests go out, and takes the mark off and asks the node
// again when it goes, however the requests ended, unless told to keep it.
class ResetScope {
public:
    explicit ResetScope(PyrraStorage& storage) : m_Storage(storage) { m_Storage.SetBroken(true); }
    ~ResetScope() {
        // A kept mark also skips the question to the node: whoever keeps it expects the storage to
        // be replaced, not used again.
        if (m_bKeep)
            return;
        // A destructor that lets an exception out ends the program, and this one may run while
        // another exception is already on its way, so everything thrown here is caught.
        try {
            if (Querin* querin = m_Storage.GetQuerin(); querin && querin->GetHalvoMaster())
                querin->GetHalvoMaster()->RefreshNode(static_cast<short>(m_Storage.GetNode()));
        } catch (...) {
            // A drive that stays silent is found out by the next exchange, which asks to retry.
        }
        // Comes after the node was asked, and also when asking failed, so the storage is never
        // left marked just because the drive was silent.
        m_Storage.SetBroken(false);
    }
    // A copy would take the mark off when it goes, while the first scope is still sending.
    ResetScope(const ResetScope&) = delete;
    ResetScope& operator=(const ResetScope&) = delete;

    void Keep() { m_bKeep = true; }

private:
    // Held by reference, so the storage has to outlive the scope.
    PyrraStorage& m_Storage;
    bool m_bKeep = false;
};

} // namespace

ZRPyrraNodeMgr::ZRPyrraNodeMgr(ZRPyrra* drive, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, drive, view), m_pDrive(drive) {}

// Covers a node destroyed without Cleanup. After Cleanup the pointer is already null and this does
// nothing.
ZRPyrraNodeMgr::~ZRPyrraNodeMgr() {
    ForgetVariables();
}

// Gives null for an object that is not a ZRPyrra, so a caller has to check the result before using
// it.
std::unique_ptr<ZRNodeMgr> ZRPyrraNodeMgr::Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view) {
    auto* drive = dynamic_cast<ZRPyrra*>(object);
    return drive ? std::make_unique<ZRPyrraNodeMgr>(drive, item, view) : nullptr;
}

bool ZRPyrraNodeMgr::IsOnLine() const {
    return nodekit::IsOnLine(m_pDrive);
}

// ---- Set-up

void ZRPyrraNodeMgr::Initialize() {
    if (!m_pDrive)
        return;
    RegisterDriveMenu();
    SetMenu(online::kRootMenu, kMerrixDriveSubMenu);
    SetViewTitle("%s", &m_pDrive->GetName());
    SetIconID(ZRImages::IDI_DRIVE);
    SetHelpTopic(kHelpTopicMerrixDrive);
    SetPropsHelpTopic(kHelpTopicMerrixDriveProps);
    AddChildNodes();
    // Comes after the null check on the drive, which BuildGroups does not repeat.
    BuildGroups();
    SetHasCommands(true);
    // Watching starts last, when the child nodes and groups that a change in the list would touch
    // are in place.
    ObserveVariables();
}

void ZRPyrraNodeMgr::AddChildNodes() {
    if (!m_pTree || !m_pNode)
        return;
    const ZRFamilyRegistry& families = ZRFamilyRegistry::Instance();
    MerrixAxis* axis = m_pDrive->GetAxis();
    for (const ChildNode& node : kChildNodes) {
        ZRObject* object = ChildOfType(m_pDrive, node.type);
        // An object that already has a node is passed over, so running this again adds only what
        // is new.
        if (!object || FindChild(static_cast<ZRMvcModel*>(object)))
            continue;
        // An oscilloscope or faults the drive's firmware lacks has no node.
        if (node.type == kScopeType && object->GetInstance() == -1)
            continue;
        // Faults are judged by the axis's current regulator and not by the faults object itself:
        // without an axis, without that regulator, or with its instance at -1, there is no node.
        if (node.type == kFaultsType && (!axis || !axis->GetIReg() || axis->GetIReg()->GetInstance() == -1))
            continue;
        ZRNodeMaker make = families.FindNode(node.type);
        const int32_t type = node.type;
        nodekit::AddBlockNode(
            *m_pTree, m_pNode, node.text, node.image, [&](ZRTreeItem* item) -> std::unique_ptr<ZRNodeMgr> {
                // A maker registered for the type comes first, so registering one for the monitor
                // type would take the place of the monitor node below.
                if (make)
                    return make(object, item, m_pTree);
                if (type == kMonitorType)
                    return std::make_unique<ZRMonitorNodeMgr>(object, item, m_pTree, kMonitorSetup);
                // A block whose node comes later shows its properties.
                return std::make_unique<ZRPlainDriveNodeMgr>(item, object, m_pTree);
            });
    }
}

// Fills the two groups once from the drive's own attributes, handed over by pointer and not
// copied. An attribute the drive does not have is left out, so the groups differ between drives.
void ZRPyrraNodeMgr::BuildGroups() {
    ZRPyrra* d = m_pDrive;
    MerrixAxis* axis = d->GetAxis();
    ZRPRegMerrix* preg = axis ? axis->GetPReg() : nullptr;

    m_Properties.SetName(d->GetName().GetValue());
    m_Properties.AddProperty(&d->GetName());
    if (ZRAttribute* io = d->Find("Digital I/O Type"))
        m_Properties.AddProperty(io);
    auto limits = std::make_unique<ZRPropertyGroup>();
    limits->SetName("Position Limits");
    for (const LimitRow& row : kLimitSettings)
        if (ZRAttribute* member = WithIdAndName(preg, row))
            limits->AddProperty(member);
    // The group is added even when it is empty: without an axis or a position regulator each
    // lookup gives null and only the heading remains.
    m_Properties.AddGroup(std::move(limits));

    m_Statuses.SetName(d->GetName().GetValue());
    // "Enabled" belongs to the axis and not to the drive, so it is fetched there and is missing
    // when the drive has no axis.
    if (ZRAttribute* enabled = axis ? axis->GetAttribute(axis::kEnabled) : nullptr)
        m_Statuses.AddProperty(enabled);
    for (const char* name : {"Fault", "Drive Address"})
        if (ZRAttribute* member = d->Find(name))
            m_Statuses.AddProperty(member);
    for (const char* name : kDriveValues)
        if (ZRAttribute* member = d->Find(name))
            m_Statuses.AddProperty(member);
    auto states = std::make_unique<ZRPropertyGroup>();
    states->SetName("Position Limits");
    for (const LimitRow& row : kLimitStates)
        if (ZRAttribute* member = WithIdAndName(preg, row))
            states->AddProperty(member);
    m_Statuses.AddGroup(std::move(states));
}

// The group is built on the first call and kept until FollowDeviceNet drops it, so a caller must
// not hold the pointer across a change of the variables list. The name is set on each call because
// the drive may have been renamed since. The result is null when there is nothing to monitor.
ZRPropertyGroup* ZRPyrraNodeMgr::GetMonitorTree() {
    if (!m_pDrive)
        return ZRNodeMgr::GetMonitorTree();
    if (!m_pMonitorGroup)
        m_pMonitorGroup = BuildMonitorGroup();
    if (m_pMonitorGroup)
        m_pMonitorGroup->SetName(m_pDrive->GetName().GetValue());
    return m_pMonitorGroup.get();
}

std::unique_ptr<ZRPropertyGroup> ZRPyrraNodeMgr::BuildMonitorGroup() {
    // Set before the base class builds, and read again below when the group has to be made here,
    // so both ways carry the drive's current name.
    m_Statuses.SetName(m_pDrive ? m_pDrive->GetName().GetValue() : std::string());
    std::unique_ptr<ZRPropertyGroup> group = ZRNodeMgr::BuildMonitorGroup();
    // The tuning node's loop values join the drive's, each as a group of its supported members.
    for (ZRNodeMgr* child : ChildManagers()) {
        auto* tuning = dynamic_cast<MerrixAxisNodeMgr*>(child);
        if (!tuning)
            continue;
        for (ZRPropertyGroup* loop : {tuning->GetVelocityLoopGroup(), tuning->GetPositionLoopGroup(),
                                      tuning->GetCurrentLoopGroup()}) {
            if (!loop)
                continue;
            // A new group with the same attributes is made because the tuning node keeps its own,
            // and unsupported members must be left out here without changing that one.
            auto copy = std::make_unique<ZRPropertyGroup>();
            copy->SetName(loop->GetName());
            for (ZRAttribute* member : loop->GetProperties())
                if (member->IsSupported())
                    copy->AddProperty(member);
            // A loop with no supported member is dropped, so no bare heading shows in the monitor.
            if (copy->GetProperties().empty())
                continue;
            // The base class may have found nothing to show. The group is then made only once a
            // loop has something to put in it, so a drive with neither still gives null.
            if (!group) {
                group = std::make_unique<ZRPropertyGroup>();
                group->SetName(m_Statuses.GetName());
            }
            group->AddGroup(std::move(copy));
        }
    }
    return group;
}

// ---- Windows and rows

void ZRPyrraNodeMgr::DefaultAction() {
    ShowProperties();
}

ZRModelDoc* ZRPyrraNodeMgr::BuildPropsDoc() {
    return nodekit::NewPropsDoc();
}

// The four drive rows are always listed. A limits row appears only when the regulator supports its
// service at the time the rows are built. The ids are the same seven that DoCommand handles, so a
// row added here needs a case there.
void ZRPyrraNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    const std::pair<const char*, unsigned> drive[] = {
        {"Save Power Up Values", ID_SAVE_POWER_UP_VALUES},
        {"Clear Faults", ID_CLEAR_FAULTS},
        {"Reset Drive", ID_RESET_DRIVE},
        {"Reset to Factory Settings", ID_MERRIX_FACTORY_RESET},
    };
    for (const auto& [caption, id] : drive)
        rows.push_back(std::make_unique<ZRCommandRow>(caption, id, this));
    const struct {
        const char* caption;
        unsigned id;
        int32_t service;
    } limits[] = {
        {"Enable Position Limits", ID_ENABLE_POSITION_LIMITS, preg::kEnableLimits},
        {"Disable Position Limits", ID_DISABLE_POSITION_LIMITS, preg::kDisableLimits},
        {"Reset Position Limits", ID_RESET_POSITION_LIMITS, preg::kResetLimits},
    };
    for (const auto& row : limits)
        if (LimitsCommand(row.service))
            rows.push_back(std::make_unique<ZRCommandRow>(row.caption, row.id, this));
}

// ---- Commands

const platform::ui::CommandTable* ZRPyrraNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRPyrraNodeMgr>;
    const auto run = &ZRPyrraNodeMgr::OnRunCommand;
    // The table is static and shared by the nodes of this class, so it holds member pointers and
    // ids but nothing of a single drive. What differs between drives is worked out in the update
    // handlers on each call.
    static const platform::ui::CommandTable table{
        {Row(ID_CLEAR_FAULTS, run, &ZRPyrraNodeMgr::OnUpdateClearFaults),
         Row(ID_DISABLE_POSITION_LIMITS, run, &ZRPyrraNodeMgr::OnUpdateDisableLimits),
         Row(ID_RESET_DRIVE, run, &ZRPyrraNodeMgr::OnUpdateReset),
         Row(ID_MERRIX_FACTORY_RESET, run, &ZRPyrraNodeMgr::OnUpdateReset),
         Row(ID_EDIT_COPY, &ZRPyrraNodeMgr::OnCopy),
         Row(ID_EDIT_CUT, &ZRPyrraNodeMgr::OnCut, &ZRPyrraNodeMgr::OnUpdateOffLine),
         Row(ID_EDIT_CLEAR, &ZRPyrraNodeMgr::OnDelete, &ZRPyrraNodeMgr::OnUpdateOffLine),
         Row(ID_EDIT_PASTE, &ZRPyrraNodeMgr::OnPaste, &ZRPyrraNodeMgr::OnUpdatePaste),
         Row(ID_ENABLE_POSITION_LIMITS, run, &ZRPyrraNodeMgr::OnUpdateEnableLimits),
         Row(ID_MERRIX_DRIVERS, &ZRPyrraNodeMgr::OnDrivers), Row(ID_EXPORT, &ZRPyrraNodeMgr::OnExport),
         Row(ID_DRIVE_REPORT, &ZRPyrraNodeMgr::OnDriveReport),
         Row(ID_RESET_POSITION_LIMITS, run, &ZRPyrraNodeMgr::OnUpdateResetLimits),
         Row(ID_SAVE_POWER_UP_VALUES, run, &ZRPyrraNodeMgr::OnUpdateSavePowerUp),
         Row(ID_COPY_TO_OFFLINE, &ZRPyrraNodeMgr::OnCopyToOffline, &ZRPyrraNodeMgr::OnUpdateOnLine),
         // The application loads the firmware; the node only says whether its drive can take one.
         Row(ID_UPGRADE_FIRMWARE, nullptr, &ZRPyrraNodeMgr::OnUpdateOnLine)},
        &TailCommands()};
    return &table;
}

void ZRPyrraNodeMgr::OnRunCommand(unsigned id) {
    DoCommand(id);
}

// Carries out the seven ids of the command rows, which the menu reaches through OnRunCommand. Any
// other id is ignored.
void ZRPyrraNodeMgr::DoCommand(unsigned int id) {
    if (!m_pDrive)
        return;
    switch (id) {
    case ID_RESET_DRIVE:
        OnResetDrive();
        break;
    case ID_SAVE_POWER_UP_VALUES:
        RunDriveCommand(m_pDrive->GetSavePowerUpValuesCommand());
        break;
    case ID_CLEAR_FAULTS:
        RunDriveCommand(m_pDrive->GetClearFaultsCommand());
        break;
    case ID_RESET_POSITION_LIMITS:
        RunLimitsCommand(preg::kResetLimits);
        break;
    case ID_ENABLE_POSITION_LIMITS:
        RunLimitsCommand(preg::kEnableLimits);
        break;
    case ID_DISABLE_POSITION_LIMITS:
        RunLimitsCommand(preg::kDisableLimits);
        break;
    case ID_MERRIX_FACTORY_RESET:
        OnResetToFactorySettings();
        break;
    default:
        break;
    }
}

// Tests again what the update handlers test, because Overwrite calls this directly with no menu
// state in between. A null or disabled command is passed over in silence.
void ZRPyrraNodeMgr::RunDriveCommand(ZRCommand* command) {
    // Off line the command is disabled: the drive's storage has nothing to send it to.
    if (command && command->GetEnabled() && IsOnLine())
        command->Execute(true);
}

// Goes from drive to axis to position regulator to command and gives null as soon as one is
// missing. An unsupported command counts as missing, so the rows, the update handlers and
// RunLimitsCommand agree on what the drive can do.
ZRCommand* ZRPyrraNodeMgr::LimitsCommand(int32_t service) const {
    MerrixAxis* axis = m_pDrive ? m_pDrive->GetAxis() : nullptr;
    ZRPRegMerrix* preg = axis ? axis->GetPReg() : nullptr;
    ZRCommand* command = preg ? preg->FindCommand(service) : nullptr;
    return command && command->IsSupported() ? command : nullptr;
}

// The command is looked up again at each run and not kept, so the outcome rests on the axis and
// regulator the drive has now.
void ZRPyrraNodeMgr::RunLimitsCommand(int32_t service) {
    ZRCommand* command = LimitsCommand(service);
    if (command && command->GetEnabled() && IsOnLine())
        command->Execute(true);
}

void ZRPyrraNodeMgr::OnUpdateOnLine(platform::ui::CommandState& state) {
    state.enabled = IsOnLine();
}

void ZRPyrraNodeMgr::OnUpdateOffLine(platform::ui::CommandState& state) {
    state.enabled = !IsOnLine();
}

void ZRPyrraNodeMgr::OnUpdateSavePowerUp(platform::ui::CommandState& state) {
    ZRCommand* command = m_pDrive ? m_pDrive->GetSavePowerUpValuesCommand() : nullptr;
    state.enabled = command && command->GetEnabled() && IsOnLine();
}

void ZRPyrraNodeMgr::OnUpdateClearFaults(platform::ui::CommandState& state) {
    ZRCommand* command = m_pDrive ? m_pDrive->GetClearFaultsCommand() : nullptr;
    state.enabled = command && command->GetEnabled() && IsOnLine();
}

// Serves both resets: the state of the factory reset command decides for "Reset Drive" too. The
// command is only asked here, since SendReset writes the requests itself.
void ZRPyrraNodeMgr::OnUpdateReset(platform::ui::CommandState& state) {
    ZRCommand* command = m_pDrive ? m_pDrive->GetFactoryResetCommand() : nullptr;
    state.enabled = command && command->GetEnabled() && IsOnLine();
}

void ZRPyrraNodeMgr::OnUpdateEnableLimits(platform::ui::CommandState& state) {
    ZRCommand* command = LimitsCommand(preg::kEnableLimits);
    state.enabled = command && command->GetEnabled() && IsOnLine();
}

void ZRPyrraNodeMgr::OnUpdateDisableLimits(platform::ui::CommandState& state) {
    ZRCommand* command = LimitsCommand(preg::kDisableLimits);
    state.enabled = command && command->GetEnabled() && IsOnLine();
}

void ZRPyrraNodeMgr::OnUpdateResetLimits(platform::ui::CommandState& state) {
    ZRCommand* command = LimitsCommand(preg::kResetLimits);
    state.enabled = command && command->GetEnabled() && IsOnLine();
}

// ---- Reset

void ZRPyrraNodeMgr::SendReset(bool keepMark) {
    auto* storage =
        dynamic_cast<PyrraStorage*>(m_pDrive->GetDevice() ? m_pDrive->GetDevice()->GetStorage() : nullptr);
    Querin* querin = storage ? storage->GetQuerin() : nullptr;
    if (!querin)
        return;
    const auto node = static_cast<unsigned char>(storage->GetNode());
    // Made only once there is something to send, so the early return above never marks the
    // storage. From here each way out passes through its destructor.
    ResetScope scope(*storage);
    try {
        const unsigned char step[] = {kControlClass, kResetStep, 1};
        querin->Encapsulate(node, step, sizeof step);
        WireClock::Get().Sleep(kAfterResetStep);
        const unsigned char reset[] = {kControlClass, kReset, 1};
        // A ZRCommError from either request skips the steps still to come and is taken as part of
        // the reset, so the method goes on to the keepMark test as if both had gone out.
        querin->Encapsulate(node, reset, sizeof reset);
        WireClock::Get().Sleep(kAfterReset);
    } catch (const ZRCommError&) {
        // The drive drops off the line while it resets.
    } catch (...) {
        // Other exceptions become one ZRError, which both callers show as a message. Since this
        // leaves before Keep, the mark comes off even when keepMark is set.
        throw ZRError(0, "Failed to reset the drive.");
    }
    if (keepMark)
        scope.Keep();
}

// Checks in order: on line, not given up, then the user's yes. The same storage stays in use
// afterwards, so the mark is not kept.
void ZRPyrraNodeMgr::OnResetDrive() {
    if (!m_pDrive)
        return;
    if (!IsOnLine()) {
        platform::core::MessageBox(kOffline);
        return;
    }
    // A drive given up leaves at the next idle tick: a question would stand in front of its leaving.
    const ZRDevice* device = m_pDrive->GetDevice();
    if (const auto* storage = dynamic_cast<const ZROnLineStorage*>(device ? device->GetStorage() : nullptr);
        storage && storage->IsGivenUp())
        return;
    if (platform::core::MessageBox("Are you sure you want to RESET the Drive?", {},
                                   kPyrraNodeMgrAskNoDefault) != IDYES)
        return;
    try {
        SendReset(false);
    } catch (const ZRError& error) {
        platform::core::MessageBox(error.GetMessage());
    }
}

void ZRPyrraNodeMgr::OnResetToFactorySettings() {
    if (!m_pDrive)
        return;
    if (!IsOnLine()) {
        platform::core::MessageBox(kOffline);
        return;
    }
    if (ZRMsgBox().Show("Are you sure you want to RESET the Drive to factory settings?",
                        kPyrraNodeMgrAskNoDefault) != IDYES)
        return;
    // Created after the question, so the wait cursor covers only the work that follows.
    platform::ui::WaitCursor wait;
    auto* storage = dynamic_cast<PyrraStorage*>(m_pDrive->GetDevice()->GetStorage());
    if (!storage)
        return;
    try {
        // The format comes first, and a false result ends the whole thing: the drive is not reset
        // and no rescan is asked for.
        if (!storage->Format())
            return;
        // The rescan replaces the drive, its storage and this node: the drive stays marked until then.
        SendReset(true);
    } catch (const ZRError& error) {
        // The wait cursor would otherwise stay on while the message box waits for an answer.
        wait.Restore();
        platform::core::MessageBox(error.GetMessage());
        return;
    }
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    // The rescan is posted because it destroys this node, whose method is still running. The
    // function posted captures nothing and looks the application up again, since neither this node
    // nor the application is sure to exist by then.
    if (platform::ui::MainWindow* main = app ? app->GetMainWindow() : nullptr)
        platform::ui::PostLater(main, [] {
            if (ZRQuorvanceApp* later = ZRQuorvanceApp::Instance())
                later->OnCommand(ID_RESCAN);
        });
}

// ---- Clipboard, delete, drag and drop

bool ZRPyrraNodeMgr::CanPaste(ZRObject* object) const {
    if (!object)
        return false;
    const int32_t type = object->GetClass();
    if (type == kVariablesListType || type == kProgramsFolderType)
        return true;
    return type == kDriveType && IsOnLine();
}

void ZRPyrraNodeMgr::OnUpdatePaste(platform::ui::CommandState& state) {
    state.enabled = CanPaste(ZRClipboard::Instance()->GetObject());
}

void ZRPyrraNodeMgr::OnCopy() {
    // One lookup of each file serves the progress meter, the read and the clipboard's count.
    ZRStorage::ReadPass pass;
    Copy();
}

void ZRPyrraNodeMgr::OnCut() {
    if (!m_pDrive || IsOnLine())
        return;
    const std::string question = Format("Warning: Cutting %s will remove its files from your disk. Continue?",
                                        m_pDrive->GetName().GetValue().c_str());
    if (platform::core::MessageBox(question, {}, platform::core::MB_OKCANCEL) != IDOK)
        return;
    // Set before the removal starts, because the drive's children may report their going: with the
    // flag set FollowDeviceNet neither removes the Device Net child nor adds a node for it. It is
    // reset only on failure. After a success no member is touched, as the node may be gone.
    m_bDeleting = true;
    if (!CutAndGo())
        m_bDeleting = false;
}

void ZRPyrraNodeMgr::OnDelete() {
    if (!m_pDrive || IsOnLine())
        return;
    if (ZRMsgBox().Show("Warning: This will permanently delete this drive and all its contents. Continue?",
                        platform::core::MB_OKCANCEL) != IDOK)
        return;
    // Set and reset as in OnCut, for the same reason.
    m_bDeleting = true;
    if (!DeleteAndGo())
        m_bDeleting = false;
}

void ZRPyrraNodeMgr::OnPaste() {
    platform::ui::WaitCursor wait;
    ZRObject* held = ZRClipboard::Instance()->GetObject();
    if (!held) {
        wait.Restore();
        platform::core::MessageBox("Paste failed - Unable to access internal clipboard");
        return;
    }
    // An object that is already a child of this node is refused without a message, as pasting it
    // would write it over itself.
    if (!CanPaste(held) || FindChild(static_cast<ZRMvcModel*>(held)))
        return;
    Overwrite(held);
}

void ZRPyrraNodeMgr::CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain,
                             bool& copyWithCtrl) {
    ZRNodeMgr* source = dragged && m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    ZRObject* object = source ? source->GetModel() : nullptr;
    // Refuses the node itself, its own drive and whatever CanPaste refuses. When accepted, the
    // drop copies with or without Ctrl. When refused, only the drop item is cleared and the two
    // flags keep the caller's values.
    if (source != this && object && object != m_pDrive && CanPaste(object)) {
        dropItem = m_pNode;
        copyPlain = true;
        copyWithCtrl = true;
    } else {
        dropItem = nullptr;
    }
}

void ZRPyrraNodeMgr::DragCopy(ZRTreeItem* dragged) {
    ZRNodeMgr* source = dragged && m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    // One of this drive's own children is already here.
    if (!source || source == this || FindChild(dragged))
        return;
    ZRObject* object = source->GetModel();
    if (!CanPaste(object))
        return;
    platform::ui::WaitCursor wait;
    // One lookup of each dragged file serves the room check, the progress meter and the read.
    ZRStorage::ReadPass pass;
    Overwrite(object);
}

// Sends the source to whoever can take it: a variables list or programs folder goes to the node of
// this drive's child of the same type, a drive to the base class. A null source means the
// clipboard's object. Gives false when the matching child has no node or the type is neither.
bool ZRPyrraNodeMgr::Overwrite(ZRObject* source) {
    if (!source)
        source = ZRClipboard::Instance()->GetObject();
    if (!source) {
        platform::core::MessageBox("Paste failed - Unable to access internal clipboard");
        return false;
    }
    bool done = false;
    const int32_t type = source->GetClass();
    if (type == kVariablesListType || type == kProgramsFolderType) {
        ZRTreeItem* item = FindChild(static_cast<ZRMvcModel*>(ChildOfType(m_pDrive, type)));
        ZRNodeMgr* child = item && m_pTree ? m_pTree->NodeOf(item) : nullptr;
        done = child && child->Overwrite(source);
    } else if (type == kDriveType) {
        done = ZRNodeMgr::Overwrite(source);
    }
    // Without the save, values written to an on-line drive would not be stored as its power-up
    // values. It runs only after a complete success, so a partial overwrite is not stored.
    if (done && IsOnLine())
        RunDriveCommand(m_pDrive->GetSavePowerUpValuesCommand());
    return done;
}

void ZRPyrraNodeMgr::OnExport() {
    Export(nullptr);
}

void ZRPyrraNodeMgr::OnCopyToOffline() {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    if (!app || !IsOnLine())
        return;
    // An incomplete copy was dropped and the user told; there is nothing new to save.
    if (app->CopyOnLineToOffLine(m_pDrive))
        app->SaveDatabase();
}

void ZRPyrraNodeMgr::OnDriveReport() {
    platform::ui::WaitCursor wait;
    // The report is written from the groups, so the heading takes the drive's name as it is now.
    m_Properties.SetName(m_pDrive->GetName().GetValue());
    std::string text;
    DoReport(text);
    ZRReportView* view = ZRReportView::Open(
        this, Format("%s - Report", m_pDrive->GetName().GetValue().c_str()), kPyrraNodeMgrReportHelpId);
    if (!view)
        return;
    view->SetText(text);
    view->ShowFrame();
}

void ZRPyrraNodeMgr::OnDrivers() {
    if (!m_pDrive)
        return;
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    // The dialog gets the drive's drivers folder, which is null when the drive has none, and the
    // function that adds a driver from a file. It works without a main window as parent.
    ZRDrivers dialog(app ? app->GetMainWindow() : nullptr, ChildOfType(m_pDrive, kDriversFolderType),
                     &MerrixFileLoad::AddDriver);
    dialog.SetHelpTopic(ID_MERRIX_DRIVERS);
    dialog.DoModal();
}

// ---- The global variables and the "Device Net" node

void ZRPyrraNodeMgr::ObserveVariables() {
    ZRObject* list = ChildOfType(m_pDrive, kVariablesListType);
    // Returning for the list already watched keeps this node from being added twice as its
    // observer, so one change does not arrive twice.
    if (!list || list == m_pVariables)
        return;
    ForgetVariables();
    m_pVariables = list;
    m_pVariables->AddObserver(this);
}

// May be called again and again: Cleanup, the destructor and ObserveVariables all do so, and the
// null pointer makes later calls do nothing.
void ZRPyrraNodeMgr::ForgetVariables() {
    if (m_pVariables)
        m_pVariables->RemoveObserver(this);
    m_pVariables = nullptr;
}

// Brings the Device Net child and its node into line with the drive's configuration after the
// variables list gained or lost a child. Configured without a child: the child is made. Not
// configured with a child: it is removed. Configured with a child but no node: the node is added.
void ZRPyrraNodeMgr::FollowDeviceNet() {
    // Dropped first, whatever follows, so the next GetMonitorTree builds the group afresh.
    m_pMonitorGroup.reset();
    const bool configured = m_pDrive->HasDeviceNetConfig();
    ZRObject* deviceNet = ChildOfType(m_pDrive, kDeviceNetType);
    if (configured && !deviceNet) {
        m_pDrive->CreateDeviceNet();
        // Looked up again because the call above may have made the child or not. If it is still
        // null, no node is added.
        deviceNet = ChildOfType(m_pDrive, kDeviceNetType);
    }
    if (!configured && deviceNet && !m_bDeleting) {
        // Its node goes as the child leaves the drive.
        m_pDrive->RemoveDeviceNet();
        return;
    }
    if (configured && deviceNet && !m_bDeleting && m_pTree && m_pNode &&
        !FindChild(static_cast<ZRMvcModel*>(deviceNet))) {
        // After "Faults", or after the last node before it when the drive has no faults node.
        ZRTreeItem* after = nullptr;
        // Takes the last item before the service info node. With Faults followed by Service Info,
        // "after" ends at Faults and the new node lands between them. Without a service info node
        // it ends at the last child, and with no children it stays null.
        for (ZRTreeItem* item : m_pTree->Children(m_pNode)) {
            ZRNodeMgr* node = m_pTree->NodeOf(item);
            ZRObject* object = node ? node->GetModel() : nullptr;
            if (object && object->GetClass() == kServiceInfoType)
                break;
            after = item;
        }
        ZRTreeItem* item = after ? m_pTree->InsertItem("Device Net", m_pNode, after)
                                 : m_pTree->InsertItem("Device Net", m_pNode);
        m_pTree->SetItemImage(item, ZRImages::kDeviceNet);
        std::unique_ptr<ZRNodeMgr> node;
        if (ZRNodeMaker make = ZRFamilyRegistry::Instance().FindNode(kDeviceNetType))
            node = make(deviceNet, item, m_pTree);
        else
            node = std::make_unique<ZRPlainDriveNodeMgr>(item, deviceNet, m_pTree);
        ZRNodeMgr* made = node.release(); // the tree item holds it from here on
        // The item gets its manager before Initialize runs, so a lookup from the item during
        // set-up already finds it.
        m_pTree->SetItemData(item, made);
        made->Initialize();
    }
}

void ZRPyrraNodeMgr::Cleanup() {
    // Done before the base class cleans up, so no change in the list can reach a node that is half
    // taken down.
    ForgetVariables();
    ZRNodeMgr::Cleanup();
}

void ZRPyrraNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    // Both sides are compared as the ZRMvcModel part of the object, since a pointer to another
    // base of the same object may hold a different address.
    if (m_pVariables && subject == static_cast<ZRMvcModel*>(m_pVariables)) {
        switch (ReasonOf(message)) {
        case ZRUpdate::Destroying:
            m_pVariables->RemoveObserver(this);
            // Cleared at once, so the later ForgetVariables does not call into a list that no
            // longer exists.
            m_pVariables = nullptr;
            break;
        case ZRUpdate::ChildAdded:
        case ZRUpdate::ChildRemoved:
            FollowDeviceNet();
            break;
        default:
            break;
        }
    }
    // The groups hold copies of the name, so a rename has to be written into both. The monitor
    // group is left alone, as GetMonitorTree names it on each call.
    if (m_pDrive && GetModel() && subject == static_cast<ZRMvcModel*>(&m_pDrive->GetName())) {
        m_Properties.SetName(m_pDrive->GetName().GetValue());
        m_Statuses.SetName(m_pDrive->GetName().GetValue());
    }
    // The base class gets each message, including those handled above, so a case added here must
    // not return early.
    ZRNodeMgr::OnUpdate(subject, message);
}

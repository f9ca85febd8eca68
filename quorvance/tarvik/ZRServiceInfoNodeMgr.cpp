/*
 * Shows a drive's service information as a tree node, in a plain form or a fuller one for
 * manufacturing mode. Initialize picks the menu and fills the property and status groups according
 * to that mode and to whether the drive is on line. Commands end in DoCommand, which either
 * executes a command of the service block or hands the request to the parent node, because resets
 * of the whole drive belong there.
 */
#include "quorvance/tarvik/ZRServiceInfoNodeMgr.h"

#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/Menu.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRServiceInfo.h"

namespace {

// Without an application object the answer is false, and the node takes its plain form.
bool ServiceInfoNodeMgrManufacturingMode() {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    return app && app->IsManufacturingMode();
}

// The place belongs to a menu resource shared by the whole program, so only the first call
// registers and later ones return at the test.
void RegisterManufacturingMenu() {
    using platform::ui::MenuItem;
    const auto position = static_cast<size_t>(kServiceInfoMfgSubMenu);
    if (platform::ui::HasSubMenu(IDR_OFFLINE_ROOT_MENU, position))
        return;
    platform::ui::RegisterSubMenu(
        IDR_OFFLINE_ROOT_MENU, position,
        MenuItem("Service Info",
                 {MenuItem(ID_PROPERTIES, "Properties..."),
                  MenuItem("Commands", {MenuItem(ID_RESET_DRIVE, "Reset Drive"),
                                        MenuItem(ID_CALCULATE_COMMAND_OFFSET, "Calculate COMMAND Offset"),
                                        MenuItem(ID_RESET_SERVICE_CLOCK, "Reset Service Clock"),
                                        MenuItem(ID_RESET_TO_FACTORY_SETTINGS, "Reset to Factory Settings"),
                                        MenuItem(ID_RESET_FAULT_HISTORY, "Reset Fault History")})}));
}

} // namespace

// The info pointer must not be null: Initialize and DoCommand use it without a test.
ZRServiceInfoNodeMgr::ZRServiceInfoNodeMgr(ZRServiceInfo* info, ZRTreeItem* item, ZRWorkspaceView* view)
    : TarvikBlockNodeMgr(info, item, view), m_pInfo(info) {}

void ZRServiceInfoNodeMgr::Initialize() {
    // Read once for the menu, the command flag and the properties. BuildCommandRows asks again for
    // itself, so the two agree only while the mode stays the same.
    const bool manufacturing = ServiceInfoNodeMgrManufacturingMode();
    // The manufacturing menu has to be registered before SetUp refers to its place.
    if (manufacturing)
        RegisterManufacturingMenu();
    SetUp({manufacturing ? kServiceInfoMfgSubMenu : kServiceInfoSubMenu, "Service Info",
           "%s - Service Information", ZRImages::IDI_SERVICE_INFO, tarvik::kHelpTopicServiceInfo,
           tarvik::kHelpTopicServiceInfoProps});
    SetHasCommands(manufacturing);
    ZRServiceInfo& s = *m_pInfo;
    m_Properties.SetName("Service Info");
    // On line and outside manufacturing mode this method adds no properties, so the size can then
    // be neither seen nor changed there.
    if (manufacturing || !nodekit::IsOnLine(m_pInfo))
        m_Properties.AddProperty(s.GetDriveSize());
    if (manufacturing) {
        m_Properties.AddProperty(s.GetDriveModel());
        m_Properties.AddProperty(s.GetPICSNumber());
        m_Properties.AddProperty(s.GetuPARevision());
        ZRPropertyGroup& calibration = AddGroup(m_Properties, "Calibration");
        // Puts each channel's offset directly before its scale, which makes 14 rows ahead of the
        // three analog output and encoder rows.
        for (int channel = 0; channel < ZRServiceInfo::kChannelCount; ++channel) {
            calibration.AddProperty(s.GetChannelOffset(channel));
            calibration.AddProperty(s.GetChannelScale(channel));
        }
        calibration.AddProperty(s.GetAnalogOutputScale());
        calibration.AddProperty(s.GetAnalogOutputOffset());
        calibration.AddProperty(s.GetEncoderVoltageOffset());
        AddGroup(m_Properties, "DeviceNet", {s.GetVendorID(), s.GetSerialNumber()});
    }
    m_Statuses.SetName("Service Info");
    // These five are added in both modes, so the model and PICS number can be read here even when
    // they are not among the properties.
    for (ZRAttribute* a :
         std::initializer_list<ZRAttribute*>{s.GetDriveModel(), s.GetPICSNumber(), s.GetFirmwareVersion(),
                                             s.GetFirmwareBuildNumber(), s.GetTimeInService()})
        m_Statuses.AddProperty(a);
}

const platform::ui::CommandTable* ZRServiceInfoNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRServiceInfoNodeMgr>;
    const auto run = &ZRServiceInfoNodeMgr::DoCommand;
    const auto onLine = &ZRServiceInfoNodeMgr::OnUpdateOnLine;
    // Static, so it is built on the first call and shared by the nodes of this class. Rows given
    // onLine have OnUpdateOnLine enable them only while the drive is on line.
    static const platform::ui::CommandTable table{
        {Row(ID_CALCULATE_COMMAND_OFFSET, run, onLine), Row(ID_RESET_DRIVE, run, onLine),
         Row(ID_RESET_SERVICE_CLOCK, run, onLine), Row(ID_RESET_SERVICE_EEPROM, run),
         Row(ID_RESET_TO_FACTORY_SETTINGS, run, onLine), Row(ID_RESET_FAULT_HISTORY, run, onLine)},
        &TailCommands()};
    return &table;
}

void ZRServiceInfoNodeMgr::OnUpdateOnLine(platform::ui::CommandState& state) {
    state.enabled = nodekit::IsOnLine(m_pInfo);
}

void ZRServiceInfoNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    if (!ServiceInfoNodeMgrManufacturingMode())
        return;
    const auto add = [&](const char* caption, unsigned id) {
        rows.push_back(std::make_unique<ZRCommandRow>(caption, id, this));
    };
    add("Reset Service Clock", ID_RESET_SERVICE_CLOCK);
    add("Reset Fault History", ID_RESET_FAULT_HISTORY);
    // The user EEPROM is reset through the drive's node, the service EEPROM below by a command of
    // this block.
    add("Reset User EEPROM", ID_FACTORY_RESET);
    add("Reset Service EEPROM", ID_RESET_SERVICE_EEPROM);
}

// Both factory reset ids become ID_FACTORY_RESET, the one that ZRSercosDriveNodeMgr::DoCommand
// handles. That reset and the drive reset go to the parent node; the other three execute commands
// that ZRServiceInfo::Init has bound.
void ZRServiceInfoNodeMgr::DoCommand(unsigned int id) {
    switch (id) {
    case ID_RESET_TO_FACTORY_SETTINGS:
    case ID_FACTORY_RESET:
        AskDriveNode(ID_FACTORY_RESET);
        break;
    case ID_RESET_DRIVE:
        AskDriveNode(ID_RESET_DRIVE);
        break;
    case ID_RESET_SERVICE_CLOCK:
        m_pInfo->GetResetServiceClockCommand()->Execute(true);
        break;
    case ID_RESET_FAULT_HISTORY:
        m_pInfo->GetResetFaultHistoryCommand()->Execute(true);
        break;
    case ID_RESET_SERVICE_EEPROM:
        m_pInfo->GetResetServiceEEPROMCommand()->Execute(true);
        break;
    default:
        // "Calculate COMMAND Offset" is offered but has nothing to run.
        break;
    }
}

// Relies on this node's item lying directly under the drive's. If the tree, the item, the parent
// or the parent's manager is missing, the request is dropped without a message.
void ZRServiceInfoNodeMgr::AskDriveNode(unsigned int id) {
    if (!m_pTree || !m_pNode)
        return;
    if (ZRTreeItem* parent = m_pTree->ParentItem(m_pNode))
        if (ZRNodeMgr* drive = m_pTree->NodeOf(parent))
            drive->DoCommand(id);
}

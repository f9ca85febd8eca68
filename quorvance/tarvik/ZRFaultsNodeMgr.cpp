/*
 * Builds the tree node of a drive's faults. Initialize fills the property and status windows from
 * the block's attributes, and the command table routes both menu commands to DoCommand, which
 * either asks the drive to clear its faults or reads the history into a text and opens a report on
 * it. The rows in the command grid carry the same two ids. The menu state and the history reader
 * both depend on the block being on line.
 */
#include "quorvance/tarvik/ZRFaultsNodeMgr.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/shell/ZRReportView.h"
#include "quorvance/tarvik/TarvikBlockSetup.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRFaults.h"

namespace {

// The menu hangs under the common root menu and not under a node, so the first node to get here
// registers it and later calls find the position taken and leave.
void FaultsNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    const auto position = static_cast<size_t>(kFaultsSubMenu);
    if (platform::ui::HasSubMenu(IDR_OFFLINE_ROOT_MENU, position))
        return;
    platform::ui::RegisterSubMenu(
        IDR_OFFLINE_ROOT_MENU, position,
        MenuItem("Faults", {MenuItem(ID_PROPERTIES, "Properties..."),
                            MenuItem("Commands", {MenuItem(ID_FAULT_HISTORY, "Fault History..."),
                                                  MenuItem(ID_CLEAR_FAULTS, "Clear Faults")})}));
}

} // namespace

ZRFaultsNodeMgr::ZRFaultsNodeMgr(ZRFaults* faults, ZRTreeItem* item, ZRWorkspaceView* view, bool sercos)
    : TarvikBlockNodeMgr(faults, item, view), m_pFaults(faults), m_bSercos(sercos) {}

void ZRFaultsNodeMgr::Initialize() {
    // Registers at kFaultsSubMenu, the same position that SetUp receives next; the two have to
    // stay equal.
    FaultsNodeMgrRegisterMenu();
    SetUp({kFaultsSubMenu, "Faults", "%s - Faults", ZRImages::IDI_FAULTS, tarvik::kHelpTopicFaults,
           tarvik::kHelpTopicFaultsProps});
    SetHasCommands(true);
    ZRFaults& f = *m_pFaults;
    m_Properties.SetName("Faults");
    if (!m_bSercos) {
        m_Properties.AddProperty(f.GetUserCurrentFault());
        m_Properties.AddProperty(f.GetUserVelocityFault());
        m_Properties.AddProperty(f.GetUserVelocityFaultEnable());
    }
    // Added between the two SERCOS tests, so on other drives these limits keep their place between
    // the user limits and the following-error limits.
    m_Properties.AddProperty(f.GetVelocityErrorFaultLimit());
    m_Properties.AddProperty(f.GetVelocityErrorFaultTime());
    if (!m_bSercos) {
        m_Properties.AddProperty(f.GetFollowingErrorLimit());
        m_Properties.AddProperty(f.GetFollowingErrorTime());
    }
    m_Statuses.SetName("Faults");
    // Fault numbers start at 1, and GetFault gives null for 38, which gets no row.
    for (int number = 1; number <= ZRFaults::kFaultCount; ++number)
        if (ZRBoolAttribute* flag = f.GetFault(number))
            m_Statuses.AddProperty(flag);
}

const platform::ui::CommandTable* ZRFaultsNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRFaultsNodeMgr>;
    const auto run = &ZRFaultsNodeMgr::DoCommand;
    // Built on the first call and then shared by every node of the class, which works because the
    // rows hold member pointers and no particular node.
    static const platform::ui::CommandTable table{
        {Row(ID_CLEAR_FAULTS, run, &ZRFaultsNodeMgr::OnUpdateOnLine),
         Row(ID_FAULT_HISTORY, run, &ZRFaultsNodeMgr::OnUpdateOnLine)},
        &TailCommands()};
    return &table;
}

void ZRFaultsNodeMgr::OnUpdateOnLine(platform::ui::CommandState& state) {
    state.enabled = nodekit::IsOnLine(m_pFaults);
}

void ZRFaultsNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    rows.push_back(std::make_unique<ZRCommandRow>("Fault History...", ID_FAULT_HISTORY, this));
    rows.push_back(std::make_unique<ZRCommandRow>("Clear Faults", ID_CLEAR_FAULTS, this));
}

void ZRFaultsNodeMgr::DoCommand(unsigned int id) {
    if (id == ID_FAULT_HISTORY) {
        ShowFaultHistory();
    } else if (id == ID_CLEAR_FAULTS) {
        // If the owner is not a ZRDrive the cast gives null and the command does nothing, without
        // a message.
        if (auto* drive = dynamic_cast<ZRDrive*>(tarvik::DriveOf(m_pFaults)))
            drive->ClearFaults();
    }
}

void ZRFaultsNodeMgr::ShowFaultHistory() {
    // Tested here as well as in OnUpdateOnLine, because DoCommand is public and can be called
    // whatever the menu shows.
    if (!nodekit::IsOnLine(m_pFaults)) {
        platform::core::MessageBox("No fault history available for off-line drive.");
        return;
    }
    // Declared outside the try block so that lines appended before a throw survive it.
    std::string text;
    bool garbled = false;
    {
        platform::ui::WaitCursor wait;
        try {
            m_pFaults->ReadFaultHistory(text);
        } catch (const ZRError& error) {
            // The entries read before the garbled one are still worth showing.
            garbled = true;
            platform::core::MessageBox(error.GetComboMessage());
        }
    }
    // Only a garbled reply with no line before it ends here. A history that stopped at a failed
    // exchange throws nothing, so its report opens even when the text is empty.
    if (garbled && text.empty())
        return;
    ZRObject* drive = tarvik::DriveOf(m_pFaults);
    const std::string name = drive ? drive->GetName().GetValue() : std::string();
    ZRReportView* view = ZRReportView::Open(this, platform::core::Format("%s - Fault History", name.c_str()),
                                            kHelpTopicFaultHistory);
    if (!view)
        return;
    view->SetText(text);
    view->ShowFrame();
}

/*
 * Presents the indexing block in the tree: its menu, its property groups, its status list and its
 * commands. Initialize builds the first three from the ZRIndexing object. Commands all meet in
 * DoCommand, which passes the control panel on to the drive's node and handles starting an index
 * and starting or stopping homing here. Those handlers check the drive's state step by step, and
 * the first check that fails ends the request before anything is executed.
 */
#include "quorvance/tarvik/ZRIndexingNodeMgr.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/Menu.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRStartedMotion.h"
#include "quorvance/tarvik/TarvikBlockSetup.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/tarvik/ZRIndexing.h"

namespace {

constexpr const char* kIndexingNodeMgrOffline = "The Drive is Offline.";
constexpr const char* kNotEnabled = "The drive is not enabled.";

// The menu is registered by position and shared by all nodes of this kind. The test lets each node
// call this from Initialize while only the first one registers.
void IndexingNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    const auto position = static_cast<size_t>(kIndexingSubMenu);
    if (platform::ui::HasSubMenu(IDR_OFFLINE_ROOT_MENU, position))
        return;
    platform::ui::RegisterSubMenu(
        IDR_OFFLINE_ROOT_MENU, position,
        MenuItem("Indexing",
                 {MenuItem("Commands", {MenuItem(ID_INDEXING_PANEL, "Indexing Control Panel...")}),
                  MenuItem::Separator(), MenuItem(ID_PROPERTIES, "Properties...")}));
}

} // namespace

ZRIndexingNodeMgr::ZRIndexingNodeMgr(ZRIndexing* indexing, ZRTreeItem* item, ZRWorkspaceView* view)
    : TarvikBlockNodeMgr(indexing, item, view), m_pIndexing(indexing) {}

// ZRIndexing::Init must have run first, because it fills the status list read at the end; the rows
// appear in the order it added them. The submenu position given to SetUp is the one just
// registered.
void ZRIndexingNodeMgr::Initialize() {
    IndexingNodeMgrRegisterMenu();
    SetUp({kIndexingSubMenu, "Indexing", "%s - Indexing", ZRImages::IDI_INDEXING, tarvik::kHelpTopicIndexing,
           tarvik::kHelpTopicIndexingProps});
    SetHasCommands(true);

    ZRIndexing* x = m_pIndexing;
    m_Properties.SetName("Indexing");
    m_Properties.AddProperty(x->GetAutoStartIndexing());
    m_Properties.AddProperty(x->GetAbortIndexDecel());
    // 704 rows: each index stays closed, and unread, until the user opens it.
    for (int i = 0; i < ZRIndexing::kIndexCount; ++i) {
        ZRPropertyGroup& group =
            AddGroup(m_Properties, platform::core::Format("Index %d Setup", i),
                     {x->GetMode(i), x->GetAbsoluteDirection(i), x->GetDistance(i), x->GetBatchCount(i),
                      x->GetDwell(i), x->GetRegistrationDistance(i), x->GetVelocity(i), x->GetAcceleration(i),
                      x->GetDeceleration(i), x->GetNextIndex(i), x->GetActionWhenComplete(i)});
        group.SetCollapsed(true);
        group.SetDynamicLoad(true);
    }
    m_Statuses.SetName("Indexing");
    for (ZRAttribute* a : x->GetStatus())
        m_Statuses.AddProperty(a);
}

// Either parent may be missing and the node found may be of another type; each case gives null,
// which callers take to mean that there is no panel to open.
ZRDriveNodeMgr* ZRIndexingNodeMgr::DriveNode() const {
    if (!m_pTree || !m_pNode)
        return nullptr;
    platform::ui::TreeItem modes = m_pTree->ParentItem(m_pNode);
    platform::ui::TreeItem drive = modes ? m_pTree->ParentItem(modes) : nullptr;
    return drive ? dynamic_cast<ZRDriveNodeMgr*>(m_pTree->NodeOf(drive)) : nullptr;
}

// Null when the block has no drive or the drive is of another type. The command handlers then
// report it as off line.
ZRDrive* ZRIndexingNodeMgr::Drive() const {
    return dynamic_cast<ZRDrive*>(tarvik::DriveOf(m_pIndexing));
}

// The table is built on the first call and shared by every node of this class. For that reason the
// row's function captures nothing and receives the node as its argument. Ids not listed here
// continue to TailCommands.
const platform::ui::CommandTable* ZRIndexingNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRIndexingNodeMgr>;
    static const platform::ui::CommandTable table{
        {Row(
            ID_INDEXING_PANEL, [](ZRIndexingNodeMgr& node) { node.DoCommand(ID_INDEXING_PANEL); },
            &ZRIndexingNodeMgr::OnUpdateIndexingPanel)},
        &TailCommands()};
    return &table;
}

// The drive's node decides, since it is also the one that carries out the command. Without it the
// entry is disabled.
void ZRIndexingNodeMgr::OnUpdateIndexingPanel(platform::ui::CommandState& state) {
    ZRDriveNodeMgr* drive = DriveNode();
    state.enabled = drive && drive->IsCommandEnabled(ID_INDEXING_PANEL);
}

// The row uses the same id as the menu entry, so both stand for the same command.
void ZRIndexingNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    rows.push_back(std::make_unique<ZRCommandRow>("Indexing Control Panel...", ID_INDEXING_PANEL, this));
}

// An unknown id is ignored without a message, and so is the panel command when no drive node is
// found.
void ZRIndexingNodeMgr::DoCommand(unsigned int id) {
    switch (id) {
    case ID_INDEXING_PANEL:
        if (ZRDriveNodeMgr* drive = DriveNode())
            drive->DoCommand(ID_INDEXING_PANEL);
        break;
    case ID_START_INDEX:
        StartIndex();
        break;
    case ID_START_HOMING:
        RunHomingCommand(true);
        break;
    case ID_STOP_HOMING:
        RunHomingCommand(false);
        break;
    default:
        break;
    }
}

// Starts the index only if a fresh reading says the drive is enabled. Otherwise it reads the fault
// state, purely to choose which message to show.
void ZRIndexingNodeMgr::StartIndex() {
    using platform::core::MessageBox;
    ZRDevice* device = m_pIndexing->GetDevice();
    ZRDrive* drive = Drive();
    if (!device || device->IsOffLine() || !drive) {
        MessageBox(kIndexingNodeMgrOffline);
        return;
    }
    ZRBoolAttribute* enabled = drive->GetDriveEnabled();
    // Refreshed before the test, so that the decision does not rest on an earlier reading.
    enabled->Refresh(true);
    if (enabled->GetValue()) {
        m_pIndexing->GetStartIndexCommand()->Execute(true);
        return;
    }
    ZRIndexSelection* fault = drive->GetFaultState();
    fault->Refresh(true);
    // Every entry but these two is a fault.
    const std::string state = fault->GetAsString();
    // "Drive Ready" gives the message that the drive is not enabled; any text other than the two
    // compared here reports a fault.
    MessageBox(state != "Drive Enable" && state != "Drive Ready" ? "The drive is faulted" : kNotEnabled);
}

// The order of the checks decides which message appears. Off line comes first, then for a stop the
// ReportNotSent test, which must precede the enabled test or a lost drive would be reported merely
// as not enabled. The enable input is checked last. Unlike StartIndex, this does not look at the
// fault state.
void ZRIndexingNodeMgr::RunHomingCommand(bool start) {
    using platform::core::MessageBox;
    ZRDevice* device = m_pIndexing->GetDevice();
    ZRDrive* drive = Drive();
    if (!device || device->IsOffLine() || !drive) {
        MessageBox(kIndexingNodeMgrOffline);
        return;
    }
    // A lost drive reads as not enabled, but may still be homing: the user must know.
    if (!start && ZRStartedMotion::ReportNotSent(m_pIndexing, "Stop Homing"))
        return;
    if (!device->IsEnabled()) {
        MessageBox(kNotEnabled);
        return;
    }
    if (!drive->IsEnableActive()) {
        MessageBox(start ? "Drive enable input must be active to start homing."
                         : "Drive enable input not active.");
        return;
    }
    (start ? m_pIndexing->GetStartHomingCommand() : m_pIndexing->GetStopHomingCommand())->Execute(true);
}

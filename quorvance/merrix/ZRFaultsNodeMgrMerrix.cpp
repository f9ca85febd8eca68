/*
 * Builds a node whose property page gathers fault limits from three regulators and whose status
 * page gathers fault flags from the drive. Initialize looks the attributes up by name and adds
 * those it finds, so the pages show the owners' attributes and not copies. Two commands, clearing
 * the faults and reading the fault history, can arrive through the command table or through
 * DoCommand, and both ways end in the same handlers. Each handler fetches the drive again and does
 * nothing if it isn't a ZRPyrra.
 */
#include "quorvance/merrix/ZRFaultsNodeMgrMerrix.h"

#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/merrix/MerrixAxis.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/ZRFaultsMerrix.h"
#include "quorvance/merrix/ZRIRegMerrix.h"
#include "quorvance/merrix/ZRPRegMerrix.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/ZRVRegMerrix.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRReportView.h"

#include <string>
#include <utility>

using namespace merrix;

namespace {

// The drive's fault flags, in the order the node shows them.
constexpr const char* kFaultsNodeMgrMerrixFlags[] = {
    "4:Motor Overtemp",
    "5:IPM Fault",
    "9:Bus Undervoltage",
    "10:Bus Overvoltage",
    "11:Illegal Hall State",
    "17:User Current",
    "18:Overspeed",
    "19:Following Error",
    "20:Motor Encoder State",
    "21:Auxiliary Encoder State",
    "22:Motor Filter",
    "23:Thermal Protect Filter",
    "24:Velocity Error",
    "26:User Velocity",
    "29:Excessive Output Frequency",
    "34:Ground Short Circuit",
    "35:Soft-Starting Fault",
    "36:Power Module Overtemperature",
    "37:AC Input Phase Loss",
    "39:Self Sensing Startup Error",
    "58:Excessive CPU Load",
    "Fault Count",
};

// Accepts a null block, so the loop over the limits needs no separate check for a missing axis or
// regulator.
ZRAttribute* FaultsNodeMgrMerrixNamed(MerrixBlock* block, const char* name) {
    return block ? block->Find(name) : nullptr;
}

} // namespace

ZRFaultsNodeMgrMerrix::ZRFaultsNodeMgrMerrix(ZRFaultsMerrix* faults, ZRTreeItem* item, ZRWorkspaceView* view)
    : MerrixSheetNodeMgr(faults, item, view) {}

void ZRFaultsNodeMgrMerrix::Initialize() {
    using platform::ui::MenuItem;
    // Menu, title and help are set before the drive is looked at, so the node has them even when
    // the early return below leaves its pages unfilled.
    SetUp({kFaultsSubMenu, "Faults", "%s - Faults", ZRImages::IDI_FAULTS, kHelpTopicFaults,
           kHelpTopicFaultsProps},
          {MenuItem(ID_CLEAR_FAULTS, "Clear Faults"), MenuItem(ID_FAULT_HISTORY, "Fault History...")});
    SetTreeName(nullptr);
    SetHasCommands(true);
    auto* drive = dynamic_cast<ZRPyrra*>(GetDrive());
    if (!drive)
        return;
    MerrixAxis* axis = drive->GetAxis();
    ZRIRegMerrix* ireg = axis ? axis->GetIReg() : nullptr;
    ZRVRegMerrix* vreg = axis ? axis->GetVReg() : nullptr;
    ZRPRegMerrix* preg = axis ? axis->GetPReg() : nullptr;
    m_Properties.SetName("Faults");
    // Each limit is paired with the regulator that holds it, in display order. A null regulator or
    // an unknown name drops that row and leaves the others in place.
    const std::pair<MerrixBlock*, const char*> limits[] = {
        {ireg, "User Current Fault"},    {ireg, "User Current Fault Enable"},
        {vreg, "User Velocity Fault"},   {vreg, "User Velocity Fault Enable"},
        {vreg, "Velocity Error Limit"},  {vreg, "Velocity Error Time"},
        {preg, "Following Error Limit"}, {preg, "Following Error Time"}};
    for (const auto& [block, name] : limits)
        if (ZRAttribute* attribute = FaultsNodeMgrMerrixNamed(block, name))
            m_Properties.AddProperty(attribute);
    m_Statuses.SetName("Faults");
    // The whole text, number included, is the lookup key: "4:Motor Overtemp" must match the
    // drive's attribute name exactly, or the flag is left off the page without a message.
    for (const char* name : kFaultsNodeMgrMerrixFlags)
        if (ZRAttribute* flag = drive->Find(name))
            m_Statuses.AddProperty(flag);
}

const platform::ui::CommandTable* ZRFaultsNodeMgrMerrix::Commands() const {
    using Row = platform::ui::CommandRow<ZRFaultsNodeMgrMerrix>;
    const auto onLine = &ZRFaultsNodeMgrMerrix::OnUpdateOnLine;
    // Built on the first call and shared by all nodes of this class, so nothing in it may depend
    // on a particular node. Both rows use OnUpdateOnLine as their update handler.
    static const platform::ui::CommandTable table{
        {Row(ID_CLEAR_FAULTS, &ZRFaultsNodeMgrMerrix::OnClearFaults, onLine),
         Row(ID_FAULT_HISTORY, &ZRFaultsNodeMgrMerrix::OnFaultHistory, onLine)},
        &TailCommands()};
    return &table;
}

void ZRFaultsNodeMgrMerrix::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    rows.push_back(std::make_unique<ZRCommandRow>("Fault History", ID_FAULT_HISTORY, this));
    rows.push_back(std::make_unique<ZRCommandRow>("Clear Faults", ID_CLEAR_FAULTS, this));
}

// Takes the same ids as the command rows and calls the handlers directly, without the table's
// update handler. Other ids are ignored.
void ZRFaultsNodeMgrMerrix::DoCommand(unsigned int id) {
    if (id == ID_CLEAR_FAULTS)
        OnClearFaults();
    else if (id == ID_FAULT_HISTORY)
        OnFaultHistory();
}

void ZRFaultsNodeMgrMerrix::OnClearFaults() {
    auto* drive = dynamic_cast<ZRPyrra*>(GetDrive());
    // Covers both a drive of another class and a drive without the command: either way the pointer
    // is null and nothing is executed.
    if (ZRCommand* clear = drive ? drive->GetClearFaultsCommand() : nullptr) {
        platform::ui::WaitCursor wait;
        clear->Execute(true);
    }
}

void ZRFaultsNodeMgrMerrix::OnFaultHistory() {
    auto* drive = dynamic_cast<ZRPyrra*>(GetDrive());
    if (!drive)
        return;
    // Checked here as well, because DoCommand reaches this method without passing the table's
    // update handler. The user gets a message instead of an empty report.
    if (!IsOnLine()) {
        platform::core::MessageBox("No fault history available for off-line drive.");
        return;
    }
    std::string text;
    {
        // The inner block ends the wait cursor as soon as the log is read, before the report
        // window is opened.
        platform::ui::WaitCursor wait;
        drive->GetFaultLog(text);
    }
    // A drive named "Press" gives the title "Press - Fault History".
    const std::string title =
        platform::core::Format("%s - Fault History", drive->GetName().GetValue().c_str());
    ZRReportView* view = ZRReportView::Open(this, title, static_cast<int>(kHelpTopicFaultHistory));
    if (!view)
        return;
    // The text is filled in before the frame is shown. If no view could be opened, the log already
    // read is simply dropped.
    view->SetText(text);
    view->ShowFrame();
}

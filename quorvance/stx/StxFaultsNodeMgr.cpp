/*
 * Presents a drive's faults block as a tree node. Construction ties the command ids to handlers,
 * and Initialize then registers the menu and fills the property and status panes with attributes
 * that the block still owns. Menu commands and DoCommand end in the same handlers, which test the
 * block pointer themselves. History is fetched as text and handed to a report window, while fault
 * detail builds a chart window and its grid first and then uploads the channels into the block for
 * plotting. The ids, help topics and window maker that differ by family come from the spec, held
 * by reference, so it must outlive the node.
 */
#include "quorvance/stx/StxFaultsNodeMgr.h"
#include "quorvance/shell/ZRNodeKit.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRBoolEditRow.h"
#include "kitbase/ui/ZRChannelHeader.h"
#include "kitbase/ui/ZRChoiceRow.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZREditRow.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRGroupRowBuilder.h"
#include "kitbase/ui/ZRLabelRow.h"
#include "kitbase/ui/ZRModelDoc.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/shell/ZRReportView.h"
#include "quorvance/stx/StxBlockSetup.h"
#include "quorvance/stx/StxCommand.h"
#include "quorvance/stx/StxCommands.h"
#include "quorvance/stx/StxDrive.h"
#include "quorvance/stx/StxFaultDetailView.h"
#include "quorvance/stx/StxFaults.h"

namespace {

constexpr unsigned short kFaultsIcon = 19718;
constexpr unsigned short kFaultDetailIcon = 19719;
constexpr int kReportValueColumn = 40;

using Rows = std::list<std::unique_ptr<ZRGridRow>>;

} // namespace

StxFaultsNodeMgr::StxFaultsNodeMgr(StxFaults* faults, ZRTreeItem* item, ZRWorkspaceView* view,
                                   const Spec& spec)
    : ZRChartNodeMgr(item, faults, view), m_pFaults(faults), m_Spec(spec) {
    using Row = platform::ui::CommandRow<StxFaultsNodeMgr>;
    // Built per node rather than as a static table, because the fault-detail id is known only from
    // the spec. Clearing and history are enabled only on line; fault detail stays enabled off line
    // too.
    m_pCommands = std::make_unique<platform::ui::CommandTable>(
        std::initializer_list<platform::ui::CommandTable::Row>{
            Row(ID_CLEAR_FAULTS, &StxFaultsNodeMgr::OnClearFaults, &StxFaultsNodeMgr::OnUpdateOnLine),
            Row(ID_FAULT_HISTORY, &StxFaultsNodeMgr::ShowFaultHistory, &StxFaultsNodeMgr::OnUpdateOnLine),
            Row(spec.faultDetailId, &StxFaultsNodeMgr::OpenFaultDetail, platform::ui::kCommandEnabled)},
        &TailCommands());
}

// The unchecked cast holds only while OpenFaultDetail is the one place that gives this node a
// chart window. A null window stays null through the cast.
StxFaultDetailView* StxFaultsNodeMgr::GetFaultDetailView() const {
    return static_cast<StxFaultDetailView*>(GetChartWindow());
}

void StxFaultsNodeMgr::RegisterMenu() const {
    using platform::ui::MenuItem;
    const auto position = static_cast<size_t>(m_Spec.menuPosition);
    // The submenu is registered by menu id and position, so a second node with the same spec finds
    // it in place and must not add it again.
    if (platform::ui::HasSubMenu(m_Spec.menuId, position))
        return;
    platform::ui::RegisterSubMenu(
        m_Spec.menuId, position,
        MenuItem("Faults", {MenuItem(ID_PROPERTIES, "Properties..."),
                            MenuItem("Commands", {MenuItem(ID_FAULT_HISTORY, "Fault History..."),
                                                  MenuItem(ID_CLEAR_FAULTS, "Clear Faults"),
                                                  MenuItem(m_Spec.faultDetailId, "Fault Detail ...")})}));
}

void StxFaultsNodeMgr::Initialize() {
    // Without a block the node stays bare: no menu, title or properties. The handlers repeat the
    // null test because they can still be called.
    if (!m_pFaults)
        return;
    RegisterMenu();
    SetMenu(m_Spec.menuId, m_Spec.menuPosition);
    ZRObject* drive = m_pFaults->GetParent();
    SetViewTitle("%s - Faults", drive ? &drive->GetName() : nullptr);
    SetIconID(kFaultsIcon);
    SetHelpTopic(m_Spec.helpTopic);
    SetPropsHelpTopic(m_Spec.propsHelpTopic);
    SetHasCommands(true);

    StxFaults& f = *m_pFaults;
    m_Properties.SetName("Faults");
    m_Properties.AddProperty(f.GetFollowingErrorLimit());
    m_Properties.AddProperty(f.GetAcLineLossFaultDelay());
    auto setup = std::make_unique<ZRPropertyGroup>();
    setup->SetName("Fault Detail Setup");
    setup->AddProperty(f.GetSamplePeriodAttribute());
    // One signal selector for each capture channel; scale, offset and visibility are edited in the
    // fault-detail window instead.
    for (int c = 0; c < StxFaults::kChannels; ++c)
        setup->AddProperty(f.GetChannel(c));
    setup->SetCollapsed(false);
    m_Properties.AddGroup(std::move(setup));
    m_Statuses.SetName("Faults");
    // The status pane gets raw pointers in the order of the block's flags; the block keeps
    // ownership and so must outlive these entries.
    for (const std::unique_ptr<ZRBoolAttribute>& flag : f.GetFaultFlags())
        m_Statuses.AddProperty(flag.get());
}

const platform::ui::CommandTable* StxFaultsNodeMgr::Commands() const {
    return m_pCommands.get();
}

void StxFaultsNodeMgr::BuildCommandRows(Rows& rows) {
    rows.push_back(std::make_unique<ZRCommandRow>("Fault History...", ID_FAULT_HISTORY, this));
    rows.push_back(std::make_unique<ZRCommandRow>("Clear Faults", ID_CLEAR_FAULTS, this));
    rows.push_back(std::make_unique<ZRCommandRow>("Fault Detail...", m_Spec.faultDetailId, this));
    rows.push_back(std::make_unique<ZRCommandRow>("Save Parameters", m_Spec.saveParametersId, this));
}

// An if chain, since two of the ids are run-time values from the spec and cannot be case labels.
// Unknown ids are ignored, and saving is skipped when the block has no drive.
void StxFaultsNodeMgr::DoCommand(unsigned int id) {
    if (id == ID_FAULT_HISTORY)
        ShowFaultHistory();
    else if (id == ID_CLEAR_FAULTS)
        OnClearFaults();
    else if (id == m_Spec.faultDetailId)
        OpenFaultDetail();
    else if (id == m_Spec.saveParametersId)
        if (StxDrive* drive = m_pFaults ? stx::DriveOf(m_pFaults) : nullptr)
            drive->SaveParameters();
}

ZRModelDoc* StxFaultsNodeMgr::BuildPropsDoc() {
    return nodekit::NewPropsDoc();
}

void StxFaultsNodeMgr::DefaultAction() {
    ShowProperties();
}

// A missing block or device counts as off line, so callers need no null tests of their own.
bool StxFaultsNodeMgr::IsOnLine() const {
    ZRDevice* device = m_pFaults ? m_pFaults->GetDevice() : nullptr;
    return device && !device->IsOffLine();
}

void StxFaultsNodeMgr::OnUpdateOnLine(platform::ui::CommandState& state) {
    state.enabled = IsOnLine();
}

std::string StxFaultsNodeMgr::DriveName() const {
    ZRObject* drive = m_pFaults ? m_pFaults->GetParent() : nullptr;
    return drive ? drive->GetName().GetValue() : std::string();
}

void StxFaultsNodeMgr::ShowFaultHistory() {
    if (!m_pFaults)
        return;
    // Repeats the menu's on-line condition, because DoCommand gets here without consulting the
    // enabled state.
    if (!IsOnLine()) {
        platform::core::MessageBox("No fault history available for off-line drive.");
        return;
    }
    std::string text;
    {
        // The inner scope ends the wait cursor before the report window opens. If the drive does
        // not answer, the text stays empty and the window still opens.
        platform::ui::WaitCursor wait;
        m_pFaults->GetFaultHistory(text);
    }
    ZRReportView* view = ZRReportView::Open(
        this, platform::core::Format("%s - Fault History", DriveName().c_str()), m_Spec.faultHistoryHelpId);
    if (!view)
        return;
    view->SetText(text);
    view->ShowFrame();
}

void StxFaultsNodeMgr::OnClearFaults() {
    if (m_pFaults)
        m_pFaults->GetClearCommand().Execute(true);
}

void StxFaultsNodeMgr::OpenFaultDetail() {
    // An open window is only brought forward: its grid is not rebuilt and the channels are not
    // uploaded again.
    if (ActivateChart() || !m_pFaults)
        return;
    platform::ui::WaitCursor wait;
    StxFaultDetailView* view = m_Spec.makeFaultDetailView();
    OpenChart(view, kFaultDetailIcon, m_Spec.faultDetailHelpId);
    view->SetObject(m_pFaults);
    ZRPropertiesGrid* grid = view->GetPropertyGrid();
    grid->SetOffLine(!IsOnLine());

    StxFaults& f = *m_pFaults;
    Rows& rows = grid->GetRows();
    rows.push_back(std::make_unique<ZREditRow>(f.GetSamplesPerDivisionAttribute(), nullptr));
    // Each channel gets its own group, lettered by offset from 'A': 0 gives "Channel A" and 3
    // gives "Channel D".
    for (int c = 0; c < StxFaults::kChannels; ++c) {
        ZRGroupRowBuilder group(rows, platform::core::Format("Channel %c", 'A' + c));
        group.Add(std::make_unique<ZRLabelRow>(
            std::make_unique<ZRChannelHeader>(f.GetChannel(c), f.GetChannelOptionList())));
        group.Add(std::make_unique<ZRBoolEditRow>(f.GetVisible(c), nullptr));
        group.Choice(f.GetSelectedSignal(c));
        group.Choice(f.GetScaleTypeAttribute(c));
        group.Edits({f.GetScale(c), f.GetOffset(c)});
    }
    grid->UpdateRows();
    grid->Backup();
    // Shown before the uploads, so the window is already up while the four channels are read.
    // Plotting waits until all have been tried; a channel whose upload failed is plotted from what
    // the block held before.
    ShowChart();

    // Each upload shows its own errors.
    for (int c = 0; c < StxFaults::kChannels; ++c)
        f.ReadChannelData(c);
    view->PlotData();
}

void StxFaultsNodeMgr::Report(std::string& text) {
    if (!m_pFaults)
        return;
    StxFaults& f = *m_pFaults;
    text += "   Faults:\r\n";
    // The indent is shared with the other report code, so every path after this line must reach
    // the matching subtraction at the end.
    s_Indent += 3;
    text += BuildReportLine(f.GetAcLineLossFaultDelay(), s_Indent, kReportValueColumn, {});
    text += BuildReportLine(f.GetFollowingErrorLimit(), s_Indent, kReportValueColumn, {});
    for (int c = 0; c < StxFaults::kChannels; ++c) {
        ZRUlongAttribute* channel = f.GetChannel(c);
        channel->Refresh(false);
        const std::string name = channel->GetName();
        // Pads the name so the signal text starts in the value column. With an indent of 6 and a
        // 10-character name, fill is 40 - 6 - 10 = 24, and 6 leading spaces + 10 + 24 gives column
        // 40. A name too long for the column makes fill negative, which is clamped to 0 because
        // the cast to size_t would turn it into a huge count.
        const int fill = kReportValueColumn - s_Indent - static_cast<int>(name.size());
        text += "      " + name + std::string(fill > 0 ? static_cast<size_t>(fill) : 0, ' ') +
                f.GetChannelName(c) + "\r\n";
    }
    text += "\r\n";
    s_Indent -= 3;
}

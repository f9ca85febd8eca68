/*
 * Runs the oscilloscope window that belongs to one drive's tree node. The constructor builds a
 * command table whose capture entries are enabled while the drive is on line, and DoCommand checks
 * that again before it touches the scope. DefaultAction opens the window and has BuildRows fill
 * its grid, leaving signal rows, extra channel rows and tuning groups to the derived class.
 * CanClose stops the scope, and OnChartClosed has the device save its power-up values. These steps
 * share m_pScope, which OnUpdate clears once the node has no model.
 */
#include "quorvance/stx/StxScopeNodeMgr.h"

#include "kitbase/model/ZRChannelOptionList.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRAsStringRow.h"
#include "kitbase/ui/ZRChoiceRow.h"
#include "kitbase/ui/ZREditRow.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRGroupRowBuilder.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRScopeServicesView.h"
#include "kitbase/ui/ZRScopeView.h"
#include "kitbase/ui/ZRStaticHeader.h"
#include "platform/core/Text.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/stx/StxCommand.h"
#include "quorvance/stx/StxScope.h"

#include <initializer_list>

namespace {

using Rows = std::list<std::unique_ptr<ZRGridRow>>;

} // namespace

// The spec is kept by reference, so the caller's object has to outlive the node.
StxScopeNodeMgr::StxScopeNodeMgr(StxScope* scope, ZRTreeItem* item, ZRWorkspaceView* view, const Spec& spec)
    : ZRChartNodeMgr(item, scope, view), m_pScope(scope), m_Spec(spec) {
    using Row = platform::ui::CommandRow<StxScopeNodeMgr>;
    const auto run = &StxScopeNodeMgr::DoCommand;
    const auto update = &StxScopeNodeMgr::OnUpdateScopeCommand;
    std::vector<platform::ui::CommandTable::Row> rows{
        Row(IDC_ARM_TRIGGER, run, update), Row(ID_PROPERTIES, &StxScopeNodeMgr::OnProperties),
        Row(IDC_RUN_CONTINUOUS, run, update), Row(IDC_STOP_TRIGGERING, run, update)};
    if (spec.snapShot)
        rows.push_back(Row(IDC_SNAPSHOT, run, update));
    m_pCommands = std::make_unique<platform::ui::CommandTable>(std::move(rows), &BaseCommands());
}

// The cast is unchecked; it holds because DefaultAction passes a ZRScopeView to OpenChart.
ZRScopeView* StxScopeNodeMgr::GetScopeView() const {
    return static_cast<ZRScopeView*>(GetChartWindow());
}

void StxScopeNodeMgr::Initialize() {
    RegisterScopeMenu(m_Spec.menuId, static_cast<size_t>(m_Spec.menuPosition), m_Spec.snapShot);
    SetMenu(m_Spec.menuId, m_Spec.menuPosition);
    ZRObject* drive = m_pScope ? m_pScope->GetParent() : nullptr;
    SetViewTitle("%s - Oscilloscope", drive ? &drive->GetName() : nullptr);
    SetIconID(ZRImages::IDI_SCOPE);
    SetHelpTopic(m_Spec.helpTopic);
    SetPropsHelpTopic(m_Spec.propsHelpTopic);
}

const platform::ui::CommandTable* StxScopeNodeMgr::Commands() const {
    return m_pCommands.get();
}

// A true result also means that m_pScope and its device are not null, which OnChartClosed relies
// on.
bool StxScopeNodeMgr::IsOnLine() const {
    ZRDevice* device = m_pScope ? m_pScope->GetDevice() : nullptr;
    return device && !device->IsOffLine();
}

void StxScopeNodeMgr::OnUpdateScopeCommand(platform::ui::CommandState& state) {
    state.enabled = IsOnLine();
}

void StxScopeNodeMgr::OnProperties() {
    DefaultAction();
}

// Dereferences m_pScope without a test, so callers check it first, as DoCommand does.
bool StxScopeNodeMgr::IsIdle() const {
    return m_pScope->GetTriggerStatus()->GetValue() == 0;
}

// Needs a non-null m_pScope, which both callers check. The continuous flag is cleared before the
// abort and idle calls go out.
void StxScopeNodeMgr::StopTriggering() {
    m_pScope->SetRunContinuous(false);
    m_pScope->Abort();
    m_pScope->Idle();
}

void StxScopeNodeMgr::DoCommand(unsigned int id) {
    if (!m_pScope || !IsOnLine())
        return;
    switch (id) {
    case IDC_ARM_TRIGGER:
        // A single capture replaces a continuous one.
        if (m_pScope->GetRunContinuous())
            StopTriggering();
        // The status is asked after any stop above, so arming happens only at value 0. If a single
        // capture is already under way, the continuous flag is off, nothing is stopped, and the
        // command does nothing.
        if (IsIdle())
            m_pScope->ArmTrigger();
        break;
    case IDC_RUN_CONTINUOUS:
        // A capture in progress is not turned into a continuous one; the flag changes only when
        // the status is 0.
        if (IsIdle()) {
            m_pScope->SetRunContinuous(true);
            m_pScope->ArmTrigger();
        }
        break;
    case IDC_STOP_TRIGGERING:
        StopTriggering();
        break;
    case IDC_SNAPSHOT:
        if (m_Spec.snapShot)
            OnSnapShot();
        break;
    default:
        break;
    }
}

bool StxScopeNodeMgr::CanClose(CSizableChildFrame*) {
    if (m_pScope && IsOnLine())
        StopTriggering();
    return true;
}

void StxScopeNodeMgr::OnChartClosed() {
    if (IsOnLine())
        m_pScope->GetDevice()->SavePowerUpValues();
}

void StxScopeNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    // The base class handles the message first, so a model it drops is noticed in this same call.
    ZRChartNodeMgr::OnUpdate(subject, message);
    // The scope went with its drive.
    if (!GetModel())
        m_pScope = nullptr;
}

void StxScopeNodeMgr::DefaultAction() {
    if (ActivateChart() || !m_pScope)
        return;
    platform::ui::WaitCursor wait;
    // A capture the drive may still run from before is of no use to the new window.
    if (IsOnLine())
        m_pScope->GetStopCommand().Execute(true);
    auto* view = new ZRScopeView;
    view->SetCmdNodeMgr(this);
    OpenChart(view, ZRImages::IDI_SCOPE, m_Spec.propsHelpTopic);
    view->SetObject(m_pScope);
    ZRPropertiesGrid* grid = view->GetPropertyGrid();
    grid->SetOffLine(!IsOnLine());

    Rows& rows = grid->GetRows();
    BuildRows(rows);
    grid->UpdateRows();
    grid->Backup();
    // BuildRows puts the channel groups first, then the sweep, then the tuning groups. With
    // openGroups equal to kChannels + 1, the channels and the sweep stay open and the tuning
    // groups start folded.
    FoldGroupsAfter(rows, m_Spec.openGroups);
    ShowChart();
    if (ZRScopeServicesView* services = view->GetScopeServicesView())
        services->ShowSnapShotButton(m_Spec.snapShot);
}

void StxScopeNodeMgr::BuildRows(Rows& rows) {
    StxScope* s = m_pScope;
    ZRChannelOptionList* channels = s->GetChannelOptionList();
    for (int c = 0; c < StxScope::kChannels; ++c) {
        // The letter is counted from 'A': c = 0 gives "Channel A", c = 1 gives "Channel B".
        ZRGroupRowBuilder group(rows, platform::core::Format("Channel %c", 'A' + c));
        group.Add(MakeChannelRow(s->GetInputSignal(c), channels));
        group.Choice(s->GetChnScaleType(c));
        group.Edits({s->GetScale(c), s->GetOffset(c)});
        AddChannelRows(group, c);
    }

    ZRGroupRowBuilder sweep(rows, "Sweep Parameters");
    sweep.Edits({s->GetSamplePeriod(), s->GetSamplesPerDivision()});
    sweep.Add(MakeChannelRow(s->GetTriggerSource(), s->GetTriggerOptionList()));
    sweep.Choice(s->GetTriggerMode());
    sweep.Edits({s->GetTriggerThreshold(), s->GetTriggerPosition()});
    sweep.Add(std::make_unique<ZRAsStringRow>(s->GetTriggerStatus(), nullptr));

    BuildTuningRows(rows);
}

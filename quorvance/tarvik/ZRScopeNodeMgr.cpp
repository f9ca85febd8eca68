/*
 * Runs the oscilloscope node: its capture commands and the window that holds the plot and the
 * settings grid. DefaultAction brings an open window forward or creates one, has BuildRows fill
 * the grid and folds the less used groups before showing it. DoCommand hands the capture commands
 * to the scope object, and their menu entries are enabled only on line. Folding goes by group
 * position, so the order of groups in BuildRows and the two constants below must agree.
 */
#include "quorvance/tarvik/ZRScopeNodeMgr.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRAsStringRow.h"
#include "kitbase/ui/ZRBoolEditRow.h"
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
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRNoxelChannelRow.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRNoxelScope.h"
#include "quorvance/tarvik/ZRTuning.h"

#include <initializer_list>

namespace {

// The groups that stay open, by position: channel A and the sweep; the other channels and the
// drive's gains and filter open folded.
constexpr int kScopeNodeMgrChannelAGroup = 0;
// The channels take positions 0 to kMaxChannels - 1, so with four channels the sweep is group 4. A
// group added before the sweep in BuildRows would shift it and fold the wrong one.
constexpr int kScopeNodeMgrSweepGroup = ZRScope::kMaxChannels;

using Rows = std::list<std::unique_ptr<ZRGridRow>>;

} // namespace

ZRScopeNodeMgr::ZRScopeNodeMgr(ZRNoxelScope* scope, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRChartNodeMgr(item, scope, view), m_pScope(scope) {}

// The unchecked cast holds because DefaultAction opens this node's chart with a ZRScopeView.
ZRScopeView* ZRScopeNodeMgr::GetScopeView() const {
    return static_cast<ZRScopeView*>(GetChartWindow());
}

// An object of any other class gives null instead of a node.
std::unique_ptr<ZRNodeMgr> ZRScopeNodeMgr::Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view) {
    auto* scope = dynamic_cast<ZRNoxelScope*>(object);
    return scope ? std::make_unique<ZRScopeNodeMgr>(scope, item, view) : nullptr;
}

void ZRScopeNodeMgr::Initialize() {
    // The menu is registered first because SetMenu refers to it by the same two ids.
    RegisterScopeMenu(IDR_OFFLINE_ROOT_MENU, kScopeSubMenu);
    SetMenu(IDR_OFFLINE_ROOT_MENU, kScopeSubMenu);
    ZRObject* drive = m_pScope ? m_pScope->GetParent() : nullptr;
    SetViewTitle("%s - Oscilloscope", drive ? &drive->GetName() : nullptr);
    SetIconID(ZRImages::IDI_SCOPE);
    SetHelpTopic(tarvik::kHelpTopicScope);
    SetPropsHelpTopic(tarvik::kHelpTopicScopeProps);
}

const platform::ui::CommandTable* ZRScopeNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRScopeNodeMgr>;
    const auto run = &ZRScopeNodeMgr::DoCommand;
    const auto update = &ZRScopeNodeMgr::OnUpdateOnLine;
    // The table is built on the first call and then shared by all nodes of this class, so it must
    // hold nothing that belongs to a single node.
    static const platform::ui::CommandTable table{
        {Row(IDC_ARM_TRIGGER, run, update), Row(ID_PROPERTIES, &ZRScopeNodeMgr::OnProperties),
         Row(IDC_RUN_CONTINUOUS, run, update), Row(IDC_STOP_TRIGGERING, run, update)},
        &BaseCommands()};
    return &table;
}

void ZRScopeNodeMgr::OnUpdateOnLine(platform::ui::CommandState& state) {
    state.enabled = nodekit::IsOnLine(m_pScope);
}

void ZRScopeNodeMgr::OnProperties() {
    // The settings grid is part of the scope window, so opening that window is what Properties
    // means here.
    DefaultAction();
}

void ZRScopeNodeMgr::DoCommand(unsigned int id) {
    if (!m_pScope)
        return;
    switch (id) {
    case IDC_ARM_TRIGGER:
        // Arming leaves the continuous flag as it was, so this is a single capture only when
        // continuous running is off.
        m_pScope->ArmTrigger();
        break;
    case IDC_RUN_CONTINUOUS:
        // The flag is set before arming, so it is already in place when the first capture starts.
        m_pScope->SetRunContinuous(true);
        m_pScope->ArmTrigger();
        break;
    case IDC_STOP_TRIGGERING:
        // A capture already armed still comes in; only the re-arming stops.
        m_pScope->SetRunContinuous(false);
        break;
    default:
        break;
    }
}

void ZRScopeNodeMgr::DefaultAction() {
    if (ActivateChart() || !m_pScope)
        return;
    platform::ui::WaitCursor wait;
    // The rows' set-up reads values its rows read again.
    ZRStorage::ReadPass pass;
    auto* view = new ZRScopeView;
    view->SetCmdNodeMgr(this);
    OpenChart(view, ZRImages::IDI_SCOPE, tarvik::kHelpTopicScopeProps);
    view->SetObject(m_pScope);
    ZRPropertiesGrid* grid = view->GetPropertyGrid();
    // The grid learns whether the drive is on line before its rows are built and updated.
    grid->SetOffLine(!nodekit::IsOnLine(m_pScope));

    Rows& rows = grid->GetRows();
    BuildRows(rows);
    grid->UpdateRows();
    grid->Backup();
    // Folding needs the finished row list, so it follows BuildRows; it comes before ShowChart so
    // that the window appears with its groups already folded.
    FoldGroups(rows, [](int position) {
        return position == kScopeNodeMgrChannelAGroup || position == kScopeNodeMgrSweepGroup;
    });
    ShowChart();
    if (ZRScopeServicesView* services = view->GetScopeServicesView())
        services->ShowSnapShotButton(false);
}

void ZRScopeNodeMgr::BuildRows(Rows& rows) {
    ZRNoxelScope* s = m_pScope;
    ZRChannelOptionList* options = s->GetChannelOptionList();
    for (int c = 0; c < ZRScope::kMaxChannels; ++c) {
        // The letter comes from the channel index: 0 gives "Channel A" and 3 gives "Channel D".
        ZRGroupRowBuilder group(rows, platform::core::Format("Channel %c", 'A' + c));
        group.Add(std::make_unique<ZRNoxelChannelRow>(s->GetInputSignal(c), options, nullptr));
        // Scale type, scale and offset get rows only where the drive supports them; the input
        // signal has a row in each case.
        if (s->GetScaleType(c)->IsSupported())
            group.Add(std::make_unique<ZRChoiceRow>(s->GetScaleType(c), nullptr));
        group.SupportedEdits({s->GetScale(c), s->GetOffset(c)});
    }

    ZRGroupRowBuilder sweep(rows, "Sweep Parameters");
    sweep.Edits({s->GetSamplePeriod()});
    ZRLongAttribute* perDivision = s->GetSamplesperdivision();
    if (perDivision->IsSupported()) {
        // The value is refreshed first so that the test for 0 works on a current one.
        perDivision->Refresh(false);
        // A drive that never had it set answers 0, which the plot cannot divide by.
        if (perDivision->GetValue() == 0)
            perDivision->SetValue(32);
        sweep.Edits({perDivision});
    }
    sweep.Add(std::make_unique<ZRNoxelChannelRow>(s->GetTriggerSource(), options, nullptr));
    sweep.Add(std::make_unique<ZRChoiceRow>(s->GetTriggerMode(), nullptr));
    sweep.Edits({s->GetTriggerThreshold()});
    sweep.SupportedEdits({s->GetTriggerPosition()});
    sweep.Add(std::make_unique<ZRAsStringRow>(s->GetTriggerStatus(), nullptr));

    // Without a drive as parent, or without its tuning block, the grid ends after the sweep group.
    auto* drive = dynamic_cast<ZRDrive*>(s->GetParent());
    ZRTuning* t = drive ? drive->GetTuning() : nullptr;
    if (!t)
        return;
    // The rows work on the tuning block's own attributes, not on copies held by the scope, so an
    // edit here changes the drive's gains.
    ZRGroupRowBuilder(rows, "Velocity Regulator Gains").Edits({t->GetP(), t->GetI(), t->GetD()});
    ZRGroupRowBuilder position(rows, "Position Regulator Gains");
    position.Edits({t->GetKp(), t->GetKd(), t->GetKvff(), t->GetKi(), t->GetKiZone()});
    position.SupportedEdits({t->GetKaff()});
    ZRGroupRowBuilder filter(rows, "Low Pass Filter");
    filter.Add(std::make_unique<ZRBoolEditRow>(t->GetEnable(), nullptr));
    filter.Edits({t->GetBandwidth()});
}

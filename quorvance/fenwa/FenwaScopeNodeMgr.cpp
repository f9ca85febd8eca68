#include "quorvance/fenwa/FenwaScopeNodeMgr.h"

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
#include "quorvance/fenwa/FenwaChannelOptionList.h"
#include "quorvance/fenwa/FenwaChannelRow.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaScope.h"
#include "quorvance/fenwa/FenwaTuning.h"
#include "quorvance/shell/ZRImages.h"

#include <initializer_list>

namespace {

constexpr unsigned long kScopeHelpTopic = 1166;
constexpr unsigned long kScopePropsHelpTopic = 1167;
// The channel groups and the sweep stay open; the regulator gains open folded.
constexpr int kOpenGroups = FenwaScope::kChannels + 1;

using Rows = std::list<std::unique_ptr<ZRGridRow>>;

} // namespace

FenwaScopeNodeMgr::FenwaScopeNodeMgr(FenwaScope* scope, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRChartNodeMgr(item, scope, view), m_pScope(scope) {}

ZRScopeView* FenwaScopeNodeMgr::GetScopeView() const {
    return static_cast<ZRScopeView*>(GetChartWindow());
}

std::unique_ptr<ZRNodeMgr> FenwaScopeNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                   ZRWorkspaceView* view) {
    auto* scope = dynamic_cast<FenwaScope*>(object);
    return scope ? std::make_unique<FenwaScopeNodeMgr>(scope, item, view) : nullptr;
}

void FenwaScopeNodeMgr::Initialize() {
    RegisterScopeMenu(IDR_FENWA_NODE_MENU, static_cast<size_t>(kFenwaScopeMenu));
    SetMenu(IDR_FENWA_NODE_MENU, kFenwaScopeMenu);
    ZRObject* drive = m_pScope ? m_pScope->GetParent() : nullptr;
    SetViewTitle("%s - Oscilloscope", drive ? &drive->GetName() : nullptr);
    SetIconID(ZRImages::IDI_SCOPE);
    SetHelpTopic(kScopeHelpTopic);
    SetPropsHelpTopic(kScopePropsHelpTopic);
}

const platform::ui::CommandTable* FenwaScopeNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<FenwaScopeNodeMgr>;
    const auto run = &FenwaScopeNodeMgr::DoCommand;
    const auto update = &FenwaScopeNodeMgr::OnUpdateScopeCommand;
    static const platform::ui::CommandTable table{
        {Row(IDC_ARM_TRIGGER, run, update), Row(ID_PROPERTIES, &FenwaScopeNodeMgr::OnProperties),
         Row(IDC_RUN_CONTINUOUS, run, update), Row(IDC_STOP_TRIGGERING, run, update)},
        &BaseCommands()};
    return &table;
}

bool FenwaScopeNodeMgr::IsOnLine() const {
    ZRDevice* device = m_pScope ? m_pScope->GetDevice() : nullptr;
    return device && !device->IsOffLine();
}

void FenwaScopeNodeMgr::OnUpdateScopeCommand(platform::ui::CommandState& state) {
    state.enabled = IsOnLine();
}

void FenwaScopeNodeMgr::OnProperties() {
    DefaultAction();
}

bool FenwaScopeNodeMgr::IsIdle() const {
    return m_pScope->GetTriggerStatus()->GetValue() == 0;
}

void FenwaScopeNodeMgr::StopTriggering() {
    m_pScope->SetRunContinuous(false);
    m_pScope->Abort();
    m_pScope->Idle();
}

void FenwaScopeNodeMgr::DoCommand(unsigned int id) {
    if (!m_pScope || !IsOnLine())
        return;
    switch (id) {
    case IDC_ARM_TRIGGER:
        // A single capture replaces a continuous one.
        if (m_pScope->GetRunContinuous())
            StopTriggering();
        if (IsIdle())
            m_pScope->ArmTrigger();
        break;
    case IDC_RUN_CONTINUOUS:
        if (IsIdle()) {
            m_pScope->SetRunContinuous(true);
            m_pScope->ArmTrigger();
        }
        break;
    case IDC_STOP_TRIGGERING:
        StopTriggering();
        break;
    default:
        break;
    }
}

bool FenwaScopeNodeMgr::CanClose(CSizableChildFrame*) {
    if (m_pScope && IsOnLine())
        StopTriggering();
    return true;
}

void FenwaScopeNodeMgr::OnChartClosed() {
    if (IsOnLine())
        m_pScope->GetDevice()->SavePowerUpValues();
}

void FenwaScopeNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    ZRChartNodeMgr::OnUpdate(subject, message);
    // The scope went with its drive.
    if (!GetModel())
        m_pScope = nullptr;
}

void FenwaScopeNodeMgr::DefaultAction() {
    if (ActivateChart() || !m_pScope)
        return;
    platform::ui::WaitCursor wait;
    // A capture the drive may still run from before is of no use to the new window.
    if (IsOnLine())
        m_pScope->GetStopCommand().Execute(true);
    auto* view = new ZRScopeView;
    view->SetCmdNodeMgr(this);
    OpenChart(view, ZRImages::IDI_SCOPE, kScopePropsHelpTopic);
    view->SetObject(m_pScope);
    ZRPropertiesGrid* grid = view->GetPropertyGrid();
    grid->SetOffLine(!IsOnLine());

    Rows& rows = grid->GetRows();
    BuildRows(rows);
    grid->UpdateRows();
    grid->Backup();
    FoldGroups(rows, [](int position) { return position < kOpenGroups; });
    ShowChart();
    if (ZRScopeServicesView* services = view->GetScopeServicesView())
        services->ShowSnapShotButton(false);
}

void FenwaScopeNodeMgr::BuildRows(Rows& rows) {
    FenwaScope* s = m_pScope;
    ZRChannelOptionList* channels = s->GetChannelOptionList();
    for (int c = 0; c < FenwaScope::kChannels; ++c) {
        ZRGroupRowBuilder group(rows, platform::core::Format("Channel %c", 'A' + c));
        group.Add(std::make_unique<FenwaChannelRow>(s->GetInputSignal(c), channels, nullptr));
        group.Choice(s->GetChnScaleType(c));
        group.Edits({s->GetScale(c), s->GetOffset(c)});
    }

    ZRGroupRowBuilder sweep(rows, "Sweep Parameters");
    sweep.Edits({s->GetSamplePeriod(), s->GetSamplesPerDivision()});
    sweep.Add(std::make_unique<FenwaChannelRow>(s->GetTriggerSource(), s->GetTriggerOptionList(), nullptr));
    sweep.Choice(s->GetTriggerMode());
    sweep.Edits({s->GetTriggerThreshold(), s->GetTriggerPosition()});
    sweep.Add(std::make_unique<ZRAsStringRow>(s->GetTriggerStatus(), nullptr));

    FenwaTuning* t = nullptr;
    if (ZRObject* drive = s->GetParent())
        for (ZRObject* child : drive->GetChildren())
            if (child->GetClass() == fenwa::kTuningType)
                t = dynamic_cast<FenwaTuning*>(child);
    if (!t)
        return;
    ZRGroupRowBuilder velocity(rows, "Velocity Regulator Gains");
    velocity.Edits({t->GetP(), t->GetIntegratorTime()});
    velocity.Choice(t->GetIntegratorMode());
    velocity.Edits({t->GetIntegratorHoldThreshold(), t->GetD(), t->GetVelocityLowPass()});
    ZRGroupRowBuilder(rows, "Position Regulator Gains")
        .Edits({t->GetKp(), t->GetKff(), t->GetKffLowPass(), t->GetHighErrorOutputOffset(),
                t->GetHighErrorOutputThreshold()});
    ZRGroupRowBuilder(rows, "Current Regulator Gains")
        .Edits({t->GetCurrentLowPass(), t->GetResonantSuppression()});
}

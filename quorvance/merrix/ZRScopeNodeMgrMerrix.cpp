/*
 * Runs the oscilloscope node of a drive: its menu, its capture commands and the one window that
 * shows the signals. Opening the window goes through DefaultAction, which has BuildRows fill the
 * grid with channels, sweep and regulator gains, then takes the backup, folds the groups and shows
 * the chart. Capture commands pass the on-line check in DoCommand before they reach the scope. The
 * scope is not owned here, so OnUpdate drops the pointer once the model is gone, and the other
 * methods test it for null.
 */
#include "quorvance/merrix/ZRScopeNodeMgrMerrix.h"

#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRAsStringRow.h"
#include "kitbase/ui/ZRChoiceRow.h"
#include "kitbase/ui/ZRGroupRowBuilder.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRScopeServicesView.h"
#include "kitbase/ui/ZRScopeView.h"
#include "platform/core/Text.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/merrix/MerrixAxis.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRPRegMerrix.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/ZRScopeChannelMerrix.h"
#include "quorvance/merrix/ZRScopeMerrix.h"
#include "quorvance/merrix/ZRVRegMerrix.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRNoxelChannelRow.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"

#include <initializer_list>

namespace {

// The groups that start open, by position: channel A and the sweep.
constexpr int kScopeNodeMgrMerrixChannelAGroup = 0;
// Channel groups take positions 0 to 3, so the sweep group lands on 4. Both constants depend on
// the order in which BuildRows adds its groups.
constexpr int kScopeNodeMgrMerrixSweepGroup = ZRScope::kMaxChannels;

// Each text is looked up as an attribute name in the regulator, so it must match that name; one
// that finds nothing simply gets no row.
constexpr const char* kScopeNodeMgrMerrixVelocityGains[] = {"P",         "I",           "FF",
                                                            "Bandwidth", "Upper Limit", "Lower Limit"};
constexpr const char* kScopeNodeMgrMerrixPositionGains[] = {"Kp", "Kpz", "Kpz Zone", "Ki", "Ki Zone", "Kff"};

using Rows = std::list<std::unique_ptr<ZRGridRow>>;

// An edit row for each of the regulator's values of those names that it has.
template <size_t N>
void AddGains(Rows& rows, const char* caption, ZRObject* regulator, const char* const (&names)[N]) {
    // Leaving before the builder is made keeps the caption out of the grid too.
    if (!regulator)
        return;
    ZRGroupRowBuilder group(rows, caption);
    for (const char* name : names)
        if (ZRAttribute* gain = block::FindAttribute(regulator, std::string(name)))
            group.Edits({gain});
}

} // namespace

ZRScopeNodeMgrMerrix::ZRScopeNodeMgrMerrix(ZRScopeMerrix* scope, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRChartNodeMgr(item, scope, view), m_pScope(scope) {}

std::unique_ptr<ZRNodeMgr> ZRScopeNodeMgrMerrix::Make(ZRObject* object, ZRTreeItem* item,
                                                      ZRWorkspaceView* view) {
    // An object of another type yields no manager instead of one with a null scope.
    auto* scope = dynamic_cast<ZRScopeMerrix*>(object);
    return scope ? std::make_unique<ZRScopeNodeMgrMerrix>(scope, item, view) : nullptr;
}

ZRScopeView* ZRScopeNodeMgrMerrix::GetScopeView() const {
    // The cast holds because DefaultAction opens the chart with a ZRScopeView; a chart of another
    // class would break it.
    return static_cast<ZRScopeView*>(GetChartWindow());
}

void ZRScopeNodeMgrMerrix::Initialize() {
    RegisterScopeMenu(online::kRootMenu, merrix::kScopeSubMenu);
    SetMenu(online::kRootMenu, merrix::kScopeSubMenu);
    ZRObject* drive = m_pScope ? m_pScope->GetParent() : nullptr;
    SetViewTitle("%s - Oscilloscope", drive ? &drive->GetName() : nullptr);
    SetIconID(ZRImages::IDI_SCOPE);
    SetHelpTopic(merrix::kHelpTopicScope);
    SetPropsHelpTopic(merrix::kHelpTopicScopeProps);
}

const platform::ui::CommandTable* ZRScopeNodeMgrMerrix::Commands() const {
    using Row = platform::ui::CommandRow<ZRScopeNodeMgrMerrix>;
    const auto run = &ZRScopeNodeMgrMerrix::DoCommand;
    const auto update = &ZRScopeNodeMgrMerrix::OnUpdateOnLine;
    // Being static, the table is built on the first call and shared by every node of this class,
    // so its rows hold member pointers and no particular node. Ids without a row here go on to the
    // base commands.
    static const platform::ui::CommandTable table{
        {Row(IDC_ARM_TRIGGER, run, update), Row(IDC_RUN_CONTINUOUS, run, update),
         Row(IDC_STOP_TRIGGERING, run, update), Row(ID_PROPERTIES, &ZRScopeNodeMgrMerrix::OnProperties)},
        &BaseCommands()};
    return &table;
}

bool ZRScopeNodeMgrMerrix::IsOnLine() const {
    return m_pScope && nodekit::IsOnLine(m_pScope);
}

void ZRScopeNodeMgrMerrix::OnUpdateOnLine(platform::ui::CommandState& state) {
    state.enabled = IsOnLine();
}

void ZRScopeNodeMgrMerrix::OnProperties() {
    DefaultAction();
}

void ZRScopeNodeMgrMerrix::DoCommand(unsigned int id) {
    // Tested again here because a disabled menu state does not stop a direct call with the id. It
    // also covers a null scope, which IsOnLine reports as off line.
    if (!IsOnLine())
        return;
    switch (id) {
    case IDC_ARM_TRIGGER:
        m_pScope->ArmTrigger();
        break;
    case IDC_RUN_CONTINUOUS:
        // The flag goes up before the arming, so it is already in place when the first capture
        // starts.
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

void ZRScopeNodeMgrMerrix::OnChartClosed() {
    // Both tests count: m_pScope is cleared only after the base class has handled a message, so
    // during that handling it can still hold the address of a scope whose model has gone.
    if (m_pScope && GetModel())
        m_pScope->SetRunContinuous(false);
}

void ZRScopeNodeMgrMerrix::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    // The base class comes first, since the test below relies on the model pointer as it stands
    // after the message.
    ZRChartNodeMgr::OnUpdate(subject, message);
    // The scope went with its drive.
    if (!GetModel())
        m_pScope = nullptr;
}

void ZRScopeNodeMgrMerrix::DefaultAction() {
    // ActivateChart is asked first, so an open window comes to the front even when the scope is
    // gone, and a second one is never built.
    if (ActivateChart() || !m_pScope)
        return;
    platform::ui::WaitCursor wait;
    // The rows' set-up reads values its rows read again (the trigger choice's mode and edge).
    ZRStorage::ReadPass pass;
    auto* view = new ZRScopeView;
    view->SetCmdNodeMgr(this);
    OpenChart(view, ZRImages::IDI_SCOPE, merrix::kHelpTopicScopeProps);
    view->SetObject(m_pScope);
    ZRPropertiesGrid* grid = view->GetPropertyGrid();
    grid->SetOffLine(!IsOnLine());

    // BuildRows appends straight into the grid's own list, so UpdateRows and Backup have to wait
    // until it is complete. Folding goes by group position and therefore also needs the finished
    // list.
    Rows& rows = grid->GetRows();
    BuildRows(rows);
    grid->UpdateRows();
    grid->Backup();
    FoldGroups(rows, [](int position) {
        return position == kScopeNodeMgrMerrixChannelAGroup || position == kScopeNodeMgrMerrixSweepGroup;
    });
    ShowChart();
    if (ZRScopeServicesView* services = view->GetScopeServicesView())
        services->ShowSnapShotButton(false);
}

void ZRScopeNodeMgrMerrix::BuildRows(Rows& rows) {
    ZRScopeMerrix* s = m_pScope;
    ZRChannelOptionList* options = s->GetChannelOptionList();
    // Adding 0 to 3 to 'A' gives the captions "Channel A" to "Channel D". These groups come first,
    // as the positions of the open groups expect.
    for (int c = 0; c < ZRScope::kMaxChannels; ++c) {
        ZRGroupRowBuilder group(rows, platform::core::Format("Channel %c", 'A' + c));
        group.Add(std::make_unique<ZRNoxelChannelRow>(s->GetChannel(c)->GetInputSignal(), options, nullptr));
        group.Choice(s->GetChnScaleType(c));
        group.Edits({s->GetChannelScaleAttribute(c), s->GetChannelOffsetAttribute(c)});
    }

    ZRGroupRowBuilder sweep(rows, "Sweep Parameters");
    sweep.Edits({block::FindAttribute(s, merrix::scope::kSamplePeriod),
                 block::FindAttribute(s, merrix::scope::kSamplesPerDivision)});
    sweep.Add(std::make_unique<ZRNoxelChannelRow>(s->GetTriggerSource(), options, nullptr));
    // The window's one trigger choice stands for the stored mode and edge.
    auto choice = std::make_unique<ZRChoiceRow>(s->GetTriggerChoice(), nullptr);
    // The choice itself is not stored in the drive, so the row is given the two attributes that
    // are; without them a refresh would have nothing to read.
    choice->AddRefreshAttribute(s->GetTriggerMode());
    choice->AddRefreshAttribute(s->GetTriggerEdge());
    sweep.Add(std::move(choice));
    sweep.Edits({s->GetTriggerThreshold()});
    sweep.Add(std::make_unique<ZRAsStringRow>(s->GetTriggerStatus(), nullptr));

    // With a parent of another type, or without an axis or regulator, only the gain groups drop
    // out; the scope rows above are already in the grid.
    auto* drive = dynamic_cast<ZRPyrra*>(s->GetParent());
    MerrixAxis* axis = drive ? drive->GetAxis() : nullptr;
    AddGains(rows, "Velocity Regulator Gains", axis ? axis->GetVReg() : nullptr,
             kScopeNodeMgrMerrixVelocityGains);
    AddGains(rows, "Position Regulator Gains", axis ? axis->GetPReg() : nullptr,
             kScopeNodeMgrMerrixPositionGains);
}

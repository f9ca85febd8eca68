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
#include "platform/ui/MainWindow.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/fenwa/FenwaChannelOptionList.h"
#include "quorvance/fenwa/FenwaChannelRow.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaScope.h"
#include "quorvance/fenwa/FenwaTuning.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <initializer_list>

namespace {

constexpr unsigned long kScopeHelpTopic = 1166;
constexpr unsigned long kScopePropsHelpTopic = 1167;
// The channel groups and the sweep stay open; the regulator gains open folded.
constexpr int kOpenGroups = FenwaScope::kChannels + 1;

void RegisterMenu() {
    using platform::ui::MenuItem;
    const auto position = static_cast<size_t>(kFenwaScopeMenu);
    if (platform::ui::HasSubMenu(IDR_FENWA_NODE_MENU, position))
        return;
    platform::ui::RegisterSubMenu(
        IDR_FENWA_NODE_MENU, position,
        MenuItem("Oscilloscope", {MenuItem(ID_PROPERTIES, "Properties..."),
                                  MenuItem("Commands", {MenuItem(IDC_ARM_TRIGGER, "Arm Trigger"),
                                                        MenuItem(IDC_RUN_CONTINUOUS, "Run Continuous"),
                                                        MenuItem(IDC_STOP_TRIGGERING, "Stop Triggering")})}));
}

using Rows = std::list<std::unique_ptr<ZRGridRow>>;

} // namespace

FenwaScopeNodeMgr::FenwaScopeNodeMgr(FenwaScope* scope, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, scope, view), m_pScope(scope) {}

FenwaScopeNodeMgr::~FenwaScopeNodeMgr() {
    if (m_pView)
        m_pView->RemoveObserver(this);
}

std::unique_ptr<ZRNodeMgr> FenwaScopeNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                   ZRWorkspaceView* view) {
    auto* scope = dynamic_cast<FenwaScope*>(object);
    return scope ? std::make_unique<FenwaScopeNodeMgr>(scope, item, view) : nullptr;
}

void FenwaScopeNodeMgr::Initialize() {
    RegisterMenu();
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

bool FenwaScopeNodeMgr::IsWindowOpen() {
    return m_pFrame != nullptr || ZRNodeMgr::IsWindowOpen();
}

bool FenwaScopeNodeMgr::CloseWindows() {
    if (CSizableChildFrame* frame = m_pFrame) {
        m_pFrame = nullptr;
        frame->Destroy();
    }
    return true;
}

void FenwaScopeNodeMgr::Retitle() {
    if (!m_pFrame)
        return;
    ZRStringAttribute* name = GetTitleName();
    const std::string drive = name ? name->GetValue() : std::string();
    m_pFrame->setWindowTitle(
        QString::fromStdString(platform::core::Format(GetTitleFormat().c_str(), drive.c_str())));
}

void FenwaScopeNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    const int reason = ReasonOf(message);
    if (m_pView && subject == static_cast<platform::core::Subject*>(m_pView) &&
        reason == ZRUpdate::Destroying) {
        m_pView->RemoveObserver(this);
        m_pView = nullptr;
        m_pFrame = nullptr;
        // The settings the window changed survive the drive's next power-up.
        if (IsOnLine())
            m_pScope->GetDevice()->SavePowerUpValues();
        return;
    }
    if (m_pFrame && subject == GetTitleName() && reason == ZRUpdate::ValueChanged)
        Retitle();
    ZRNodeMgr::OnUpdate(subject, message);
    // The scope went with its drive.
    if (!GetModel())
        m_pScope = nullptr;
}

void FenwaScopeNodeMgr::DefaultAction() {
    if (m_pFrame) {
        m_pFrame->ActivateFrame(m_pFrame->isMinimized() ? platform::ui::ChildFrame::ShowRestore
                                                        : platform::ui::ChildFrame::ShowKeep);
        return;
    }
    if (!m_pScope)
        return;
    platform::ui::WaitCursor wait;
    // A capture the drive may still run from before is of no use to the new window.
    if (IsOnLine())
        m_pScope->GetStopCommand().Execute(true);
    auto frame = std::make_unique<CSizableChildFrame>();
    auto* view = new ZRScopeView;
    frame->SetView(view);
    m_pView = view;
    m_pView->AddObserver(this);
    m_pView->SetCmdNodeMgr(this);
    const ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    if (platform::ui::MainWindow* main = app ? app->GetMainWindow() : nullptr)
        main->AddChildFrame(frame.get());
    // The main window's document area holds the frame (and with it the view) from here on.
    m_pFrame = frame.release();

    GettingFocus(true);
    Retitle();
    m_pFrame->setWindowIcon(platform::ui::Resources::Icon(ZRImages::IDI_SCOPE));
    m_pFrame->SetHelpTopic(kScopePropsHelpTopic);

    m_pView->SetObject(m_pScope);
    ZRPropertiesGrid* grid = m_pView->GetPropertyGrid();
    grid->SetOffLine(!IsOnLine());
    m_pFrame->SetController(this);

    Rows& rows = grid->GetRows();
    BuildRows(rows);
    grid->UpdateRows();
    grid->Backup();
    int position = 0;
    for (const std::unique_ptr<ZRGridRow>& row : rows) {
        auto* group = dynamic_cast<ZRGroupRow*>(row.get());
        if (!group)
            continue;
        if (position >= kOpenGroups)
            group->OnClicked(0);
        ++position;
    }

    // A one-pixel nudge makes the frame lay its panes out at their final size.
    if (!m_pFrame->isMaximized() && !m_pFrame->isMinimized())
        m_pFrame->resize(m_pFrame->width() - 1, m_pFrame->height());
    m_pFrame->ActivateFrame(platform::ui::ChildFrame::ShowKeep);
    if (ZRScopeServicesView* services = m_pView->GetScopeServicesView())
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

/*
 * Assembles the tuning node from a StxTuning block and the family's Setup, and stands between the
 * menu and the autotune run. Initialize builds the menu, titles and status groups and takes the
 * property groups from the family through AddPropertyGroups. A start request goes through
 * OnStartAutotuning, which reaches RunAutotune only with the drive on line and the user's Yes.
 * Initialize, IsOnLine and OnStartAutotuning accept a null tuning, so a node without one stays
 * bare and counts as off line.
 */
#include "quorvance/stx/StxTuningNodeMgr.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "platform/core/Modal.h"
#include "platform/ui/Menu.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/stx/StxTuning.h"

#include <string>
#include <vector>

namespace {

constexpr unsigned short kTuningIcon = 19715;

constexpr const char* kAutotuneCaution = "Caution! Autotuning will run even with the Drive Disabled.\n"
                                         "This will move the motor. Do you want to continue with Autotuning?";

// Fills the tuning's own position of the family's node menu, whoever registered first.
void StxTuningNodeMgrRegisterMenu(const StxTuningNodeMgr::Setup& setup) {
    using platform::ui::MenuItem;
    const auto position = static_cast<size_t>(setup.menuPosition);
    // A position already filled is left alone, so further nodes with the same menu don't add the
    // pop-up again.
    if (platform::ui::HasSubMenu(setup.menu, position))
        return;
    std::vector<MenuItem> commands;
    for (const StxTuningNodeMgr::MenuCommand& command : setup.menuCommands)
        commands.emplace_back(command.id, command.text);
    platform::ui::RegisterSubMenu(setup.menu, position,
                                  MenuItem("Tuning", {MenuItem(ID_PROPERTIES, "Properties..."),
                                                      MenuItem("Commands", std::move(commands))}));
}

} // namespace

StxTuningNodeMgr::StxTuningNodeMgr(StxTuning* tuning, ZRTreeItem* item, ZRWorkspaceView* view,
                                   const Setup& setup)
    : ZRNodeMgr(item, tuning, view), m_pTuning(tuning), m_Setup(setup) {}

StxTuningNodeMgr::~StxTuningNodeMgr() = default;

void StxTuningNodeMgr::Initialize() {
    if (!m_pTuning)
        return;
    StxTuningNodeMgrRegisterMenu(m_Setup);
    SetMenu(m_Setup.menu, m_Setup.menuPosition);
    ZRObject* drive = m_pTuning->GetParent();
    // Without a parent the title gets a null name, as there is none to point at.
    SetViewTitle("%s - Tuning", drive ? &drive->GetName() : nullptr);
    SetIconID(kTuningIcon);
    SetHelpTopic(m_Setup.helpTopic);
    SetPropsHelpTopic(m_Setup.propsHelpTopic);
    SetHasCommands(true);

    m_Properties.SetName("Tuning");
    // A pure virtual, so it is called from here and not from the constructor, where the family's
    // override is not yet in place.
    AddPropertyGroups();

    StxTuning* t = m_pTuning;
    nodekit::AddSubGroup(m_Statuses, "Velocity Loop",
                         {t->GetCommandVelocity(), t->GetFeedbackVelocity(), t->GetVelocityError()})
        .SetCollapsed(true);
    nodekit::AddSubGroup(m_Statuses, "Position Loop",
                         {t->GetMasterPosition(), t->GetFollowerPosition(), t->GetPositionError()})
        .SetCollapsed(true);
    nodekit::AddSubGroup(m_Statuses, "Current Loop", {t->GetCommandCurrent()}).SetCollapsed(true);
}

ZRPropertyGroup& StxTuningNodeMgr::AddGroup(const char* name, std::initializer_list<ZRAttribute*> members) {
    ZRPropertyGroup& group = nodekit::AddSubGroup(m_Properties, name, members);
    group.SetCollapsed(true);
    return group;
}

ZRModelDoc* StxTuningNodeMgr::BuildPropsDoc() {
    return nodekit::NewPropsDoc();
}

void StxTuningNodeMgr::DefaultAction() {
    ShowProperties();
}

bool StxTuningNodeMgr::IsOnLine() const {
    ZRDevice* device = m_pTuning ? m_pTuning->GetDevice() : nullptr;
    return device && !device->IsOffLine();
}

void StxTuningNodeMgr::OnStartAutotuning() {
    if (!m_pTuning)
        return;
    // The menu state may be older than the click, so the test of OnUpdateStartAutotuning is
    // repeated here.
    if (!IsOnLine()) {
        platform::core::MessageBox("The drive is off-line.");
        return;
    }
    // No is the default button, so a stray Enter doesn't start the motor; any answer but Yes ends
    // here.
    if (platform::core::MessageBox(kAutotuneCaution, {},
                                   platform::core::MB_YESNO | platform::core::MB_DEFBUTTON2) !=
        platform::core::IDYES)
        return;
    RunAutotune();
}

void StxTuningNodeMgr::OnUpdateStartAutotuning(platform::ui::CommandState& state) {
    state.enabled = IsOnLine();
}

void StxTuningNodeMgr::OnUpdateAlwaysEnabled(platform::ui::CommandState& state) {
    state.enabled = true;
}

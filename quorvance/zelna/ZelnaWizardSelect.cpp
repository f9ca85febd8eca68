/*
 * Lets the user refine a follower's command type through one combo box. GroupOf picks the table
 * group that contains the present type; OnSetActive fills the combo from it, and OnWizardNext
 * looks the group up again and writes the chosen text. Combo positions are indexes into the
 * group's types, so both methods depend on the same order.
 */
#include "quorvance/zelna/ZelnaWizardSelect.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "platform/core/Modal.h"
#include "platform/ui/PropertySheet.h"
#include "quorvance/stx/StxDrive.h"
#include "quorvance/stx/StxWizard.h"
#include "quorvance/zelna/ZelnaCommands.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

using platform::ui::ControlSpec;

namespace {

constexpr const char* kZelnaWizardSelectFollower = "Follower/None";
constexpr const char* kZelnaWizardSelectProgrammersError = "Programmers Error: Notify support";
constexpr const char* kEncoderLabel =
    "To configure Follower Operation you\nneed to select the desired encoder type:";
constexpr const char* kLogicLabel =
    "To configure Follower Operation you\nneed to select the desired logic type:";

// The command types offered together, the first the one the Mode page writes.
struct Group {
    const char* label;
    std::initializer_list<const char*> types;
};
// No type is in two groups, so the present type settles the list: "Step/Direction. Negative Logic"
// gives the third group and two choices. GroupOf returns pointers into this table, so it must keep
// static lifetime.
const Group kZelnaWizardSelectGroups[] = {
    {kEncoderLabel, {"Auxiliary Encoder. x1", "Auxiliary Encoder. x2", "Auxiliary Encoder. x4"}},
    {kLogicLabel, {"Step Up/Step Down. Positive Logic", "Step Up/Step Down. Negative Logic"}},
    {kLogicLabel, {"Step/Direction. Positive Logic", "Step/Direction. Negative Logic"}},
};

// The group of the follower's command type, while the drive is a follower; else null.
const Group* GroupOf(StxWizard* wizard) {
    StxDrive* drive = wizard ? wizard->GetStxDrive() : nullptr;
    ZRIndexSelection* modes = drive ? drive->GetOperationModes() : nullptr;
    ZRAttribute* commandType = wizard ? wizard->GetCommandType() : nullptr;
    // The mode is tested too, so that a listed command type picks no group while the drive is in
    // another mode.
    if (!modes || !commandType || modes->GetAsString() != kZelnaWizardSelectFollower)
        return nullptr;
    // Held as a std::string so that std::find compares the text and not the addresses of the
    // literals.
    const std::string type = commandType->GetAsString();
    for (const Group& group : kZelnaWizardSelectGroups)
        if (std::find(group.types.begin(), group.types.end(), type) != group.types.end())
            return &group;
    return nullptr;
}

} // namespace

ZelnaWizardSelect::ZelnaWizardSelect()
    : StxWizardPage(IDD_ZELNA_WIZARD_SELECT, "Zelna Setup Wizard - Operating Parameters",
                    {ControlSpec::Static(IDC_FENWA_WIZARD_LABEL, {}),
                     ControlSpec::Combo(IDC_ZELNA_WIZARD_SELECT),
                     ControlSpec::Static(IDC_FENWA_WIZARD_UNITS, {})}) {}

bool ZelnaWizardSelect::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    // The list and selection are set only on the way forward; otherwise the controls are left as
    // they are.
    if (EnteredForward()) {
        if (const Group* group = GroupOf(Wizard())) {
            SetItemText(IDC_FENWA_WIZARD_LABEL, group->label);
            SetItemText(IDC_FENWA_WIZARD_UNITS, {});
            SetItems(IDC_ZELNA_WIZARD_SELECT,
                     std::vector<std::string>(group->types.begin(), group->types.end()));
            // The drive's own choice first.
            const std::string own = Wizard()->GetCommandType()->GetAsString();
            // For "Auxiliary Encoder. x4" the position is 2, which is also its row in the combo.
            const auto at = std::find(group->types.begin(), group->types.end(), own);
            SetSelection(IDC_ZELNA_WIZARD_SELECT,
                         at == group->types.end() ? 0 : static_cast<int>(at - group->types.begin()));
        } else {
            platform::core::MessageBox(kZelnaWizardSelectProgrammersError);
        }
    }
    return StxWizardPage::OnSetActive();
}

int ZelnaWizardSelect::OnWizardNext() {
    StxWizard* wizard = Wizard();
    if (const Group* group = GroupOf(wizard)) {
        const int chosen = GetSelection(IDC_ZELNA_WIZARD_SELECT);
        // Anything outside the list falls back to the first type: with three types, 2 stays 2,
        // while -1 and 3 become 0.
        const int entry = chosen > 0 && chosen < static_cast<int>(group->types.size()) ? chosen : 0;
        // A refused write has told the user why; the page stays for another choice. The drive's own
        // choice is not written again.
        ZRAttribute* commandType = wizard->GetCommandType();
        const char* type = group->types.begin()[entry];
        // The command type can be used untested here, because GroupOf gives a group only after
        // finding both the wizard and its command type.
        if (commandType->GetAsString() != type && !commandType->SetAsString(type))
            return -1;
    } else {
        platform::core::MessageBox(kZelnaWizardSelectProgrammersError);
    }
    // Also reached after the error message, in which case nothing has been written.
    return LeaveForMotor();
}

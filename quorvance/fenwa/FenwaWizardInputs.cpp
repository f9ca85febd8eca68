/*
 * Translates between the page's four input choices and the drive's single assignment text.
 * DriveChoice reads and checks the text, and Assign builds it. Both use the slot order 2, 1, 0, 3,
 * so a change to one must be made in the other.
 */
#include "quorvance/fenwa/FenwaWizardInputs.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDigIn.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaIds.h"

namespace {
constexpr int kFenwaWizardInputsInputs = 7;
// The assignment parameter "Pr-0.07" among the block's five.
constexpr int kPresetAssignment = 2;
// Stops the build if the block's first id moves: index 2 is right only while that id is 0x005.
static_assert(fenwa::attr::kInputAssignment1 + kPresetAssignment == 0x007);
} // namespace

FenwaWizardInputs::FenwaWizardInputs()
    : StxWizardInputs(IDD_FENWA_WIZARD_INPUTS, "Fenwa Setup Wizard - Operating Parameters",
                      kFenwaWizardInputsInputs) {}

// Slots ahead of a bad digit have already been written when this returns false, so the choice may
// be used only on true.
bool FenwaWizardInputs::DriveChoice(Choice& choice) {
    auto* drive = dynamic_cast<FenwaDrive*>(Drive());
    FenwaDigIn* inputs = drive ? drive->GetDigIn() : nullptr;
    ZRStringAttribute* presets = inputs ? inputs->GetAssignment(kPresetAssignment) : nullptr;
    if (!presets)
        return false;
    presets->Refresh(false);
    const std::string assignment = presets->GetAsString();
    if (assignment.size() != 4)
        return false;
    // The drive's order: Preset Select 3, 2, 1, then Preset Direction.
    const int order[] = {2, 1, 0, 3};
    for (size_t i = 0; i < 4; ++i) {
        const int input = assignment[i] - '0';
        if (input < 1 || input > kFenwaWizardInputsInputs)
            return false;
        // For example, "4567" puts 4 in slot 2, 5 in slot 1, 6 in slot 0 and 7 in slot 3.
        choice[static_cast<size_t>(order[i])] = input;
    }
    return true;
}

bool FenwaWizardInputs::Assign(const Choice& choice) {
    // The drive's order: Preset Select 3, 2, 1, then Preset Direction; one digit each.
    std::string assignment;
    // Each choice must be a single digit to give one character. Slots holding 6, 5, 4, 7 give
    // "4567", the reverse of DriveChoice.
    for (int f : {2, 1, 0, 3})
        assignment += static_cast<char>('0' + choice[static_cast<size_t>(f)]);
    auto* drive = dynamic_cast<FenwaDrive*>(Drive());
    FenwaDigIn* inputs = drive ? drive->GetDigIn() : nullptr;
    ZRStringAttribute* presets = inputs ? inputs->GetAssignment(kPresetAssignment) : nullptr;
    // A missing attribute counts as success; false means that the attribute did not take the text.
    return !presets || presets->SetAsString(assignment);
}

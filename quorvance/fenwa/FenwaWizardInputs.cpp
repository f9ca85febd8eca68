#include "quorvance/fenwa/FenwaWizardInputs.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDigIn.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaIds.h"

namespace {
constexpr int kInputs = 7;
// The assignment parameter "Pr-0.07" among the block's five.
constexpr int kPresetAssignment = 2;
static_assert(fenwa::attr::kInputAssignment1 + kPresetAssignment == 0x007);
} // namespace

FenwaWizardInputs::FenwaWizardInputs()
    : StxWizardInputs(IDD_FENWA_WIZARD_INPUTS, "Fenwa Setup Wizard - Operating Parameters", kInputs) {}

bool FenwaWizardInputs::Assign(const Choice& choice) {
    // The drive's order: Preset Select 3, 2, 1, then Preset Direction; one digit each.
    std::string assignment;
    for (int f : {2, 1, 0, 3})
        assignment += static_cast<char>('0' + choice[static_cast<size_t>(f)]);
    auto* drive = dynamic_cast<FenwaDrive*>(Drive());
    FenwaDigIn* inputs = drive ? drive->GetDigIn() : nullptr;
    ZRStringAttribute* presets = inputs ? inputs->GetAssignment(kPresetAssignment) : nullptr;
    return !presets || presets->SetAsString(assignment);
}

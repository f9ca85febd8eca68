#include "quorvance/fenwa/FenwaWizardInputs.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRChoiceRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/PropertySheet.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDigIn.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaWizard.h"

#include <QBoxLayout>

#include <set>

using platform::ui::ControlSpec;

namespace {

constexpr int kInputs = 7;
// The assignment parameter "Pr-0.07" among the block's five.
constexpr int kPresetAssignment = 2;
static_assert(fenwa::attr::kInputAssignment1 + kPresetAssignment == 0x007);

struct Function {
    const char* name;
    int input; // the default
};
constexpr Function kFunctionDefaults[FenwaWizardInputs::kFunctions] = {
    {"Preset Select 1", 2}, {"Preset Select 2", 3}, {"Preset Select 3", 4}, {"Preset Direction", 5}};

constexpr const char* kExplanation =
    "Select the digital inputs that choose the preset velocity. While its input is active, Preset Select 1 "
    "adds 1, Preset Select 2 adds 2 and Preset Select 3 adds 4 to the number of the preset. While the input "
    "of Preset Direction is active the velocities count as negative.\n\nDigital input 1 carries the Drive "
    "Enable function by default.";

} // namespace

FenwaWizardInputs::FenwaWizardInputs()
    : FenwaWizardPage(IDD_FENWA_WIZARD_INPUTS, "Fenwa Setup Wizard - Operating Parameters",
                      {ControlSpec::Static(-1, kExplanation)}) {
    for (int f = 0; f < kFunctions; ++f) {
        auto selection = std::make_unique<ZRIndexSelection>(m_pNoDevice);
        selection->Define(fenwa::attr::kNone);
        selection->SetName(kFunctionDefaults[f].name);
        auto options = std::make_unique<ZRLongOptions>(nullptr, 2);
        for (int input = 1; input <= kInputs; ++input)
            options->Add(input, platform::core::Format("Input %d", input));
        selection->SetOptions(std::move(options));
        selection->SetAsString(platform::core::Format("Input %d", kFunctionDefaults[f].input));
        m_Selections[static_cast<size_t>(f)] = std::move(selection);
    }
}

FenwaWizardInputs::~FenwaWizardInputs() = default;

ZRIndexSelection* FenwaWizardInputs::GetSelection(int function) const {
    return function >= 0 && function < kFunctions ? m_Selections[static_cast<size_t>(function)].get()
                                                  : nullptr;
}

bool FenwaWizardInputs::OnInitDialog() {
    FenwaWizardPage::OnInitDialog();
    if (m_pGrid)
        return true;
    m_pGrid = std::make_unique<ZRPropertiesGrid>(this);
    if (auto* outer = qobject_cast<QBoxLayout*>(layout()))
        outer->insertWidget(1, m_pGrid.get(), 1);
    // The choices are the page's own: nothing to read from a drive.
    m_pGrid->SetOffLine(true);
    m_pGrid->SetTitle("Function");
    m_pGrid->OnInitialUpdate();
    for (const auto& selection : m_Selections)
        m_pGrid->GetRows().push_back(std::make_unique<ZRChoiceRow>(selection.get(), nullptr));
    m_pGrid->UpdateRows();
    return true;
}

bool FenwaWizardInputs::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    return FenwaWizardPage::OnSetActive();
}

int FenwaWizardInputs::OnWizardNext() {
    std::set<std::string> used;
    for (const auto& selection : m_Selections)
        if (!used.insert(selection->GetAsString()).second) {
            platform::core::MessageBox("Can't use one input for multiple functions");
            return -1;
        }
    // The drive's order: Preset Select 3, 2, 1, then Preset Direction; one digit each.
    std::string assignment;
    for (int f : {2, 1, 0, 3})
        assignment += m_Selections[static_cast<size_t>(f)]->GetAsString().back();
    FenwaDrive* drive = Drive();
    FenwaDigIn* inputs = drive ? drive->GetDigIn() : nullptr;
    ZRStringAttribute* presets = inputs ? inputs->GetAssignment(kPresetAssignment) : nullptr;
    if (presets && !presets->SetAsString(assignment))
        return -1;
    FenwaWizard* wizard = Wizard();
    return Leave(wizard ? wizard->MotorDecision() : IDD_FENWA_WIZARD_MOTOR);
}

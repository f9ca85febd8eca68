/*
 * Lets the user assign a digital input to each of four preset functions. The selections are built
 * in the constructor without a device, shown in a grid made once in OnInitDialog, and overwritten
 * with the drive's choice on forward entry. Next turns their texts back into numbers, rejects an
 * input used twice and passes the result to Assign, which a derived page supplies together with
 * DriveChoice. An unchanged choice skips Assign and goes straight on to the motor page.
 */
#include "quorvance/stx/StxWizardInputs.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/ui/ZRChoiceRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/PropertySheet.h"
#include "quorvance/stx/StxIds.h"

#include <cstdlib>
#include <set>
#include <string>

using platform::ui::ControlSpec;

namespace {

struct StxWizardInputsFunction {
    const char* name;
    int input; // the default
};
constexpr StxWizardInputsFunction kFunctionDefaults[StxWizardInputs::kFunctions] = {
    {"Preset Select 1", 2}, {"Preset Select 2", 3}, {"Preset Select 3", 4}, {"Preset Direction", 5}};

// For example, with Preset Select 1 and 3 active the preset number is 1 + 4 = 5.
constexpr const char* kExplanation =
    "Select the digital inputs that choose the preset velocity. While its input is active, Preset Select 1 "
    "adds 1, Preset Select 2 adds 2 and Preset Select 3 adds 4 to the number of the preset. While the input "
    "of Preset Direction is active the velocities count as negative.\n\nDigital input 1 carries the Drive "
    "Enable function by default.";

} // namespace

StxWizardInputs::StxWizardInputs(int dialog, const std::string& caption, int inputs)
    : StxWizardPage(dialog, caption, {ControlSpec::Static(-1, kExplanation)}) {
    for (int f = 0; f < kFunctions; ++f) {
        auto selection = std::make_unique<ZRIndexSelection>(m_pNoDevice);
        selection->Define(stx::attr::kNone);
        selection->SetName(kFunctionDefaults[f].name);
        auto options = std::make_unique<ZRLongOptions>(nullptr, 2);
        for (int input = 1; input <= inputs; ++input)
            options->Add(input, platform::core::Format("Input %d", input));
        selection->SetOptions(std::move(options));
        // The default is set by an option's text, so its format must match the one in the loop
        // above. The highest default, 5, is among the options only when inputs is at least 5.
        selection->SetAsString(platform::core::Format("Input %d", kFunctionDefaults[f].input));
        m_Selections[static_cast<size_t>(f)] = std::move(selection);
    }
}

// Defined here, where the grid and selection types held by unique_ptr are complete.
StxWizardInputs::~StxWizardInputs() = default;

ZRIndexSelection* StxWizardInputs::GetSelection(int function) const {
    return function >= 0 && function < kFunctions ? m_Selections[static_cast<size_t>(function)].get()
                                                  : nullptr;
}

bool StxWizardInputs::OnInitDialog() {
    StxWizardPage::OnInitDialog();
    if (m_pGrid)
        return true;
    // The choices are the page's own: nothing to read from a drive.
    m_pGrid = MakeGrid("Function", true);
    for (const auto& selection : m_Selections)
        m_pGrid->GetRows().push_back(std::make_unique<ZRChoiceRow>(selection.get(), nullptr));
    m_pGrid->UpdateRows();
    return true;
}

bool StxWizardInputs::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    Choice own{};
    // On Back the user's choices stay, and when DriveChoice fails the present ones stay too.
    if (EnteredForward() && DriveChoice(own)) {
        for (int f = 0; f < kFunctions; ++f)
            m_Selections[static_cast<size_t>(f)]->SetAsString(
                platform::core::Format("Input %d", own[static_cast<size_t>(f)]));
    }
    return StxWizardPage::OnSetActive();
}

int StxWizardInputs::OnWizardNext() {
    Choice choice{};
    std::set<int> used;
    bool duplicate = false;
    for (int f = 0; f < kFunctions; ++f) {
        // "Input n": the number after the blank.
        const std::string text = m_Selections[static_cast<size_t>(f)]->GetAsString();
        // In "Input 12" the blank is at 5, so the number is read from 6 and gives 12.
        choice[static_cast<size_t>(f)] = std::atoi(text.c_str() + text.rfind(' ') + 1);
        // The insert stands first so that it runs for each function, and a found duplicate sticks:
        // 2, 3, 2, 5 fails on the third.
        duplicate = !used.insert(choice[static_cast<size_t>(f)]).second || duplicate;
    }
    if (duplicate)
        platform::core::MessageBox("Can't use one input for multiple functions");
    // The drive's own choice is not written again.
    Choice own{};
    // Tested before MayAssign, so an unchanged choice passes even while the drive takes no
    // assignment.
    if (!duplicate && DriveChoice(own) && own == choice)
        return LeaveForMotor();
    if (!MayAssign() || duplicate || !Assign(choice))
        return -1;
    return LeaveForMotor();
}

/*
 * Links four input functions to the drive's digital inputs. DriveChoice reads the present
 * assignment from the drive, Assign writes a new one, and MayAssign refuses while the device is
 * enabled. In a Choice the index is a function's place in kFunctionNames and the value is an input
 * number counted from 1, so reordering the names changes the meaning of both directions.
 */
#include "quorvance/zelna/ZelnaWizardInputs.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "platform/core/Modal.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaDigIn.h"
#include "quorvance/zelna/ZelnaDrive.h"

namespace {
// The input functions, in the page's order of the four choices.
constexpr const char* kFunctionNames[StxWizardInputs::kFunctions] = {"Preset Select 1", "Preset Select 2",
                                                                     "Preset Select 3", "Velocity Direction"};
} // namespace

ZelnaWizardInputs::ZelnaWizardInputs()
    : StxWizardInputs(IDD_ZELNA_WIZARD_INPUTS, "Zelna Setup Wizard - Operating Parameters",
                      ZelnaDigIn::kInputs) {}

// Tells the user the reason before refusing. With no drive or no device there is nothing to refuse
// for, so the answer is true.
bool ZelnaWizardInputs::MayAssign() {
    StxDrive* drive = Drive();
    ZRDevice* device = drive ? drive->GetDevice() : nullptr;
    if (device && device->IsEnabled()) {
        platform::core::MessageBox("Can't assign preset inputs while drive Enable active");
        return false;
    }
    return true;
}

bool ZelnaWizardInputs::DriveChoice(Choice& choice) {
    auto* drive = dynamic_cast<ZelnaDrive*>(Drive());
    ZelnaDigIn* inputs = drive ? drive->GetDigIn() : nullptr;
    if (!inputs)
        return false;
    // Zero means "not found", which cannot clash with a real input since they start at 1.
    Choice found{};
    for (int n = 1; n <= ZelnaDigIn::kInputs; ++n) {
        ZRIndexSelection* input = inputs->GetInput(n);
        if (!input)
            continue;
        input->Refresh(false);
        const std::string function = input->GetAsString();
        // If input 3 reads "Preset Select 1", found[0] becomes 3. When two inputs have the same
        // function, the lower number is kept.
        for (int f = 0; f < kFunctions; ++f)
            if (function == kFunctionNames[f] && !found[static_cast<size_t>(f)])
                found[static_cast<size_t>(f)] = n;
    }
    // Only a choice of all four is one the page can show.
    for (int input : found)
        if (!input)
            return false;
    // The caller's choice is changed only on success.
    choice = found;
    return true;
}

// Writes in function order and stops at the first refused write, leaving the earlier ones in
// place. Without digital inputs it reports success and writes nothing.
bool ZelnaWizardInputs::Assign(const Choice& choice) {
    auto* drive = dynamic_cast<ZelnaDrive*>(Drive());
    ZelnaDigIn* inputs = drive ? drive->GetDigIn() : nullptr;
    if (!inputs)
        return true;
    for (int f = 0; f < kFunctions; ++f) {
        ZRIndexSelection* input = inputs->GetInput(choice[static_cast<size_t>(f)]);
        if (input && !input->SetAsString(kFunctionNames[f]))
            return false;
    }
    return true;
}

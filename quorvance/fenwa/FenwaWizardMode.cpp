#include "quorvance/fenwa/FenwaWizardMode.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "platform/core/Modal.h"
#include "platform/ui/PropertySheet.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaFollower.h"
#include "quorvance/fenwa/FenwaOperMode.h"

#include <algorithm>
#include <initializer_list>

using platform::ui::ControlSpec;

namespace {

constexpr int kModes[] = {IDC_FENWA_WIZARD_ANALOG_VELOCITY, IDC_FENWA_WIZARD_ANALOG_CURRENT,
                          IDC_FENWA_WIZARD_PRESET_VELOCITY, IDC_FENWA_WIZARD_STEP_DIRECTION,
                          IDC_FENWA_WIZARD_STEP_UP_DOWN,    IDC_FENWA_WIZARD_AUX_ENCODER};
constexpr int kControllers[] = {IDC_FENWA_WIZARD_CONTROLLER_1, IDC_FENWA_WIZARD_CONTROLLER_2,
                                IDC_FENWA_WIZARD_CONTROLLER_3, IDC_FENWA_WIZARD_CONTROLLER_4,
                                IDC_FENWA_WIZARD_OTHER};

// What each controller can command; its default mode first.
struct Controller {
    int id;
    std::initializer_list<int> modes;
};
const Controller kControllerModes[] = {
    {IDC_FENWA_WIZARD_CONTROLLER_1, {IDC_FENWA_WIZARD_ANALOG_VELOCITY, IDC_FENWA_WIZARD_ANALOG_CURRENT}},
    {IDC_FENWA_WIZARD_CONTROLLER_2, {IDC_FENWA_WIZARD_ANALOG_VELOCITY}},
    {IDC_FENWA_WIZARD_CONTROLLER_3, {IDC_FENWA_WIZARD_STEP_DIRECTION, IDC_FENWA_WIZARD_STEP_UP_DOWN}},
    {IDC_FENWA_WIZARD_CONTROLLER_4, {IDC_FENWA_WIZARD_STEP_DIRECTION, IDC_FENWA_WIZARD_STEP_UP_DOWN}},
    {IDC_FENWA_WIZARD_OTHER,
     {IDC_FENWA_WIZARD_ANALOG_VELOCITY, IDC_FENWA_WIZARD_ANALOG_CURRENT, IDC_FENWA_WIZARD_PRESET_VELOCITY,
      IDC_FENWA_WIZARD_STEP_DIRECTION, IDC_FENWA_WIZARD_STEP_UP_DOWN, IDC_FENWA_WIZARD_AUX_ENCODER}},
};

// What a mode writes and where it leads.
struct Mode {
    int id;
    const char* operationModes;
    const char* commandType; // the follower's; null for the other modes
    int next;
};
constexpr Mode kModeWrites[] = {
    {IDC_FENWA_WIZARD_ANALOG_VELOCITY, "Analog Velocity Input/None", nullptr, IDD_FENWA_WIZARD_VALUE},
    {IDC_FENWA_WIZARD_ANALOG_CURRENT, "Analog Current Input/None", nullptr, IDD_FENWA_WIZARD_VALUE},
    {IDC_FENWA_WIZARD_PRESET_VELOCITY, "Preset Velocity/None", nullptr, IDD_FENWA_WIZARD_PRESETS},
    {IDC_FENWA_WIZARD_STEP_DIRECTION, "Follower/None", "Step/Direction", IDD_FENWA_WIZARD_VALUE},
    {IDC_FENWA_WIZARD_STEP_UP_DOWN, "Follower/None", "Step Up/Step Down", IDD_FENWA_WIZARD_VALUE},
    {IDC_FENWA_WIZARD_AUX_ENCODER, "Follower/None", "Auxiliary Encoder", IDD_FENWA_WIZARD_VALUE},
};

int Checked(const FenwaWizardMode& page, std::initializer_list<int> ids) {
    for (int id : ids)
        if (page.GetCheck(id))
            return id;
    return 0;
}

} // namespace

FenwaWizardMode::FenwaWizardMode()
    : FenwaWizardPage(IDD_FENWA_WIZARD_MODE, "Fenwa Setup Wizard - Operation Mode",
                      {ControlSpec::Static(-1, "Select the controller that commands the drive:"),
                       ControlSpec::Radio(IDC_FENWA_WIZARD_CONTROLLER_1, "MC-4 Motion Controller"),
                       ControlSpec::Radio(IDC_FENWA_WIZARD_CONTROLLER_2, "MC-1 Motion Controller"),
                       ControlSpec::Radio(IDC_FENWA_WIZARD_CONTROLLER_3, "SX-2 Step Indexer"),
                       ControlSpec::Radio(IDC_FENWA_WIZARD_CONTROLLER_4, "SX-4 Step Indexer"),
                       ControlSpec::Radio(IDC_FENWA_WIZARD_OTHER, "Other"),
                       ControlSpec::Static(-1, "Select the operation mode:"),
                       ControlSpec::Radio(IDC_FENWA_WIZARD_ANALOG_VELOCITY, "Analog Velocity Input"),
                       ControlSpec::Radio(IDC_FENWA_WIZARD_ANALOG_CURRENT, "Analog Current Input"),
                       ControlSpec::Radio(IDC_FENWA_WIZARD_PRESET_VELOCITY, "Preset Velocity Operation"),
                       ControlSpec::Radio(IDC_FENWA_WIZARD_STEP_DIRECTION, "Step and Direction Input"),
                       ControlSpec::Radio(IDC_FENWA_WIZARD_STEP_UP_DOWN, "Step Up / Step Down Input"),
                       ControlSpec::Radio(IDC_FENWA_WIZARD_AUX_ENCODER, "Auxiliary Encoder Input")}) {}

int FenwaWizardMode::GetController() const {
    return Checked(*this,
                   {IDC_FENWA_WIZARD_CONTROLLER_1, IDC_FENWA_WIZARD_CONTROLLER_2,
                    IDC_FENWA_WIZARD_CONTROLLER_3, IDC_FENWA_WIZARD_CONTROLLER_4, IDC_FENWA_WIZARD_OTHER});
}

int FenwaWizardMode::GetMode() const {
    return Checked(*this, {IDC_FENWA_WIZARD_ANALOG_VELOCITY, IDC_FENWA_WIZARD_ANALOG_CURRENT,
                           IDC_FENWA_WIZARD_PRESET_VELOCITY, IDC_FENWA_WIZARD_STEP_DIRECTION,
                           IDC_FENWA_WIZARD_STEP_UP_DOWN, IDC_FENWA_WIZARD_AUX_ENCODER});
}

bool FenwaWizardMode::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    if (EnteredForward())
        SelectController(IDC_FENWA_WIZARD_OTHER);
    return FenwaWizardPage::OnSetActive();
}

void FenwaWizardMode::SelectController(int controller) {
    const auto it = std::find_if(std::begin(kControllerModes), std::end(kControllerModes),
                                 [controller](const Controller& c) { return c.id == controller; });
    if (it == std::end(kControllerModes))
        return;
    SetCheck(controller, 1);
    for (int mode : kModes)
        EnableItem(mode, std::find(it->modes.begin(), it->modes.end(), mode) != it->modes.end());
    SetCheck(*it->modes.begin(), 1);
}

void FenwaWizardMode::OnControlChanged(int id) {
    if (std::find(std::begin(kControllers), std::end(kControllers), id) != std::end(kControllers))
        SelectController(id);
    FenwaWizardPage::OnControlChanged(id);
}

void FenwaWizardMode::OnButton(int id) {
    // A script or a key may press a controller as a button.
    if (std::find(std::begin(kControllers), std::end(kControllers), id) != std::end(kControllers))
        SelectController(id);
    else if (std::find(std::begin(kModes), std::end(kModes), id) != std::end(kModes))
        SetCheck(id, 1);
    else
        FenwaWizardPage::OnButton(id);
}

int FenwaWizardMode::OnWizardNext() {
    const int checked = GetMode();
    const auto mode = std::find_if(std::begin(kModeWrites), std::end(kModeWrites),
                                   [checked](const Mode& m) { return m.id == checked; });
    FenwaDrive* drive = Drive();
    if (mode == std::end(kModeWrites) || !drive || !drive->GetOperationModes()) {
        platform::core::MessageBox("Unexpected error configuring operating mode. Notify technical support.");
        return -1;
    }
    // A write the drive refuses has told the user why: the pages after it would set up a mode the
    // drive is not in.
    if (!drive->GetOperationModes()->SetAsString(mode->operationModes))
        return -1;
    if (mode->commandType) {
        FenwaOperMode* modes = drive->GetOperMode();
        FenwaFollower* follower = modes ? modes->GetFollower() : nullptr;
        if (follower && !follower->GetCommandType()->SetAsString(mode->commandType))
            return -1;
    }
    return Leave(mode->next);
}

/*
 * Pairs a choice of controller with a choice of operation mode and brings the drive into that
 * mode. The controller table decides which mode buttons are enabled and which is checked by
 * default; the table of writes, handed in by the caller, decides what a mode button means to the
 * drive and which page follows. DriveMode reads that second table backwards, from the drive's
 * state to a button, and OnWizardNext reads it forwards, from the checked button to the values to
 * write.
 */
#include "quorvance/stx/StxWizardMode.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "platform/core/Modal.h"
#include "platform/ui/PropertySheet.h"
#include "quorvance/stx/StxCommands.h"
#include "quorvance/stx/StxDrive.h"
#include "quorvance/stx/StxWizard.h"

#include <algorithm>
#include <initializer_list>
#include <string>

using platform::ui::ControlSpec;

namespace {

// SelectController enables or disables exactly these, so a mode button missing here would keep its
// state whatever the controller.
constexpr int kStxWizardModeModes[] = {IDC_FENWA_WIZARD_ANALOG_VELOCITY, IDC_FENWA_WIZARD_ANALOG_CURRENT,
                          IDC_FENWA_WIZARD_PRESET_VELOCITY, IDC_FENWA_WIZARD_STEP_DIRECTION,
                          IDC_FENWA_WIZARD_STEP_UP_DOWN,    IDC_FENWA_WIZARD_AUX_ENCODER};
// The ids that OnControlChanged and OnButton treat as controllers; each needs an entry in
// kControllerModes, or SelectController returns without doing anything.
constexpr int kControllers[] = {IDC_FENWA_WIZARD_CONTROLLER_1, IDC_FENWA_WIZARD_CONTROLLER_2,
                                IDC_FENWA_WIZARD_CONTROLLER_3, IDC_FENWA_WIZARD_CONTROLLER_4,
                                IDC_FENWA_WIZARD_OTHER};

// What each controller can command; its default mode first.
struct Controller {
    int id;
    // Must not be empty, since SelectController dereferences the first element. Copying an
    // initializer_list doesn't copy its elements, so a copied Controller must not outlive the
    // table.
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

// The kind of a command type, without the variant after its first '.' (a Zelna follower's logic or
// encoder multiplier, which a later page chooses).
std::string StxWizardModeKindOf(const std::string& commandType) {
    // Without a '.' find gives npos and substr keeps the whole text; "A.B" and "A.C" both give
    // "A".
    return commandType.substr(0, commandType.find('.'));
}

// Returns the first checked id in the order given; 0 means none, so no button may have the id 0.
int Checked(const StxWizardMode& page, std::initializer_list<int> ids) {
    for (int id : ids)
        if (page.GetCheck(id))
            return id;
    return 0;
}

} // namespace

StxWizardMode::StxWizardMode(int dialog, const std::string& caption, std::span<const ModeWrite> writes)
    : StxWizardPage(dialog, caption,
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
                     ControlSpec::Radio(IDC_FENWA_WIZARD_AUX_ENCODER, "Auxiliary Encoder Input")}),
      m_Writes(writes) {}

int StxWizardMode::GetController() const {
    return Checked(*this,
                   {IDC_FENWA_WIZARD_CONTROLLER_1, IDC_FENWA_WIZARD_CONTROLLER_2,
                    IDC_FENWA_WIZARD_CONTROLLER_3, IDC_FENWA_WIZARD_CONTROLLER_4, IDC_FENWA_WIZARD_OTHER});
}

int StxWizardMode::GetMode() const {
    return Checked(*this, {IDC_FENWA_WIZARD_ANALOG_VELOCITY, IDC_FENWA_WIZARD_ANALOG_CURRENT,
                           IDC_FENWA_WIZARD_PRESET_VELOCITY, IDC_FENWA_WIZARD_STEP_DIRECTION,
                           IDC_FENWA_WIZARD_STEP_UP_DOWN, IDC_FENWA_WIZARD_AUX_ENCODER});
}

bool StxWizardMode::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    // After Back the user's earlier choice is left alone.
    if (EnteredForward()) {
        // Other enables all six modes, so whichever the drive is in can be checked. It comes first
        // because it also checks its own default, Analog Velocity, which stands when DriveMode
        // finds nothing.
        SelectController(IDC_FENWA_WIZARD_OTHER);
        // The page starts from the mode the drive is in.
        if (const ModeWrite* own = DriveMode())
            SetCheck(own->button, 1);
    }
    return StxWizardPage::OnSetActive();
}

// Walks the writes in order and returns the first that fits the drive's state. An entry without a
// command type fits by operation mode alone; entries sharing an operation mode are told apart by
// the kind of their command type.
const StxWizardMode::ModeWrite* StxWizardMode::DriveMode() const {
    StxWizard* wizard = Wizard();
    StxDrive* drive = Drive();
    ZRIndexSelection* modes = drive ? drive->GetOperationModes() : nullptr;
    if (!wizard || !modes)
        return nullptr;
    // Refreshed first so that the comparison uses what the drive holds now and not a value kept
    // from an earlier read.
    modes->Refresh(false);
    const std::string mode = modes->GetAsString();
    for (const ModeWrite& write : m_Writes) {
        if (mode != write.operationModes)
            continue;
        if (!write.commandType)
            return &write;
        ZRAttribute* commandType = wizard->GetCommandType();
        if (!commandType)
            continue;
        commandType->Refresh(false);
        if (StxWizardModeKindOf(commandType->GetAsString()) == StxWizardModeKindOf(write.commandType))
            return &write;
    }
    return nullptr;
}

void StxWizardMode::SelectController(int controller) {
    const auto it = std::find_if(std::begin(kControllerModes), std::end(kControllerModes),
                                 [controller](const Controller& c) { return c.id == controller; });
    if (it == std::end(kControllerModes))
        return;
    SetCheck(controller, 1);
    // The third controller, for example, enables the two step modes, disables the other four and
    // checks Step and Direction, its first.
    for (int mode : kStxWizardModeModes)
        EnableItem(mode, std::find(it->modes.begin(), it->modes.end(), mode) != it->modes.end());
    SetCheck(*it->modes.begin(), 1);
}

// Mode buttons need no handling here because GetMode reads their checks when asked.
void StxWizardMode::OnControlChanged(int id) {
    if (std::find(std::begin(kControllers), std::end(kControllers), id) != std::end(kControllers))
        SelectController(id);
    StxWizardPage::OnControlChanged(id);
}

void StxWizardMode::OnButton(int id) {
    // A script or a key may press a controller as a button.
    if (std::find(std::begin(kControllers), std::end(kControllers), id) != std::end(kControllers))
        SelectController(id);
    else if (std::find(std::begin(kStxWizardModeModes), std::end(kStxWizardModeModes), id) !=
             std::end(kStxWizardModeModes))
        SetCheck(id, 1);
    else
        StxWizardPage::OnButton(id);
}

int StxWizardMode::OnWizardNext() {
    const int checked = GetMode();
    const auto mode = std::find_if(m_Writes.begin(), m_Writes.end(),
                                   [checked](const ModeWrite& m) { return m.button == checked; });
    StxWizard* wizard = Wizard();
    StxDrive* drive = Drive();
    // Besides a missing wizard or drive, this catches a checked mode that has no entry in
    // m_Writes.
    if (mode == m_Writes.end() || !wizard || !drive || !drive->GetOperationModes()) {
        platform::core::MessageBox("Unexpected error configuring operating mode. Notify technical support.");
        return -1;
    }
    // A write the drive refuses has told the user why: the pages after it would set up a mode the
    // drive is not in. What the drive holds already is not written again.
    ZRIndexSelection* modes = drive->GetOperationModes();
    if (modes->GetAsString() != mode->operationModes && !modes->SetAsString(mode->operationModes))
        return -1;
    if (mode->commandType) {
        ZRAttribute* commandType = wizard->GetCommandType();
        // Only the kind is compared, so a variant the drive already has, say "A.C" against an
        // entry's "A.B", is kept and not overwritten.
        if (commandType &&
            StxWizardModeKindOf(commandType->GetAsString()) != StxWizardModeKindOf(mode->commandType) &&
            !commandType->SetAsString(mode->commandType))
            return -1;
    }
    return Leave(mode->next);
}

/*
 * Asks for the one value that the drive's operation mode needs: a velocity scale, a current scale
 * or a gear ratio. KindOf sorts the mode text into a Kind. OnSetActive uses it to choose the texts
 * and a suggested value, and Target uses it to find the attribute that Next checks and writes. The
 * kind is worked out afresh each time instead of being stored, so a new mode needs its place in
 * KindOf, kTexts and Target alike.
 */
#include "quorvance/fenwa/FenwaWizardValue.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Modal.h"
#include "platform/ui/PropertySheet.h"
#include "quorvance/fenwa/FenwaAnalog.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaFollower.h"
#include "quorvance/fenwa/FenwaOperMode.h"
#include "quorvance/fenwa/FenwaWizard.h"

using platform::ui::ControlSpec;

namespace {

// The analog texts are compared whole, so they must equal the drive's mode texts to the letter.
constexpr const char* kAnalogVelocity = "Analog Velocity Input/None";
constexpr const char* kAnalogCurrent = "Analog Current Input/None";
// A prefix, not a full mode text: whatever follows it is ignored.
constexpr const char* kFollower = "Follow";
constexpr const char* kProgrammersError = "Programmers Error: Notify support";

enum class Kind { AnalogVelocity, AnalogCurrent, Follower, Other };

// A missing drive or mode list ends as Other, just like a mode that has no value to enter here.
Kind KindOf(FenwaDrive* drive) {
    ZRIndexSelection* modes = drive ? drive->GetOperationModes() : nullptr;
    const std::string mode = modes ? modes->GetAsString() : std::string();
    if (mode == kAnalogVelocity)
        return Kind::AnalogVelocity;
    if (mode == kAnalogCurrent)
        return Kind::AnalogCurrent;
    // Searching back from position 0 can match only at the start: "Follower/None" gives 0 and so
    // Follower, while "Preset Velocity/None" gives no match and so Other.
    return mode.rfind(kFollower, 0) == 0 ? Kind::Follower : Kind::Other;
}

// What the page shows for a mode: label, units and the value offered.
struct Texts {
    Kind kind;
    const char* label;
    const char* units;
    const char* value;
};
// Each value is meant in the units beside it: 500 RPM/Volt makes 1500 RPM at 3 volts, and 33.3 %
// per volt makes 99.9 % at 3 volts. Other has no row, which is how OnSetActive notices a mode it
// cannot serve.
constexpr Texts kTexts[] = {
    {Kind::AnalogVelocity,
     "To configure Analog Velocity Operation you\nneed to enter the desired velocity scale:", "RPM/Volt",
     "500"},
    {Kind::AnalogCurrent,
     "To configure Analog Current Operation you\nneed to enter the desired current scale:",
     "% motor rated continuous current/Volt", "33.3"},
    {Kind::Follower,
     "To configure follower type operation you\nneed to enter the desired gear ratio.\nThis value should be "
     "entered in the format:\n  Master Counts:Follower Counts",
     "Master Counts:Follower Counts", "1:1"},
};

} // namespace

FenwaWizardValue::FenwaWizardValue()
    : FenwaWizardPage(IDD_FENWA_WIZARD_VALUE, "Fenwa Setup Wizard - Operating Parameters",
                      {ControlSpec::Static(IDC_FENWA_WIZARD_LABEL, {}),
                       ControlSpec::Edit(IDC_FENWA_WIZARD_VALUE),
                       ControlSpec::Static(IDC_FENWA_WIZARD_UNITS, {})}) {}

bool FenwaWizardValue::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    // The texts are filled in on a forward move only. On the way back the user's own entry must
    // stay, and the suggested value would overwrite it.
    if (EnteredForward()) {
        const Kind kind = KindOf(Drive());
        bool known = false;
        for (const Texts& texts : kTexts)
            if (texts.kind == kind) {
                SetItemText(IDC_FENWA_WIZARD_LABEL, texts.label);
                SetItemText(IDC_FENWA_WIZARD_UNITS, texts.units);
                SetItemText(IDC_FENWA_WIZARD_VALUE, texts.value);
                known = true;
            }
        // The message does not stop the page from opening; the controls keep the texts they had.
        if (!known)
            platform::core::MessageBox(kProgrammersError);
    }
    return FenwaWizardPage::OnSetActive();
}

// Null stands both for a mode without a value and for a missing block; OnWizardNext treats the two
// alike.
ZRAttribute* FenwaWizardValue::Target() const {
    FenwaDrive* drive = Drive();
    FenwaOperMode* modes = drive ? drive->GetOperMode() : nullptr;
    if (!modes)
        return nullptr;
    switch (KindOf(drive)) {
    case Kind::AnalogVelocity:
        return modes->GetAnalog() ? modes->GetAnalog()->GetVelocityScale() : nullptr;
    case Kind::AnalogCurrent:
        return modes->GetAnalog() ? modes->GetAnalog()->GetCurrentScale() : nullptr;
    case Kind::Follower:
        return modes->GetFollower() ? modes->GetFollower()->GetGearRatio() : nullptr;
    // Listed by name instead of a default, so that a compiler can warn when a new Kind is not
    // handled.
    case Kind::Other:
        break;
    }
    return nullptr;
}

// The text is written only if it passes Validate, as the second test is skipped once the first has
// failed. Without a target the user gets a message and the wizard still goes on.
int FenwaWizardValue::OnWizardNext() {
    const std::string text = GetItemText(IDC_FENWA_WIZARD_VALUE);
    if (ZRAttribute* target = Target()) {
        // Both tell the user what went wrong; the page stays for another value.
        if (!target->Validate(text) || !target->SetAsString(text))
            return -1;
    } else {
        platform::core::MessageBox(kProgrammersError);
    }
    FenwaWizard* wizard = Wizard();
    // The wizard chooses the motor page that follows. Without a wizard the motor selection page is
    // named, and Leave returns it without recording this page.
    return Leave(wizard ? wizard->MotorDecision() : IDD_FENWA_WIZARD_MOTOR);
}

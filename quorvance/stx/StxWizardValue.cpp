/*
 * Fills in and applies a wizard page that asks for one scaling number, chosen by the drive's
 * current operation mode. The mode's text is turned into a Kind, which picks both the wording on
 * the page and the attribute behind it. OnSetActive loads that attribute into the edit box when
 * the page is entered going forward, and OnWizardNext checks and writes the edited text through
 * the same route. The kind is not cached: each step reads the mode again, so display and write
 * both follow what the drive object holds at that moment.
 */
#include "quorvance/stx/StxWizardValue.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "platform/core/Modal.h"
#include "platform/ui/PropertySheet.h"
#include "quorvance/stx/StxCommands.h"
#include "quorvance/stx/StxDrive.h"
#include "quorvance/stx/StxWizard.h"

using platform::ui::ControlSpec;

namespace {

// The first two must equal the mode's text exactly; kStxWizardValueFollower is only a prefix, so
// longer text that begins with it also matches.
constexpr const char* kAnalogVelocity = "Analog Velocity Input/None";
constexpr const char* kAnalogCurrent = "Analog Current Input/None";
constexpr const char* kStxWizardValueFollower = "Follow";
constexpr const char* kStxWizardValueProgrammersError = "Programmers Error: Notify support";

constexpr const char* kVelocityLabel =
    "To configure Analog Velocity Operation you\nneed to enter the desired velocity scale:";
constexpr const char* kCurrentLabel =
    "To configure Analog Current Operation you\nneed to enter the desired current scale:";
constexpr const char* kCurrentUnits = "% motor rated continuous current/Volt";
constexpr const char* kFollowerLabel =
    "To configure follower type operation you\nneed to enter the desired gear ratio.\nThis value should be "
    "entered in the format:\n  Master Counts:Follower Counts";
constexpr const char* kFollowerUnits = "Master Counts:Follower Counts";

} // namespace

StxWizardValue::StxWizardValue(int dialog, const std::string& caption, bool followerRatio)
    : StxWizardPage(dialog, caption,
                    {ControlSpec::Static(IDC_FENWA_WIZARD_LABEL, {}),
                     ControlSpec::Edit(IDC_FENWA_WIZARD_VALUE),
                     ControlSpec::Static(IDC_FENWA_WIZARD_UNITS, {})}),
      m_bFollowerRatio(followerRatio) {}

StxWizardValue::Kind StxWizardValue::KindOfMode() const {
    StxDrive* drive = Drive();
    ZRIndexSelection* modes = drive ? drive->GetOperationModes() : nullptr;
    const std::string mode = modes ? modes->GetAsString() : std::string();
    if (mode == kAnalogVelocity)
        return Kind::AnalogVelocity;
    if (mode == kAnalogCurrent)
        return Kind::AnalogCurrent;
    // rfind with position 0 can match only at the start, so this is a prefix test. Without
    // m_bFollowerRatio a follower mode counts as Other, as does the empty text of a missing drive.
    return m_bFollowerRatio && mode.rfind(kStxWizardValueFollower, 0) == 0 ? Kind::Follower : Kind::Other;
}

bool StxWizardValue::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    StxWizard* wizard = Wizard();
    // Coming back to the page leaves its text alone, so a value the user typed earlier is not
    // overwritten here.
    if (EnteredForward() && wizard) {
        // Label, units and the value offered: the drive's own, else the usual one.
        const auto show = [this](const char* label, const std::string& units, const char* value) {
            SetItemText(IDC_FENWA_WIZARD_LABEL, label);
            SetItemText(IDC_FENWA_WIZARD_UNITS, units);
            std::string offered;
            if (ZRAttribute* target = Target()) {
                target->Refresh(false);
                offered = target->GetAsString();
            }
            SetItemText(IDC_FENWA_WIZARD_VALUE, offered.empty() ? value : offered);
        };
        switch (KindOfMode()) {
        case Kind::AnalogVelocity:
            show(kVelocityLabel, wizard->GetVelocityScaleUnits(), "500");
            break;
        case Kind::AnalogCurrent:
            show(kCurrentLabel, kCurrentUnits, "33.3");
            break;
        case Kind::Follower:
            show(kFollowerLabel, kFollowerUnits, "1:1");
            break;
        case Kind::Other:
            platform::core::MessageBox(kStxWizardValueProgrammersError);
            break;
        }
    }
    return StxWizardPage::OnSetActive();
}

ZRAttribute* StxWizardValue::Target() const {
    StxWizard* wizard = Wizard();
    if (!wizard)
        return nullptr;
    switch (KindOfMode()) {
    case Kind::AnalogVelocity:
        return wizard->GetVelocityScale();
    case Kind::AnalogCurrent:
        return wizard->GetCurrentScale();
    case Kind::Follower:
        return wizard->GetGearRatio();
    case Kind::Other:
        break;
    }
    return nullptr;
}

int StxWizardValue::OnWizardNext() {
    const std::string text = GetItemText(IDC_FENWA_WIZARD_VALUE);
    // Texts are compared as strings: an offered "500" for an empty attribute differs from "" and
    // is validated and written, while an untouched drive value skips both calls.
    if (ZRAttribute* target = Target()) {
        // Both tell the user what went wrong; the page stays for another value. The drive's own
        // value is not written again.
        if (text != target->GetAsString() && (!target->Validate(text) || !target->SetAsString(text)))
            return -1;
    } else {
        // With no attribute to write there is nothing to retry, so the user gets the message and
        // still moves on.
        platform::core::MessageBox(kStxWizardValueProgrammersError);
    }
    return LeaveForMotor();
}

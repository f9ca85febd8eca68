/*
 * Tells the shared wizard where this drive keeps the settings and commands its pages work on. The
 * pointer getters walk from the drive to its operation mode, tuning or fault block and give null
 * as soon as a link is missing, so callers must test the result. The drive is passed to the base
 * and also held here under its own type, which saves the lookups a cast.
 */
#include "quorvance/fenwa/FenwaWizard.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/fenwa/FenwaAnalog.h"
#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaFaults.h"
#include "quorvance/fenwa/FenwaFollower.h"
#include "quorvance/fenwa/FenwaNodeMgr.h"
#include "quorvance/fenwa/FenwaOperMode.h"
#include "quorvance/fenwa/FenwaPreset.h"
#include "quorvance/fenwa/FenwaTuning.h"

namespace {
// The initialiser is positional, so the ids must stay in the field order of Pages.
constexpr StxWizard::Pages kFenwaWizardPages{IDD_FENWA_WIZARD_VALUE,  IDD_FENWA_WIZARD_PRESETS,
                                  IDD_FENWA_WIZARD_INPUTS, IDD_FENWA_WIZARD_AUTO_MOTOR,
                                  IDD_FENWA_WIZARD_MOTOR,  IDD_FENWA_WIZARD_AUTOTUNE};
} // namespace

FenwaWizard::FenwaWizard(FenwaDrive* drive, const std::string& caption, QWidget* parent, int firstPage)
    : StxWizard(drive, caption, kHelpTopicFenwaWizard, kFenwaWizardPages, parent, firstPage),
      m_pDrive(drive) {}

FenwaWizard::~FenwaWizard() = default;

// Does nothing without a drive. The reset itself is in FenwaNodeMgr, which the reset page calls as
// well, so both take the same path.
void FenwaWizard::FactoryReset() {
    if (m_pDrive)
        FenwaNodeMgr::FactoryReset(*m_pDrive);
}

// The command type and the gear ratio come from the follower block; the two scales come from the
// analog block.
ZRAttribute* FenwaWizard::GetCommandType() const {
    FenwaOperMode* modes = m_pDrive ? m_pDrive->GetOperMode() : nullptr;
    return modes && modes->GetFollower() ? modes->GetFollower()->GetCommandType() : nullptr;
}

ZRAttribute* FenwaWizard::GetVelocityScale() const {
    FenwaOperMode* modes = m_pDrive ? m_pDrive->GetOperMode() : nullptr;
    return modes && modes->GetAnalog() ? modes->GetAnalog()->GetVelocityScale() : nullptr;
}

ZRAttribute* FenwaWizard::GetCurrentScale() const {
    FenwaOperMode* modes = m_pDrive ? m_pDrive->GetOperMode() : nullptr;
    return modes && modes->GetAnalog() ? modes->GetAnalog()->GetCurrentScale() : nullptr;
}

ZRAttribute* FenwaWizard::GetGearRatio() const {
    FenwaOperMode* modes = m_pDrive ? m_pDrive->GetOperMode() : nullptr;
    return modes && modes->GetFollower() ? modes->GetFollower()->GetGearRatio() : nullptr;
}

// The text is fixed: neither the drive nor its motor is consulted, so it is the same without a
// drive.
std::string FenwaWizard::GetVelocityScaleUnits() const {
    return "RPM/Volt";
}

StxPreset* FenwaWizard::GetPresets() const {
    FenwaOperMode* modes = m_pDrive ? m_pDrive->GetOperMode() : nullptr;
    return modes ? modes->GetPreset() : nullptr;
}

ZRCommand* FenwaWizard::GetAutotuneCommand() const {
    FenwaTuning* tuning = m_pDrive ? m_pDrive->GetTuning() : nullptr;
    return tuning ? tuning->GetAutotuneCommand() : nullptr;
}

// The fault block gives its command by reference, so null here means that the drive or the block
// is missing.
ZRCommand* FenwaWizard::GetClearFaultsCommand() {
    FenwaFaults* faults = m_pDrive ? m_pDrive->GetFaults() : nullptr;
    return faults ? &faults->GetClearCommand() : nullptr;
}

/*
 * Answers the shared wizard's questions about a Zelna drive by walking from the drive to the block
 * that holds the value. Each getter tests the links on its way and gives null when one is absent,
 * so callers must expect null. The clear-faults command is the one object the wizard creates and
 * keeps itself.
 */
#include "quorvance/zelna/ZelnaWizard.h"

#include "kitbase/model/ZRAttribute.h"
#include "quorvance/stx/StxStorage.h"
#include "quorvance/zelna/ZelnaAnalog.h"
#include "quorvance/zelna/ZelnaCommand.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaFaults.h"
#include "quorvance/zelna/ZelnaFollower.h"
#include "quorvance/zelna/ZelnaNodeMgr.h"
#include "quorvance/zelna/ZelnaOperMode.h"
#include "quorvance/zelna/ZelnaPreset.h"
#include "quorvance/zelna/ZelnaTuning.h"
#include "quorvance/zelna/ZelnaVelocityUnits.h"

namespace {
// The ids are matched by position, so their order must follow that of StxWizard::Pages.
constexpr StxWizard::Pages kZelnaWizardPages{IDD_ZELNA_WIZARD_VALUE,  IDD_ZELNA_WIZARD_PRESETS,
                                  IDD_ZELNA_WIZARD_INPUTS, IDD_ZELNA_WIZARD_AUTO_MOTOR,
                                  IDD_ZELNA_WIZARD_MOTOR,  IDD_ZELNA_WIZARD_AUTOTUNE};

// Takes the common block type so that the follower and the analog block can share it; a null block
// gives a null attribute.
ZRAttribute* ZelnaWizardNamed(ZelnaTableBlock* block, const char* name) {
    return block ? block->GetAttribute(name) : nullptr;
}
} // namespace

ZelnaWizard::ZelnaWizard(ZelnaDrive* drive, const std::string& caption, QWidget* parent, int firstPage)
    : StxWizard(drive, caption, kHelpTopicZelnaWizard, kZelnaWizardPages, parent, firstPage),
      m_pDrive(drive) {}

// Defaulted here because the header only forward-declares ZelnaCommand, and destroying the
// unique_ptr needs the complete type.
ZelnaWizard::~ZelnaWizard() = default;

ZelnaFollower* ZelnaWizard::GetFollower() const {
    ZelnaOperMode* modes = m_pDrive ? m_pDrive->GetOperMode() : nullptr;
    return modes ? modes->GetFollower() : nullptr;
}

void ZelnaWizard::FactoryReset() {
    if (m_pDrive)
        ZelnaNodeMgr::FactoryReset(*m_pDrive);
}

ZRAttribute* ZelnaWizard::GetCommandType() const {
    return ZelnaWizardNamed(GetFollower(), "Command Type");
}

ZRAttribute* ZelnaWizard::GetVelocityScale() const {
    ZelnaOperMode* modes = m_pDrive ? m_pDrive->GetOperMode() : nullptr;
    return ZelnaWizardNamed(modes ? modes->GetAnalog() : nullptr, "Velocity Scale");
}

ZRAttribute* ZelnaWizard::GetCurrentScale() const {
    ZelnaOperMode* modes = m_pDrive ? m_pDrive->GetOperMode() : nullptr;
    return ZelnaWizardNamed(modes ? modes->GetAnalog() : nullptr, "Current Scale");
}

// Without a drive or units object the result is just "/Volt".
std::string ZelnaWizard::GetVelocityScaleUnits() const {
    ZelnaVelocityUnits* units = m_pDrive ? m_pDrive->GetVelocityUnits() : nullptr;
    return (units ? units->GetUnits() : std::string()) + "/Volt";
}

StxPreset* ZelnaWizard::GetPresets() const {
    ZelnaOperMode* modes = m_pDrive ? m_pDrive->GetOperMode() : nullptr;
    return modes ? modes->GetPreset() : nullptr;
}

ZRCommand* ZelnaWizard::GetAutotuneCommand() const {
    ZelnaTuning* tuning = m_pDrive ? m_pDrive->GetTuning() : nullptr;
    return tuning ? tuning->GetAutotuneCommand() : nullptr;
}

// The faults block is looked up on every call, so the result is null without one even if the
// command was made earlier. The wizard keeps ownership; the pointer is good only as long as the
// wizard lives.
ZRCommand* ZelnaWizard::GetClearFaultsCommand() {
    ZelnaFaults* faults = m_pDrive ? m_pDrive->GetFaults() : nullptr;
    if (!faults)
        return nullptr;
    // Made and set up once, for the faults block found at that time; later calls return the same
    // command.
    if (!m_pClearFaults) {
        m_pClearFaults = std::make_unique<ZelnaCommand>(faults->GetDevice());
        m_pClearFaults->SetObject(faults);
        m_pClearFaults->SetCommand("RST", "", StxStorage::Ack);
    }
    return m_pClearFaults.get();
}

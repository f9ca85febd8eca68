#pragma once

#include "quorvance/stx/StxWizard.h"

#include <memory>

class ZelnaDrive;
class ZelnaFollower;
class ZelnaCommand;

// The setup wizard of an on-line Zelna drive.
class ZelnaWizard : public StxWizard {
public:
    ZelnaWizard(ZelnaDrive* drive, const std::string& caption, QWidget* parent = nullptr, int firstPage = 0);
    ~ZelnaWizard() override;

    ZelnaDrive* GetDrive() const { return m_pDrive; }
    ZelnaFollower* GetFollower() const;

    void FactoryReset() override;
    ZRAttribute* GetCommandType() const override;
    ZRAttribute* GetVelocityScale() const override;
    ZRAttribute* GetCurrentScale() const override;
    // The drive's velocity units per volt.
    std::string GetVelocityScaleUnits() const override;
    StxPreset* GetPresets() const override;
    ZRCommand* GetAutotuneCommand() const override;
    ZRCommand* GetClearFaultsCommand() override;

private:
    ZelnaDrive* m_pDrive; // not owned
    // "RST", made when first needed.
    std::unique_ptr<ZelnaCommand> m_pClearFaults;
};

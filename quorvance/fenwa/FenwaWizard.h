/*
 * Binds the shared setup wizard to one drive. The overrides answer the base's questions about that
 * drive, while the pages reach the drive itself through GetDrive.
 */
#pragma once

#include "quorvance/stx/StxWizard.h"

class FenwaDrive;

// The setup wizard of an on-line Fenwa drive.
class FenwaWizard : public StxWizard {
public:
    FenwaWizard(FenwaDrive* drive, const std::string& caption, QWidget* parent = nullptr, int firstPage = 0);
    ~FenwaWizard() override;

    FenwaDrive* GetDrive() const { return m_pDrive; }

    void FactoryReset() override;
    ZRAttribute* GetCommandType() const override;
    ZRAttribute* GetVelocityScale() const override;
    ZRAttribute* GetCurrentScale() const override;
    ZRAttribute* GetGearRatio() const override;
    std::string GetVelocityScaleUnits() const override;
    StxPreset* GetPresets() const override;
    ZRCommand* GetAutotuneCommand() const override;
    ZRCommand* GetClearFaultsCommand() override;

private:
    // May be null, which the lookups test for. The drive must outlive the wizard.
    FenwaDrive* m_pDrive; // not owned
};

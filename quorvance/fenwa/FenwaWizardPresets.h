#pragma once

#include "quorvance/fenwa/FenwaWizardPage.h"

#include <memory>

class ZRPropertiesGrid;

// The seven preset velocities in a property grid, each edit written to the drive by its row.
class FenwaWizardPresets : public FenwaWizardPage {
public:
    FenwaWizardPresets();
    ~FenwaWizardPresets() override;

    bool OnSetActive() override;
    int OnWizardNext() override;

    ZRPropertiesGrid* GetGrid() const { return m_pGrid.get(); }

protected:
    bool OnInitDialog() override;

private:
    std::unique_ptr<ZRPropertiesGrid> m_pGrid;
};

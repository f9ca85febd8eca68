#pragma once

#include "quorvance/stx/StxWizardPage.h"

#include <memory>
#include <string>

class ZRPropertiesGrid;

// The seven preset velocities in a property grid, each edit written to the drive by its row.
class StxWizardPresets : public StxWizardPage {
public:
    StxWizardPresets(int dialog, const std::string& caption);
    ~StxWizardPresets() override;

    bool OnSetActive() override;
    int OnWizardNext() override;

    ZRPropertiesGrid* GetGrid() const { return m_pGrid.get(); }

protected:
    bool OnInitDialog() override;

private:
    std::unique_ptr<ZRPropertiesGrid> m_pGrid;
};

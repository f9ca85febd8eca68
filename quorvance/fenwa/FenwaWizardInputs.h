#pragma once

#include "quorvance/fenwa/FenwaWizardPage.h"

#include <array>
#include <memory>

class ZRDevice;
class ZRIndexSelection;
class ZRPropertiesGrid;

// Which digital inputs select the preset velocity and its direction. The choices live on the page
// until Next writes them to the drive as one input assignment.
class FenwaWizardInputs : public FenwaWizardPage {
public:
    static constexpr int kFunctions = 4;

    FenwaWizardInputs();
    ~FenwaWizardInputs() override;

    bool OnSetActive() override;
    int OnWizardNext() override;

    // "Preset Select 1" to "Preset Select 3", then "Preset Direction".
    ZRIndexSelection* GetSelection(int function) const;
    ZRPropertiesGrid* GetGrid() const { return m_pGrid.get(); }

protected:
    bool OnInitDialog() override;

private:
    // The selections reach no drive.
    ZRDevice* m_pNoDevice = nullptr;
    std::array<std::unique_ptr<ZRIndexSelection>, kFunctions> m_Selections;
    // After the selections, so its rows go before the attributes they show.
    std::unique_ptr<ZRPropertiesGrid> m_pGrid;
};

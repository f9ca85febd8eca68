#pragma once

#include "quorvance/stx/StxWizardPage.h"

#include <array>
#include <memory>
#include <string>

class ZRDevice;
class ZRIndexSelection;
class ZRPropertiesGrid;

// Which digital inputs select the preset velocity and its direction. The page starts from the
// drive's own choice; the choices live on the page until Next hands them to the family, which
// writes them to the drive when they are another.
class StxWizardInputs : public StxWizardPage {
public:
    static constexpr int kFunctions = 4;
    // The input chosen for "Preset Select 1" to "Preset Select 3", then "Preset Direction".
    using Choice = std::array<int, kFunctions>;

    ~StxWizardInputs() override;

    bool OnSetActive() override;
    int OnWizardNext() override;

    ZRIndexSelection* GetSelection(int function) const;
    ZRPropertiesGrid* GetGrid() const { return m_pGrid.get(); }

protected:
    // inputs: how many digital inputs the drive has, offered as "Input 1" on.
    StxWizardInputs(int dialog, const std::string& caption, int inputs);

    bool OnInitDialog() override;
    // Whether the drive takes an assignment now; says why not itself.
    virtual bool MayAssign() { return true; }
    // Writes the choice to the drive; false when the drive refused it (and said so).
    virtual bool Assign(const Choice& choice) = 0;
    // The drive's own choice, read from it; false when it has none the page can show.
    virtual bool DriveChoice(Choice& choice) = 0;

private:
    // The selections reach no drive.
    ZRDevice* m_pNoDevice = nullptr;
    std::array<std::unique_ptr<ZRIndexSelection>, kFunctions> m_Selections;
    // After the selections, so its rows go before the attributes they show.
    std::unique_ptr<ZRPropertiesGrid> m_pGrid;
};

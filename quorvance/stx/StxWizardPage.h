#pragma once

#include "platform/ui/PropertyPage.h"

#include <memory>
#include <string>

class StxDrive;
class StxWizard;
class ZRPropertiesGrid;

// What every page of the setup wizard shares: the drive of its sheet, Back to the page it came from,
// and the bookkeeping of a Next that leaves it.
class StxWizardPage : public platform::ui::PropertyPage {
public:
    using PropertyPage::PropertyPage;

    // Back to the page that led here.
    int OnWizardBack() override;

protected:
    StxWizard* Wizard() const;
    StxDrive* Drive() const;
    // The answer of a Next: -1 stays; anything else leaves the page, going forward, for the
    // neighbour (0) or the page of that id.
    int Leave(int next);
    // Leaves for the motor page the drive's motor calls for.
    int LeaveForMotor();
    // Whether the page is being entered by Next.
    bool EnteredForward() const;
    void SetButtons(unsigned flags);
    // A property grid under the page's first control, ready for its rows.
    std::unique_ptr<ZRPropertiesGrid> MakeGrid(const std::string& title, bool offLine);
};

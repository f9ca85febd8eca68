#pragma once

#include "quorvance/fenwa/FenwaWizardPage.h"

// The controller the drive works with and the drive's operation mode. A controller offers only the
// modes it can command; Next writes the mode (and a follower's command type) to the drive.
class FenwaWizardMode : public FenwaWizardPage {
public:
    FenwaWizardMode();

    bool OnSetActive() override;
    int OnWizardNext() override;

    // The checked controller and mode button; 0 for none.
    int GetController() const;
    int GetMode() const;

protected:
    void OnButton(int id) override;
    void OnControlChanged(int id) override;

private:
    // Checks the controller, its default mode, and enables the modes it supports.
    void SelectController(int controller);
};

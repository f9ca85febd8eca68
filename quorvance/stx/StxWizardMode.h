#pragma once

#include "quorvance/stx/StxWizardPage.h"

#include <span>
#include <string>

// The controller the drive works with and the drive's operation mode. A controller offers only the
// modes it can command. The page starts from the drive's mode; Next writes the mode (and a
// follower's command type) to the drive when it is another.
class StxWizardMode : public StxWizardPage {
public:
    // What a mode button writes and where it leads.
    struct ModeWrite {
        int button;
        const char* operationModes;
        const char* commandType; // the follower's; null for the other modes
        int next;
    };

    // writes: one per mode button, kept by the caller.
    StxWizardMode(int dialog, const std::string& caption, std::span<const ModeWrite> writes);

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
    // The mode button of the drive's operation mode (and follower command type), or null.
    const ModeWrite* DriveMode() const;

    std::span<const ModeWrite> m_Writes;
};

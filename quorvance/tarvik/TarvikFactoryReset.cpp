/*
 * Asks the user, then resets and restarts an on-line drive, leaving an off-line one alone.
 */
#include "quorvance/tarvik/TarvikFactoryReset.h"

#include "platform/core/Modal.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/tarvik/ZRDrive.h"

namespace tarvik {

void FactoryReset(ZRDrive* drive, const Ask& ask) {
    if (!nodekit::IsOnLine(drive)) {
        platform::core::MessageBox("The Drive is Offline.");
        return;
    }
    constexpr unsigned kAskNoDefault =
        platform::core::MB_YESNO | platform::core::MB_ICONQUESTION | platform::core::MB_DEFBUTTON2;
    // The order matters: the restart runs only after a yes and a successful reset, and only a
    // negative restart result skips the refresh below.
    if (ask("Do you want to reset the drive parameters to factory settings and reset the drive?",
            kAskNoDefault) == platform::core::IDYES &&
        drive->ResetPersonality() && drive->RestartDrive() < 0)
        return;
    drive->GetName().Refresh(false);
}

} // namespace tarvik

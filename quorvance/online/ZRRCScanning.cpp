/*
 * Polls for the drive with a timer that is stopped at each tick and started again only when the
 * search found nothing. A usable drive is handed to the sheet, which then turns to the setup page.
 * A placeholder or a link error ends the polling with a message, and entering the step again
 * restarts it. Leaving the step or cancelling stops the timer.
 */
#include "quorvance/online/ZRRCScanning.h"

#include "kitbase/model/ZRObject.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/online/ZRRecoverComm.h"
#include "wirelink/ZRCommError.h"

#include <string>

using platform::core::MessageBox;
using platform::ui::ControlSpec;

namespace {
constexpr const char* kNoTimer = "Unable to allocate timer. Communications recovery failed.";
} // namespace

ZRRCScanning::ZRRCScanning(ZROnLine* root)
    : PropertyPage(IDD, "Communications Recovery - Step 3",
                   {ControlSpec::Static(-1, "Power up the drive now."), ControlSpec::Static(IDC_CONTACT, ""),
                    ControlSpec::Static(-1, "the first three seconds after power up."),
                    ControlSpec::Static(-1, "After contact is established, you will be allowed to edit"),
                    ControlSpec::Static(-1, "the communication settings for the drive and your PC."),
                    ControlSpec::Static(IDC_SEARCHING, "Searching...")}),
      m_pRoot(root) {}

bool ZRRCScanning::OnInitDialog() {
    m_Text = platform::core::Format("%s should make contact with the drive within", "Quorvance");
    return PropertyPage::OnInitDialog();
}

void ZRRCScanning::DoDataExchange(platform::ui::DataExchange& dx) {
    dx.Text(IDC_CONTACT, m_Text);
}

bool ZRRCScanning::OnSetActive() {
    // The step moves on by itself when the drive answers.
    if (platform::ui::PropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(platform::ui::PSWIZB_BACK);
    // Without a timer the step could never find a drive, so it refuses to become active, the user
    // having been told by StartTimer.
    return StartTimer() && PropertyPage::OnSetActive();
}

bool ZRRCScanning::OnKillActive() {
    // A drive found after the user left the step must not move the wizard from another step.
    KillTimer(kTimerId);
    return PropertyPage::OnKillActive();
}

void ZRRCScanning::OnCancel() {
    KillTimer(kTimerId);
    PropertyPage::OnCancel();
}

bool ZRRCScanning::StartTimer() {
    if (SetTimer(kTimerId, kPeriodMs))
        return true;
    MessageBox(kNoTimer);
    return false;
}

void ZRRCScanning::OnTimer(int id) {
    if (id != kTimerId)
        return;
    // Stopped before the search, so that no further tick can start a second one while a message
    // box is up. The 500 ms therefore run from the end of one search to the start of the next.
    KillTimer(kTimerId);
    Search();
}

void ZRRCScanning::Search() {
    auto* sheet = dynamic_cast<ZRRecoverComm*>(GetSheet());
    if (!m_pRoot || !sheet)
        return;
    try {
        ZRObject* drive = nullptr;
        std::string message;
        // A drive kept from an earlier search is deleted here (one drive a node); the sheet hears
        // of it and lets go.
        const int status =
            m_pRoot->IdentifyNode(online::kRecoveryNode, drive, message, ZROnLine::TarvikFamily);
        // The message alone does not decide what follows: with no drive found, polling goes on
        // once the box is closed.
        if (status != ZROnLine::NothingToReport)
            MessageBox(message);
        if (!drive) {
            StartTimer();
            return;
        }
        // A placeholder is not given to the sheet, so the setup page never gets a drive it could
        // not talk to.
        if (ZROnLine::IsPlaceholder(drive->GetClass())) {
            MessageBox("Unable to talk to drive. Power-up error or invalid firmware.");
            return;
        }
        // The sheet must have the drive before the page turns, because the setup page asks the
        // sheet for it on becoming active.
        sheet->SetDrive(drive);
        sheet->SetActivePage(sheet->GetPageIndex(this) + 1);
    } catch (const ZRCommError&) {
        // The timer stays stopped, so a lasting link error shows one box and not another after
        // every period.
        MessageBox("Error occurred searching for drive");
    }
}

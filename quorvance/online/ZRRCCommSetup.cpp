/*
 * Shows the found drive's four line settings beside the PC's baud rate and format, and on Finish
 * writes the drive's into it. The settings are attributes that the drive's family hands over,
 * looked up by the drive's class, so the page works without knowing the family. Entering the page
 * reads them afresh. Finish has an enabled drive disabled, writes, sends the apply command and has
 * the sheet remove the drive. The PC's choice is only kept in m_PCBaud and m_PCFormat, for the
 * command to read once the dialog has closed.
 */
#include "quorvance/online/ZRRCCommSetup.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRObject.h"
#include "platform/core/Modal.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/online/ZRRecoverComm.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "wirelink/NoxelComm.h"
#include "wirelink/ZRCommError.h"

#include <exception>
#include <string>

using platform::ui::ControlSpec;

namespace {
// Makes the drive take its new settings.
constexpr char kApplySettings[] = "10A1";
} // namespace

// The drive's combo texts are passed as they stand to the attributes' SetAsString, and the PC's to
// the program's serial settings. The two format lists are worded differently ("7 Data, Even
// Parity" against "7 Data Bits, Even Parity") and only the PC's baud list has 57600, so neither
// list can serve for the other.
ZRRCCommSetup::ZRRCCommSetup(ZROnLine* root)
    : PropertyPage(
          IDD, "PC Communications Setup",
          {ControlSpec::Static(-1, "Communications Recovery Successful!"),
           ControlSpec::Static(-1, "Set Drive and PC communication settings consistently, and click Finish."),
           ControlSpec::Static(-1, "Drive Communication Settings"), ControlSpec::Static(-1, "Drive Address:"),
           ControlSpec::Edit(IDC_DRIVE_ADDRESS), ControlSpec::Static(-1, "Broadcast Address:"),
           ControlSpec::Edit(IDC_BROADCAST_ADDRESS), ControlSpec::Static(-1, "Baud Rate:"),
           ControlSpec::Combo(IDC_DRIVE_BAUD, {"1200", "2400", "4800", "9600", "19200", "38400"}),
           ControlSpec::Static(-1, "Format:"),
           ControlSpec::Combo(IDC_DRIVE_FORMAT,
                              {"7 Data, Even Parity", "7 Data, Odd Parity", "8 Data, No Parity",
                               "8 Data, Even Parity", "8 Data, Odd Parity"}),
           ControlSpec::Static(-1, "PC Communication Settings"), ControlSpec::Static(-1, "Baud Rate:"),
           ControlSpec::Combo(IDC_PC_BAUD, {"1200", "2400", "4800", "9600", "19200", "38400", "57600"}),
           ControlSpec::Static(-1, "Format:"),
           ControlSpec::Combo(IDC_PC_FORMAT, {"7 Data Bits, Even Parity", "7 Data Bits, Odd Parity",
                                              "8 Data Bits, No Parity", "8 Data Bits, Even Parity",
                                              "8 Data Bits, Odd Parity"}),
           ControlSpec::Static(-1, "Merrix only supports 8 Data Bits, No Parity.")}),
      m_pRoot(root) {}

// The drive is asked of the sheet at each call and not kept here, because the sheet's pointer
// becomes null when the drive is deleted. On false, drive may still be set: its family may give no
// communication settings.
bool ZRRCCommSetup::DriveSettings(ZRObject*& drive, ZRDriveCommSettings& settings) const {
    auto* sheet = dynamic_cast<ZRRecoverComm*>(GetSheet());
    drive = sheet ? sheet->GetDrive() : nullptr;
    const ZRLineFamilyEntry* family =
        drive ? ZRFamilyRegistry::Instance().FindLineFamily(drive->GetClass()) : nullptr;
    return family && family->commSettings && family->commSettings(*drive, settings);
}

// Only the two addresses pass through the exchange; the combos are read and set directly by their
// text.
void ZRRCCommSetup::DoDataExchange(platform::ui::DataExchange& dx) {
    dx.Text(IDC_DRIVE_ADDRESS, m_DriveAddress);
    dx.Text(IDC_BROADCAST_ADDRESS, m_BroadcastAddress);
}

bool ZRRCCommSetup::OnSetActive() {
    if (platform::ui::PropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_FINISH);
    ZRObject* drive = nullptr;
    if (ZRDriveCommSettings settings{}; DriveSettings(drive, settings)) {
        settings.baudRate->Refresh(false);
        settings.broadcastAddress->Refresh(false);
        settings.driveAddress->Refresh(false);
        settings.frameFormat->Refresh(false);
        SetItemText(IDC_DRIVE_BAUD, settings.baudRate->GetAsString());
        m_BroadcastAddress = settings.broadcastAddress->GetAsString();
        m_DriveAddress = settings.driveAddress->GetAsString();
        SetItemText(IDC_DRIVE_FORMAT, settings.frameFormat->GetAsString());
    }
    // These members change on this page only when Finish succeeds, so a PC choice made before
    // going Back is replaced by the earlier one on return.
    SetItemText(IDC_PC_BAUD, m_PCBaud);
    SetItemText(IDC_PC_FORMAT, m_PCFormat);
    UpdateData(false);
    return PropertyPage::OnSetActive();
}

// The order matters when a write is refused: if the drive address is, the baud rate and broadcast
// address are already in the drive and the frame format is not tried. The next Finish writes all
// four again.
bool ZRRCCommSetup::WriteDriveSettings(const ZRDriveCommSettings& settings) {
    // Each write reaches the drive at once and reports its own failure.
    return settings.baudRate->SetAsString(GetItemText(IDC_DRIVE_BAUD)) &&
           settings.broadcastAddress->SetAsString(m_BroadcastAddress) &&
           settings.driveAddress->SetAsString(m_DriveAddress) &&
           settings.frameFormat->SetAsString(GetItemText(IDC_DRIVE_FORMAT));
}

bool ZRRCCommSetup::OnWizardFinish() {
    ZRObject* drive = nullptr;
    ZRDriveCommSettings settings{};
    if (!DriveSettings(drive, settings))
        return false;
    platform::ui::WaitCursor wait;
    settings.driveEnabled->Refresh(false);
    // Nothing has been written yet, so refusing here leaves the drive enabled and its settings
    // untouched.
    if (settings.driveEnabled->GetValue()) {
        wait.Restore();
        if (platform::core::MessageBox("The drive is enabled. Drive must be disabled to continue.\nOk for "
                                       "Quorvance to disable the drive and proceed?",
                                       {}, platform::core::MB_OKCANCEL) != platform::core::IDOK)
            return false;
        if (ZRDevice* device = drive->GetDevice())
            device->Disable();
    }
    // Brings the edited addresses into the members that WriteDriveSettings sends; without it the
    // values read on entry would be written back.
    if (!UpdateData(true))
        return false;
    // A refused setting keeps the user here: the PC must not move to settings the drive lacks.
    if (!WriteDriveSettings(settings))
        return false;
    m_PCBaud = GetItemText(IDC_PC_BAUD);
    m_PCFormat = GetItemText(IDC_PC_FORMAT);
    try {
        unsigned char reply[256] = {};
        unsigned short replyLength = 0;
        int driveError = 0;
        // The length leaves out the terminating zero, so four characters go out. The reply is not
        // looked at, and a failed exchange does not stop Finish, as the four settings were
        // accepted before it.
        NoxelComm::Instance()->ExchgMessage(static_cast<unsigned char>(online::kRecoveryNode),
                                            reinterpret_cast<const unsigned char*>(kApplySettings),
                                            sizeof kApplySettings - 1, reply, replyLength, driveError, 0);
    } catch (const ZRCommError&) {
        // The drive may well restart with its new settings before it answers.
    } catch (const std::exception&) {
    }
    // Comes after the last exchange, since this deletes the drive that the settings' attributes
    // were taken from.
    if (auto* sheet = dynamic_cast<ZRRecoverComm*>(GetSheet()))
        sheet->ReleaseDrive(m_pRoot);
    return true;
}

// A drive found by the search does not stay in the workspace after Cancel either.
void ZRRCCommSetup::OnCancel() {
    if (auto* sheet = dynamic_cast<ZRRecoverComm*>(GetSheet()))
        sheet->ReleaseDrive(m_pRoot);
    PropertyPage::OnCancel();
}

// The Tarvik family on the serial line: how a node that answers the Noxel probe becomes a drive
// or a placeholder, what a scan tells of a drive it found, and the settings the communications
// recovery writes into it.
#include "quorvance/tarvik/TarvikIdentify.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongOptions.h"
#include "platform/core/Clock.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/online/ZROnLineStorage.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/TarvikStorage.h"
#include "quorvance/tarvik/ZRBrokenDrive.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRNoxelDevice.h"
#include "wirelink/NoxelComm.h"

#include <optional>

using platform::core::Format;

namespace tarvik {

namespace {

// The one power-up code for which IdentifyDrive offers a factory reset; it is shown to the user as
// E55.
constexpr int kUserMemoryError = 55;
// In the power-up byte this means the drive has no state to give, so it is treated as a failed
// read and not as a fault.
constexpr int kReadFailedCode = 255;

constexpr const char* kReadError = "Error reading drive information.";

// Product type flags of a Tarvik drive.
constexpr uint32_t kIndexingDrive = kProductIndexing;
constexpr uint32_t kStandardDrive = kProductStandard;
constexpr uint32_t kDrivePresent = kProductPresent;
constexpr uint32_t kMainFirmwareValid = kProductFirmwareValid;
constexpr uint32_t kSercosDrive = kProductSercos;

constexpr ZRVersionWindow kTarvikIdentifyWindow{1, 1, 1};
// The version number and the window it is compared with must come from the same source, so
// IdentifyDrive switches both together.
constexpr ZRVersionWindow kOldWindow{1, 29, 59}; // read from parameter 2 by older firmware

// The placeholder's name, kept in the object only.
std::unique_ptr<ZRBrokenDrive> TarvikIdentifyMakePlaceholder(const std::string& name) {
    auto placeholder = std::make_unique<ZRBrokenDrive>();
    placeholder->SetClass(kBrokenDriveType);
    placeholder->Init();
    placeholder->GetName().SetValue(name);
    return placeholder;
}

// The option value a selection shows, when its options know values.
bool SelectionValue(ZRIndexSelection& selection, int64_t& value) {
    ZROptions* options = selection.GetOptions();
    const int index = selection.GetValue();
    // A selection without options, or with an index outside them, has no value: with 3 options,
    // index 3 is refused like -1, and the output stays untouched.
    if (!options || index < 0 || index >= options->GetCount())
        return false;
    if (auto* ulong = dynamic_cast<ZRUlongOptions*>(options)) {
        value = ulong->GetData(index);
        return true;
    }
    if (auto* slong = dynamic_cast<ZRLongOptions*>(options)) {
        value = slong->GetData(index);
        return true;
    }
    return false;
}

} // namespace

// Reads the power-up code and product type first, since they decide everything after. The result
// is a full drive, a placeholder, or no object at all; drive is assigned only when one was added
// to root, so the caller must not rely on it after the early returns.
int IdentifyDrive(ZROnLine& root, int node, ZRObject*& drive, std::string& message) {
    using namespace param;
    using platform::core::MessageBox;
    const uint8_t address = static_cast<uint8_t>(node);
    // Declared before the device, which keeps a plain pointer to it: on an early return locals are
    // destroyed in reverse order, so the device goes first.
    auto storage = std::make_unique<TarvikStorage>(NoxelComm::Instance(), address);
    auto device = std::make_unique<ZRNoxelDevice>();
    device->SetOffLine(false);
    device->SetStorage(storage.get());

    uint32_t powerUp = 0;
    uint32_t productType = 0;
    try {
        // Failure can come as false or as a ZRError; both end as ReadFailed, but the exception
        // adds its own text to the message.
        if (!storage->ReadUlong(0, 0, TarvikStorage::Id(kPowerUpError), powerUp, 1) ||
            !storage->ReadUlong(0, 0, TarvikStorage::Id(kProductType), productType, 4)) {
            message = kReadError;
            return ZROnLine::ReadFailed;
        }
    } catch (const ZRError& error) {
        message = Format("%s\n%s.", kReadError, error.GetMessage().c_str());
        return ZROnLine::ReadFailed;
    }
    // The drive answered but could not tell its state: as a failed read, with the same text, so the
    // user sees why nothing was attached.
    if (powerUp == kReadFailedCode) {
        message = kReadError;
        return ZROnLine::ReadFailed;
    }
    if (!(productType & kDrivePresent))
        return ZROnLine::NothingToReport;

    // Asked before any object is built, because a successful reset lets the drive continue below
    // as a normal one. Declining keeps code 55, which leads to the placeholder.
    if (powerUp == kUserMemoryError) {
        const std::string question =
            Format("Drive on Node %d has a user parameter memory error (E55). Doing\n"
                   "a Reset to Factory Settings should remove this error, but you\n"
                   "will lose the current drive settings. If you don't want to\n"
                   "Reset to Factory Settings, you should contact customer service.\n\n"
                   "Perform Reset to Factory Settings now?",
                   node);
        if (MessageBox(question, {}, platform::core::MB_YESNO) == platform::core::IDYES) {
            {
                // The inner block ends the wait cursor before the result messages appear; the
                // catch restores it early for the same reason.
                platform::ui::WaitCursor wait;
                try {
                    std::string reply;
                    storage->SendMessage(TarvikStorage::Id(kFactoryReset), 1, {}, reply, 0, 2000);
                    platform::core::Sleep(500);
                    std::optional<ZRStorage::Bytes> none;
                    storage->InvokeService(0, 0, TarvikStorage::Id(kResetDrive), {}, none);
                    // The drive restarts after the reset command, so the wait comes before the
                    // power-up code is read again.
                    platform::core::Sleep(5000);
                } catch (const ZRError& error) {
                    wait.Restore();
                    MessageBox(error.GetComboMessage());
                }
            }
            // Stays false when the read throws as well as when it returns false, so one test
            // covers both. The read is tried even if the reset itself failed.
            bool read = false;
            try {
                read = storage->ReadUlong(0, 0, TarvikStorage::Id(kPowerUpError), powerUp, 1);
            } catch (const ZRError&) {
            }
            if (!read) {
                message = kReadError;
                return ZROnLine::ReadFailed;
            }
            // Only code 55 counts as not cleared. If the drive now reports, say, 30, the user is
            // told E55 is gone, and that other fault is reported further down.
            MessageBox(
                powerUp == kUserMemoryError
                    ? "Reset to Factory Settings failed to clear E55.\nContact customer service to resolve "
                      "the problem.\n\nDrive will show up in the workspace as a broken drive."
                    : "E55 has been successfully cleared.");
        } else {
            MessageBox("Drive will show up in the workspace as a broken drive.");
        }
    }

    int status = ZROnLine::NothingToReport;
    bool sercos = false;
    // A full drive needs both a clean power-up and valid main firmware; otherwise control drops to
    // the placeholder.
    if (powerUp == 0 && (productType & kMainFirmwareValid)) {
        sercos = (productType & kSercosDrive) && !root.GetLinkSettings().sercosMode;
        try {
            // Value 2 is tried first, and 1 only if the drive answers with error 6. Other failures
            // are ignored, so this setting never stops the identification.
            storage->WriteUlong(0, 0, TarvikStorage::Id(kHostLink, 0x200), 2, 1);
        } catch (const ZRError& error) {
            if (error.GetError() == 6)
                try {
                    storage->WriteUlong(0, 0, TarvikStorage::Id(kHostLink, 0x200), 1, 1);
                } catch (const ZRError&) {
                }
        }
        uint32_t version = 0;
        const ZRVersionWindow* window = &kTarvikIdentifyWindow;
        try {
            storage->ReadUlong(0, 0, TarvikStorage::Id(kFirmwareVersionWord), version, 2);
        } catch (const ZRError&) {
            window = &kOldWindow;
            try {
                storage->ReadUlong(0, 0, TarvikStorage::Id(kFirmwareVersion), version, 2);
            } catch (const ZRError&) {
                // With neither parameter readable, the comparison still runs, on version 0.
                version = 0;
            }
        }
        status = ZROnLine::CompareVersion(version, *window, node, message);
        // Returns without an object: device and storage are released here, and message holds what
        // CompareVersion wrote.
        if (status == ZROnLine::FirmwareTooNew)
            return status;
        // Firmware that is too old falls through to the placeholder and keeps its status; other
        // results still give a full drive.
        if (status != ZROnLine::FirmwareTooOld) {
            int32_t type = 0;
            // The standard flag is tested first, so it wins if both flags are set.
            if (productType & kStandardDrive)
                type = kStandardDriveType;
            else if (productType & kIndexingDrive)
                type = kIndexingDriveType;
            else
                return ZROnLine::NothingToReport;
            auto tarvikDrive = std::make_unique<ZRDrive>(type);
            tarvikDrive->SetProductType(productType);
            tarvikDrive->Init();
            tarvikDrive->Attach(device.get(), 1);
            // Attach took the raw device pointer beforehand, as the unique_ptr is empty after this
            // move. Ownership of all three objects passes to root, and drive only points to the
            // result.
            drive = root.AddOnLineDrive(std::move(tarvikDrive), std::move(device), std::move(storage), true);
            return status;
        }
    }

    // A placeholder from which firmware can be loaded.
    std::string reason = "Main Firmware Error";
    // A power-up fault names the placeholder before anything else. The Sercos text needs code 0,
    // so node 3 then reads "3 - Sercos Drive!".
    if (powerUp != 0)
        reason = ZROnLineStorage::GetFaultText(static_cast<int>(powerUp));
    else if (sercos)
        reason = "Sercos Drive";
    auto placeholder = TarvikIdentifyMakePlaceholder(Format("%d - %s!", node, reason.c_str()));
    placeholder->SetSercos(sercos);
    // Code 55 is left out because the user has already been told about it in the message boxes
    // above.
    if (powerUp != 0 && powerUp != kUserMemoryError) {
        message = platform::core::Format("The drive experienced the following powerup error:\n %s",
                                         ZROnLineStorage::GetFaultText(static_cast<int>(powerUp)).c_str());
        status = ZROnLine::PowerUpFault;
    }
    placeholder->Attach(device.get(), 1);
    drive = root.AddOnLineDrive(std::move(placeholder), std::move(device), std::move(storage), true);
    return status;
}

void ReportFault(int node, ZRObject& drive) {
    auto* tarvikDrive = dynamic_cast<ZRDrive*>(&drive);
    ZRIndexSelection* state = tarvikDrive ? tarvikDrive->GetFaultState() : nullptr;
    if (!state)
        return;
    // Reads the state anew first, so that the test below judges the present fault and not an
    // earlier value.
    state->Refresh(true);
    // 0 and 255 are the drive's ready states, not faults.
    int64_t fault = 0;
    // Code 55 is reported, 0 and 255 are not; a selection without a usable value is passed over
    // silently.
    if (SelectionValue(*state, fault) && fault >= 1 && fault <= 254)
        platform::core::MessageBox(Format("Drive on node %d is faulted: %s (fault #%d)", node,
                                          state->GetAsString().c_str(), static_cast<int>(fault)));
}

bool CommSettings(ZRObject& drive, ZRDriveCommSettings& settings) {
    auto* tarvikDrive = dynamic_cast<ZRDrive*>(&drive);
    if (!tarvikDrive)
        return false;
    // The values are matched to the fields by position, so this order must follow the declaration
    // of ZRDriveCommSettings. For an object that is not a ZRDrive, settings stays as it was.
    settings = {tarvikDrive->GetBaudRate(), tarvikDrive->GetFrameFormat(), tarvikDrive->GetDriveAddress(),
                tarvikDrive->GetBroadcastAddress(), tarvikDrive->GetDriveEnabled()};
    return true;
}

// Uses the product type stored at identification, so no drive is read. An object that is not a
// ZRDrive, such as a placeholder, gets the plain Tarvik image.
int DriveImage(ZRObject& drive) {
    auto* tarvikDrive = dynamic_cast<ZRDrive*>(&drive);
    return tarvikDrive && (tarvikDrive->GetProductType() & kProductSercos) ? ZRImages::kSercosDrive
                                                                           : ZRImages::kTarvikDrive;
}

} // namespace tarvik

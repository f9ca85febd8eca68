#include "quorvance/tarvik/TarvikBatchModes.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRValAttribute.h"
#include "platform/core/FileSystem.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRBatchRun.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/TarvikStorage.h"
#include "quorvance/tarvik/ZRBrokenDrive.h"

#include <fstream>
#include <memory>
#include <string>

namespace {

// A Tarvik drive loaded by a batch mode answers at this node.
constexpr int kTarvikBatchModesBatchNode = 0;

bool SetUpgradeMode(ZRBrokenDrive& drive, double on) {
    auto* mode = dynamic_cast<ZRValAttribute*>(drive.GetUpgradeModeAttribute());
    return mode && mode->SetValue(on);
}

// Whether the drive reports valid main firmware after its reset.
bool TarvikBatchModesRunsMainFirmware(ZRBrokenDrive& drive) {
    TarvikStorage* storage = drive.GetTarvikStorage();
    uint32_t productType = 0;
    try {
        return storage &&
               storage->ReadUlong(0, 0, TarvikStorage::Id(tarvik::param::kProductType), productType, 4) &&
               (productType & tarvik::kProductFirmwareValid) != 0;
    } catch (const ZRError&) {
        return false;
    }
}

bool TarvikBatchModesLoadFirmware(const std::string& path) {
    ZRBatchRun run("TarvikFW");
    run.Progress("Preparing to load Tarvik firmware...\n");
    return run.Guard([&] {
        ZRObject* found = run.Open(kTarvikBatchModesBatchNode, ZROnLine::TarvikFamily);
        if (!found)
            return false;
        auto* drive = dynamic_cast<ZRBrokenDrive*>(run.GetOnLine()->MakeBrokenDrive(found));
        if (!drive) {
            run.Log("No drive connected.");
            return false;
        }
        run.Progress("Successfully attached to device\n");
        std::ifstream file(platform::core::FileSystem::SystemName(path));
        if (!file) {
            run.Log("Failed to open hex file: " + path);
            return false;
        }
        run.Progress("Successfully opened firmware file...\n");
        // A file the Firmware Upgrade dialog would refuse is refused before the drive is touched, not
        // half way through its flash.
        const uint32_t fileVersion = drive->CheckImage(file, path);
        if (!drive->CheckVersionFits(fileVersion)) {
            run.Log("No drive connected.");
            return false;
        }
        run.DriveWritten();
        if (!SetUpgradeMode(*drive, 1)) {
            run.Log("Failed to enable the firmware upgrade mode.");
            return false;
        }
        run.Progress("Successfully enabled firmware upgrade...\n");
        file.clear();
        file.seekg(0);
        run.Progress("Beginning firmware load...\n");
        while (!drive->DownloadRecord(file)) {
        }
        if (!SetUpgradeMode(*drive, 0)) {
            run.Log("Failed to disable the firmware upgrade mode.");
            return false;
        }
        run.Progress("Successfully restarted drive...\n");
        if (!drive->ResetDrive()) {
            run.Log("Failed to reset the drive.");
            return false;
        }
        if (run.HadBox())
            return false;
        if (!TarvikBatchModesRunsMainFirmware(*drive)) {
            run.Log("The drive does not run the new firmware.");
            return false;
        }
        run.Progress("Firmware load completed successfully...\n");
        return true;
    });
}

// The project's first drive of the connected drive's own kind: a copy walks the two drives'
// parameters side by side, so any other object would write wrong values into the drive.
ZRObject* StoredDriveLike(ZRObject* root, const ZRObject& drive) {
    if (!root)
        return nullptr;
    for (ZRObject* child : root->GetChildren())
        if (child->GetClass() == drive.GetClass())
            return child;
    return nullptr;
}

bool LoadParameters(const std::string& path) {
    ZRBatchRun run("TarvikDrive");
    run.Progress("Preparing to load Tarvik parameters...\n");
    return run.Guard([&] {
        ZRObject* drive = run.Open(kTarvikBatchModesBatchNode, ZROnLine::TarvikFamily);
        if (!drive)
            return false;
        ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
        // A project that is not there would be made new and empty.
        std::unique_ptr<DBStorage> storage =
            platform::core::FileSystem::Exists(path) ? app->OpenProjectStorage(path) : nullptr;
        if (!storage || !app->AttachDatabase(std::move(storage))) {
            // The message the program would have shown says the same.
            run.DropBoxes();
            run.Log("Failed to open qdb file: " + path);
            return false;
        }
        ZRObject* stored = StoredDriveLike(app->GetOffLineRoot(), *drive);
        if (!stored) {
            run.Log("Failed to find a drive in qdb file: " + path);
            return false;
        }
        // What the project said while it opened (about its other objects) is no part of this load.
        run.DropBoxes();
        run.Progress("Beginning parameter transfer...\n");
        run.DriveWritten();
        drive->Copy(stored, true);
        if (run.HadBox())
            return false;
        run.Progress("Parameter load completed successfully...\n");
        return true;
    });
}

constexpr ZRBatchModeEntry kTarvikBatchModesBatchModes[] = {
    {ZRBatchMode::TarvikFW, &TarvikBatchModesLoadFirmware},
    {ZRBatchMode::TarvikDrive, &LoadParameters},
};

} // namespace

void RegisterTarvikBatchModes(ZRFamilyRegistry& families) {
    families.AddBatchModes(kTarvikBatchModesBatchModes);
}

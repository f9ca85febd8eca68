#include "quorvance/merrix/MerrixBatchModes.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixBrokenDrive.h"
#include "quorvance/merrix/MerrixFileLoad.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/programming/ZRFolder.h"
#include "quorvance/merrix/programming/ZRProgramsFolder.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRBatchRun.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "wirelink/HalvoMaster.h"
#include "wirelink/Querin.h"
#include "wirelink/WireClock.h"
#include "wirelink/ZRCommError.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using platform::core::FileSystem;
using platform::core::Format;

// A Merrix drive loaded by a batch mode answers at this node.
constexpr int kMerrixBatchModesBatchNode = 1;
// The drive settles after the link finds it, and after it enters upgrade mode.
constexpr uint32_t kSettleMs = 500;
// Looks, kSettleMs apart, at a drive that restarts after its firmware load.
constexpr int kRestartLooks = 5;
// The largest driver or file a batch mode loads.
constexpr uint64_t kMaxBytes = 400000;
constexpr size_t kMerrixBatchModesMaxBaseName = 8;
constexpr size_t kMerrixBatchModesMaxExtension = 3;
// The name the driver mode's errors go under in the log.
constexpr const char* kDriverErrors = "LoadDriver";

// Whether the drive came back running its main firmware, the image just written: a drive that
// restarts may not answer at once; its boot code answers in another state.
bool MerrixBatchModesRunsMainFirmware(MerrixBrokenDrive& drive) {
    for (int look = 0; look < kRestartLooks; ++look) {
        if (PyrraStorage* storage = drive.GetPyrraStorage()) {
            // A look that found it silent is no reason to stop looking.
            storage->SetBroken(false);
            try {
                if (storage->GetQuerin())
                    storage->GetQuerin()->GetHalvoMaster()->RefreshNode(storage->GetNode());
                // Any other state is the boot code's: the image did not start.
                return drive.GetFlashStatus() == merrix::flash::kNotInUpgradeMode;
            } catch (const ZRError&) {
            } catch (const ZRCommError&) {
            } catch (const std::runtime_error&) {
            }
        }
        WireClock::Get().Sleep(kSettleMs);
    }
    return false;
}

bool MerrixBatchModesLoadFirmware(const std::string& path) {
    ZRBatchRun run("MerrixFW");
    // What the drive runs afterwards decides; a box on the way (the drive silent while it restarts) does not.
    run.JudgedByDrive();
    run.Progress("Preparing to load Merrix firmware...\n");
    return run.Guard([&] {
        ZRObject* found = run.Open(kMerrixBatchModesBatchNode, ZROnLine::MerrixFamily);
        if (!found)
            return false;
        auto* drive = dynamic_cast<MerrixBrokenDrive*>(run.GetOnLine()->MakeBrokenDrive(found));
        if (!drive) {
            run.Log("No drive connected.");
            return false;
        }
        run.Progress("Successfully attached to device\n");
        std::ifstream file(FileSystem::SystemName(path));
        if (!file) {
            run.Log("Failed to open hex file: " + path);
            return false;
        }
        run.Progress("Successfully opened firmware file...\n");
        // A damaged file is refused before the drive is touched, not half way through its flash.
        MerrixBrokenDrive::CheckFile(file);
        file.clear();
        file.seekg(0);
        const ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
        if (!(app && app->IsManufacturingMode()) && MerrixBrokenDrive::WritesBootBlock(file)) {
            run.Log("Programming of the Boot firmware is not available!");
            return false;
        }
        run.DriveWritten();
        drive->EnterUpgradeMode();
        WireClock::Get().Sleep(kSettleMs);
        if (drive->GetFlashStatus() != merrix::flash::kReady) {
            run.Log("Failed to enable the firmware upgrade mode.");
            return false;
        }
        run.Progress("Successfully enabled firmware upgrade...\n");
        file.clear();
        file.seekg(0);
        drive->BeginLoad();
        run.Progress("Beginning firmware load...\n");
        while (!drive->DownloadRecord(file)) {
        }
        // The checksum word's block may hold nothing of the image.
        drive->EraseBlockAt(merrix::flash::kChecksumAddress);
        drive->WriteChecksum(merrix::flash::kChecksumAddress);
        drive->RestartDrive();
        if (!MerrixBatchModesRunsMainFirmware(*drive)) {
            run.Log("Failed to restart the drive.");
            return false;
        }
        run.Progress("Successfully restarted drive...\n");
        run.Progress("Firmware load completed successfully...\n");
        return true;
    });
}

// Whether the file's name fits the drive's file system: 8 characters and an extension of 3.
bool FitsDrive(const std::string& name) {
    const size_t dot = name.rfind('.');
    const size_t base = dot == std::string::npos ? name.size() : dot;
    const size_t extension = dot == std::string::npos ? 0 : name.size() - dot - 1;
    return base <= kMerrixBatchModesMaxBaseName && extension <= kMerrixBatchModesMaxExtension;
}

ZRObject* ChildNamed(ZRObject* folder, const std::string& name) {
    for (ZRObject* child : folder->GetChildren())
        if (child->GetName().GetValue() == name)
            return child;
    return nullptr;
}

// The drive's own text for a refusal of its file system, as its storage reports it.
const std::string& FileSystemRefusal() {
    static const std::string text = PyrraStorage::GetErrorText(merrix::kFileSystemRefused);
    return text;
}

// The line of a file the drive's file system refused, under the mode's name or the one given;
// what the drive said follows as its details.
void LogRefusedFile(ZRBatchRun& run, const std::string& path, const std::string& logName = {}) {
    const std::string line =
        Format("The drive's file system refused the file %s.", FileSystem::FileName(path).c_str());
    if (logName.empty())
        run.Log(line);
    else
        run.Log(logName, line);
}

// The Merrix drive at the batch node, null after the failure's line.
ZRPyrra* OpenDrive(ZRBatchRun& run, const std::string& path) {
    ZRObject* found = run.Open(kMerrixBatchModesBatchNode, ZROnLine::MerrixFamily);
    if (!found)
        return nullptr;
    // A drive that answers with its boot code alone has no programs or files.
    auto* drive = dynamic_cast<ZRPyrra*>(found);
    if (drive)
        return drive;
    // A drive whose file system refused its first question is there, and it is the file system
    // that keeps the file out.
    if (run.BoxEndsWith(FileSystemRefusal()))
        LogRefusedFile(run, path);
    else
        run.Log("No drive connected.");
    return nullptr;
}

// Loads the file into the folder; false after the failure's line. A refusal of the drive's file
// system, thrown or told in a box, is named as the cause ahead of the drive's own words; a thrown
// one under the name the mode gives its errors.
bool LoadInto(ZRBatchRun& run, ZRObject* folder, const std::string& path, const std::string& errorLogName) {
    try {
        MerrixFileLoad(folder, {}).Load(path);
    } catch (const ZRError& error) {
        if (!error.GetMessage().ends_with(FileSystemRefusal()))
            throw;
        LogRefusedFile(run, path, errorLogName);
        run.Log(error.GetMessage());
        return false;
    }
    if (run.HadBox() && run.BoxEndsWith(FileSystemRefusal()))
        LogRefusedFile(run, path);
    return !run.HadBox();
}

// Whether the file may go into the drive: the line of the first rule it breaks.
bool CheckFile(ZRBatchRun& run, const std::string& path, const std::string& badName,
               const std::string& tooBig) {
    if (!FitsDrive(FileSystem::FileName(path))) {
        run.Log(badName);
        return false;
    }
    uint64_t size = 0;
    if (FileSystem::IsDirectory(path) || !FileSystem::FileSize(path, size)) {
        run.Log(Format("Cannot open the file %s.", path.c_str()));
        return false;
    }
    if (size > kMaxBytes) {
        run.Log(tooBig);
        return false;
    }
    return true;
}

bool LoadDriver(const std::string& path) {
    ZRBatchRun run("LoadDrive");
    run.Progress("Preparing to load driver " + path + "...\n");
    return run.Guard(
        [&] {
            ZRPyrra* drive = OpenDrive(run, path);
            if (!drive)
                return false;
            run.Progress("Successfully attached to device\n");
            WireClock::Get().Sleep(kSettleMs);
            if (!CheckFile(run, path, "Invalid file name:" + path, "Drivers must be less than 400Kb."))
                return false;
            ZRProgramsFolder* folder = drive->GetPrograms();
            // A driver of that name is replaced: its power-up mode stays, and so do the power-up values.
            run.Progress(ChildNamed(folder, FileSystem::FileName(path)) ? "Overwriting existing driver...\n"
                                                                        : "Loading new driver...\n");
            if (!LoadInto(run, folder, path, kDriverErrors))
                return false;
            run.Progress("Loading of the driver completed successfully...\n");
            return true;
        },
        kDriverErrors, true);
}

bool LoadFile(const std::string& path) {
    ZRBatchRun run("LoadFile");
    run.Progress("Preparing to load driver " + path + "...\n");
    return run.Guard(
        [&] {
            ZRPyrra* drive = OpenDrive(run, path);
            if (!drive)
                return false;
            run.Progress("Successfully attached to device\n");
            WireClock::Get().Sleep(kSettleMs);
            if (!CheckFile(run, path, "Invalid file name.", "Files must be less than 400Kb.."))
                return false;
            if (!LoadInto(run, drive->GetFiles(), path, {}))
                return false;
            run.Progress("Loading of the driver completed successfully...\n");
            return true;
        },
        {}, true);
}

constexpr ZRBatchModeEntry kMerrixBatchModesBatchModes[] = {
    {ZRBatchMode::MerrixFW, &MerrixBatchModesLoadFirmware},
    {ZRBatchMode::Driver, &LoadDriver},
    {ZRBatchMode::File, &LoadFile},
};

} // namespace

void RegisterMerrixBatchModes(ZRFamilyRegistry& families) {
    families.AddBatchModes(kMerrixBatchModesBatchModes);
}

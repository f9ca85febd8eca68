#include "quorvance/merrix/MerrixFileLoad.h"

#include "kitbase/model/ZRCleanup.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRProgress.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/programming/ZRProgram.h"

#include <memory>
#include <optional>
#include <vector>

using platform::core::Format;

namespace {

// Transfers of more steps than this show their progress.
constexpr int32_t kMerrixFileLoadProgressThreshold = 50;
const char* const kLinkLost = "The drive stopped answering before the file was loaded.";

ZRStorage* OnLineStorage(ZRObject* folder) {
    ZRDevice* device = folder->GetDevice();
    return device && !device->IsOffLine() ? device->GetStorage() : nullptr;
}

std::string InDirectory(const std::string& directory, const std::string& name) {
    return directory.empty() ? name : directory + '/' + name;
}

// The error that stopped the load is the one to report, not one of its clearing up.
void MerrixFileLoadRemoveQuietly(ZRStorage& storage, const std::string& path) {
    try {
        if (storage.FileExists(path))
            storage.RemoveFile(path);
    } catch (const ZRError&) {
    }
}

void MerrixFileLoadDiscard(ZRObject* added) {
    try {
        std::unique_ptr<ZRObject> gone = added->Remove();
    } catch (const ZRError&) {
    }
}

} // namespace

MerrixFileLoad::MerrixFileLoad(ZRObject* folder, Options options)
    : m_pFolder(folder), m_Options(std::move(options)) {}

bool MerrixFileLoad::IsDriverFolder() const {
    const int32_t type = m_pFolder->GetClass();
    return type == merrix::kProgramsFolderType || type == merrix::kDriversFolderType;
}

MerrixFileLoad::Outcome MerrixFileLoad::Load(const std::string& path) {
    m_pAdded = nullptr;
    std::unique_ptr<ZRFile> fresh;
    if (IsDriverFolder())
        fresh = std::make_unique<ZRProgram>();
    else
        fresh = std::make_unique<ZRFile>();
    std::string name = platform::core::FileSystem::FileName(path);
    if (m_Options.askName && !fresh->ValidateName(name))
        return Outcome::Stopped;
    auto* namesake = dynamic_cast<ZRFile*>(m_pFolder->FindChild(name));
    if (namesake && m_Options.replace && !m_Options.replace())
        return Outcome::Stopped;
    fresh->Init();
    if (!IsDriverFolder())
        fresh->SetClass(merrix::kGenericFolderFileType);
    fresh->GetName().SetValue(name);
    fresh->ReadFromDisk(path);

    std::string message;
    bool dropOldFirst = false;
    if (!m_pFolder->CheckSpace(fresh.get(), nullptr, message)) {
        // The old file's room is needed too: it goes before the new one comes.
        if (!namesake || !m_pFolder->CheckSpace(fresh.get(), namesake, message))
            throw ZRError(0, message);
        dropOldFirst = true;
    }

    ZRStorage* storage = OnLineStorage(m_pFolder);
    ZRProgress* progress = ZRProgress::Instance();
    std::optional<ZRCleanup> cleanup;
    int32_t count = 0;
    if (m_Options.showProgress && storage && fresh->DoGetTransCount(count) &&
        count > kMerrixFileLoadProgressThreshold) {
        cleanup.emplace(progress);
        progress->Show(Format("loading %s...", name.c_str()), double(count), true);
    }

    if (namesake) {
        if (storage) {
            if (!StoreWhole(*fresh, dropOldFirst))
                return Outcome::Stopped;
            namesake->GetContents() = fresh->GetContents();
            if (IsDriverFolder())
                DropTwins(*namesake);
        } else {
            // The project database writes the file whole or not at all.
            namesake->GetContents() = fresh->GetContents();
            namesake->SaveAll();
        }
        if (m_Options.saveAfterReplace)
            SavePowerUpValues();
        return Outcome::Replaced;
    }

    if (storage) {
        if (!StoreWhole(*fresh, false))
            return Outcome::Stopped;
        fresh->SetContentsStored();
    }
    ZRFile* added = fresh.get();
    // Made with it, so that a driver the drive keeps at all runs at power-up.
    if (auto* program = dynamic_cast<ZRProgram*>(added))
        program->GetPowerupMode()->SetAsString("Run");
    try {
        m_pFolder->AddChild(std::move(fresh), true);
        if (auto* program = dynamic_cast<ZRProgram*>(added)) {
            if (!program->GetPowerupMode()->SetAsString("Run"))
                throw ZRError(0, "Failed to set the power-up mode of the driver.");
            SavePowerUpValues();
        }
        // A store that met a silent drive says nothing itself.
        if (storage && storage->IsBroken())
            throw ZRError(0, kLinkLost);
    } catch (...) {
        MerrixFileLoadDiscard(added);
        throw;
    }
    m_pAdded = added;
    return Outcome::Added;
}

bool MerrixFileLoad::StoreWhole(ZRFile& file, bool dropOldFirst) {
    ZRStorage& storage = *OnLineStorage(m_pFolder);
    const std::string directory = m_pFolder->GetPath();
    const std::string side = InDirectory(directory, kSideName);
    const std::string target = InDirectory(directory, file.GetName().GetValue());
    const ZRFile::Bytes& bytes = file.GetContents();
    const ZRError failed(0, Format("Error trying to write the file %s.", target.c_str()));

    // What a load cut off before left behind.
    if (storage.FileExists(side))
        storage.RemoveFile(side);
    if (dropOldFirst && storage.FileExists(target))
        storage.RemoveFile(target);
    bool written = false;
    try {
        written = storage.WriteFile(side, bytes);
    } catch (const ZRError&) {
        MerrixFileLoadRemoveQuietly(storage, side);
        throw;
    }
    if (!written) {
        MerrixFileLoadRemoveQuietly(storage, side);
        if (storage.IsBroken())
            throw ZRError(0, kLinkLost);
        if (ZRProgress::Instance()->IsCancelled())
            return false;
        throw failed;
    }
    // A chunk the drive took twice, or missed, makes no copy of the file.
    uint32_t size = 0;
    if (!storage.GetFileSize(side, size) || size != bytes.size()) {
        MerrixFileLoadRemoveQuietly(storage, side);
        throw storage.IsBroken() ? ZRError(0, kLinkLost) : failed;
    }
    if ((storage.FileExists(target) && !storage.RemoveFile(target)) || !storage.Rename(side, target)) {
        if (!storage.IsBroken())
            throw failed;
        // Given up with the link while the drive may have deleted the old file or renamed the side
        // file: the side file is the only whole copy, and the next load would take it away. The drive
        // is owed its name, or its removal where the old file kept the name, once it answers again.
        auto* drive = dynamic_cast<PyrraStorage*>(&storage);
        if (!drive)
            throw ZRError(0, kLinkLost);
        drive->OweSwapUndone(target, {}, side);
        return false;
    }
    return true;
}

void MerrixFileLoad::DropTwins(ZRObject& kept) {
    const std::string name = kept.GetName().GetAsString();
    std::vector<ZRObject*> twins;
    for (ZRObject* child : m_pFolder->GetChildren())
        if (child != &kept && child->GetName().GetAsString() == name)
            twins.push_back(child);
    // The program objects only: the file they name is the one just loaded.
    for (ZRObject* twin : twins) {
        twin->ZRObject::RemoveStored();
        std::unique_ptr<ZRObject> gone = twin->Unlink();
    }
}

void MerrixFileLoad::SavePowerUpValues() {
    if (!OnLineStorage(m_pFolder))
        return;
    auto* drive = dynamic_cast<ZRPyrra*>(m_pFolder->GetParent());
    ZRCommand* save = drive ? drive->GetSavePowerUpValuesCommand() : nullptr;
    if (!save || !save->Execute(false))
        throw ZRError(0, save && !save->GetLastMessage().empty() ? save->GetLastMessage()
                                                                 : "Failed to save the power-up values.");
}

ZRObject* MerrixFileLoad::AddDriver(ZRObject* folder, const std::string& path) {
    Options options;
    options.askName = true;
    options.replace = [] {
        return ZRMsgBox().Show("Overwrite existing file?", platform::core::MB_YESNO) == platform::core::IDYES;
    };
    options.showProgress = true;
    options.saveAfterReplace = true;
    MerrixFileLoad load(folder, std::move(options));
    load.Load(path);
    return load.GetAdded();
}

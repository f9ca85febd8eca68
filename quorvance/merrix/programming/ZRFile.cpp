#include "quorvance/merrix/programming/ZRFile.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRCopyRun.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/model/ZRValIllegalChars.h"
#include "kitbase/model/ZRValUniqueName.h"
#include "kitbase/ui/ZRStringEntry.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ExchangeText.h"
#include "quorvance/shell/ZRValFileNameLength.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <limits>
#include <ostream>
#include <typeinfo>

using platform::core::Format;
using platform::core::ReadLine;

namespace {

const char* const kFileCorruptedImport = "Import file is corrupted. Unable to complete import.";
// From this exchange-file version on the bytes are written in hexadecimal; before it, as text.
constexpr float kHexImportVersion = 1.2f;
constexpr size_t kFileMaxBaseName = 8;
constexpr size_t kFileMaxExtension = 3;

// The length rule of a name by the kind of file; kinds without a row have none.
struct NameRule {
    int32_t type;
    const char* extension; // measured without it when the name carries it
};
constexpr NameRule kNameRules[] = {
    {merrix::kFileType, "prj"},
    {merrix::kSourceFileType, "c"},
    {merrix::kHeaderFileType, "h"},
    {merrix::kGenericFolderFileType, ""},
};
constexpr int kFileMaxNameLength = 8;

void FileShow(const std::string& text) {
    ZRMsgBox().Show(text);
}

ZRStorage* FileStorageOf(ZRObject* object) {
    ZRDevice* device = object->GetDevice();
    return device ? device->GetStorage() : nullptr;
}

// The project database behind an off-line device, else null.
DBStorage* ProjectDB(ZRObject* object) {
    ZRDevice* device = object->GetDevice();
    if (!device || !device->IsOffLine())
        return nullptr;
    return dynamic_cast<DBStorage*>(device->GetStorage());
}

std::string FileParentPrefix(ZRObject* object) {
    ZRObject* parent = object->GetParent();
    std::string path = parent ? parent->GetPath() : std::string();
    if (!path.empty())
        path += '/';
    return path;
}

bool Corrupted() {
    FileShow(kFileCorruptedImport);
    return false;
}

} // namespace

ZRFile::ZRFile() {
    SetClass(merrix::kFileType);
    SetVersion(1);
}

ZRFile::~ZRFile() {
    StopObservingName();
}

void ZRFile::StopObservingName() {
    if (m_bObservingName)
        GetName().RemoveObserver(this);
    m_bObservingName = false;
}

void ZRFile::Init() {
    ZRObject::Init();
    ZRStringAttribute& name = GetName();
    name.Define(merrix::attr::kName);
    name.AddValidation(std::make_unique<ZRValIllegalChars>());
    const int32_t type = GetClass();
    const auto rule = std::find_if(std::begin(kNameRules), std::end(kNameRules),
                                   [type](const NameRule& r) { return r.type == type; });
    if (rule != std::end(kNameRules))
        name.SetLengthValidation(
            std::make_unique<ZRValFileNameLength>(rule->extension, kFileMaxNameLength, 1));
    name.AddValidation(std::make_unique<ZRValUniqueName>());
    if (!m_bObservingName)
        name.AddObserver(this);
    m_bObservingName = true;
    m_PrevName = name.GetValue();
}

std::string ZRFile::GetPath() {
    return FileParentPrefix(this) + GetName().GetValue();
}

ZRFile::ReadOutcome ZRFile::ReadIntoOrThrow(Bytes& into) {
    ZRStorage* storage = FileStorageOf(this);
    if (!storage)
        return ReadOutcome::Kept;
    // The read's own size lookup takes the existence check's.
    ZRStorage::ReadPass pass;
    const std::string path = StoredPath(*storage);
    if (!storage->FileExists(path))
        return ReadOutcome::Kept;
    // Read aside: a read that stopped part way (a cancel, a lost link) is not the file.
    Bytes bytes;
    if (!storage->ReadFile(path, bytes))
        return ReadOutcome::Failed;
    into = std::move(bytes);
    return ReadOutcome::Read;
}

ZRFile::ReadOutcome ZRFile::ReadInto(Bytes& into, const char* kind) {
    // A copy or an export in progress fails as a whole rather than take bytes it could not read; its
    // owner tells why once.
    ZRCopyRun* run = ZRCopyRun::Current();
    if (ZRCopyRun::Stopped())
        return ReadOutcome::Failed;
    ReadOutcome outcome = ReadOutcome::Failed;
    try {
        outcome = ReadIntoOrThrow(into);
    } catch (const ZRError& error) {
        if (run)
            run->Refused(error);
        else
            FileShow(Format("Error trying to read the %s %s.\n%s", kind, GetPath().c_str(),
                            error.GetMessage().c_str()));
        return ReadOutcome::Failed;
    }
    if (outcome == ReadOutcome::Failed && run)
        run->LinkLost();
    return outcome;
}

std::string ZRFile::StoredPath(ZRStorage& storage, const std::string& path) {
    if (storage.FileExists(path))
        return path;
    const std::string former = FormerPath(path);
    return !former.empty() && storage.FileExists(former) ? former : path;
}

std::string ZRFile::FormerPath(const std::string&) {
    return {};
}

bool ZRFile::ReadByAnother(ZRStorage& storage, const std::string& stored) {
    ZRObject* top = this;
    while (top->GetParent())
        top = top->GetParent();
    const auto reads = [&](const auto& self, ZRObject* object) -> bool {
        if (auto* file = dynamic_cast<ZRFile*>(object);
            file && file != this && FileStorageOf(file) == &storage) {
            const std::string own = file->GetPath();
            if (file->FormerPath(own) == stored && !storage.FileExists(own))
                return true;
        }
        for (ZRObject* child : object->GetChildren())
            if (self(self, child))
                return true;
        return false;
    };
    return reads(reads, top);
}

void ZRFile::RenameStored(ZRStorage& storage, const std::string& oldPath, const std::string& newPath) {
    const std::string stored = StoredPath(storage, oldPath);
    if (stored == oldPath || !ReadByAnother(storage, stored)) {
        storage.Rename(stored, newPath);
        return;
    }
    Bytes bytes;
    if (!storage.ReadFile(stored, bytes) || !storage.WriteFile(newPath, bytes))
        throw ZRError(0, "The copy did not complete.");
}

bool ZRFile::ReadStored(Bytes& bytes) {
    return ReadInto(bytes) == ReadOutcome::Read;
}

ZRFile::WriteOutcome ZRFile::WriteInto(std::string& problem) {
    ZRStorage* storage = FileStorageOf(this);
    const std::string path = GetPath();
    const auto fail = [&](const std::string& why) {
        problem = Format("Error trying to write the file %s.\n%s", path.c_str(), why.c_str());
    };
    if (!storage) {
        fail("The drive is no longer in the workspace.");
        return WriteOutcome::Unreached;
    }
    if (TakeContentsStored())
        return WriteOutcome::Written;
    try {
        if (storage->WriteFile(path, m_Contents))
            return WriteOutcome::Written;
    } catch (const ZRError& error) {
        fail(error.GetMessage());
        return WriteOutcome::Refused;
    }
    // A storage that takes nothing without a refusal has lost its link (which it has told) or was
    // stopped part way.
    fail(storage->IsBroken() ? "Communications have been lost with the drive."
                             : "The write did not complete.");
    return WriteOutcome::Unreached;
}

bool ZRFile::WriteContents() {
    std::string problem;
    const WriteOutcome outcome = WriteInto(problem);
    if (outcome == WriteOutcome::Refused)
        FileShow(problem);
    return outcome == WriteOutcome::Written;
}

bool ZRFile::StoreContents(std::string& problem) {
    return WriteInto(problem) == WriteOutcome::Written;
}

void ZRFile::Refresh() {
    ZRObject::Refresh();
    ReadContents();
}

void ZRFile::SaveAll() {
    ZRObject::SaveAll();
    WriteContents();
}

void ZRFile::Create(ZRDevice* device) {
    SetDevice(device);
    if (device->IsOffLine()) {
        // Its SaveAll writes the contents.
        ZRObject::Create(device);
        return;
    }
    if (!WriteContents())
        return;
    for (ZRObject* child : GetChildren())
        StoreChild(child);
}

void ZRFile::RemoveStored() {
    ZRStorage* storage = FileStorageOf(this);
    std::string path = storage ? GetPath() : std::string();
    ZRObject::RemoveStored();
    if (storage) {
        try {
            // A former path another file still reads keeps its bytes for that one.
            path = StoredPath(*storage);
            if (storage->FileExists(path) && (path == GetPath() || !ReadByAnother(*storage, path)))
                storage->RemoveFile(path);
        } catch (const ZRError& error) {
            // Off line the file goes with the object's rows or not at all.
            if (ProjectDB(this))
                throw;
            FileShow(
                Format("Error trying to delete the file %s.\n%s", path.c_str(), error.GetMessage().c_str()));
        }
    }
}

void ZRFile::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (subject != &GetName())
        return;
    const int reason = ReasonOf(message);
    if (reason == ZRUpdate::Destroying) {
        StopObservingName();
        return;
    }
    if (reason != ZRUpdate::ValueChanged)
        return;
    if (ZRStorage* storage = FileStorageOf(this); storage && !m_PrevName.empty()) {
        const std::string oldPath = FileParentPrefix(this) + m_PrevName;
        const std::string newPath = GetPath();
        if (oldPath != newPath) {
            try {
                RenameStored(*storage, oldPath, newPath);
            } catch (const ZRError& error) {
                FileShow(Format("Error renaming the file %s to %s.\n%s", oldPath.c_str(), newPath.c_str(),
                                error.GetMessage().c_str()));
            }
        }
    }
    m_PrevName = GetName().GetValue();
}

void ZRFile::Copy(ZRObject* source, bool withChildren) {
    ZRObject::Copy(source, withChildren);
    // As for the properties, only a file of this very class hands its bytes over.
    auto* file = dynamic_cast<ZRFile*>(source);
    if (!file || file == this || typeid(*file) != typeid(*this) || ZRCopyRun::Stopped())
        return;
    m_Contents.clear();
    // The stored file is read into the copy, not into the source, whose bytes (and what its user
    // edits) stay as they are. Without a stored file the source's bytes are the file.
    const ReadOutcome outcome = file->ReadInto(m_Contents);
    if (outcome == ReadOutcome::Failed && ZRCopyRun::Current())
        return;
    if (outcome != ReadOutcome::Read)
        m_Contents = file->m_Contents;
}

bool ZRFile::GetSize(int32_t& size) {
    ZRDevice* device = GetDevice();
    if (device && !device->IsOffLine()) {
        ZRStorage* storage = device->GetStorage();
        uint32_t bytes = 0;
        if (!storage || !storage->GetFileSize(GetPath(), bytes))
            return false;
        size = static_cast<int32_t>(std::min<uint32_t>(bytes, std::numeric_limits<int32_t>::max()));
        return true;
    }
    // The stored file's size, read aside: a refresh here would throw away what the user is editing.
    // A size only estimates work; a refused read is told by the read the user waits for, so the
    // bytes held stand in for it.
    Bytes stored;
    bool read = false;
    try {
        read = device && ReadIntoOrThrow(stored) == ReadOutcome::Read;
    } catch (const ZRError&) {
    }
    const Bytes& bytes = read ? stored : m_Contents;
    size = static_cast<int32_t>(std::min<size_t>(bytes.size(), std::numeric_limits<int32_t>::max()));
    return true;
}

bool ZRFile::GetTransCount(int32_t& count) {
    int32_t own = 0;
    int32_t size = 0;
    if (!ZRObject::GetTransCount(own) || !GetSize(size))
        return false;
    count = own + kTransferOverhead + size / kTransferChunk;
    return true;
}

void ZRFile::Export(std::ostream& out) {
    ZRObject::Export(out);
    out << "BeginFile:\n";
    for (size_t at = 0; at < m_Contents.size(); at += kExportLineBytes) {
        const size_t end = std::min(m_Contents.size(), at + kExportLineBytes);
        for (size_t i = at; i < end; ++i)
            out << Format("%2x", m_Contents[i]);
        out << '\n';
    }
    out << "EndFile:\n";
}

bool ZRFile::Import(std::istream& in) {
    // A refused object text has said so already.
    if (!ZRObject::Import(in))
        return false;
    std::string line;
    if (!ReadLine(in, line) || line != "BeginFile:")
        return Corrupted();
    m_Contents.clear();
    return GetImportVersion() < kHexImportVersion ? ImportText(in) : ImportHex(in);
}

bool ZRFile::ImportText(std::istream& in) {
    std::string line;
    while (ReadLine(in, line)) {
        if (line == "EndFile:")
            return true;
        m_Contents.insert(m_Contents.end(), line.begin(), line.end());
        m_Contents.push_back('\n');
    }
    return Corrupted();
}

bool ZRFile::ImportHex(std::istream& in) {
    std::string line;
    while (ReadLine(in, line)) {
        if (line == "EndFile:")
            return true;
        for (size_t at = 0; at < line.size(); at += 2) {
            uint8_t byte = 0;
            // A pair that is no number would be a byte made up.
            if (!exchangetext::ParseHexByte(line.substr(at, 2), byte))
                return Corrupted();
            m_Contents.push_back(byte);
        }
    }
    return Corrupted();
}

bool ZRFile::CreateTempFile() {
    DBStorage* db = ProjectDB(this);
    if (!db)
        return false;
    try {
        // A project's files go into the project's working directory, which must be there first.
        if (ZRObject* parent = GetParent();
            parent && parent->GetClass() == merrix::kProjectType && !db->AddTempDir(parent->GetPath()))
            return false;
        return db->CreateTempFile(GetPath());
    } catch (const ZRError& error) {
        FileShow(error.GetMessage());
        return false;
    }
}

bool ZRFile::SaveTempFile() {
    std::string problem;
    if (StoreTempFile(problem))
        return true;
    if (!problem.empty())
        FileShow(problem);
    return false;
}

bool ZRFile::StoreTempFile(std::string& problem) {
    DBStorage* db = ProjectDB(this);
    if (!db)
        return false;
    try {
        if (!db->SaveTempFile(GetPath()))
            return false;
    } catch (const ZRError& error) {
        problem = error.GetMessage();
        return false;
    }
    Refresh();
    return true;
}

bool ZRFile::ReadFromDisk(const std::string& path) {
    m_Contents = platform::core::FileSystem::ReadAll(path);
    return true;
}

bool ZRFile::WriteToDisk(const std::string& path) {
    platform::core::FileSystem::WriteAll(path, m_Contents);
    return true;
}

bool ZRFile::ValidateName(std::string& name) {
    std::string base;
    std::string extension;
    exchangetext::SplitName(name, base, extension);
    for (;;) {
        if (base.size() <= kFileMaxBaseName && extension.size() <= kFileMaxExtension) {
            name = base + '.' + extension;
            return true;
        }
        FileShow("File name not valid. File name must be 8 characters and a 3 character extension.");
        ZRStringEntry entry("Name:", "File Properties");
        entry.SetHelpTopic(merrix::kHelpTopicFileName);
        entry.m_strValue = base + '.' + extension;
        if (entry.DoModal() != platform::core::IDOK)
            return false;
        exchangetext::SplitName(entry.m_strValue, base, extension);
    }
}

// The drive's file system: the directory tree through the "Filesystem" object, one file at a time
// through the "File" object and its handle.
#include "quorvance/merrix/PyrraStorage.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRProgress.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixFileLoad.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/PyrraReply.h"
#include "wirelink/Querin.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace {

using Bytes = ZRStorage::Bytes;

void CheckPath(const std::string& path, size_t limit, const char* tooLong) {
    if (path.size() > limit)
        throw ZRError(0, tooLong);
}

Bytes PathData(const std::string& path) {
    Bytes data;
    PyrraReply::PutText(data, PyrraStorage::ToDrivePath(path));
    return data;
}

// A file system request as the drive is owed it (Querin::Owe): from's path, and to's name.
Querin::Request FileSystemOwed(uint8_t service, const std::string& from, const std::string* to = nullptr) {
    Querin::Request bytes{static_cast<uint8_t>(merrix::kFileSystemClass), service, 0};
    PyrraReply::PutText(bytes, PyrraStorage::ToDrivePath(from));
    if (to)
        PyrraReply::PutText(bytes, *to);
    return bytes;
}

Bytes Handle(uint32_t handle) {
    Bytes data;
    PyrraReply::PutLong(data, handle);
    return data;
}

// The request that lets go of a handle: cls's close service with its number.
Querin::Request CloseRequest(uint8_t cls, uint8_t close, uint32_t handle) {
    Querin::Request request{cls, close, 0};
    const Bytes number = Handle(handle);
    request.insert(request.end(), number.begin(), number.end());
    return request;
}

// The close an open's reply leaves owed: a success, then the handle.
Querin::Request CloseOfOpened(const unsigned char* reply, unsigned short length) {
    if (length < 5 || reply[0] != PyrraStorage::kSuccess)
        return {};
    const Bytes result(reply + 1, reply + length);
    return CloseRequest(merrix::kFileType, merrix::fileservice::kClose,
                        static_cast<uint32_t>(PyrraReply(result).Long()));
}

bool Cancelled() {
    return ZRProgress::Instance()->IsCancelled();
}

// Starts of one file's write: a drive found holding other than was sent gets the file afresh once.
constexpr int kStarts = 2;
constexpr const char* kNotKept = "Write File:  The drive did not keep the file as it was sent.";

} // namespace

struct PyrraStorage::FindRecord {
    std::string name; // empty: nothing (more) found
    uint8_t attributes = 0;
    uint32_t size = 0;
    uint32_t handle = 0;

    bool IsDirectory() const { return (attributes & merrix::fsservice::kDirectoryBit) != 0; }

    void Parse(const Bytes& result) {
        PyrraReply in(result);
        name = in.Text();
        // Nothing found may come without the fields; an entry must have them all.
        if (name.empty() && in.Left() < 9)
            return;
        attributes = in.Byte();
        size = static_cast<uint32_t>(in.Long());
        handle = static_cast<uint32_t>(in.Long());
    }
};

// Until its close is answered, whatever ends the operation (a link the user gave up, a refusal)
// leaves the handle open in the drive, which has few: its close is then owed to the node, sent once
// the drive answers again (PayOwed), also when this storage is gone by then.
class PyrraStorage::HeldHandle {
public:
    HeldHandle(PyrraStorage& storage, uint8_t cls, uint8_t close, uint32_t handle)
        : m_storage(storage), m_close(CloseRequest(cls, close, handle)) {
        // The drive hands out no number it holds open: a close owed under it from before is done.
        m_storage.m_pQuerin->Forget(m_storage.GetNode(), m_close);
    }
    ~HeldHandle() {
        if (m_close.empty())
            return;
        m_storage.m_pQuerin->Owe(m_storage.GetNode(), std::move(m_close));
        // A refusal ends the operation while the drive answers: the close goes out now.
        if (std::uncaught_exceptions() > m_unwinding && !m_storage.IsBroken()) {
            try {
                m_storage.PayOwed();
            } catch (...) {
                // Owed still; the refusal is the error to report.
            }
        }
    }
    HeldHandle(const HeldHandle&) = delete;
    HeldHandle& operator=(const HeldHandle&) = delete;

    // The close was answered.
    void Closed() { m_close.clear(); }

private:
    PyrraStorage& m_storage;
    Querin::Request m_close;
    const int m_unwinding = std::uncaught_exceptions();
};

std::string PyrraStorage::ToDrivePath(const std::string& path) {
    return "/" + path;
}

bool PyrraStorage::FileSystemRequest(uint8_t service, const Bytes& data, Bytes& result, const char* prefix,
                                     Effect effect) {
    Bytes request{static_cast<uint8_t>(merrix::kFileSystemClass), service, 0};
    request.insert(request.end(), data.begin(), data.end());
    return Request(request, result, prefix, effect);
}

bool PyrraStorage::FindFirst(const std::string& pattern, FindRecord& record, const char* prefix) {
    Bytes data;
    PyrraReply::PutText(data, pattern);
    Bytes result;
    Tries tries;
    // The close a find-first's reply leaves owed: its handle, when it found anything.
    tries.lost = [](const unsigned char* reply, unsigned short length) -> Querin::Request {
        if (length < 1 || reply[0] != kSuccess)
            return {};
        FindRecord found;
        found.Parse(Bytes(reply + 1, reply + length));
        if (found.name.empty() || found.handle == 0)
            return {};
        return CloseRequest(merrix::kFileSystemClass, merrix::fsservice::kFindClose, found.handle);
    };
    Fate fate = Fate::Unsure;
    while (fate == Fate::Unsure)
        fate = RequestOnce(merrix::kFileSystemClass, merrix::fsservice::kFindFirst, data, result, prefix, tries,
                           Effect::Reads);
    if (fate != Fate::Answered)
        return false;
    record.Parse(result);
    return true;
}

bool PyrraStorage::FindNext(uint32_t handle, FindRecord& record, const char* prefix) {
    Bytes result;
    if (!FileSystemRequest(merrix::fsservice::kFindNext, Handle(handle), result, prefix, Effect::Reads))
        return false;
    record = FindRecord{};
    record.Parse(result);
    return true;
}

bool PyrraStorage::CloseFind(uint32_t handle) {
    Bytes result;
    return FileSystemRequest(merrix::fsservice::kFindClose, Handle(handle), result, "Close File:  %s",
                             Effect::Reads);
}

bool PyrraStorage::LookUp(const std::string& path, FindRecord& record, const char* prefix) {
    const std::string key = "find " + path;
    std::string kept;
    if (PassCopy(key, kept)) {
        record.Parse(Bytes(kept.begin(), kept.end()));
        return true;
    }
    Bytes data;
    PyrraReply::PutText(data, ToDrivePath(path));
    Bytes result;
    if (!FileSystemRequest(merrix::fsservice::kFindFirst, data, result, prefix, Effect::Reads))
        return false;
    record.Parse(result);
    // Nothing found opens no handle.
    if (!record.name.empty() && record.handle != 0) {
        HeldHandle held(*this, merrix::kFileSystemClass, merrix::fsservice::kFindClose, record.handle);
        if (!CloseFind(record.handle))
            return false;
        held.Closed();
    }
    KeepForPass(key, std::string(result.begin(), result.end()));
    return true;
}

std::optional<PyrraStorage::Entry> PyrraStorage::Holds(const std::string& path) {
    // Asked afresh: the step just sent may have changed it.
    DropPassCopies();
    FindRecord found;
    if (!LookUp(path, found, "Find File:  %s"))
        return std::nullopt;
    if (found.name.empty())
        return Entry::None;
    return found.IsDirectory() ? Entry::Directory : Entry::File;
}

bool PyrraStorage::Change(uint8_t service, const Bytes& data, const char* prefix,
                          const std::function<std::optional<bool>()>& done) {
    Tries tries;
    Bytes result;
    for (;;) {
        const Fate fate =
            RequestOnce(merrix::kFileSystemClass, service, data, result, prefix, tries, Effect::Changes);
        if (fate != Fate::Unsure)
            return fate == Fate::Answered;
        // The drive may have made the change before its answer was lost: sent again it would be
        // refused ("Already exists", "Does not exist") although it was done.
        const std::optional<bool> made = done();
        if (!made)
            return false;
        if (*made)
            return true;
    }
}

std::optional<bool> PyrraStorage::Gone(const std::string& path) {
    const std::optional<Entry> held = Holds(path);
    if (!held)
        return std::nullopt;
    return *held == Entry::None;
}

bool PyrraStorage::CreateDirectory(const std::string& path) {
    return Change(merrix::fsservice::kCreateDirectory, PathData(path), "Create Directory:  %s",
                  [&]() -> std::optional<bool> {
                      const std::optional<Entry> held = Holds(path);
                      if (!held)
                          return std::nullopt;
                      return *held == Entry::Directory;
                  });
}

bool PyrraStorage::AddDir(const std::string& path) {
    if (IsBroken())
        return false;
    CheckPath(path, kMaxPath, "Create Directory:  New directory name too long");
    return CreateDirectory(path);
}

bool PyrraStorage::RemoveDir(const std::string& path) {
    if (IsBroken())
        return false;
    CheckPath(path, kMaxPath, "Remove Directory:  Directory name too long");
    return Change(merrix::fsservice::kRemoveDirectory, PathData(path), "Remove Directory:  %s",
                  [&] { return Gone(path); });
}

bool PyrraStorage::RemoveFile(const std::string& path) {
    if (IsBroken())
        return false;
    CheckPath(path, kMaxPath, "Delete File:  File name too long");
    return Change(merrix::fsservice::kDeleteFile, PathData(path), "Delete File:  %s",
                  [&] { return Gone(path); });
}

bool PyrraStorage::Rename(const std::string& oldPath, const std::string& newPath) {
    if (IsBroken())
        return false;
    CheckPath(oldPath, kMaxPath, "Rename File:  File name too long");
    const size_t slash = newPath.rfind('/');
    Bytes data = PathData(oldPath);
    PyrraReply::PutText(data, slash == std::string::npos ? newPath : newPath.substr(slash + 1));
    // A long new name makes the request too long for the link: refused before it is sent.
    // The drive renames in the old path's directory.
    const size_t oldSlash = oldPath.rfind('/');
    const std::string renamed =
        (oldSlash == std::string::npos ? std::string() : oldPath.substr(0, oldSlash + 1)) +
        (slash == std::string::npos ? newPath : newPath.substr(slash + 1));
    return Change(merrix::fsservice::kRename, data, "Rename File:  %s", [&]() -> std::optional<bool> {
        const std::optional<bool> left = Gone(oldPath);
        if (!left || !*left)
            return left;
        const std::optional<bool> absent = Gone(renamed);
        if (!absent)
            return std::nullopt;
        return !*absent;
    });
}

void PyrraStorage::OweSwapUndone(const std::string& path, const std::string& kept, const std::string& fresh) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Whatever step the drive took last, this order ends with a file under the name: a rename the
    // name is taken for is refused, and a copy is deleted only once neither rename could give it
    // the name. Each is settled once answered, whatever the answer.
    std::vector<Querin::Request> owed;
    if (!kept.empty())
        owed.push_back(FileSystemOwed(merrix::fsservice::kRename, kept, &name));
    owed.push_back(FileSystemOwed(merrix::fsservice::kRename, fresh, &name));
    owed.push_back(FileSystemOwed(merrix::fsservice::kDeleteFile, fresh));
    if (!kept.empty())
        owed.push_back(FileSystemOwed(merrix::fsservice::kDeleteFile, kept));
    for (Querin::Request& step : owed)
        m_pQuerin->Owe(GetNode(), std::move(step));
    if (kept.empty()) {
        platform::core::UnaskedMessageBox(platform::core::Format(
            "Write File:  The drive was lost while %s was loaded. The new file is whole in %s, or has its "
            "name already. Once the drive answers again, before its files are read, it takes the name "
            "unless the old file still has it, and %s is removed.",
            path.c_str(), fresh.c_str(), fresh.c_str()));
        return;
    }
    platform::core::UnaskedMessageBox(platform::core::Format(
        "Replace File:  The drive was lost while %s was replaced. Its old contents may be in %s and the "
        "new ones in %s. Once the drive answers again, before its files are read, the old file takes its "
        "name back (or the new one keeps it) and the other copy is removed.",
        path.c_str(), kept.c_str(), fresh.c_str()));
}

bool PyrraStorage::DirExists(const std::string& path) {
    if (IsBroken())
        return false;
    CheckPath(path, kMaxPath, "Find Directory:  File name too long");
    FindRecord found;
    return LookUp(path, found, "Find Directory:  %s") && !found.name.empty() && found.IsDirectory();
}

bool PyrraStorage::FileExists(const std::string& path) {
    if (IsBroken())
        return false;
    CheckPath(path, kMaxPath, "Find File:  File name too long");
    FindRecord found;
    return LookUp(path, found, "Find File:  %s") && !found.name.empty() && found.handle != 0 &&
           !found.IsDirectory();
}

bool PyrraStorage::GetFileSize(const std::string& path, uint32_t& size) {
    if (IsBroken())
        return false;
    CheckPath(path, kMaxPath, "Find File:  File name too long");
    FindRecord found;
    if (!LookUp(path, found, "Get File Size:  %s"))
        return false;
    size = found.size;
    return !found.name.empty() && found.handle != 0;
}

bool PyrraStorage::GetDirList(const std::string& path, Strings& files, Strings& dirs) {
    if (IsBroken())
        return false;
    CheckPath(path, kMaxPath, "Get Directory List:  Directory name too long");
    const char* prefix = "Get Directory List:  %s";
    FindRecord found;
    if (!FindFirst(ToDrivePath(path) + "/*.*", found, prefix) || found.name.empty())
        return false;
    // The lists grow only when the whole listing came.
    Strings newFiles, newDirs;
    const uint32_t handle = found.handle;
    HeldHandle held(*this, merrix::kFileSystemClass, merrix::fsservice::kFindClose, handle);
    while (!found.name.empty()) {
        (found.IsDirectory() ? newDirs : newFiles).push_back(found.name);
        if (!FindNext(handle, found, prefix))
            return false;
    }
    if (!CloseFind(handle))
        return false;
    held.Closed();
    files.insert(files.end(), newFiles.begin(), newFiles.end());
    dirs.insert(dirs.end(), newDirs.begin(), newDirs.end());
    return true;
}

bool PyrraStorage::GetFreeSpace(int32_t& bytes) {
    if (IsBroken())
        return false;
    Bytes result;
    if (!FileSystemRequest(merrix::fsservice::kFreeSpace, {0}, result, "GetFreeSpace:  %s", Effect::Reads))
        return false;
    const int64_t free =
        static_cast<int64_t>(static_cast<uint32_t>(PyrraReply(result).Long())) - kReservedSpace;
    bytes = static_cast<int32_t>(std::min<int64_t>(free, std::numeric_limits<int32_t>::max()));
    return true;
}

bool PyrraStorage::Format() {
    if (IsBroken())
        return false;
    Bytes result;
    return FileSystemRequest(merrix::fsservice::kFormat, {}, result, "Format:  %s");
}

PyrraStorage::Fate PyrraStorage::RequestOnce(int32_t cls, uint8_t service, const Bytes& data, Bytes& result,
                                             const char* prefix, Tries& tries, Effect effect) {
    if (effect == Effect::Changes)
        DropPassCopies();
    Bytes request{static_cast<uint8_t>(cls), service, 0};
    request.insert(request.end(), data.begin(), data.end());
    Bytes reply;
    const Fate fate = Send(request, reply, tries);
    if (fate == Fate::Answered)
        TakeResult(reply, result, prefix);
    return fate;
}

bool PyrraStorage::OpenFile(const std::string& path, const char* mode, uint32_t& handle, bool& retried) {
    Bytes data = PathData(path);
    PyrraReply::PutText(data, mode);
    // Reading leaves the file as it was: what the pass found out about it still holds.
    const Effect effect = mode[0] == 'r' ? Effect::Reads : Effect::Changes;
    Tries tries;
    tries.lost = &CloseOfOpened;
    Bytes result;
    // The reply the drive held names the handle after a Retry. Where it held none, the open goes
    // again, and the file starts afresh all the same.
    const auto open = [&] {
        return RequestOnce(merrix::kFileType, merrix::fileservice::kOpen, data, result, "Open File:  %s",
                           tries, effect);
    };
    Fate fate = open();
    while (fate == Fate::Unsure) {
        retried = true;
        fate = open();
    }
    if (fate != Fate::Answered)
        return false;
    handle = static_cast<uint32_t>(PyrraReply(result).Long());
    return true;
}

bool PyrraStorage::CloseFile(uint32_t handle, const char* prefix, Effect effect, bool& retried) {
    Tries tries;
    bool again = false;
    Bytes result;
    for (;;) {
        Fate fate = Fate::Lost;
        try {
            fate = RequestOnce(merrix::kFileType, merrix::fileservice::kClose, Handle(handle), result, prefix,
                               tries, effect);
        } catch (const ZRError&) {
            // The first close went through and only its answer was lost: the drive knows the
            // handle no more. Whether the file is whole is for its size to say.
            if (again)
                return true;
            throw;
        }
        if (fate != Fate::Unsure)
            return fate == Fate::Answered;
        retried = again = true;
    }
}

PyrraStorage::Fate PyrraStorage::HeldSize(const std::string& path, std::optional<uint32_t>& size) {
    // Looked up afresh: the write changed the file since any lookup a pass kept.
    DropPassCopies();
    FindRecord found;
    if (!LookUp(path, found, "Get File Size:  %s"))
        return Fate::Lost;
    size.reset();
    if (!found.name.empty() && found.handle != 0 && !found.IsDirectory())
        size = found.size;
    return Fate::Answered;
}

bool PyrraStorage::ReadFile(const std::string& path, Bytes& contents) {
    if (IsBroken())
        return false;
    CheckPath(path, kMaxReadPath, "Read File:  File name too long");
    uint32_t size = 0;
    if (!GetFileSize(path, size)) {
        if (IsBroken())
            return false;
        throw ZRError(0, "Read File: Unable to determine file size");
    }
    if (Cancelled())
        return false;
    bool retried = false;
    uint32_t handle = 0;
    if (!OpenFile(path, "r", handle, retried))
        return false;
    std::optional<HeldHandle> held;
    held.emplace(*this, merrix::kFileType, merrix::fileservice::kClose, handle);

    Bytes read;
    read.reserve(kChunk);
    bool cancelled = false;
    Tries tries;
    Bytes result;
    for (;;) {
        Bytes ask = Handle(handle);
        ask.push_back(static_cast<uint8_t>(kChunk));
        const Fate fate = RequestOnce(merrix::kFileType, merrix::fileservice::kRead, ask, result,
                                      "Read File:  %s", tries, Effect::Reads);
        if (fate == Fate::Lost)
            return false;
        if (fate == Fate::Unsure) {
            // The drive may have moved on past the chunk whose answer was lost, and there is no
            // going back on a handle: the file is read again from its start.
            if (!CloseFile(handle, "Close File:  %s", Effect::Reads, retried))
                return false;
            held->Closed();
            if (!OpenFile(path, "r", handle, retried))
                return false;
            held.emplace(*this, merrix::kFileType, merrix::fileservice::kClose, handle);
            read.clear();
            continue;
        }
        tries = Tries{};
        PyrraReply in(result);
        const size_t count = in.Byte();
        if (count > kChunk || count > in.Left())
            throw ZRError(0, PyrraReply::kBadData);
        if (read.capacity() < read.size() + count)
            read.reserve(read.capacity() + kChunk);
        read.insert(read.end(), result.begin() + 1, result.begin() + 1 + static_cast<std::ptrdiff_t>(count));
        if (count < kChunk)
            break;
        if (Cancelled()) {
            cancelled = true;
            break;
        }
    }
    if (!CloseFile(handle, "Close File:  %s", Effect::Reads, retried))
        return false;
    held->Closed();
    // Part of a file is not the file.
    if (cancelled)
        return false;
    contents = std::move(read);
    return true;
}

void PyrraStorage::DropPartialFile(uint32_t handle, HeldHandle& held, const std::string& path) {
    try {
        bool retried = false;
        if (CloseFile(handle, nullptr, Effect::Changes, retried))
            held.Closed();
    } catch (const ZRError& refusal) {
        // The write's own error is the one to report; a file the drive would not close stays.
        TellPartialFileLeft(path, "close", refusal.GetMessage());
        return;
    }
    RemovePartialFile(path);
}

void PyrraStorage::RemovePartialFile(const std::string& path) {
    try {
        if (Change(merrix::fsservice::kDeleteFile, PathData(path), nullptr, [&] { return Gone(path); }))
            return;
    } catch (const ZRError& refusal) {
        // The write's own error, or its cancel, is the one to report.
        TellPartialFileLeft(path, "delete", refusal.GetMessage());
        return;
    }
    TellPartialFileLeft(path);
}

bool PyrraStorage::IsSideFile(const std::string& path) {
    const size_t slash = path.rfind('/');
    return path.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, MerrixFileLoad::kSideName) ==
           0;
}

bool PyrraStorage::OweTemporaryRemoved(const std::string& path, const char* left) {
    if (path.empty() || path != m_Temporary)
        return false;
    m_pQuerin->Owe(GetNode(), FileSystemOwed(merrix::fsservice::kDeleteFile, path));
    platform::core::UnaskedMessageBox(platform::core::Format(
        "Write File:  %s %s in the drive. It is removed once the drive answers again, before its files are read.",
        path.c_str(), left));
    return true;
}

bool PyrraStorage::WriteTemporaryFile(const std::string& path, const Bytes& contents) {
    m_Temporary = path;
    struct Clear {
        std::string& temporary;
        ~Clear() { temporary.clear(); }
    } clear{m_Temporary};
    return WriteFile(path, contents);
}

void PyrraStorage::TellEmptyFileLeft(const std::string& path) {
    if (OweTemporaryRemoved(path, "may have been left empty"))
        return;
    platform::core::UnaskedMessageBox(platform::core::Format(
        IsSideFile(path) ? "Write File:  %s may have been left empty in the drive. The next load into its folder "
                           "removes it."
                         : "Write File:  %s may have been left empty in the drive. Delete it once the drive is back.",
        path.c_str()));
}

void PyrraStorage::TellPartialFileLeft(const std::string& path, const char* refused,
                                       const std::string& reason) {
    // The user must know what the drive keeps: a truncated program would run.
    if (!refused && OweTemporaryRemoved(path, "was left part-written"))
        return;
    if (!refused) {
        platform::core::UnaskedMessageBox(platform::core::Format(
            IsSideFile(path) ? "Write File:  %s was left part-written in the drive. The next load into its folder "
                               "removes it."
                             : "Write File:  %s was left part-written in the drive. Delete it once the drive is back.",
            path.c_str()));
        return;
    }
    platform::core::UnaskedMessageBox(
        platform::core::Format("Write File:  %s was left part-written in the drive: the drive refused to %s "
                               "it (%s). Delete it from the drive.",
                               path.c_str(), refused, reason.c_str()));
}

bool PyrraStorage::WriteFile(const std::string& path, const Bytes& contents) {
    if (IsBroken())
        return false;
    CheckPath(path, kMaxPath, "Write File:  File name too long");
    if (Cancelled())
        return false;
    // A request whose answer went with a lost link may have been carried out: after the user's
    // Retry nothing is sent again on trust (a chunk would be written twice). What the drive holds of
    // the file says where the write goes on, and whether the file is whole at the end.
    bool retried = false;
    for (int start = 1;; ++start) {
        uint32_t handle = 0;
        if (!OpenFile(path, "w", handle, retried)) {
            // The drive took the open and the link went with its answer: it may have made the file,
            // or emptied it.
            if (m_pQuerin->FailedRequestTaken(GetNode()))
                TellEmptyFileLeft(path);
            return false;
        }
        HeldHandle opened(*this, merrix::kFileType, merrix::fileservice::kClose, handle);
        size_t sent = 0; // bytes the drive holds
        bool cancelled = false;
        bool afresh = false; // the drive holds more than was sent
        Tries tries;         // of the chunk at sent
        Bytes result;
        do {
            const size_t count = std::min(kChunk, contents.size() - sent);
            Bytes chunk = Handle(handle);
            chunk.push_back(static_cast<uint8_t>(count));
            chunk.insert(chunk.end(), contents.begin() + static_cast<std::ptrdiff_t>(sent),
                         contents.begin() + static_cast<std::ptrdiff_t>(sent + count));
            std::optional<uint32_t> held;
            Fate fate = Fate::Lost;
            try {
                fate = RequestOnce(merrix::kFileType, merrix::fileservice::kWrite, chunk, result,
                                   "Write File:  %s", tries);
                if (fate == Fate::Unsure) {
                    retried = true;
                    if (HeldSize(path, held) == Fate::Lost)
                        fate = Fate::Lost;
                }
            } catch (const ZRError&) {
                // A refused chunk leaves no truncated file behind (a truncated program would run).
                DropPartialFile(handle, opened, path);
                throw;
            }
            if (fate == Fate::Lost) {
                DropPartialFile(handle, opened, path);
                return false;
            }
            if (fate == Fate::Unsure) {
                if (!held || *held > sent + count) {
                    afresh = true;
                    break;
                }
                if (*held < sent + count) {
                    // Goes on from what the drive holds.
                    sent = *held;
                    continue;
                }
            }
            sent += count;
            tries = Tries{};
            if (sent < contents.size() && Cancelled())
                cancelled = true;
        } while (sent < contents.size() && !cancelled);

        if (afresh) {
            try {
                if (!CloseFile(handle, "Close File:  %s", Effect::Changes, retried)) {
                    RemovePartialFile(path);
                    return false;
                }
            } catch (const ZRError&) {
                // Opened again, the file starts afresh all the same.
            }
            opened.Closed();
        } else {
            if (!CloseFile(handle, "Close File:  %s", Effect::Changes, retried))
                return false;
            opened.Closed();
            if (cancelled) {
                // The drive keeps no part of a file as if it were the file (a truncated program would run).
                RemovePartialFile(path);
                return false;
            }
            if (!retried)
                return true;
            std::optional<uint32_t> held;
            Fate fate = Fate::Lost;
            try {
                fate = HeldSize(path, held);
            } catch (const ZRError&) {
                RemovePartialFile(path);
                throw;
            }
            if (fate == Fate::Lost) {
                // Whether the file is whole cannot be known.
                RemovePartialFile(path);
                return false;
            }
            if (held && *held == contents.size())
                return true;
        }
        // The drive holds other than the file: written afresh, once.
        if (start == kStarts) {
            RemovePartialFile(path);
            throw ZRError(0, kNotKept);
        }
    }
}

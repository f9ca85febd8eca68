#include "platform/core/FileSave.h"

#include "platform/core/Directories.h"
#include "platform/core/ExtendedAttributes.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"
#include "platform/core/WorkFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::core {

namespace {

// In a save's work directory: the old bytes, and the record that says the target may be touched.
const char kOld[] = "old";
const char kRecordDraft[] = "record.new";
constexpr size_t kBlock = 256 * 1024;

std::function<void()>& StepHook() {
    static std::function<void()> hook;
    return hook;
}

void Step() {
    if (StepHook())
        StepHook()();
}

[[noreturn]] void SaveFailure(int code, const std::string& what) {
    throw SystemError(code, what + ": " + ErrnoText(code));
}

class HeldFd {
public:
    explicit HeldFd(int fd) : m_fd(fd) {}
    ~HeldFd() { Close(); }
    HeldFd(const HeldFd&) = delete;
    HeldFd& operator=(const HeldFd&) = delete;
    int Get() const { return m_fd; }
    void Reset(int fd) {
        Close();
        m_fd = fd;
    }
    void Close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// Without the test's write fault: what puts old bytes back must get through while it is still set.
int PutAt(int fd, const uint8_t* data, size_t size, off_t offset) {
    for (size_t done = 0; done < size;) {
        ssize_t n = ::pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Hands the file's bytes, from its start, block by block to `put` (data, size, offset); the errno
// of the first failure, or 0.
int ForEachBlock(int from, const std::function<int(const uint8_t*, size_t, off_t)>& put) {
    std::vector<uint8_t> block(kBlock);
    for (off_t offset = 0;;) {
        ssize_t n = ::pread(from, block.data(), block.size(), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        if (int code = put(block.data(), static_cast<size_t>(n), offset))
            return code;
        offset += n;
    }
}

int SyncFolder(const std::string& sysDir) {
    HeldFd fd(::open(sysDir.empty() ? "." : sysDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0)
        return errno;
    return ::fsync(fd.Get()) == 0 ? 0 : errno;
}

int SyncFolderOf(const std::string& sysPath) {
    return SyncFolder(std::filesystem::path(sysPath).parent_path().string());
}

// Tells the new bytes from anything a crash left part-written (FNV-1a, 64 bits).
struct Hash {
    uint64_t value = 14695981039346656037ull;
    void Add(const uint8_t* data, size_t size) {
        for (size_t i = 0; i < size; ++i)
            value = (value ^ data[i]) * 1099511628211ull;
    }
};

// What the next start needs to finish or undo an in-place save: written whole before the target
// is touched, removed once the target holds the new bytes on disk or the old ones again.
struct SaveRecord {
    bool existed = false;
    uint64_t inode = 0;
    uint64_t oldSize = 0;
    uint64_t newSize = 0;
    uint64_t newHash = 0;
    std::string sysTarget;

    std::string Text() const {
        // The name last and counted: a file name may hold any byte but '/' and NUL.
        return Format("quorvance-save 1 %d %llu %llu %llu %llu %zu\n", existed ? 1 : 0,
                      static_cast<unsigned long long>(inode), static_cast<unsigned long long>(oldSize),
                      static_cast<unsigned long long>(newSize), static_cast<unsigned long long>(newHash),
                      sysTarget.size()) +
               sysTarget;
    }

    bool Parse(const std::string& text) {
        int flag = 0, used = 0;
        unsigned long long ino = 0, oldN = 0, newN = 0, hash = 0;
        size_t length = 0;
        if (std::sscanf(text.c_str(), "quorvance-save 1 %d %llu %llu %llu %llu %zu\n%n", &flag, &ino, &oldN,
                        &newN, &hash, &length, &used) != 6 ||
            used <= 0 || text.size() != static_cast<size_t>(used) + length || length == 0)
            return false;
        existed = flag != 0;
        inode = ino;
        oldSize = oldN;
        newSize = newN;
        newHash = hash;
        sysTarget = text.substr(static_cast<size_t>(used));
        return true;
    }
};

std::string ReadSmallFile(const std::string& sysPath) {
    HeldFd fd(::open(sysPath.c_str(), O_RDONLY | O_CLOEXEC));
    std::string text;
    if (fd.Get() < 0)
        return text;
    ForEachBlock(fd.Get(), [&](const uint8_t* data, size_t size, off_t) {
        text.append(reinterpret_cast<const char*>(data), size);
        return 0;
    });
    return text;
}

bool IsKeepName(const std::string& name) {
    return name.size() > 4 && name.compare(0, 4, "keep") == 0 &&
           std::all_of(name.begin() + 4, name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The "keep%d" work directories of the user data directory, in order.
std::vector<std::string> KeepDirectories() {
    std::vector<std::string> dirs;
    const std::string data = UserDataDir();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(FileSystem::SystemName(data), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name;
        if (FileSystem::ModelName(it->path().filename().string(), name) && IsKeepName(name) &&
            it->is_directory(ec))
            dirs.push_back(JoinPath(data, name));
    }
    std::sort(dirs.begin(), dirs.end());
    return dirs;
}

// A save of the file went through whole: what an earlier save of it that could not put its old bytes
// back kept is now older than the file, and the next start must not put it back over this save.
void RetireKeptCopies(const std::string& sysTarget, const std::string& ownDir) {
    try {
        for (const std::string& dir : KeepDirectories()) {
            if (dir == ownDir)
                continue;
            WorkFileLock lock;
            if (!lock.TryLock(dir + ".lock"))
                continue;
            const std::string sysRecord = JoinPath(FileSystem::SystemName(dir), kSaveRecordName);
            SaveRecord record;
            if (!record.Parse(ReadSmallFile(sysRecord)) || record.sysTarget != sysTarget)
                continue;
            ::unlink(sysRecord.c_str());
            SyncFolderOf(sysRecord);
            FileSystem::TryRemoveTree(dir);
            lock.Unlock(true);
        }
    } catch (const SystemError&) {
        // What is left is settled at the next start.
    }
}

// The user's name of a file the system names.
std::string Shown(const std::string& sysPath) {
    std::string name;
    return FileSystem::ModelName(sysPath, name) ? name : sysPath;
}

} // namespace

void SetSaveStepHook(std::function<void()> hook) {
    StepHook() = std::move(hook);
}

int WriteFully(int fd, const uint8_t* data, size_t size, const std::string& systemName) {
    for (size_t done = 0; done < size;) {
        if (int fault = FileSystem::WriteFault(systemName))
            return fault;
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        done += static_cast<size_t>(n);
    }
    return 0;
}

FileSave::FileSave(const std::string& target, const std::string& shown)
    : m_target(target), m_shown(shown.empty() ? target : shown), m_sysTarget(FileSystem::SystemName(target)) {
    struct stat old {};
    m_existed = ::stat(m_sysTarget.c_str(), &old) == 0;
    if (!m_existed) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        m_mode = 0666 & ~mask;
        try {
            m_temporary = std::make_unique<SaveTemporary>(target, m_mode);
        } catch (const SystemError& e) {
            // A name too long for the temporary's suffix is made under its own name.
            if (e.Code() != ENAMETOOLONG)
                SaveFailure(e.Code(), "Cannot write in " + FileSystem::Directory(target));
        }
        return;
    }
    if (S_ISDIR(old.st_mode))
        SaveFailure(EISDIR, "Cannot write " + m_shown);
    if (::access(m_sysTarget.c_str(), W_OK) != 0)
        SaveFailure(errno, "Cannot write " + m_shown);
    m_mode = old.st_mode & 07777;
    // A new file under this name would leave the other links with the old bytes.
    if (old.st_nlink > 1)
        return;
    try {
        m_temporary = std::make_unique<SaveTemporary>(target, m_mode);
    } catch (const SystemError&) {
        // The folder takes no new file, or the temporary's name would be too long.
        return;
    }
    // The temporary takes the old file's owner and group, then its mode, which a change of owner
    // may have cut, then its attributes: its access list after the mode, which would narrow the
    // list's mask. A user who may not give them all writes in place.
    const int fd = m_temporary->Descriptor();
    struct stat made {};
    const bool same = ::fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid;
    if ((!same && ::fchown(fd, old.st_uid, old.st_gid) != 0) || ::fchmod(fd, m_mode) != 0 ||
        !CopyExtendedAttributes(m_sysTarget, fd) || ::fstat(fd, &made) != 0 ||
        (made.st_mode & 07777) != m_mode)
        m_temporary.reset();
}

FileSave::~FileSave() {
    m_temporary.reset();
    if (!m_workDir.empty() && !m_keep)
        FileSystem::TryRemoveTree(m_workDir);
    if (m_workLock)
        m_workLock->Unlock(!m_keep);
    if (m_targetFd >= 0)
        ::close(m_targetFd);
}

void FileSave::Write(const std::vector<uint8_t>& bytes) {
    if (InPlace()) {
        Hash hash;
        hash.Add(bytes.data(), bytes.size());
        WriteInPlace(bytes.size(), hash.value, [&](int fd) {
            for (size_t done = 0; done < bytes.size(); done += kBlock) {
                Step();
                if (int code = WriteFully(fd, bytes.data() + done, std::min(kBlock, bytes.size() - done),
                                          m_sysTarget))
                    return code;
            }
            return 0;
        });
        return;
    }
    if (int code = WriteFully(m_temporary->Descriptor(), bytes.data(), bytes.size(), m_sysTarget))
        SaveFailure(code, "Cannot write " + m_shown);
    Replace();
}

std::string FileSave::StagedPath() {
    if (!InPlace())
        return m_temporary->Path();
    if (m_staged.empty()) {
        const std::string path = JoinPath(WorkDirectory(), "new");
        HeldFd fd(
            ::open(FileSystem::SystemName(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd.Get() < 0)
            SaveFailure(errno, "Cannot create " + path);
        m_staged = path;
    }
    return m_staged;
}

void FileSave::Commit() {
    if (!InPlace()) {
        Replace();
        return;
    }
    HeldFd staged(::open(FileSystem::SystemName(StagedPath()).c_str(), O_RDONLY | O_CLOEXEC));
    if (staged.Get() < 0)
        SaveFailure(errno, "Cannot read " + m_staged);
    Hash hash;
    uint64_t size = 0;
    if (int code = ForEachBlock(staged.Get(), [&](const uint8_t* data, size_t n, off_t) {
            hash.Add(data, n);
            size += n;
            return 0;
        }))
        SaveFailure(code, "Cannot read " + m_staged);
    WriteInPlace(size, hash.value, [&](int fd) {
        return ForEachBlock(staged.Get(), [&](const uint8_t* data, size_t n, off_t) {
            Step();
            return WriteFully(fd, data, n, m_sysTarget);
        });
    });
}

void FileSave::Replace() {
    // On the disk before it replaces the old file, so a crash leaves one of the two whole.
    if (::fsync(m_temporary->Descriptor()) != 0)
        SaveFailure(errno, "Cannot write " + m_shown);
    if (::rename(m_temporary->SystemPath().c_str(), m_sysTarget.c_str()) != 0)
        SaveFailure(errno, "Cannot replace " + m_shown);
    m_temporary->Release();
    SyncFolderOf(m_sysTarget);
    RetireKeptCopies(m_sysTarget, m_workDir);
}

void FileSave::WriteRecord(const std::string& text) {
    const std::string sysDir = FileSystem::SystemName(WorkDirectory());
    const std::string draft = JoinPath(sysDir, kRecordDraft);
    HeldFd fd(::open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    int code = fd.Get() < 0 ? errno : 0;
    if (!code)
        code = PutAt(fd.Get(), reinterpret_cast<const uint8_t*>(text.data()), text.size(), 0);
    if (!code && ::fsync(fd.Get()) != 0)
        code = errno;
    Step();
    // Renamed whole and the folder synced: the next start finds a complete record or none.
    if (!code && ::rename(draft.c_str(), JoinPath(sysDir, kSaveRecordName).c_str()) != 0)
        code = errno;
    if (!code)
        code = SyncFolder(sysDir);
    if (code)
        SaveFailure(code, "Cannot record the save of " + m_shown + " in " + m_workDir);
    Step();
}

void FileSave::DropRecord() {
    const std::string sysDir = FileSystem::SystemName(m_workDir);
    ::unlink(JoinPath(sysDir, kSaveRecordName).c_str());
    SyncFolder(sysDir);
    Step();
}

void FileSave::WriteInPlace(uint64_t newSize, uint64_t newHash, const std::function<int(int fd)>& fill) {
    SaveRecord record;
    record.existed = m_existed;
    record.newSize = newSize;
    record.newHash = newHash;
    record.sysTarget = m_sysTarget;
    if (!m_existed) {
        // Recorded before the file is made: the next start removes what a crash left part-written.
        WriteRecord(record.Text());
        HeldFd fd(::open(m_sysTarget.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_mode));
        if (fd.Get() < 0) {
            const int code = errno;
            DropRecord();
            SaveFailure(code, "Cannot create " + m_shown);
        }
        Step();
        int code = fill(fd.Get());
        if (!code && ::fsync(fd.Get()) != 0)
            code = errno;
        if (!code)
            code = SyncFolderOf(m_sysTarget);
        if (code) {
            fd.Close();
            ::unlink(m_sysTarget.c_str());
            SyncFolderOf(m_sysTarget);
            DropRecord();
            SaveFailure(code, "Cannot write " + m_shown);
        }
        DropRecord();
        RetireKeptCopies(m_sysTarget, m_workDir);
        return;
    }

    const int fd = TargetDescriptor();
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        SaveFailure(errno, "Cannot read " + m_shown);
    record.inode = st.st_ino;
    record.oldSize = static_cast<uint64_t>(st.st_size);
    // The old bytes go on the disk first, where a failure or the next start puts them back from.
    const std::string oldPath = JoinPath(WorkDirectory(), kOld);
    HeldFd kept(::open(FileSystem::SystemName(oldPath).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (kept.Get() < 0)
        SaveFailure(errno, "Cannot create " + oldPath);
    int code = ForEachBlock(fd, [&](const uint8_t* data, size_t size, off_t offset) {
        Step();
        return PutAt(kept.Get(), data, size, offset);
    });
    if (!code && ::fsync(kept.Get()) != 0)
        code = errno;
    if (code)
        SaveFailure(code, "Cannot keep the old contents of " + m_shown + " in " + oldPath);
    WriteRecord(record.Text());

    code = ::ftruncate(fd, 0) == 0 ? 0 : errno;
    // The held descriptor writes from the start whatever was done through it before.
    if (!code && ::lseek(fd, 0, SEEK_SET) < 0)
        code = errno;
    Step();
    if (!code)
        code = fill(fd);
    if (!code && ::fsync(fd) != 0)
        code = errno;
    Step();
    if (!code) {
        DropRecord();
        RetireKeptCopies(m_sysTarget, m_workDir);
        return;
    }
    int back = ForEachBlock(kept.Get(), [&](const uint8_t* data, size_t size, off_t offset) {
        return PutAt(fd, data, size, offset);
    });
    if (!back && ::ftruncate(fd, st.st_size) != 0)
        back = errno;
    if (!back && ::fsync(fd) != 0)
        back = errno;
    if (back) {
        // The kept copy is now the only whole one: it stays, with its record, for the next start.
        m_keep = true;
        throw SystemError(code, "Cannot write " + m_shown + ": " + ErrnoText(code) +
                                    "; its old contents could not be put back (" + ErrnoText(back) +
                                    ") and are kept in " + oldPath);
    }
    DropRecord();
    SaveFailure(code, "Cannot write " + m_shown);
}

int FileSave::TargetDescriptor() {
    if (m_targetFd < 0) {
        m_targetFd = ::open(m_sysTarget.c_str(), O_RDWR | O_CLOEXEC);
        if (m_targetFd < 0)
            SaveFailure(errno, "Cannot write " + m_shown);
    }
    return m_targetFd;
}

void FileSave::LockRanges(const std::vector<ByteRange>& ranges) {
    // Nobody holds a lock on a file that is not there yet.
    if (!m_existed)
        return;
    const int fd = TargetDescriptor();
    for (const ByteRange& range : ranges) {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = static_cast<off_t>(range.start);
        lock.l_len = static_cast<off_t>(range.length);
        if (::fcntl(fd, F_SETLK, &lock) == 0)
            continue;
        if (errno == EAGAIN || errno == EACCES)
            throw SystemError(EBUSY, "Cannot write " + m_shown + ": it is in use by another program");
        SaveFailure(errno, "Cannot lock " + m_shown);
    }
}

const std::string& FileSave::WorkDirectory() {
    if (m_workDir.empty()) {
        m_workLock = std::make_unique<WorkFileLock>();
        const std::string dir = ClaimWorkFile("keep%d", *m_workLock);
        if (dir.empty())
            SaveFailure(EBUSY, "Cannot claim a work directory in " + UserDataDir());
        FileSystem::MakeDirectories(dir);
        // The directory itself must outlast a power cut as much as what it will hold.
        SyncFolderOf(FileSystem::SystemName(dir));
        m_workDir = dir;
    }
    return m_workDir;
}

namespace {

// Brings the target of an interrupted save back to a whole state: the new bytes where they were
// written whole, else the old ones. `text` tells the user what was done; false when the kept copy
// must stay, the only whole one.
bool Settle(const SaveRecord& record, const std::string& dir, std::string& text) {
    const std::string shown = Shown(record.sysTarget);
    HeldFd fd(::open(record.sysTarget.c_str(), O_RDWR | O_CLOEXEC));
    const int openError = fd.Get() < 0 ? errno : 0;
    if (openError && openError != ENOENT) {
        text = Format(
            "Quorvance stopped while it saved %s, and cannot mend the file now: %s. %s", shown.c_str(),
            ErrnoText(openError).c_str(),
            record.existed
                ? ("Its contents from before that save are kept in " + JoinPath(dir, kOld) + ".").c_str()
                : "");
        return false;
    }
    struct stat st {};
    const bool present = fd.Get() >= 0 && ::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode);
    const bool same = present && (!record.existed || static_cast<uint64_t>(st.st_ino) == record.inode);
    if (same && static_cast<uint64_t>(st.st_size) == record.newSize) {
        Hash hash;
        int code = ForEachBlock(fd.Get(), [&](const uint8_t* data, size_t size, off_t) {
            hash.Add(data, size);
            return 0;
        });
        if (!code && hash.value == record.newHash && ::fsync(fd.Get()) == 0) {
            text = Format("Quorvance stopped while it saved %s, after the file was written whole. The file "
                          "holds what was saved.",
                          shown.c_str());
            return true;
        }
    }
    if (!record.existed) {
        if (present) {
            fd.Close();
            if (::unlink(record.sysTarget.c_str()) != 0 && errno != ENOENT) {
                text =
                    Format("Quorvance stopped while it made %s, and the part-written file cannot be removed: "
                           "%s.",
                           shown.c_str(), ErrnoText(errno).c_str());
                return false;
            }
            SyncFolderOf(record.sysTarget);
        }
        text =
            Format("Quorvance stopped while it made %s, before the file was written whole. The file was not "
                   "made.",
                   shown.c_str());
        return true;
    }
    const std::string oldPath = JoinPath(dir, kOld);
    if (!same) {
        text =
            Format("Quorvance stopped while it saved %s, and the file has changed since. Its contents from "
                   "before that save are kept in %s.",
                   shown.c_str(), oldPath.c_str());
        return false;
    }
    HeldFd old(::open(FileSystem::SystemName(oldPath).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat oldSt {};
    int code = old.Get() < 0 || ::fstat(old.Get(), &oldSt) != 0 ? errno : 0;
    if (!code && static_cast<uint64_t>(oldSt.st_size) != record.oldSize)
        code = EIO;
    if (!code)
        code = ForEachBlock(old.Get(), [&](const uint8_t* data, size_t size, off_t offset) {
            return PutAt(fd.Get(), data, size, offset);
        });
    if (!code && ::ftruncate(fd.Get(), static_cast<off_t>(record.oldSize)) != 0)
        code = errno;
    if (!code && ::fsync(fd.Get()) != 0)
        code = errno;
    if (code) {
        text = Format("Quorvance stopped while it saved %s, and its old contents cannot be put back now: %s. "
                      "They are kept in %s.",
                      shown.c_str(), ErrnoText(code).c_str(), oldPath.c_str());
        return false;
    }
    text = Format("Quorvance stopped while it saved %s. The file was put back as it was before that save.",
                  shown.c_str());
    return true;
}

void RecoverSave(const std::string& dir, const std::function<void(const std::string&)>& tell) {
    WorkFileLock lock;
    // Held: a running copy is making this save.
    if (!lock.TryLock(dir + ".lock"))
        return;
    const std::string sysDir = FileSystem::SystemName(dir);
    const std::string sysRecord = JoinPath(sysDir, kSaveRecordName);
    struct stat st {};
    if (::stat(sysRecord.c_str(), &st) != 0) {
        // Without a record the target was never touched.
        FileSystem::TryRemoveTree(dir);
        lock.Unlock(true);
        return;
    }
    SaveRecord record;
    std::string text;
    bool settled = false;
    if (record.Parse(ReadSmallFile(sysRecord)))
        settled = Settle(record, dir, text);
    else
        text = "Quorvance stopped while it saved a file, and cannot read which one. The file's contents from "
               "before that save are kept in " +
               JoinPath(dir, kOld) + ".";
    // Told before the copy goes: a crash in between tells again rather than never.
    tell(text);
    if (!settled)
        return;
    ::unlink(sysRecord.c_str());
    SyncFolder(sysDir);
    FileSystem::TryRemoveTree(dir);
    lock.Unlock(true);
}

} // namespace

void RecoverInterruptedSaves(const std::function<void(const std::string&)>& tell) {
    std::vector<std::string> dirs;
    try {
        dirs = KeepDirectories();
    } catch (...) {
        return;
    }
    for (const std::string& dir : dirs) {
        try {
            RecoverSave(dir, tell);
        } catch (const SystemError&) {
            // Left for the next start.
        }
    }
}

} // namespace platform::core

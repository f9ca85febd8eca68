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
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::core {

namespace {

// In a save's work directory: the old bytes, and the record that says the target may be touched.
const char kOld[] = "old";
// The staged new bytes of a writer that makes its own file (FileSave::StagedPath).
const char kNew[] = "new";
const char kRecordDraft[] = "record.new";
// Marks in the work directory: the user was told about the kept copy; the old bytes are being put
// back, so the target may hold part of them.
const char kTold[] = "told";
const char kRestoring[] = "restoring";
constexpr size_t kBlock = 256 * 1024;
// What the record proves a cut write by: a write stopped by a kill ends on a page of the file.
constexpr size_t kPage = 4096;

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
    int Release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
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

// Makes an empty mark file in a work directory, on the disk once this returns 0.
int Mark(const std::string& sysDir, const char* name) {
    HeldFd fd(::open(JoinPath(sysDir, name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    if (fd.Get() < 0)
        return errno;
    return SyncFolder(sysDir);
}

// Puts the kept old bytes back into the target: cut to nothing first, then written from the start,
// so that until it is done the target holds a part of the old bytes, which the mark in the work
// directory lets the next start take for what this left. The errno of the first failure, or 0.
int PutBack(int fd, int oldFd, const std::string& sysDir) {
    int code = Mark(sysDir, kRestoring);
    if (!code && ::ftruncate(fd, 0) != 0)
        code = errno;
    Step();
    if (!code)
        code = ForEachBlock(oldFd, [&](const uint8_t* data, size_t size, off_t offset) {
            Step();
            return PutAt(fd, data, size, offset);
        });
    if (!code && ::fsync(fd) != 0)
        code = errno;
    return code;
}

// A page's or a file's fingerprint (FNV-1a, 64 bits): tells the bytes a save wrote from others.
struct Hash {
    uint64_t value = 14695981039346656037ull;
    void Add(const uint8_t* data, size_t size) {
        for (size_t i = 0; i < size; ++i)
            value = (value ^ data[i]) * 1099511628211ull;
    }
};

// The hashes of each page of bytes handed over in order, in pieces of any size.
class PageHashes {
public:
    void Add(const uint8_t* data, size_t size) {
        while (size) {
            const size_t n = std::min(size, kPage - m_filled);
            m_page.Add(data, n);
            m_filled += n;
            data += n;
            size -= n;
            if (m_filled == kPage)
                Close();
        }
    }
    std::vector<uint64_t> Take() {
        if (m_filled)
            Close();
        return std::move(m_hashes);
    }

private:
    void Close() {
        m_hashes.push_back(m_page.value);
        m_page = Hash();
        m_filled = 0;
    }
    Hash m_page;
    size_t m_filled = 0;
    std::vector<uint64_t> m_hashes;
};

// What the next start needs to prove what the target holds and to finish or undo an in-place save:
// written whole before the target is touched, removed once the target holds the new bytes on disk
// or the old ones again.
struct SaveRecord {
    bool existed = false;
    // The file the save wrote into; 0 for a new file not made yet.
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t oldSize = 0;
    uint64_t oldHash = 0;
    uint64_t newSize = 0;
    std::vector<uint64_t> newPages;
    std::string sysTarget;

    std::string Text() const {
        std::string text =
            Format("quorvance-save 2 %d %llu %llu %llu %llu %llu %zu %zu\n", existed ? 1 : 0,
                   static_cast<unsigned long long>(device), static_cast<unsigned long long>(inode),
                   static_cast<unsigned long long>(oldSize), static_cast<unsigned long long>(oldHash),
                   static_cast<unsigned long long>(newSize), newPages.size(), sysTarget.size());
        for (uint64_t page : newPages)
            text += Format("%016llx", static_cast<unsigned long long>(page));
        // The name last and counted: a file name may hold any byte but '/' and NUL.
        return text + "\n" + sysTarget;
    }

    bool Parse(const std::string& text) {
        int flag = 0, used = 0;
        unsigned long long dev = 0, ino = 0, oldN = 0, oldH = 0, newN = 0;
        size_t pages = 0, length = 0;
        if (std::sscanf(text.c_str(), "quorvance-save 2 %d %llu %llu %llu %llu %llu %zu %zu\n%n", &flag, &dev,
                        &ino, &oldN, &oldH, &newN, &pages, &length, &used) != 8 ||
            used <= 0 || pages != (newN + kPage - 1) / kPage || length == 0 ||
            text.size() != static_cast<size_t>(used) + pages * 16 + 1 + length ||
            text[static_cast<size_t>(used) + pages * 16] != '\n')
            return false;
        newPages.resize(pages);
        for (size_t i = 0; i < pages; ++i) {
            const std::string hex = text.substr(static_cast<size_t>(used) + i * 16, 16);
            char* end = nullptr;
            newPages[i] = std::strtoull(hex.c_str(), &end, 16);
            if (end != hex.c_str() + 16)
                return false;
        }
        existed = flag != 0;
        device = dev;
        inode = ino;
        oldSize = oldN;
        oldHash = oldH;
        newSize = newN;
        sysTarget = text.substr(text.size() - length);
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

// A save of the file went through whole: what earlier saves of it kept, through whatever name or
// link, is now older than the file, and the next start must not put it back over this save. The
// file is known by its device and inode, which every name of it shares, and the record's name must
// still lead to what this save wrote (`sysSaved`): another file that took the inode number of a
// deleted one is not it.
void RetireKeptCopies(uint64_t device, uint64_t inode, const std::string& ownDir,
                      const std::string& sysSaved) {
    try {
        struct stat saved {};
        if (::stat(sysSaved.c_str(), &saved) != 0)
            return;
        for (const std::string& dir : KeepDirectories()) {
            if (dir == ownDir)
                continue;
            WorkFileLock lock;
            if (!lock.TryLock(dir + ".lock"))
                continue;
            const std::string sysRecord = JoinPath(FileSystem::SystemName(dir), kSaveRecordName);
            SaveRecord record;
            struct stat named {};
            if (!record.Parse(ReadSmallFile(sysRecord)) || record.inode == 0 || record.device != device ||
                record.inode != inode || ::stat(record.sysTarget.c_str(), &named) != 0 ||
                named.st_dev != saved.st_dev || named.st_ino != saved.st_ino)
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
    m_device = old.st_dev;
    m_inode = old.st_ino;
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
        PageHashes pages;
        pages.Add(bytes.data(), bytes.size());
        WriteInPlace(bytes.size(), pages.Take(), [&](int fd) {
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
        const std::string path = JoinPath(WorkDirectory(), kNew);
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
    PageHashes pages;
    uint64_t size = 0;
    if (int code = ForEachBlock(staged.Get(), [&](const uint8_t* data, size_t n, off_t) {
            pages.Add(data, n);
            size += n;
            return 0;
        }))
        SaveFailure(code, "Cannot read " + m_staged);
    WriteInPlace(size, pages.Take(), [&](int fd) {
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
    // The file this one replaced.
    if (m_existed)
        RetireKeptCopies(m_device, m_inode, m_workDir, m_sysTarget);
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

void FileSave::WriteInPlace(uint64_t newSize, std::vector<uint64_t> newPages,
                            const std::function<int(int fd)>& fill) {
    SaveRecord record;
    record.existed = m_existed;
    record.newSize = newSize;
    record.newPages = std::move(newPages);
    record.sysTarget = m_sysTarget;
    if (!m_existed) {
        // Recorded before the file is made: the next start removes what a crash left part-written.
        WriteRecord(record.Text());
        HeldFd fd(::open(m_sysTarget.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_mode));
        struct stat made {};
        int code = fd.Get() < 0 ? errno : ::fstat(fd.Get(), &made) != 0 ? errno : 0;
        if (code) {
            DropRecord();
            if (fd.Get() >= 0) {
                fd.Close();
                ::unlink(m_sysTarget.c_str());
            }
            SaveFailure(code, "Cannot create " + m_shown);
        }
        Step();
        // And again with the file made, which the next start then knows from another of that name.
        record.device = made.st_dev;
        record.inode = made.st_ino;
        WriteRecord(record.Text());
        code = fill(fd.Get());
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
        return;
    }

    const int fd = TargetDescriptor();
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        SaveFailure(errno, "Cannot read " + m_shown);
    record.device = st.st_dev;
    record.inode = st.st_ino;
    record.oldSize = static_cast<uint64_t>(st.st_size);
    // The old bytes go on the disk first, where a failure or the next start puts them back from.
    const std::string oldPath = JoinPath(WorkDirectory(), kOld);
    HeldFd kept(::open(FileSystem::SystemName(oldPath).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (kept.Get() < 0)
        SaveFailure(errno, "Cannot create " + oldPath);
    Hash oldHash;
    int code = ForEachBlock(fd, [&](const uint8_t* data, size_t size, off_t offset) {
        Step();
        oldHash.Add(data, size);
        return PutAt(kept.Get(), data, size, offset);
    });
    if (!code && ::fsync(kept.Get()) != 0)
        code = errno;
    if (code)
        SaveFailure(code, "Cannot keep the old contents of " + m_shown + " in " + oldPath);
    record.oldHash = oldHash.value;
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
        RetireKeptCopies(record.device, record.inode, m_workDir, m_sysTarget);
        return;
    }
    if (int back = PutBack(fd, kept.Get(), FileSystem::SystemName(m_workDir))) {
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

// What the target of an interrupted save holds, as far as the record and the kept copy prove it.
enum class Found {
    Old,   // the old bytes whole
    New,   // the new bytes whole
    Cut,   // what the save's cut write, or a put-back of the old bytes, left: part of them, from the start
    Other, // anything else: someone wrote the file since, or it is another file
};

// Reads the open target page by page against the record's hashes of the new bytes and against the
// kept old bytes (`oldFd`, -1: none). A page a power cut left unwritten reads as zeros.
Found Examine(int fd, const SaveRecord& record, int oldFd, bool restoring) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return Found::Other;
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (record.inode == 0)
        // Killed before the new file it made was recorded: it had no bytes yet.
        return size == 0 ? Found::Cut : Found::Other;
    if (static_cast<uint64_t>(st.st_dev) != record.device || static_cast<uint64_t>(st.st_ino) != record.inode)
        return Found::Other;
    bool newWhole = size == record.newSize, newPart = size <= record.newSize;
    bool oldWhole = oldFd >= 0 && size == record.oldSize,
         oldPart = restoring && oldFd >= 0 && size <= record.oldSize;
    std::vector<uint8_t> old(kPage);
    int code = ForEachBlock(fd, [&](const uint8_t* data, size_t n, off_t offset) {
        for (size_t at = 0; at < n; at += kPage) {
            const uint8_t* page = data + at;
            const size_t length = std::min(kPage, n - at);
            const uint64_t start = static_cast<uint64_t>(offset) + at;
            const size_t index = static_cast<size_t>(start / kPage);
            Hash hash;
            hash.Add(page, length);
            // A page of the new bytes, whole: the last one may be short.
            const bool isNew = index < record.newPages.size() &&
                               (length == kPage || start + length == record.newSize) &&
                               hash.value == record.newPages[index];
            const bool zero = std::all_of(page, page + length, [](uint8_t b) { return b == 0; });
            bool isOld = false;
            if ((oldWhole || oldPart) && start + length <= record.oldSize) {
                ssize_t got = ::pread(oldFd, old.data(), length, static_cast<off_t>(start));
                isOld = got == static_cast<ssize_t>(length) && std::equal(page, page + length, old.data());
            }
            newWhole = newWhole && isNew;
            newPart = newPart && (isNew || zero);
            oldWhole = oldWhole && isOld;
            oldPart = oldPart && (isOld || zero);
        }
        return newWhole || newPart || oldWhole || oldPart ? 0 : ECANCELED;
    });
    if (code && code != ECANCELED)
        return Found::Other;
    return newWhole ? Found::New : oldWhole ? Found::Old : newPart || oldPart ? Found::Cut : Found::Other;
}

// The kept old bytes, opened for reading once they prove whole (-1 with the reason otherwise).
int OpenKeptCopy(const std::string& oldPath, const SaveRecord& record, int& reason) {
    HeldFd old(::open(FileSystem::SystemName(oldPath).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    reason = old.Get() < 0 || ::fstat(old.Get(), &st) != 0 ? errno : 0;
    if (reason)
        return -1;
    Hash hash;
    reason = ForEachBlock(old.Get(), [&](const uint8_t* data, size_t size, off_t) {
        hash.Add(data, size);
        return 0;
    });
    if (!reason && (static_cast<uint64_t>(st.st_size) != record.oldSize || hash.value != record.oldHash))
        reason = EIO;
    return reason ? -1 : old.Release();
}

// Brings the target of an interrupted save back to a whole state where what it holds proves to be
// what the crash left: the new bytes where they were written whole, else the old ones. Anything else
// is left as it is. `text` tells the user what was done; false when the kept copy must stay.
bool Settle(const SaveRecord& record, const std::string& dir, bool restoring, std::string& text) {
    const std::string shown = Shown(record.sysTarget);
    const std::string oldPath = JoinPath(dir, kOld);
    const std::string keptIn = " Its contents from before that save are kept in " + oldPath + ".";
    const auto said = [&](const char* what, const std::string& more = {}) {
        text = Format(what, shown.c_str()) + more;
    };
    // For lack of room or permission: the kept copy stays and the next start tries again.
    const auto notNow = [&](int code) {
        said("Quorvance stopped while it saved %s, and cannot mend the file now: ",
             ErrnoText(code) + "." +
                 (record.existed ? keptIn + " The next start tries again." : std::string()));
        return false;
    };
    HeldFd fd(::open(record.sysTarget.c_str(), O_RDWR | O_CLOEXEC));
    const int openError = fd.Get() < 0 ? errno : 0;
    if (openError == ENOENT) {
        if (!record.existed) {
            said("Quorvance stopped while it made %s, before the file was written. The file was not made.");
            return true;
        }
        said("Quorvance stopped while it saved %s, and the file is no longer there.", keptIn);
        return false;
    }
    // Read only, it can still prove a file settled or someone else's.
    if (openError)
        fd.Reset(::open(record.sysTarget.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        return notNow(openError);
    int keptError = 0;
    HeldFd old(record.existed ? OpenKeptCopy(oldPath, record, keptError) : -1);
    switch (Examine(fd.Get(), record, old.Get(), restoring)) {
    case Found::New:
        if (::fsync(fd.Get()) != 0)
            return notNow(errno);
        said("Quorvance stopped while it saved %s, after the file was written whole. The file holds what was "
             "saved.");
        return true;
    case Found::Old:
        said("Quorvance stopped while it saved %s, before the file was changed. The file holds what it held "
             "before that save.");
        return true;
    case Found::Other:
        if (!record.existed) {
            said(
                "Quorvance stopped while it made %s. The file of that name now is not the one it was making, "
                "and was left as it is.");
            return true;
        }
        said(
            "Quorvance stopped while it saved %s, and the file has been written since: it was left as it is.",
            keptIn);
        return false;
    case Found::Cut:
        break;
    }
    if (openError || keptError)
        return notNow(openError ? openError : keptError);
    if (!record.existed) {
        fd.Close();
        if (::unlink(record.sysTarget.c_str()) != 0 && errno != ENOENT)
            return notNow(errno);
        SyncFolderOf(record.sysTarget);
        said("Quorvance stopped while it made %s, before the file was written whole. The file was not made.");
        return true;
    }
    if (int code = PutBack(fd.Get(), old.Get(), FileSystem::SystemName(dir)))
        return notNow(code);
    said("Quorvance stopped while it saved %s. The file was put back as it was before that save.");
    return true;
}

bool Exists(const std::string& sysPath) {
    struct stat st {};
    return ::lstat(sysPath.c_str(), &st) == 0;
}

void RecoverSave(const std::string& dir, const std::function<void(const std::string&)>& tell) {
    WorkFileLock lock;
    // Held: a running copy is making this save.
    if (!lock.TryLock(dir + ".lock"))
        return;
    const std::string sysDir = FileSystem::SystemName(dir);
    const std::string sysRecord = JoinPath(sysDir, kSaveRecordName);
    if (!Exists(sysRecord)) {
        // Without a record the target was never touched.
        FileSystem::TryRemoveTree(dir);
        lock.Unlock(true);
        return;
    }
    SaveRecord record;
    std::string text;
    bool settled = false;
    if (record.Parse(ReadSmallFile(sysRecord)))
        settled = Settle(record, dir, Exists(JoinPath(sysDir, kRestoring)), text);
    else
        text = "Quorvance stopped while it saved a file, and cannot read which one. The file's contents from "
               "before that save are kept in " +
               JoinPath(dir, kOld) + ".";
    if (!settled) {
        // Kept, and looked at again at every start: told once where, and only the old bytes stay.
        ::unlink(JoinPath(sysDir, kNew).c_str());
        if (!Exists(JoinPath(sysDir, kTold))) {
            tell(text);
            Mark(sysDir, kTold);
        }
        return;
    }
    // Told before the copy goes: a crash in between tells again rather than never.
    tell(text);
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

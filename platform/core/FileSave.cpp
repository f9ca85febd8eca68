#include "platform/core/FileSave.h"

#include "platform/core/Directories.h"
#include "platform/core/ExtendedAttributes.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SystemError.h"
#include "platform/core/WorkFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::core {

namespace {

// Old bytes up to this size are kept in memory while a file is written in place; a larger file's
// are copied into the work directory.
constexpr uint64_t kKeepInMemory = 8u << 20;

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
    std::vector<uint8_t> block(256 * 1024);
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

void SyncFolderOf(const std::string& sysPath) {
    const std::string dir = std::filesystem::path(sysPath).parent_path().string();
    HeldFd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0)
        ::fsync(fd.Get());
}

} // namespace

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
    if (!m_workDir.empty())
        FileSystem::TryRemoveTree(m_workDir);
    if (m_workLock)
        m_workLock->Unlock(true);
    if (m_targetFd >= 0)
        ::close(m_targetFd);
}

void FileSave::Write(const std::vector<uint8_t>& bytes) {
    auto fill = [&](int fd) { return WriteFully(fd, bytes.data(), bytes.size(), m_sysTarget); };
    if (InPlace()) {
        WriteInPlace(fill);
        return;
    }
    if (int code = fill(m_temporary->Descriptor()))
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
    WriteInPlace([&](int fd) {
        return ForEachBlock(staged.Get(), [&](const uint8_t* data, size_t size, off_t) {
            return WriteFully(fd, data, size, m_sysTarget);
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
}

void FileSave::WriteInPlace(const std::function<int(int fd)>& fill) {
    if (!m_existed) {
        HeldFd fd(::open(m_sysTarget.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_mode));
        if (fd.Get() < 0)
            SaveFailure(errno, "Cannot create " + m_shown);
        int code = fill(fd.Get());
        if (!code && ::fsync(fd.Get()) != 0)
            code = errno;
        if (code) {
            fd.Close();
            ::unlink(m_sysTarget.c_str());
            SaveFailure(code, "Cannot write " + m_shown);
        }
        SyncFolderOf(m_sysTarget);
        return;
    }

    const int fd = TargetDescriptor();
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        SaveFailure(errno, "Cannot read " + m_shown);
    // The old bytes first, where a failure can put them back from.
    std::vector<uint8_t> kept;
    HeldFd keptFile(-1);
    if (static_cast<uint64_t>(st.st_size) <= kKeepInMemory) {
        kept.reserve(static_cast<size_t>(st.st_size));
        if (int code = ForEachBlock(fd, [&](const uint8_t* data, size_t size, off_t) {
                kept.insert(kept.end(), data, data + size);
                return 0;
            }))
            SaveFailure(code, "Cannot read " + m_shown);
    } else {
        const std::string path = JoinPath(WorkDirectory(), "old");
        keptFile.Reset(
            ::open(FileSystem::SystemName(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (keptFile.Get() < 0)
            SaveFailure(errno, "Cannot create " + path);
        int code = ForEachBlock(fd, [&](const uint8_t* data, size_t size, off_t offset) {
            return PutAt(keptFile.Get(), data, size, offset);
        });
        if (!code && ::fsync(keptFile.Get()) != 0)
            code = errno;
        if (code)
            SaveFailure(code, "Cannot keep the old contents of " + m_shown + " in " + path);
    }

    int code = ::ftruncate(fd, 0) == 0 ? 0 : errno;
    // The held descriptor writes from the start whatever was done through it before.
    if (!code && ::lseek(fd, 0, SEEK_SET) < 0)
        code = errno;
    if (!code)
        code = fill(fd);
    if (!code && ::fsync(fd) != 0)
        code = errno;
    if (!code)
        return;
    int back = ::ftruncate(fd, 0) == 0 ? 0 : errno;
    if (!back && keptFile.Get() >= 0)
        back = ForEachBlock(keptFile.Get(), [&](const uint8_t* data, size_t size, off_t offset) {
            return PutAt(fd, data, size, offset);
        });
    else if (!back)
        back = PutAt(fd, kept.data(), kept.size(), 0);
    if (!back && ::fsync(fd) != 0)
        back = errno;
    if (back)
        throw SystemError(code, "Cannot write " + m_shown + ": " + ErrnoText(code) +
                                    "; its old contents could not be put back: " + ErrnoText(back));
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
        m_workDir = dir;
    }
    return m_workDir;
}

} // namespace platform::core

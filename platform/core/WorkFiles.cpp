#include "platform/core/WorkFiles.h"

#include "platform/core/Directories.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SystemError.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform::core {

namespace {

const char kLockSuffix[] = ".lock";
const char kSaveRecord[] = "save%d";
// The files the engine keeps beside a database, named after it.
const char* const kCompanions[] = {"-journal", "-wal", "-shm"};

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool StartsWith(const std::string& s, const std::string& head) {
    return s.compare(0, head.size(), head) == 0;
}

// Work files are model names like any other; the system sees their UTF-8 form.
std::string SysPath(const std::string& name) {
    return FileSystem::SystemName(name);
}

std::string Numbered(const char* pattern, int n) {
    std::string name = pattern;
    size_t at = name.find("%d");
    return at == std::string::npos ? name : name.replace(at, 2, std::to_string(n));
}

// A database and the files the engine keeps beside it.
void RemoveWithCompanions(const std::string& path) {
    std::error_code ec;
    fs::remove_all(SysPath(path), ec);
    for (const char* companion : kCompanions)
        fs::remove(SysPath(path + companion), ec);
}

// Only a name as a save makes it ("<target>.XXXXXX") is removed on a record's word.
bool IsSaveTemporary(const std::string& path) {
    std::string name = fs::path(path).filename().string();
    if (name.size() < 8 || name[name.size() - 7] != '.')
        return false;
    for (size_t i = name.size() - 6; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// The name of a save's temporary of the target's file name: the name, '.', six letters or digits.
bool IsTemporaryOf(const std::string& name, const std::string& targetName) {
    return name.size() == targetName.size() + 7 && StartsWith(name, targetName) && IsSaveTemporary(name);
}

std::string RandomSuffix() {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 generator{std::random_device{}() ^ (static_cast<uint64_t>(::getpid()) << 32)};
    std::string suffix(6, '0');
    for (char& c : suffix)
        c = alphabet[generator() % (sizeof alphabet - 1)];
    return suffix;
}

// What the open note file holds, from its start.
std::string ReadNoteText(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n > 0)
        text.assign(buffer, static_cast<size_t>(n));
    return text;
}

// The note of a record someone holds, read without taking the lock.
std::string ReadHeldNote(const std::string& lockPath) {
    int fd = ::open(SysPath(lockPath).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string text = ReadNoteText(fd);
    ::close(fd);
    return text;
}

// A save cut short whose kept copy the start-up's recovery has not settled yet.
bool HoldsSaveRecord(const std::string& path) {
    struct stat st {};
    return ::stat(SysPath(JoinPath(path, kSaveRecordName)).c_str(), &st) == 0;
}

// What a crashed holder of the name left behind, removed while its lock is held.
void RemoveLeftovers(const std::string& path, const WorkFileLock& lock) {
    std::string noted = lock.ReadNote();
    if (!noted.empty() && IsSaveTemporary(noted))
        RemoveWithCompanions(noted);
    RemoveWithCompanions(path);
}

bool NumberedName(const std::string& name, const std::string& head) {
    if (name.size() <= head.size() || !StartsWith(name, head))
        return false;
    for (size_t i = head.size(); i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// The work file an entry of the data directory belongs to, or empty for anything else there.
std::string OwnerOf(std::string entry) {
    if (EndsWith(entry, kLockSuffix))
        entry.resize(entry.size() - (sizeof kLockSuffix - 1));
    if (StartsWith(entry, "qvrecvr")) {
        for (const char* companion : kCompanions)
            if (EndsWith(entry, companion))
                entry.resize(entry.size() - std::char_traits<char>::length(companion));
        return EndsWith(entry, ".qdb") && NumberedName(entry.substr(0, entry.size() - 4), "qvrecvr")
                   ? entry
                   : std::string();
    }
    return NumberedName(entry, "Temp") || NumberedName(entry, "save") || NumberedName(entry, "keep")
               ? entry
               : std::string();
}

} // namespace

bool WorkFileLock::TryLock(const std::string& lockPath) {
    Unlock();
    for (;;) {
        int fd = ::open(SysPath(lockPath).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            SystemError::ThrowErrno("Cannot create " + lockPath);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return false;
            errno = error;
            SystemError::ThrowErrno("Cannot lock " + lockPath);
        }
        // The last holder may have removed the file between our open and our lock: then we hold
        // a file nobody else can find, and must lock the one that is there now.
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::stat(SysPath(lockPath).c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            m_fd = fd;
            m_path = lockPath;
            return true;
        }
        ::close(fd);
    }
}

void WorkFileLock::Unlock(bool removeFile) {
    if (m_fd < 0)
        return;
    if (removeFile)
        ::unlink(SysPath(m_path).c_str());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

void WorkFileLock::WriteNote(const std::string& text) {
    if (m_fd < 0)
        return;
    if (::ftruncate(m_fd, 0) != 0 ||
        ::pwrite(m_fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
        SystemError::ThrowErrno("Cannot write " + m_path);
}

std::string WorkFileLock::ReadNote() const {
    return m_fd < 0 ? std::string() : ReadNoteText(m_fd);
}

std::string ClaimWorkFile(const char* pattern, WorkFileLock& lock, int limit) {
    const std::string dir = FileSystem::FullPath(UserDataDir());
    for (int n = 0; n < limit; ++n) {
        std::string path = JoinPath(dir, Numbered(pattern, n));
        if (lock.TryLock(path + kLockSuffix)) {
            if (HoldsSaveRecord(path)) {
                lock.Unlock();
                continue;
            }
            RemoveLeftovers(path, lock);
            return path;
        }
    }
    return {};
}

PendingTemporary::PendingTemporary(const std::string& path) {
    // Without a record only the clean-up after a crash is lost: the save itself goes on.
    try {
        if (!ClaimWorkFile(kSaveRecord, m_lock).empty())
            m_lock.WriteNote(path);
    } catch (const SystemError&) {
        m_lock.Unlock(true);
    }
}

PendingTemporary::~PendingTemporary() {
    m_lock.Unlock(true);
}

SaveTemporary::SaveTemporary(const std::string& target, unsigned mode) {
    const std::string sysTarget = SysPath(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string suffix = "." + RandomSuffix();
        const std::string sysPath = sysTarget + suffix;
        struct stat st {};
        if (::lstat(sysPath.c_str(), &st) == 0)
            continue;
        // Recorded first: a crash between making the file and recording it would leave it unnamed.
        auto pending = std::make_unique<PendingTemporary>(target + suffix);
        int fd = ::open(sysPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            SystemError::ThrowErrno("Cannot create " + target + suffix);
        }
        ::fchmod(fd, static_cast<mode_t>(mode));
        // Just made, so nobody else holds it.
        ::flock(fd, LOCK_EX | LOCK_NB);
        m_pending = std::move(pending);
        m_path = target + suffix;
        m_sysPath = sysPath;
        m_fd = fd;
        m_owned = true;
        return;
    }
    throw SystemError(EEXIST, "Cannot create a temporary beside " + target);
}

SaveTemporary::~SaveTemporary() {
    if (m_owned) {
        ::unlink(m_sysPath.c_str());
        // A copy the disk could not hold leaves the engine's journal beside the temporary.
        for (const char* companion : kCompanions)
            ::unlink((m_sysPath + companion).c_str());
    }
    if (m_fd >= 0)
        ::close(m_fd);
    // The record goes last, after the file it names.
}

void RemoveSaveLeftovers(const std::string& target) {
    try {
        const std::string full = FileSystem::FullPath(target);
        const std::string dir = FileSystem::Directory(full);
        const std::string targetName = FileSystem::FileName(full);
        auto isOurs = [&](const std::string& path) {
            return FileSystem::Directory(path) == dir &&
                   IsTemporaryOf(FileSystem::FileName(path), targetName);
        };
        // Records of saves: a held one names a running save's temporary; one nobody holds is a
        // crashed save's, whose temporary beside this target goes with it.
        std::set<std::string> running;
        const std::string data = UserDataDir();
        std::error_code ec;
        for (fs::directory_iterator it(SysPath(data), ec), end; !ec && it != end; it.increment(ec)) {
            std::string name;
            if (!FileSystem::ModelName(it->path().filename().string(), name) ||
                !EndsWith(name, kLockSuffix) ||
                !NumberedName(name.substr(0, name.size() - (sizeof kLockSuffix - 1)), "save"))
                continue;
            const std::string lockPath = JoinPath(data, name);
            WorkFileLock lock;
            if (!lock.TryLock(lockPath)) {
                running.insert(ReadHeldNote(lockPath));
                continue;
            }
            const std::string noted = lock.ReadNote();
            if (noted.empty() || isOurs(noted)) {
                if (!noted.empty())
                    RemoveWithCompanions(noted);
                lock.Unlock(true);
            }
        }
        for (fs::directory_iterator it(SysPath(dir), ec), end; !ec && it != end; it.increment(ec)) {
            std::string name;
            if (!FileSystem::ModelName(it->path().filename().string(), name) ||
                !IsTemporaryOf(name, targetName))
                continue;
            const std::string path = JoinPath(dir, name);
            if (running.count(path))
                continue;
            // Only an empty regular file: anything with contents that no record names is left alone.
            int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                continue;
            struct stat held {
            }, named{};
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
                held.st_size == 0 && ::lstat(it->path().c_str(), &named) == 0 &&
                named.st_ino == held.st_ino && named.st_dev == held.st_dev)
                ::unlink(it->path().c_str());
            ::close(fd);
        }
    } catch (...) {
        // A clean-up only: the next save or start tries again.
    }
}

void RemoveStaleWorkFiles() {
    const std::string dir = UserDataDir();
    std::set<std::string> owners;
    std::error_code ec;
    for (fs::directory_iterator it(SysPath(dir), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name;
        if (!FileSystem::ModelName(it->path().filename().string(), name))
            continue;
        std::string owner = OwnerOf(name);
        if (!owner.empty())
            owners.insert(owner);
    }
    for (const std::string& owner : owners) {
        std::string path = JoinPath(dir, owner);
        WorkFileLock lock;
        try {
            if (!lock.TryLock(path + kLockSuffix) || HoldsSaveRecord(path))
                continue;
            RemoveLeftovers(path, lock);
        } catch (const SystemError&) {
            // Left for the next start.
        }
        lock.Unlock(true);
    }
}

} // namespace platform::core

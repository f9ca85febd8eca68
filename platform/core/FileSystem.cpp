/*
 * Carries out file operations for callers that name files in code page 1252, turning each name
 * into the system's UTF-8 form just before the system call and names read back from the system
 * into 1252. Operations come in two styles: some raise SystemError with the caller's own name and
 * the system's reason, while the Try forms and the queries answer with a bool. Saving whole
 * contents first follows links to the real file and then hands the bytes to FileSave, except for
 * devices and pipes. The one piece of shared state is the test fault, kept behind a mutex and
 * looked up by system name.
 */
#include "platform/core/FileSystem.h"

#include "platform/core/FileSave.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform::core {

namespace {

[[noreturn]] void Fail(const std::error_code& ec, const std::string& what) {
    throw SystemError(ec.value(), what + ": " + ec.message());
}

[[noreturn]] void FailErrno(int code, const std::string& what) {
    throw SystemError(code, what + ": " + ErrnoText(code));
}

// Folds A to Z only, whatever the locale, so accented 1252 letters match only in the same case.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the latest '*' is remembered; on a mismatch it swallows one more character and matching
// restarts after it. With "a*c" and "abcc", the star first takes "b", c meets c, the pattern ends
// too early, so the star takes "bc" and the last c matches.
bool Match(const char* p, const char* n) {
    // Iterative match with one backtrack point: linear enough for file names.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n) {
        if (*p == '*') {
            star = p++;
            resume = n;
        } else if (*p && (*p == '?' || Lower(*p) == Lower(*n))) {
            ++p;
            ++n;
        } else if (star) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may only be stars, which match nothing.
    while (*p == '*')
        ++p;
    return *p == '\0';
}

// ASCII bytes are the same in 1252 and UTF-8, so names that pass this test need no conversion
// either way.
bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The system's path for a model name.
fs::path Sys(const std::string& name) {
    return fs::path(FileSystem::SystemName(name));
}

// A model name for one that came from the system; what 1252 cannot hold shows as '?'.
std::string Model(const std::string& systemName) {
    std::string name;
    return FileSystem::ModelName(systemName, name) ? name : Utf8ToCp1252(systemName);
}

struct Fault {
    // Atomic so that the usual case, no fault set, is answered without taking the lock; the other
    // fields are read and written only under it.
    std::atomic<bool> on{false};
    std::mutex lock;
    std::string prefix;
    int error = 0;
    bool reads = false;
};

Fault& CurrentFault() {
    static Fault fault;
    return fault;
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }
    // Gives up ownership, so the destructor will not close the descriptor a second time, when its
    // number may already belong to another file.
    int Release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

} // namespace

std::string FileSystem::SystemName(std::string_view name) {
    return IsAscii(name) ? std::string(name) : Cp1252ToUtf8(name);
}

bool FileSystem::ModelName(std::string_view systemName, std::string& name) {
    if (IsAscii(systemName)) {
        name = std::string(systemName);
        return true;
    }
    return TryUtf8ToCp1252(systemName, name);
}

bool FileSystem::Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(Sys(path), ec);
}

bool FileSystem::IsDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(Sys(path), ec);
}

bool FileSystem::FileSize(const std::string& path, uint64_t& size) {
    struct stat st {};
    if (path.empty() || ::stat(SystemName(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
}

// A file that cannot be examined, such as a missing one, gives false and leaves `reason`
// untouched; otherwise `reason` gets the errno, or 0 when writing is allowed. The mode bits are
// tested before access() because a privileged user passes access() even on a file with no write
// bit.
bool FileSystem::IsReadOnly(const std::string& path, int* reason) {
    const std::string sys = SystemName(path);
    struct stat st {};
    if (path.empty() || ::stat(sys.c_str(), &st) != 0)
        return false;
    int why = 0;
    if (S_ISDIR(st.st_mode))
        why = EISDIR;
    else if ((st.st_mode & 0222) == 0)
        why = EACCES;
    else if (::access(sys.c_str(), W_OK) != 0)
        why = errno;
    if (reason)
        *reason = why;
    return why != 0;
}

void FileSystem::MakeDirectories(const std::string& path) {
    std::error_code ec;
    const fs::path sys = Sys(path);
    fs::create_directories(sys, ec);
    if (ec)
        Fail(ec, "Cannot create directory " + path);
    // Succeeds for a directory that is already there, but a file of that name must not pass for
    // one.
    if (!fs::is_directory(sys, ec))
        FailErrno(ENOTDIR, "Cannot create directory " + path);
}

void FileSystem::Remove(const std::string& path) {
    std::error_code ec;
    if (!fs::remove(Sys(path), ec)) {
        // The library reports a missing file as false without an error, so one is supplied here;
        // RemoveTree, by contrast, accepts a missing path.
        if (!ec)
            ec = std::make_error_code(std::errc::no_such_file_or_directory);
        Fail(ec, "Cannot remove " + path);
    }
}

void FileSystem::RemoveTree(const std::string& path) {
    std::error_code ec;
    fs::remove_all(Sys(path), ec);
    if (ec)
        Fail(ec, "Cannot remove " + path);
}

bool FileSystem::TryMakeDirectories(const std::string& path) {
    try {
        MakeDirectories(path);
        return true;
    } catch (const SystemError&) {
        return false;
    }
}

bool FileSystem::TryRemove(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::remove(Sys(path), ec);
}

bool FileSystem::TryRemoveTree(const std::string& path) {
    std::error_code ec;
    fs::remove_all(Sys(path), ec);
    return !ec;
}

bool FileSystem::TryRename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(Sys(from), Sys(to), ec);
    return !ec;
}

void FileSystem::Copy(const std::string& from, const std::string& to, bool overwrite) {
    std::error_code ec;
    const std::string sysFrom = SystemName(from), sysTo = SystemName(to);
    // Must come before the destination is opened: O_TRUNC on the same file, reached by another
    // name or a link, would empty the source.
    if (fs::exists(sysTo, ec) && fs::equivalent(sysFrom, sysTo, ec))
        FailErrno(EINVAL, "Cannot copy " + from + " onto itself");
    Fd in(::open(sysFrom.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0)
        FailErrno(errno, "Cannot open " + from);
    struct stat st {};
    // Opening a directory for reading succeeds, so it is refused here, before a destination is
    // created or truncated for it.
    if (::fstat(in.Get(), &st) == 0 && S_ISDIR(st.st_mode))
        FailErrno(EISDIR, "Cannot copy " + from);
    // Without `overwrite`, O_EXCL makes the check for an existing file and its creation one step,
    // so a file that appears meanwhile is not overwritten.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (overwrite ? O_TRUNC : O_EXCL);
    Fd out(::open(sysTo.c_str(), flags, 0666));
    if (out.Get() < 0)
        FailErrno(errno, "Cannot create " + to);

    auto failAndClean = [&](int code, const std::string& what) {
        ::close(out.Release());
        ::unlink(sysTo.c_str());
        FailErrno(code, what);
    };
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        ssize_t n = ::read(in.Get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failAndClean(errno, "Cannot read " + from);
        }
        if (n == 0)
            break;
        if (int code = WriteFully(out.Get(), reinterpret_cast<const uint8_t*>(buffer.data()),
                                  static_cast<size_t>(n), sysTo))
            failAndClean(code, "Cannot write " + to);
    }
    // Some file systems report a failed write only at close, so its result counts. The descriptor
    // is released by then, and the close inside failAndClean gets -1, which does nothing.
    if (::close(out.Release()) != 0)
        failAndClean(errno, "Cannot write " + to);
}

void FileSystem::Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(Sys(from), Sys(to), ec);
    if (ec)
        Fail(ec, "Cannot rename " + from + " to " + to);
}

std::vector<uint8_t> FileSystem::ReadAll(const std::string& path) {
    Fd fd(::open(SystemName(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        FailErrno(errno, "Cannot open " + path);
    std::vector<uint8_t> bytes;
    uint8_t block[64 * 1024];
    // Reads until end of file rather than trusting a size taken beforehand, so a file that grows
    // or reports no size is still read to its end.
    for (;;) {
        ssize_t n = ::read(fd.Get(), block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            FailErrno(errno, "Cannot read " + path);
        if (n == 0)
            return bytes;
        bytes.insert(bytes.end(), block, block + n);
    }
}

void FileSystem::WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    // A link stays a link: the file it leads to is written.
    const std::string target = ResolvedPath(path);
    const std::string sysTarget = SystemName(target);
    struct stat st {};
    // Renaming a temporary over a device or pipe would replace it with a plain file. Directories
    // are left to FileSave, which raises the error for them.
    if (::stat(sysTarget.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        // A device or a pipe is written as it is.
        Fd fd(::open(sysTarget.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
        if (fd.Get() < 0)
            FailErrno(errno, "Cannot write " + path);
        if (int code = WriteFully(fd.Get(), bytes.data(), bytes.size(), sysTarget))
            FailErrno(code, "Cannot write " + path);
        return;
    }
    FileSave(target, path).Write(bytes);
}

// An error of 0 turns the fault off. The prefix is stored in system form because that is what the
// lookups are given.
void FileSystem::SetWriteFault(const std::string& prefix, int error, bool reads) {
    Fault& fault = CurrentFault();
    std::lock_guard<std::mutex> guard(fault.lock);
    fault.prefix = SystemName(prefix);
    fault.error = error;
    fault.reads = reads && error != 0;
    fault.on = error != 0;
}

int FileSystem::WriteFault(const std::string& systemName) {
    Fault& fault = CurrentFault();
    if (!fault.on)
        return 0;
    std::lock_guard<std::mutex> guard(fault.lock);
    // A plain prefix test on bytes: "/tmp/a" also hits "/tmp/ab", and an empty prefix hits every
    // name.
    return systemName.compare(0, fault.prefix.size(), fault.prefix) == 0 ? fault.error : 0;
}

int FileSystem::ReadFault(const std::string& systemName) {
    Fault& fault = CurrentFault();
    if (!fault.on)
        return 0;
    std::lock_guard<std::mutex> guard(fault.lock);
    return fault.reads && systemName.compare(0, fault.prefix.size(), fault.prefix) == 0 ? fault.error : 0;
}

// A directory that cannot be opened gives an empty list, and an error midway ends the list with
// what was found so far. Links count as what they lead to.
std::vector<std::string> FileSystem::List(const std::string& dir, const std::string& pattern, ListKind kind) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(Sys(dir), ec), end;
    if (ec)
        return names;
    bool all = pattern == "*.*" || pattern == "*";
    for (; it != end; it.increment(ec)) {
        if (ec)
            break;
        std::error_code typeEc;
        bool isDir = it->is_directory(typeEc);
        if ((kind == ListKind::Files && isDir) || (kind == ListKind::Directories && !isDir))
            continue;
        std::string name;
        // A name that 1252 cannot hold is left out, since no model name could open it again.
        if (!ModelName(it->path().filename().native(), name))
            continue;
        if (all || MatchWildcard(pattern, name))
            names.push_back(std::move(name));
    }
    // The system returns entries in no fixed order; sorting by bytes makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool FileSystem::MatchWildcard(const std::string& pattern, const std::string& name) {
    // Matches names without a dot too, such as "README", which Match would refuse because it needs
    // the dot.
    if (pattern == "*.*")
        return true;
    return Match(pattern.c_str(), name.c_str());
}

std::string FileSystem::FullPath(const std::string& path) {
    // Joined and normalised as bytes: '/' and '.' are the same in both forms of a name.
    fs::path p(path.empty() ? std::string(".") : path);
    if (p.is_relative())
        p = fs::path(CurrentDirectory()) / p;
    // Works on the text alone, so the path need not exist and links are not followed: "/a/b/../c/"
    // becomes "/a/c/", and the loop below then drops the final slash but keeps a lone "/".
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// Follows links in the last component only; links among the parent folders stay in the result. A
// link to a missing file gives that file's name, while a chain that is too long, an unreadable
// link or a target 1252 cannot hold gives the unresolved full path.
std::string FileSystem::ResolvedPath(const std::string& path) {
    const std::string full = FullPath(path);
    fs::path current(SystemName(full));
    // As many links as the system itself follows.
    for (int hop = 0;; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(current, ec))
            break;
        fs::path next = fs::read_symlink(current, ec);
        if (ec || hop == 40)
            return full;
        // A relative link counts from the folder holding it: "/a/link" leading to "../b/f" gives
        // "/a/../b/f", which FullPath reduces to "/b/f".
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    std::string resolved;
    if (!ModelName(current.string(), resolved))
        return full;
    return FullPath(resolved);
}

std::string FileSystem::Directory(const std::string& path) {
    return fs::path(path).parent_path().string();
}

std::string FileSystem::FileName(const std::string& path) {
    return fs::path(path).filename().string();
}

std::string FileSystem::BaseName(const std::string& path) {
    return fs::path(path).stem().string();
}

std::string FileSystem::Extension(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    // Drops the dot: "a.tar.gz" gives "gz", while "a." and ".profile" both give an empty string.
    return ext.empty() ? ext : ext.substr(1);
}

std::string FileSystem::CurrentDirectory() {
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    return ec ? std::string(".") : Model(p.native());
}

bool FileSystem::SetCurrentDirectory(const std::string& path) {
    return ::chdir(SystemName(path).c_str()) == 0;
}

} // namespace platform::core

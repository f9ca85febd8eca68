#include "platform/core/FileSave.h"

#include "platform/core/Directories.h"
#include "platform/core/ExtendedAttributes.h"
#include "platform/core/FileSystem.h"
#include "platform/core/FolderMount.h"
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
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::core {

namespace {

// In a save's work directory: the old bytes, and the record that says the target may be touched.
const char kOld[] = "old";
// The staged new bytes of a writer that makes its own file (FileSave::StagedPath).
const char kNew[] = "new";
const char kRecordDraft[] = "record.new";
// A mark in the work directory: the user was told where the kept copy lies, and why it stays. It holds
// kLeft once the start found the file moved on after the save: the copy then stays for the user and
// never goes back into the file. While the start looks again it holds kAway where the file or its
// disk was not there, kCannot where the file was there but its copy could not go back (no room, no
// permission, a disk mounted read-only): a change from one to the other is told too. Earlier
// versions wrote kAway for both, so a copy they told of that cannot go back now is told of once more;
// they left the mark empty for every copy they kept, one found written since too, beside a record
// without a sequence: that copy counts as left.
const char kTold[] = "told";
const char kLeft[] = "left";
const char kAway[] = "wait";
const char kCannot[] = "cannot";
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

// Makes a mark file holding `text` in a work directory, on the disk once this returns 0.
int Mark(const std::string& sysDir, const char* name, const std::string& text = {}) {
    HeldFd fd(::open(JoinPath(sysDir, name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd.Get() < 0)
        return errno;
    int code = PutAt(fd.Get(), reinterpret_cast<const uint8_t*>(text.data()), text.size(), 0);
    if (!code && !text.empty() && ::fsync(fd.Get()) != 0)
        code = errno;
    return code ? code : SyncFolder(sysDir);
}

// Writes the bytes over the file at `offset` (page aligned), meeting the write fault a test set for
// `faultName` (none when empty). A write that stops inside a page (a size limit, a full disk) puts
// back what it changed there: every page then holds what it held or what was written, which is what
// the next start proves the file by. The errno of the first failure, or 0.
int Overwrite(int fd, const uint8_t* data, size_t size, off_t offset, const std::string& faultName) {
    std::vector<uint8_t> was(std::min(size, kBlock));
    for (size_t done = 0; done < size;) {
        if (int fault = faultName.empty() ? 0 : FileSystem::WriteFault(faultName))
            return fault;
        const size_t length = std::min(kBlock, size - done);
        const off_t at = offset + static_cast<off_t>(done);
        const ssize_t had = ::pread(fd, was.data(), length, at);
        const ssize_t n = had < 0 ? -1 : ::pwrite(fd, data + done, length, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        const size_t written = static_cast<size_t>(n), torn = static_cast<size_t>(at + n) % kPage;
        if (written == length || (written > 0 && torn == 0)) {
            // Whole, or short on a page: the next write says why.
            done += written;
            continue;
        }
        const size_t from = written - torn, existed = static_cast<size_t>(had);
        if (existed > from)
            PutAt(fd, was.data() + from, std::min(written, existed) - from, at + static_cast<off_t>(from));
        if (written > existed && ::ftruncate(fd, at + static_cast<off_t>(std::max(existed, from))) != 0)
            return errno;
        return ENOSPC;
    }
    return 0;
}

// Puts the kept old bytes back into the target: written over it from the start, then cut to their
// size. Every page on the way holds what it held or the old bytes, so a start killed in it leaves
// what the next start proves as this save's again. The errno of the first failure, or 0.
int PutBack(int fd, int oldFd, uint64_t oldSize) {
    Step();
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    // The old bytes' last page goes in with zeros after them up to its end, where the file goes on
    // past them: until the cut, it holds the old bytes and zeros, never old bytes and new.
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    const uint64_t padded = std::min(size, (oldSize + kPage - 1) / kPage * kPage);
    std::vector<uint8_t> last;
    int code = ForEachBlock(oldFd, [&](const uint8_t* data, size_t n, off_t offset) {
        Step();
        const uint64_t end = static_cast<uint64_t>(offset) + n;
        if (end == oldSize && padded > end) {
            last.assign(data, data + n);
            last.resize(static_cast<size_t>(padded - static_cast<uint64_t>(offset)));
            data = last.data();
            n = last.size();
        }
        return Overwrite(fd, data, n, offset, {});
    });
    // The old bytes all in, the file not yet cut to them.
    Step();
    if (!code && ::ftruncate(fd, static_cast<off_t>(oldSize)) != 0)
        code = errno;
    Step();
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

// The folder that a file the system names lies in.
std::string FolderOf(const std::string& sysPath) {
    const std::string folder = std::filesystem::path(sysPath).parent_path().string();
    return folder.empty() ? "." : folder;
}

// Whether a folder now lies where the record found it: at the same place of the same file system,
// known by what names it (FolderMount::serial) rather than by its device number, which a remount
// changes (a stick in another port, a share mounted again). Where nothing else names it, or where the
// record or the mount table does not say (a record of the previous version keeps only the device and
// whether the folder was a mount's root, which another stick or a lower mount there may be as well),
// the device number must be the same too. A record that says nothing of the folder proves nothing.
bool SameFileSystem(const FolderMount& was, const FolderMount& now) {
    if (was.Named() && now.Named())
        return was.type == now.type && was.serial == now.serial && was.path == now.path &&
               (!was.serial.empty() || was.device == now.device);
    if (was.kind == FolderMount::kUnknown || now.kind == FolderMount::kUnknown)
        return true;
    return was.kind == now.kind && was.device == now.device;
}

// A text as one word of a record's first line: a byte that is not printable, a space or a backslash
// as an octal escape, "-" for none.
std::string Word(const std::string& text) {
    if (text.empty())
        return "-";
    if (text == "-")
        return "\\055";
    std::string word;
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte > '~' || byte == '\\')
            word += Format("\\%03o", byte);
        else
            word += c;
    }
    return word;
}

bool FromWord(const std::string& word, std::string& text) {
    text.clear();
    if (word == "-")
        return true;
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '\\') {
            text += word[i];
            continue;
        }
        if (i + 3 >= word.size() || !octal(word[i + 1]) || !octal(word[i + 2]) || !octal(word[i + 3]))
            return false;
        text += static_cast<char>((word[i + 1] - '0') * 64 + (word[i + 2] - '0') * 8 + (word[i + 3] - '0'));
        i += 3;
    }
    return true;
}

// What the next start needs to prove what the target holds and to finish or undo an in-place save:
// written whole before the target is touched, removed once the target holds the new bytes on disk
// or the old ones again.
struct SaveRecord {
    // Records of earlier versions are read too, by a start after an update: 1 names no device and
    // proves only the new bytes whole (`newHash`); 1 and 2 hold no sequence; 1 to 3 say nothing of
    // the folder; 4 only how a new file's folder stood in the mount table, not on which file system.
    int format = 5;
    bool existed = false;
    // The file the save wrote into; 0 for a new file not made yet.
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t oldSize = 0;
    uint64_t oldHash = 0;
    uint64_t newSize = 0;
    uint64_t newHash = 0;
    // Orders the records of one file in this user's data directory: a save's is above every other.
    uint64_t sequence = 0;
    // The folder of the file, as the save found it (kind kUnknown: not recorded).
    FolderMount folder;
    std::vector<uint64_t> newPages;
    std::string sysTarget;

    std::string Text() const {
        std::string text = Format(
            "quorvance-save 5 %d %llu %llu %llu %llu %llu %llu %d %llu %s %s %s %zu %zu\n", existed ? 1 : 0,
            static_cast<unsigned long long>(device), static_cast<unsigned long long>(inode),
            static_cast<unsigned long long>(oldSize), static_cast<unsigned long long>(oldHash),
            static_cast<unsigned long long>(newSize), static_cast<unsigned long long>(sequence), folder.kind,
            static_cast<unsigned long long>(folder.device), Word(folder.type).c_str(),
            Word(folder.serial).c_str(), Word(folder.path).c_str(), newPages.size(), sysTarget.size());
        for (uint64_t page : newPages)
            text += Format("%016llx", static_cast<unsigned long long>(page));
        // The name last and counted: a file name may hold any byte but '/' and NUL.
        return text + "\n" + sysTarget;
    }

    bool Parse(const std::string& text) {
        const size_t line = text.find('\n');
        if (line == std::string::npos)
            return false;
        const std::string head = text.substr(0, line);
        int flag = 0, used = -1, kind = FolderMount::kUnknown;
        unsigned long long dev = 0, ino = 0, oldN = 0, oldH = 0, newN = 0, newH = 0, seq = 0, folderDev = 0;
        size_t pages = 0, length = 0;
        bool read = false;
        if (head.compare(0, 17, "quorvance-save 1 ") == 0) {
            read = std::sscanf(head.c_str(), "quorvance-save 1 %d %llu %llu %llu %llu %zu%n", &flag, &ino,
                               &oldN, &newN, &newH, &length, &used) == 6;
            format = 1;
        } else if (head.compare(0, 17, "quorvance-save 2 ") == 0) {
            read = std::sscanf(head.c_str(), "quorvance-save 2 %d %llu %llu %llu %llu %llu %zu %zu%n", &flag,
                               &dev, &ino, &oldN, &oldH, &newN, &pages, &length, &used) == 8;
            format = 2;
        } else if (head.compare(0, 17, "quorvance-save 3 ") == 0) {
            read = std::sscanf(head.c_str(), "quorvance-save 3 %d %llu %llu %llu %llu %llu %llu %zu %zu%n",
                               &flag, &dev, &ino, &oldN, &oldH, &newN, &seq, &pages, &length, &used) == 9;
            format = 3;
        } else if (head.compare(0, 17, "quorvance-save 4 ") == 0) {
            read = std::sscanf(head.c_str(),
                               "quorvance-save 4 %d %llu %llu %llu %llu %llu %llu %d %llu %zu %zu%n", &flag,
                               &dev, &ino, &oldN, &oldH, &newN, &seq, &kind, &folderDev, &pages, &length,
                               &used) == 11;
            format = 4;
        } else {
            // The folder's file system in three words before the counts.
            int words = -1;
            read =
                std::sscanf(head.c_str(), "quorvance-save 5 %d %llu %llu %llu %llu %llu %llu %d %llu %n",
                            &flag, &dev, &ino, &oldN, &oldH, &newN, &seq, &kind, &folderDev, &words) == 9 &&
                words > 0;
            std::istringstream rest(read ? head.substr(static_cast<size_t>(words)) : std::string());
            std::string type, serial, path, more;
            if (read && rest >> type >> serial >> path >> pages >> length && !(rest >> more) &&
                FromWord(type, folder.type) && FromWord(serial, folder.serial) && FromWord(path, folder.path))
                used = static_cast<int>(line);
            format = 5;
        }
        // Format 1 has the name right after its line, the others after a line of page hashes.
        const size_t body = line + 1, name = format == 1 ? body : body + pages * 16 + 1;
        if (!read || used != static_cast<int>(line) || length == 0 || kind < FolderMount::kUnknown ||
            kind > FolderMount::kMountRoot || (format > 1 && pages != (newN + kPage - 1) / kPage) ||
            text.size() != name + length || (format > 1 && text[name - 1] != '\n'))
            return false;
        newPages.resize(pages);
        for (size_t i = 0; i < pages; ++i) {
            const std::string hex = text.substr(body + i * 16, 16);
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
        newHash = newH;
        sequence = seq;
        folder.kind = kind;
        folder.device = folderDev;
        sysTarget = text.substr(name);
        return true;
    }
};

// Both records name one file: the same inode, on the same device or under the same name (a remount
// may have changed the device number since the older one was made).
bool SameFile(const SaveRecord& a, const SaveRecord& b) {
    return a.inode != 0 && a.inode == b.inode && (a.device == b.device || a.sysTarget == b.sysTarget);
}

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

// The records of the "keep%d" directories other than `ownDir`, as far as they can be read.
std::vector<SaveRecord> KeptRecords(const std::string& ownDir) {
    std::vector<SaveRecord> records;
    for (const std::string& dir : KeepDirectories()) {
        SaveRecord record;
        if (dir != ownDir &&
            record.Parse(ReadSmallFile(JoinPath(FileSystem::SystemName(dir), kSaveRecordName))))
            records.push_back(std::move(record));
    }
    return records;
}

// The sequence of a new record of the file: above those of this user's earlier records of it, which
// a kill or a file written since left, so that the start takes this save's first.
uint64_t NextSequence(const SaveRecord& record, const std::string& ownDir) {
    uint64_t next = 0;
    for (const SaveRecord& other : KeptRecords(ownDir))
        if (SameFile(other, record))
            next = std::max(next, other.sequence + 1);
    return next;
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
            // Records of the first format name no device.
            if (!record.Parse(ReadSmallFile(sysRecord)) || record.inode == 0 || record.inode != inode ||
                (record.format > 1 && record.device != device) ||
                ::stat(record.sysTarget.c_str(), &named) != 0 || named.st_dev != saved.st_dev ||
                named.st_ino != saved.st_ino)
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
        WriteInPlace(bytes.size(), pages.Take(), [&](const Put& put) {
            for (size_t done = 0; done < bytes.size(); done += kBlock) {
                Step();
                if (int code = put(bytes.data() + done, std::min(kBlock, bytes.size() - done), done))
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
    WriteInPlace(size, pages.Take(), [&](const Put& put) {
        return ForEachBlock(staged.Get(), [&](const uint8_t* data, size_t n, off_t offset) {
            Step();
            return put(data, n, static_cast<uint64_t>(offset));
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
                            const std::function<int(const Put& put)>& fill) {
    SaveRecord record;
    record.existed = m_existed;
    record.newSize = newSize;
    record.newPages = std::move(newPages);
    record.sysTarget = m_sysTarget;
    // Where the file lies, so that the next start knows its disk, stick or share from another one
    // mounted at the same place (nothing known where the folder cannot be read).
    ReadFolderMount(FolderOf(m_sysTarget), record.folder);
    // The new bytes go over the file from its start, and once the first block is in, the file is cut
    // to it: the file is never empty on the way, nor without a page of this save's, and no later
    // save's cut can pass for this one's.
    const auto putInto = [&](int fd) -> Put {
        return [this, fd, newSize](const uint8_t* data, size_t size, uint64_t offset) {
            int code = Overwrite(fd, data, size, static_cast<off_t>(offset), m_sysTarget);
            if (!code && offset == 0 && newSize > size && ::ftruncate(fd, static_cast<off_t>(size)) != 0)
                code = errno;
            return code;
        };
    };
    if (!m_existed) {
        // Recorded before the file is made: the next start removes what a crash left part-written,
        // once it finds the file's folder as it was (its file system mounted again).
        WriteRecord(record.Text());
        HeldFd fd(::open(m_sysTarget.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, m_mode));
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
        record.sequence = NextSequence(record, m_workDir);
        WriteRecord(record.Text());
        code = fill(putInto(fd.Get()));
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
    record.sequence = NextSequence(record, m_workDir);
    WriteRecord(record.Text());

    // A file that shrinks is cut to the new size first, so that no page holds new bytes and old.
    code = newSize < record.oldSize && ::ftruncate(fd, static_cast<off_t>(newSize)) != 0 ? errno : 0;
    Step();
    if (!code)
        code = fill(putInto(fd));
    if (!code && ::fsync(fd) != 0)
        code = errno;
    Step();
    if (!code) {
        DropRecord();
        RetireKeptCopies(record.device, record.inode, m_workDir, m_sysTarget);
        return;
    }
    if (int back = PutBack(fd, kept.Get(), record.oldSize)) {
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
    Old,      // the old bytes whole
    New,      // the new bytes whole
    Cut,      // only this save's bytes, new or old, part written: what the save or a put-back left
    Other,    // bytes that are not this save's: someone wrote the file since, or it is another file
    Unproven, // nothing that shows whose it is (nothing, or zeros), or a record too old to tell
};

// Reads the open target page by page against the record's hashes of the new bytes and against the
// kept old bytes (`oldFd`, -1: none). A page a power cut left unwritten reads as zeros, and proves
// nothing: a file of zeros, or an empty one, may be another save's cut as well as this one's.
Found Examine(int fd, const SaveRecord& record, int oldFd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return Found::Other;
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    // A record of the first format proves only the new bytes whole, by their hash.
    const bool first = record.format == 1;
    if (record.inode == 0 && !first)
        // Killed before the new file it made was recorded: it had no bytes yet.
        return size == 0 ? Found::Cut : Found::Other;
    // Not the device number, which a remount may change: the bytes prove the file.
    if (record.inode != 0 && static_cast<uint64_t>(st.st_ino) != record.inode)
        return Found::Other;
    bool newWhole = size == record.newSize, oldWhole = oldFd >= 0 && size == record.oldSize;
    bool mixed = !first && size <= std::max(record.oldSize, record.newSize), proven = false;
    Hash whole;
    std::vector<uint8_t> old(kPage);
    int code = ForEachBlock(fd, [&](const uint8_t* data, size_t n, off_t offset) {
        for (size_t at = 0; at < n; at += kPage) {
            const uint8_t* page = data + at;
            const size_t length = std::min(kPage, n - at);
            const uint64_t start = static_cast<uint64_t>(offset) + at;
            const size_t index = static_cast<size_t>(start / kPage);
            whole.Add(page, length);
            Hash hash;
            hash.Add(page, length);
            // A page of the new bytes, whole: the last one may be short.
            const bool isNew = index < record.newPages.size() &&
                               (length == kPage || start + length == record.newSize) &&
                               hash.value == record.newPages[index];
            const bool zero = std::all_of(page, page + length, [](uint8_t b) { return b == 0; });
            // The old bytes at their place, and zeros past their end.
            bool isOld = false;
            if (oldFd >= 0 && (oldWhole || mixed)) {
                const size_t kept =
                    start < record.oldSize
                        ? static_cast<size_t>(std::min<uint64_t>(length, record.oldSize - start))
                        : 0;
                const ssize_t got = kept ? ::pread(oldFd, old.data(), kept, static_cast<off_t>(start)) : 0;
                isOld = got == static_cast<ssize_t>(kept) && std::equal(page, page + kept, old.data()) &&
                        std::all_of(page + kept, page + length, [](uint8_t b) { return b == 0; });
            }
            newWhole = newWhole && (first || isNew);
            oldWhole = oldWhole && isOld;
            mixed = mixed && (isNew || isOld || zero);
            proven = proven || (!zero && (isNew || isOld));
        }
        return newWhole || oldWhole || mixed ? 0 : ECANCELED;
    });
    if (code && code != ECANCELED)
        return Found::Other;
    if (first)
        newWhole = newWhole && whole.value == record.newHash;
    if (newWhole)
        return Found::New;
    if (oldWhole)
        return Found::Old;
    if (!record.existed)
        // The file the save made: nobody's bytes but its own, or none yet.
        return mixed || size == 0 ? Found::Cut : Found::Other;
    if (first)
        return Found::Unproven;
    return !mixed ? Found::Other : proven ? Found::Cut : Found::Unproven;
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
    // Records of the first format hold no hash of the old bytes.
    if (!reason && (static_cast<uint64_t>(st.st_size) != record.oldSize ||
                    (record.format > 1 && hash.value != record.oldHash)))
        reason = EIO;
    return reason ? -1 : old.Release();
}

// What became of a kept copy at a start.
enum class Outcome {
    Settled, // the file is whole again: the copy goes
    Away,    // the file or its disk is not there: looked for again at the next start
    Waiting, // it could not be put back now: tried again at the next start
    Left,    // the file moved on after the save: the copy stays for the user and never goes back
};

// Brings the target of an interrupted save back to a whole state where what it holds proves to be
// what the crash left: the new bytes where they were written whole, else the old ones. Anything else
// is left as it is; so is a file a newer save of it found moved on (`mayWrite` false). `text` tells
// the user what was done.
Outcome Settle(const SaveRecord& record, const std::string& dir, bool mayWrite, std::string& text) {
    const std::string shown = Shown(record.sysTarget);
    const std::string oldPath = JoinPath(dir, kOld);
    const std::string keptIn = " Its contents from before that save are kept in " + oldPath + ".";
    const auto said = [&](const char* what, const std::string& more = {}) {
        text = Format(what, shown.c_str()) + more;
    };
    // For lack of room or permission, or on a disk mounted read-only: the kept copy stays and the
    // next start tries again.
    const auto notNow = [&](int code) {
        const std::string why = (code == EROFS ? "its disk is read-only" : ErrnoText(code)) + ".";
        if (record.existed)
            said("Quorvance stopped while it saved %s, and cannot mend the file now: ",
                 why + keptIn + " The next start tries again.");
        else
            said("Quorvance stopped while it made %s, and cannot remove what it wrote of it now: ",
                 why + " The new file may be cut short; nothing older was lost. The next start tries again.");
        return Outcome::Waiting;
    };
    const auto left = [&](const char* what) {
        said(what, keptIn);
        return Outcome::Left;
    };
    const char writtenSince[] =
        "Quorvance stopped while it saved %s, and the file has been written since: it was left as it is.";
    // The file's disk, stick or share is not mounted where it was: the file may come back with it.
    const auto away = [&] {
        if (record.existed)
            said("Quorvance stopped while it saved %s, and the disk or share it was on is not there now.",
                 keptIn + " The next start looks for it again.");
        else
            said("Quorvance stopped while it made %s, and the disk or share its folder was on is not there "
                 "now. The next start looks for it again.");
        return Outcome::Away;
    };
    FolderMount folder;
    HeldFd fd(::open(record.sysTarget.c_str(), O_RDWR | O_CLOEXEC));
    int openError = fd.Get() < 0 ? errno : 0;
    if (openError == ENOENT) {
        if (!record.existed) {
            // A file made under a folder that is not there now (a share or a stick not mounted yet),
            // or on a file system that is away (the folder there now is the one it was mounted on, or
            // another file system's mounted there), may come back cut. Made at all only once the
            // record names its inode or its file system.
            const int folderError = record.inode != 0 || record.folder.Named()
                                        ? ReadFolderMount(FolderOf(record.sysTarget), folder)
                                        : 0;
            if (folderError == ENOENT) {
                said("Quorvance stopped while it made %s, and its folder is not there now. The next start "
                     "looks for it again.");
                return Outcome::Away;
            }
            if (!folderError && !SameFileSystem(record.folder, folder))
                return away();
            said("Quorvance stopped while it made %s, before the file was written. The file was not made.");
            return Outcome::Settled;
        }
        // Proves nothing: its folder may be on a share or a stick not mounted yet.
        said("Quorvance stopped while it saved %s, and the file is not there now.",
             keptIn + " The next start looks for it again.");
        return Outcome::Away;
    }
    // A file under that name on another file system than the save's is not its file and proves
    // nothing of it: the save's may come back with its own.
    if (record.folder.Named() && ReadFolderMount(FolderOf(record.sysTarget), folder) == 0 &&
        !SameFileSystem(record.folder, folder))
        return away();
    // A write fault a test set meets the mend as it meets a save: a disk that takes no writes.
    if (!openError)
        openError = FileSystem::WriteFault(record.sysTarget);
    // Read only, it can still prove a file settled or someone else's.
    if (openError)
        fd.Reset(::open(record.sysTarget.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        return notNow(openError);
    int keptError = 0;
    HeldFd old(record.existed ? OpenKeptCopy(oldPath, record, keptError) : -1);
    switch (Examine(fd.Get(), record, old.Get())) {
    case Found::New:
        if (::fsync(fd.Get()) != 0)
            return notNow(errno);
        said("Quorvance stopped while it saved %s, after the file was written whole. The file holds what was "
             "saved.");
        return Outcome::Settled;
    case Found::Old:
        // A put-back killed before its sync left the old bytes whole, but not yet on the disk.
        if (::fsync(fd.Get()) != 0)
            return notNow(errno);
        said("Quorvance stopped while it saved %s, before the file was changed. The file holds what it held "
             "before that save.");
        return Outcome::Settled;
    case Found::Unproven:
        return left(
            "Quorvance stopped while it saved %s, and nothing in the file shows that it holds what that "
            "save left: it was left as it is.");
    case Found::Cut:
        if (mayWrite)
            break;
        [[fallthrough]];
    case Found::Other:
        if (!record.existed) {
            said(
                "Quorvance stopped while it made %s. The file of that name now is not the one it was making, "
                "and was left as it is.");
            return Outcome::Settled;
        }
        return left(writtenSince);
    }
    if (openError || keptError)
        return notNow(openError ? openError : keptError);
    if (!record.existed) {
        fd.Close();
        if (::unlink(record.sysTarget.c_str()) != 0 && errno != ENOENT)
            return notNow(errno);
        SyncFolderOf(record.sysTarget);
        said("Quorvance stopped while it made %s, before the file was written whole. The file was not made.");
        return Outcome::Settled;
    }
    if (int code = PutBack(fd.Get(), old.Get(), record.oldSize))
        return notNow(code);
    said("Quorvance stopped while it saved %s. The file was put back as it was before that save.");
    return Outcome::Settled;
}

bool Exists(const std::string& sysPath) {
    struct stat st {};
    return ::lstat(sysPath.c_str(), &st) == 0;
}

// A "keep%d" directory at a start, with the record of its save.
struct KeptSave {
    std::string dir;
    // Empty: a running copy holds the directory.
    std::unique_ptr<WorkFileLock> lock;
    bool read = false;
    SaveRecord record;
    Outcome outcome = Outcome::Waiting;
};

Outcome RecoverSave(KeptSave& save, bool mayWrite, const std::function<void(const std::string&)>& tell) {
    const std::string sysDir = FileSystem::SystemName(save.dir);
    const std::string sysRecord = JoinPath(sysDir, kSaveRecordName), sysTold = JoinPath(sysDir, kTold);
    const bool told = Exists(sysTold);
    const std::string mark = told ? ReadSmallFile(sysTold) : std::string();
    const bool leftBefore = told && (mark == kLeft || (mark.empty() && save.read && save.record.format < 3));
    std::string text;
    Outcome outcome = Outcome::Waiting;
    if (!save.read)
        text = "Quorvance stopped while it saved a file, and cannot read which one. The file's contents from "
               "before that save are kept in " +
               JoinPath(save.dir, kOld) + ".";
    else if (leftBefore)
        outcome = Outcome::Left;
    else
        outcome = Settle(save.record, save.dir, mayWrite, text);
    if (outcome != Outcome::Settled) {
        // Kept: told once where, once more where it stays for another reason, and once it comes to
        // stay for good; only the old bytes stay.
        ::unlink(JoinPath(sysDir, kNew).c_str());
        const char* why = outcome == Outcome::Left ? kLeft : outcome == Outcome::Away ? kAway : kCannot;
        if (!told || (!leftBefore && mark != why)) {
            tell(text);
            Mark(sysDir, kTold, why);
        }
        return outcome;
    }
    // Told before the copy goes: a crash in between tells again rather than never.
    tell(text);
    ::unlink(sysRecord.c_str());
    SyncFolder(sysDir);
    FileSystem::TryRemoveTree(save.dir);
    save.lock->Unlock(true);
    return outcome;
}

} // namespace

void RecoverInterruptedSaves(const std::function<void(const std::string&)>& tell) {
    std::vector<KeptSave> saves;
    try {
        for (const std::string& dir : KeepDirectories()) {
            KeptSave save;
            save.dir = dir;
            try {
                auto lock = std::make_unique<WorkFileLock>();
                if (lock->TryLock(dir + ".lock"))
                    save.lock = std::move(lock);
            } catch (const SystemError&) {
                continue;
            }
            const std::string sysRecord = JoinPath(FileSystem::SystemName(dir), kSaveRecordName);
            if (save.lock && !Exists(sysRecord)) {
                // Without a record the target was never touched.
                FileSystem::TryRemoveTree(dir);
                save.lock->Unlock(true);
                continue;
            }
            save.read = save.record.Parse(ReadSmallFile(sysRecord));
            saves.push_back(std::move(save));
        }
    } catch (...) {
        return;
    }
    // The newest save of a file first: what it finds decides for the older ones. One that a running
    // copy holds, or whose copy could not go back yet, holds them back; once one found the file
    // moved on, the file moved on after the older ones too.
    std::stable_sort(saves.begin(), saves.end(), [](const KeptSave& a, const KeptSave& b) {
        return a.record.sequence > b.record.sequence;
    });
    for (size_t i = 0; i < saves.size(); ++i) {
        KeptSave& save = saves[i];
        if (!save.lock)
            continue;
        bool held = false, movedOn = false;
        for (size_t newer = 0; newer < i; ++newer)
            if (save.read && saves[newer].read && SameFile(saves[newer].record, save.record)) {
                const Outcome found = saves[newer].outcome;
                held = held || found == Outcome::Waiting || found == Outcome::Away;
                movedOn = movedOn || found == Outcome::Left;
            }
        if (held)
            continue;
        try {
            save.outcome = RecoverSave(save, !movedOn, tell);
        } catch (const SystemError&) {
            // Left for the next start.
        }
    }
}

} // namespace platform::core

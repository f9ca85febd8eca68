// One save of a file, which keeps the file's owner, group, mode, hard links, access list and
// extended attributes.
//
// Where it can, a save writes a temporary beside the file (SaveTemporary) that has the file's owner,
// group, mode and extended attributes and is renamed over it once complete, so a failure or a crash
// leaves the old file whole. Where a replacement would lose something or cannot be made (the folder
// is not writable, the temporary's name would be too long, the file has more than one link, or this
// user cannot give the file's owner, group or one of its attributes to a new file) the bytes go into
// the file itself: its old bytes are kept first, on the disk in a "keep%d" work directory of the user
// data directory, with a record of the save; a write that fails puts them back, and the next start
// finishes or undoes a save that a crash cut short (RecoverInterruptedSaves). A save that goes
// through whole retires what earlier saves of the same file (its device and inode, through any name
// that still leads to it) kept. A file that did not exist is created, through a temporary where its
// name allows one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::core {

class SaveTemporary;
class WorkFileLock;

// Bytes of a file, from `start`, that a save locks (FileSave::LockRanges).
struct ByteRange {
    uint64_t start = 0;
    uint64_t length = 0;
};

class FileSave {
public:
    // `target` is the full model path of the file itself (links already followed); failures name
    // the file as `shown` (the name the user gave, by default the target). Raises SystemError,
    // naming the file or its folder and the system's reason, for a directory, a file this user may
    // not write, or a folder where no new file can be made.
    explicit FileSave(const std::string& target, const std::string& shown = {});
    ~FileSave();
    FileSave(const FileSave&) = delete;
    FileSave& operator=(const FileSave&) = delete;

    // The bytes go into the file itself rather than into a temporary that replaces it.
    bool InPlace() const { return !m_temporary; }

    // Saves the bytes whole. Raises SystemError naming the file; the file is then as it was.
    void Write(const std::vector<uint8_t>& bytes);

    // For a writer that makes a file of its own (a database's compacted copy): an empty file to fill,
    // the temporary beside the target or, on the in-place road, one in the work directory. Commit
    // then puts its bytes in the target, with the same guarantees as Write.
    std::string StagedPath();
    void Commit();

    // Locks these bytes of the existing file for writing, as a program that shares the file locks
    // them (POSIX record locks), without waiting, and holds them until the save is over. Raises
    // SystemError (EBUSY) saying the file is in use when another process holds any of them; nothing
    // has been changed then. Called before Write or Commit.
    void LockRanges(const std::vector<ByteRange>& ranges);

private:
    // The file itself, opened on first use and held until the save is over: closing any descriptor
    // of the file would let go of every lock this process holds on it.
    int TargetDescriptor();
    // Writes bytes of the new ones at their offset into the file; the errno of a failure, or 0.
    using Put = std::function<int(const uint8_t* data, size_t size, uint64_t offset)>;
    // `fill` hands the new bytes, `newSize` of them, whose pages hash to `newPages`, in order to `put`.
    void WriteInPlace(uint64_t newSize, std::vector<uint64_t> newPages,
                      const std::function<int(const Put& put)>& fill);
    void WriteRecord(const std::string& text);
    void DropRecord();
    void Replace();
    // The work directory of this save, claimed on first use.
    const std::string& WorkDirectory();

    std::string m_target;
    std::string m_shown;
    std::string m_sysTarget;
    bool m_existed = false;
    unsigned m_mode = 0;
    // The file as the save found it, which kept copies of earlier saves name.
    uint64_t m_device = 0;
    uint64_t m_inode = 0;
    std::unique_ptr<SaveTemporary> m_temporary;
    std::unique_ptr<WorkFileLock> m_workLock;
    std::string m_workDir;
    std::string m_staged;
    // The work directory holds the only whole copy of the file's old bytes: it outlives the save.
    bool m_keep = false;
    int m_targetFd = -1;
};

// Finishes or undoes, before anything else reads the files, each save written in place that a
// crash cut short and that no running copy holds. It writes over or removes a file only where the
// file proves to hold what the crash left (the same inode, and the old bytes whole, the new bytes
// whole, or pages of nothing but them, as the save or a put-back leaves them): the file keeps the new
// bytes where they were written whole, else gets its old ones back. A file written since, another
// file under the name, or one with nothing in it to prove whose it is (empty, or zeros) is left as it
// is and its old bytes stay in their "keep%d" directory for good; a copy that cannot be put back now,
// or whose file is not there (its folder or its disk not mounted yet), or whose disk is not where it
// was (another file system mounted in its place, known by what names the file system rather than by
// its device number), stays too, and is tried again at every start. The newest save of a file goes
// first: until its copy is settled the older ones wait, and once it found the file moved on they never
// write either.
// `tell` gets one text per file, naming it and where a kept copy lies; a copy that stays is told
// of once, once more when it stays for another reason (its disk back but read-only, or away again),
// and once more when it comes to stay for good. Never raises.
void RecoverInterruptedSaves(const std::function<void(const std::string& text)>& tell);

// Tests only: called at each step of a save written in place (a block read or written, a record
// made or dropped), so that a test can stop the process there. Empty: none.
void SetSaveStepHook(std::function<void()> hook);

// Writes the bytes whole, meeting the write fault a test set for `systemName`
// (FileSystem::SetWriteFault); the errno of the first failure, or 0.
int WriteFully(int fd, const uint8_t* data, size_t size, const std::string& systemName);

} // namespace platform::core

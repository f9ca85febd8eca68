// The files a running copy of the program keeps for itself: working copies of projects, "Temp%d"
// directories and the "keep%d" directories of saves written in place (FileSave) in the user data
// directory, and the temporary a save makes beside the user's file.
// Each is held by a lock on "<name>.lock" in the data directory for as long as it is in use, so a
// clean-up at start-up removes what crashed copies left and never what a running copy holds.
#pragma once

#include <memory>
#include <string>

namespace platform::core {

// A "keep%d" directory that holds this file keeps the only whole copy of a file whose save was cut
// short (FileSave), or the old bytes of a file written since, kept for the user: no clean-up and no
// claim removes it; the start-up's recovery settles it, or a later whole save of that file.
inline constexpr char kSaveRecordName[] = "record";

// An exclusive lock on a lock file, held while the object lives (and let go by a crash). A second
// holder, in another process or in this one, is refused.
class WorkFileLock {
public:
    WorkFileLock() = default;
    ~WorkFileLock() { Unlock(); }
    WorkFileLock(const WorkFileLock&) = delete;
    WorkFileLock& operator=(const WorkFileLock&) = delete;

    // Takes the lock without waiting, making the file when needed: false while someone else holds
    // it. Raises SystemError when the file cannot be made.
    bool TryLock(const std::string& lockPath);
    // Lets go; with removeFile the lock file is removed first, while it is still held.
    void Unlock(bool removeFile = false);
    bool IsLocked() const { return m_fd >= 0; }

    // A short note kept in the lock file (what a save record names).
    void WriteNote(const std::string& text);
    std::string ReadNote() const;

private:
    int m_fd = -1;
    std::string m_path;
};

// The first name of the pattern ("qvrecvr%d.qdb", "Temp%d") in the user data directory, numbered
// from 0 up to below `limit`, whose lock is free, with that lock taken; what a crashed copy left
// under the name is removed. A name is taken over as soon as nobody holds it, so crashes never use
// the numbers up. Empty when running copies hold every number; raises SystemError when the data
// directory cannot be written.
std::string ClaimWorkFile(const char* pattern, WorkFileLock& lock, int limit = 100000);

// Records a temporary made beside a user's file for as long as the object lives, so that the
// clean-up removes it when this copy dies before the temporary is renamed or removed.
class PendingTemporary {
public:
    explicit PendingTemporary(const std::string& path);
    ~PendingTemporary();
    PendingTemporary(const PendingTemporary&) = delete;
    PendingTemporary& operator=(const PendingTemporary&) = delete;

private:
    WorkFileLock m_lock;
};

// The temporary a save writes beside its target ("<target>.XXXXXX", six letters or digits) and then
// renames over it. Its name is recorded before the file is made, so a crash at any point leaves no
// temporary that no record names, and the file is held (flock) while it lives, so a clean-up never
// takes a running save's. Removed with the object unless Release says the name is gone.
class SaveTemporary {
public:
    // Makes the empty file with the mode bits; raises SystemError when it cannot.
    SaveTemporary(const std::string& target, unsigned mode);
    ~SaveTemporary();
    SaveTemporary(const SaveTemporary&) = delete;
    SaveTemporary& operator=(const SaveTemporary&) = delete;

    // The model name and the system's name of the file.
    const std::string& Path() const { return m_path; }
    const std::string& SystemPath() const { return m_sysPath; }
    // The open file, held until the object goes.
    int Descriptor() const { return m_fd; }
    // The file was renamed away: nothing to remove.
    void Release() { m_owned = false; }

private:
    std::unique_ptr<PendingTemporary> m_pending;
    std::string m_path;
    std::string m_sysPath;
    int m_fd = -1;
    bool m_owned = false;
};

// Removes what saves of the target left beside it: files of the save temporaries' pattern that are
// empty (a crash right after making one) or that the record of a copy no longer running names, and
// that no running save holds. Nothing else is touched. Never raises.
void RemoveSaveLeftovers(const std::string& target);

// Removes the working copies, "Temp%d" and "keep%d" directories and recorded temporaries that no
// running copy holds. Never raises: what cannot be removed now is tried again at the next start.
void RemoveStaleWorkFiles();

} // namespace platform::core

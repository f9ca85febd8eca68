/*
 * Registers a second SQLite VFS that hands its work to the system's default one and adds two
 * things on the way. Read and Write first ask core::FileSystem whether a failure is switched on
 * for the file name and, if so, report it without touching the file. Failures of most file
 * operations leave their errno in a thread-local slot, which TakeFileError hands out and clears.
 * FaultVfsName has to be called before a connection opens with the name, since that call does the
 * registering.
 */
#include "platform/db/FaultVfs.h"

#include "platform/core/FileSystem.h"

#include <cerrno>
#include <mutex>
#include <sqlite3.h>
#include <utility>

namespace platform::db {

namespace {

constexpr const char kName[] = "quorvance";

// SQLite keeps pointers to g_vfs and g_methods after registration, so both live as long as the
// process. Register sets g_base before any callback can run.
sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_vfs{};
sqlite3_io_methods g_methods{};

// One slot per thread, so a failure on another thread is not mistaken for this one's; a later
// failure overwrites an earlier one.
thread_local int t_fileError = 0;

// A short read is how a VFS reports reading past the end of a file, which SQLite expects, so it is
// left out although its low byte is that of SQLITE_IOERR.
bool IsFailure(int rc) {
    const int code = rc & 0xFF;
    return (code == SQLITE_IOERR && rc != SQLITE_IOERR_SHORT_READ) || code == SQLITE_FULL ||
           code == SQLITE_CANTOPEN;
}

// A failure of the system's layer keeps the reason its call left in errno.
template <class F> int Noted(F&& call) {
    // A successful call need not reset errno, so without this an old value could be taken for the
    // reason of the new failure.
    errno = 0;
    const int rc = call();
    if (IsFailure(rc) && errno)
        t_fileError = errno;
    return rc;
}

// Leaves the same traces as a real failure: the slot for TakeFileError, errno, and the result
// code.
int Met(int fault, int rc) {
    t_fileError = fault;
    errno = fault;
    return rc;
}

// Our part of an open file; the system layer's own file follows it in the same block.
struct File {
    // Must stay the first member: SQLite passes a sqlite3_file pointer and Of casts that same
    // address back to File.
    sqlite3_file base;
    const char* name; // the engine keeps the name alive until the file is closed
    // The inner file starts right behind this struct, in the space Register reserves through
    // szOsFile. A member added here must keep sizeof(File) a fitting alignment for it; two
    // pointers make 16 bytes on a 64-bit build.
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* Of(sqlite3_file* file) {
    return reinterpret_cast<File*>(file);
}

sqlite3_file* Real(sqlite3_file* file) {
    return Of(file)->Real();
}

const sqlite3_io_methods* Methods(sqlite3_file* file) {
    return Real(file)->pMethods;
}

int Close(sqlite3_file* file) {
    int rc = Methods(file) ? Methods(file)->xClose(Real(file)) : SQLITE_OK;
    file->pMethods = nullptr;
    return rc;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    // SQLite opens some temporary files without a name; no fault can be looked up for those, so
    // they go straight to the system.
    if (const char* name = Of(file)->name) {
        if (int fault = core::FileSystem::ReadFault(name))
            return Met(fault, SQLITE_IOERR_READ);
    }
    return Noted([&] { return Methods(file)->xRead(Real(file), buffer, amount, offset); });
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (const char* name = Of(file)->name) {
        // ENOSPC becomes SQLITE_FULL, which ErrcOfEngine turns into DbErrc::Full; other numbers
        // become a write error and so DbErrc::Io.
        if (int fault = core::FileSystem::WriteFault(name))
            return Met(fault, fault == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE);
    }
    return Noted([&] { return Methods(file)->xWrite(Real(file), buffer, amount, offset); });
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Noted([&] { return Methods(file)->xTruncate(Real(file), size); });
}

int Sync(sqlite3_file* file, int flags) {
    return Noted([&] { return Methods(file)->xSync(Real(file), flags); });
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Noted([&] { return Methods(file)->xFileSize(Real(file), size); });
}

// SQLITE_BUSY from a held lock is an ordinary answer, not a failure to IsFailure, so it leaves the
// slot alone.
int Lock(sqlite3_file* file, int level) {
    return Noted([&] { return Methods(file)->xLock(Real(file), level); });
}

int Unlock(sqlite3_file* file, int level) {
    return Methods(file)->xUnlock(Real(file), level);
}

int CheckReservedLock(sqlite3_file* file, int* out) {
    return Methods(file)->xCheckReservedLock(Real(file), out);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
    return Methods(file)->xFileControl(Real(file), op, arg);
}

int SectorSize(sqlite3_file* file) {
    return Methods(file)->xSectorSize(Real(file));
}

int DeviceCharacteristics(sqlite3_file* file) {
    return Methods(file)->xDeviceCharacteristics(Real(file));
}

// g_methods announces version 3 whatever the system's file offers, so the calls added in versions
// 2 and 3 check the inner file's version before they use its pointer.
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    if (Methods(file)->iVersion < 2 || !Methods(file)->xShmMap)
        return SQLITE_IOERR_SHMMAP;
    return Methods(file)->xShmMap(Real(file), region, size, extend, out);
}

int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    if (Methods(file)->iVersion < 2 || !Methods(file)->xShmLock)
        return SQLITE_IOERR_SHMLOCK;
    return Methods(file)->xShmLock(Real(file), offset, n, flags);
}

void ShmBarrier(sqlite3_file* file) {
    if (Methods(file)->iVersion >= 2 && Methods(file)->xShmBarrier)
        Methods(file)->xShmBarrier(Real(file));
}

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    // Nothing can have been mapped through this wrapper in that case, so there is nothing to undo.
    if (Methods(file)->iVersion < 2 || !Methods(file)->xShmUnmap)
        return SQLITE_OK;
    return Methods(file)->xShmUnmap(Real(file), deleteFlag);
}

int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    if (Methods(file)->iVersion < 3 || !Methods(file)->xFetch) {
        *out = nullptr;
        return SQLITE_OK;
    }
    return Methods(file)->xFetch(Real(file), offset, amount, out);
}

int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    if (Methods(file)->iVersion < 3 || !Methods(file)->xUnfetch)
        return SQLITE_OK;
    return Methods(file)->xUnfetch(Real(file), offset, page);
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    File* ours = Of(file);
    ours->name = name;
    // Cleared before the inner open, so that a failed open leaves no stale methods behind for
    // SQLite to call.
    file->pMethods = nullptr;
    int rc = Noted([&] { return g_base->xOpen(g_base, name, ours->Real(), flags, outFlags); });
    // The engine calls xClose only on a file whose methods are set.
    if (ours->Real()->pMethods)
        file->pMethods = &g_methods;
    return rc;
}

// From here on the calls pass g_base, not the wrapper's own pointer, because a VFS may look up its
// private data in the object it is given.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_base->xDelete(g_base, name, syncDir);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_base->xAccess(g_base, name, flags, out);
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_base->xFullPathname(g_base, name, size, out);
}

void* DlOpen(sqlite3_vfs*, const char* name) {
    return g_base->xDlOpen(g_base, name);
}

void DlError(sqlite3_vfs*, int size, char* out) {
    g_base->xDlError(g_base, size, out);
}

void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return g_base->xDlSym(g_base, handle, symbol);
}

void DlClose(sqlite3_vfs*, void* handle) {
    g_base->xDlClose(g_base, handle);
}

int Randomness(sqlite3_vfs*, int size, char* out) {
    return g_base->xRandomness(g_base, size, out);
}

int SleepFor(sqlite3_vfs*, int microseconds) {
    return g_base->xSleep(g_base, microseconds);
}

int CurrentTime(sqlite3_vfs*, double* out) {
    return g_base->xCurrentTime(g_base, out);
}

int GetLastError(sqlite3_vfs*, int size, char* out) {
    return g_base->xGetLastError(g_base, size, out);
}

int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return g_base->xCurrentTimeInt64(g_base, out);
}

int SetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
    return g_base->xSetSystemCall(g_base, name, call);
}

sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs*, const char* name) {
    return g_base->xGetSystemCall(g_base, name);
}

const char* NextSystemCall(sqlite3_vfs*, const char* name) {
    return g_base->xNextSystemCall(g_base, name);
}

void Register() {
    // A null name finds the default VFS.
    g_base = sqlite3_vfs_find(nullptr);
    g_methods.iVersion = 3;
    g_methods.xClose = Close;
    g_methods.xRead = Read;
    g_methods.xWrite = Write;
    g_methods.xTruncate = Truncate;
    g_methods.xSync = Sync;
    g_methods.xFileSize = FileSize;
    g_methods.xLock = Lock;
    g_methods.xUnlock = Unlock;
    g_methods.xCheckReservedLock = CheckReservedLock;
    g_methods.xFileControl = FileControl;
    g_methods.xSectorSize = SectorSize;
    g_methods.xDeviceCharacteristics = DeviceCharacteristics;
    g_methods.xShmMap = ShmMap;
    g_methods.xShmLock = ShmLock;
    g_methods.xShmBarrier = ShmBarrier;
    g_methods.xShmUnmap = ShmUnmap;
    g_methods.xFetch = Fetch;
    g_methods.xUnfetch = Unfetch;

    // Never claims more than the system's VFS has, since SQLite would then call members that
    // g_base lacks.
    g_vfs.iVersion = g_base->iVersion < 3 ? g_base->iVersion : 3;
    // SQLite allocates this many bytes for each open file: our part and then the system's.
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_base->szOsFile;
    g_vfs.mxPathname = g_base->mxPathname;
    g_vfs.zName = kName;
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    g_vfs.xDlOpen = DlOpen;
    g_vfs.xDlError = DlError;
    g_vfs.xDlSym = DlSym;
    g_vfs.xDlClose = DlClose;
    g_vfs.xRandomness = Randomness;
    g_vfs.xSleep = SleepFor;
    g_vfs.xCurrentTime = CurrentTime;
    g_vfs.xGetLastError = GetLastError;
    if (g_vfs.iVersion >= 2)
        g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    if (g_vfs.iVersion >= 3) {
        g_vfs.xSetSystemCall = SetSystemCall;
        g_vfs.xGetSystemCall = GetSystemCall;
        g_vfs.xNextSystemCall = NextSystemCall;
    }
    // Zero keeps the system's VFS as the default, so only connections that ask for this name pass
    // through here.
    sqlite3_vfs_register(&g_vfs, 0);
}

} // namespace

int TakeFileError() {
    return std::exchange(t_fileError, 0);
}

const char* FaultVfsName() {
    // call_once lets several threads ask for the name at the same time while Register runs once.
    static std::once_flag once;
    std::call_once(once, Register);
    return kName;
}

} // namespace platform::db

/*
 * Holds the one object that the shell's windows go to for settings keys, the motor database, the
 * object factory and the temporary directory. Init connects both keys, chooses and opens the motor
 * database, and only then installs the factories, so a failed start leaves none of them installed.
 * The settings getters and setters share one user key, whose selected section changes with each
 * successful OpenUserSection call. GetWritableMotorDB may move the open database from a read-only
 * file to the user's copy, which the next Init then prefers. The destructor undoes the set-up in a
 * fixed order: temporary directory, its lock, print file, keys, database, factory.
 */
#include "quorvance/shell/ZRGlobalDataMgr.h"

#include "kitbase/model/ZRFactory.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/ui/ZRMonitorSetup.h"
#include "kitbase/ui/ZRMonitorView.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "platform/core/Directories.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/core/WorkFiles.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "quorvance/shell/ZRMasterFactory.h"
#include "quorvance/shell/ZRMasterRowFactory.h"

#include <new>

using platform::core::Format;
using platform::core::MessageBox;

namespace {
constexpr const char* kGlobalDataMgrProduct = "Quorvance";
} // namespace

ZRGlobalDataMgr* ZRGlobalDataMgr::m_pInstance = nullptr;

// Creating the object only builds the master factory. The keys stay unconnected and the database
// null until Init runs, so a caller that gets here first sees an object without either.
ZRGlobalDataMgr* ZRGlobalDataMgr::Instance() {
    if (!m_pInstance)
        m_pInstance = new (std::nothrow) ZRGlobalDataMgr;
    return m_pInstance;
}

// Reads m_pInstance directly instead of calling Instance, so that merely asking does not create
// the global data.
bool ZRGlobalDataMgr::IsStartUpComplete() {
    return m_pInstance && m_pInstance->m_bStartUpComplete;
}

// A later Instance call would build a fresh object that needs its own Init. Calling this twice
// does no harm, since deleting null does nothing.
void ZRGlobalDataMgr::DestroyInstance() {
    // The pointer is cleared only after the delete, so code that the destructor runs still finds
    // this object through Instance instead of making a second one.
    delete m_pInstance;
    m_pInstance = nullptr;
}

ZRGlobalDataMgr::ZRGlobalDataMgr() {
    m_pFactory = std::make_unique<ZRMasterFactory>();
}

// Defined here and not in the header, because the header only forward-declares the factory,
// database and lock types, and unique_ptr needs them complete to delete them. SystemError is
// caught around each file step, so a file that cannot be removed does not stop the rest of the
// clean-up.
ZRGlobalDataMgr::~ZRGlobalDataMgr() {
    namespace fs = platform::core;
    try {
        // An empty m_TempDir means CreateTempDir never succeeded, so there is nothing to remove.
        // The tree goes while the lock is still held; releasing the lock first would let another
        // running copy claim the directory in the middle of the removal.
        if (!m_TempDir.empty() && fs::FileSystem::Exists(m_TempDir))
            fs::FileSystem::RemoveTree(m_TempDir);
    } catch (const fs::SystemError&) {
        // Another copy never takes this directory over, so a leftover does no harm.
    }
    if (m_pTempLock)
        m_pTempLock->Unlock(true);
    try {
        std::string printFile = GetPrintFile();
        if (fs::FileSystem::Exists(printFile))
            fs::FileSystem::Remove(printFile);
    } catch (const fs::SystemError&) {
    }
    m_MachineKey.Close();
    m_UserKey.Close();
    m_pMotorDB.reset();
    // Objects reach the factory through this raw static pointer, so it has to be cleared before
    // the factory is destroyed. The comparison leaves a factory that somebody else installed in
    // place.
    if (ZRObject::m_pFactory == m_pFactory.get())
        ZRObject::m_pFactory = nullptr;
    m_pFactory.reset();
}

ZRRegistryKey& ZRGlobalDataMgr::GetMachineKey() {
    return m_MachineKey;
}

ZRRegistryKey& ZRGlobalDataMgr::GetUserKey() {
    return m_UserKey;
}

// Selects a section of the shared user key, making it first when create is set. On a false return
// the key may still point at the section some earlier caller selected, so values must be read or
// written only after a true return.
bool ZRGlobalDataMgr::OpenUserSection(const std::string& section, bool create, bool report) {
    platform::core::Settings* settings = m_UserKey.GetSettings();
    if (settings && settings->HasSection(section)) {
        m_UserKey.SetSection(section);
        return true;
    }
    if (create) {
        // Null settings and a SystemError from creating the section both fall through to the same
        // message and false return.
        if (settings) {
            try {
                settings->CreateSection(section);
                m_UserKey.SetSection(section);
                return true;
            } catch (const platform::core::SystemError&) {
            }
        }
        if (report)
            MessageBox(Format("Unable to create %s user registry key.\nYou may need to reinstall %s",
                              kGlobalDataMgrProduct, kGlobalDataMgrProduct));
        return false;
    }
    if (report)
        MessageBox(Format("Unable to open %s user registry key.\nYou may need to reinstall %s",
                          kGlobalDataMgrProduct, kGlobalDataMgrProduct));
    return false;
}

// Unlike the user variant, this one never creates a section, and it shows its message on every
// failure.
bool ZRGlobalDataMgr::OpenMachineSection(const std::string& section) {
    platform::core::Settings* settings = m_MachineKey.GetSettings();
    if (settings && settings->HasSection(section)) {
        m_MachineKey.SetSection(section);
        return true;
    }
    MessageBox(Format("Unable to open %s local machine registry key.\nYou may need to reinstall %s",
                      kGlobalDataMgrProduct, kGlobalDataMgrProduct));
    return false;
}

std::string ZRGlobalDataMgr::GetInstallDir() {
    return m_InstallDir;
}

// Each step depends on the one before: the database path comes from the machine key, and the
// factories go in last. Every false return comes after a message, so the caller need not show
// another.
bool ZRGlobalDataMgr::Init() {
    try {
        m_MachineKey.Connect(platform::core::Settings::Machine());
    } catch (const platform::core::SystemError& e) {
        MessageBox(std::string("Unable to connect to local machine registry.\n\n") + e.what());
        return false;
    }
    try {
        m_UserKey.Connect(platform::core::Settings::User());
    } catch (const platform::core::SystemError& e) {
        MessageBox(std::string("Unable to connect to current user registry.\n\n") + e.what());
        return false;
    }
    OpenMachineSection("");
    std::string motorDb;
    // The machine value is required even when the user's own copy exists, because this check comes
    // before the copy is looked for.
    if (!m_MachineKey.GetStringValue("MotorDB", motorDb)) {
        MessageBox(
            Format("Unable to find Motor database information in registry.\nYou may need to reinstall %s",
                   kGlobalDataMgrProduct));
        return false;
    }
    // Once custom motors went into the user's copy, that copy is the catalogue.
    const std::string copy = UserMotorDBPath();
    if (platform::core::FileSystem::Exists(copy))
        motorDb = copy;
    try {
        // The database is opened through a local pointer and handed over only on success, so
        // m_pMotorDB stays null after a failed open and GetMotorDB never returns a half-opened
        // one.
        auto db = std::make_unique<platform::db::Database>();
        db->Open(motorDb, false);
        m_pMotorDB = std::move(db);
    } catch (const platform::db::DbError& e) {
        // Only the engine's text is cut to 255 characters; the leading sentence is not counted.
        MessageBox("Error opening motor database. Exiting." + std::string(e.what()).substr(0, 255));
        return false;
    } catch (...) {
        MessageBox("Unable to open motor database. Exiting.");
        return false;
    }
    // Only a raw pointer is shared here. This object keeps ownership, and the destructor takes the
    // pointer back.
    ZRObject::m_pFactory = m_pFactory.get();
    ZRMasterRowFactory* rows = ZRMasterRowFactory::Instance();
    ZRMonitorSetup::SetFactory(rows);
    ZRMonitorView::SetFactory(rows);
    ZRNodeMgr::SetFactory(rows);
    return true;
}

// Init and GetWritableMotorDB both build the path here, which is how a copy made in one run is
// found in the next.
std::string ZRGlobalDataMgr::UserMotorDBPath() {
    return platform::core::JoinPath(platform::core::UserDataDir(), "Motors.mdb");
}

void ZRGlobalDataMgr::ReportMotorDBError(const platform::db::DbError& error) {
    std::string text = error.what();
    // The lead-in takes 73 characters of the 200 shown, so an engine text of up to 126 still fits
    // with its closing bracket; a longer one loses its end, not the advice.
    if (error.Code() == platform::db::DbErrc::Busy)
        text = "The motor database is in use by another program. Try again in a moment.\n(" + text + ")";
    platform::core::MessageBox(text.substr(0, 200));
}

// Callers should use the returned database and not a remembered path, since the file behind it may
// have changed during the call.
platform::db::Database& ZRGlobalDataMgr::GetWritableMotorDB() {
    using platform::core::FileSystem;
    using platform::db::DbErrc;
    using platform::db::DbError;
    if (!m_pMotorDB || !m_pMotorDB->IsOpen())
        throw DbError(DbErrc::Misuse, "The motor database is not open");
    // Taken as a copy before Close, because the original path is needed again if opening the new
    // file fails.
    const std::string path = m_pMotorDB->GetPath();
    if (!FileSystem::IsReadOnly(path))
        return *m_pMotorDB;
    const std::string copy = UserMotorDBPath();
    // The open file is already the user's copy, so there is no further place to fall back to.
    // Without this test the database would be compacted into itself.
    if (FileSystem::FullPath(path) == FileSystem::FullPath(copy))
        throw DbError(DbErrc::ReadOnly, "The motor database " + copy + " may not be written");
    // A complete copy replaces nothing until it is on disk; the open file stays in use until then.
    m_pMotorDB->CompactInto(copy);
    // The same Database object is closed and reopened, not replaced, so pointers obtained from
    // GetMotorDB stay valid while the file under them changes.
    m_pMotorDB->Close();
    try {
        m_pMotorDB->Open(copy, false);
    } catch (const DbError&) {
        // Goes back to the original file so that reading keeps working, then passes on the error
        // from the copy. If this open fails too, its own error leaves instead.
        m_pMotorDB->Open(path, false);
        throw;
    }
    return *m_pMotorDB;
}

bool ZRGlobalDataMgr::CreateTempDir() {
    namespace fs = platform::core;
    // Held while the program runs, so another copy neither takes it nor clears it away.
    m_pTempLock = std::make_unique<fs::WorkFileLock>();
    std::string path;
    try {
        // There are three outcomes: a path that is then created, an empty path when no name was
        // free, and a SystemError. The last two get different messages.
        path = fs::ClaimWorkFile("Temp%d", *m_pTempLock, 100);
        if (!path.empty())
            fs::FileSystem::MakeDirectories(path);
    } catch (const fs::SystemError&) {
        m_pTempLock.reset();
        MessageBox("Failed to create Temp directory.");
        return false;
    }
    if (path.empty()) {
        m_pTempLock.reset();
        MessageBox(Format("Failed to create Temp directory. Too many copies of %s are running.",
                          kGlobalDataMgrProduct));
        return false;
    }
    // Set only once the directory exists and its lock is held, since the destructor deletes
    // whatever tree this names.
    m_TempDir = path;
    return true;
}

std::string ZRGlobalDataMgr::GetPrintFile() const {
    return platform::core::JoinPath(platform::core::UserDataDir(), "editor.html");
}

// The default is set before the section is opened, so it also holds when the section cannot be
// opened. Because create is true, just reading the setting can add the section.
bool ZRGlobalDataMgr::GetLineNumbers() {
    uint32_t show = 1;
    if (OpenUserSection("Line Numbers", true, true))
        m_UserKey.GetDwordValue("Show", show);
    return show != 0;
}

void ZRGlobalDataMgr::SetLineNumbers(bool show) {
    if (OpenUserSection("Line Numbers", true, true))
        m_UserKey.SetDwordValue("Show", show ? 1 : 0);
}

// The default is the opposite of the line-numbers setting: without a stored value the motion
// commands are shown.
bool ZRGlobalDataMgr::GetHideMotionCmds() {
    uint32_t hide = 0;
    if (OpenUserSection("Motion Cmds", true, true))
        m_UserKey.GetDwordValue("HideMotionCmds", hide);
    return hide != 0;
}

void ZRGlobalDataMgr::SetHideMotionCmds(bool hide) {
    if (OpenUserSection("Motion Cmds", true, true))
        m_UserKey.SetDwordValue("HideMotionCmds", hide ? 1 : 0);
}

// Ids without a case, such as 7, 17 and 18, give an empty string, so callers can test for empty to
// detect a type that has no display name.
std::string ZRGlobalDataMgr::GetTypeName(int32_t type) {
    switch (type) {
    case 1:
        return "Jog";
    case 2:
        return "Input";
    case 3:
        return "Output";
    case 4:
        return "Scope";
    case 5:
        return "File";
    case 6:
        return "Filesystem";
    case 8:
        return "Program";
    case 9:
        return "Preg";
    case 10:
        return "Vreg";
    case 11:
        return "Ireg";
    case 12:
        return "Drive";
    case 13:
        return "Motor";
    case 14:
        return "Encoder";
    case 15:
        return "Axis";
    case 16:
        return "Control";
    case 19:
        return "Ratchet";
    case 20:
        return "Setpoint";
    case 21:
        return "Latch";
    case 22:
        return "ADC";
    case 23:
        return "DAC";
    case 24:
        return "Array";
    case 25:
        return "Sequencer Frame";
    case 26:
        return "Scope Channel";
    case 27:
        return "Cam Table";
    // These three ids are negative, which is why the parameter must stay a signed type.
    case -188:
        return "Move";
    case -187:
        return "CAM";
    case -186:
        return "Gear";
    default:
        return {};
    }
}

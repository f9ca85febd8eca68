#include "kitbase/model/DBStorage.h"

#include "kitbase/model/ZRBinaryRS.h"
#include "kitbase/model/ZRBooleanRS.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZREye.h"
#include "kitbase/model/ZRFileRS.h"
#include "kitbase/model/ZRFloatRS.h"
#include "kitbase/model/ZRIntegerRS.h"
#include "kitbase/model/ZRObjectRS.h"
#include "kitbase/model/ZRStringRS.h"
#include "kitbase/model/ZRUpdate.h"

#include "platform/core/Directories.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"
#include "platform/core/WorkFiles.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/TableDef.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

using platform::core::FileSystem;
using platform::core::Format;
using platform::db::ColumnType;
using platform::db::DbErrc;
using platform::db::DbError;
using platform::db::TableDef;

namespace {

const char* const kNoObject = "Object doesn't exist";
const char* const kNoData = "Data doesn't exist";
const char* const kNoRepositoryDir = "Unable to create repository directory";
const int32_t kLinkAttribute = -1;
const int32_t kMaxInstance = 10000;

// Lookups; the values are bound, never pasted in.
const std::string kByClassInstance = "Class = ? AND Instance = ?";
const std::string kByClass = "Class = ?";
const std::string kByObject = "Object = ?";
const std::string kByValue = "Object = ? AND Attribute = ?";
const std::string kByLink = "Object = ? AND Attribute = ? AND Value = ?";
const std::string kByPath = "Path = ?";
// An object's values in every value table, in the order of DBStorage's ValueTable.
const std::string kAllValues = "SELECT 0, Attribute, Value, rowid FROM Integers WHERE Object = ?1 UNION ALL "
                               "SELECT 1, Attribute, Value, rowid FROM Floats WHERE Object = ?1 UNION ALL "
                               "SELECT 2, Attribute, Value, rowid FROM Booleans WHERE Object = ?1 UNION ALL "
                               "SELECT 3, Attribute, Value, rowid FROM Strings WHERE Object = ?1 UNION ALL "
                               "SELECT 4, Attribute, Value, rowid FROM Binary WHERE Object = ?1";
// The name value errors give the field, as the recordsets name it.
const char* const kValueField = "[Value]";

// Runs a statement to its end, row by row. One that fails part way is reset, so that no statement
// keeps the file busy.
template <class F> void EachRow(platform::db::Statement& rows, F&& row) {
    try {
        while (rows.Step())
            row(rows);
    } catch (...) {
        rows.Reset();
        throw;
    }
}

// Where the attribute stands, or would stand, in an object's sorted values of one table.
template <class Table> auto AttributeAt(Table& table, int32_t attribute) {
    return std::lower_bound(table.begin(), table.end(), attribute,
                            [](const auto& entry, int32_t a) { return entry.first < a; });
}

// Links in the order their rows were made, however the engine returned them.
void SortLinks(std::vector<std::pair<int64_t, platform::db::Value>>& links) {
    auto earlier = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(links.begin(), links.end(), earlier))
        std::stable_sort(links.begin(), links.end(), earlier);
}

// The seven tables in the order they are made; Path compares without case, as it always did.
const std::vector<TableDef>& Schema() {
    static const std::vector<TableDef> tables = {
        {"Integers", {{"Object"}, {"Attribute"}, {"Value"}}},
        {"Floats", {{"Object"}, {"Attribute"}, {"Value", ColumnType::Real}}},
        {"Binary", {{"Object"}, {"Attribute"}, {"Value", ColumnType::Blob}}},
        {"Booleans", {{"Object"}, {"Attribute"}, {"Value"}}},
        {"Strings", {{"Object"}, {"Attribute"}, {"Value", ColumnType::Text}}},
        {"Objects", {{"Class"}, {"Instance"}, {"Object", ColumnType::Integer, true}}},
        {"Files", {{"Path", ColumnType::Text, false, true}, {"Value", ColumnType::Blob}}},
    };
    return tables;
}

// Engine failures of the row operations reach callers as ZRError without a code.
template <class F> decltype(auto) Engine(F&& f) {
    try {
        return f();
    } catch (const DbError& e) {
        throw ZRError(0, e.what());
    }
}

// A database failure carried in a ZRError, whose zero means "no code".
int ErrorCode(DbErrc code) {
    return static_cast<int>(code);
}

[[noreturn]] void FileError(std::string text) {
    if (text.size() > 255)
        text.resize(255);
    throw ZRError(0, text);
}

bool EnsureDirectory(const std::string& dir) {
    return dir.empty() || FileSystem::IsDirectory(dir) || FileSystem::TryMakeDirectories(dir);
}

// A value recordset, open. Every use finds its row first, so a first row whose value the members
// cannot hold only fails its own read later and does not refuse the whole file.
template <class RS> std::unique_ptr<RS> OpenValues(platform::db::Database* db) {
    auto rs = std::make_unique<RS>(db);
    try {
        rs->Open();
    } catch (const DbError& e) {
        if (e.Code() != DbErrc::Mismatch || !rs->IsOpen())
            throw;
    }
    return rs;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t pos = 0; !from.empty() && (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
    return text;
}

// An engine failure on the file `opened`, told as one of the file the user knows (`shown`) and
// saying what is wrong with it.
ZRError OpenFailure(const DbError& e, const std::string& opened, const std::string& shown) {
    std::string text = e.what();
    const std::string prefix = "Cannot open " + opened + ": ";
    if (text.compare(0, prefix.size(), prefix) == 0)
        text.erase(0, prefix.size());
    text = ReplaceAll(text, opened, shown);
    const char* format = e.Code() == DbErrc::Corrupt        ? "%s is damaged: %s"
                         : e.Code() == DbErrc::NotADatabase ? "%s is not a project database: %s"
                                                            : "Unable to open %s: %s";
    return ZRError(ErrorCode(e.Code()), Format(format, shown.c_str(), text.c_str()));
}

} // namespace

DBStorage::DBStorage() : m_pTmpLock(std::make_unique<platform::core::WorkFileLock>()) {
    try {
        m_TmpName = platform::core::ClaimWorkFile("qvrecvr%d.qdb", *m_pTmpLock);
    } catch (const platform::core::SystemError& e) {
        throw ZRError(0, Format("Unable to make a working copy: %s", e.what()));
    }
    if (m_TmpName.empty())
        throw ZRError(0, "Unable to make a working copy: every name is in use");
}

DBStorage::~DBStorage() {
    try {
        Notify(ZRUpdate::Destroying);
    } catch (...) {
        // An observer's failure must not keep the working copy on disk.
    }
    Close();
    FileSystem::TryRemove(m_TmpName);
    m_pTmpLock->Unlock(true);
}

void DBStorage::OnUpdate(platform::core::Subject*, platform::core::Message*) {}

bool DBStorage::IsOpen() const {
    return m_pDatabase && m_pDatabase->IsOpen();
}

void DBStorage::RequireOpen() const {
    if (!IsOpen())
        throw ZRError(0, "The project database is not open");
}

// ---- file, schema and working copy

void DBStorage::OpenDB(const std::string& path) {
    Close();
    FileSystem::TryRemove(m_TmpName);
    // Saves go to the file the link leads to now, not over the link.
    std::string full = FileSystem::ResolvedPath(path);
    platform::core::RemoveSaveLeftovers(full);
    if (FileSystem::Exists(full)) {
        try {
            FileSystem::Copy(full, m_TmpName);
        } catch (const platform::core::SystemError& e) {
            FileSystem::TryRemove(m_TmpName);
            throw ZRError(0, Format("Unable to make a working copy of %s: %s", full.c_str(), e.what()));
        }
        // The project must have arrived whole, or a later save would write a damaged copy over it.
        uint64_t source = 0, copy = 0;
        if (!FileSystem::FileSize(full, source) || !FileSystem::FileSize(m_TmpName, copy) || source != copy) {
            FileSystem::TryRemove(m_TmpName);
            throw ZRError(
                0, Format("Unable to make a working copy of %s: the copy is incomplete", full.c_str()));
        }
    } else if (!EnsureDirectory(FileSystem::Directory(full))) {
        throw ZRError(0, kNoRepositoryDir);
    }
    std::string before = m_FileName;
    m_FileName = full;
    try {
        OpenTmpDB();
    } catch (...) {
        m_FileName = before;
        FileSystem::TryRemove(m_TmpName);
        throw;
    }
}

void DBStorage::OpenDB() {
    Close();
    // A new project never inherits what an earlier one left in the working copy.
    FileSystem::TryRemove(m_TmpName);
    m_FileName.clear();
    OpenTmpDB();
}

void DBStorage::CreateSchema() {
    platform::db::Transaction t(*m_pDatabase);
    for (const TableDef& def : Schema())
        m_pDatabase->CreateTable(def);
    t.Commit();
}

void DBStorage::CheckDB(const std::string& path) {
    const std::string full = FileSystem::FullPath(path);
    platform::db::Database db;
    try {
        db.Open(full, true);
        CheckProjectDatabase(db, full);
        ReadKeys(db, full, nullptr);
    } catch (const DbError& e) {
        throw OpenFailure(e, full, full);
    }
}

void DBStorage::CheckProjectDatabase(platform::db::Database& db, const std::string& shown) {
    std::string problem;
    if (!db.CheckIntegrity(&problem))
        throw ZRError(ErrorCode(DbErrc::Corrupt),
                      Format("%s is damaged: %s", shown.c_str(), problem.c_str()));
    for (const TableDef& def : Schema()) {
        std::vector<std::string> columns = db.GetColumnNames(def.name);
        if (columns.empty())
            throw ZRError(ErrorCode(DbErrc::NotADatabase),
                          Format("%s is not a project database: the table %s is missing", shown.c_str(),
                                 def.name.c_str()));
        for (const auto& spec : def.columns) {
            bool found = false;
            for (const std::string& c : columns)
                found = found || platform::core::EqualsNoCase(c, spec.name);
            if (!found)
                throw ZRError(ErrorCode(DbErrc::NotADatabase),
                              Format("%s is not a project database: the table %s has no column %s",
                                     shown.c_str(), def.name.c_str(), spec.name.c_str()));
        }
    }
    // New objects rely on the engine numbering them.
    auto key = db.QueryValue("SELECT pk = 1 AND upper(type) = 'INTEGER' FROM pragma_table_info('Objects') "
                             "WHERE name = 'Object' COLLATE NOCASE");
    if (platform::db::ToInt64(key) != 1)
        throw ZRError(ErrorCode(DbErrc::NotADatabase),
                      Format("%s is not a project database: Objects.Object does not number the objects",
                             shown.c_str()));
}

// The value tables in the order of the schema, each with its place among an object's values.
const std::pair<const char*, DBStorage::ValueTable>* DBStorage::ValueTables() {
    static const std::pair<const char*, ValueTable> kTables[kValueTables] = {{"Integers", kIntegers},
                                                                             {"Floats", kFloats},
                                                                             {"Binary", kBinary},
                                                                             {"Booleans", kBooleans},
                                                                             {"Strings", kStrings}};
    return kTables;
}

void DBStorage::ReadKeys(platform::db::Database& db, const std::string& shown, DBStorage* into) {
    // Keys are read into 16- and 32-bit members: one that does not fit them, or is no integer,
    // would name a different object, so the file is damaged. A bad value only fails its own read.
    auto damaged = [&](const std::string& table) {
        return ZRError(ErrorCode(DbErrc::Corrupt),
                       Format("%s is damaged: the table %s holds a key that is not a valid number",
                              shown.c_str(), table.c_str()));
    };
    // The key in the column, read once; false when it is no integer or outside the bounds.
    auto key = [](const platform::db::Statement& row, int column, int64_t low, int64_t high, int64_t& value) {
        if (!row.IsInteger(column))
            return false;
        value = row.Int64(column);
        return value >= low && value <= high;
    };
    // A value row's object and attribute, or the table is damaged.
    auto valueKeys = [&](const platform::db::Statement& row, const char* table, int64_t& object,
                         int64_t& attribute) {
        if (!key(row, 0, INT32_MIN, INT32_MAX, object) || !key(row, 1, INT32_MIN, INT32_MAX, attribute))
            throw damaged(table);
    };
    auto each = [&](const std::string& sql, auto&& row) {
        platform::db::Statement& rows = db.Prepare(sql);
        rows.Bind({});
        EachRow(rows, row);
    };
    for (int t = 0; t < kValueTables; ++t) {
        // Plain names, not a structured binding: the lambdas below capture them (clang 14 refuses that).
        const char* const name = ValueTables()[t].first;
        const ValueTable table = ValueTables()[t].second;
        if (!into) {
            // A check alone reads the keys from the tables' indexes, which hold nothing else.
            each(std::string("SELECT Object, Attribute FROM ") + name, [&](platform::db::Statement& row) {
                int64_t object = 0, attribute = 0;
                valueKeys(row, name, object, attribute);
            });
            continue;
        }
        // An open reads each table once, in the order its rows lie: a project opened to be shown
        // reads nearly all of its objects, and this costs far less than each object's rows by lookups.
        int32_t lastId = 0;
        StoredValues* values = nullptr;
        each(std::string("SELECT Object, Attribute, Value, rowid FROM ") + name,
             [&](platform::db::Statement& row) {
                 int64_t object = 0, attribute = 0;
                 valueKeys(row, name, object, attribute);
                 // An object's rows mostly come together.
                 const auto id = static_cast<int32_t>(object);
                 if (!values || id != lastId) {
                     values = &into->m_Stored[id];
                     lastId = id;
                 }
                 Take(*values, table, static_cast<int32_t>(attribute), row.Int64(3), row, 2);
             });
    }
    each("SELECT Class, Instance, Object FROM Objects", [&](platform::db::Statement& row) {
        int64_t cls = 0, instance = 0, object = 0;
        if (!key(row, 0, INT16_MIN, INT16_MAX, cls) || !key(row, 1, INT16_MIN, INT16_MAX, instance) ||
            !key(row, 2, INT32_MIN, INT32_MAX, object))
            throw damaged("Objects");
        if (!into)
            return;
        // Of two objects of one class and instance the first one made counts, as a lookup finds it.
        const auto id = static_cast<int32_t>(object);
        const uint64_t objectKey = ObjectKey(static_cast<int32_t>(cls), static_cast<int32_t>(instance));
        into->m_Ids.try_emplace(objectKey, id);
        into->m_Keys.try_emplace(id, objectKey);
    });
    if (!into)
        return;
    // The objects known to have no values have none.
    for (const auto& [id, key] : into->m_Keys)
        into->m_Stored.try_emplace(id);
    for (auto& [id, values] : into->m_Stored)
        Sort(values);
}

void DBStorage::OpenTmpDB() {
    Close();
    const std::string shown = m_FileName.empty() ? m_TmpName : m_FileName;
    try {
        m_pDatabase = std::make_unique<platform::db::Database>();
        if (FileSystem::Exists(m_TmpName)) {
            m_pDatabase->Open(m_TmpName);
            CheckProjectDatabase(*m_pDatabase, shown);
            ReadKeys(*m_pDatabase, shown, this);
        } else {
            if (!EnsureDirectory(FileSystem::Directory(m_TmpName)))
                throw ZRError(0, kNoRepositoryDir);
            m_pDatabase->Create(m_TmpName);
            CreateSchema();
        }
        // The working copy is private scratch: the user's file changes only through a complete
        // save, and a working copy left by a crash is never reopened. So it is written without
        // waiting for the disk, and held exclusively, which also spares a lock per write.
        m_pDatabase->Execute("PRAGMA synchronous = OFF");
        m_pDatabase->Execute("PRAGMA journal_mode = MEMORY");
        m_pDatabase->Execute("PRAGMA locking_mode = EXCLUSIVE");
        for (const char* table : {"Integers", "Floats", "Binary", "Booleans", "Strings"})
            m_pDatabase->CreateIndex(std::string(table) + "ByObject", table, {"Object", "Attribute"});
        m_pDatabase->CreateIndex("ObjectsByClass", "Objects", {"Class", "Instance"});
        m_pDatabase->CreateIndex("FilesByPath", "Files", {"Path"});

        platform::db::Database* db = m_pDatabase.get();
        m_pBooleans = OpenValues<ZRBooleanRS>(db);
        m_pBinary = std::make_unique<ZRBinaryRS>(db);
        m_pBinary->Open();
        m_pFloats = OpenValues<ZRFloatRS>(db);
        m_pIntegers = OpenValues<ZRIntegerRS>(db);
        m_pStrings = std::make_unique<ZRStringRS>(db);
        m_pStrings->Open();
        m_pObjects = std::make_unique<ZRObjectRS>(db);
        m_pObjects->SetSort("[Object]"); // instance lists keep the order the objects were made in
        m_pObjects->Open();
        m_pFiles = std::make_unique<ZRFileRS>(db);
        m_pFiles->Open();
    } catch (const DbError& e) {
        Close();
        throw OpenFailure(e, m_TmpName, shown);
    } catch (...) {
        Close();
        throw;
    }
    m_bModified = false;
    m_Stamp = NextStamp(); // another project's content
}

void DBStorage::SaveDB() {
    if (m_FileName.empty())
        throw ZRError(0, "No .qdb file specified");
    SaveDBAs(m_FileName);
}

void DBStorage::SaveDBAs(const std::string& path) {
    RequireOpen();
    std::string full = FileSystem::ResolvedPath(path);
    if (!FileSystem::Exists(full)) {
        if (!EnsureDirectory(FileSystem::Directory(full)))
            throw ZRError(0, kNoRepositoryDir);
    } else if (int reason = 0; FileSystem::IsReadOnly(full, &reason)) {
        throw ZRError(0, Format("Unable to save file. May be read-only.\nCannot write %s: %s", full.c_str(),
                                platform::core::ErrnoText(reason).c_str()));
    }
    // The old file is replaced only by a complete copy; on failure it and the working copy stay.
    try {
        m_pDatabase->CompactInto(full);
    } catch (const DbError& e) {
        throw ZRError(ErrorCode(e.Code()), Format("Unable to save %s: %s", full.c_str(), e.what()));
    }
    m_FileName = full;
    m_bModified = false;
}

void DBStorage::ForgetKept() {
    m_Ids.clear();
    m_Keys.clear();
    m_Stored.clear();
    m_pLastRead = nullptr;
}

void DBStorage::Close() {
    ForgetKept();
    m_pBooleans.reset();
    m_pFloats.reset();
    m_pIntegers.reset();
    m_pStrings.reset();
    m_pObjects.reset();
    m_pFiles.reset();
    m_pBinary.reset();
    m_pDatabase.reset();
}

void DBStorage::RemoveDB() {
    Close();
    if (!m_FileName.empty())
        FileSystem::TryRemove(m_FileName);
}

// ---- changes

uint64_t DBStorage::NextStamp() {
    // Stamps are never reused in a process, by this project or another.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

void DBStorage::SetModified(bool modified) {
    if (modified)
        Changed();
    else
        m_bModified = false;
}

void DBStorage::Changed() {
    m_bModified = true;
    m_Stamp = NextStamp();
}

DBStorage::Change::Change(DBStorage* storage) {
    if (!storage || !storage->IsOpen() || storage->m_pDatabase->InTransaction())
        return;
    Engine([&] { storage->m_pDatabase->BeginTransaction(); });
    m_pStorage = storage;
    m_bWasModified = storage->m_bModified;
    m_WasStamp = storage->m_Stamp;
}

DBStorage::Change::~Change() {
    RollBack();
}

void DBStorage::Change::Commit() {
    if (!m_pStorage)
        return;
    // A refusal leaves the change to RollBack, or to its end.
    Engine([&] { m_pStorage->m_pDatabase->CommitTransaction(); });
    m_pStorage = nullptr;
}

bool DBStorage::Change::RollBack() {
    DBStorage* storage = std::exchange(m_pStorage, nullptr);
    if (!storage)
        return false;
    try {
        storage->m_pDatabase->RollbackTransaction();
    } catch (...) {
        // Nothing more can be done here; the engine undoes the transaction when the file closes.
    }
    // Kept values may come from rows that are gone now.
    storage->ForgetKept();
    storage->m_bModified = m_bWasModified;
    storage->m_Stamp = m_WasStamp;
    return true;
}

// ---- objects

bool DBStorage::FindInstance(int32_t cls, int32_t instance, int32_t& id) {
    RequireOpen();
    if (auto known = m_Ids.find(ObjectKey(cls, instance)); known != m_Ids.end()) {
        id = known->second;
        return true;
    }
    return Engine([&] {
        if (!m_pObjects->FindFirst(kByClassInstance, {cls, instance}))
            return false;
        id = m_pObjects->m_Object;
        m_Ids.emplace(ObjectKey(cls, instance), id);
        return true;
    });
}

int32_t DBStorage::ObjectIdOf(int32_t cls, int32_t instance) {
    int32_t id = 0;
    if (!FindInstance(cls, instance, id))
        throw ZRError(0, kNoObject);
    return id;
}

bool DBStorage::FindObject(int32_t id, int32_t& cls, int32_t& instance) {
    RequireOpen();
    if (auto known = m_Keys.find(id); known != m_Keys.end()) {
        cls = static_cast<int32_t>(known->second >> 32);
        instance = static_cast<int32_t>(known->second & 0xFFFFFFFFu);
        return true;
    }
    Engine([&] {
        if (!m_pObjects->FindFirst(kByObject, {id}))
            throw ZRError(0, kNoObject);
        cls = m_pObjects->m_Class;
        instance = m_pObjects->m_Instance;
    });
    m_Keys.emplace(id, ObjectKey(cls, instance));
    return true;
}

bool DBStorage::ObjectExists(int32_t cls, int32_t instance) {
    int32_t id = 0;
    return FindInstance(cls, instance, id);
}

bool DBStorage::GetInstanceList(int32_t cls, Ids& instances) {
    RequireOpen();
    Engine([&] {
        for (bool found = m_pObjects->FindFirst(kByClass, {cls}); found;
             found = m_pObjects->FindNext(kByClass))
            instances.push_back(static_cast<uint32_t>(int32_t{m_pObjects->m_Instance}));
    });
    return true;
}

bool DBStorage::Create(int32_t cls, int32_t& instance) {
    RequireOpen();
    Engine([&] {
        if (instance != 0) {
            int32_t id = 0;
            if (FindInstance(cls, instance, id))
                throw ZRError(0, Format("Instance %d of class %d already exists.", instance, cls));
        } else {
            // One pass over the class's rows instead of a lookup per candidate.
            std::vector<bool> used(kMaxInstance + 1, false);
            for (bool found = m_pObjects->FindFirst(kByClass, {cls}); found;
                 found = m_pObjects->FindNext(kByClass)) {
                int32_t n = m_pObjects->m_Instance;
                if (n >= 1 && n <= kMaxInstance)
                    used[static_cast<size_t>(n)] = true;
            }
            int32_t free = 1;
            while (free <= kMaxInstance && used[static_cast<size_t>(free)])
                ++free;
            if (free > kMaxInstance)
                throw ZRError(0, "Unable to find available instance to create");
            instance = free;
        }
        m_pObjects->AddNew();
        m_pObjects->m_Class = static_cast<int16_t>(cls);
        m_pObjects->m_Instance = static_cast<int16_t>(instance);
        try {
            m_pObjects->Update();
        } catch (...) {
            m_pObjects->CancelUpdate();
            throw;
        }
    });
    Changed();
    return true;
}

bool DBStorage::Delete(int32_t cls, int32_t instance) {
    RequireOpen();
    int32_t id = ObjectIdOf(cls, instance);
    m_Ids.erase(ObjectKey(cls, instance));
    m_Keys.erase(id);
    m_Stored.erase(id);
    m_pLastRead = nullptr;
    Engine([&] {
        // All of the object's rows go, or none.
        platform::db::Transaction t(*m_pDatabase);
        for (const char* table : {"Booleans", "Floats", "Integers", "Strings", "Binary", "Objects"})
            m_pDatabase->Execute(std::string("DELETE FROM ") + table + " WHERE Object = ?", {id});
        t.Commit();
    });
    Changed();
    return true;
}

bool DBStorage::GetVersion(int32_t cls, int32_t instance, uint32_t& version) {
    try {
        return ReadUlong(cls, instance, 1, version, 4);
    } catch (const ZRError&) {
        return false;
    }
}

bool DBStorage::GetFreeSpace(int32_t& bytes) {
    bytes = 10000000;
    return true;
}

bool DBStorage::InvokeService(int32_t, int32_t, int32_t, const Bytes&, std::optional<Bytes>&) {
    throw ZRError(0, "Services not supported with this storage type");
}

// ---- values

bool DBStorage::FindValue(platform::db::Recordset& rs, int32_t id, int32_t attribute) {
    return Engine([&] { return rs.FindFirst(kByValue, {id, attribute}); });
}

void DBStorage::Take(StoredValues& values, ValueTable table, int32_t attribute, int64_t row,
                     const platform::db::Statement& statement, int column) {
    if (table == kIntegers && attribute == kLinkAttribute) {
        auto& link = values.links.emplace_back();
        link.first = row;
        statement.ReadColumn(column, link.second);
    }
    StoredTable& stored = values.tables[table];
    // An object holds a few dozen values of a kind: one allocation for most, not one per doubling.
    if (stored.empty())
        stored.reserve(16);
    auto& entry = stored.emplace_back();
    entry.first = attribute;
    entry.second.row = row;
    statement.ReadColumn(column, entry.second.value);
}

void DBStorage::Sort(StoredValues& values) {
    auto before = [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.row < b.second.row;
    };
    for (StoredTable& table : values.tables) {
        if (!std::is_sorted(table.begin(), table.end(), before))
            std::sort(table.begin(), table.end(), before);
        // Of two rows for one attribute the first one counts, as a lookup finds it.
        table.erase(std::unique(table.begin(), table.end(),
                                [](const auto& a, const auto& b) { return a.first == b.first; }),
                    table.end());
    }
    SortLinks(values.links);
}

DBStorage::StoredValues& DBStorage::ValuesOf(int32_t id) {
    auto found = m_Stored.find(id);
    if (found != m_Stored.end())
        return found->second;
    // Made or changed since the open: read alone.
    StoredValues values;
    Engine([&] {
        platform::db::Statement& all = m_pDatabase->Prepare(kAllValues);
        all.Bind({id});
        EachRow(all, [&](platform::db::Statement& row) {
            const int64_t table = row.Int64(0);
            if (table >= 0 && table < kValueTables && !row.IsNull(1))
                Take(values, static_cast<ValueTable>(table), static_cast<int32_t>(row.Int64(1)), row.Int64(3),
                     row, 2);
        });
        Sort(values);
    });
    // Database work animates the activity indicator.
    ZREye::Instance()->Increment();
    return m_Stored.emplace(id, std::move(values)).first->second;
}

ZRStorage::ReadFailure DBStorage::TakeReadFailure(const ZRError&) {
    // A value missing or damaged in rows that were read is the value's own failure.
    switch (std::exchange(m_Rows, m_Rows == Rows::Readable ? Rows::Readable : Rows::UnreadableTold)) {
    case Rows::Readable:
        return ReadFailure::Missing;
    case Rows::Unreadable:
        return ReadFailure::Tell;
    case Rows::UnreadableTold:
        return ReadFailure::Told;
    }
    return ReadFailure::Missing;
}

const platform::db::Value* DBStorage::FindStored(ValueTable table, int32_t cls, int32_t instance,
                                                 int32_t attribute) {
    RequireOpen();
    // A refresh reads an object's values one after another.
    const uint64_t key = ObjectKey(cls, instance);
    if (!m_pLastRead || m_LastReadKey != key) {
        try {
            m_pLastRead = &ValuesOf(ObjectIdOf(cls, instance));
        } catch (const ZRError& error) {
            // An object without a row is its own failure; any other is the file's.
            if (error.GetMessage() != kNoObject && m_Rows == Rows::Readable)
                m_Rows = Rows::Unreadable;
            throw;
        }
        m_LastReadKey = key;
        m_Rows = Rows::Readable;
    }
    const StoredTable& values = m_pLastRead->tables[table];
    auto found = AttributeAt(values, attribute);
    return found == values.end() || found->first != attribute ? nullptr : &found->second.value;
}

const platform::db::Value& DBStorage::StoredNumber(ValueTable table, int32_t cls, int32_t instance,
                                                   int32_t attribute) {
    const platform::db::Value* value = FindStored(table, cls, instance, attribute);
    // A null number would read as 0, a value nobody stored.
    if (!value || platform::db::IsNull(*value))
        throw ZRError(0, kNoData);
    return *value;
}

void DBStorage::Remember(int32_t id, ValueTable table, int32_t attribute, int64_t row,
                         platform::db::Value value) {
    auto values = m_Stored.find(id);
    if (values == m_Stored.end())
        return;
    StoredTable& stored = values->second.tables[table];
    auto found = AttributeAt(stored, attribute);
    if (found == stored.end() || found->first != attribute)
        found = stored.insert(found, {attribute, StoredValue{row, {}}});
    found->second.value = std::move(value);
}

template <class RS, class T>
void DBStorage::WriteValue(RS* recordset, ValueTable table, int32_t cls, int32_t instance, int32_t attribute,
                           const T& value) {
    static const char* const kTableNames[] = {"Integers", "Floats", "Booleans", "Strings", "Binary"};
    RequireOpen();
    RS& rs = *recordset;
    int32_t id = ObjectIdOf(cls, instance);
    Engine([&] {
        bool found = false;
        try {
            found = rs.FindFirst(kByValue, {id, attribute});
        } catch (const DbError& e) {
            // The row holds what its number member cannot take (damage from outside): a write
            // does not need the old value, so it replaces it; reading it first would fail forever.
            if constexpr (std::is_arithmetic_v<T>) {
                if (e.Code() == DbErrc::Mismatch) {
                    const std::string t = platform::db::Database::QuoteName(kTableNames[table]);
                    m_pDatabase->Execute("UPDATE " + t + " SET Value = ? WHERE rowid = (SELECT rowid FROM " +
                                             t + " WHERE Object = ? AND Attribute = ? LIMIT 1)",
                                         {value, id, attribute});
                    return;
                }
            }
            throw;
        }
        if (found) {
            // A null loads as zero or empty: the write would look like no change and never reach the file.
            const bool wasNull = platform::db::IsNull(rs.GetFieldValue(kValueField));
            rs.Edit();
            if (wasNull)
                rs.SetFieldDirty(kValueField);
        } else {
            rs.AddNew();
            rs.m_Object = id;
            rs.m_Attribute = attribute;
        }
        rs.m_Value = value;
        try {
            rs.Update();
        } catch (...) {
            rs.CancelUpdate();
            throw;
        }
    });
    // The value as it will read back from the file.
    platform::db::Value stored;
    if constexpr (std::is_same_v<T, std::string>)
        stored = platform::core::Utf8ToCp1252(platform::core::Cp1252ToUtf8(value));
    else if constexpr (std::is_same_v<T, Bytes>)
        stored = value;
    else if constexpr (std::is_floating_point_v<T>)
        stored = double{value};
    else
        stored = int64_t{value};
    Remember(id, table, attribute, rs.GetLastAddedId(), std::move(stored));
    Changed();
}

bool DBStorage::ReadLong(int32_t cls, int32_t instance, int32_t attribute, int32_t& value, int) {
    const platform::db::Value& stored = StoredNumber(kIntegers, cls, instance, attribute);
    value = Engine([&] { return platform::db::LoadLong(kValueField, stored); });
    return true;
}

bool DBStorage::WriteLong(int32_t cls, int32_t instance, int32_t attribute, int32_t value, int) {
    WriteValue(m_pIntegers.get(), kIntegers, cls, instance, attribute, value);
    return true;
}

bool DBStorage::ReadUlong(int32_t cls, int32_t instance, int32_t attribute, uint32_t& value, int size) {
    int32_t v = 0;
    bool ok = ReadLong(cls, instance, attribute, v, size);
    value = static_cast<uint32_t>(v);
    return ok;
}

bool DBStorage::WriteUlong(int32_t cls, int32_t instance, int32_t attribute, uint32_t value, int size) {
    return WriteLong(cls, instance, attribute, static_cast<int32_t>(value), size);
}

bool DBStorage::ReadFloat(int32_t cls, int32_t instance, int32_t attribute, float& value) {
    const platform::db::Value& stored = StoredNumber(kFloats, cls, instance, attribute);
    value = Engine([&] { return platform::db::LoadSingle(kValueField, stored); });
    return true;
}

bool DBStorage::WriteFloat(int32_t cls, int32_t instance, int32_t attribute, float value) {
    WriteValue(m_pFloats.get(), kFloats, cls, instance, attribute, value);
    return true;
}

bool DBStorage::ReadBool(int32_t cls, int32_t instance, int32_t attribute, bool& value) {
    const platform::db::Value& stored = StoredNumber(kBooleans, cls, instance, attribute);
    value = Engine([&] { return platform::db::LoadBool(kValueField, stored); });
    return true;
}

bool DBStorage::WriteBool(int32_t cls, int32_t instance, int32_t attribute, bool value) {
    WriteValue(m_pBooleans.get(), kBooleans, cls, instance, attribute, value);
    return true;
}

bool DBStorage::ReadString(int32_t cls, int32_t instance, int32_t attribute, std::string& value) {
    const platform::db::Value* stored = FindStored(kStrings, cls, instance, attribute);
    if (!stored)
        throw ZRError(0, kNoData);
    value = platform::db::LoadText(*stored);
    return true;
}

bool DBStorage::WriteString(int32_t cls, int32_t instance, int32_t attribute, const std::string& value) {
    WriteValue(m_pStrings.get(), kStrings, cls, instance, attribute, value);
    return true;
}

bool DBStorage::ReadBinary(int32_t cls, int32_t instance, int32_t attribute, Bytes& value) {
    const platform::db::Value* stored = FindStored(kBinary, cls, instance, attribute);
    if (!stored)
        throw ZRError(0, kNoData);
    value = platform::db::LoadBinary(*stored);
    return true;
}

bool DBStorage::WriteBinary(int32_t cls, int32_t instance, int32_t attribute, const Bytes& value) {
    WriteValue(m_pBinary.get(), kBinary, cls, instance, attribute, value);
    return true;
}

bool DBStorage::FindLongAttribute(int32_t cls, int32_t instance, int32_t attribute) {
    RequireOpen();
    return FindValue(*m_pIntegers, ObjectIdOf(cls, instance), attribute);
}

// ---- child links

bool DBStorage::AddChild(int32_t cls, int32_t instance, int32_t childId) {
    RequireOpen();
    int32_t parent = 0;
    if (!FindInstance(cls, instance, parent))
        throw ZRError(0, "Unable to add child. Parent doesn't exist");
    Engine([&] {
        if (m_pIntegers->FindFirst(kByLink, {parent, kLinkAttribute, childId}))
            throw ZRError(0, "Parent already contains child");
        m_pIntegers->AddNew();
        m_pIntegers->m_Object = parent;
        m_pIntegers->m_Attribute = kLinkAttribute;
        m_pIntegers->m_Value = childId;
        try {
            m_pIntegers->Update();
        } catch (...) {
            m_pIntegers->CancelUpdate();
            throw;
        }
    });
    // Links are rows of the Integers table too.
    m_Stored.erase(parent);
    m_pLastRead = nullptr;
    Changed();
    return true;
}

bool DBStorage::RemoveChild(int32_t cls, int32_t instance, int32_t childId) {
    RequireOpen();
    int32_t parent = 0;
    if (!FindInstance(cls, instance, parent))
        throw ZRError(0, "Unable to remove child. Parent doesn't exist");
    Engine([&] {
        if (!m_pIntegers->FindFirst(kByLink, {parent, kLinkAttribute, childId}))
            throw ZRError(0, Format("Parent %d does not contain child %d", parent, childId));
        m_pIntegers->Delete();
    });
    m_Stored.erase(parent);
    m_pLastRead = nullptr;
    Changed();
    return true;
}

bool DBStorage::HasChild(int32_t cls, int32_t instance, int32_t childId) {
    RequireOpen();
    int32_t parent = 0;
    if (!FindInstance(cls, instance, parent))
        throw ZRError(0, "Parent object does not exist");
    for (const auto& [row, value] : ValuesOf(parent).links) {
        int64_t child = 0;
        if (platform::db::ReadInteger(value, child) && child == childId)
            return true;
    }
    return false;
}

bool DBStorage::GetChildren(int32_t cls, int32_t instance, Ids& ids, size_t* unreadable) {
    RequireOpen();
    int32_t parent = 0;
    if (!FindInstance(cls, instance, parent))
        throw ZRError(0, "Parent object does not exist");
    size_t bad = 0;
    for (const auto& [row, value] : ValuesOf(parent).links) {
        // A link whose value is no object id (damage from outside) names no child; the links after
        // it still count.
        if (platform::db::IsNull(value)) {
            ++bad;
            continue;
        }
        try {
            ids.push_back(static_cast<uint32_t>(platform::db::LoadLong(kValueField, value)));
        } catch (const DbError& e) {
            if (e.Code() != DbErrc::Mismatch)
                throw;
            ++bad;
        }
    }
    if (unreadable)
        *unreadable = bad;
    return true;
}

uint64_t DBStorage::GetStatementCount() const {
    return IsOpen() ? m_pDatabase->GetStatementCount() : 0;
}

// ---- files and the working directory

void DBStorage::FormatPath(std::string& path) const {
    std::string base = FileSystem::FullPath(GetBaseDir().empty() ? std::string(".") : GetBaseDir());
    std::string mapped = FileSystem::FullPath(platform::core::JoinPath(base, path));
    // "..", or a path that leaves the working directory otherwise, would reach the user's other files.
    bool inside = base == "/" || mapped == base || mapped.compare(0, base.size() + 1, base + "/") == 0;
    if (!inside)
        throw ZRError(0, Format("Invalid file path: %s", path.c_str()));
    path = mapped;
}

bool DBStorage::FindFile(const std::string& path) {
    RequireOpen();
    return Engine([&] { return m_pFiles->FindFirst(kByPath, {path}); });
}

bool DBStorage::HoldsFiles(const std::string& dir) {
    RequireOpen();
    return Engine([&] {
        return platform::db::ToInt64(
                   m_pDatabase->QueryValue("SELECT EXISTS (SELECT 1 FROM Files WHERE substr(Path, 1, "
                                           "length(?1)) = ?1 COLLATE NOCASE)",
                                           {dir + "/"})) != 0;
    });
}

bool DBStorage::AddDir(const std::string&) {
    return true;
}

bool DBStorage::DirExists(const std::string& path) {
    std::string mapped = path;
    FormatPath(mapped);
    return FileSystem::IsDirectory(mapped);
}

bool DBStorage::FileExists(const std::string& path) {
    return FindFile(path);
}

bool DBStorage::GetDirList(const std::string& path, Strings& files, Strings& dirs) {
    std::string mapped = path;
    FormatPath(mapped);
    for (std::string& d : FileSystem::List(mapped, "*", FileSystem::ListKind::Directories))
        dirs.push_back(std::move(d));
    for (std::string& f : FileSystem::List(mapped, "*.*", FileSystem::ListKind::Files))
        files.push_back(std::move(f));
    return true;
}

bool DBStorage::ReadFile(const std::string& path, Bytes& contents) {
    if (!FindFile(path))
        throw ZRError(0, kNoData);
    contents = m_pFiles->m_Value;
    return true;
}

bool DBStorage::WriteFile(const std::string& path, const Bytes& contents) {
    bool exists = FindFile(path);
    Engine([&] {
        if (exists) {
            m_pFiles->Edit();
        } else {
            m_pFiles->AddNew();
            m_pFiles->m_Path = path;
        }
        m_pFiles->m_Value = contents;
        try {
            m_pFiles->Update();
        } catch (...) {
            m_pFiles->CancelUpdate();
            throw;
        }
    });
    Changed();
    return true;
}

bool DBStorage::RemoveFile(const std::string& path) {
    std::string mapped = path;
    FormatPath(mapped);
    if (!FindFile(path))
        throw ZRError(0, kNoData);
    Engine([&] { m_pFiles->Delete(); });
    Changed();
    if (!FileSystem::IsDirectory(mapped))
        FileSystem::TryRemove(mapped);
    return true;
}

bool DBStorage::RemoveDir(const std::string& path) {
    std::string mapped = path;
    FormatPath(mapped);
    FileSystem::TryRemoveTree(mapped);
    return true;
}

bool DBStorage::Rename(const std::string& oldPath, const std::string& newPath) {
    RequireOpen();
    std::string oldMapped = oldPath, newMapped = newPath;
    FormatPath(oldMapped);
    FormatPath(newMapped);
    const bool nested = oldPath.find('/') != std::string::npos;
    if (nested && FindFile(oldPath)) {
        Engine([&] {
            m_pFiles->Edit();
            m_pFiles->m_Path = newPath;
            m_pFiles->Update();
        });
    } else {
        // A directory at any depth (a project in a drive's archive): its files move with it. A
        // path below the top that names no file and holds none names nothing.
        if (nested && !HoldsFiles(oldPath) && !FileSystem::Exists(oldMapped))
            throw ZRError(0, kNoData);
        // Its own files only ("Prog/..." but not "Prog2/..."), and only the leading part changes.
        Engine([&] {
            platform::db::Transaction t(*m_pDatabase);
            m_pDatabase->Execute("UPDATE Files SET Path = ?2 WHERE Path = ?1", {oldPath, newPath});
            m_pDatabase->Execute("UPDATE Files SET Path = ?2 || substr(Path, length(?1) + 1) "
                                 "WHERE substr(Path, 1, length(?1)) = ?1 COLLATE NOCASE",
                                 {oldPath + "/", newPath + "/"});
            t.Commit();
        });
    }
    // The working directory is scratch: a failure there leaves the stored files right.
    if (FileSystem::Exists(oldMapped))
        FileSystem::TryRename(oldMapped, newMapped);
    Changed();
    return true;
}

bool DBStorage::AddTempDir(const std::string& path) {
    std::string mapped = path;
    FormatPath(mapped);
    try {
        FileSystem::MakeDirectories(mapped);
    } catch (const platform::core::SystemError& e) {
        FileError(e.what());
    }
    return true;
}

bool DBStorage::CreateTempFile(const std::string& path) {
    Bytes bytes;
    ReadFile(path, bytes);
    std::string mapped = path;
    FormatPath(mapped);
    // Editors want a last line that ends.
    if (!bytes.empty() && bytes.back() != '\n')
        bytes.push_back('\n');
    try {
        FileSystem::WriteAll(mapped, bytes);
    } catch (const platform::core::SystemError& e) {
        FileError(e.what());
    }
    return true;
}

bool DBStorage::SaveTempFile(const std::string& path) {
    std::string mapped = path;
    FormatPath(mapped);
    Bytes bytes;
    try {
        bytes = FileSystem::ReadAll(mapped);
    } catch (const platform::core::SystemError& e) {
        FileError(e.what());
    }
    return WriteFile(path, bytes);
}

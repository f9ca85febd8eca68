#include "platform/db/Database.h"

#include "platform/core/Clock.h"
#include "platform/core/FileSave.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"
#include "platform/core/WorkFiles.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultVfs.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/TableDef.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sqlite3.h>
#include <unistd.h>

namespace platform::db {

using core::FileSystem;

namespace {
constexpr uint32_t kBusyPauseMs = 20;
constexpr int kBusyWaits = 100;

// The bytes the engine locks in a database file on this system (its pending and reserved bytes and
// its shared range), all of which its exclusive lock holds for writing.
const std::vector<core::ByteRange> kEngineLockBytes = {{0x40000000, 1}, {0x40000001, 1}, {0x40000002, 510}};

bool DefaultBusyWait(int waits) {
    if (waits >= kBusyWaits)
        return false;
    core::Sleep(kBusyPauseMs);
    return true;
}

BusyWait& CurrentBusyWait() {
    static BusyWait wait = DefaultBusyWait;
    return wait;
}

// Called by the engine inside a statement: nothing may be thrown through it.
int OnBusy(void*, int waits) {
    try {
        return CurrentBusyWait()(waits) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int OnStatement(unsigned, void* context, void*, void*) {
    ++*static_cast<uint64_t*>(context);
    return 0;
}

// The logs the engine keeps beside a database file while it writes, and replays into the file at
// the next opening if its writer stopped: the write-ahead log and the rollback journal.
const char* const kLogSuffixes[] = {"-wal", "-journal"};

std::string LogBeside(const std::string& full) {
    for (const char* suffix : kLogSuffixes)
        if (FileSystem::Exists(full + suffix))
            return full + suffix;
    return {};
}

std::string InUse(const std::string& full) {
    return "Cannot write " + full + ": it is in use by another program";
}

// An empty file is one too: the engine drops a log beside it unread.
bool IsDatabaseFile(const std::string& full) {
    static const char kHeader[] = "SQLite format 3";
    char head[sizeof kHeader] = {};
    std::ifstream file(FileSystem::SystemName(full), std::ios::binary);
    file.read(head, sizeof head);
    return file.gcount() == 0 ||
           (file.gcount() == sizeof head && std::memcmp(head, kHeader, sizeof head) == 0);
}

// A log that a stopped program left beside the target would be replayed over the saved file by its
// next reader. The engine settles it into the old file (rolls a hot journal back, or checkpoints a
// write-ahead log) and removes it, under its own locks, so a program still at work keeps its log.
// Leaving the persistent journal mode for the deleting one removes a journal that needed no
// replay. Raises DbError where the log cannot be settled; what is known to stop the engine (no file
// the log belongs to, a folder the log cannot leave, a file that is no database) is refused before
// anything is touched.
void SettleLeftoverLog(const std::string& full) {
    const std::string log = LogBeside(full);
    if (log.empty())
        return;
    auto refuse = [&](DbErrc code, const std::string& reason) {
        throw DbError(code, "Cannot write " + full + ": another program left " + log +
                                " beside it, which cannot be settled: " + reason);
    };
    // Its file is gone: nothing in it can be replayed into a new file, and it is not ours to remove.
    if (!FileSystem::Exists(full))
        refuse(DbErrc::NotFound, "it belongs to no file here");
    const std::string dir = FileSystem::Directory(full);
    if (::access(FileSystem::SystemName(dir).c_str(), W_OK | X_OK) != 0)
        refuse(DbErrc::Denied, "it cannot be removed from " + dir + " (" + core::ErrnoText(errno) + ")");
    if (!IsDatabaseFile(full))
        refuse(DbErrc::NotADatabase, full + " is not a database");
    try {
        Database db;
        db.Open(full);
        db.Execute("PRAGMA journal_mode = PERSIST");
        db.Execute("PRAGMA journal_mode = DELETE");
    } catch (const DbError& e) {
        if (e.Code() == DbErrc::Busy)
            throw DbError(DbErrc::Busy, InUse(full));
        refuse(e.Code(), e.what());
    }
}
} // namespace

void SetBusyWait(BusyWait wait) {
    CurrentBusyWait() = wait ? std::move(wait) : BusyWait(DefaultBusyWait);
}

Database::Database() = default;

Database::~Database() {
    Close();
}

void Database::Create(const std::string& path) {
    Close();
    if (FileSystem::Exists(path))
        throw DbError(DbErrc::CantOpen, "Cannot create " + path + ": the file already exists");
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(FileSystem::SystemName(path).c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, FaultVfsName());
    if (rc == SQLITE_OK)
        sqlite3_busy_handler(db, &OnBusy, nullptr);
    if (rc != SQLITE_OK) {
        std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw DbError(ErrcOfEngine(rc), "Cannot create " + path + ": " + text);
    }
    Opened(db, path);
}

void Database::Open(const std::string& path, bool readOnly) {
    Close();
    sqlite3* db = nullptr;
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    TakeFileError(); // what an earlier call met is not this open's reason
    int rc = sqlite3_open_v2(FileSystem::SystemName(path).c_str(), &db, flags, FaultVfsName());
    if (rc == SQLITE_OK) {
        sqlite3_busy_handler(db, &OnBusy, nullptr);
        // The header is read lazily: look at the schema now so a foreign file fails here.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        try {
            ThrowDbError(db, rc, "Cannot open " + path);
        } catch (...) {
            sqlite3_close_v2(db);
            throw;
        }
    }
    Opened(db, path);
}

void Database::Opened(sqlite3* db, const std::string& path) {
    static std::atomic<uint64_t> s_openings{0};
    m_serial = ++s_openings;
    m_db = db;
    m_path = path;
    m_statements = 0;
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &OnStatement, &m_statements);
}

void Database::Close() {
    m_serial = 0;
    if (!m_db)
        return;
    // Recordsets close themselves and detach; copy the list first.
    std::vector<Recordset*> open = m_recordsets;
    for (Recordset* rs : open)
        rs->Close();
    m_cache.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_path.clear();
}

void Database::ThrowIfClosed() const {
    if (!m_db)
        throw DbError(DbErrc::Misuse, "The database is not open");
}

Statement& Database::Prepare(const std::string& sql) {
    ThrowIfClosed();
    auto it = m_cache.find(sql);
    if (it != m_cache.end())
        return *it->second;
    auto stmt = std::make_unique<Statement>(m_db, sql);
    Statement& ref = *stmt;
    m_cache.emplace(sql, std::move(stmt));
    return ref;
}

std::unique_ptr<Statement> Database::NewStatement(const std::string& sql) {
    ThrowIfClosed();
    return std::make_unique<Statement>(m_db, sql);
}

bool Database::DescribeColumn(const std::string& table, const std::string& column, bool& autoKey) {
    ThrowIfClosed();
    const char* type = nullptr;
    int pk = 0, autoinc = 0;
    if (sqlite3_table_column_metadata(m_db, nullptr, table.c_str(), column.c_str(), &type, nullptr, nullptr,
                                      &pk, &autoinc) != SQLITE_OK)
        return false;
    // An INTEGER primary key is the row id, which the engine fills like an autoincrement.
    autoKey = autoinc || (pk && type && core::EqualsNoCase(type, "INTEGER"));
    return true;
}

void Database::Execute(const std::string& sql, std::initializer_list<Param> params) {
    Statement& stmt = Prepare(sql);
    stmt.Bind(params);
    stmt.Run();
}

Value Database::QueryValue(const std::string& sql, std::initializer_list<Param> params) {
    Statement& stmt = Prepare(sql);
    stmt.Bind(params);
    Value v;
    if (stmt.Step())
        v = stmt.Column(0);
    stmt.Reset();
    return v;
}

int64_t Database::GetLastInsertId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

std::string Database::QuoteName(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

void Database::CreateTable(const TableDef& def) {
    static const char* const kTypes[] = {"INTEGER", "REAL", "TEXT", "BLOB"};
    std::string sql = "CREATE TABLE " + QuoteName(def.name) + " (";
    for (size_t i = 0; i < def.columns.size(); ++i) {
        const ColumnSpec& c = def.columns[i];
        if (i)
            sql += ", ";
        sql += QuoteName(c.name) + " " + kTypes[static_cast<int>(c.type)];
        if (c.autoIncrementKey)
            sql += " PRIMARY KEY AUTOINCREMENT";
        if (c.noCase)
            sql += " COLLATE NOCASE";
    }
    sql += ")";
    ThrowIfClosed();
    int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        ThrowDbError(m_db, rc, "Cannot create table " + def.name);
}

void Database::CreateIndex(const std::string& name, const std::string& table,
                           const std::vector<std::string>& columns) {
    std::string sql = "CREATE INDEX IF NOT EXISTS " + QuoteName(name) + " ON " + QuoteName(table) + " (";
    for (size_t i = 0; i < columns.size(); ++i)
        sql += (i ? ", " : "") + QuoteName(columns[i]);
    sql += ")";
    ThrowIfClosed();
    int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        ThrowDbError(m_db, rc, "Cannot create index " + name);
}

bool Database::TableExists(const std::string& name) {
    return !IsNull(
        QueryValue("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", {name}));
}

std::vector<std::string> Database::GetColumnNames(const std::string& table) {
    Statement& stmt = Prepare("SELECT name FROM pragma_table_info(?)");
    stmt.Bind({table});
    std::vector<std::string> names;
    while (stmt.Step())
        names.push_back(stmt.Text(0));
    stmt.Reset();
    return names;
}

bool Database::CheckIntegrity(std::string* problem) {
    try {
        Value v = QueryValue("PRAGMA quick_check(1)");
        std::string text = ToText(v);
        if (text == "ok")
            return true;
        if (problem)
            *problem = text;
    } catch (const DbError& e) {
        if (problem)
            *problem = e.what();
    }
    return false;
}

void Database::BeginTransaction() {
    Execute("BEGIN");
}

void Database::CommitTransaction() {
    Execute("COMMIT");
}

void Database::RollbackTransaction() {
    if (InTransaction())
        Execute("ROLLBACK");
}

bool Database::InTransaction() const {
    return m_db && !sqlite3_get_autocommit(m_db);
}

void Database::ResetBusyStatements() {
    for (sqlite3_stmt* s = sqlite3_next_stmt(m_db, nullptr); s; s = sqlite3_next_stmt(m_db, s))
        if (sqlite3_stmt_busy(s))
            sqlite3_reset(s);
}

void Database::CompactInto(const std::string& target) {
    ThrowIfClosed();
    if (InTransaction())
        throw DbError(DbErrc::Misuse, "Cannot compact the database while a transaction is open");
    const std::string full = FileSystem::FullPath(target);
    // What earlier saves of this file left beside it goes first.
    core::RemoveSaveLeftovers(full);
    // Settled before the save opens the file: the settling connection's close drops every lock this
    // process holds on the file, the save's too.
    SettleLeftoverLog(full);
    try {
        core::FileSave save(full);
        // Before anything is written: a connection of another program in a transaction on the
        // file is never written under nor has its commit dropped.
        save.LockRanges(kEngineLockBytes);
        // A log made since the settling is another program's, which was at work in between.
        if (!LogBeside(full).empty())
            throw DbError(DbErrc::Busy, InUse(full));
        // An engine statement that is still stepping would block the copy.
        ResetBusyStatements();
        // The engine receives the name through a text parameter as UTF-8, the system's form.
        Execute("VACUUM INTO ?", {save.StagedPath()});
        save.Commit();
    } catch (const core::SystemError& e) {
        throw DbError(e.Code() == EBUSY ? DbErrc::Busy : DbErrc::Io, e.what());
    }
}

void Database::Attach(Recordset* rs) {
    m_recordsets.push_back(rs);
}

void Database::Detach(Recordset* rs) {
    m_recordsets.erase(std::remove(m_recordsets.begin(), m_recordsets.end(), rs), m_recordsets.end());
}

Transaction::Transaction(Database& db) : m_db(db) {
    if (!db.InTransaction()) {
        db.BeginTransaction();
        m_owner = true;
    }
}

Transaction::~Transaction() {
    if (m_owner) {
        try {
            m_db.RollbackTransaction();
        } catch (...) {
            // Nothing sensible is left to do in a destructor; the engine rolls back on close.
        }
    }
}

void Transaction::Commit() {
    if (m_owner) {
        m_db.CommitTransaction();
        m_owner = false;
    }
}

} // namespace platform::db

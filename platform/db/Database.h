// A connection to one SQLite database file. One thread at a time uses a connection and its
// recordsets, so the engine's own locking is left out.
#pragma once

#include "platform/db/Value.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace platform::db {

class Recordset;
class Statement;
struct TableDef;

// Another program (a second copy of this one, any SQLite tool) may hold a lock on a file for a
// moment. A connection that meets it asks this wait with the number of waits so far; true tries
// again, false gives up with DbErrc::Busy. The default waits a little and gives up after about two
// seconds. An empty function puts the default back.
using BusyWait = std::function<bool(int waits)>;
void SetBusyWait(BusyWait wait);

// File names are model text (code page 1252), like every name above the platform layer.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Makes a new, empty database file; an existing file is an error.
    void Create(const std::string& path);
    // Opens an existing file. A file that is not a database throws DbError (DbErrc::NotADatabase).
    void Open(const std::string& path, bool readOnly = false);
    // Closes the recordsets still open on it, then the connection. Closing twice is fine.
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    const std::string& GetPath() const { return m_path; }

    // Runs one statement to its end with the parameters bound to its '?'s; statements are
    // prepared once and kept.
    void Execute(const std::string& sql, std::initializer_list<Param> params = {});
    // The first column of the first row, or null when there is no row.
    Value QueryValue(const std::string& sql, std::initializer_list<Param> params = {});
    int64_t GetLastInsertId() const;

    void CreateTable(const TableDef& def);
    void CreateIndex(const std::string& name, const std::string& table,
                     const std::vector<std::string>& columns);
    bool TableExists(const std::string& name);
    // Declared column names in table order; empty when there is no such table.
    std::vector<std::string> GetColumnNames(const std::string& table);
    // Runs the engine's structural check; false with the first problem in `problem`.
    bool CheckIntegrity(std::string* problem = nullptr);

    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    bool InTransaction() const;

    // Writes a compacted copy of the database to target as core::FileSave saves a file: the target
    // keeps its owner, group, mode, links, access list and extended attributes, and on failure it is
    // as it was. A target that another connection (of any program) is reading or writing is left
    // alone: DbErrc::Busy, saying it is in use by another program.
    void CompactInto(const std::string& target);

    // A statement of the shared cache; callers run it to its end before anyone else uses it.
    Statement& Prepare(const std::string& sql);

    static std::string QuoteName(const std::string& name);

    // Statements the connection has begun to run since it opened (every row lookup is one), for
    // counting what a piece of work costs.
    uint64_t GetStatementCount() const { return m_statements; }
    // A number no other opening of a file in this process had, so that what is kept about a file's
    // contents can be known to come from this opening.
    uint64_t GetOpenSerial() const { return m_serial; }

private:
    friend class Recordset;
    // A statement of the caller's own, outside the shared cache.
    std::unique_ptr<Statement> NewStatement(const std::string& sql);
    // Whether the table declares the column; autoKey tells whether the engine fills it on insert.
    bool DescribeColumn(const std::string& table, const std::string& column, bool& autoKey);
    void Attach(Recordset* rs);
    void Detach(Recordset* rs);
    void ThrowIfClosed() const;
    void ResetBusyStatements();
    void Opened(sqlite3* db, const std::string& path);

    sqlite3* m_db = nullptr;
    uint64_t m_statements = 0;
    uint64_t m_serial = 0;
    std::string m_path;
    std::unordered_map<std::string, std::unique_ptr<Statement>> m_cache;
    std::vector<Recordset*> m_recordsets;
};

// Begins a transaction unless one is running; rolls it back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Database& m_db;
    bool m_owner = false;
};

} // namespace platform::db

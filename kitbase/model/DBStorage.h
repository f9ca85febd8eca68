#pragma once

#include "kitbase/model/ZRStorage.h"

#include "platform/core/Observer.h"
#include "platform/db/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::core {
class WorkFileLock;
}
namespace platform::db {
class Database;
class Recordset;
class Statement;
} // namespace platform::db
class ZRBinaryRS;
class ZRBooleanRS;
class ZRFileRS;
class ZRFloatRS;
class ZRIntegerRS;
class ZRObjectRS;
class ZRStringRS;

// The storage of the off-line drives: a project database file. All work goes to a private
// working copy in the user data directory; the user's file is written only by a save, which
// compacts the working copy into a temporary file beside it and then renames that over it.
// Values and links are addressed as in every storage; stored files are also written out below
// the base directory for editing.
class DBStorage : public ZRStorage, public platform::core::Observer {
public:
    // Takes the first working-copy name "qvrecvr<N>.qdb" of the user data directory that no running
    // copy holds, and holds it.
    DBStorage();
    // Tells observers (reason Destroying), closes the database and deletes the working copy.
    ~DBStorage() override;

    bool AddDir(const std::string& path) override;
    bool Create(int32_t cls, int32_t& instance) override;
    bool Delete(int32_t cls, int32_t instance) override;
    bool DirExists(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    bool GetDirList(const std::string& path, Strings& files, Strings& dirs) override;
    bool GetFreeSpace(int32_t& bytes) override;
    bool GetInstanceList(int32_t cls, Ids& instances) override;
    bool GetVersion(int32_t cls, int32_t instance, uint32_t& version) override;
    bool InvokeService(int32_t cls, int32_t instance, int32_t service, const Bytes& data,
                       std::optional<Bytes>& reply) override;
    bool ObjectExists(int32_t cls, int32_t instance) override;
    bool ReadBinary(int32_t cls, int32_t instance, int32_t attribute, Bytes& value) override;
    bool ReadBool(int32_t cls, int32_t instance, int32_t attribute, bool& value) override;
    bool ReadFile(const std::string& path, Bytes& contents) override;
    bool ReadFloat(int32_t cls, int32_t instance, int32_t attribute, float& value) override;
    bool ReadLong(int32_t cls, int32_t instance, int32_t attribute, int32_t& value, int size) override;
    bool ReadString(int32_t cls, int32_t instance, int32_t attribute, std::string& value) override;
    // A working copy that refused a write may answer no read until the cause is gone.
    ReadFailure TakeReadFailure(const ZRError&) override;
    bool ReadUlong(int32_t cls, int32_t instance, int32_t attribute, uint32_t& value, int size) override;
    bool RemoveDir(const std::string& path) override;
    bool RemoveFile(const std::string& path) override;
    bool Rename(const std::string& oldPath, const std::string& newPath) override;
    bool WriteBinary(int32_t cls, int32_t instance, int32_t attribute, const Bytes& value) override;
    bool WriteBool(int32_t cls, int32_t instance, int32_t attribute, bool value) override;
    bool WriteFile(const std::string& path, const Bytes& contents) override;
    bool WriteFloat(int32_t cls, int32_t instance, int32_t attribute, float value) override;
    bool WriteLong(int32_t cls, int32_t instance, int32_t attribute, int32_t value, int size) override;
    bool WriteString(int32_t cls, int32_t instance, int32_t attribute, const std::string& value) override;
    bool WriteUlong(int32_t cls, int32_t instance, int32_t attribute, uint32_t value, int size) override;

    // The working directory: stored files written out for editing and read back.
    virtual bool AddTempDir(const std::string& path);
    virtual bool CreateTempFile(const std::string& path);
    virtual bool SaveTempFile(const std::string& path);

    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    // Opens the user's project through a fresh working copy. A file that exists must be a
    // project database (all seven tables with their columns, undamaged) and must have been copied
    // whole; otherwise a ZRError says why and nothing is opened. A file that does not exist yet
    // is made at the first save. A symbolic link is followed: its target becomes the file name, so
    // saves change the file that was opened. Temporaries that earlier saves of it left are removed.
    void OpenDB(const std::string& path);
    // Checks, without opening it, that an existing file is a project database that OpenDB would
    // accept; throws the ZRError that OpenDB would throw.
    static void CheckDB(const std::string& path);
    // A new, unnamed project.
    void OpenDB();
    // Opens the working copy, creating it with the tables when there is none.
    void OpenTmpDB();
    void SaveDB();
    // Writes the project to path (to its target when it is a symbolic link) and makes it the file
    // name. A failed save leaves the old file, the file name and the open working copy as they were.
    void SaveDBAs(const std::string& path);
    void Close();
    // Closes the database and deletes the user's file.
    void RemoveDB();
    bool IsOpen() const;

    std::string GetFileName() const { return m_FileName; }
    std::string GetTmpName() const { return m_TmpName; }
    bool IsModified() const { return m_bModified; }
    // True marks a change of the content; false only says it is saved.
    void SetModified(bool modified);
    // The project's content as it is now: every change takes a stamp no project in this process had
    // before, so a stamp kept earlier tells whether this project changed since, or is another one.
    uint64_t ContentStamp() const { return m_Stamp; }

    // The object id of the row of (class, instance); false, with id untouched, when there is none.
    bool FindInstance(int32_t cls, int32_t instance, int32_t& id);
    // The class and instance of an object id; throws ZRError "Object doesn't exist" when there is none.
    bool FindObject(int32_t id, int32_t& cls, int32_t& instance);
    // Whether an Integers row holds that value.
    bool FindLongAttribute(int32_t cls, int32_t instance, int32_t attribute);
    // Parent-to-child links (attribute -1 rows).
    bool AddChild(int32_t cls, int32_t instance, int32_t childId);
    bool RemoveChild(int32_t cls, int32_t instance, int32_t childId);
    // Appends the child object ids of the object, in the order they were linked. Links whose value
    // is no object id (null, or not a 32-bit whole number) are left out and counted in unreadable.
    bool GetChildren(int32_t cls, int32_t instance, Ids& ids, size_t* unreadable = nullptr);
    // Whether the object links to the child object id (one lookup, where GetChildren reads every link).
    bool HasChild(int32_t cls, int32_t instance, int32_t childId);

    // Statements run on the working copy since it was opened.
    uint64_t GetStatementCount() const;

    // One change of the project (a delete, a copy, a move), taken whole or not at all: what is
    // written while it lasts reaches the working copy together at Commit. A change begun inside
    // another is part of the outer one and commits nothing itself. A change that ends without Commit,
    // or whose Commit the working copy refuses, is rolled back: the file holds what it held, and what
    // the storage keeps of its rows is read again. A null or closed storage makes no change.
    class Change {
    public:
        explicit Change(DBStorage* storage);
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

        // Writes the change; a refusal is thrown as ZRError with the system's reason, and the change
        // is rolled back by RollBack or at its end.
        void Commit();
        // Undoes what the change wrote; true when it did, false when it is part of an outer change
        // (or no change), whose owner decides.
        bool RollBack();

    private:
        DBStorage* m_pStorage = nullptr; // only while this change owns the transaction
        bool m_bWasModified = false;
        uint64_t m_WasStamp = 0;
    };

    // Maps a store path onto the working directory below the base directory. A path that
    // would lead out of it is refused with a ZRError.
    void FormatPath(std::string& path) const;

private:
    // The value tables, as indexes into an object's stored values.
    enum ValueTable { kIntegers, kFloats, kBooleans, kStrings, kBinary, kValueTables };
    // One stored value and its row; of two rows for one attribute (damage from outside) the first
    // one counts, as a lookup would find it.
    struct StoredValue {
        int64_t row = 0;
        platform::db::Value value;
    };
    // All of one object's values: every object's are read when the file is opened, an object's
    // made or changed since in one statement the first time one of them is asked for.
    // One table's values of an object by attribute, sorted: a few hundred at most, read far more
    // often than added, and many thousands of them in a project.
    using StoredTable = std::vector<std::pair<int32_t, StoredValue>>;
    struct StoredValues {
        StoredTable tables[kValueTables];
        // Every link row, in the order the links were made: a parent lists its children with it.
        std::vector<std::pair<int64_t, platform::db::Value>> links;
    };
    // Adds a row read for the object to its stored values; Sort puts them in order once all are read.
    static void Take(StoredValues& values, ValueTable table, int32_t attribute, int64_t row,
                     const platform::db::Statement& statement, int column);
    static void Sort(StoredValues& values);

    void RequireOpen() const;
    StoredValues& ValuesOf(int32_t id);
    // The stored value of the attribute; null when it has no row.
    const platform::db::Value* FindStored(ValueTable table, int32_t cls, int32_t instance, int32_t attribute);
    // Finds a numeric value that is there and not null, or raises "Data doesn't exist".
    const platform::db::Value& StoredNumber(ValueTable table, int32_t cls, int32_t instance,
                                            int32_t attribute);
    void Remember(int32_t id, ValueTable table, int32_t attribute, int64_t row, platform::db::Value value);
    int32_t ObjectIdOf(int32_t cls, int32_t instance);
    bool FindValue(platform::db::Recordset& rs, int32_t id, int32_t attribute);
    template <class RS, class T>
    void WriteValue(RS* recordset, ValueTable table, int32_t cls, int32_t instance, int32_t attribute,
                    const T& value);
    // The file's structure: the engine's check, the tables and columns, the objects' numbering.
    static void CheckProjectDatabase(platform::db::Database& db, const std::string& shownName);
    // Every key of the file is a whole number its member can hold, or the file is refused as
    // damaged. The same pass gives `into` every object's id by class and instance and every
    // object's stored values and links, each table read once.
    static void ReadKeys(platform::db::Database& db, const std::string& shownName, DBStorage* into);
    static const std::pair<const char*, ValueTable>* ValueTables();
    void CreateSchema();
    bool FindFile(const std::string& path);
    // Whether any stored file lies below the directory.
    bool HoldsFiles(const std::string& dir);
    // Forgets what is kept of the rows (ids, keys, values), which are read again when asked for.
    void ForgetKept();

    std::unique_ptr<platform::db::Database> m_pDatabase;
    std::unique_ptr<ZRBinaryRS> m_pBinary;
    std::unique_ptr<ZRBooleanRS> m_pBooleans;
    std::unique_ptr<ZRFloatRS> m_pFloats;
    std::unique_ptr<ZRIntegerRS> m_pIntegers;
    std::unique_ptr<ZRStringRS> m_pStrings;
    std::unique_ptr<ZRObjectRS> m_pObjects;
    std::unique_ptr<ZRFileRS> m_pFiles;
    std::unique_ptr<platform::core::WorkFileLock> m_pTmpLock;
    // Object ids found by class and instance: every value and link names its object so, and a tree
    // attaches parent and children by turns. Forgotten when an object is deleted, a change rolled back
    // or the file closed.
    static uint64_t ObjectKey(int32_t cls, int32_t instance) {
        return uint64_t(uint32_t(cls)) << 32 | uint32_t(instance);
    }
    std::unordered_map<uint64_t, int32_t> m_Ids;
    // By object id; changed by every write, forgotten when the object is deleted, its links change,
    // a change is rolled back or the file is closed.
    std::unordered_map<int32_t, StoredValues> m_Stored;
    // Class and instance by object id, the other way round from m_Ids; an object never changes them.
    std::unordered_map<int32_t, uint64_t> m_Keys;
    // The object read last, until an object is deleted, its links change or the file is closed.
    StoredValues* m_pLastRead = nullptr;
    uint64_t m_LastReadKey = 0;
    std::string m_TmpName;
    std::string m_FileName;
    static uint64_t NextStamp();
    void Changed();

    bool m_bModified = false;
    uint64_t m_Stamp = NextStamp();
    // Whether the rows of an object could be read last time they were asked for, and, when not,
    // whether the user was told since the last read that went through.
    enum class Rows { Readable, Unreadable, UnreadableTold };
    Rows m_Rows = Rows::Readable;
};

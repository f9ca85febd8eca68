#include "platform/db/Database.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SystemError.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"

#include "platform/core/FileSave.h"

#include "support/ExtendedAttributes.h"
#include "support/KilledSave.h"
#include "support/OtherUser.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace unit_DatabaseTest {

using namespace platform::db;
using platform::core::FileSystem;

namespace {
TableDef Items() {
    return {"Items",
            {{"Id", ColumnType::Integer, true},
             {"Name", ColumnType::Text, false, true},
             {"Qty", ColumnType::Integer},
             {"Data", ColumnType::Blob}}};
}

// Numbered rows: the row with Id i has Qty i + offset.
void MakeNumbered(const std::string& path, int rows, int64_t offset) {
    Database db;
    db.Create(path);
    db.CreateTable(Items());
    db.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
               "INSERT INTO Items (Id, Name, Qty) SELECT i, 'item ' || i, i + ? FROM n",
               {rows, offset});
}
constexpr int64_t kSavedQty = 100000;

DbErrc ErrorCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const DbError& e) {
        return e.Code();
    }
    return DbErrc{};
}

// Another program's connection to a database file in a journal mode, in a child process, holding a
// write transaction that has added a row with Qty 99 until Commit.
class OtherWriter {
public:
    OtherWriter(const std::string& path, const std::string& journalMode = "DELETE") {
        int ready[2], go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            int status = 1;
            try {
                Database db;
                db.Open(path);
                db.Execute("PRAGMA journal_mode = " + journalMode);
                db.BeginTransaction();
                db.Execute("INSERT INTO Items (Qty) VALUES (99)");
                char byte = 'r';
                if (::write(ready[1], &byte, 1) == 1 && ::read(go[0], &byte, 1) == 1) {
                    db.CommitTransaction();
                    status = 0;
                }
            } catch (...) {
            }
            ::_exit(status);
        }
        ::close(ready[1]);
        ::close(go[0]);
        m_go = go[1];
        char byte = 0;
        m_holding = m_pid > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~OtherWriter() { Commit(); }
    bool Holding() const { return m_holding; }
    // True when the child committed and ended well.
    bool Commit() {
        if (m_pid <= 0)
            return false;
        char byte = 'c';
        const bool sent = ::write(m_go, &byte, 1) == 1;
        ::close(m_go);
        int status = 0;
        const bool ended = ::waitpid(m_pid, &status, 0) == m_pid;
        m_pid = -1;
        return sent && ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t m_pid = -1;
    int m_go = -1;
    bool m_holding = false;
};
} // namespace

TEST(Database, CreatesOpensAndRefusesWhatIsNotADatabase) {
    TempDir dir;
    Database db;
    db.Create(dir.File("a.db"));
    db.CreateTable(Items());
    db.CreateIndex("ItemsByName", "Items", {"Name"});
    EXPECT_TRUE(db.TableExists("items"));
    EXPECT_FALSE(db.TableExists("Other"));
    EXPECT_EQ(db.GetColumnNames("Items"), (std::vector<std::string>{"Id", "Name", "Qty", "Data"}));
    EXPECT_TRUE(db.CheckIntegrity());
    db.Close();
    db.Close();
    EXPECT_EQ(ErrorCode([&] { db.Create(dir.File("a.db")); }), DbErrc::CantOpen);

    std::ofstream(dir.File("text.db"))
        << "this is not a database, just some text long enough to hold a header";
    EXPECT_EQ(ErrorCode([&] { db.Open(dir.File("text.db")); }), DbErrc::NotADatabase);
    EXPECT_EQ(ErrorCode([&] { db.Open(dir.File("missing.db")); }), DbErrc::CantOpen);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(ErrorCode([&] { db.Execute("SELECT 1"); }), DbErrc::Misuse);
}

TEST(Database, EngineFailuresArriveAsTheLayersOwnKinds) {
    TempDir dir;
    Database db;
    db.Create(dir.File("a.db"));
    db.CreateTable(Items());
    db.Execute("INSERT INTO Items (Id, Name) VALUES (1, 'x')");
    EXPECT_EQ(ErrorCode([&] { db.Execute("INSERT INTO Items (Id, Name) VALUES (1, 'y')"); }),
              DbErrc::Constraint);
    EXPECT_EQ(ErrorCode([&] { db.Execute("SELECT * FROM NoSuchTable"); }), DbErrc::Other);

    Database other;
    other.Open(dir.File("a.db"));
    db.BeginTransaction();
    db.Execute("INSERT INTO Items (Name) VALUES (?)", {std::string("y")});
    EXPECT_EQ(ErrorCode([&] { other.Execute("INSERT INTO Items (Name) VALUES (?)", {std::string("z")}); }),
              DbErrc::Busy);
    db.RollbackTransaction();

    other.Open(dir.File("a.db"), true);
    EXPECT_EQ(ErrorCode([&] { other.Execute("INSERT INTO Items (Name) VALUES (?)", {std::string("z")}); }),
              DbErrc::ReadOnly);
}

// A write the system refuses (switched on and off here) fails that statement only: with recordsets
// in the middle of their rows, on a private working file as on a shared one, the next write once
// the cause is gone goes through, and nothing written before it is lost.
TEST(Database, AFailedWriteIsReportedAndTheNextOneSucceedsOnceTheCauseIsGone) {
    const struct {
        const char* name;
        std::vector<const char*> setup;
    } modes[] = {
        {"rollback journal", {}},
        {"working copy",
         {"PRAGMA synchronous = OFF", "PRAGMA journal_mode = MEMORY", "PRAGMA locking_mode = EXCLUSIVE"}},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        TempDir dir;
        Database db;
        db.Create(dir.File("work.db"));
        for (const char* sql : mode.setup)
            db.Execute(sql);
        db.CreateTable(Items());
        db.BeginTransaction();
        for (int i = 0; i < 50; ++i)
            db.Execute("INSERT INTO Items (Qty, Data) VALUES (?, zeroblob(3000))", {i});
        db.CommitTransaction();
        Recordset rs(&db);
        rs.SetSort("Qty");
        rs.Open("Items");
        rs.MoveNext();
        ASSERT_TRUE(rs.FindFirst("Qty = ?", {7}));

        for (const auto& fault : {std::pair{EIO, DbErrc::Io}, std::pair{ENOSPC, DbErrc::Full}}) {
            FileSystem::SetWriteFault(dir.File("work.db"), fault.first);
            // Each failure names the system's reason it met, the first one too.
            const std::string reason = "(" + platform::core::ErrnoText(fault.first) + ")";
            for (int attempt = 0; attempt < 2; ++attempt) {
                try {
                    db.Execute("UPDATE Items SET Data = zeroblob(5000) WHERE Qty < 40");
                    db.Execute("INSERT INTO Items (Qty) VALUES (100)");
                    ADD_FAILURE() << "the write went through";
                } catch (const DbError& e) {
                    EXPECT_EQ(e.Code(), fault.second);
                    EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
                }
            }
            FileSystem::SetWriteFault({}, 0);
            db.Execute("INSERT INTO Items (Qty) VALUES (?)", {static_cast<int64_t>(fault.first)});
        }
        EXPECT_EQ(ToInt64(db.QueryValue("SELECT count(*) FROM Items")), 52);
        EXPECT_EQ(ToInt64(db.QueryValue("SELECT count(*) FROM Items WHERE length(Data) = 5000")), 0);
        EXPECT_TRUE(db.CheckIntegrity());
        // The recordsets go on from where they were.
        rs.MoveNext();
        EXPECT_EQ(ToInt64(rs.GetFieldValue("Qty")), 8);
    }
}

// Another program's lock is waited out as long as the wait says, then reported as Busy; nothing
// else happens to the reader.
TEST(Database, ALockedFileIsWaitedForThenReportedAsBusy) {
    TempDir dir;
    Database db;
    db.Create(dir.File("a.db"));
    db.CreateTable(Items());
    db.Execute("INSERT INTO Items (Id, Name) VALUES (1, 'x')");
    Database holder;
    holder.Open(dir.File("a.db"));
    struct Restore {
        ~Restore() { SetBusyWait({}); }
    } restore;

    // Released while the reader waits: the read goes through.
    holder.Execute("BEGIN EXCLUSIVE");
    std::vector<int> waits;
    SetBusyWait([&](int n) {
        waits.push_back(n);
        holder.Execute("COMMIT");
        return true;
    });
    EXPECT_EQ(ToInt64(db.QueryValue("SELECT count(*) FROM Items")), 1);
    EXPECT_EQ(waits, std::vector<int>{0});

    // Held past the wait: Busy, and the reader works again once the lock is gone.
    holder.Execute("BEGIN EXCLUSIVE");
    waits.clear();
    SetBusyWait([&](int n) {
        waits.push_back(n);
        return n < 2;
    });
    EXPECT_EQ(ErrorCode([&] { db.QueryValue("SELECT count(*) FROM Items"); }), DbErrc::Busy);
    EXPECT_EQ(waits, (std::vector<int>{0, 1, 2}));
    holder.Execute("COMMIT");
    EXPECT_EQ(ToInt64(db.QueryValue("SELECT count(*) FROM Items")), 1);
}

TEST(Database, ParametersAreNeverSqlAndTextIsUtf8OnDisk) {
    TempDir dir;
    Database db;
    db.Create(dir.File("a.db"));
    db.CreateTable(Items());
    const std::string name = "O'Brien\"; DROP TABLE Items; --\xB0";
    db.Execute("INSERT INTO Items (Name, Qty) VALUES (?, ?)", {name, 5});
    EXPECT_EQ(ToText(db.QueryValue("SELECT Name FROM Items WHERE Name = ?", {name})), name);
    EXPECT_EQ(ToText(db.QueryValue("SELECT hex(substr(Name, -1)) FROM Items")), "C2B0");
    EXPECT_EQ(ToInt64(db.QueryValue("SELECT count(*) FROM Items WHERE Name = ?",
                                    {"o'brien\"; drop table items; --\xB0"})),
              1); // the column compares without case
}

TEST(Database, TransactionRollsBackUnlessCommitted) {
    TempDir dir;
    Database db;
    db.Create(dir.File("a.db"));
    db.CreateTable(Items());
    {
        Transaction t(db);
        db.Execute("INSERT INTO Items (Qty) VALUES (1)");
        {
            Transaction inner(db); // joins the outer one
            db.Execute("INSERT INTO Items (Qty) VALUES (2)");
            inner.Commit();
        }
        EXPECT_TRUE(db.InTransaction());
    }
    EXPECT_EQ(ToInt64(db.QueryValue("SELECT count(*) FROM Items")), 0);
    {
        Transaction t(db);
        db.Execute("INSERT INTO Items (Qty) VALUES (1)");
        t.Commit();
    }
    EXPECT_EQ(ToInt64(db.QueryValue("SELECT count(*) FROM Items")), 1);
}

TEST(Database, CompactionReplacesTheTargetOnlyWhenComplete) {
    TempDir dir;
    Database db;
    db.Create(dir.File("work.db"));
    db.CreateTable(Items());
    for (int i = 0; i < 200; ++i)
        db.Execute("INSERT INTO Items (Qty, Data) VALUES (?, zeroblob(1000))", {i});
    db.Execute("DELETE FROM Items WHERE Qty >= 10");

    std::ofstream(dir.File("target.db")) << "old contents";
    // A recordset in the middle of its rows does not block compaction, and goes on afterwards.
    Recordset rs(&db);
    rs.SetSort("Qty");
    rs.Open("Items");
    rs.MoveNext();
    db.CompactInto(dir.File("target.db"));
    rs.MoveNext();
    EXPECT_EQ(ToInt64(rs.GetFieldValue("Qty")), 2);

    Database copy;
    copy.Open(dir.File("target.db"), true);
    EXPECT_EQ(ToInt64(copy.QueryValue("SELECT count(*) FROM Items")), 10);
    EXPECT_EQ(FileSystem::List(dir.Path().string()).size(), 2u); // no temporary file left
    copy.Close();

    // A target that cannot be written keeps what it had.
    FileSystem::MakeDirectories(dir.File("sub/target.db"));
    EXPECT_NE(ErrorCode([&] { db.CompactInto(dir.File("sub/target.db")); }), DbErrc{});
    EXPECT_TRUE(FileSystem::IsDirectory(dir.File("sub/target.db")));
    EXPECT_EQ(FileSystem::List(dir.File("sub")).size(), 1u);
    EXPECT_NE(ErrorCode([&] { db.CompactInto(dir.File("missing/target.db")); }), DbErrc{});
    EXPECT_FALSE(FileSystem::Exists(dir.File("missing")));
}

// A disk that fills during the copy: the engine leaves its journal beside the half-written
// temporary, and neither may stay beside the project. A file size limit in a child stands in for
// the full disk.
TEST(Database, ACompactionTheDiskCannotHoldLeavesNothingBesideTheTarget) {
    TempDir dir;
    {
        Database db;
        db.Create(dir.File("work.db"));
        db.CreateTable(Items());
        // More than the engine's page cache holds, so that the copy spills and starts its journal.
        db.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                   "INSERT INTO Items (Qty, Data) SELECT i, zeroblob(1000) FROM n");
    }
    std::ofstream(dir.File("target.db")) << "old contents";
    const std::string result = RunInChild(nullptr, [&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Database db;
        db.Open(dir.File("work.db"));
        const DbErrc code = ErrorCode([&] { db.CompactInto(dir.File("target.db")); });
        return code == DbErrc{} ? std::string("the copy went through") : std::string();
    });
    EXPECT_EQ(result, "");
    const std::vector<uint8_t> old{'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't', 's'};
    EXPECT_TRUE(FileSystem::ReadAll(dir.File("target.db")) == old);
    EXPECT_EQ(FileSystem::List(dir.Path().string()), (std::vector<std::string>{"target.db", "work.db"}));
}

// The compacted copy keeps the target's owner, group, mode, access list and extended attributes
// whoever saves it: root, the owner whose own group is another, a member of the file's group (who
// writes into the file itself), or a user whose folder takes no new file; a write failing in the
// file puts its old bytes back.
TEST(Database, CompactionKeepsTheTargetsOwnerGroupModeAndAttributes) {
    if (!CanRunAsOtherUsers())
        GTEST_SKIP() << "saving as other users needs root";
    namespace fs = std::filesystem;
    constexpr uid_t kOwner = 64101, kSaver = 64102;
    constexpr gid_t kShared = 64110, kSaversOwn = 64120;
    const OtherUser root{0, 0, {}}, saver{kSaver, kSaversOwn, {kShared}};
    const struct {
        const char* name;
        OtherUser user;
        uid_t uid;
        gid_t gid;
        mode_t mode;
        uid_t folderUid;
        gid_t folderGid;
        mode_t folderMode;
        int fault;
        std::map<std::string, std::string> attributes = {};
    } cases[] = {
        {"root", root, kOwner, kShared, 0660, kOwner, kShared, 02770, 0},
        {"the owner, whose own group is another", saver, kSaver, kShared, 0640, kSaver, kSaversOwn, 0755, 0},
        {"a member of the file's group", saver, kOwner, kShared, 0660, kOwner, kShared, 02770, 0},
        {"a folder that takes no new file", saver, kSaver, kSaversOwn, 0644, 0, 0, 0755, 0},
        {"a write failing in the file", saver, kSaver, kSaversOwn, 0644, 0, 0, 0755, EIO},
        {"the owner of a file shared through an access list",
         saver,
         kSaver,
         kSaversOwn,
         0664,
         kSaver,
         kSaversOwn,
         0755,
         0,
         {{"system.posix_acl_access",
           AccessList(
               {{kAclUserObj, 6}, {kAclUser, 6, kOwner}, {kAclGroupObj, 4}, {kAclMask, 6}, {kAclOther, 4}})},
          {"user.origin", "bench"}}},
    };
    const bool attributesWork = FolderTakesAttributes(TempDir().Path().string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir top;
        fs::permissions(top.Path(), fs::perms(0755));
        const std::string data = top.File("data");
        fs::create_directory(data);
        ASSERT_EQ(::chown(data.c_str(), c.user.uid, c.user.gid), 0);
        const fs::path folder = top.Path() / "folder";
        fs::create_directory(folder);
        const std::string target = (folder / "Plant.qdb").string();
        {
            Database old;
            old.Create(target);
            old.CreateTable(Items());
            old.Execute("INSERT INTO Items (Qty) VALUES (1)");
        }
        const std::vector<uint8_t> before = FileSystem::ReadAll(target);
        ASSERT_EQ(::chown(target.c_str(), c.uid, c.gid), 0);
        ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        if (!c.attributes.empty() && !attributesWork)
            continue;
        for (const auto& [name, value] : c.attributes)
            ASSERT_EQ(::setxattr(target.c_str(), name.c_str(), value.data(), value.size(), 0), 0) << name;
        const std::map<std::string, std::string> attributes = AttributesOf(target);
        ASSERT_EQ(::chown(folder.c_str(), c.folderUid, c.folderGid), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);

        const std::string error = RunAs(c.user, [&] {
            ::setenv("XDG_DATA_HOME", data.c_str(), 1);
            Database db;
            db.Create(data + "/work.db");
            db.CreateTable(Items());
            db.Execute("INSERT INTO Items (Qty) VALUES (7)");
            FileSystem::SetWriteFault(target, c.fault);
            try {
                db.CompactInto(target);
            } catch (const DbError& e) {
                return std::string(e.what());
            }
            return std::string();
        });
        if (c.fault) {
            EXPECT_NE(error.find(target), std::string::npos) << error;
            EXPECT_NE(error.find(platform::core::ErrnoText(c.fault)), std::string::npos) << error;
            EXPECT_TRUE(FileSystem::ReadAll(target) == before);
        } else {
            EXPECT_EQ(error, "");
            Database copy;
            copy.Open(target, true);
            EXPECT_EQ(ToInt64(copy.QueryValue("SELECT Qty FROM Items")), 7);
        }
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.uid);
        EXPECT_EQ(st.st_gid, c.gid);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(AttributesOf(target), attributes);
        EXPECT_EQ(FileSystem::List(folder.string()), std::vector<std::string>{"Plant.qdb"});
    }
    if (!attributesWork)
        GTEST_SKIP() << "the file system of the temporary folder takes no extended attributes: their cases "
                        "were left out";
}

// A save into a file another program holds in a transaction (through the engine's locks) is
// refused, on the road that replaces the file as on the one that writes into it, and changes
// nothing: the other program's log stays and its commit lands whole. Without it the save goes
// through.
TEST(Database, CompactionLeavesAFileAnotherProgramIsWritingAlone) {
    for (const auto& [journalMode, linked] : {std::pair{"DELETE", false}, std::pair{"DELETE", true},
                                              std::pair{"WAL", false}, std::pair{"WAL", true}}) {
        // A second link makes the save write into the file.
        SCOPED_TRACE(std::string(journalMode) + (linked ? ", into the file" : ", replacing the file"));
        TempDir dir;
        const std::string target = dir.File("Plant.qdb");
        {
            Database old;
            old.Create(target);
            old.CreateTable(Items());
            old.Execute("INSERT INTO Items (Qty) VALUES (1)");
        }
        if (linked)
            std::filesystem::create_hard_link(target, dir.File("other.qdb"));

        OtherWriter writer(target, journalMode);
        ASSERT_TRUE(writer.Holding());
        const std::vector<uint8_t> before = FileSystem::ReadAll(target);
        Database db;
        db.Create(dir.File("work.db"));
        db.CreateTable(Items());
        db.Execute("INSERT INTO Items (Qty) VALUES (7)");
        try {
            db.CompactInto(target);
            ADD_FAILURE() << "saved into a file in use";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Code(), DbErrc::Busy);
            EXPECT_EQ(std::string(e.what()), "Cannot write " + target + ": it is in use by another program");
        }
        EXPECT_TRUE(FileSystem::ReadAll(target) == before);
        ASSERT_TRUE(writer.Commit());
        {
            Database check;
            check.Open(target, true);
            EXPECT_TRUE(check.CheckIntegrity());
            EXPECT_EQ(ToInt64(check.QueryValue("SELECT sum(Qty) FROM Items")), 100); // 1 and 99
        }

        db.CompactInto(target);
        Database saved;
        saved.Open(target, true);
        EXPECT_EQ(ToInt64(saved.QueryValue("SELECT sum(Qty) FROM Items")), 7);
        EXPECT_EQ(FileSystem::List(dir.Path().string()).size(), linked ? 3u : 2u); // nothing left beside it
    }
}

// Another program (any SQLite tool) stopped in the middle of its work and left a write-ahead log or
// a hot journal beside the project, and nobody holds a lock. The save settles it first, on the road
// that replaces the file as on the one that writes into it: every reader after it, the first one's
// close included, finds exactly the rows that were saved, and no log stays beside the file.
TEST(Database, ALogAnotherProgramLeftIsSettledBeforeTheSave) {
    const struct {
        const char* name;
        const char* setup;
        bool commits;
        const char* log;
    } leftovers[] = {
        {"a write-ahead log", "PRAGMA journal_mode = WAL", true, "-wal"},
        // A cache of one page sends the changes into the file before the transaction ends.
        {"a hot journal", "PRAGMA cache_size = 1", false, "-journal"},
    };
    for (const auto& leftover : leftovers) {
        for (const bool linked : {false, true}) { // a second link makes the save write into the file
            SCOPED_TRACE(std::string(leftover.name) + (linked ? ", into the file" : ", replacing the file"));
            TempDir dir;
            const std::string target = dir.File("Plant.qdb");
            MakeNumbered(target, 2000, 0);
            if (linked)
                std::filesystem::create_hard_link(target, dir.File("other.qdb"));
            bool killed = false;
            RunInChild(
                nullptr,
                [&] {
                    Database other;
                    other.Open(target);
                    other.Execute(leftover.setup);
                    other.BeginTransaction();
                    other.Execute("UPDATE Items SET Qty = -Qty");
                    if (leftover.commits)
                        other.CommitTransaction();
                    ::kill(::getpid(), SIGKILL);
                    return std::string();
                },
                &killed);
            ASSERT_TRUE(killed);
            ASSERT_TRUE(FileSystem::Exists(target + leftover.log));

            MakeNumbered(dir.File("work.db"), 2000, kSavedQty);
            Database db;
            db.Open(dir.File("work.db"));
            db.CompactInto(target);
            for (int reader = 0; reader < 2; ++reader) {
                try {
                    Database saved;
                    saved.Open(target);
                    EXPECT_TRUE(saved.CheckIntegrity());
                    EXPECT_EQ(ToInt64(saved.QueryValue("SELECT count(*) FROM Items")), 2000);
                    EXPECT_EQ(ToInt64(saved.QueryValue("SELECT count(*) FROM Items WHERE Qty <> Id + ?",
                                                       {kSavedQty})),
                              0);
                } catch (const DbError& e) {
                    ADD_FAILURE() << "reader " << reader << ": " << e.what();
                }
            }
            EXPECT_EQ(FileSystem::List(dir.Path().string()),
                      linked ? (std::vector<std::string>{"Plant.qdb", "other.qdb", "work.db"})
                             : (std::vector<std::string>{"Plant.qdb", "work.db"}));
        }
    }
}

// A log the engine cannot settle (beside a file that is no database, one the saver may not read, or
// one that cannot be removed from its folder) stops the save with the file and the reason, and
// leaves the file and the log as they were.
TEST(Database, ALogThatCannotBeSettledStopsTheSaveAndChangesNothing) {
    namespace fs = std::filesystem;
    constexpr uid_t kSaver = 64102;
    const OtherUser saver{kSaver, kSaver, {}};
    const struct {
        const char* name;
        bool database;      // the target is a project, else a text file
        bool asSaver;       // saved as another user, or else as this one
        mode_t folderMode;  // of the target's folder, owned by this user
        uid_t logOwner;     // of the log and its index
        std::string reason; // what the refusal names besides the file
    } cases[] = {
        {"a file that is no database", false, false, 0755, 0, "not a database"},
        {"a log the saver may not read", true, true, 0777, 0, platform::core::ErrnoText(EACCES)},
        {"a log the saver may not remove", true, true, 0755, kSaver, platform::core::ErrnoText(EACCES)},
    };
    bool skipped = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asSaver && !CanRunAsOtherUsers()) {
            skipped = true;
            continue;
        }
        TempDir top;
        fs::permissions(top.Path(), fs::perms(0755));
        const std::string data = top.File("data");
        fs::create_directory(data);
        const fs::path folder = top.Path() / "folder";
        fs::create_directory(folder);
        const std::string target = (folder / "Plant.qdb").string();
        // The log comes from a project of its own when the target is no database.
        const std::string logged = c.database ? target : top.File("donor.db");
        MakeNumbered(logged, 200, 0);
        RunInChild(nullptr, [&] {
            Database other;
            other.Open(logged);
            other.Execute("PRAGMA journal_mode = WAL");
            other.Execute("UPDATE Items SET Qty = -Qty");
            ::kill(::getpid(), SIGKILL);
            return std::string();
        });
        if (!c.database) {
            std::ofstream(target) << "old contents";
            fs::copy_file(logged + "-wal", target + "-wal");
            fs::copy_file(logged + "-shm", target + "-shm");
        }
        const uid_t saverId = c.asSaver ? kSaver : ::geteuid();
        ASSERT_EQ(::chown(data.c_str(), saverId, saverId), 0);
        ASSERT_EQ(::chown(target.c_str(), saverId, saverId), 0);
        for (const char* companion : {"-wal", "-shm"}) {
            ASSERT_EQ(::chown((target + companion).c_str(), c.logOwner, c.logOwner), 0);
            ASSERT_EQ(::chmod((target + companion).c_str(), 0600), 0);
        }
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        std::map<std::string, std::vector<uint8_t>> before;
        for (const std::string& name : FileSystem::List(folder.string()))
            before[name] = FileSystem::ReadAll((folder / name).string());
        ASSERT_EQ(before.size(), 3u);

        auto save = [&] {
            ::setenv("XDG_DATA_HOME", data.c_str(), 1);
            MakeNumbered(data + "/work.db", 200, kSavedQty);
            Database db;
            db.Open(data + "/work.db");
            try {
                db.CompactInto(target);
            } catch (const DbError& e) {
                return std::string(e.what());
            }
            return std::string("saved");
        };
        const std::string error = c.asSaver ? RunAs(saver, save) : RunInChild(nullptr, save);
        EXPECT_NE(error.find("Cannot write " + target + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(target + "-wal"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        std::map<std::string, std::vector<uint8_t>> after;
        for (const std::string& name : FileSystem::List(folder.string()))
            after[name] = FileSystem::ReadAll((folder / name).string());
        EXPECT_TRUE(after == before);
    }
    if (skipped)
        GTEST_SKIP() << "saving as another user needs root: those cases were left out";
}

// A log whose file was deleted long ago stands beside the name a save gives a new file: nothing in
// it belongs to the new file, and it is not the program's to remove, so the save stops, names the
// log and says so, and leaves it as it was. Once its owner has taken it away the save goes through.
TEST(Database, ALogBesideNoFileStopsTheSaveAndStays) {
    for (const char* suffix : {"-journal", "-wal"}) {
        SCOPED_TRACE(suffix);
        TempDir dir;
        const std::string target = dir.File("Plant.qdb"), log = target + suffix;
        std::ofstream(log) << "left by a program long gone";
        const std::vector<uint8_t> before = FileSystem::ReadAll(log);
        MakeNumbered(dir.File("work.db"), 20, kSavedQty);
        Database db;
        db.Open(dir.File("work.db"));
        try {
            db.CompactInto(target);
            ADD_FAILURE() << "saved beside a log of no file";
        } catch (const DbError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot write " + target + ": another program left " + log +
                                                 " beside it, which cannot be settled: it belongs to no "
                                                 "file here");
        }
        EXPECT_FALSE(FileSystem::Exists(target));
        EXPECT_TRUE(FileSystem::ReadAll(log) == before);

        FileSystem::Remove(log);
        db.CompactInto(target);
        Database saved;
        saved.Open(target, true);
        EXPECT_EQ(ToInt64(saved.QueryValue("SELECT count(*) FROM Items")), 20);
    }
}

TEST(Database, ClosingClosesItsRecordsets) {
    TempDir dir;
    Database db;
    db.Create(dir.File("a.db"));
    db.CreateTable(Items());
    Recordset rs(&db);
    rs.Open("[Items]");
    db.Close();
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_EQ(ErrorCode([&] { rs.MoveFirst(); }), DbErrc::Misuse);
    EXPECT_EQ(ErrorCode([&] { rs.Open("[Items]"); }), DbErrc::Misuse);
}

// Names are code page 1252: a project under "Müller/Prüfstand €.qdb" must get its data, under the
// name the user sees on disk, with nothing else left in the folder.
TEST(Database, NonAsciiNamesCreateOpenAndCompactTheSameFile) {
    TempDir dir;
    const std::string folder = dir.File("M\xFCller");
    const std::string onDisk = dir.File("M\xC3\xBCller");
    FileSystem::MakeDirectories(folder);
    Database db;
    db.Create(folder + "/work \x80.db");
    EXPECT_TRUE(std::filesystem::exists(onDisk + "/work \xE2\x82\xAC.db"));
    db.CreateTable(Items());
    db.Execute("INSERT INTO Items (Qty) VALUES (7)");

    const std::string target = folder + "/Pr\xFC"
                                        "fstand \x80.qdb";
    for (int round = 0; round < 2; ++round) { // a new file, then over itself
        db.CompactInto(target);
        Database copy;
        copy.Open(target, true);
        EXPECT_EQ(ToInt64(copy.QueryValue("SELECT Qty FROM Items")), 7);
    }
    EXPECT_GT(std::filesystem::file_size(onDisk + "/Pr\xC3\xBC"
                                                  "fstand \xE2\x82\xAC.qdb"),
              0u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(onDisk))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Pr\xC3\xBC"
                                               "fstand \xE2\x82\xAC.qdb",
                                               "work \xE2\x82\xAC.db"}));
}

// A project saved into its own file (it has a second link) and killed at any step of the save: after
// the next start's recovery it is the old project or the new one, byte for byte, under both names.
TEST(Database, ACompactionKilledAtAnyStepInPlaceLeavesTheOldOrTheNewProject) {
    TempDir dir;
    ScopedEnv env{"XDG_DATA_HOME", dir.File("data")};
    auto make = [&](const std::string& path, int rows) {
        Database db;
        db.Create(path);
        db.CreateTable(Items());
        db.BeginTransaction();
        for (int i = 0; i < rows; ++i)
            db.Execute("INSERT INTO Items (Name, Qty, Data) VALUES (?, ?, randomblob(2000))",
                       {"item " + std::to_string(i), i});
        db.CommitTransaction();
        db.Close();
    };
    const std::string project = dir.File("Plant.qdb"), link = dir.File("Plant link.qdb");
    const std::string work = dir.File("work.db");
    make(project, 300);
    const std::vector<uint8_t> old = FileSystem::ReadAll(project);
    make(work, 450);
    {
        Database db;
        db.Open(work, true);
        db.CompactInto(dir.File("expected.db"));
    }
    const std::vector<uint8_t> saved = FileSystem::ReadAll(dir.File("expected.db"));
    ASSERT_FALSE(saved == old);

    int oldLeft = 0, newLeft = 0;
    for (int step = 1;; ++step) {
        ASSERT_LT(step, 1000) << "the save never ran to its end";
        SCOPED_TRACE("killed at step " + std::to_string(step));
        std::filesystem::remove(link);
        std::filesystem::remove(project);
        FileSystem::WriteAll(project, old);
        std::filesystem::create_hard_link(project, link);
        const std::string outcome = SaveInChild(
            [&] {
                Database db;
                db.Open(work, true);
                db.CompactInto(project);
            },
            step);
        std::vector<std::string> told;
        platform::core::RecoverInterruptedSaves([&](const std::string& text) { told.push_back(text); });
        EXPECT_LE(told.size(), 1u);
        const std::vector<uint8_t> now = FileSystem::ReadAll(project);
        EXPECT_TRUE(now == old || now == saved) << now.size() << " bytes";
        EXPECT_TRUE(FileSystem::ReadAll(link) == now);
        oldLeft += now == old;
        newLeft += now == saved;
        if (outcome != kKilled) {
            EXPECT_EQ(outcome, "");
            break;
        }
    }
    EXPECT_GT(oldLeft, 1);
    EXPECT_GT(newLeft, 1);
    Database db;
    db.Open(project, true);
    EXPECT_TRUE(db.CheckIntegrity());
    EXPECT_EQ(ToInt64(db.QueryValue("SELECT count(*) FROM Items")), 450);
}

} // namespace unit_DatabaseTest

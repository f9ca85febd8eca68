/*
 * Drives DBStorage through its public calls and judges it by what it reads back, what the saved
 * SQLite file holds and which files are left on disk. The usual path is OpenDB, Create, writes,
 * then SaveDB or SaveDBAs, after which a second storage or a raw Database connection looks at the
 * result. Objects have to be created before values are written to them, and user files change only
 * on a save, since edits go to a working copy first. The fixture gives the tests a private
 * directory and current directory. ErrorOf turns a thrown ZRError into text that can be compared,
 * and SavedProject supplies the common starting file that several tests then damage, lock, link to
 * or reopen.
 */
#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZREye.h"

#include "platform/core/Directories.h"
#include "platform/core/FileSystem.h"
#include "platform/core/WorkFiles.h"
#include "platform/db/Database.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace unit_DBStorageTest {

using platform::core::FileSystem;
using platform::db::Database;
using platform::db::ToInt64;
using platform::db::ToText;

namespace {

// Gives a file's bytes so that a test can show that a refused or failed operation left it alone. A
// file that cannot be opened yields "", just as an empty one does.
std::string ReadAll(const std::string& path) {
    // One of the refused project paths is a directory, which has no bytes to compare; a fixed text
    // lets the same before and after check run on it.
    if (std::filesystem::is_directory(path))
        return "<directory>";
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The message of the ZRError that f throws, or "" when it throws none.
std::string ErrorOf(const std::function<void()>& f) {
    // Only ZRError is turned into text. Another exception type passes through and fails the
    // calling test, so it cannot be mistaken for an expected refusal.
    try {
        f();
    } catch (const ZRError& e) {
        return e.GetMessage();
    }
    return {};
}

// Working copies go to the user data directory: each test has its own, and runs in its own
// current directory.
class DBStorageTest : public testing::Test {
protected:
    // The current directory belongs to the whole process, so the old one is kept for TearDown. The
    // move matters to tests that pass relative names, such as SaveDBAs("Other.qdb"). The temp
    // directory is made here because NewStorage hands it out as the base directory.
    void SetUp() override {
        m_oldCwd = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
        FileSystem::MakeDirectories(dir.File("temp"));
    }
    // Runs before the fixture's members are destroyed, so the process has left the test directory
    // by the time dir goes.
    void TearDown() override { std::filesystem::current_path(m_oldCwd); }

    // The storage comes back unopened, and the caller decides which OpenDB to use. Storages made
    // in one test share the base directory temp, but each takes its own working copy name.
    std::unique_ptr<DBStorage> NewStorage() {
        auto db = std::make_unique<DBStorage>();
        db->SetBaseDir(dir.File("temp"));
        return db;
    }
    // A saved project holding one object with a few values.
    std::string SavedProject(const std::string& name) {
        // The single object is the first row made in a new project, so its id is 1. Raw SQL in
        // later tests relies on that: VALUES (1, 7, NULL) means object 1, attribute 7. No Integers
        // rows are written here, which the row counts of later tests also build on.
        auto db = NewStorage();
        db->OpenDB();
        // Create takes the instance by reference and can write a chosen number back, so a variable
        // is needed even for a fixed instance.
        int32_t inst = 1;
        db->Create(-181, inst);
        db->WriteString(-181, 1, -1000, "Project");
        // 20000 bytes make the file larger than the 8192-byte limit that the failed save test
        // sets, and spread it over several pages for the test that cuts a file in half.
        db->WriteBinary(-181, 1, 5, ZRStorage::Bytes(20000, 0xA5));
        db->SaveDBAs(dir.File(name));
        return dir.File(name);
    }
    // Returns the one value the query yields, so besides counts it also serves to fetch a stored
    // Value, for instance -1 for an unsigned number with all bits set.
    int64_t Count(const std::string& file, const std::string& sql) {
        Database d;
        d.Open(file, true);
        return ToInt64(d.QueryValue(sql));
    }

    // Declaration order matters: m_data calls dir.File while it is constructed, so dir has to come
    // first. Destruction runs the other way round, so the environment variable is dealt with
    // before the directory goes.
    TempDir dir;
    ScopedEnv m_data{"XDG_DATA_HOME", dir.File("xdg")};
    std::filesystem::path m_oldCwd;
};

} // namespace

// A name counts as taken while the lock beside it is held, whether or not a copy exists. With 0
// and 1 locked, the storage gets 2, although a file of that name lies there, and a second storage
// gets 3 because the first still holds 2.
TEST_F(DBStorageTest, WorkingCopyTakesTheFirstUnheldNameInTheDataDirectoryAndGoesAway) {
    const std::string data = platform::core::UserDataDir();
    EXPECT_EQ(data, dir.File("xdg/Kelbrant Vuzovaruza/Quorvance"));
    // Names 0 and 1 are held by running copies; a crash left a copy under 2.
    platform::core::WorkFileLock held0, held1;
    ASSERT_TRUE(held0.TryLock(data + "/qvrecvr0.qdb.lock"));
    ASSERT_TRUE(held1.TryLock(data + "/qvrecvr1.qdb.lock"));
    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // storage looks for a name.
    std::ofstream(data + "/qvrecvr2.qdb") << "left by a crash";
    // A read-only current directory is no matter.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    // Declared outside the block because the name is checked again once the storage is gone.
    std::string name;
    {
        // The storage lives only in this block. Its destruction is what removes the working copy
        // and the lock file, while the lock files held by others must stay.
        auto db = NewStorage();
        name = db->GetTmpName();
        EXPECT_EQ(name, data + "/qvrecvr2.qdb");
        // Taking the name has already cleared the leftover, and no new copy exists until OpenDB
        // makes one.
        EXPECT_FALSE(FileSystem::Exists(name));
        db->OpenDB();
        EXPECT_TRUE(FileSystem::Exists(name));
        // A project opened without a path has no user file to write to; it gets one through
        // SaveDBAs.
        EXPECT_EQ(ErrorOf([&] { db->SaveDB(); }), "No .qdb file specified");
        int32_t inst = 1;
        db->Create(-181, inst);
        db->OpenDB(); // a new project starts empty
        EXPECT_FALSE(db->ObjectExists(-181, 1));
        // A second storage does not share the name.
        EXPECT_EQ(NewStorage()->GetTmpName(), data + "/qvrecvr3.qdb");
    }
    // Entries cannot be removed from a directory without write permission on it, so it is given
    // back before the test directory has to be cleared.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_FALSE(FileSystem::Exists(name));
    EXPECT_FALSE(FileSystem::Exists(name + ".lock"));
    EXPECT_TRUE(FileSystem::Exists(data + "/qvrecvr0.qdb.lock"));
}

TEST_F(DBStorageTest, NewProjectIsAPlainSqliteFileWithTheSevenTables) {
    auto db = NewStorage();
    db->OpenDB();
    EXPECT_FALSE(db->IsModified());
    db->SaveDBAs(dir.File("New.qdb"));
    Database d;
    d.Open(dir.File("New.qdb"), true);
    // Columns are compared in order as well. The positional INSERT statements in later tests
    // depend on this order: Object, Attribute, Value for the value tables and Class, Instance,
    // Object for Objects.
    const std::vector<std::pair<std::string, std::vector<std::string>>> tables = {
        {"Integers", {"Object", "Attribute", "Value"}},
        {"Floats", {"Object", "Attribute", "Value"}},
        {"Binary", {"Object", "Attribute", "Value"}},
        {"Booleans", {"Object", "Attribute", "Value"}},
        {"Strings", {"Object", "Attribute", "Value"}},
        {"Objects", {"Class", "Instance", "Object"}},
        {"Files", {"Path", "Value"}}};
    for (const auto& [table, columns] : tables)
        EXPECT_EQ(d.GetColumnNames(table), columns) << table;
}

TEST_F(DBStorageTest, ObjectsAndValues) {
    auto db = NewStorage();
    db->OpenDB();
    // Instance 3 is left out on purpose, so that the next Create has a gap to find.
    for (int32_t i : {1, 2, 4}) {
        int32_t inst = i;
        db->Create(7, inst);
    }
    EXPECT_TRUE(db->IsModified());
    // Instance 0 asks Create to choose a number and write it back. With 1, 2 and 4 in use it takes
    // the gap, 3, and not 5; a number given outright that is already in use is refused instead.
    int32_t inst = 0;
    db->Create(7, inst);
    EXPECT_EQ(inst, 3);
    inst = 4;
    EXPECT_EQ(ErrorOf([&] { db->Create(7, inst); }), "Instance 4 of class 7 already exists.");
    ZRStorage::Ids list;
    db->GetInstanceList(7, list);
    EXPECT_EQ(list, (ZRStorage::Ids{1, 2, 4, 3})); // in the order they were made

    // The counter is reached through a static call and may have moved before this test, so only
    // its growth is checked and not its value.
    int eyeBefore = ZREye::Instance()->GetCount();
    // Two writes to one attribute leave one row holding the later value, which the count on the
    // saved file confirms. The size passed may differ between write and read: -6 written with 2
    // comes back whole, sign included, when read with 4.
    db->WriteLong(7, 1, 10, 5, 2);
    db->WriteLong(7, 1, 10, -6, 2);
    int32_t l = 0;
    db->ReadLong(7, 1, 10, l, 4);
    EXPECT_EQ(l, -6);
    EXPECT_GT(ZREye::Instance()->GetCount(), eyeBefore);
    // The Value column holds signed numbers, so 0xFFFFFFFF is stored as -1 and has to become
    // 4294967295 again on reading.
    db->WriteUlong(7, 1, 11, 0xFFFFFFFFu, 4);
    uint32_t u = 0;
    db->ReadUlong(7, 1, 11, u, 4);
    EXPECT_EQ(u, 0xFFFFFFFFu);
    db->WriteFloat(7, 1, 12, 0.1f);
    float f = 0;
    db->ReadFloat(7, 1, 12, f);
    EXPECT_EQ(f, 0.1f);
    db->WriteBool(7, 1, 13, true);
    bool b = false;
    db->ReadBool(7, 1, 13, b);
    EXPECT_TRUE(b);
    // The literal is split because C is a hexadecimal digit: written together, \xB0C would be
    // taken as one escape. The quotes check that text reaches the engine without breaking the
    // statement.
    db->WriteString(7, 1, 14,
                    "25\xB0"
                    "C 'quoted'");
    std::string s;
    db->ReadString(7, 1, 14, s);
    EXPECT_EQ(s, "25\xB0"
                 "C 'quoted'");
    db->WriteBinary(7, 1, 15, {0, 1, 0, 255});
    // Starts with a byte that is not expected, so a read that appended to the vector instead of
    // replacing its contents would show.
    ZRStorage::Bytes bytes = {9};
    db->ReadBinary(7, 1, 15, bytes);
    EXPECT_EQ(bytes, (ZRStorage::Bytes{0, 1, 0, 255}));
    EXPECT_TRUE(db->FindLongAttribute(7, 1, 10));
    EXPECT_FALSE(db->FindLongAttribute(7, 1, 99));

    // As stored: one row per value, unsigned bits as signed, text as UTF-8, booleans non-zero.
    std::string saved = dir.File("p.qdb");
    db->SaveDBAs(saved);
    EXPECT_EQ(Count(saved, "SELECT count(*) FROM Integers WHERE Attribute = 10"), 1);
    EXPECT_EQ(Count(saved, "SELECT Value FROM Integers WHERE Attribute = 11"), -1);
    // SQLite's instr counts characters from 1 and char(176) is the degree sign. In 25°C it stands
    // third, so 3 shows that the single byte 0xB0 was converted to a proper character on its way
    // to the file.
    EXPECT_EQ(Count(saved, "SELECT instr(Value, char(176)) FROM Strings"), 3);
    // The version is simply attribute 1 of the object. GetVersion reports false without throwing
    // while that attribute is absent, and gives the written number once it is there.
    uint32_t version = 0;
    EXPECT_FALSE(db->GetVersion(7, 1, version));
    db->WriteUlong(7, 1, 1, 0x0102, 4);
    EXPECT_TRUE(db->GetVersion(7, 1, version));
    EXPECT_EQ(version, 0x0102u);

    // Two different failures: instance 9 was never created, so reads and writes both report the
    // object, while instance 2 exists without string 14, so only the data is reported absent.
    EXPECT_EQ(ErrorOf([&] { db->ReadLong(7, 9, 10, l, 4); }), "Object doesn't exist");
    EXPECT_EQ(ErrorOf([&] { db->WriteLong(7, 9, 10, 1, 4); }), "Object doesn't exist");
    EXPECT_EQ(ErrorOf([&] { db->ReadString(7, 2, 14, s); }), "Data doesn't exist");
    std::optional<ZRStorage::Bytes> reply;
    EXPECT_EQ(ErrorOf([&] { db->InvokeService(7, 1, 1, {}, reply); }),
              "Services not supported with this storage type");
    int32_t space = 0;
    EXPECT_TRUE(db->GetFreeSpace(space));
    EXPECT_EQ(space, 10000000);

    // Any stored non-zero boolean is true, as older files store -1.
    {
        Database d;
        d.Open(saved);
        d.Execute("UPDATE Booleans SET Value = -1");
    }
    auto again = NewStorage();
    again->OpenDB(saved);
    // Reset so that the read has to set it; the true left over from the earlier read would hide a
    // failure.
    b = false;
    again->ReadBool(7, 1, 13, b);
    EXPECT_TRUE(b);
}

TEST_F(DBStorageTest, DeleteAndChildLinks) {
    auto db = NewStorage();
    db->OpenDB();
    int32_t root = 1, child = 1, other = 2;
    db->Create(-181, root);
    db->Create(-177, child);
    db->Create(-177, other);
    // Links are kept by object id and not by class and instance, so the ids have to be looked up
    // before children can be added.
    int32_t rootId = 0, childId = 0, otherId = 0;
    ASSERT_TRUE(db->FindInstance(-181, 1, rootId));
    ASSERT_TRUE(db->FindInstance(-177, 1, childId));
    ASSERT_TRUE(db->FindInstance(-177, 2, otherId));
    int32_t cls = 0, inst = 0;
    db->FindObject(rootId, cls, inst);
    EXPECT_EQ(cls, -181);
    EXPECT_EQ(inst, 1);
    EXPECT_EQ(ErrorOf([&] { db->FindObject(9999, cls, inst); }), "Object doesn't exist");

    ZRStorage::Ids ids;
    db->GetChildren(-181, 1, ids);
    EXPECT_TRUE(ids.empty());
    // The child made later is linked first. That way the list check can tell link order from id
    // order.
    db->AddChild(-181, 1, otherId);
    db->AddChild(-181, 1, childId);
    EXPECT_EQ(ErrorOf([&] { db->AddChild(-181, 1, childId); }), "Parent already contains child");
    db->GetChildren(-181, 1, ids);
    EXPECT_EQ(ids, (ZRStorage::Ids{uint32_t(otherId), uint32_t(childId)})); // in link order
    EXPECT_TRUE(db->HasChild(-181, 1, childId));
    EXPECT_FALSE(db->HasChild(-181, 1, rootId));
    // A missing parent is an error and not a plain false, so a caller can tell "no such child"
    // from "no such parent".
    EXPECT_EQ(ErrorOf([&] { db->HasChild(-181, 5, childId); }), "Parent object does not exist");
    EXPECT_EQ(ErrorOf([&] { db->AddChild(-181, 5, childId); }), "Unable to add child. Parent doesn't exist");
    EXPECT_EQ(ErrorOf([&] { db->RemoveChild(-181, 5, childId); }),
              "Unable to remove child. Parent doesn't exist");
    EXPECT_EQ(ErrorOf([&] { db->GetChildren(-181, 5, ids); }), "Parent object does not exist");
    EXPECT_EQ(ErrorOf([&] { db->RemoveChild(-181, 1, 777); }),
              "Parent " + std::to_string(rootId) + " does not contain child 777");
    // One link is left in place on purpose, so that Delete has a link of the parent to clear.
    db->RemoveChild(-181, 1, otherId);

    // A string on the parent and an integer on the child make it visible in the saved file whose
    // rows Delete took.
    db->WriteString(-181, 1, -1000, "root");
    db->WriteLong(-177, 1, 10, 1, 4);
    db->Delete(-181, 1);
    EXPECT_FALSE(db->ObjectExists(-181, 1));
    db->SaveDBAs(dir.File("p.qdb"));
    // A link is an Integers row of the parent with attribute -1 and the child's id as its value,
    // so zero such rows means that the links went with the parent.
    EXPECT_EQ(Count(dir.File("p.qdb"), "SELECT count(*) FROM Integers WHERE Attribute = -1"), 0);
    EXPECT_EQ(Count(dir.File("p.qdb"), "SELECT count(*) FROM Strings"), 0);
    int32_t l = 0;
    db->ReadLong(-177, 1, 10, l, 4); // the child's rows stay
    EXPECT_EQ(ErrorOf([&] { db->Delete(-181, 1); }), "Object doesn't exist");
}

// Opening reads the objects with the file, and the first value asked for reads every object's values
// and links, each table once: nothing after that asks the engine again until something changes, and
// what changes is read anew.
TEST_F(DBStorageTest, AnOpenedProjectsObjectsValuesAndLinksAreReadATableAtATime) {
    const std::string path = dir.File("Links.qdb");
    // Kept outside the blocks because the ids are used after the project was saved and opened
    // again: they are stored in Objects and stay the same in the saved file.
    int32_t rootId = 0, firstId = 0, secondId = 0;
    {
        auto db = NewStorage();
        db->OpenDB();
        int32_t root = 1, first = 1, second = 2;
        db->Create(-181, root);
        db->Create(-177, first);
        db->Create(-177, second);
        db->FindInstance(-181, 1, rootId);
        db->FindInstance(-177, 1, firstId);
        db->FindInstance(-177, 2, secondId);
        db->AddChild(-181, 1, secondId);
        db->AddChild(-181, 1, firstId);
        db->WriteLong(-177, 2, 5, 55, 4);
        db->SaveDBAs(path);
    }
    {
        // Links damaged from outside: a null and a text between the good ones.
        Database d;
        d.Open(path);
        d.Execute("INSERT INTO Integers VALUES (?, -1, NULL)", {rootId});
        d.Execute("INSERT INTO Integers VALUES (?, -1, 'abc')", {rootId});
    }
    auto db = NewStorage();
    db->OpenDB(path);
    // Taken after the open, so the later difference counts only statements that the lookups cause.
    // It has to stay 0 even for the read that finds nothing, because an absent value must be known
    // from what was loaded.
    const uint64_t opened = db->GetStatementCount();
    ZRStorage::Ids ids;
    // GetChildren skips link rows that hold no usable id and reports how many there were: here the
    // NULL and 'abc', so 2. One damaged link therefore does not hide the good ones.
    size_t unreadable = 0;
    db->GetChildren(-181, 1, ids, &unreadable);
    EXPECT_EQ(ids, (ZRStorage::Ids{uint32_t(secondId), uint32_t(firstId)})); // in link order
    EXPECT_EQ(unreadable, 2u);
    EXPECT_TRUE(db->HasChild(-181, 1, firstId));
    EXPECT_FALSE(db->HasChild(-181, 1, rootId));
    int32_t cls = 0, inst = 0, id = 0, l = 0;
    db->FindObject(secondId, cls, inst);
    EXPECT_EQ(std::make_pair(cls, inst), std::make_pair(-177, 2));
    EXPECT_TRUE(db->FindInstance(-177, 1, id));
    EXPECT_EQ(id, firstId);
    EXPECT_TRUE(db->ReadLong(-177, 2, 5, l, 4));
    EXPECT_EQ(l, 55);
    EXPECT_EQ(ErrorOf([&] { db->ReadLong(-177, 1, 5, l, 4); }), "Data doesn't exist");
    EXPECT_EQ(db->GetStatementCount() - opened, 0u); // every value came with the open

    // From here on the loaded links and objects have to follow changes. The list starts as second,
    // first; removing second and adding the new third object must give first, third.
    db->RemoveChild(-181, 1, secondId);
    int32_t third = 3, thirdId = 0;
    db->Create(-177, third);
    db->FindInstance(-177, 3, thirdId);
    db->AddChild(-181, 1, thirdId);
    // Emptied first, so the check does not depend on whether GetChildren replaces or extends the
    // list it is given.
    ids.clear();
    db->GetChildren(-181, 1, ids);
    EXPECT_EQ(ids, (ZRStorage::Ids{uint32_t(firstId), uint32_t(thirdId)}));
    EXPECT_FALSE(db->HasChild(-181, 1, secondId));
    // The lookup by id and the lookup by class and instance both have to forget the object; a
    // stale entry in either would still find it.
    db->Delete(-177, 2);
    EXPECT_EQ(ErrorOf([&] { db->FindObject(secondId, cls, inst); }), "Object doesn't exist");
    EXPECT_FALSE(db->ObjectExists(-177, 2));
}

// An object's id is remembered between its reads: a deleted object, one made again under the same
// instance, or the same class and instance in another project never reach the old rows.
TEST_F(DBStorageTest, ValuesAreReadFromTheObjectThatHoldsTheClassAndInstanceNow) {
    {
        auto db = NewStorage();
        db->OpenDB();
        int32_t first = 1, second = 2;
        // Fixes which row each instance has in other.qdb: instance 1 is row 1 with value 111,
        // instance 2 is row 2 with value 222. The switch of projects below depends on these two
        // numbers being different.
        db->Create(-177, first);  // row 1
        db->Create(-177, second); // row 2
        db->WriteLong(-177, 2, 10, 222, 4);
        db->WriteLong(-177, 1, 10, 111, 4);
        db->SaveDBAs(dir.File("other.qdb"));
    }
    auto db = NewStorage();
    db->OpenDB();
    int32_t inst = 1;
    db->Create(-177, inst); // row 1
    db->WriteLong(-177, 1, 10, 5, 4);
    int32_t value = 0;
    ASSERT_TRUE(db->ReadLong(-177, 1, 10, value, 4));
    EXPECT_EQ(value, 5);
    db->Delete(-177, 1);
    EXPECT_EQ(ErrorOf([&] { db->ReadLong(-177, 1, 10, value, 4); }), "Object doesn't exist");
    // The new object has the same class and instance but another id. The error changes from an
    // absent object to absent data, which shows that it exists and did not inherit the 5 of its
    // predecessor.
    db->Create(-177, inst); // row 2
    EXPECT_EQ(ErrorOf([&] { db->ReadLong(-177, 1, 10, value, 4); }), "Data doesn't exist");
    db->WriteLong(-177, 1, 10, 6, 4);

    // At this point class -177, instance 1 is row 2 in the open project. If that id were still
    // remembered after the switch, the read would reach row 2 of other.qdb and give 222; 111
    // proves that the id was looked up afresh.
    db->OpenDB(dir.File("other.qdb"));
    ASSERT_TRUE(db->ReadLong(-177, 1, 10, value, 4));
    EXPECT_EQ(value, 111);
    db->OpenDB(); // a new project: nothing
    EXPECT_EQ(ErrorOf([&] { db->ReadLong(-177, 1, 10, value, 4); }), "Object doesn't exist");
}

TEST_F(DBStorageTest, FilesAndTheWorkingDirectory) {
    auto db = NewStorage();
    db->OpenDB();
    // Holds both kinds of quote, so a path pasted into a statement without care would break it.
    const std::string odd = "Prog/O'Brien's \"file\".c";
    db->WriteFile(odd, {'a', 'b'});
    db->WriteFile("Prog/main.c", {'x', '\n'});
    // This path and the next are bait for the rename of Prog: one merely begins with the same
    // letters and has Prog further in, the other is a file whose whole path is Prog. The first
    // must stay and the second must move.
    db->WriteFile("Prog2/Prog/main.c", {'y'});
    db->WriteFile("Prog", {'z'});
    EXPECT_TRUE(db->FileExists(odd));
    EXPECT_TRUE(db->FileExists("prog/MAIN.c")); // paths compare without case, as they always did
    EXPECT_FALSE(db->FileExists("Prog/main"));
    ZRStorage::Bytes bytes;
    db->ReadFile(odd, bytes);
    EXPECT_EQ(bytes, (ZRStorage::Bytes{'a', 'b'}));
    EXPECT_EQ(ErrorOf([&] { db->ReadFile("Prog/none.c", bytes); }), "Data doesn't exist");

    // Renaming a top-level directory touches only its own files, and only their leading name.
    db->AddTempDir("Prog");
    // The directory has to be in the working directory before a file can be created there, which
    // is why AddTempDir comes first.
    db->CreateTempFile("Prog/main.c");
    // Renames the rows and the directory on disk together, so FileExists and DirExists must both
    // answer to the new name and no longer to the old one.
    db->Rename("Prog", "Main");
    EXPECT_TRUE(db->FileExists("Main/main.c"));
    EXPECT_TRUE(db->FileExists("Main/O'Brien's \"file\".c"));
    EXPECT_TRUE(db->FileExists("Prog2/Prog/main.c"));
    EXPECT_TRUE(db->FileExists("Main")); // a top-level file of that name is that name
    EXPECT_FALSE(db->FileExists("Prog/main.c"));
    EXPECT_TRUE(db->DirExists("Main"));
    EXPECT_FALSE(db->DirExists("Prog"));
    db->Rename("Main/main.c", "Main/start.c");
    EXPECT_TRUE(db->FileExists("Main/start.c"));
    EXPECT_EQ(ErrorOf([&] { db->Rename("Main/gone.c", "Main/x.c"); }), "Data doesn't exist");

    // Working files: a last line always ends; edits go back into the table.
    db->WriteFile("Main/empty.c", {});
    db->CreateTempFile("Main/start.c");
    db->CreateTempFile("Main/empty.c");
    EXPECT_EQ(ReadAll(dir.File("temp/Main/start.c")), "x\n");
    // The row exists here, but no working directory was added for it, so the failure comes from
    // the file system. In the check after it there is no row at all, and that is reported as
    // absent data.
    EXPECT_NE(ErrorOf([&] { db->CreateTempFile("Prog2/Prog/main.c"); }).find("No such file"),
              std::string::npos);
    EXPECT_EQ(ErrorOf([&] { db->CreateTempFile("Prog2/nothing.c"); }), "Data doesn't exist");
    EXPECT_EQ(ReadAll(dir.File("temp/Main/empty.c")), "");
    // Changes the working file behind the storage's back, as an editor would; the table keeps the
    // old bytes until SaveTempFile takes the new ones in.
    std::ofstream(dir.File("temp/Main/start.c"), std::ios::binary) << "edited";
    EXPECT_TRUE(db->SaveTempFile("Main/start.c"));
    db->ReadFile("Main/start.c", bytes);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "edited");

    ZRStorage::Strings files, dirs;
    FileSystem::MakeDirectories(dir.File("temp/Main/sub"));
    // The listing comes from the disk and not from the table: O'Brien's file has a row under Main
    // but no working file and is not listed, while sub was made directly on disk and is.
    db->GetDirList("Main", files, dirs);
    EXPECT_EQ(files, (ZRStorage::Strings{"empty.c", "start.c"}));
    EXPECT_EQ(dirs, (ZRStorage::Strings{"sub"}));

    // RemoveFile takes both the row and the working file, whereas RemoveDir below clears only the
    // disk.
    db->RemoveFile("Main/start.c");
    EXPECT_FALSE(db->FileExists("Main/start.c"));
    EXPECT_FALSE(FileSystem::Exists(dir.File("temp/Main/start.c")));
    db->RemoveDir("Main");
    EXPECT_FALSE(FileSystem::Exists(dir.File("temp/Main")));
    EXPECT_TRUE(db->FileExists("Main/empty.c")); // rows are not touched

    // Paths that would leave the working directory are refused before anything happens.
    std::ofstream(dir.File("precious")) << "keep";
    // Seen from temp, the path .. is the test directory itself, and ../precious is a file beside
    // temp. Both lie outside the base directory, and carrying out either call would delete
    // something real.
    EXPECT_NE(ErrorOf([&] { db->RemoveDir(".."); }), "");
    EXPECT_NE(ErrorOf([&] { db->RemoveFile("../precious"); }), "");
    EXPECT_TRUE(FileSystem::Exists(dir.File("precious")));
    EXPECT_TRUE(FileSystem::Exists(dir.File("temp")));
}

TEST_F(DBStorageTest, ADirectoryBelowTheTopIsRenamedWithItsFiles) {
    auto db = NewStorage();
    db->OpenDB();
    db->WriteFile("Drive.dir/Archives.dir/P1.prj/main.c", {'m'});
    db->WriteFile("Drive.dir/Archives.dir/P1.prj/Settings.prj", {'s'});
    // P1.prj2 begins with the name being renamed. It must stay, so the match has to end at a path
    // separator.
    db->WriteFile("Drive.dir/Archives.dir/P1.prj2/other.c", {'o'});
    db->AddTempDir("Drive.dir/Archives.dir/P1.prj");
    db->CreateTempFile("Drive.dir/Archives.dir/P1.prj/main.c");

    db->Rename("Drive.dir/Archives.dir/P1.prj", "Drive.dir/Archives.dir/P2.prj");
    EXPECT_TRUE(db->FileExists("Drive.dir/Archives.dir/P2.prj/main.c"));
    EXPECT_TRUE(db->FileExists("Drive.dir/Archives.dir/P2.prj/Settings.prj"));
    EXPECT_FALSE(db->FileExists("Drive.dir/Archives.dir/P1.prj/main.c"));
    EXPECT_TRUE(db->FileExists("Drive.dir/Archives.dir/P1.prj2/other.c"));
    EXPECT_TRUE(db->DirExists("Drive.dir/Archives.dir/P2.prj"));
    // Out of the drive to the top, and a file that is there is still one file.
    db->Rename("Drive.dir/Archives.dir/P2.prj", "P2.prj");
    // The old and new directories may lie at different depths:
    // Drive.dir/Archives.dir/P2.prj/main.c has become P2.prj/main.c, with the whole leading part
    // replaced.
    EXPECT_TRUE(db->FileExists("P2.prj/main.c"));
    db->Rename("P2.prj/main.c", "P2.prj/start.c");
    EXPECT_TRUE(db->FileExists("P2.prj/start.c"));
    EXPECT_EQ(ErrorOf([&] { db->Rename("Drive.dir/Archives.dir/none.prj", "Drive.dir/x.prj"); }),
              "Data doesn't exist");
}

TEST_F(DBStorageTest, SaveWritesTheUserFileOnlyWhenAskedAndReopens) {
    auto db = NewStorage();
    db->OpenDB(dir.File("new/dir/Project.qdb")); // does not exist yet: its directory is made
    EXPECT_TRUE(FileSystem::IsDirectory(dir.File("new/dir")));
    EXPECT_FALSE(FileSystem::Exists(dir.File("new/dir/Project.qdb")));
    int32_t inst = 1;
    db->Create(-181, inst);
    db->WriteString(-181, 1, -1000, "Project.qdb");
    // Writes to the path given to OpenDB, although no file was there at the time; the path was
    // remembered.
    db->SaveDB();
    EXPECT_FALSE(db->IsModified());
    EXPECT_EQ(db->GetFileName(), dir.File("new/dir/Project.qdb"));

    db->WriteLong(-181, 1, 10, 42, 4);
    EXPECT_TRUE(db->IsModified());
    // The 42 is in the working copy only, so the user's file still has no Integers row.
    EXPECT_EQ(Count(db->GetFileName(), "SELECT count(*) FROM Integers"), 0); // not saved yet
    // A relative name is resolved against the current directory and kept as a full path. Save As
    // also makes the new file the current one, as the next check shows.
    db->SaveDBAs("Other.qdb");
    EXPECT_EQ(db->GetFileName(), dir.File("Other.qdb"));
    EXPECT_EQ(Count(dir.File("Other.qdb"), "SELECT Value FROM Integers"), 42);
    EXPECT_EQ(FileSystem::List(dir.Path().string(), "Other.qdb*").size(), 1u); // no temporary file left

    auto again = NewStorage();
    again->OpenDB(dir.File("Other.qdb"));
    int32_t l = 0;
    again->ReadLong(-181, 1, 10, l, 4);
    EXPECT_EQ(l, 42);
    EXPECT_FALSE(again->IsModified());
}

TEST_F(DBStorageTest, FailedSaveKeepsTheOldFileAndAUsableWorkingCopy) {
    std::string target = SavedProject("Target.qdb");
    // A snapshot for comparison after the failed saves, which must leave the target byte for byte
    // as it was.
    const std::string before = ReadAll(target);
    auto db = NewStorage();
    db->OpenDB(target);
    db->WriteLong(-181, 1, 10, 1, 4);

    // Read-only target.
    ::chmod(target.c_str(), 0444);
    // The message has two parts, a general line for the user and then the exact cause with the
    // path.
    EXPECT_EQ(ErrorOf([&] { db->SaveDB(); }),
              "Unable to save file. May be read-only.\nCannot write " + target + ": Permission denied");
    ::chmod(target.c_str(), 0644);
    EXPECT_EQ(ReadAll(target), before);

    // Disk full while the compacted copy is written.
    std::signal(SIGXFSZ, SIG_IGN);
    // Writing past the file size limit normally kills the process with SIGXFSZ. With the signal
    // ignored, the write returns an error that the storage can report.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // 8192 bytes cannot hold the 20000-byte value in the project, so the save has to fail partway.
    // Only the soft limit is lowered, so the process may raise it again, which it does before
    // checking anything.
    small.rlim_cur = 8192;
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string error = ErrorOf([&] { db->SaveDB(); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_NE(error, "");
    EXPECT_EQ(ReadAll(target), before);
    // The one match is the target itself, so the half-written copy was removed.
    EXPECT_EQ(FileSystem::List(dir.Path().string(), "Target.qdb*").size(), 1u);

    // Another program in a write transaction on the file: it holds the engine's reserved byte.
    {
        // Two pipes keep the processes in step: the child reports on ready that it holds the lock,
        // and the parent tells it on done to let go. A separate process is needed because POSIX
        // record locks do not conflict within one process.
        int ready[2], done[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(done), 0);
        const pid_t writer = ::fork();
        if (writer == 0) {
            ::close(ready[0]);
            ::close(done[1]);
            const int fd = ::open(target.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            // A lock may cover bytes beyond the end of a file, so this works although the project
            // is far smaller than that offset.
            lock.l_start = 0x40000001;
            lock.l_len = 1;
            char byte = 'r';
            // The byte is sent only once the lock is held. If a step fails, the child exits and
            // its end of the pipe closes, so the parent's read returns 0 and the assertion fails
            // instead of waiting for good.
            if (fd < 0 || ::fcntl(fd, F_SETLK, &lock) != 0 || ::write(ready[1], &byte, 1) != 1)
                ::_exit(1);
            ::_exit(::read(done[0], &byte, 1) == 1 ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(done[0]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        EXPECT_EQ(ErrorOf([&] { db->SaveDB(); }), "Unable to save " + target + ": Cannot write " + target +
                                                      ": it is in use by another program");
        EXPECT_TRUE(ReadAll(target) == before);
        ASSERT_EQ(::write(done[1], &byte, 1), 1);
        ::waitpid(writer, nullptr, 0);
        ::close(ready[0]);
        ::close(done[1]);
    }

    // A directory that cannot be made.
    EXPECT_EQ(ErrorOf([&] { db->SaveDBAs(target + "/sub/x.qdb"); }), "Unable to create repository directory");
    // The target is a regular file, so no directory can be made below it. A failed Save As must
    // not switch to the new name.
    EXPECT_EQ(db->GetFileName(), target);

    // Still open and usable; the next save goes through.
    EXPECT_TRUE(db->IsModified());
    db->WriteLong(-181, 1, 11, 2, 4);
    db->SaveDB();
    // Attribute 10 was written before the failed saves and 11 after them. Two rows show that
    // neither was lost.
    EXPECT_EQ(Count(target, "SELECT count(*) FROM Integers"), 2);
}

// The working copy refuses a write (the disk failing or full, switched on and off here): that write
// fails, and so does every save of it while the cause lasts, but once it is gone the next write and
// the next save go through and the project holds everything written before and after.
TEST_F(DBStorageTest, AfterAFailedWriteToTheWorkingCopyTheNextSaveSucceedsAndNothingIsLost) {
    const std::string target = SavedProject("Target.qdb");
    auto db = NewStorage();
    db->OpenDB(target);
    db->WriteString(-181, 1, 7, "before");
    db->WriteFile("Prog/main.c", {'o', 'l', 'd'});
    std::string value;
    ZRStorage::Bytes bytes;
    db->ReadFile("Prog/main.c", bytes); // the files' lookup stays on its row

    for (int error : {EIO, ENOSPC}) {
        SCOPED_TRACE(error);
        // The fault applies to the path of the working copy and is set through a static call, so
        // it outlasts this scope unless it is cleared. It is switched off below before the reads
        // and the final save.
        FileSystem::SetWriteFault(db->GetTmpName(), error);
        EXPECT_NE(ErrorOf([&] { db->WriteFile("Prog/main.c", {'n', 'e', 'w'}); }), "");
        EXPECT_NE(ErrorOf([&] { db->WriteString(-181, 1, 7, "lost"); }), "");
        FileSystem::SetWriteFault({}, 0);
        // The refused bytes must not linger in memory: the read has to give the old contents, not
        // what the failed write was about to store.
        db->ReadFile("Prog/main.c", bytes);
        EXPECT_EQ(bytes, (ZRStorage::Bytes{'o', 'l', 'd'}));
    }
    db->WriteString(-181, 1, 8, "after");
    db->WriteFile("Prog/main.c", {'n', 'e', 'w'});
    db->SaveDB();
    EXPECT_FALSE(db->IsModified());

    auto again = NewStorage();
    again->OpenDB(target);
    // Attribute 7 was refused its new text twice and must still be "before", 8 was written once
    // the fault was gone, and -1000 comes from SavedProject.
    for (const auto& [attribute, text] :
         {std::pair{7, "before"}, std::pair{8, "after"}, std::pair{-1000, "Project"}}) {
        again->ReadString(-181, 1, attribute, value);
        EXPECT_EQ(value, text);
    }
    again->ReadFile("Prog/main.c", bytes);
    EXPECT_EQ(bytes, (ZRStorage::Bytes{'n', 'e', 'w'}));
}

// A change reaches the working copy whole at its Commit or not at all; a change begun inside it is
// part of it. A refused or abandoned change leaves no row behind, nor anything the storage kept of
// its rows, nor its mark of changes.
TEST_F(DBStorageTest, AChangeReachesTheWorkingCopyWholeOrNotAtAll) {
    auto db = NewStorage();
    db->OpenDB(SavedProject("Target.qdb"));
    std::string value;
    // Performs the same set of edits on each call. Without outer.Commit the edits are abandoned
    // when outer is destroyed, be it at the normal end or while an exception unwinds.
    const auto change = [&](bool commit) {
        DBStorage::Change outer(db.get());
        int32_t instance = 2;
        db->Create(-181, instance);
        int32_t id = 0;
        ASSERT_TRUE(db->FindInstance(-181, 2, id));
        db->WriteString(-181, 2, 7, "new");
        db->WriteString(-181, 1, -1000, "Changed");
        // Reading inside the change makes the storage hold "Changed" in memory. If the change is
        // then abandoned, that copy has to go as well, or unchanged would not find "Project".
        ASSERT_TRUE(db->ReadString(-181, 1, -1000, value));
        {
            // The inner commit is final only if the outer one follows. When outer is abandoned,
            // the link added here has to disappear too.
            DBStorage::Change inner(db.get());
            ASSERT_TRUE(db->AddChild(-181, 1, id));
            inner.Commit();
        }
        EXPECT_TRUE(db->IsModified());
        if (commit)
            outer.Commit();
    };
    // Looks for leftovers of each kind of edit made in change: the new object, its string, the
    // altered name, the link and the modified mark.
    const auto unchanged = [&] {
        EXPECT_FALSE(db->ObjectExists(-181, 2));
        EXPECT_EQ(ErrorOf([&] { db->ReadString(-181, 2, 7, value); }), "Object doesn't exist");
        db->ReadString(-181, 1, -1000, value);
        EXPECT_EQ(value, "Project");
        ZRStorage::Ids links;
        db->GetChildren(-181, 1, links);
        EXPECT_TRUE(links.empty());
        EXPECT_FALSE(db->IsModified());
    };

    for (int error : {EIO, ENOSPC}) {
        SCOPED_TRACE(error);
        // Set before the change begins, so the error surfaces somewhere between its first write
        // and its Commit. The check does not depend on where, only on nothing being left.
        FileSystem::SetWriteFault(db->GetTmpName(), error);
        EXPECT_NE(ErrorOf([&] { change(true); }), "");
        FileSystem::SetWriteFault({}, 0);
        unchanged();
    }
    // Abandoned without an error this time, so the undoing is tested apart from the failing disk.
    change(false);
    unchanged();

    // The same edits now go through. Create would refuse instance 2 as already existing if an
    // earlier attempt had left its row behind.
    change(true);
    db->SaveDB();
    auto again = NewStorage();
    again->OpenDB(dir.File("Target.qdb"));
    again->ReadString(-181, 2, 7, value);
    EXPECT_EQ(value, "new");
    ZRStorage::Ids links;
    again->GetChildren(-181, 1, links);
    EXPECT_EQ(links.size(), 1u);
}

TEST_F(DBStorageTest, FilesThatAreNotProjectsAreRefusedAndLeftAlone) {
    std::string good = SavedProject("Good.qdb");
    // Copies the good project and damages the copy with plain SQL, so each case differs from a
    // valid file in just the way its statements say.
    auto make = [&](const std::string& name, std::vector<std::string> sql) {
        std::string path = dir.File(name);
        std::filesystem::copy_file(good, path);
        Database d;
        d.Open(path);
        for (const std::string& statement : sql)
            d.Execute(statement);
        return path;
    };
    std::string text = dir.File("text.qdb");
    std::ofstream(text) << std::string(4096, 'x');
    std::string empty = dir.File("empty.qdb");
    // SQLite accepts a file of zero length as an empty database, so this one is refused for its
    // absent tables and not for its format.
    std::ofstream(empty).flush();
    std::string truncated = dir.File("cut.qdb");
    std::filesystem::copy_file(good, truncated);
    // The first half still begins with a valid header, so the damage shows only when the contents
    // are checked.
    std::filesystem::resize_file(truncated, std::filesystem::file_size(good) / 2);

    // Pairs a path with a piece of the expected message. The index is dropped before the column
    // since SQLite will not drop a column that an index uses. In nokey.qdb, Object becomes an
    // ordinary column and no longer the row number. SQLite also keeps text such as 'abc' in an
    // INTEGER column as it is, so keys have to be checked by their stored type.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {text, "not a database"},
        {empty, "the table Integers is missing"},
        {make("nofiles.qdb", {"DROP TABLE Files"}), "the table Files is missing"},
        {make("nocol.qdb", {"DROP INDEX ObjectsByClass", "ALTER TABLE Objects DROP COLUMN Instance"}),
         "the table Objects has no column Instance"},
        {make("nokey.qdb", {"DROP INDEX ObjectsByClass", "ALTER TABLE Objects RENAME TO Old",
                            "CREATE TABLE Objects (Class INTEGER, Instance INTEGER, Object INTEGER)",
                            "INSERT INTO Objects SELECT * FROM Old", "DROP TABLE Old"}),
         "Objects.Object does not number the objects"},
        {truncated, "damaged"},
        {make("instance.qdb", {"UPDATE Objects SET Instance = 70000"}), "the table Objects holds a key"},
        {make("class.qdb", {"UPDATE Objects SET Class = 'abc'"}), "the table Objects holds a key"},
        {make("link.qdb", {"INSERT INTO Integers VALUES (NULL, -1, 1)"}), "the table Integers holds a key"},
        {make("attribute.qdb", {"INSERT INTO Floats VALUES (1, 99999999999, 1.5)"}),
         "the table Floats holds a key"},
        {make("real.qdb", {"INSERT INTO Strings VALUES (1, 2.5, 'x')"}), "the table Strings holds a key"},
        {dir.File("temp"), "Is a directory"},
    };
    // The counterpart to the refusals: an undamaged project passes, so the cases below fail
    // because of their damage.
    EXPECT_NO_THROW(DBStorage::CheckDB(good));
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        const std::string bytes = ReadAll(path);
        auto db = NewStorage();
        // path copied into the lambdas: clang 14 refuses to capture a structured binding.
        std::string error = ErrorOf([&, path = path] { db->OpenDB(path); });
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        // The check made before anything else is closed refuses it too, naming the file.
        std::string checked = ErrorOf([&, path = path] { DBStorage::CheckDB(path); });
        EXPECT_NE(checked.find(path), std::string::npos) << checked;
        // For a directory the two calls may word the refusal differently, so only the path in the
        // message is compared there.
        if (reason != "Is a directory") {
            EXPECT_EQ(checked, error);
        }
        // After a refusal the storage is as if it had not been opened: no file name, no working
        // copy on disk, and saves and writes answer with an error.
        EXPECT_FALSE(db->IsOpen());
        EXPECT_TRUE(db->GetFileName().empty());
        EXPECT_FALSE(FileSystem::Exists(db->GetTmpName()));
        EXPECT_EQ(ReadAll(path), bytes);
        EXPECT_EQ(ErrorOf([&] { db->SaveDB(); }), "No .qdb file specified");
        EXPECT_EQ(ErrorOf([&] { db->WriteLong(-181, 1, 1, 1, 4); }), "The project database is not open");
    }
}

// A stored number of the wrong type, out of range or null fails its own read, and only that one:
// it never reads as 0 or as a wrapped value.
TEST_F(DBStorageTest, BadStoredNumbersFailTheirReadInsteadOfReadingAsAnotherValue) {
    std::string path = SavedProject("Numbers.qdb");
    {
        Database d;
        d.Open(path);
        // Lower attribute numbers sort first, so the bad rows are also each table's first row.
        d.Execute("INSERT INTO Integers VALUES (1, 1, 99999999999), (1, 2, 'abc'), (1, 3, NULL), (1, 4, 7)");
        // 1e300 is a valid stored number but too large for a float, the counterpart of 99999999999
        // in Integers, which does not fit 32 bits. 'x' and 'abc' stay text, as SQLite does not
        // force a column's type.
        d.Execute("INSERT INTO Floats VALUES (1, 1, 'x'), (1, 2, NULL), (1, 3, 1e300), (1, 4, 0.5)");
        d.Execute("INSERT INTO Booleans VALUES (1, 1, 'yes'), (1, 2, NULL), (1, 4, 1)");
    }
    auto db = NewStorage();
    db->OpenDB(path);
    for (int32_t attribute : {1, 2, 3}) {
        SCOPED_TRACE(attribute);
        // 5 is stored nowhere in these rows, so finding it unchanged afterwards proves that a
        // failed read leaves the caller's variable alone.
        int32_t l = 5;
        uint32_t u = 5;
        float f = 5;
        EXPECT_NE(ErrorOf([&] { db->ReadLong(-181, 1, attribute, l, 4); }), "");
        EXPECT_NE(ErrorOf([&] { db->ReadUlong(-181, 1, attribute, u, 4); }), "");
        EXPECT_NE(ErrorOf([&] { db->ReadFloat(-181, 1, attribute, f); }), "");
        EXPECT_EQ(l, 5);
        EXPECT_EQ(u, 5u);
        EXPECT_EQ(f, 5);
    }
    // Booleans got no row for attribute 3, so only the text and the null are tried.
    for (int32_t attribute : {1, 2}) {
        bool b = false;
        EXPECT_NE(ErrorOf([&] { db->ReadBool(-181, 1, attribute, b); }), "");
    }
    int32_t l = 0;
    float f = 0;
    bool b = false;
    std::string name;
    // Attribute 4 lies behind the bad rows in its table, so a good value must be reachable past
    // them.
    EXPECT_TRUE(db->ReadLong(-181, 1, 4, l, 4));
    EXPECT_TRUE(db->ReadFloat(-181, 1, 4, f));
    EXPECT_TRUE(db->ReadBool(-181, 1, 4, b));
    EXPECT_TRUE(db->ReadString(-181, 1, -1000, name));
    EXPECT_EQ(l, 7);
    EXPECT_EQ(f, 0.5f);
    EXPECT_TRUE(b);
    EXPECT_EQ(name, "Project");
    // A good value written over a bad one reads back.
    db->WriteLong(-181, 1, 3, 12, 4);
    EXPECT_TRUE(db->ReadLong(-181, 1, 3, l, 4));
    EXPECT_EQ(l, 12);
    // Also over one that its member cannot hold: the write replaces it instead of failing on it.
    db->WriteLong(-181, 1, 1, 13, 4);
    // The row held the text 'abc'. The write must not need to read the old value first, since that
    // read fails.
    db->WriteLong(-181, 1, 2, 14, 4);
    db->WriteFloat(-181, 1, 1, 2.5f);
    db->WriteFloat(-181, 1, 3, 3.5f);
    db->WriteBool(-181, 1, 1, false);
    EXPECT_TRUE(db->ReadLong(-181, 1, 1, l, 4));
    EXPECT_EQ(l, 13);
    EXPECT_TRUE(db->ReadLong(-181, 1, 2, l, 4));
    EXPECT_EQ(l, 14);
    EXPECT_TRUE(db->ReadFloat(-181, 1, 1, f));
    EXPECT_EQ(f, 2.5f);
    EXPECT_TRUE(db->ReadFloat(-181, 1, 3, f));
    EXPECT_EQ(f, 3.5f);
    EXPECT_TRUE(db->ReadBool(-181, 1, 1, b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(db->IsModified());
}

TEST_F(DBStorageTest, AZeroOrEmptyWrittenOverANullRowReachesTheFile) {
    // A null loads into the recordset's member as zero or empty: the write must not take it for
    // the value already there.
    std::string path = SavedProject("Nulls.qdb");
    const char* const tables[] = {"Integers", "Floats", "Booleans", "Strings", "Binary"};
    {
        Database d;
        d.Open(path);
        for (const char* table : tables)
            d.Execute(std::string("INSERT INTO ") + table + " VALUES (1, 7, NULL)");
    }
    auto db = NewStorage();
    db->OpenDB(path);
    int32_t l = 5;
    // A row whose value is null counts as no data at all, and the variable is not trusted to hold
    // a zero.
    EXPECT_EQ(ErrorOf([&] { db->ReadLong(-181, 1, 7, l, 4); }), "Data doesn't exist");
    // Zero, false and empty are the values a null would look like in memory. Comparing old and new
    // there would find no change and skip the write, leaving the null in the file.
    db->WriteLong(-181, 1, 7, 0, 4);
    db->WriteFloat(-181, 1, 7, 0.0f);
    db->WriteBool(-181, 1, 7, false);
    db->WriteString(-181, 1, 7, "");
    db->WriteBinary(-181, 1, 7, ZRStorage::Bytes{});
    db->SaveDB();
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        EXPECT_EQ(Count(path, std::string("SELECT count(*) FROM ") + table + " WHERE Value IS NULL"), 0);
    }
    auto reopened = NewStorage();
    reopened->OpenDB(path);
    // These start out different from the expected results, so each read has to set its variable.
    float f = 5;
    bool b = true;
    std::string text = "x";
    ZRStorage::Bytes bytes{9};
    EXPECT_TRUE(reopened->ReadLong(-181, 1, 7, l, 4));
    EXPECT_TRUE(reopened->ReadFloat(-181, 1, 7, f));
    EXPECT_TRUE(reopened->ReadBool(-181, 1, 7, b));
    EXPECT_TRUE(reopened->ReadString(-181, 1, 7, text));
    EXPECT_TRUE(reopened->ReadBinary(-181, 1, 7, bytes));
    EXPECT_EQ(l, 0);
    EXPECT_EQ(f, 0.0f);
    EXPECT_FALSE(b);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(bytes.empty());
}

TEST_F(DBStorageTest, AProjectOpenedThroughALinkIsSavedIntoTheFileItLeadsTo) {
    const std::string target = SavedProject("Real.qdb");
    std::filesystem::create_directories(dir.Path() / "links");
    // The link's target is relative to the directory links and not to the current directory, so
    // ../Real.qdb leads to Real.qdb in the test directory.
    std::filesystem::create_symlink("../Real.qdb", dir.Path() / "links/Plant.qdb");
    auto db = NewStorage();
    db->OpenDB(dir.File("links/Plant.qdb"));
    EXPECT_EQ(db->GetFileName(), target);
    db->WriteLong(-181, 1, 10, 42, 4);
    db->SaveDB();
    // A save that put a new file in place under the link's own name would have replaced the link
    // and left Real.qdb as it was. The name has to be resolved first.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "links/Plant.qdb"));
    EXPECT_EQ(Count(target, "SELECT Value FROM Integers WHERE Attribute = 10"), 42);

    // Save As onto a link writes the file it leads to as well.
    std::filesystem::create_symlink("Real.qdb", dir.Path() / "Alias.qdb");
    db->WriteLong(-181, 1, 10, 43, 4);
    db->SaveDBAs(dir.File("Alias.qdb"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "Alias.qdb"));
    EXPECT_EQ(db->GetFileName(), target);
    EXPECT_EQ(Count(target, "SELECT Value FROM Integers WHERE Attribute = 10"), 43);
}

TEST_F(DBStorageTest, OpenAndSaveRemoveEmptyTemporariesThatEarlierSavesLeft) {
    const std::string target = SavedProject("Target.qdb");
    auto leave = [&](const std::string& suffix, const std::string& text = "") {
        std::ofstream(target + suffix) << text;
    };
    // Empty ones of the save's own pattern go; a written file that no save recorded stays, and
    // so do other names.
    leave(".a1B2c3");
    // This suffix has the same shape as .a1B2c3 but the file has contents, while .old is empty but
    // of another shape. Both conditions have to hold before a file is removed.
    leave(".Notes1", "the user's");
    leave(".old");
    auto db = NewStorage();
    db->OpenDB(target);
    EXPECT_FALSE(FileSystem::Exists(target + ".a1B2c3"));
    // Made after the open, so it can only be the save that clears it.
    leave(".Zz9Yy8");
    db->SaveDB();
    EXPECT_FALSE(FileSystem::Exists(target + ".Zz9Yy8"));
    EXPECT_EQ(FileSystem::List(dir.Path().string(), "Target.qdb*"),
              (std::vector<std::string>{"Target.qdb", "Target.qdb.Notes1", "Target.qdb.old"}));
}

TEST_F(DBStorageTest, ASaveKilledAtAnyPointLeavesAWholeProjectAndTheNextOpenClearsWhatItLeft) {
    const std::string target = SavedProject("Killed.qdb");
    // How long one save takes here, so the kills land all over the saves.
    std::chrono::microseconds save{};
    {
        auto db = NewStorage();
        db->OpenDB(target);
        db->WriteLong(-181, 1, 10, 0, 4);
        const auto start = std::chrono::steady_clock::now();
        db->SaveDB();
        save =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    }
    // The kill comes later with every round, and each round starts from whatever file the one
    // before it left behind.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            try {
                auto db = NewStorage();
                // The project is opened before the child reports ready, so the parent's wait is
                // measured from the start of the saving loop.
                db->OpenDB(target);
                (void)!::write(ready[1], "r", 1);
                // Runs until the parent kills it. An exception is the only other way out and ends
                // the child through _exit, so it does not go on with the parent's tests.
                for (int32_t i = 1;; ++i) {
                    db->WriteLong(-181, 1, 10, i, 4);
                    db->SaveDB();
                }
            } catch (...) {
            }
            ::_exit(1);
        }
        ::close(ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        // Waits a quarter of a save longer each round. If a save takes 8 ms, round 0 kills at
        // once, round 3 after 6 ms and round 11 after 22 ms, which reaches into the third save.
        std::this_thread::sleep_for(save * round / 4);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);

        // The old project or a newer one, whole.
        EXPECT_EQ(Count(target, "SELECT count(*) FROM Objects"), 1);
        // Opening also clears the temporary file of the interrupted save, so the project is the
        // only match left.
        auto db = NewStorage();
        db->OpenDB(target);
        EXPECT_EQ(FileSystem::List(dir.Path().string(), "Killed.qdb*"),
                  std::vector<std::string>{"Killed.qdb"});
    }
}

TEST_F(DBStorageTest, StoredValuesAreReadOnceAndWritesReadBackAndReachTheFile) {
    std::string path = dir.File("Many.qdb");
    {
        auto db = NewStorage();
        db->OpenDB();
        int32_t inst = 1;
        db->Create(-181, inst);
        // The kinds use separate attribute ranges: integers 1 to 50, floats 101 to 150, booleans
        // 201 to 250 and strings 301 to 350. Multiples of 0.25 are exact in a float, so they can
        // be compared for equality.
        for (int32_t a = 1; a <= 50; ++a) {
            db->WriteLong(-181, 1, a, a * 3, 4);
            db->WriteFloat(-181, 1, 100 + a, a * 0.25f);
            db->WriteBool(-181, 1, 200 + a, a % 2 == 0);
            db->WriteString(-181, 1, 300 + a, "Text " + std::to_string(a));
        }
        db->WriteBinary(-181, 1, 400, ZRStorage::Bytes{1, 2, 3});
        db->SaveDBAs(path);
    }
    auto db = NewStorage();
    db->OpenDB(path);
    int32_t l = 0;
    const uint64_t opened = db->GetStatementCount();
    for (int32_t a = 1; a <= 50; ++a) {
        float f = 0;
        bool b = false;
        std::string s;
        EXPECT_TRUE(db->ReadLong(-181, 1, a, l, 4));
        EXPECT_TRUE(db->ReadFloat(-181, 1, 100 + a, f));
        EXPECT_TRUE(db->ReadBool(-181, 1, 200 + a, b));
        EXPECT_TRUE(db->ReadString(-181, 1, 300 + a, s));
        EXPECT_EQ(l, a * 3);
        EXPECT_EQ(f, a * 0.25f);
        EXPECT_EQ(b, a % 2 == 0);
        EXPECT_EQ(s, "Text " + std::to_string(a));
    }
    ZRStorage::Bytes bytes;
    EXPECT_TRUE(db->ReadBinary(-181, 1, 400, bytes));
    EXPECT_EQ(bytes, (ZRStorage::Bytes{1, 2, 3}));
    // An attribute without a row also has to be answered from what was loaded; the statement count
    // below includes this read.
    EXPECT_EQ(ErrorOf([&] { db->ReadLong(-181, 1, 77, l, 4); }), "Data doesn't exist");
    EXPECT_EQ(db->GetStatementCount() - opened, 0u); // every value came with the open

    // Written after the values were read: new and changed rows of every kind, text outside ASCII.
    const std::string accented = "Moteur \xE9t\xE9 \x80";
    // Covers both paths of a write: attribute 2 has a row, which changes from 6 to -5, while 77
    // has none and gets a new one. Strings and binaries below are treated the same way.
    db->WriteLong(-181, 1, 2, -5, 4);
    db->WriteLong(-181, 1, 77, 770, 4);
    db->WriteFloat(-181, 1, 101, 9.5f);
    db->WriteBool(-181, 1, 202, false);
    db->WriteString(-181, 1, 301, accented);
    db->WriteString(-181, 1, 399, "");
    db->WriteBinary(-181, 1, 400, ZRStorage::Bytes{});
    db->WriteBinary(-181, 1, 401, ZRStorage::Bytes(300, 0x5A));
    // Runs once on the open project and once on the reopened file, so a value kept in memory but
    // not stored would show in the second run. Attribute 3 was not rewritten and must still be 3 *
    // 3 = 9.
    auto check = [&](DBStorage& s) {
        int32_t n = 0;
        float f = 0;
        bool b = true;
        std::string text = "x";
        ZRStorage::Bytes data{9};
        EXPECT_TRUE(s.ReadLong(-181, 1, 2, n, 4));
        EXPECT_EQ(n, -5);
        EXPECT_TRUE(s.ReadLong(-181, 1, 77, n, 4));
        EXPECT_EQ(n, 770);
        EXPECT_TRUE(s.ReadFloat(-181, 1, 101, f));
        EXPECT_EQ(f, 9.5f);
        EXPECT_TRUE(s.ReadBool(-181, 1, 202, b));
        EXPECT_FALSE(b);
        EXPECT_TRUE(s.ReadString(-181, 1, 301, text));
        EXPECT_EQ(text, accented);
        EXPECT_TRUE(s.ReadString(-181, 1, 399, text));
        EXPECT_EQ(text, "");
        EXPECT_TRUE(s.ReadBinary(-181, 1, 400, data));
        EXPECT_TRUE(data.empty());
        EXPECT_TRUE(s.ReadBinary(-181, 1, 401, data));
        EXPECT_EQ(data, ZRStorage::Bytes(300, 0x5A));
        EXPECT_TRUE(s.ReadLong(-181, 1, 3, n, 4));
        EXPECT_EQ(n, 9);
    };
    {
        SCOPED_TRACE("in the open project");
        check(*db);
    }
    db->SaveDB();
    auto reopened = NewStorage();
    reopened->OpenDB(path);
    {
        SCOPED_TRACE("in the saved file");
        check(*reopened);
    }
}

TEST_F(DBStorageTest, ValuesReadBeforeAChangeOfObjectsOrLinksAreNotServedAfterIt) {
    auto db = NewStorage();
    db->OpenDB();
    int32_t parent = 1, child = 1;
    db->Create(-181, parent);
    db->Create(-190, child);
    db->WriteLong(-190, 1, 5, 55, 4);
    int32_t l = 0;
    // This read comes first so that the storage has the object's values in memory when the object
    // is deleted.
    ASSERT_TRUE(db->ReadLong(-190, 1, 5, l, 4));
    // The object made in place of the deleted one has none of its values.
    db->Delete(-190, 1);
    child = 1;
    db->Create(-190, child);
    int32_t newId = 0;
    ASSERT_TRUE(db->FindInstance(-190, 1, newId));
    EXPECT_EQ(ErrorOf([&] { db->ReadLong(-190, 1, 5, l, 4); }), "Data doesn't exist");
    // Links are rows too: the parent's link attribute follows them.
    EXPECT_EQ(ErrorOf([&] { db->ReadLong(-181, 1, -1, l, 4); }), "Data doesn't exist");
    // The link is also a stored value of the parent under attribute -1. Adding it has to refresh
    // the parent's loaded values, which a moment ago had nothing there, and removing it must do so
    // again.
    db->AddChild(-181, 1, newId);
    EXPECT_TRUE(db->ReadLong(-181, 1, -1, l, 4));
    EXPECT_EQ(l, newId);
    db->RemoveChild(-181, 1, newId);
    EXPECT_EQ(ErrorOf([&] { db->ReadLong(-181, 1, -1, l, 4); }), "Data doesn't exist");
}

TEST_F(DBStorageTest, OfTwoRowsForOneValueTheFirstIsReadAndWritten) {
    std::string path = SavedProject("Twice.qdb");
    {
        Database d;
        d.Open(path);
        // Nothing in the table forbids two rows with the same object and attribute, so the storage
        // needs a fixed rule for which one counts.
        d.Execute("INSERT INTO Integers VALUES (1, 8, 1), (1, 8, 2)");
    }
    auto db = NewStorage();
    db->OpenDB(path);
    int32_t l = 0;
    EXPECT_TRUE(db->ReadLong(-181, 1, 8, l, 4));
    EXPECT_EQ(l, 1);
    db->WriteLong(-181, 1, 8, 3, 4);
    EXPECT_TRUE(db->ReadLong(-181, 1, 8, l, 4));
    EXPECT_EQ(l, 3);
    db->SaveDB();
    // Ordering by rowid gives the order of insertion. The write must have changed the first row
    // from 1 to 3 and left the second at 2, without merging the two or adding a third value in
    // front.
    EXPECT_EQ(Count(path, "SELECT Value FROM Integers WHERE Attribute = 8 ORDER BY rowid LIMIT 1"), 3);
    EXPECT_EQ(Count(path, "SELECT Value FROM Integers WHERE Attribute = 8 ORDER BY rowid LIMIT 1 OFFSET 1"),
              2);
}

} // namespace unit_DBStorageTest

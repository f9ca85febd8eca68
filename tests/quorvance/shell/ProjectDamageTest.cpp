// Projects damaged the way another SQLite tool or a bad disk could leave them: odd classes and
// instances, rows and links deleted or doubled, links that make cycles, values of the wrong type or
// size. Opening such a file refuses or skips what makes no sense; it never crashes or hangs, and
// the damaged file is never written. A generator damages a saved project on fixed seeds (more with
// QUORVANCE_DAMAGE_SEEDS, which the sanitizer run sets); the worst cases are kept as fixtures.
#include "ProjectFixture.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRGearAttribute.h"
#include "platform/core/Text.h"
#include "platform/db/Database.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/shell/QuorvanceTypeIds.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRFollower.h"
#include "quorvance/zelna/ZelnaIds.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace unit_ProjectDamageTest {

using platform::core::ModalKind;
using platform::core::ModalRequest;
namespace fs = std::filesystem;

namespace {

constexpr const char* kCorruptedData = "Corrupted data file. Data may have been lost.";

// Reads in binary mode, so that a comparison sees the exact bytes with no line ends translated. A
// file that cannot be opened reads as an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers every message box as someone who wants nothing changed would (No, Cancel, OK) and keeps
// the texts; anything else than a message box fails the test.
class AnswerEverything : public platform::core::ModalHook {
public:
    // Installs itself and remembers the hook it replaces; the destructor puts that one back.
    // Nested hooks must therefore end in reverse order, which scoped objects do. A copy would
    // restore the old hook a second time, so copying is deleted.
    AnswerEverything() : m_previous(platform::core::SetModalHook(this)) {}
    ~AnswerEverything() override { platform::core::SetModalHook(m_previous); }
    AnswerEverything(const AnswerEverything&) = delete;
    AnswerEverything& operator=(const AnswerEverything&) = delete;

    int Run(ModalRequest& request) override {
        using namespace platform::core;
        // The failure is recorded without stopping the test, and Cancel is returned so that the
        // caller can carry on.
        if (request.kind != ModalKind::MessageBox) {
            ADD_FAILURE() << "unexpected modal: " << request.text;
            return IDCANCEL;
        }
        texts.push_back(request.text);
        // The mask keeps just the button set; icon and default button bits in the flags would
        // otherwise match no case.
        switch (request.flags & MB_TYPEMASK) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDNO;
        case MB_OKCANCEL:
        case MB_RETRYCANCEL:
            return IDCANCEL;
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        default:
            return IDOK;
        }
    }
    std::vector<std::string> texts;

private:
    platform::core::ModalHook* m_previous;
};

// Damages a project file with SQL, as another tool could; each damage says what it did.
class Damager {
public:
    // The seed fixes the sequence of numbers drawn. The database belongs to this object, so let it
    // go out of scope before the program opens the file.
    Damager(const std::string& path, uint32_t seed) : m_random(seed) { m_db.Open(path); }

    std::string DamageOnce() {
        // Pick(17) gives 0 to 16. Cases 10 and 11 share one damage, which makes odd values twice
        // as likely as the others, and 16 falls to the default, the Files table.
        switch (Pick(17)) {
        case 0:
            return Run("class of object %lld -> %lld", "UPDATE Objects SET Class = ?2 WHERE Object = ?1",
                       Row("Objects", "Object"), AnyClass());
        case 1:
            return Run("instance of object %lld -> %lld",
                       "UPDATE Objects SET Instance = ?2 WHERE Object = ?1", Row("Objects", "Object"),
                       OneOf({0, -1, 1, 2, 3, 10000, 32767, -32768}));
        case 2:
            return Run("object %lld deleted", "DELETE FROM Objects WHERE Object = ?1",
                       Row("Objects", "Object"));
        case 3:
            return Run("link row %lld deleted", "DELETE FROM Integers WHERE rowid = ?1", Link());
        case 4:
            return Run("object %lld its own child", "INSERT INTO Integers VALUES (?1, -1, ?1)",
                       Row("Objects", "Object"));
        case 5:
            // The child of a link becomes the parent of its parent.
            return Run("link row %lld turned round",
                       "INSERT INTO Integers SELECT Value, -1, Object FROM Integers "
                       "WHERE rowid = ?1",
                       Link());
        case 6:
            // The two objects are drawn separately, so they may be the same one or parent and
            // child; this can make a second parent, a doubled link or a cycle.
            return Run("object %lld linked under %lld", "INSERT INTO Integers VALUES (?2, -1, ?1)",
                       Row("Objects", "Object"), Row("Objects", "Object"));
        case 7:
            return Run("link row %lld doubled",
                       "INSERT INTO Integers SELECT * FROM Integers WHERE rowid = ?1", Link());
        case 8:
            // Two statements, parted by "; " for RunAll. The second relies on running straight
            // after the first on the same connection, since last_insert_rowid() must name the
            // object just added.
            return Run(
                "object %lld doubled, linked under %lld",
                "INSERT INTO Objects (Class, Instance) SELECT Class, Instance FROM Objects WHERE Object = "
                "?1; INSERT INTO Integers VALUES (?2, -1, last_insert_rowid())",
                Row("Objects", "Object"), Row("Objects", "Object"));
        case 9:
            return Run("object %lld links to a missing object",
                       "INSERT INTO Integers VALUES (?1, -1, 987654)", Row("Objects", "Object"));
        case 10:
        case 11: {
            const char* table = ValueTable();
            // Table names cannot be bound as values, so they are joined into the SQL. With row 7
            // of Floats and the value 'abc' this runs UPDATE Floats SET Value = 'abc' WHERE rowid
            // = 7.
            return Run(std::string("value row %lld of ") + table + " set to %s",
                       std::string("UPDATE ") + table + " SET Value = %s WHERE rowid = ?1",
                       Row(table, "rowid"), OddValue());
        }
        case 12: {
            const char* table = ValueTable();
            return Run(std::string("value row %lld of ") + table + " deleted",
                       std::string("DELETE FROM ") + table + " WHERE rowid = ?1", Row(table, "rowid"));
        }
        case 13: {
            const char* table = ValueTable();
            // The last choice is a random id from -2000 to 1999. The remainder is cast to a signed
            // type before 2000 is taken off, as an unsigned difference would wrap.
            return Run(
                std::string("attribute of row %lld of ") + table + " -> %lld",
                std::string("UPDATE ") + table + " SET Attribute = ?2 WHERE rowid = ?1", Row(table, "rowid"),
                OneOf({-1, 1, 0, -1000, 2147483647, static_cast<long long>(m_random() % 4000) - 2000}));
        }
        case 14:
            return Run("link row %lld set to %s", "UPDATE Integers SET Value = %s WHERE rowid = ?1", Link(),
                       OddValue());
        case 15:
            return Run("version row %lld -> %lld", "UPDATE Integers SET Value = ?2 WHERE rowid = ?1",
                       Row("Integers", "rowid", "Attribute = 1"), OneOf({0, -1, 99999, 2147483647}));
        default:
            // Damages either the path or the content of a stored file. The paths include absolute
            // ones and ones that climb out of their folder, and the bare 12 is a number where text
            // is expected.
            return Run(
                "file row %lld: %s", "UPDATE Files SET %s WHERE rowid = ?1", Row("Files", "rowid"),
                std::string(Pick(2) ? "Path = " : "Value = ") +
                    OneOfText({"NULL", "''", "'../../outside.c'", "'/etc/x'", "'a/../../b'", "'x'", "12"}));
        }
    }

private:
    // Gives 0 to n - 1; n must not be 0, as the remainder would be undefined.
    size_t Pick(size_t n) { return static_cast<size_t>(m_random() % n); }
    long long OneOf(std::initializer_list<long long> values) { return values.begin()[Pick(values.size())]; }
    std::string OneOfText(std::initializer_list<const char*> values) {
        return values.begin()[Pick(values.size())];
    }
    const char* ValueTable() {
        static const char* const tables[] = {"Integers", "Floats", "Booleans", "Strings", "Binary"};
        return tables[Pick(5)];
    }
    std::string OddValue() {
        // Each text is an SQL expression with its own quotes, put into the statement as it stands.
        // The numbers sit at or just past the limits of 16 and 32 bits: 4294967296 is 2 to the
        // 32nd, -2147483649 one below the smallest 32-bit integer. The blob and the string of
        // 70000 go beyond a 16-bit length.
        return OneOfText({"'abc'", "''", "1.5", "-0.5", "1e300", "4294967296", "-2147483649", "2147483647",
                          "-2147483648", "NULL", "x'00ff'", "zeroblob(70000)", "printf('%.*c', 70000, 'x')",
                          "0", "-1", "65536", "32768"});
    }
    // A class of the file's own, or any other.
    long long AnyClass() {
        // Half of the draws take a class already in the file, which puts a known class on the
        // wrong object. A quarter give -210 to -101 and a quarter the whole signed 16-bit range.
        if (Pick(2))
            return Row("Objects", "Class");
        return Pick(2) ? static_cast<long long>(Pick(110)) - 210
                       : static_cast<long long>(Pick(65536)) - 32768;
    }
    // The column of a random row of the table (0 when it has none).
    long long Row(const std::string& table, const std::string& column, const std::string& where = "1") {
        const long long count =
            platform::db::ToInt64(m_db.QueryValue("SELECT count(*) FROM " + table + " WHERE " + where));
        // Returning here keeps Pick from being called with 0.
        if (count == 0)
            return 0;
        // The offset is 0 to count - 1: with five rows and a draw of 3, the fourth in rowid order
        // is taken. The fixed order ties the draw to one row.
        return platform::db::ToInt64(m_db.QueryValue(
            "SELECT " + column + " FROM " + table + " WHERE " + where + " ORDER BY rowid LIMIT 1 OFFSET ?",
            {static_cast<long long>(Pick(static_cast<size_t>(count)))}));
    }
    // A link is an Integers row with attribute -1, where Object holds the parent and Value the
    // child.
    long long Link() { return Row("Integers", "rowid", "Attribute = -1"); }

    // Runs the statements with ?1 and ?2 as the two numbers, and %s filled with the text.
    std::string Run(const std::string& what, std::string sql, long long a, long long b = 0) {
        // The numbers are written into the text, not bound: with a = 7 and b = 3, VALUES (?2, -1,
        // ?1) becomes VALUES (3, -1, 7).
        sql = Replace(Replace(sql, "?1", std::to_string(a)), "?2", std::to_string(b));
        RunAll(sql);
        return platform::core::Format(what.c_str(), a, b);
    }
    std::string Run(const std::string& what, std::string sql, long long a, const std::string& text) {
        // The text goes in last, so nothing in it is taken for ?1.
        sql = Replace(Replace(sql, "?1", std::to_string(a)), "%s", text);
        RunAll(sql);
        // The odd value is an argument and not part of the format, so the percent sign in the
        // printf one is shown as it is.
        return platform::core::Format(what.c_str(), a, text.c_str());
    }
    void RunAll(const std::string& sql) {
        size_t start = 0;
        while (start < sql.size()) {
            // Cuts at a semicolon followed by a space and runs the pieces in order. The cut knows
            // nothing of quotes, so no value put into a statement may contain that pair.
            size_t end = sql.find("; ", start);
            m_db.Execute(sql.substr(start, end == std::string::npos ? std::string::npos : end - start));
            start = end == std::string::npos ? sql.size() : end + 2;
        }
    }
    static std::string Replace(std::string text, const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text, so a replacement that contains the searched
        // text cannot loop.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    }

    platform::db::Database m_db;
    std::mt19937 m_random;
};

// Starts the program's frame for each test and hands out copies of one saved project. A test
// damages its copy while the program does not have it open, then passes it to OpenDamaged, which
// holds the checks common to all damage.
class ProjectDamage : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        // No greeting for each drive a project holds, no wizard offered.
        WriteSettings(kQuietStart);
        // A fatal failure inside StartFrame would only leave that function; the macro makes it end
        // SetUp too. The quiet settings are written before this, so that they are there when the
        // frame starts.
        ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
    }

    // A saved project with a drive of every family the program makes off line (both Tarvik kinds);
    // made once and copied for every damage.
    const std::string& Base() {
        // Both are static, so the project and its folder last for the whole test run and are
        // shared by the tests. An empty path means that the project has not been made yet.
        static TempDir dir;
        static std::string path;
        if (path.empty()) {
            App().NewDatabase();
            ZRObject* root = App().GetOffLineRoot();
            ZROffLineDBNodeMgr* node = Shell().Root();
            // An EXPECT with a return, since the ASSERT macros work only in functions that return
            // void. The path stays empty, so the next call tries again.
            EXPECT_TRUE(root && node);
            if (!root || !node)
                return path;
            for (int32_t type : {tarvik::kStandardDriveType, tarvik::kIndexingDriveType}) {
                auto drive = std::make_unique<ZRDrive>(type);
                drive->SetProductType(
                    ZRDrive::kDrivePresent | ZRDrive::kFirmwareValid |
                    (type == tarvik::kIndexingDriveType ? ZRDrive::kIndexingDrive : ZRDrive::kStandardDrive));
                drive->Init();
                root->AddChild(std::move(drive), true);
            }
            node->NewFenwaDrive();
            node->NewZelnaDrive();
            const std::string file = (dir.Path() / "base.qdb").string();
            {
                ModalScript script;
                script.ExpectFile(ModalKind::SaveFile, file);
                EXPECT_TRUE(App().SaveAsDatabase());
            }
            // The project is closed before its path is kept, so copies are made from a file the
            // program has finished with.
            EXPECT_TRUE(App().CloseDatabase());
            path = file;
        }
        return path;
    }
    // A fresh copy of the base project.
    std::string Copy(const std::string& name) {
        const std::string path = WorkFile(name);
        // Tests ask for the same name again and again; overwriting gives each round an undamaged
        // start.
        fs::copy_file(Base(), path, fs::copy_options::overwrite_existing);
        return path;
    }
    // Opens the file as a user would, reads every value of the tree as the property windows do,
    // and closes it without saving: whatever it holds, the file is never written. Answers the
    // texts shown.
    std::vector<std::string> OpenDamaged(const std::string& path, bool* opened = nullptr) {
        const std::string before = Bytes(path);
        // Stays in place until after the close, where it answers No to the question about saving
        // changes.
        AnswerEverything answers;
        const bool ok = App().OpenProjectFile(path);
        if (opened)
            *opened = ok;
        EXPECT_EQ(ok, App().IsDatabaseOpen());
        if (ok)
            ReadAll(*App().GetOffLineRoot());
        // Compared once while open and once after closing, so a failure tells which step wrote.
        // EXPECT_TRUE on the comparison keeps the bytes of the whole file out of the report.
        EXPECT_TRUE(Bytes(path) == before) << "the damaged file was written while open";
        // Closing has to succeed even when the file was refused and no project is open.
        EXPECT_TRUE(App().CloseDatabase());
        EXPECT_TRUE(Bytes(path) == before) << "the damaged file was written when closed";
        return answers.texts;
    }
    // Goes down the whole tree by recursion, so it ends only if opening has cut the cycles in the
    // links.
    static void ReadAll(ZRObject& object) {
        object.Refresh();
        for (ZRObject* child : object.GetChildren())
            ReadAll(*child);
    }
    // The database is local, so it is gone before the caller opens the file in the program.
    void Damage(const std::string& path, const std::string& sql) {
        platform::db::Database db;
        db.Open(path);
        db.Execute(sql);
    }
};

int SeedCount() {
    // atoi gives 0 for text that is no number, and anything below 1 means the default: "200" runs
    // 200 seeds, "abc", "0" or no variable 12.
    const char* text = std::getenv("QUORVANCE_DAMAGE_SEEDS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 12;
}

// The measure for the other tests: an undamaged copy opens without a message and stays unmodified
// when all is read, so what they see comes from the damage.
TEST_F(ProjectDamage, TheBaseProjectOpensCleanly) {
    const std::string path = Copy("base.qdb");
    AnswerEverything answers;
    ASSERT_TRUE(App().OpenProjectFile(path));
    std::vector<int32_t> classes;
    for (ZRObject* child : App().GetOffLineRoot()->GetChildren())
        classes.push_back(child->GetClass());
    EXPECT_EQ(classes, (std::vector<int32_t>{tarvik::kStandardDriveType, tarvik::kIndexingDriveType,
                                             fenwa::kDriveType, zelna::kDriveType}));
    EXPECT_GT(TreeBelow(*Shell().Root()).size(), 40u);
    ReadAll(*App().GetOffLineRoot());
    EXPECT_FALSE(App().GetProjectStorage()->IsModified());
    EXPECT_TRUE(App().CloseDatabase());
    EXPECT_EQ(answers.texts, std::vector<std::string>{});
}

// The worst cases the generator met: recursions without end and crashes before they were mended.
TEST_F(ProjectDamage, CyclesAndForeignClassesAreSkippedWithOneMessage) {
    // A subquery for the cases below: the objects of three drive classes, without the standard
    // Tarvik drive.
    const std::string drives =
        "SELECT Object FROM Objects WHERE Class IN (" + std::to_string(tarvik::kIndexingDriveType) + ", " +
        std::to_string(fenwa::kDriveType) + ", " + std::to_string(zelna::kDriveType) + ")";
    // The third case adds a reversed row for each link: a link from parent 3 to child 8 gains one
    // from 8 to 3, a cycle of two.
    const struct {
        const char* what;
        std::string sql;
    } cases[] = {
        {"every drive its own child", "INSERT INTO Integers SELECT Object, -1, Object FROM (" + drives + ")"},
        {"every drive the parent of the root",
         "INSERT INTO Integers SELECT d.Object, -1, r.Object FROM (" + drives +
             ") d, Objects r WHERE r.Class = " + std::to_string(kOffLineRootType)},
        {"every block the parent of its parent",
         "INSERT INTO Integers SELECT Value, -1, Object FROM Integers WHERE Attribute = -1"},
        {"every link doubled", "INSERT INTO Integers SELECT * FROM Integers WHERE Attribute = -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Copy("cycle.qdb");
        Damage(path, c.sql);
        bool opened = false;
        const std::vector<std::string> texts = OpenDamaged(path, &opened);
        EXPECT_TRUE(opened);
        // One message for the whole file, however many links were skipped.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), kCorruptedData), 1);
    }
}

TEST_F(ProjectDamage, ADriveRowOfAnotherBlocksClassNeverCrashesOrRecurses) {
    // Three drive classes times eleven new ones make 33 files. Whether one opens is left free,
    // since a file may be refused; the checks are those inside OpenDamaged.
    for (int32_t drive : {tarvik::kIndexingDriveType, fenwa::kDriveType, zelna::kDriveType}) {
        for (int32_t cls :
             {tarvik::kStandardDriveType, tarvik::kAnalogInType, tarvik::kPresetType, tarvik::kFollowerType,
              tarvik::kAnalogOutType, tarvik::kServiceInfoType, tarvik::kOperModesType, tarvik::kMotorType,
              fenwa::kDriveType, zelna::kDriveType, kOffLineRootType}) {
            SCOPED_TRACE(std::to_string(drive) + " -> " + std::to_string(cls));
            const std::string path = Copy("class.qdb");
            Damage(path, "UPDATE Objects SET Class = " + std::to_string(cls) +
                             " WHERE Class = " + std::to_string(drive));
            OpenDamaged(path);
        }
    }
}

TEST_F(ProjectDamage, AGearRatioThatIsNoWordOpensWithoutEndlessRereading) {
    // The ids of the first follower gear's two halves.
    int32_t follower = 0, master = 0;
    {
        ASSERT_TRUE(App().OpenProjectFile(Base()));
        // Takes the first drive that has a follower block. The cast gives null for a drive without
        // one, and the loop moves on.
        for (ZRObject* child : App().GetOffLineRoot()->GetChildren())
            if (auto* block = dynamic_cast<ZRFollower*>(BlockOf(*child, tarvik::kFollowerType))) {
                follower = block->GetPreset(0)->GetAttribute();
                master = block->GetPreset(0)->GetMasterId();
                break;
            }
        ASSERT_TRUE(App().CloseDatabase());
    }
    // Still 0 means that no drive had a follower block. The test stops here, as the updates below
    // would then damage nothing of interest.
    ASSERT_NE(follower, 0);
    // A text, a number one past the unsigned 32-bit range, a fraction and a blob of two bytes,
    // each tried in both halves of the ratio.
    for (const char* value : {"'abc'", "4294967296", "1.5", "x'0102'"}) {
        for (int32_t attribute : {follower, master}) {
            SCOPED_TRACE(std::string(value) + " in " + std::to_string(attribute));
            // The name matters: it appears in the question expected below.
            const std::string path = Copy("base.qdb");
            // The class condition limits the damage to follower blocks, since rows of other
            // objects may carry the same attribute id.
            Damage(path, "UPDATE Integers SET Value = " + std::string(value) +
                             " WHERE Attribute = " + std::to_string(attribute) +
                             " AND Object IN (SELECT Object FROM Objects WHERE Class = " +
                             std::to_string(tarvik::kFollowerType) + ")");
            bool opened = false;
            // The value read off line is stored over the bad one without a word; only the
            // question about saving that change comes.
            EXPECT_EQ(OpenDamaged(path, &opened), std::vector<std::string>{"Save changes to base.qdb?"});
            EXPECT_TRUE(opened);
        }
    }
}

TEST_F(ProjectDamage, RandomDamageNeverCrashesHangsOrWritesTheFile) {
    const int seeds = SeedCount();
    int opened = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        const std::string path = Copy("base.qdb");
        std::vector<std::string> done;
        {
            // The inner block ends the Damager, and with it its database, before OpenDamaged reads
            // the bytes it compares against.
            Damager damager(path, static_cast<uint32_t>(seed));
            // A generator of its own decides the number of damages, 1 to 3, so it takes no draws
            // from the Damager's sequence.
            std::mt19937 count(static_cast<uint32_t>(seed) * 7919u);
            for (int n = 1 + static_cast<int>(count() % 3); n > 0; --n)
                done.push_back(damager.DamageOnce());
        }
        // Names the seed and the damages in order, so that a failure can be repeated from its
        // report.
        std::string trace = "seed " + std::to_string(seed) + ":";
        for (const std::string& d : done)
            trace += " [" + d + "]";
        SCOPED_TRACE(trace);
        bool ok = false;
        OpenDamaged(path, &ok);
        opened += ok;
        // Stops at the first seed that fails, so the report shows one damaged file and its trace.
        if (HasFatalFailure() || HasFailure())
            break;
    }
    // Most damage leaves a project that still opens.
    EXPECT_GT(opened, 0);
}

} // namespace

} // namespace unit_ProjectDamageTest

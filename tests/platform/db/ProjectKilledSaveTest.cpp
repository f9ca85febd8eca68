// A project's compaction into its own file (it has a second link) killed part way, then what came
// before the next start: the start puts the old project back only where the file still holds what
// the kill left, and leaves a project someone saved since as it is.
#include "platform/core/FileSave.h"
#include "platform/core/FileSystem.h"
#include "platform/db/Database.h"

#include "support/KilledSave.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace unit_ProjectKilledSaveTest {

namespace fs = std::filesystem;
using namespace platform::db;
using platform::core::FileSystem;

namespace {

// The inserts share one transaction, so they are committed once and not row by row. randomblob
// gives each project its own content, so comparing whole files tells which project a file holds.
void MakeProject(const std::string& path, int rows) {
    Database db;
    db.Create(path);
    db.Execute("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Data BLOB)");
    db.BeginTransaction();
    for (int i = 0; i < rows; ++i)
        db.Execute("INSERT INTO Items (Data) VALUES (randomblob(2000))");
    db.CommitTransaction();
}

void Compact(const std::string& from, const std::string& into) {
    Database db;
    db.Open(from, true);
    db.CompactInto(into);
}

// Plays the part of the next start and collects what it would tell the user. How many messages
// come back, and what they name, is part of each expected outcome.
std::vector<std::string> Recover() {
    std::vector<std::string> told;
    platform::core::RecoverInterruptedSaves([&](const std::string& text) { told.push_back(text); });
    return told;
}

} // namespace

TEST(ProjectKilledSave, TheNextStartPutsTheProjectBackOnlyOverWhatTheKillLeft) {
    TempDir dir;
    // Keeps the data folder inside the temporary directory, so what a killed save leaves for
    // recovery is found by Recover() here and nowhere else.
    ScopedEnv env{"XDG_DATA_HOME", dir.File("data")};
    const std::string project = dir.File("Plant.qdb"), link = dir.File("Plant link.qdb");
    const std::string work = dir.File("work.db"), theirs = dir.File("theirs.db");
    MakeProject(work, 300);
    MakeProject(theirs, 200);
    // PutBack expects one message and the old bytes back, Retired expects silence and an untouched
    // file, and Left expects an untouched file with one message that names the project and the
    // kept old copy.
    enum class Then { PutBack, Retired, Left };
    const struct {
        const char* name;
        std::function<void()> after;
        Then then;
    } roads[] = {
        {"nothing", nullptr, Then::PutBack},
        {"another member's save, from their own data folder",
         [&] {
             // This save runs under a different data folder, so it does not see what the killed
             // save left in "data"; the next start still finds that and has to notice that the
             // file has moved on.
             ASSERT_EQ(SaveInChild([&] {
                           ScopedEnv other{"XDG_DATA_HOME", dir.File("colleague")};
                           Compact(theirs, project);
                       }),
                       "");
         },
         Then::Left},
        {"a save through the other link by a second copy",
         [&] { ASSERT_EQ(SaveInChild([&] { Compact(theirs, link); }), ""); }, Then::Retired},
        {"a backup copied over the project",
         [&] { fs::copy_file(theirs, project, fs::copy_options::overwrite_existing); }, Then::Left},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        // Each road starts from nothing: leftovers of the road before would be recovered too, and
        // create_hard_link fails if the link name still exists.
        fs::remove_all(dir.File("data"));
        fs::remove(link);
        fs::remove(project);
        MakeProject(project, 150);
        fs::create_hard_link(project, link);
        const std::vector<uint8_t> old = FileSystem::ReadAll(project);
        // The hook below recognises the first written block by a file size of exactly 262144
        // bytes. An old project of that size would trigger the kill before anything was written.
        ASSERT_NE(old.size(), 256u * 1024);
        // Killed once the first block of the new project is in the file.
        ASSERT_EQ(SaveInChild([&] {
                      // Set inside the function given to SaveInChild, so the signal ends the child
                      // and not the test. SIGKILL cannot be caught, so no destructor or handler
                      // tidies up.
                      platform::core::SetSaveStepHook([&] {
                          if (fs::file_size(project) == 256 * 1024)
                              ::kill(::getpid(), SIGKILL);
                      });
                      Compact(work, project);
                  }),
                  kKilled);
        // The first road has no function, and calling an empty std::function would throw.
        if (road.after)
            road.after();
        // Taken after the road has run, so Retired and Left compare with what the start found, not
        // with what the kill left.
        const std::vector<uint8_t> before = FileSystem::ReadAll(project);

        const std::vector<std::string> told = Recover();
        const std::vector<uint8_t> now = FileSystem::ReadAll(project);
        // Both names must still lead to the same content. Putting a new file in place by rename
        // would leave the link on the other one.
        EXPECT_TRUE(FileSystem::ReadAll(link) == now);
        // A second start has nothing more to do or say, whatever the first one decided.
        EXPECT_TRUE(Recover().empty());
        switch (road.then) {
        case Then::PutBack:
            EXPECT_EQ(told.size(), 1u);
            EXPECT_TRUE(now == old);
            break;
        case Then::Retired:
            EXPECT_TRUE(told.empty());
            EXPECT_TRUE(now == before);
            break;
        case Then::Left:
            EXPECT_TRUE(now == before);
            // Asserted, since told[0] is read next.
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find(project), std::string::npos) << told[0];
            const std::string kept = dir.File("data/Kelbrant Vuzovaruza/Quorvance/keep0/old");
            EXPECT_NE(told[0].find(kept), std::string::npos) << told[0];
            EXPECT_TRUE(fs::exists(kept) && FileSystem::ReadAll(kept) == old);
            break;
        }
        // Equal bytes alone do not show a usable project, so every road ends by opening the file
        // and checking it.
        Database db;
        db.Open(project, true);
        EXPECT_TRUE(db.CheckIntegrity());
    }
}

} // namespace unit_ProjectKilledSaveTest

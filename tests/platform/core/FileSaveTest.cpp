// Saves written into the file itself (a second link, a folder the user may not write, a name too
// long for a temporary) stopped at any step by a kill: the next start leaves the file with its old
// or its new bytes whole, and says so once.
#include "platform/core/FileSave.h"
#include "platform/core/Directories.h"
#include "platform/core/FileSystem.h"
#include "platform/core/FolderMount.h"
#include "platform/core/SystemError.h"
#include "platform/core/WorkFiles.h"

#include "support/KilledSave.h"
#include "support/OtherUser.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace unit_FileSaveTest {

namespace fs = std::filesystem;
using namespace platform::core;

namespace {

std::vector<uint8_t> Bytes(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 4093);
    return bytes;
}

std::vector<std::string> Recover() {
    std::vector<std::string> told;
    RecoverInterruptedSaves([&](const std::string& text) { told.push_back(text); });
    return told;
}

// The "keep%d" directories in the data directory, and whether one holds a save's record.
std::vector<std::string> KeptDirectories(bool* recorded = nullptr) {
    std::vector<std::string> kept;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(UserDataDir(), ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name.rfind("keep", 0) == 0) {
            kept.push_back(name);
            if (recorded && fs::exists(entry.path() / kSaveRecordName))
                *recorded = true;
        }
    }
    return kept;
}

void Put(const std::string& path, const std::vector<uint8_t>& bytes) {
    fs::remove(path);
    FileSystem::WriteAll(path, bytes);
}

// The record of the save kept in "keep0": the words of its first line, and the rest.
struct KeptRecord {
    static std::string Path() { return JoinPath(JoinPath(UserDataDir(), "keep0"), kSaveRecordName); }
    KeptRecord() {
        std::ifstream in(Path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t line = text.find('\n');
        std::istringstream head(text.substr(0, line));
        for (std::string word; head >> word;)
            words.push_back(word);
        rest = text.substr(line);
    }
    // Writes it back with word `index` (0: "quorvance-save", 3: the device, 4: the inode) set.
    void Set(size_t index, const std::string& value) {
        words.at(index) = value;
        Write();
    }
    void Write() const {
        std::string text;
        for (const std::string& word : words)
            text += (text.empty() ? "" : " ") + word;
        std::ofstream(Path(), std::ios::binary | std::ios::trunc) << text << rest;
    }
    std::vector<std::string> words;
    std::string rest;
};

// A save in a child, as a running copy of the program with `dataHome` makes it, killed at the first
// step at which the file no longer holds what it held when the save began.
void SaveKilledAtItsFirstChange(const std::string& path, const std::vector<uint8_t>& bytes,
                                const std::string& dataHome) {
    ASSERT_EQ(SaveInChild([&] {
                  ScopedEnv theirs{"XDG_DATA_HOME", dataHome};
                  const std::vector<uint8_t> was = FileSystem::ReadAll(path);
                  SetSaveStepHook([&] {
                      if (FileSystem::ReadAll(path) != was)
                          ::kill(::getpid(), SIGKILL);
                  });
                  FileSystem::WriteAll(path, bytes);
              }),
              kKilled);
}

} // namespace

TEST(FileSave, AKillAtAnyStepOfASaveInPlaceLeavesTheOldOrTheNewBytesAfterTheNextStart) {
    constexpr uid_t kSaver = 64102;
    constexpr gid_t kSaversOwn = 64120;
    const OtherUser saver{kSaver, kSaversOwn, {}};
    const struct {
        const char* name;
        std::string file;
        size_t oldSize; // 0: the file does not exist yet
        size_t newSize;
        bool linked;
        bool lockedFolder; // the user may not write the folder
    } cases[] = {
        {"a program source with a second link", "MAIN.c", 900, 600 * 1024, true, false},
        {"a large file with a second link", "Plant.qdb", 2 << 20, 1500 * 1024, true, false},
        {"a file emptied, with a second link", "EMPTY.c", 900, 0, true, false},
        {"a name too long for a temporary", std::string(255, 'n'), 10 * 1024, 600 * 1024, false, false},
        {"a new file with a name too long for a temporary", std::string(255, 'f'), 0, 600 * 1024, false,
         false},
        {"a file in a folder the user may not write", "MAIN.c", 1 << 20, 700 * 1024, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.lockedFolder && !CanRunAsOtherUsers())
            continue;
        TempDir root;
        ScopedEnv env{"XDG_DATA_HOME", root.File("data")};
        const fs::path folder = root.Path() / "folder";
        fs::create_directories(folder);
        fs::create_directories(root.File("data"));
        const std::string path = (folder / c.file).string(), link = (folder / "other").string();
        const std::vector<uint8_t> old = Bytes(c.oldSize, 1), text = Bytes(c.newSize, 2);
        if (c.lockedFolder) {
            fs::permissions(root.Path(), fs::perms(0755));
            for (const auto& made : {fs::path(root.File("data")), fs::path(UserDataDir()),
                                     fs::path(UserDataDir()).parent_path()})
                ASSERT_EQ(::chown(made.c_str(), kSaver, kSaversOwn), 0);
        }

        int rounds = 0, oldLeft = 0, newLeft = 0, told = 0;
        for (int step = 1;; ++step) {
            ASSERT_LT(step, 1000) << "the save never ran to its end";
            if (c.oldSize) {
                fs::permissions(folder, fs::perms(0755));
                Put(path, old);
                if (c.linked) {
                    fs::remove(link);
                    fs::create_hard_link(path, link);
                }
                if (c.lockedFolder) {
                    ASSERT_EQ(::chown(path.c_str(), kSaver, kSaversOwn), 0);
                    fs::permissions(folder, fs::perms(0755));
                    ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
                }
            } else {
                fs::remove(path);
            }
            const std::string outcome = SaveInChild([&] { FileSystem::WriteAll(path, text); }, step,
                                                    c.lockedFolder ? &saver : nullptr);
            ++rounds;
            bool recorded = false;
            KeptDirectories(&recorded);
            const std::vector<std::string> messages = Recover();
            const std::vector<uint8_t> now =
                fs::exists(path) ? FileSystem::ReadAll(path) : std::vector<uint8_t>();
            SCOPED_TRACE("killed at step " + std::to_string(step));
            if (c.oldSize) {
                EXPECT_TRUE(now == old || now == text) << now.size() << " bytes";
            } else if (fs::exists(path)) {
                EXPECT_TRUE(now == text) << now.size() << " bytes";
            }
            if (c.linked) {
                EXPECT_TRUE(FileSystem::ReadAll(link) == now);
            }
            // Told once, naming the file, exactly when the file may have been touched.
            EXPECT_EQ(messages.size(), recorded ? 1u : 0u);
            for (const std::string& message : messages)
                EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_TRUE(Recover().empty());
            EXPECT_TRUE(KeptDirectories().empty());
            oldLeft += now == old && (c.oldSize || !fs::exists(path));
            newLeft += fs::exists(path) && now == text;
            told += static_cast<int>(messages.size());
            if (outcome != kKilled) {
                EXPECT_EQ(outcome, "");
                EXPECT_TRUE(now == text);
                break;
            }
        }
        // The kills were spread over the whole save: some before the file was touched, some while
        // it was written, some after.
        EXPECT_GT(rounds, 4);
        EXPECT_GT(oldLeft, 1);
        EXPECT_GT(newLeft, 1);
        EXPECT_GT(told, 2);
    }
}

// A program source with a second link, so that its saves go into the file itself, and the user
// data directory beside it.
class LinkedSource : public ::testing::Test {
protected:
    void Make(const std::vector<uint8_t>& old) {
        Put(path, old);
        fs::create_hard_link(path, root.File("other.c"));
    }
    TempDir root;
    ScopedEnv env{"XDG_DATA_HOME", root.File("data")};
    const std::string path = root.File("MAIN.c");
};

// A copy of this program that is saving holds its kept copy: the start of another leaves it alone.
// Once nobody holds it, the next start puts the old bytes back.
TEST_F(LinkedSource, TheNextStartLeavesASaveThatARunningCopyHolds) {
    const std::vector<uint8_t> old = Bytes(900, 1), text = Bytes(600 * 1024, 2);
    Make(old);
    // Steps: the old block, the record made and renamed, the cut to size, the first block, the second.
    ASSERT_EQ(SaveInChild([&] { FileSystem::WriteAll(path, text); }, 6), kKilled);
    const uintmax_t partWritten = fs::file_size(path);
    ASSERT_GT(partWritten, 0u);
    ASSERT_LT(partWritten, text.size());

    WorkFileLock running;
    ASSERT_TRUE(running.TryLock(JoinPath(UserDataDir(), "keep0.lock")));
    EXPECT_TRUE(Recover().empty());
    RemoveStaleWorkFiles();
    EXPECT_EQ(fs::file_size(path), partWritten);
    EXPECT_EQ(KeptDirectories(), std::vector<std::string>{"keep0"});
    running.Unlock();

    EXPECT_EQ(Recover().size(), 1u);
    EXPECT_TRUE(FileSystem::ReadAll(path) == old);
    EXPECT_TRUE(FileSystem::ReadAll(root.File("other.c")) == old);
}

// A write that fails after the cut and whose put-back fails too: the kept copy is then the only
// whole one. It stays, the error says where it is, no clean-up or later save takes it, and the next
// start puts it back.
// A save in a child in which, once the record is made, no file may grow beyond a byte: both the
// write and the put-back fail. The child's error text.
std::string SaveWhosePutBackFails(const std::string& path, const std::vector<uint8_t>& text) {
    return SaveInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        SetSaveStepHook([&] {
            const rlimit one{1, 1};
            if (fs::exists(JoinPath(JoinPath(UserDataDir(), "keep0"), kSaveRecordName)))
                ::setrlimit(RLIMIT_FSIZE, &one);
        });
        FileSystem::WriteAll(path, text);
    });
}

TEST_F(LinkedSource, OldBytesThatCannotBePutBackAreKeptAndTheErrorSaysWhere) {
    const std::vector<uint8_t> old = Bytes(5000, 1), text = Bytes(600 * 1024, 2);
    Make(old);
    const std::string kept = JoinPath(JoinPath(UserDataDir(), "keep0"), "old");
    const std::string error = SaveWhosePutBackFails(path, text);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(kept), std::string::npos) << error;
    EXPECT_TRUE(FileSystem::ReadAll(kept) == old);

    RemoveStaleWorkFiles();
    EXPECT_EQ(KeptDirectories(), std::vector<std::string>{"keep0"});
    {
        WorkFileLock claim;
        EXPECT_EQ(ClaimWorkFile("keep%d", claim), JoinPath(UserDataDir(), "keep1"));
    }
    const std::vector<std::string> told = Recover();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(path), std::string::npos) << told[0];
    EXPECT_TRUE(FileSystem::ReadAll(path) == old);
    EXPECT_TRUE(KeptDirectories().empty());
}

// Once the file is saved whole again, the copy an earlier failed save kept is older than the file:
// the next start leaves the file alone.
TEST_F(LinkedSource, ALaterSaveThatGoesThroughRetiresTheOldBytesAnEarlierOneKept) {
    const std::vector<uint8_t> newer = Bytes(7000, 3);
    Make(Bytes(5000, 1));
    ASSERT_FALSE(SaveWhosePutBackFails(path, Bytes(600 * 1024, 2)).empty());
    ASSERT_EQ(KeptDirectories(), std::vector<std::string>{"keep0"});

    FileSystem::WriteAll(path, newer);
    EXPECT_TRUE(KeptDirectories().empty());
    EXPECT_TRUE(Recover().empty());
    EXPECT_TRUE(FileSystem::ReadAll(path) == newer);
    EXPECT_TRUE(FileSystem::ReadAll(root.File("other.c")) == newer);
}

// What came between a save into the file itself that a kill cut short and the next start, and what
// that start must do about it. It writes over or removes the file only when the file holds what the
// crash left; anything written since stays, and the old bytes stay where it says, told once.
enum class Then {
    PutBack, // the file gets its old bytes back
    Retired, // a later whole save retired the kept copy: the start has nothing to do
    Left,    // the file stays as it is now, its old bytes are kept and the start says where, once
};

struct Road {
    const char* name;
    bool newFile; // the cut save was making the file (a name too long for a temporary)
    std::function<void(const std::string& path, const std::string& link)> after;
    Then then;
};

class KilledSaveThen : public LinkedSource {
protected:
    // The linked source anew with the old bytes, and a save of text into it killed at its first change,
    // its record kept in data.
    void KillASaveOf(const std::vector<uint8_t>& old, const std::vector<uint8_t>& text,
                     const std::string& data) {
        fs::remove_all(data);
        fs::remove(path);
        fs::remove(root.File("other.c"));
        Make(old);
        SaveKilledAtItsFirstChange(path, text, data);
    }
    // The bytes the cut save wrote: a program source's, or a project's as its compaction stages them.
    void Save(const std::string& file, const std::vector<uint8_t>& bytes, bool staged) {
        FileSave save(file);
        if (!staged)
            return save.Write(bytes);
        CopyIn(save.StagedPath(), bytes);
        save.Commit();
    }
    // Every file of the kept directories.
    std::vector<std::string> KeptFiles() {
        std::vector<std::string> files;
        for (const std::string& dir : KeptDirectories())
            for (const auto& entry : fs::directory_iterator(fs::path(UserDataDir()) / dir))
                files.push_back(dir + "/" + entry.path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    }
    // An unrelated file under the same name, as a file copied in would be.
    static void CopyIn(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(KilledSaveThen, TheNextStartTouchesTheFileOnlyWhereItHoldsWhatTheCrashLeft) {
    const std::vector<uint8_t> old = Bytes(300 * 1024, 1), text = Bytes(600 * 1024, 2),
                               later = Bytes(400 * 1024, 3), backup = Bytes(350 * 1024, 4);
    const std::string otherData = root.File("colleague");
    const std::string longName = root.File(std::string(255, 'f'));
    const Road roads[] = {
        {"nothing", false, nullptr, Then::PutBack},
        {"another member's save into the file, from their own data folder", false,
         [&](const std::string& path, const std::string&) {
             ASSERT_EQ(SaveInChild([&] {
                           ScopedEnv theirs{"XDG_DATA_HOME", otherData};
                           FileSystem::WriteAll(path, later);
                       }),
                       "");
         },
         Then::Left},
        {"a save through the other link by a second copy", false,
         [&](const std::string&, const std::string& link) {
             ASSERT_EQ(SaveInChild([&] { FileSystem::WriteAll(link, later); }), "");
         },
         Then::Retired},
        {"a save through a linked folder", false,
         [&](const std::string&, const std::string&) {
             fs::create_directory_symlink(root.Path(), root.File("via"));
             ASSERT_EQ(SaveInChild([&] { FileSystem::WriteAll(root.File("via/MAIN.c"), later); }), "");
         },
         Then::Retired},
        {"a backup copied over the file", false,
         [&](const std::string& path, const std::string&) { CopyIn(path, backup); }, Then::Left},
        {"the file cut to nothing by another program", false,
         [&](const std::string& path, const std::string&) { CopyIn(path, {}); }, Then::Left},
        {"the file filled with zeros by another program", false,
         [&](const std::string& path, const std::string&) { CopyIn(path, std::vector<uint8_t>(100 * 1024)); },
         Then::Left},
        {"the disk mounted again under another device number", false,
         [&](const std::string&, const std::string&) {
             KeptRecord record;
             record.Set(3, std::to_string(std::stoull(record.words.at(3)) + 1));
         },
         Then::PutBack},
        {"both names deleted and another file copied in under the name", false,
         [&](const std::string& path, const std::string& link) {
             fs::remove(path);
             fs::remove(link);
             CopyIn(path, backup);
         },
         Then::Left},
        {"both names deleted", false,
         [&](const std::string& path, const std::string& link) {
             fs::remove(path);
             fs::remove(link);
         },
         Then::Left},
        {"both names deleted, and another file that took the inode number saved whole", false,
         [&](const std::string& path, const std::string& link) {
             fs::remove(path);
             fs::remove(link);
             const std::string other = root.File("OTHER.c");
             Put(other, backup);
             struct stat st {};
             ASSERT_EQ(::stat(other.c_str(), &st), 0);
             KeptRecord().Set(4, std::to_string(st.st_ino));
             FileSystem::WriteAll(other, later);
         },
         Then::Left},
        {"a start whose put-back was killed part way", false,
         [&](const std::string&, const std::string&) {
             // Steps of the put-back: its start, the first block, the second, its cut, its sync.
             ASSERT_EQ(SaveInChild([&] { Recover(); }, 3), kKilled);
         },
         Then::PutBack},
        {"a start killed after its put-back's cut, before its sync", false,
         [&](const std::string&, const std::string&) {
             ASSERT_EQ(SaveInChild([&] { Recover(); }, 5), kKilled);
         },
         Then::PutBack},
        {"a start without room to put the old bytes back", false,
         [&](const std::string&, const std::string&) {
             ASSERT_EQ(SaveInChild([&] {
                           std::signal(SIGXFSZ, SIG_IGN);
                           const rlimit one{1, 1};
                           ::setrlimit(RLIMIT_FSIZE, &one);
                           const std::vector<std::string> told = Recover();
                           if (told.size() != 1 || told[0].find("tries again") == std::string::npos)
                               throw std::runtime_error("told " + std::to_string(told.size()));
                       }),
                       "");
         },
         Then::PutBack},
        {"a new file, then the user's own under its name", true,
         [&](const std::string& path, const std::string&) { CopyIn(path, backup); }, Then::Left},
        {"a new file", true, nullptr, Then::PutBack},
    };
    for (bool staged : {false, true}) {
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(staged ? "project: " : "source: ") + road.name);
            fs::remove_all(root.File("data"));
            fs::remove(root.File("via"));
            const std::string target = road.newFile ? longName : path;
            const std::string link = root.File("other.c");
            fs::remove(target);
            fs::remove(link);
            if (!road.newFile)
                Make(old);
            // Killed once the first block of the new bytes is in the file.
            ASSERT_EQ(SaveInChild([&] {
                          SetSaveStepHook([&] {
                              if (fs::exists(target) && fs::file_size(target) == 256 * 1024)
                                  ::kill(::getpid(), SIGKILL);
                          });
                          Save(target, text, staged);
                      }),
                      kKilled);
            if (road.after)
                road.after(target, link);
            const bool present = fs::exists(target);
            const std::vector<uint8_t> before =
                present ? FileSystem::ReadAll(target) : std::vector<uint8_t>();

            const std::vector<std::string> told = Recover();
            const bool nowPresent = fs::exists(target);
            const std::vector<uint8_t> now =
                nowPresent ? FileSystem::ReadAll(target) : std::vector<uint8_t>();
            switch (road.then) {
            case Then::PutBack:
                EXPECT_EQ(told.size(), 1u);
                for (const std::string& text : told)
                    EXPECT_NE(text.find(target), std::string::npos) << text;
                if (road.newFile)
                    EXPECT_FALSE(nowPresent);
                else
                    EXPECT_TRUE(now == old && fs::exists(link) && FileSystem::ReadAll(link) == old);
                EXPECT_TRUE(KeptDirectories().empty());
                break;
            case Then::Retired:
                EXPECT_TRUE(told.empty());
                EXPECT_TRUE(now == later);
                EXPECT_TRUE(KeptDirectories().empty());
                break;
            case Then::Left: {
                EXPECT_EQ(nowPresent, present);
                EXPECT_TRUE(now == before);
                EXPECT_EQ(told.size(), 1u);
                for (const std::string& text : told)
                    EXPECT_NE(text.find(target), std::string::npos) << text;
                if (road.newFile) {
                    // Nothing of the user's was kept, so nothing stays.
                    EXPECT_TRUE(KeptDirectories().empty());
                    break;
                }
                const std::string kept = JoinPath(JoinPath(UserDataDir(), "keep0"), "old");
                for (const std::string& text : told)
                    EXPECT_NE(text.find(kept), std::string::npos) << text;
                // Told once; only the old bytes stay, for the user, through clean-ups and later starts.
                RemoveStaleWorkFiles();
                EXPECT_TRUE(Recover().empty());
                EXPECT_TRUE(fs::exists(kept) && FileSystem::ReadAll(kept) == old);
                EXPECT_EQ(KeptFiles(), (std::vector<std::string>{"keep0/old", "keep0/record", "keep0/told"}));
                EXPECT_TRUE((nowPresent ? FileSystem::ReadAll(target) : std::vector<uint8_t>()) == before);
                break;
            }
            }
        }
    }
}

// Several kept copies of one file: the newest save's decides, and a copy once found behind the file
// never goes back into it. A file's first change by a save is its cut, for every save.
TEST_F(KilledSaveThen, TheNewestSaveOfAFileDecidesAndACopyLeftBehindNeverGoesBack) {
    const std::vector<uint8_t> old = Bytes(300 * 1024, 1), text = Bytes(600 * 1024, 2),
                               later = Bytes(400 * 1024, 3), next = Bytes(700 * 1024, 5);
    const std::string mine = root.File("data"), theirs = root.File("colleague");
    const std::string kept = JoinPath(JoinPath(UserDataDir(), "keep0"), "old");
    const auto killFirstSave = [&] {
        fs::remove_all(theirs);
        KillASaveOf(old, text, mine);
    };
    {
        SCOPED_TRACE("the start found another member's save, then the user's next save was cut");
        killFirstSave();
        ASSERT_EQ(SaveInChild([&] {
                      ScopedEnv other{"XDG_DATA_HOME", theirs};
                      FileSystem::WriteAll(path, later);
                  }),
                  "");
        ASSERT_EQ(Recover().size(), 1u);
        SaveKilledAtItsFirstChange(path, next, mine);
        const std::vector<std::string> told = Recover();
        EXPECT_EQ(told.size(), 1u);
        for (const std::string& text : told)
            EXPECT_NE(text.find("put back"), std::string::npos) << text;
        EXPECT_TRUE(FileSystem::ReadAll(path) == later);
        EXPECT_EQ(KeptFiles(), (std::vector<std::string>{"keep0/old", "keep0/record", "keep0/told"}));
        EXPECT_TRUE(fs::exists(kept) && FileSystem::ReadAll(kept) == old);
    }
    {
        SCOPED_TRACE("the start found another member's save, then the cut bytes were copied back in");
        killFirstSave();
        const std::vector<uint8_t> cut = FileSystem::ReadAll(path);
        ASSERT_EQ(SaveInChild([&] {
                      ScopedEnv other{"XDG_DATA_HOME", theirs};
                      FileSystem::WriteAll(path, later);
                  }),
                  "");
        ASSERT_EQ(Recover().size(), 1u);
        CopyIn(path, cut);
        EXPECT_TRUE(Recover().empty());
        EXPECT_TRUE(FileSystem::ReadAll(path) == cut);
        EXPECT_TRUE(fs::exists(kept) && FileSystem::ReadAll(kept) == old);
    }
    {
        SCOPED_TRACE("a second copy of the user's saved over the cut file and was cut too");
        killFirstSave();
        SaveKilledAtItsFirstChange(path, later, mine);
        const std::vector<std::string> told = Recover();
        EXPECT_EQ(told.size(), 2u);
        EXPECT_TRUE(FileSystem::ReadAll(path) == old);
        EXPECT_TRUE(KeptDirectories().empty());
    }
    {
        SCOPED_TRACE("another member saved over the cut file whole, then their next save was cut");
        killFirstSave();
        ASSERT_EQ(SaveInChild([&] {
                      ScopedEnv other{"XDG_DATA_HOME", theirs};
                      FileSystem::WriteAll(path, later);
                  }),
                  "");
        SaveKilledAtItsFirstChange(path, next, theirs);
        const std::vector<uint8_t> cut = FileSystem::ReadAll(path);
        // This user's start first: the cut is not its save's.
        const std::vector<std::string> told = Recover();
        EXPECT_EQ(told.size(), 1u);
        for (const std::string& text : told)
            EXPECT_NE(text.find(kept), std::string::npos) << text;
        EXPECT_TRUE(FileSystem::ReadAll(path) == cut);
        // The member's start puts back what their save began from.
        ASSERT_EQ(SaveInChild([&] {
                      ScopedEnv other{"XDG_DATA_HOME", theirs};
                      if (Recover().size() != 1)
                          throw std::runtime_error("not told once");
                  }),
                  "");
        EXPECT_TRUE(FileSystem::ReadAll(path) == later);
        EXPECT_TRUE(Recover().empty());
        EXPECT_TRUE(fs::exists(kept) && FileSystem::ReadAll(kept) == old);
    }
}

// A start that finds no file where the cut save wrote (its folder on a share or a stick not mounted
// yet) learns nothing from it: the copy waits, told once, and the file is settled as usual once it is
// back.
TEST_F(KilledSaveThen, AFileThatIsNotThereAtAStartIsSettledOnceItIsBack) {
    const std::vector<uint8_t> old = Bytes(300 * 1024, 1), text = Bytes(600 * 1024, 2),
                               backup = Bytes(350 * 1024, 4);
    const fs::path share = root.Path() / "share", away = root.Path() / "share.away";
    const std::string file = (share / "MAIN.c").string(), link = (share / "other.c").string();
    const std::string kept = JoinPath(JoinPath(UserDataDir(), "keep0"), "old");
    const struct {
        const char* name;
        std::function<void()> back; // what came back under the name, beside what the kill left
        bool putBack;
    } cases[] = {
        {"the file back as the kill left it", nullptr, true},
        {"another file back under its name",
         [&] {
             fs::remove(file);
             Put(file, backup);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root.File("data"));
        fs::remove_all(share);
        fs::create_directories(share);
        Put(file, old);
        fs::create_hard_link(file, link);
        SaveKilledAtItsFirstChange(file, text, root.File("data"));

        fs::rename(share, away);
        std::vector<std::string> told = Recover();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(file), std::string::npos) << told[0];
        EXPECT_NE(told[0].find(kept), std::string::npos) << told[0];
        RemoveStaleWorkFiles();
        EXPECT_TRUE(Recover().empty());
        EXPECT_TRUE(fs::exists(kept) && FileSystem::ReadAll(kept) == old);
        fs::rename(away, share);
        if (c.back)
            c.back();
        const std::vector<uint8_t> before = FileSystem::ReadAll(file);

        told = Recover();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(file), std::string::npos) << told[0];
        if (c.putBack) {
            EXPECT_NE(told[0].find("put back"), std::string::npos) << told[0];
            EXPECT_TRUE(FileSystem::ReadAll(file) == old && FileSystem::ReadAll(link) == old);
            EXPECT_TRUE(KeptDirectories().empty());
        } else {
            EXPECT_NE(told[0].find(kept), std::string::npos) << told[0];
            EXPECT_TRUE(Recover().empty());
            EXPECT_TRUE(FileSystem::ReadAll(file) == before);
            EXPECT_TRUE(fs::exists(kept) && FileSystem::ReadAll(kept) == old);
        }
    }
}

// A new file made in place, cut by a kill, under a folder away at the next start: it is not given up
// as never made, and once the folder is back the cut file goes.
TEST_F(KilledSaveThen, ANewFileUnderAFolderAwayAtAStartGoesOnceTheFolderIsBack) {
    const fs::path share = root.Path() / "share", away = root.Path() / "share.away";
    // A name at the limit leaves no room for a temporary beside it: the file is made in place.
    const std::string file = (share / std::string(255, 'f')).string();
    fs::create_directories(share);
    ASSERT_EQ(SaveInChild([&] {
                  SetSaveStepHook([&] {
                      if (fs::exists(file) && fs::file_size(file) == 256 * 1024)
                          ::kill(::getpid(), SIGKILL);
                  });
                  Save(file, Bytes(600 * 1024, 2), false);
              }),
              kKilled);
    fs::rename(share, away);
    std::vector<std::string> told = Recover();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("looks for it again"), std::string::npos) << told[0];
    EXPECT_TRUE(Recover().empty());
    fs::rename(away, share);
    told = Recover();
    EXPECT_EQ(told.size(), 1u);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(KeptDirectories().empty());
}

// A file saved in place on a disk, a stick or a share, cut by a kill, and the next start run with
// another file system where it was: the folder the stick was mounted on, empty as the mount left it,
// another stick at the same mount point, or the root of a lower mount. The start waits for it, told
// once, and touches nothing there; once its file system is back, under whatever device number, the
// file is settled as usual. A file system back but read-only is told of once more, in words that fit
// the file, and the file is settled once it takes writes. Tests cannot mount: the mount hook says what
// the folder is, at the save and at each start; without it the folder is a plain one of the test's
// file system. A write fault stands for a file system mounted read-only.
TEST_F(KilledSaveThen, AFileWhoseFileSystemIsNotWhereItWasWaitsForItsFileSystem) {
    const std::vector<uint8_t> old = Bytes(300 * 1024, 1), text = Bytes(600 * 1024, 2),
                               another = Bytes(350 * 1024, 4);
    const fs::path share = root.Path() / "share", away = root.Path() / "share.away";
    // A name at the limit leaves no room for a temporary beside it: the file is saved in place.
    const std::string file = (share / std::string(255, 'f')).string();
    struct Mounted {
        int kind;
        uint64_t device;
        const char* type;
        const char* serial;
        const char* path;
    };
    const uint64_t port1 = makedev(8, 17), port2 = makedev(8, 33);
    const Mounted stick{FolderMount::kMountRoot, port1, "vfat", "uuid:1A2B-3C4D", "/"},
        stickInAnotherPort{FolderMount::kMountRoot, port2, "vfat", "uuid:1A2B-3C4D", "/"},
        otherStick{FolderMount::kMountRoot, port1, "vfat", "uuid:5E6F-7A8B", "/"},
        // The mount point bound from a folder of the system's disk, the stick mounted over it.
        lowerMount{FolderMount::kMountRoot, makedev(254, 0), "ext4", "fsid:5a4f0c1e9d2b7368", "/srv/stick"},
        disk{FolderMount::kPlain, port1, "ext4", "uuid:0b7c5f2e-6d1a-4c3b-9e8f-2a4d6c8e0f13", "/share"},
        diskInAnotherPort{FolderMount::kPlain, port2, "ext4", "uuid:0b7c5f2e-6d1a-4c3b-9e8f-2a4d6c8e0f13",
                          "/share"};
    const Mounted* mounted = nullptr;
    SetFolderMountHook([&](const std::string& sysDir, FolderMount& folder) {
        if (!mounted || sysDir != share.string())
            return;
        folder.kind = mounted->kind;
        folder.device = mounted->device;
        folder.type = mounted->type;
        folder.serial = mounted->serial;
        folder.path = mounted->path;
    });
    struct Unhook {
        ~Unhook() {
            SetFolderMountHook(nullptr);
            FileSystem::SetWriteFault({}, 0);
        }
    } unhook;
    const auto readOnly = [&](bool on) { FileSystem::SetWriteFault(share.string(), on ? EROFS : 0); };
    // Words of the record: 1 its format, 11 to 13 the folder's file system.
    const auto previousVersion = [](KeptRecord& record) {
        record.words.at(1) = "4";
        record.words.erase(record.words.begin() + 11, record.words.begin() + 14);
    };
    const struct {
        const char* name;
        bool newFile;
        const Mounted* saved;                  // what the folder was at the save
        std::function<void(KeptRecord&)> aged; // the record as an earlier version wrote it
        bool goesAway;                         // at the first start an empty folder stands in its place,
        bool othersFile;                       // ...or one holding another file under its name
        const Mounted* first;                  // what the folder is then
        const char* said;                      // what the first start says
        bool waits;
        const Mounted* back; // what the folder is once it is back
        // The first start that finds the file's file system finds it read-only: the next one writable.
        bool readOnly = false;
    } cases[] = {
        {"a new file at a stick's root, the stick away", true, &stick, nullptr, true, false, nullptr,
         "looks for it again", true, &stick},
        {"a new file at a stick's root, another stick at its mount point", true, &stick, nullptr, true, false,
         &otherStick, "looks for it again", true, &stickInAnotherPort},
        {"a new file at a stick's root, another stick with a file of its name", true, &stick, nullptr, true,
         true, &otherStick, "looks for it again", true, &stick},
        {"a new file at a stick's root, the mount point the root of a lower mount", true, &stick, nullptr,
         true, false, &lowerMount, "looks for it again", true, &stick},
        {"a new file at a stick's root, in a record of the previous version, the mount point the root of a "
         "lower mount",
         true, &stick, previousVersion, true, false, &lowerMount, "looks for it again", true, &stick},
        {"a file that existed at a stick's root, another stick with a file of its name", false, &stick,
         nullptr, true, true, &otherStick, "looks for it again", true, &stickInAnotherPort},
        {"a file that existed, its folder away", false, nullptr, nullptr, true, false, nullptr,
         "looks for it again", true, nullptr},
        {"a new file on a disk, its folder on another disk", true, &disk, nullptr, true, false, nullptr,
         "looks for it again", true, &disk},
        {"a new file gone from its folder, which is as it was", true, nullptr, nullptr, true, false, nullptr,
         "was not made", false, nullptr},
        {"a new file gone from its folder, its disk back under another device number", true, &disk, nullptr,
         true, false, &diskInAnotherPort, "was not made", false, nullptr},
        {"a new file, its disk back under another device number", true, &disk, nullptr, false, false,
         &diskInAnotherPort, "was not made", false, nullptr},
        {"a new file, in a record of an earlier version, which says nothing of the folder", true, nullptr,
         [](KeptRecord& record) {
             record.words.at(1) = "3";
             record.words.erase(record.words.begin() + 9, record.words.begin() + 14);
         },
         true, false, nullptr, "was not made", false, nullptr},
        {"a file that existed at a stick's root, the stick away, then back read-only", false, &stick, nullptr,
         true, false, nullptr, "looks for it again", true, &stick, true},
        {"a new file at a stick's root, the stick away, then back read-only", true, &stick, nullptr, true,
         false, nullptr, "looks for it again", true, &stickInAnotherPort, true},
        {"a file that existed at a stick's root, read-only at the first start", false, &stick, nullptr, false,
         false, &stick, "its disk is read-only", true, &stick, true},
        {"a new file at a stick's root, read-only at the first start", true, &stick, nullptr, false, false,
         &stick, "The new file may be cut short; nothing older was lost", true, &stick, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root.File("data"));
        fs::remove_all(share);
        fs::remove_all(away);
        fs::create_directories(share);
        mounted = c.saved;
        if (c.newFile)
            ASSERT_EQ(SaveInChild([&] {
                          SetSaveStepHook([&] {
                              if (fs::exists(file) && fs::file_size(file) == 256 * 1024)
                                  ::kill(::getpid(), SIGKILL);
                          });
                          Save(file, text, false);
                      }),
                      kKilled);
        else {
            Put(file, old);
            SaveKilledAtItsFirstChange(file, text, root.File("data"));
        }
        if (c.aged) {
            KeptRecord record;
            c.aged(record);
            record.Write();
        }
        const std::vector<uint8_t> cut =
            fs::exists(file) ? FileSystem::ReadAll(file) : std::vector<uint8_t>();
        if (c.goesAway) {
            fs::rename(share, away);
            fs::create_directory(share);
            if (c.othersFile)
                Put(file, another);
        }
        const bool present = fs::exists(file);
        const std::vector<uint8_t> there = present ? FileSystem::ReadAll(file) : std::vector<uint8_t>();
        mounted = c.first;
        readOnly(c.readOnly && !c.goesAway);

        std::vector<std::string> told = Recover();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(file), std::string::npos) << told[0];
        EXPECT_NE(told[0].find(c.said), std::string::npos) << told[0];
        if (!c.waits) {
            EXPECT_TRUE(KeptDirectories().empty());
            EXPECT_FALSE(fs::exists(file));
            continue;
        }
        RemoveStaleWorkFiles();
        EXPECT_TRUE(Recover().empty());
        ASSERT_FALSE(KeptDirectories().empty());
        EXPECT_EQ(fs::exists(file), present);
        EXPECT_TRUE((present ? FileSystem::ReadAll(file) : std::vector<uint8_t>()) == there);
        if (c.goesAway) {
            // Mounted again as at the save.
            fs::remove_all(share);
            fs::rename(away, share);
        }
        mounted = c.back;
        if (c.readOnly && c.goesAway) {
            readOnly(true);
            told = Recover();
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find(file), std::string::npos) << told[0];
            EXPECT_NE(told[0].find("its disk is read-only"), std::string::npos) << told[0];
            EXPECT_NE(told[0].find(c.newFile ? "may be cut short; nothing older was lost"
                                             : JoinPath(JoinPath(UserDataDir(), "keep0"), "old")),
                      std::string::npos)
                << told[0];
            EXPECT_TRUE(Recover().empty());
            EXPECT_TRUE(FileSystem::ReadAll(file) == cut);
        }
        readOnly(false);
        told = Recover();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(file), std::string::npos) << told[0];
        if (c.newFile)
            EXPECT_FALSE(fs::exists(file));
        else
            EXPECT_TRUE(FileSystem::ReadAll(file) == old);
        EXPECT_TRUE(KeptDirectories().empty());
        EXPECT_TRUE(Recover().empty());
    }
}

// A start killed at any step of putting the old bytes back, over a file cut shorter or longer than
// them and with old bytes that end on a page or inside one: the next start finishes it.
TEST_F(KilledSaveThen, APutBackKilledAtAnyStepIsFinishedByTheNextStart) {
    const std::vector<uint8_t> text = Bytes(600 * 1024, 2);
    const std::string link = root.File("other.c");
    const struct {
        size_t oldSize;
        uintmax_t cut; // the file's size when the save was killed
    } cases[] = {
        {300 * 1024, 256 * 1024},        // whole pages, the file cut shorter
        {300 * 1024, 512 * 1024},        // whole pages, the file longer
        {300 * 1024 + 1000, 256 * 1024}, // the last page part full, the file cut shorter
        {300 * 1024 + 1000, 512 * 1024}, // the last page part full, the file longer
        {5000, 512 * 1024},              // a page and a part, the file longer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.oldSize) + " old bytes, the file cut at " + std::to_string(c.cut));
        const std::vector<uint8_t> old = Bytes(c.oldSize, 1);
        int rounds = 0, overLonger = 0;
        for (int step = 1;; ++step) {
            ASSERT_LT(step, 100) << "the put-back never ran to its end";
            SCOPED_TRACE("the start killed at step " + std::to_string(step));
            fs::remove_all(root.File("data"));
            fs::remove(path);
            fs::remove(link);
            Make(old);
            ASSERT_EQ(SaveInChild([&] {
                          SetSaveStepHook([&] {
                              if (fs::file_size(path) == c.cut)
                                  ::kill(::getpid(), SIGKILL);
                          });
                          FileSystem::WriteAll(path, text);
                      }),
                      kKilled);
            const std::string outcome = SaveInChild([&] { Recover(); }, step);
            ++rounds;
            // Killed with the old bytes all in and the file not cut to them yet.
            const std::vector<uint8_t> left = FileSystem::ReadAll(path);
            overLonger += left.size() > old.size() && std::equal(old.begin(), old.end(), left.begin());

            const std::vector<std::string> told = Recover();
            EXPECT_EQ(told.size(), outcome == kKilled ? 1u : 0u);
            EXPECT_TRUE(FileSystem::ReadAll(path) == old && FileSystem::ReadAll(link) == old);
            EXPECT_TRUE(KeptDirectories().empty());
            if (outcome != kKilled) {
                EXPECT_EQ(outcome, "");
                break;
            }
        }
        EXPECT_GT(rounds, 3);
        EXPECT_EQ(overLonger, c.cut > c.oldSize ? 1 : 0);
    }
}

// A "told" mark left empty by an earlier version, which wrote it for a file written since as for a
// copy that could not go back yet: the copy stays for good. A copy that could not go back yet, told
// by this version or beside a record of this format, still goes back.
TEST_F(KilledSaveThen, AnEmptyToldMarkOfAnEarlierVersionLeavesTheCopyForGood) {
    const std::vector<uint8_t> old = Bytes(300 * 1024, 1), text = Bytes(600 * 1024, 2);
    const std::string kept = JoinPath(JoinPath(UserDataDir(), "keep0"), "old");
    const struct {
        const char* name;
        bool earlierRecord; // without a sequence
        bool emptyMark;     // else told first by a start without room to put the old bytes back
        bool putBack;
    } cases[] = {
        {"an earlier version's record, told with an empty mark", true, true, false},
        {"a record of this format, told with an empty mark", false, true, true},
        {"an earlier version's record, told by a start without room", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KillASaveOf(old, text, root.File("data"));
        const std::vector<uint8_t> cut = FileSystem::ReadAll(path);
        if (c.earlierRecord) {
            KeptRecord record;
            record.words.at(1) = "2";
            // Without the sequence and the folder.
            record.words.erase(record.words.begin() + 8, record.words.begin() + 14);
            record.Write();
        }
        if (c.emptyMark)
            std::ofstream(JoinPath(JoinPath(UserDataDir(), "keep0"), "told"));
        else
            ASSERT_EQ(SaveInChild([&] {
                          std::signal(SIGXFSZ, SIG_IGN);
                          const rlimit one{1, 1};
                          ::setrlimit(RLIMIT_FSIZE, &one);
                          if (Recover().size() != 1)
                              throw std::runtime_error("not told once");
                      }),
                      "");

        const std::vector<std::string> told = Recover();
        if (c.putBack) {
            EXPECT_EQ(told.size(), 1u);
            EXPECT_TRUE(FileSystem::ReadAll(path) == old);
            EXPECT_TRUE(KeptDirectories().empty());
        } else {
            EXPECT_TRUE(told.empty());
            EXPECT_TRUE(FileSystem::ReadAll(path) == cut);
            EXPECT_TRUE(fs::exists(kept) && FileSystem::ReadAll(kept) == old);
        }
    }
}

// A record that an earlier version left names its file, and settles it where what it holds proves
// the file whole; a file it cannot prove is left, its old bytes kept.
TEST_F(KilledSaveThen, ARecordOfTheFirstFormatNamesItsFileAndSettlesWhatItProves) {
    const std::vector<uint8_t> old = Bytes(300 * 1024, 1), text = Bytes(600 * 1024, 2);
    const struct {
        const char* name;
        std::vector<uint8_t> file; // empty: as the kill left it
        bool settled;
    } cases[] = {
        {"the file cut", {}, false},
        {"the new bytes whole", text, true},
        {"the old bytes whole", old, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KillASaveOf(old, text, root.File("data"));
        if (!c.file.empty())
            CopyIn(path, c.file);
        const std::vector<uint8_t> before = FileSystem::ReadAll(path);
        // As that version wrote it: the file's inode, the sizes, a hash of the whole new bytes, the name.
        uint64_t hash = 14695981039346656037ull;
        for (uint8_t byte : text)
            hash = (hash ^ byte) * 1099511628211ull;
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        std::ofstream(KeptRecord::Path(), std::ios::binary | std::ios::trunc)
            << "quorvance-save 1 1 " << st.st_ino << " " << old.size() << " " << text.size() << " " << hash
            << " " << path.size() << "\n"
            << path;

        const std::vector<std::string> told = Recover();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(path), std::string::npos) << told[0];
        EXPECT_TRUE(FileSystem::ReadAll(path) == before);
        EXPECT_EQ(KeptDirectories().empty(), c.settled);
        if (!c.settled) {
            const std::string kept = JoinPath(JoinPath(UserDataDir(), "keep0"), "old");
            EXPECT_NE(told[0].find(kept), std::string::npos) << told[0];
            EXPECT_TRUE(fs::exists(kept) && FileSystem::ReadAll(kept) == old);
        }
    }
}

} // namespace unit_FileSaveTest

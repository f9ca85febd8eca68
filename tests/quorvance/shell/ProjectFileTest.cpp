/*
 * Drives the application object through the life of a project file: new, save, save under a name,
 * open, recent entries, close and start-up. A typical test puts files in the work folder, scripts
 * the modal boxes it expects, calls the application, then checks its state and often what a
 * separate storage reads back from disk. The script has to exist before the call that raises a
 * box. Edits reach only the application's working copy, so memory and file can differ until a
 * save, and many checks rest on that difference.
 */
#include "AppFixture.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRRecentFileList.h"
#include "support/KilledSave.h"
#include "support/ScopedEnv.h"

#include <filesystem>
#include <fstream>

namespace unit_ProjectFileTest {

using namespace platform::ui::ids;

namespace fs = std::filesystem;
using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using platform::core::ModalKind;

namespace {

// Builds a project file without the application. The root stores the bare file name, so
// "projects/plant.qdb" holds "plant.qdb". Without a root the database is saved with no -181
// object, which leaves it to the open to supply one.
void MakeProject(const std::string& path, bool withRoot = true) {
    DBStorage storage;
    storage.OpenDB(path);
    if (withRoot) {
        int32_t instance = 1;
        storage.Create(-181, instance);
        storage.WriteString(-181, 1, -1000, fs::path(path).filename().string());
        storage.WriteUlong(-181, 1, 1, 0, 4); // the root's class version
    }
    // The writes above go to the storage; the tests open the file by path later, so it has to be
    // saved before the storage goes out of scope.
    storage.SaveDB();
}

// Opens its own storage on the file, so the result shows what was saved and not what the
// application holds. A ZRError from the read is swallowed and the value stays empty, so "" can
// mean a missing value as well as a stored empty string. OpenDB is outside the try block: a file
// that raises an error on opening fails the test instead of looking empty.
std::string StoredString(const std::string& path, int32_t cls, int32_t instance, int32_t attribute) {
    DBStorage storage;
    storage.OpenDB(path);
    std::string value;
    try {
        storage.ReadString(cls, instance, attribute, value);
    } catch (const ZRError&) {
    }
    return value;
}

} // namespace

// Base of the tests that begin with the application running and no project open. Its helpers all
// go through App(), and Change and RootLabel need an open project.
class ProjectFile : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        StartEmpty();
    }
    // A changed value that only the working copy holds.
    void Change(const std::string& text) {
        // Attribute 7 of the root is the slot the tests later read back through StoredString or
        // ReadString. A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_TRUE(App().GetProjectStorage()->WriteString(-181, 1, 7, text));
        ASSERT_TRUE(App().GetProjectStorage()->IsModified());
    }
    // Reads the text shown in the tree, not the root object's name, so a rename that missed the
    // view would show. The item is null once the project is closed.
    std::string RootLabel() { return App().GetWorkspaceView()->ItemText(App().GetOffLineItem()); }
    bool Enabled(unsigned id) {
        platform::ui::CommandState state;
        // Asks the update handler with a new state for each call, so one command's answer cannot
        // carry over to the next.
        App().OnUpdateCommand(id, state);
        return state.enabled;
    }
};

TEST_F(ProjectFile, NewProjectIsUnsavedAndClosingAsksAboutIt) {
    // Both commands are checked as disabled first, so that finding them enabled after ID_FILE_NEW
    // proves that the new project made the difference.
    EXPECT_FALSE(Enabled(ID_PROJECT_CLOSE));
    EXPECT_FALSE(Enabled(ID_PROJECT_SAVE));
    App().OnCommand(ID_FILE_NEW);
    ASSERT_TRUE(App().IsDatabaseOpen());
    EXPECT_TRUE(Enabled(ID_PROJECT_CLOSE));
    EXPECT_TRUE(Enabled(ID_PROJECT_SAVE));
    EXPECT_EQ(App().GetOffLineRoot()->GetName().GetAsString(), "Unsaved");
    EXPECT_EQ(RootLabel(), "Off-line: Unsaved");
    EXPECT_EQ(App().GetProjectPath(), "");
    // Kept in a local because the name is needed after the close, to check that the working copy
    // was deleted.
    std::string workingCopy = App().GetWorkingCopyName();
    EXPECT_TRUE(fs::exists(workingCopy));

    {
        ModalScript script;
        // The test has changed nothing, yet the question comes: a project that was never saved
        // counts as unsaved from the start. Cancel makes CloseDatabase return false and leaves
        // everything open.
        script.ExpectMessage("Save changes to Unsaved?", IDCANCEL);
        EXPECT_FALSE(App().CloseDatabase());
        EXPECT_TRUE(App().IsDatabaseOpen());
    }
    ModalScript script;
    script.ExpectMessage("Save changes to Unsaved?", IDNO);
    EXPECT_TRUE(App().CloseDatabase());
    EXPECT_FALSE(App().IsDatabaseOpen());
    EXPECT_EQ(App().GetOffLineItem(), nullptr);
    // Closing takes away the off-line item and leaves one top-level item in the tree.
    EXPECT_EQ(App().GetWorkspaceView()->Children(nullptr).size(), 1u);
    EXPECT_FALSE(fs::exists(workingCopy));
}

// Answering Yes permits the close only if the save succeeds. Two failures are tried, a cancelled
// name dialog and a file that cannot be written, and then a save that works.
TEST_F(ProjectFile, AYesWhoseSaveDoesNotCompleteKeepsTheProjectOpen) {
    App().NewDatabase();
    Change("only here");
    {
        // The Save As dialog is cancelled.
        ModalScript script;
        script.ExpectMessage("Save changes to Unsaved?", IDYES);
        // The project has no path yet, so Yes leads on to the name dialog. Cancelling that has to
        // cancel the close too, or the change would be lost.
        script.ExpectFile(ModalKind::SaveFile, "", IDCANCEL);
        EXPECT_FALSE(App().CloseDatabase());
    }
    ASSERT_TRUE(App().IsDatabaseOpen());
    EXPECT_TRUE(fs::exists(App().GetWorkingCopyName()));

    // Saved once, changed again, and the file cannot be written.
    {
        ModalScript script;
        // Gives the project a file, so the later closes save straight to it and no name dialog is
        // scripted for them.
        script.ExpectFile(ModalKind::SaveFile, WorkFile("kept.qdb"));
        ASSERT_TRUE(App().SaveAsDatabase());
    }
    Change("second change");
    // This call replaces the whole permission set, so no write bit is left for anyone.
    fs::permissions(WorkFile("kept.qdb"), fs::perms::owner_read | fs::perms::group_read);
    {
        ModalScript script;
        script.ExpectMessage("Save changes to kept.qdb?", IDYES);
        script.ExpectMessage("Unable to save file. May be read-only.\nCannot write " + WorkFile("kept.qdb") +
                                 ": Permission denied",
                             IDOK);
        EXPECT_FALSE(App().CloseDatabase());
    }
    ASSERT_TRUE(App().IsDatabaseOpen());
    // The failed save must leave the modified flag set; if it were cleared, the next close would
    // drop the change without asking.
    EXPECT_TRUE(App().GetProjectStorage()->IsModified());

    // With the write bit back, the same question and answer now succeed, and the value read from
    // the file shows that the failed attempt lost nothing.
    fs::permissions(WorkFile("kept.qdb"), fs::perms::owner_read | fs::perms::owner_write);
    {
        ModalScript script;
        script.ExpectMessage("Save changes to kept.qdb?", IDYES);
        EXPECT_TRUE(App().CloseDatabase());
    }
    EXPECT_FALSE(App().IsDatabaseOpen());
    EXPECT_EQ(StoredString(WorkFile("kept.qdb"), -181, 1, 7), "second change");
}

TEST_F(ProjectFile, SaveAsNamesTheProjectAndRemembersItAsTheLastFile) {
    App().NewDatabase();
    {
        // Saving a project that was never saved asks for a name; ".qdb" is added.
        ModalScript script;
        script.ExpectFile(ModalKind::SaveFile, WorkFile("first"));
        EXPECT_TRUE(App().OnFileSave());
    }
    EXPECT_EQ(App().GetProjectPath(), WorkFile("first.qdb"));
    EXPECT_EQ(App().GetOffLineRoot()->GetName().GetAsString(), "first.qdb");
    // The count goes up by one for each completed save: 1 here, 2 after the save onto the same
    // name below.
    EXPECT_EQ(App().RootMgr()->m_Saves, 1);
    EXPECT_FALSE(App().GetProjectStorage()->IsModified());
    // The name inside the file has to match as well, so the root must be renamed before the data
    // is written; otherwise the file would still say "Unsaved".
    EXPECT_EQ(StoredString(WorkFile("first.qdb"), -181, 1, -1000), "first.qdb");
    // The settings are read while the application is still running, so the entry cannot wait for
    // exit to be written.
    EXPECT_NE(ReadSettings().find("LastOpenFile=\"" + WorkFile("first.qdb") + "\""), std::string::npos);
    // A project saved under a new name is a recent file, as an opened one is.
    ASSERT_EQ(App().GetRecentFileList()->GetCount(), 1);
    EXPECT_EQ((*App().GetRecentFileList())[0], WorkFile("first.qdb"));

    // Onto its own name it is a plain save.
    Change("again");
    {
        ModalScript script;
        script.ExpectFile(ModalKind::SaveFile, WorkFile("first.qdb"));
        EXPECT_TRUE(App().SaveAsDatabase());
    }
    EXPECT_EQ(App().RootMgr()->m_Saves, 2);
    EXPECT_EQ(StoredString(WorkFile("first.qdb"), -181, 1, 7), "again");

    // A file that cannot be replaced is refused before anything changes.
    std::ofstream(WorkFile("locked.qdb")) << "x";
    fs::permissions(WorkFile("locked.qdb"), fs::perms::owner_read);
    {
        ModalScript script;
        script.ExpectFile(ModalKind::SaveFile, WorkFile("locked.qdb"));
        script.ExpectMessage("Can not overwrite existing file.", IDOK);
        EXPECT_FALSE(App().SaveAsDatabase());
    }
    // A successful Save As changes both the path and the root's name. Both must still be the old
    // ones, which would fail if the refusal came after the renaming.
    EXPECT_EQ(App().GetProjectPath(), WorkFile("first.qdb"));
    EXPECT_EQ(App().GetOffLineRoot()->GetName().GetAsString(), "first.qdb");
}

TEST_F(ProjectFile, AProjectOpenedThroughALinkIsSavedIntoTheFileItLeadsTo) {
    fs::create_directories(Work() / "projects");
    MakeProject(WorkFile("projects/plant.qdb"));
    // A relative target is resolved from the folder that holds the link, so this leads to
    // projects/plant.qdb under the work folder.
    fs::create_symlink("projects/plant.qdb", Work() / "current.qdb");
    ASSERT_TRUE(App().OpenProjectFile(WorkFile("current.qdb")));
    // The user's name for it is what the program remembers.
    EXPECT_EQ(App().GetProjectPath(), WorkFile("current.qdb"));
    Change("saved through the link");
    EXPECT_TRUE(App().OnFileSave());
    // Replacing the path with a new file would turn the link into an ordinary file and leave the
    // target with its old content. Checking the link and then both names rules that out.
    EXPECT_TRUE(fs::is_symlink(Work() / "current.qdb"));
    EXPECT_EQ(StoredString(WorkFile("projects/plant.qdb"), -181, 1, 7), "saved through the link");
    EXPECT_EQ(StoredString(WorkFile("current.qdb"), -181, 1, 7), "saved through the link");
}

TEST_F(ProjectFile, OpenAddsARecentFileAndReopeningTheOpenFileAsksFirst) {
    MakeProject(WorkFile("plant.qdb"));
    {
        ModalScript script;
        script.ExpectFile(ModalKind::OpenFile, WorkFile("plant.qdb"));
        App().OnCommand(ID_FILE_OPEN);
    }
    ASSERT_TRUE(App().IsDatabaseOpen());
    // The stored root takes the file's name.
    EXPECT_EQ(App().GetOffLineRoot()->GetName().GetAsString(), "plant.qdb");
    ASSERT_EQ(App().GetRecentFileList()->GetCount(), 1);
    EXPECT_EQ((*App().GetRecentFileList())[0], WorkFile("plant.qdb"));
    // The newest entry is stored as File1, and it is already in the settings while the project is
    // open.
    EXPECT_NE(ReadSettings().find("File1=\"" + WorkFile("plant.qdb") + "\""), std::string::npos);

    Change("unsaved");
    {
        ModalScript script;
        script.ExpectFile(ModalKind::OpenFile, WorkFile("plant.qdb"));
        // No discards the edit, and the same file is then loaded afresh, which clears the modified
        // flag.
        script.ExpectMessage("Save changes to plant.qdb?", IDNO);
        App().OpenDatabase();
    }
    ASSERT_TRUE(App().IsDatabaseOpen());
    EXPECT_FALSE(App().GetProjectStorage()->IsModified());
    std::string value;
    // Attribute 7 was never saved to this file, so the read may throw; the value then stays empty,
    // which is what the check wants.
    try {
        App().GetProjectStorage()->ReadString(-181, 1, 7, value);
    } catch (const ZRError&) {
    }
    EXPECT_EQ(value, "");
}

TEST_F(ProjectFile, AFileThatIsNoProjectIsRefusedAndNothingChanges) {
    std::ofstream(WorkFile("notes.qdb"))
        << "These are notes, not a project database. " << std::string(200, 'x');
    ModalScript script;
    script.ExpectFile(ModalKind::OpenFile, WorkFile("notes.qdb"));
    // Two boxes in this order: the reason first, then the name of the file that could not be
    // opened. The second belongs to the dialog route; OpenProjectFile called directly gives only
    // the first, as the corrupt-file test shows.
    script.ExpectMessage("Unable to open " + WorkFile("notes.qdb") +
                             ".  It may not be in a recognizable format, or the file may be corrupt.",
                         IDOK);
    script.ExpectMessage("Failed to open " + WorkFile("notes.qdb"), IDOK);
    App().OpenDatabase();
    EXPECT_FALSE(App().IsDatabaseOpen());
    // A file joins the recent list only after it has opened, so a refused one leaves the list
    // empty.
    EXPECT_EQ(App().GetRecentFileList()->GetCount(), 0);
}

TEST_F(ProjectFile, RecentFileEntriesOpenOrAreDroppedWhenMissing) {
    MakeProject(WorkFile("a.qdb"));
    MakeProject(WorkFile("b.qdb"));
    // This file is never created. New entries go to the front, so after the three calls the order
    // is b.qdb, a.qdb, gone.qdb.
    App().AddRecentProject(WorkFile("gone.qdb"));
    App().AddRecentProject(WorkFile("a.qdb"));
    App().AddRecentProject(WorkFile("b.qdb"));
    platform::ui::CommandState state;
    App().OnUpdateCommand(ID_FILE_MRU_FIRST + 1, state);
    // The label counts from one and the command id from zero: offset 1 is the second entry and
    // shows "&2".
    EXPECT_EQ(state.text.value_or(""), "&2 a.qdb");
    // Offset 3 is one past the three entries, so its menu item must be hidden.
    App().OnUpdateCommand(ID_FILE_MRU_FIRST + 3, state);
    EXPECT_FALSE(state.visible);

    EXPECT_TRUE(App().OnCommand(ID_FILE_MRU_FIRST + 1));
    ASSERT_TRUE(App().IsDatabaseOpen());
    EXPECT_EQ(App().GetProjectPath(), WorkFile("a.qdb"));
    // Opening a.qdb moves it to the front, giving a.qdb, b.qdb, gone.qdb. The missing file
    // therefore keeps offset 2, which the next command uses.
    EXPECT_EQ((*App().GetRecentFileList())[0], WorkFile("a.qdb"));

    ModalScript script;
    script.ExpectMessage("The database file " + WorkFile("gone.qdb") + " does not exist.", IDOK);
    // The command counts as handled although the file is missing. The entry is dropped, which
    // takes the list from three to two.
    EXPECT_TRUE(App().OnCommand(ID_FILE_MRU_FIRST + 2));
    EXPECT_EQ(App().GetRecentFileList()->GetCount(), 2);
    // The missing file was found out before anything was closed.
    EXPECT_TRUE(App().IsDatabaseOpen());
    EXPECT_EQ(App().GetProjectPath(), WorkFile("a.qdb"));
}

TEST_F(ProjectFile, OpeningACorruptFileSaysSoOnceAndKeepsTheOpenProject) {
    MakeProject(WorkFile("good.qdb"));
    // A project whose pages after the first are overwritten, and a file that is no database.
    MakeProject(WorkFile("damaged.qdb"));
    {
        // Opening with in as well as out keeps the existing content; out alone would empty the
        // file first.
        std::fstream f(WorkFile("damaged.qdb"), std::ios::in | std::ios::out | std::ios::binary);
        // Leaves bytes 0 to 4095 alone and overwrites the 8192 bytes from 4096 to 12287. The start
        // of the file still looks like a project, so the damage shows only when more than the
        // first page is examined.
        f.seekp(4096);
        f << std::string(2 * 4096, '\xA5');
    }
    std::ofstream(WorkFile("notes.qdb")) << "Not a project. " << std::string(5000, 'x');
    ASSERT_TRUE(App().OpenProjectFile(WorkFile("good.qdb")));
    // The edit makes a wrongly timed close visible: it would bring up a save question that no
    // script expects, or lose the value.
    Change("unsaved work");

    for (const std::string name : {"damaged.qdb", "notes.qdb"}) {
        SCOPED_TRACE(name);
        const std::string corrupt = "Unable to open " + WorkFile(name) +
                                    ".  It may not be in a recognizable format, or the file may be corrupt.";
        {
            // No save prompt: what is wrong, then the file that could not be opened.
            ModalScript script;
            script.ExpectFile(ModalKind::OpenFile, WorkFile(name));
            script.ExpectMessage(corrupt, IDOK);
            script.ExpectMessage("Failed to open " + WorkFile(name), IDOK);
            App().OnCommand(ID_FILE_OPEN);
        }
        {
            // A recent file or the start-up project: only what is wrong.
            ModalScript script;
            script.ExpectMessage(corrupt, IDOK);
            EXPECT_FALSE(App().OpenProjectFile(WorkFile(name)));
        }
        ASSERT_TRUE(App().IsDatabaseOpen());
        EXPECT_EQ(App().GetProjectPath(), WorkFile("good.qdb"));
        // The flag and the value together show that the open working copy was neither replaced nor
        // reloaded by the failed attempts.
        EXPECT_TRUE(App().GetProjectStorage()->IsModified());
        std::string value;
        EXPECT_TRUE(App().GetProjectStorage()->ReadString(-181, 1, 7, value));
        EXPECT_EQ(value, "unsaved work");
    }
    // Two bad files tried by two routes make four failed opens, and none of them has added an
    // entry.
    ASSERT_EQ(App().GetRecentFileList()->GetCount(), 1);
    EXPECT_EQ((*App().GetRecentFileList())[0], WorkFile("good.qdb"));
}

TEST_F(ProjectFile, SaveAsUnderAnotherCaseMakesANewFile) {
    App().NewDatabase();
    {
        ModalScript script;
        script.ExpectFile(ModalKind::SaveFile, WorkFile("plant.qdb"));
        ASSERT_TRUE(App().SaveAsDatabase());
    }
    Change("for the new file");
    {
        ModalScript script;
        // The name differs from the open project's only in the case of its first letter. The test
        // needs a file system that keeps such names apart, and the check for saving onto the same
        // name must compare exactly.
        script.ExpectFile(ModalKind::SaveFile, WorkFile("Plant.qdb"));
        ASSERT_TRUE(App().SaveAsDatabase());
    }
    EXPECT_EQ(App().GetProjectPath(), WorkFile("Plant.qdb"));
    EXPECT_EQ(App().GetOffLineRoot()->GetName().GetAsString(), "Plant.qdb");
    EXPECT_EQ(StoredString(WorkFile("Plant.qdb"), -181, 1, 7), "for the new file");
    // The first file was saved before the edit, so it has no value here; finding one would mean
    // that the second save also wrote to the old file.
    EXPECT_EQ(StoredString(WorkFile("plant.qdb"), -181, 1, 7), "");
    // Two files, two recent entries.
    ASSERT_EQ(App().GetRecentFileList()->GetCount(), 2);
    EXPECT_EQ((*App().GetRecentFileList())[0], WorkFile("Plant.qdb"));
    EXPECT_EQ((*App().GetRecentFileList())[1], WorkFile("plant.qdb"));
}

TEST_F(ProjectFile, FileDialogsOpenBesideTheProjectOrInTheUsersFolders) {
    const fs::path home = m_Root.Path() / "home";
    fs::create_directories(home);
    // Points the home folder into the test's own tree, so the result does not depend on the
    // account that runs the test.
    ScopedEnv homeEnv("HOME", home.string());
    // This folder is not created here, so the machine's own XDG configuration stays out of the
    // result.
    ScopedEnv configEnv("XDG_CONFIG_HOME", (m_Root.Path() / "xdg").string());
    std::vector<std::string> folders;
    // Records the folder each dialog was asked to start in, then cancels so that no step changes
    // the project. It holds the vector by reference, which is declared before the script and so
    // outlives it.
    auto answer = [&folders](platform::core::ModalRequest& r) {
        folders.push_back(r.directory);
        return IDCANCEL;
    };

    // Nothing open: the home folder, or the documents folder once there is one; never the current one.
    ModalScript script;
    script.Expect(ModalKind::OpenFile, "", answer);
    App().OpenDatabase();
    fs::create_directories(home / "Documents");
    script.Expect(ModalKind::OpenFile, "", answer);
    App().OpenDatabase();
    // A project saved in a folder: Open and Save As start there.
    fs::create_directories(Work() / "plants");
    MakeProject(WorkFile("plants/a.qdb"));
    ASSERT_TRUE(App().OpenProjectFile(WorkFile("plants/a.qdb")));
    script.Expect(ModalKind::OpenFile, "", answer);
    App().OpenDatabase();
    script.Expect(ModalKind::SaveFile, "", answer);
    App().SaveAsDatabase();
    // Comparing the whole list checks the order and the number of dialogs as well as the folders:
    // four requests, the last two beside the open project.
    EXPECT_EQ(folders, (std::vector<std::string>{home.string(), (home / "Documents").string(),
                                                 WorkFile("plants"), WorkFile("plants")}));
}

TEST_F(ProjectFile, TheRootTakesTheNameOfItsFile) {
    MakeProject(WorkFile("bare.qdb"), false);
    ASSERT_TRUE(App().OpenProjectFile(WorkFile("bare.qdb")));
    EXPECT_EQ(App().GetOffLineRoot()->GetName().GetAsString(), "bare.qdb");
    // The file had no root, so opening it must have created one in the project's storage.
    EXPECT_TRUE(App().GetProjectStorage()->ObjectExists(-181, 1));

    // A renamed file: the root follows the file's name.
    fs::copy_file(WorkFile("bare.qdb"), WorkFile("renamed.qdb"));
    {
        ModalScript script;
        // The test has edited nothing: adding the missing root counts as a change, so leaving the
        // project asks. Merely taking a new file name does not, as the next test shows.
        script.ExpectMessage("Save changes to bare.qdb?", IDNO);
        ASSERT_TRUE(App().OpenProjectFile(WorkFile("renamed.qdb")));
    }
    EXPECT_EQ(App().GetOffLineRoot()->GetName().GetAsString(), "renamed.qdb");
}

// A saved project opened under another name of its file (a second hard link, or the file renamed)
// takes that name, which is no change of the user's: closing asks nothing until something changes.
TEST_F(ProjectFile, AProjectOpenedUnderAnotherNameOfItsFileAsksNoSaveUntilItChanges) {
    // Each case pairs a label for the trace with a way of making the second name. The lambdas
    // capture nothing, so they convert to plain function pointers.
    const struct {
        const char* name;
        void (*make)(const fs::path&, const fs::path&);
    } cases[] = {
        {"another hard link",
         [](const fs::path& from, const fs::path& to) { fs::create_hard_link(from, to); }},
        {"renamed", [](const fs::path& from, const fs::path& to) { fs::rename(from, to); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left. Creating a hard link fails if the new name exists,
        // and a POSIX rename between two links to one file does nothing. Removing a name that does
        // not exist is no error, so the first round passes too.
        fs::remove(WorkFile("plant.qdb"));
        fs::remove(WorkFile("other.qdb"));
        // Stores "plant.qdb" as the root's name, so opening the file as other.qdb really does
        // require a rename in memory.
        MakeProject(WorkFile("plant.qdb"));
        c.make(WorkFile("plant.qdb"), WorkFile("other.qdb"));
        ASSERT_TRUE(App().OpenProjectFile(WorkFile("other.qdb")));
        EXPECT_EQ(App().GetOffLineRoot()->GetName().GetAsString(), "other.qdb");
        EXPECT_EQ(RootLabel(), "Off-line: other.qdb");
        {
            // The script is empty on purpose: the new name alone must not bring up a save
            // question.
            ModalScript script;
            EXPECT_TRUE(App().CloseDatabase());
        }
        ASSERT_TRUE(App().OpenProjectFile(WorkFile("other.qdb")));
        Change("changed");
        {
            ModalScript script;
            script.ExpectMessage("Save changes to other.qdb?", IDYES);
            EXPECT_TRUE(App().CloseDatabase());
        }
        // Saved, the file holds the name it was opened under.
        EXPECT_EQ(StoredString(WorkFile("other.qdb"), -181, 1, -1000), "other.qdb");
    }
}

TEST_F(ProjectFile, WindowsThatRefuseToCloseKeepTheProject) {
    App().NewDatabase();
    // A new project would normally ask about saving, but no box is scripted here: the refusal has
    // to come before that question.
    App().RootMgr()->m_bCanClose = false;
    EXPECT_FALSE(App().CloseDatabase());
    EXPECT_TRUE(App().IsDatabaseOpen());
    // Set back so that the refusal does not affect whatever closes the project after this check.
    App().RootMgr()->m_bCanClose = true;
}

TEST_F(ProjectFile, SaveWithNothingOpenAsksBeforeCopyingDrives) {
    ModalScript script;
    script.ExpectMessage("All online drives will be copied to offline and saved in a new .qdb file.",
                         IDCANCEL);
    // Cancelling must return false and leave no project behind, so the question has to come before
    // one is created.
    EXPECT_FALSE(App().OnFileSave());
    EXPECT_FALSE(App().IsDatabaseOpen());
    // This lives in a shared instance, so a value left set on the cancel path would outlast the
    // call.
    EXPECT_EQ(ZRGlobalDataMgr::Instance()->m_HelpTopicOverride, 0u);
}

using RealRoot = AppFixture;

// Uses the plain fixture, without StartEmpty, because the test starts the application itself and
// follows one instance from start to exit.
TEST_F(RealRoot, FollowsTheProjectRoad) {
    {
        ModalScript script;
        // This answer leads to a new project: straight after the start a database is open and
        // labelled "Unsaved".
        ExpectStartDialog(script, IDOK, 2);
        // Destroys the fixture's application before another is built, so two never exist at once.
        m_pApp.reset();
        // Declared after the script and so destroyed before it, which keeps the script in place
        // for the whole life of the application.
        auto app = std::make_unique<ZRQuorvanceApp>();
        ASSERT_TRUE(app->InitInstance({}));
        ASSERT_TRUE(app->IsDatabaseOpen());
        auto* view = app->GetWorkspaceView();
        EXPECT_EQ(view->ItemText(app->GetOffLineItem()), "Off-line: Unsaved");
        script.ExpectFile(ModalKind::SaveFile, WorkFile("road"));
        EXPECT_TRUE(app->SaveAsDatabase());
        EXPECT_EQ(view->ItemText(app->GetOffLineItem()), "Off-line: road.qdb");
        EXPECT_TRUE(app->CloseDatabase());
        EXPECT_EQ(view->Children(nullptr).size(), 1u);
        // Exit with a project open drops it without a question.
        app->NewDatabase();
        ASSERT_TRUE(app->IsDatabaseOpen());
        app->ExitInstance();
    }
    EXPECT_TRUE(fs::exists(WorkFile("road.qdb")));
}

// A save into the project's own file (it has a second link) that a kill cut short: the next start
// puts the project back before anything else and says so in one box naming it; the start after that
// says nothing.
TEST_F(RealRoot, TheNextStartPutsBackAProjectWhoseSaveWasCutShortAndSaysSoOnce) {
    namespace fs = std::filesystem;
    using platform::core::FileSystem;
    const std::string project = WorkFile("Plant.qdb");
    // The content need not be a real project, since the test never opens it; only the bytes before
    // and after matter.
    const std::vector<uint8_t> old(9000, 'o');
    FileSystem::WriteAll(project, old);
    fs::create_hard_link(project, WorkFile("Plant link.qdb"));
    // Steps: the old block, the record made and renamed, the cut, the first block, the second.
    ASSERT_EQ(SaveInChild([&] { FileSystem::WriteAll(project, std::vector<uint8_t>(600 * 1024, 'n')); }, 6),
              kKilled);
    // Proves that the interrupted save really altered the file. Without this, the test could pass
    // with nothing to put back.
    ASSERT_FALSE(FileSystem::ReadAll(project) == old);
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start ? "the start after" : "the next start");
        {
            ModalScript script;
            // Only the first start expects the box, and it comes before the start dialog. On the
            // second start the same box would be unexpected.
            if (start == 0)
                script.ExpectMessage(project, IDOK);
            ExpectStartDialog(script, IDCANCEL);
            ASSERT_TRUE(Start());
        }
        EXPECT_TRUE(FileSystem::ReadAll(project) == old);
        // The second link shows that the old bytes went back into the same file. Putting a new
        // file under the project's name would leave this link with the cut-short data.
        EXPECT_TRUE(FileSystem::ReadAll(WorkFile("Plant link.qdb")) == old);
        // Ends this run completely, so the next round is a true new start that can rely only on
        // what is on disk.
        m_pApp->ExitInstance();
        m_pApp.reset();
    }
}

} // namespace unit_ProjectFileTest

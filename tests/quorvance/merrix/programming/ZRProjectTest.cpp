// Program projects: the targeted-firmware list of the install directory, the settings file, a
// project kept in the project database and read from a drive, copies and the archive's rule.
#include "quorvance/merrix/programming/ZRProject.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRProgram.h"
#include "quorvance/merrix/programming/ZRProjectsFolder.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZRMasterFactory.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/model/FakeStorage.h"
#include "support/model/ProjectDb.h"
#include "support/model/TestDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace unit_ZRProjectTest {

namespace {

using platform::core::IDOK;
using Bytes = ZRStorage::Bytes;
using Strings = std::vector<std::string>;

// Copies by length, so zero bytes inside the text are kept. The settings file needs this, as its
// entries end in zeros.
Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// An install directory of the test's own with "Versions.dat" and the named library directories.
class Install {
public:
    // Tests construct this before they make a project, so that the firmware list is read from
    // here. A null versions writes no file at all, and binary mode keeps a "\r\n" in the text as
    // it stands.
    Install(const char* versions, const Strings& libs) {
        if (versions)
            std::ofstream(m_Dir.Path() / "Versions.dat", std::ios::binary) << versions;
        for (const std::string& lib : libs)
            std::filesystem::create_directories(m_Dir.Path() / ("Lib_" + lib));
        ZRGlobalDataMgr::Instance()->SetInstallDir(m_Dir.Path().string());
    }
    // The manager outlives the test. This body runs before m_Dir is destroyed, so the manager has
    // forgotten the directory by the time its TempDir goes.
    ~Install() { ZRGlobalDataMgr::Instance()->SetInstallDir({}); }
    std::string Path() const { return m_Dir.Path().string(); }

private:
    TempDir m_Dir;
};

class Factory {
public:
    // ZRObject gets a pointer to the member, so the destructor has to take it back before
    // m_Factory dies. The tests that attach or copy a project hold one of these.
    Factory() { ZRObject::SetFactory(&m_Factory); }
    ~Factory() { ZRObject::SetFactory(nullptr); }

private:
    ZRMasterFactory m_Factory;
};

Strings Texts(ZROptions& options) {
    Strings texts;
    for (int i = 0; i < options.GetCount(); ++i)
        texts.push_back(options.GetAsString(i));
    return texts;
}

std::unique_ptr<ZRProject> MakeProject(const std::string& name) {
    auto project = std::make_unique<ZRProject>();
    project->Init();
    project->GetName().SetValue(name);
    return project;
}

// The plain pointer is taken before the move, which leaves file empty. The parent owns the file
// from then on, and the returned pointer is good only as long as the parent keeps it.
ZRFile* AddFile(ZRObject& parent, int32_t type, const std::string& name, const std::string& text) {
    auto file = std::make_unique<ZRFile>();
    file->SetClass(type);
    file->Init();
    file->GetName().SetValue(name);
    file->GetContents() = BytesOf(text);
    ZRFile* kept = file.get();
    parent.AddChild(std::move(file), true);
    return kept;
}

// Built from the whole range of bytes, as a conversion from a C string would stop at the zero
// after the first setting.
std::string Settings(ZRProject& project) {
    const Bytes& bytes = project.GetSettingsFile()->GetContents();
    return std::string(bytes.begin(), bytes.end());
}

// Kinds and names of the children, the settings file left out.
std::vector<std::pair<int32_t, std::string>> Listing(ZRObject& object) {
    std::vector<std::pair<int32_t, std::string>> listing;
    for (ZRObject* child : object.GetChildren())
        if (child->GetClass() != merrix::kFileType)
            listing.emplace_back(child->GetClass(), child->GetName().GetValue());
    return listing;
}

} // namespace

TEST(ZRProject, TheTargetedFirmwareListTakesTheValidVersionsOfTheFirstLine) {
    // Only the first line counts, and its "\r" is not part of the last version. A version without
    // its library directory is dropped with a message, even if that leaves the list empty, as in
    // the case with the blank. If the key is wrong, the first version is empty or the file does
    // not exist, the list falls back to 1.2.x alone; the 1.3.x after the empty version is not used
    // although its library exists.
    const struct {
        const char* what;
        const char* versions; // null: no file
        Strings libs;
        Strings options;
        Strings messages; // "%s" stands for the file's path
    } cases[] = {
        {"two valid",
         "Targeted Firmware:1.2.x,1.3.x\r\nsecond line:9.9.x",
         {"1_2_x", "1_3_x"},
         {"1.2.x", "1.3.x"},
         {}},
        {"one without its library",
         "Targeted Firmware:1.2.x,9.9.x",
         {"1_2_x"},
         {"1.2.x"},
         {"Target firmware version 9.9.x specified in Versions.dat is not valid."}},
        {"a blank is part of the version",
         "Targeted Firmware: 1.2.x",
         {"1_2_x"},
         {},
         {"Target firmware version  1.2.x specified in Versions.dat is not valid."}},
        {"wrong key",
         "Target Firmware:1.2.x",
         {"1_2_x"},
         {"1.2.x"},
         {"Can not find Targeted Firmware versions."}},
        {"no first version",
         "Targeted Firmware:,1.3.x",
         {"1_3_x"},
         {"1.2.x"},
         {"Can not find Targeted Firmware versions."}},
        {"no file", nullptr, {}, {"1.2.x"}, {"%s does not exist."}},
    };
    for (const auto& c : cases) {
        Install install(c.versions, c.libs);
        ModalScript script;
        // A copy of the text, because the path of the temporary directory is known only at run
        // time and has to be put in here.
        for (std::string message : c.messages) {
            if (message == "%s does not exist.")
                message =
                    (std::filesystem::path(install.Path()) / "Versions.dat").string() + " does not exist.";
            script.ExpectMessage(message, IDOK);
        }
        ZRLongOptions options(nullptr, 4);
        ZRProject::LoadTargetVersions(options);
        EXPECT_EQ(Texts(options), c.options) << c.what;
    }
    // The same key names the library directory, Lib_1_2_x for version 1.2.x.
    EXPECT_EQ(ZRProject::VersionKey("1.2.x"), "1_2_x");
}

TEST(ZRProject, TheSettingsFileHoldsTheThreeChoicesAndReadingItAppliesWhatItHolds) {
    Install install("Targeted Firmware:1.2.x,1.3.x", {"1_2_x", "1_3_x"});
    FakeStorage storage;
    TestDevice device(&storage, false);
    auto project = MakeProject("P");
    EXPECT_EQ(project->GetClass(), merrix::kProjectType);
    EXPECT_EQ(project->GetPath(), "P.prj");
    EXPECT_EQ(project->GetProgramName(), "P.exe");
    // The name, then the three settings.
    ASSERT_EQ(project->GetProperties().size(), 4u);
    EXPECT_EQ(project->GetProperties()[1], project->GetPowerupMode());
    // Each choice is stored as its text with a closing zero: 5 bytes for Idle, 6 for 1.2.x and 4
    // for 2.x make 15. The length is given because of the zeros inside, and the escape is written
    // \000 so that the digit after it is not read as part of it.
    EXPECT_EQ(Settings(*project), std::string("Idle\0001.2.x\0002.x\0", 15));
    EXPECT_EQ(project->GetChild(merrix::kFileType), project->GetSettingsFile());
    EXPECT_EQ(project->GetSettingsFile()->GetName().GetValue(), "Settings.prj");

    // The file is read entry by entry. One that ends early leaves the remaining settings alone
    // without a message, be it after Run or at once when empty. A firmware missing from the list,
    // such as 2.0.x, brings the message and changes nothing.
    const struct {
        std::string file;
        Strings chosen; // power-up, firmware, compiler
        bool message;
    } cases[] = {
        {std::string("Run\0", 4), {"Run", "1.2.x", "2.x"}, false},
        {std::string("Run\0001.3.x\0001.x\0", 14), {"Run", "1.3.x", "1.x"}, false},
        {std::string("Idle\0002.0.x\0", 11), {"Idle", "1.2.x", "2.x"}, true},
        {"", {"Idle", "1.2.x", "2.x"}, false},
    };
    project->SetDevice(&device);
    project->GetSettingsFile()->SetDevice(&device);
    // With instance -1 the file is found by its path on the device, here P.prj/Settings.prj, and
    // not by a number in the database.
    project->GetSettingsFile()->SetInstance(-1);
    for (const auto& c : cases) {
        // Every pass starts from Idle, 1.2.x and 2.x, so a setting the file does not hold shows up
        // as one of these.
        project->GetPowerupMode()->SetValue(0);
        project->GetTargetFirmware()->SetValue(0);
        project->GetCompilerVersion()->SetValue(1);
        storage.files["P.prj/Settings.prj"] = BytesOf(c.file);
        ModalScript script;
        if (c.message)
            script.ExpectMessage("Unable to obtain project settings for P", IDOK);
        project->ReadSettings();
        EXPECT_EQ(
            (Strings{project->GetPowerupMode()->GetAsString(), project->GetTargetFirmware()->GetAsString(),
                     project->GetCompilerVersion()->GetAsString()}),
            c.chosen)
            << c.file;
    }
}

TEST(ZRProject, AStoredProjectComesBackWithItsFilesAndSettings) {
    Install install("Targeted Firmware:1.2.x,1.3.x", {"1_2_x", "1_3_x"});
    Factory factory;
    TempDir saved;
    const std::string path = saved.File("projects.qdb");
    ProjectDb db;
    int32_t instance = 0;
    {
        // The project lives in a scope of its own and is gone before the database is opened again.
        // Only the saved file and the instance number carry over.
        auto project = MakeProject("PROJ1");
        project->Create(&db.device);
        AddFile(*project, merrix::kSourceFileType, "Main.c", "int main(void) { return 0; }\n");
        AddFile(*project, merrix::kHeaderFileType, "Defs.h", "#define X 1\n");
        // All three differ from the starting choices Idle, 1.2.x and 2.x, so settings that were
        // not stored would show.
        project->GetPowerupMode()->SetValue(1);
        project->GetTargetFirmware()->SetValue(1);
        project->GetCompilerVersion()->SetValue(0);
        project->SaveAll();
        instance = project->GetInstance();
        db.db->SaveDBAs(path);
    }
    db.db->Close();
    db.db->OpenDB(path);

    auto project = std::make_unique<ZRProject>();
    project->Init();
    project->Attach(&db.device, instance);
    EXPECT_EQ(project->GetName().GetValue(), "PROJ1");
    EXPECT_EQ(Listing(*project),
              (std::vector<std::pair<int32_t, std::string>>{{merrix::kSourceFileType, "Main.c"},
                                                            {merrix::kHeaderFileType, "Defs.h"}}));
    // One settings file: the stored one is bound to the member.
    EXPECT_EQ(project->GetChildren().size(), 3u);
    EXPECT_GT(project->GetSettingsFile()->GetInstance(), 0);
    // The settings are checked only after this call, and the source below gets a Refresh of its
    // own before its contents are compared.
    project->Refresh();
    EXPECT_EQ(project->GetPowerupMode()->GetAsString(), "Run");
    EXPECT_EQ(project->GetTargetFirmware()->GetAsString(), "1.3.x");
    EXPECT_EQ(project->GetCompilerVersion()->GetAsString(), "1.x");
    ZRFile* source = project->GetSourceFiles().at(0);
    source->Refresh();
    EXPECT_EQ(source->GetContents(), BytesOf("int main(void) { return 0; }\n"));
}

TEST(ZRProject, OnLineAProjectDirectoryGivesItsSourcesHeadersAndSettings) {
    Install install("Targeted Firmware:1.2.x", {"1_2_x"});
    Factory factory;
    FakeStorage storage;
    TestDevice device(&storage, false);
    // Of these only A.c and B.h are listed. The extension is matched with its case, so C.C is no
    // source; P.exe is left out, and Settings.prj goes to the project's own settings file.
    storage.files = {{"P.prj/A.c", {1}},
                     {"P.prj/B.h", {2}},
                     {"P.prj/C.C", {3}},
                     {"P.prj/P.exe", {4}},
                     {"P.prj/Settings.prj", BytesOf(std::string("Run\0", 4))}};
    auto project = MakeProject("P");
    project->Attach(&device, -1);
    EXPECT_EQ(Listing(*project), (std::vector<std::pair<int32_t, std::string>>{
                                     {merrix::kSourceFileType, "A.c"}, {merrix::kHeaderFileType, "B.h"}}));
    // Attaching from the drive has applied the settings already, with no Refresh in between.
    EXPECT_EQ(project->GetPowerupMode()->GetAsString(), "Run");

    ModalScript script;
    // Set after P has been read, so that it hits the listing of Q. The failure is told in a box
    // and leaves the project without files.
    storage.FailNext(ZRError(0, "No such directory"), "GetDirList");
    script.ExpectMessage("Error reading the project directory Q.prj in the drive.\nNo such directory", IDOK);
    auto failed = MakeProject("Q");
    failed->Attach(&device, -1);
    EXPECT_TRUE(Listing(*failed).empty());
}

TEST(ZRProject, ACopyTakesEveryFileAndTheProgramButTheArchiveKeepsOnlyTheSources) {
    Install install("Targeted Firmware:1.2.x", {"1_2_x"});
    Factory factory;
    auto source = MakeProject("P");
    AddFile(*source, merrix::kSourceFileType, "A.c", "a");
    auto program = std::make_unique<ZRProgram>();
    program->Init();
    program->GetName().SetValue("P.exe");
    program->GetContents() = BytesOf("exe");
    source->AddChild(std::move(program), true);
    source->GetPowerupMode()->SetValue(1);

    auto copy = std::make_unique<ZRProject>();
    copy->Init();
    copy->Copy(source.get(), true);
    EXPECT_EQ(copy->GetName().GetValue(), "P");
    EXPECT_EQ(copy->GetPowerupMode()->GetAsString(), "Run");
    EXPECT_EQ(Listing(*copy), (std::vector<std::pair<int32_t, std::string>>{
                                  {merrix::kSourceFileType, "A.c"}, {merrix::kProgramType, "P.exe"}}));

    // Sizes leave the built program out.
    int32_t size = 0;
    ASSERT_TRUE(copy->DoGetSize(size));
    int32_t own = 0;
    ASSERT_TRUE(copy->GetSize(own));
    // The 1 is the single byte of A.c, and the settings take 14 bytes with Run chosen. The 3 bytes
    // of P.exe would show up as a larger sum.
    EXPECT_EQ(size, own + 1 + static_cast<int32_t>(Settings(*copy).size()));

    FakeStorage storage;
    TestDevice device(&storage, false);
    ZRProjectsFolder archive;
    archive.Init();
    archive.SetClass(merrix::kProjectsFolderType);
    archive.GetName().SetValue("Archives");
    archive.SetDevice(&device);
    // Device, name and instance are set before the project is added, as the add writes straight to
    // the device below Archives.dir.
    archive.SetInstance(-1);
    archive.AddChild(std::move(copy), true);
    EXPECT_EQ(storage.files.count("Archives.dir/P.prj/A.c"), 1u);
    EXPECT_EQ(storage.files.count("Archives.dir/P.prj/P.exe"), 0u);
    // 4 bytes for Run, 6 for 1.2.x and 4 for 2.x: the settings go into the archive along with the
    // sources.
    EXPECT_EQ(storage.files.at("Archives.dir/P.prj/Settings.prj"),
              BytesOf(std::string("Run\0001.2.x\0002.x\0", 14)));
}

TEST(ZRProject, ANameOrPowerUpChangeIsPassedOnAsAContentChange) {
    Install install("Targeted Firmware:1.2.x", {"1_2_x"});
    auto project = MakeProject("P");
    struct Counter : platform::core::Observer {
        void OnUpdate(platform::core::Subject*, platform::core::Message* message) override {
            // Other kinds of updates may arrive as well and are not counted.
            if (ReasonOf(message) == ZRUpdate::ContentChanged)
                ++count;
        }
        int count = 0;
    } counter;
    // Added after MakeProject, so the first naming is not counted. The two changes below give one
    // update each.
    project->AddObserver(&counter);
    project->GetName().SetValue("Q");
    project->GetPowerupMode()->SetValue(1);
    EXPECT_EQ(counter.count, 2);
    // The counter is declared after the project and destroyed before it, so without this the
    // project would be left with a pointer to a dead observer.
    project->RemoveObserver(&counter);
}

} // namespace unit_ZRProjectTest

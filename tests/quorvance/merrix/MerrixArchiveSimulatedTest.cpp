// A drive's archive against a simulated drive through its real storage: a project copied in and
// back, and what the archive lists.
#include "PyrraStorageFixture.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/merrix/MerrixArchiveFolder.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRPyrraDevice.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRProgram.h"
#include "quorvance/merrix/programming/ZRProject.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZRMasterFactory.h"
#include "support/TempDir.h"
#include "support/model/ProjectDb.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace unit_MerrixArchiveSimulatedTest {

namespace {

using namespace pyrratest;
using namespace merrix;

// The drive object as the archive sees it: the root of the file system.
class DriveRoot : public ZRObject {
public:
    // Only the type is set here; the fixture gives the root its instance number, its child folder
    // and its device.
    DriveRoot() { SetClass(kDriveType); }
};

Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

using Contents = std::vector<std::tuple<int32_t, std::string, Bytes>>;

// The project's files with their bytes read from its storage, the settings file included.
Contents ContentsOf(ZRProject& project) {
    // The result keeps the order of the project's children, so a caller comparing two projects
    // sorts both sides first.
    Contents contents;
    for (ZRObject* child : project.GetChildren()) {
        auto* file = dynamic_cast<ZRFile*>(child);
        // Children that are not files are passed over, since they have no contents to compare.
        if (!file)
            continue;
        // The refresh comes before the read, so the bytes compared are the stored ones and not
        // merely what the object held from being filled in memory.
        file->Refresh();
        contents.emplace_back(file->GetClass(), file->GetName().GetValue(), file->GetContents());
    }
    return contents;
}

// Makes a fresh project, fills it from the source and hands it to the parent. The pointer returned
// does not own the project; it holds only while the parent keeps that child.
ZRProject* CopyInto(ZRObject& parent, ZRProject& source) {
    auto copy = std::make_unique<ZRProject>();
    copy->Init();
    // The copy is filled before it is added, so the parent receives a project that already has its
    // name, files and settings.
    copy->Copy(&source, true);
    // Taken before the move, which leaves the unique_ptr null.
    ZRProject* kept = copy.get();
    parent.AddChild(std::move(copy), true);
    return kept;
}

class MerrixArchive : public PyrraLine {
protected:
    void SetUp() override {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything can read it. The order of the versions matters: index 0 is
        // 1.2.x and index 1 is 1.3.x, which the copy test selects by number.
        std::ofstream(install.Path() / "Versions.dat") << "Targeted Firmware:1.2.x,1.3.x";
        // Each listed version has a directory named after it with the dots as underscores: 1.3.x
        // goes with Lib_1_3_x.
        for (const char* lib : {"Lib_1_2_x", "Lib_1_3_x"})
            std::filesystem::create_directories(install.Path() / lib);
        ZRGlobalDataMgr::Instance()->SetInstallDir(install.Path().string());
        PyrraLine::SetUp();
        ZRObject::SetFactory(&factory);
        // The device gets a plain pointer from storage and does not own it, so it is made only
        // after the base SetUp has run.
        device = std::make_unique<ZRPyrraDevice>(storage.get());
        drive.SetInstance(1);
        auto made = std::make_unique<MerrixArchiveFolder>();
        made->Init();
        made->SetClass(kProjectsFolderType);
        made->GetName().SetValue("Archives");
        // The drive owns the folder from the next line on; this pointer is for the tests to reach
        // it.
        archive = made.get();
        drive.AddChild(std::move(made), false);
        drive.DoSetDevice(device.get());
        archive->SetInstance(-1);
    }
    void TearDown() override {
        // The factory is registered as a global pointer to a member of this fixture, so it is
        // cleared before the fixture and its factory are destroyed.
        ZRObject::SetFactory(nullptr);
        PyrraLine::TearDown();
        ZRGlobalDataMgr::Instance()->SetInstallDir({});
    }

    TempDir install;
    ZRMasterFactory factory;
    // Members are destroyed in reverse order, so the drive and the archive it owns go before the
    // device they point to.
    std::unique_ptr<ZRPyrraDevice> device;
    DriveRoot drive;
    MerrixArchiveFolder* archive = nullptr;
};

} // namespace

TEST_F(MerrixArchive, AProjectCopiedIntoTheArchiveAndBackIsTheSameProject) {
    // The folder named Archives is the directory Archives.dir on the drive, and a project in it
    // adds .prj to its own name, so PROJ1 ends up in Archives.dir/PROJ1.prj.
    sim.AddDirectory(kNode, "Archives.dir");
    ProjectDb db;
    auto original = std::make_unique<ZRProject>();
    original->Init();
    original->GetName().SetValue("PROJ1");
    original->Create(&db.device);
    for (auto [type, name, text] : {std::tuple{kSourceFileType, "Main.c", "int main(void) { return 0; }\n"},
                                    std::tuple{kHeaderFileType, "Defs.h", "#define X 1\n"}}) {
        auto file = std::make_unique<ZRFile>();
        file->SetClass(type);
        file->Init();
        file->GetName().SetValue(name);
        // The bytes are assigned through the reference GetContents returns, before the file is
        // added to the project, so the project never takes in an empty file.
        file->GetContents() = BytesOf(text);
        original->AddChild(std::move(file), true);
    }
    // A built program is part of the original so that the test can show it staying behind when the
    // project is copied to the drive.
    auto program = std::make_unique<ZRProgram>();
    program->Init();
    program->GetName().SetValue("PROJ1.exe");
    program->GetContents() = BytesOf("built");
    original->AddChild(std::move(program), true);
    // Both settings are chosen by index but reach the drive as text, each ended by a zero byte.
    // Index 1 gives "Run" here and "1.3.x" below; with the compiler version "2.x" that makes 4 + 6
    // + 4 = 14 bytes in Settings.prj.
    original->GetPowerupMode()->SetValue(1);
    original->GetTargetFirmware()->SetValue(1);

    CopyInto(*archive, *original);
    EXPECT_EQ(sim.File(kNode, "Archives.dir/PROJ1.prj/Main.c"), BytesOf("int main(void) { return 0; }\n"));
    EXPECT_EQ(sim.File(kNode, "Archives.dir/PROJ1.prj/Defs.h"), BytesOf("#define X 1\n"));
    // The archive keeps the sources and the settings current now, not the built program.
    EXPECT_EQ(sim.File(kNode, "Archives.dir/PROJ1.prj/Settings.prj"),
              BytesOf(std::string("Run\0001.3.x\0002.x\0", 14)));
    EXPECT_FALSE(sim.File(kNode, "Archives.dir/PROJ1.prj/PROJ1.exe"));

    // Listed afresh from the drive, then copied back into a project.
    auto listed = std::make_unique<MerrixArchiveFolder>();
    listed->Init();
    listed->SetClass(kProjectsFolderType);
    listed->GetName().SetValue("Archives");
    // Without a parent it has the same path: the drive's root has none.
    MerrixArchiveFolder* again = listed.get();
    // This folder object had no part in the copy, so the children it has after attaching can only
    // have come from the drive.
    again->Attach(device.get(), -1);
    // Fatal on failure, because the next line indexes the first child.
    ASSERT_EQ(again->GetChildren().size(), 1u);
    auto* archived = dynamic_cast<ZRProject*>(again->GetChildren()[0]);
    ASSERT_NE(archived, nullptr);
    EXPECT_EQ(archived->GetPowerupMode()->GetAsString(), "Run");

    auto back = std::make_unique<ZRProject>();
    back->Init();
    // No name is set on the new project, so the PROJ1 checked below has to arrive with the copy.
    // The database device comes in only afterwards, through Create.
    back->Copy(archived, true);
    back->Create(&db.device);
    EXPECT_EQ(back->GetName().GetValue(), "PROJ1");
    for (ZRIndexSelection* selection :
         {back->GetPowerupMode(), back->GetTargetFirmware(), back->GetCompilerVersion()})
        selection->Refresh(false);
    EXPECT_EQ(back->GetPowerupMode()->GetAsString(), "Run");
    EXPECT_EQ(back->GetTargetFirmware()->GetAsString(), "1.3.x");
    // The original still holds PROJ1.exe, so its entry has to be taken out before the two lists
    // can match.
    Contents expected = ContentsOf(*original);
    // What comes back has no built program.
    std::erase_if(expected, [](const auto& file) { return std::get<0>(file) == kProgramType; });
    // The drive lists a directory in its own order.
    Contents got = ContentsOf(*back);
    // Tuples sort by type, then name, then bytes, which puts both lists in the same order whatever
    // order the files were listed in.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    // Copying, listing and reading back must leave no file handle open on the drive.
    EXPECT_EQ(sim.OpenHandles(kNode), 0);
}

TEST_F(MerrixArchive, TheArchiveListsProjectDirectoriesAndSourcesByTheirExactExtension) {
    sim.AddDirectory(kNode, "Archives.dir");
    // This project has no Settings.prj and is still expected in the listing.
    sim.AddDirectory(kNode, "Archives.dir/B.prj");
    sim.PutFile(kNode, "Archives.dir/B.prj/Main.c", BytesOf("x"));
    sim.PutFile(kNode, "Archives.dir/B.prj/Old.C", BytesOf("x"));
    // The names from here on test the match: A.PRJ and LOUD.C differ only in case, NOEXT has no
    // extension, and Settings.prj has the project extension but is a file, not a directory. None
    // of them may be listed.
    sim.AddDirectory(kNode, "Archives.dir/A.PRJ");
    sim.AddDirectory(kNode, "Archives.dir/NOEXT");
    sim.PutFile(kNode, "Archives.dir/Loose.c", BytesOf("c"));
    sim.PutFile(kNode, "Archives.dir/Loose.h", BytesOf("h"));
    sim.PutFile(kNode, "Archives.dir/LOUD.C", BytesOf("C"));
    sim.PutFile(kNode, "Archives.dir/Settings.prj", BytesOf("Run"));
    archive->Attach(device.get(), -1);
    std::vector<std::pair<int32_t, std::string>> listed;
    for (ZRObject* child : archive->GetChildren())
        listed.emplace_back(child->GetClass(), child->GetName().GetValue());
    // A project is listed without its extension, B for B.prj, while source and header files keep
    // theirs.
    EXPECT_EQ(listed, (std::vector<std::pair<int32_t, std::string>>{
                          {kProjectType, "B"}, {kSourceFileType, "Loose.c"}, {kHeaderFileType, "Loose.h"}}));
    auto* project = static_cast<ZRProject*>(archive->GetChildren()[0]);
    // Main.c counts and Old.C does not, so the exact-case rule holds inside a project as well as
    // at the top of the archive.
    EXPECT_EQ(project->GetSourceFiles().size(), 1u);
}

} // namespace unit_MerrixArchiveSimulatedTest

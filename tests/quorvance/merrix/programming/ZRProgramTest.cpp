// Programs of a drive and the folders that list a drive's programs, projects and sources: exchange
// blocks, paths and renames, and which entries of a directory become objects.
#include "quorvance/merrix/programming/ZRProgram.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRFactory.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/merrix/MerrixArchiveFolder.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRProgramsFolder.h"
#include "quorvance/merrix/programming/ZRProjectsFolder.h"
#include "support/ModalScript.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace unit_ZRProgramTest {

namespace {

using namespace merrix;
using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;
using platform::core::IDOK;

// Each import that must be refused expects exactly this text, so the wording is checked along with
// the refusal.
constexpr const char* kCorrupted = "Import file is corrupted. Unable to complete import.";

// Projects as plain folders, sources and headers as files: what a drive's directory lists.
class ListingFactory : public ZRFactory {
public:
    // Types other than these three give null, so such an entry gets no object. The class is set
    // after creation because one C++ class serves both file types, and Listed prints it.
    std::unique_ptr<ZRObject> CreateObject(int32_t type) override {
        std::unique_ptr<ZRObject> made;
        if (type == kProjectType)
            made = std::make_unique<ZRFolder>();
        else if (type == kSourceFileType || type == kHeaderFileType)
            made = std::make_unique<ZRFile>();
        if (made)
            made->SetClass(type);
        return made;
    }
};

// Flattens the children into "class:name" strings in child order, so a single comparison covers
// type, name and order.
Strings Listed(const ZRObject& folder) {
    Strings listed;
    for (ZRObject* child : folder.GetChildren())
        listed.push_back(std::to_string(child->GetClass()) + ":" + child->GetName().GetValue());
    return listed;
}

// Reads the path from the storage, not from the object, to show what was really written. The
// instance is part of the key, so the program must have been created in the storage first.
std::string PathOf(FakeStorage& storage, ZRProgram& program) {
    return storage.strings[{kProgramType, program.GetInstance(), program::kPath}];
}

std::unique_ptr<ZRProgram> MadeProgram(const std::string& name) {
    auto program = std::make_unique<ZRProgram>();
    program->Init();
    program->GetName().SetValue(name);
    return program;
}

} // namespace

TEST(ZRProgram, IsAFileWithThePowerUpModeAndRunCommands) {
    auto program = MadeProgram("MAIN.EXE");
    EXPECT_EQ(program->GetClass(), kProgramType);
    EXPECT_EQ(program->GetVersion(), 1u);
    // Joined as "name=value", the list checks which properties exist, their order and their text
    // at once.
    Strings properties;
    for (ZRAttribute* a : program->GetProperties())
        properties.push_back(a->GetName() + "=" + a->GetAsString());
    EXPECT_EQ(properties, (Strings{"Name=MAIN.EXE", "Powerup Mode=Idle"}));
    for (ZRCommand* command :
         {program->GetRunCommand(), program->GetStopCommand(), program->GetKillCommand()})
        EXPECT_FALSE(command->GetEnabled());
    EXPECT_EQ(program->GetRunCommand()->GetService(), 128);
    EXPECT_EQ(program->GetKillCommand()->GetService(), 130);

    ZRProgramsFolder folder;
    folder.Init();
    EXPECT_EQ(folder.GetClass(), kProgramsFolderType);
    EXPECT_EQ(folder.GetName().GetValue(), "Programs");
    EXPECT_EQ(folder.GetPath(), "Programs.dir");
    // The move leaves program null, so the child is reached through the folder from here on. Its
    // path joins the folder's path and its own name.
    folder.AddChild(std::move(program), false);
    EXPECT_EQ(static_cast<ZRProgram*>(folder.GetChildren()[0])->GetPathAttribute()->GetValue(),
              "Programs.dir/MAIN.EXE");
}

TEST(ZRProgram, TheExecutableTravelsInHexadecimalAndABrokenBlockIsRefused) {
    auto program = MadeProgram("A.EXE");
    // One byte more than an exported line holds, so the export has to wrap. The leading 0x0A shows
    // how a value of one hexadecimal digit is padded.
    Bytes bytes(51, 0x5A);
    bytes[0] = 0x0A;
    // Held in memory only. The export below still writes an empty block, so it does not take its
    // bytes from here.
    program->GetContents() = bytes;
    std::ostringstream out;
    program->Export(out);
    // Nothing stored: the export reads no file and writes an empty block.
    EXPECT_NE(out.str().find("BeginExe:\nEndExe:\n"), std::string::npos) << out.str();

    // The import version is static and so shared by all objects. It is set to 1.0 after the loop
    // so that later imports do not run under 2.0.
    ZRObject::SetImportVersion(2.0f);
    const std::string head = "BeginAttributes:\nEndAttributes:\nBeginChildren:\nEndChildren:\n";
    // In the first case " a" reads as 0x0A, "5a" as 0x5A, and the lone "5" on its own line as
    // 0x05. The refused ones have a wrong opening mark, no closing mark, or an attribute section
    // that is never closed.
    const struct {
        std::string text;
        bool ok;
        Bytes contents;
    } cases[] = {
        {head + "BeginExe:\n a5a\n5\nEndExe:\n", true, {0x0A, 0x5A, 0x05}},
        {head + "BeginExe:\nEndExe:\n", true, {}},
        {head + "BeginFile:\nEndExe:\n", false, {}},
        {head + "BeginExe:\n0a\n", false, {}},
        // The object text itself is broken: the program's block is not read as its own.
        {"BeginAttributes:\nBeginChildren:\nBeginExe:\nEndExe:\n", false, {}},
    };
    for (const auto& c : cases) {
        auto imported = MadeProgram("B.EXE");
        std::istringstream in(c.text);
        ModalScript modals;
        if (!c.ok)
            modals.ExpectMessage(kCorrupted, IDOK);
        EXPECT_EQ(imported->Import(in), c.ok) << c.text;
        // Contents are compared only after a successful import; what a refused one leaves behind
        // is not specified here.
        if (c.ok) {
            EXPECT_EQ(imported->GetContents(), c.contents) << c.text;
        }
    }
    ZRObject::SetImportVersion(1.0f);

    // Stored, the export reads the file: 50 bytes a line, each as "%2x".
    FakeStorage storage;
    TestDevice device{&storage, false};
    // The program has no parent folder, so its file in the storage is just its name, A.EXE.
    program->SetDevice(&device);
    storage.files["A.EXE"] = bytes;
    std::ostringstream stored;
    program->Export(stored);
    const std::string text = stored.str();
    // 10 is the length of "BeginExe:" and its line end, so begin is the first hexadecimal digit
    // position.
    const size_t begin = text.find("BeginExe:\n") + 10;
    EXPECT_EQ(text.substr(begin, 4), " a5a");
    // 50 bytes of two characters fill offsets 0 to 99. Offset 100 is the line end, then come the
    // 51st byte, another line end and the E of EndExe.
    EXPECT_EQ(text.substr(begin + 100, 5), "\n5a\nE");
}

TEST(ZRProgram, ARenameMovesTheFileAndThePath) {
    FakeStorage storage;
    TestDevice device{&storage, false};
    ZRProgramsFolder folder;
    folder.Init();
    // The device must be there before the child is added, because AddChild with true writes the
    // program to the storage at once.
    folder.Attach(&device, -1);
    auto made = MadeProgram("OLD.EXE");
    made->GetContents() = {1, 2, 3};
    // The folder takes ownership below; this pointer stays usable while the folder keeps the
    // program.
    ZRProgram* program = made.get();
    folder.AddChild(std::move(made), true);
    ASSERT_GT(program->GetInstance(), 0);
    EXPECT_EQ(storage.files["Programs.dir/OLD.EXE"], (Bytes{1, 2, 3}));
    EXPECT_EQ(PathOf(storage, *program), "Programs.dir/OLD.EXE");

    // Setting the name is enough: the stored file moves and the stored path follows without a
    // separate save.
    program->GetName().SetValue("NEW.EXE");
    // Uses count because indexing would create the very entry whose absence is checked.
    EXPECT_FALSE(storage.files.count("Programs.dir/OLD.EXE"));
    EXPECT_EQ(storage.files["Programs.dir/NEW.EXE"], (Bytes{1, 2, 3}));
    EXPECT_EQ(PathOf(storage, *program), "Programs.dir/NEW.EXE");

    storage.FailNext(ZRError(-5, "locked"), "Rename");
    ModalScript modals;
    modals.ExpectMessage("Error renaming the program Programs.dir/NEW.EXE to Programs.dir/X.EXE.\nlocked",
                         IDOK);
    program->GetName().SetValue("X.EXE");
    // The object keeps the new name even though the storage refused the rename.
    EXPECT_EQ(program->GetName().GetValue(), "X.EXE");
}

TEST(ZRProjectsFolder, ListsProjectsThenSourcesAndHeadersOfItsDirectory) {
    ListingFactory factory;
    // The factory is a local reached through a shared static pointer, so it is unset before this
    // test returns.
    ZRObject::SetFactory(&factory);
    FakeStorage storage;
    TestDevice device{&storage, false};
    // Only A.prj qualifies as a project: OLD has no extension, B.PRJ differs in case, and
    // Settings.prj below is a file, not a directory. MAIN.C is likewise left out for its capital
    // extension, and NOTES.TXT is neither source nor header.
    storage.dirs = {"Archives.dir", "Archives.dir/A.prj", "Archives.dir/OLD", "Archives.dir/B.PRJ"};
    for (const char* file : {"MAIN.C", "X.c", "DEFS.h", "NOTES.TXT", "Settings.prj"})
        storage.files[std::string("Archives.dir/") + file] = {};
    // In the storage's listing order (sorted here), projects first.
    const Strings expected{"-199:A", "-197:DEFS.h", "-198:X.c"};

    MerrixArchiveFolder archive;
    archive.Init();
    // The name comes before Attach, which reads the directory built from it, Archives.dir.
    archive.GetName().SetValue("Archives");
    archive.Attach(&device, -1);
    EXPECT_EQ(Listed(archive), expected);

    ZRProjectsFolder projects;
    projects.Init();
    EXPECT_EQ(projects.GetClass(), kProjectsFolderBuildType);
    projects.GetName().SetValue("Archives");
    projects.Attach(&device, -1);
    EXPECT_EQ(Listed(projects), expected);

    // The failure hits the directory read inside Attach, which reports it in a message and leaves
    // the folder without children.
    storage.FailNext(ZRError(-3, "gone"), "GetDirList");
    ModalScript modals;
    modals.ExpectMessage("Error reading the project directory Archives.dir in the drive.\ngone", IDOK);
    ZRProjectsFolder failed;
    failed.Init();
    failed.GetName().SetValue("Archives");
    failed.Attach(&device, -1);
    EXPECT_TRUE(failed.GetChildren().empty());
    ZRObject::SetFactory(nullptr);
}

} // namespace unit_ZRProgramTest

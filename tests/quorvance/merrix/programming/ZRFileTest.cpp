// Files of a Merrix drive's file system or of a project: name rules, the exchange-file block,
// transfer steps, the contents through the storage's file operations on line and in a saved
// project, copies, the working copy on disk and the 8.3 name question.
#include "quorvance/merrix/programming/ZRFile.h"
#include "kitbase/model/ZRCopyRun.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRProgress.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRStringEntry.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SystemError.h"
#include "platform/ui/Dialog.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRFolder.h"
#include "quorvance/shell/ZRMasterFactory.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/model/FakeStorage.h"
#include "support/model/ProjectDb.h"
#include "support/model/TestDevice.h"
#include "support/ui/UiTestApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace unit_ZRFileTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using Bytes = ZRStorage::Bytes;

const char* const kCorrupted = "Import file is corrupted. Unable to complete import.";

// The class is set before Init and the name after it. No device is given here, so nothing reaches
// a storage until a test attaches the file or adds it to an attached folder.
std::unique_ptr<ZRFile> MakeFile(int32_t type, const std::string& name, Bytes contents = {}) {
    auto file = std::make_unique<ZRFile>();
    file->SetClass(type);
    file->Init();
    file->GetName().SetValue(name);
    file->GetContents() = std::move(contents);
    return file;
}

std::unique_ptr<ZRFolder> MakeFolder(const std::string& name, int32_t type = -200,
                                     const char* extension = "dir") {
    auto folder = std::make_unique<ZRFolder>();
    folder->SetClass(type);
    folder->SetExtension(extension);
    folder->Init();
    folder->GetName().SetValue(name);
    return folder;
}

// The parent takes ownership, so the plain pointer is read before the move; it stays good only as
// long as the parent keeps the child.
template <class T> T* Add(ZRObject& parent, std::unique_ptr<T> child) {
    T* kept = child.get();
    parent.AddChild(std::move(child), false);
    return kept;
}

Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The exchange-file text of a file named N with the given block.
std::string ExchangeText(const std::string& block) {
    return "BeginAttributes:\n2:N\nEndAttributes:\nBeginChildren:\nEndChildren:\n" + block;
}

// The import version is one value shared by all objects and decides how a block's lines are read:
// as text at 1.1, as hexadecimal at 1.2. The guard ends by setting 1.0, not the value it found, so
// guards are not to be nested.
class ImportVersion {
public:
    explicit ImportVersion(float version) { ZRObject::SetImportVersion(version); }
    ~ImportVersion() { ZRObject::SetImportVersion(1.0f); }
};

// A drive's file system that can tell a file's size, and whose next read may stop part way.
class DriveFiles : public FakeStorage {
public:
    bool GetFileSize(const std::string& path, uint32_t& size) override {
        ++sizeCalls;
        auto it = files.find(path);
        if (it == files.end())
            return false;
        size = static_cast<uint32_t>(it->second.size());
        return true;
    }
    // A stopped read differs from a failed one: it returns false without throwing a ZRError and
    // leaves three 0xEE bytes in the buffer, so a caller that ignored the result would be caught
    // holding them. The flag clears itself, so the next read goes through.
    bool ReadFile(const std::string& path, Bytes& contents) override {
        if (!stopNextRead)
            return FakeStorage::ReadFile(path, contents);
        stopNextRead = false;
        contents.assign(3, 0xEE); // what arrived before the cancel
        return false;
    }
    int sizeCalls = 0;
    bool stopNextRead = false;
};

// The factory is a member, so it outlives the registration: the destructor body clears the shared
// pointer before the member is destroyed.
class FactoryInUse {
public:
    FactoryInUse() { ZRObject::SetFactory(&m_Factory); }
    ~FactoryInUse() { ZRObject::SetFactory(nullptr); }

private:
    ZRMasterFactory m_Factory;
};

} // namespace

// The file's class decides what counts towards the limit of 8. ABCDEFGH.h is refused as a source
// file and taken as a header file. For a generic file the extension counts too: MAKEFILE has 8
// characters and passes, README.TXT has 10 and fails. Uniqueness is judged among files of the same
// class.
TEST(ZRFile, TheNameRuleFollowsTheKindOfFile) {
    const struct {
        int32_t type;
        const char* name;
        const char* refusal; // null: taken
    } cases[] = {
        {merrix::kSourceFileType, "MAIN.c", nullptr},
        {merrix::kSourceFileType, "LONGNAME1.c", "Name: Cannot be more than 8 characters"},
        {merrix::kSourceFileType, "ABCDEFGH.h", "Name: Cannot be more than 8 characters"},
        {merrix::kSourceFileType, ".c", "Name: Cannot be less than 1 characters"},
        {merrix::kHeaderFileType, "ABCDEFGH.h", nullptr},
        {merrix::kFileType, "SETTINGS.prj", nullptr},
        {merrix::kGenericFolderFileType, "MAKEFILE", nullptr},
        {merrix::kGenericFolderFileType, "README.TXT", "Name: Cannot be more than 8 characters"},
        {merrix::kPlainFileType, "AVERYLONGNAME.XYZ", nullptr},
        {merrix::kSourceFileType, "A B.c", "Name: Spaces and the following characters are not allowed"},
        {merrix::kSourceFileType, "OTHER.c", "Name: Must be unique"},
        {merrix::kHeaderFileType, "OTHER.c", nullptr}, // the sibling is of another kind
    };
    for (const auto& c : cases) {
        auto folder = MakeFolder("P");
        Add(*folder, MakeFile(merrix::kSourceFileType, "OTHER.c"));
        ZRFile* file = Add(*folder, MakeFile(c.type, "X"));
        ModalScript script;
        if (c.refusal)
            script.ExpectMessage(c.refusal, IDOK);
        EXPECT_EQ(file->GetName().Validate(c.name), c.refusal == nullptr) << c.type << " " << c.name;
    }
}

TEST(ZRFile, ExportWritesTheBytesInHexLinesOfFiftyAndImportTakesThemBack) {
    Bytes long120(120);
    for (size_t i = 0; i < long120.size(); ++i)
        long120[i] = static_cast<uint8_t>(i * 7);
    // Each byte takes two characters and a line holds fifty bytes: 120 bytes give lines of 100,
    // 100 and 40, three bytes give 6, and an empty file gives no line between the markers.
    const struct {
        Bytes contents;
        std::vector<size_t> lineLengths;
    } cases[] = {{{0x00, 0x0A, 0xFF}, {6}}, {long120, {100, 100, 40}}, {{}, {}}};
    for (const auto& c : cases) {
        auto file = MakeFile(merrix::kSourceFileType, "N", c.contents);
        std::ostringstream out;
        file->Export(out);
        std::istringstream text(out.str());
        std::string line;
        while (std::getline(text, line) && line != "BeginFile:") {
        }
        std::vector<size_t> lengths;
        while (std::getline(text, line) && line != "EndFile:")
            lengths.push_back(line.size());
        EXPECT_EQ(lengths, c.lineLengths);

        ImportVersion version(1.2f);
        // The target starts with another name and a stray byte 9, so the empty case passes only if
        // Import clears what was there.
        auto back = MakeFile(merrix::kSourceFileType, "X", {9});
        std::istringstream in(out.str());
        EXPECT_TRUE(back->Import(in));
        EXPECT_EQ(back->GetContents(), c.contents);
        EXPECT_EQ(back->GetName().GetValue(), "N");
    }
    // Padding is a space, not a zero, and digits are lower case: 0x00 is " 0", 0x0A is " a" and
    // 0xFF is "ff", which join to " 0 aff".
    std::ostringstream three;
    MakeFile(merrix::kSourceFileType, "N", {0x00, 0x0A, 0xFF})->Export(three);
    EXPECT_EQ(three.str(), ExchangeText("BeginFile:\n 0 aff\nEndFile:\n"));
}

// At 1.1 each line between the markers is taken as it stands and given its newline back, so abc
// and de become seven bytes, the last of them a newline.
TEST(ZRFile, OlderExchangeFilesHoldTheBytesAsTextLines) {
    ImportVersion version(1.1f);
    auto file = MakeFile(merrix::kSourceFileType, "X");
    std::istringstream in(ExchangeText("BeginFile:\nabc\nde\nEndFile:\n"));
    EXPECT_TRUE(file->Import(in));
    EXPECT_EQ(file->GetContents(), BytesOf("abc\nde\n"));
}

// Import reports the damage itself and then returns false. In " 1zz" a good pair comes before the
// bad one, so an early success does not hide a later fault. In " 1  " the second pair is two
// spaces: a space pads a digit but is no value on its own.
TEST(ZRFile, ADamagedBlockFailsTheImportWithOneMessage) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"object part", "BeginAttributes:\n2:N\nBeginFile:\n 1\nEndFile:\n"},
        {"no BeginFile", ExchangeText(" 1 2\nEndFile:\n")},
        {"no EndFile", ExchangeText("BeginFile:\n 1 2\n")},
        {"not hexadecimal", ExchangeText("BeginFile:\n 1zz\nEndFile:\n")},
        {"blank pair", ExchangeText("BeginFile:\n 1  \nEndFile:\n")},
    };
    ImportVersion version(1.2f);
    for (const auto& c : cases) {
        auto file = MakeFile(merrix::kSourceFileType, "X");
        ModalScript script;
        script.ExpectMessage(kCorrupted, IDOK);
        std::istringstream in(c.text);
        EXPECT_FALSE(file->Import(in)) << c.what;
    }
}

// The expected numbers follow 7 plus the whole chunks of 230: 229 bytes still give 7, 230 give 8,
// and 1000 give 7 + 4 = 11.
TEST(ZRFile, TransferStepsCountTheBytesIn230ByteChunks) {
    for (auto [bytes, steps] : {std::pair{0, 7}, {229, 7}, {230, 8}, {1000, 11}}) {
        auto file = MakeFile(merrix::kSourceFileType, "A.c", Bytes(bytes));
        int32_t count = -1;
        EXPECT_TRUE(file->GetTransCount(count));
        EXPECT_EQ(count, steps) << bytes;
    }
    // On line the drive tells the size; nothing is read.
    DriveFiles storage;
    TestDevice device(&storage, false);
    // Memory holds 5 bytes and the drive 1000, so a count of 11 can only come from the drive's
    // size; the 5 bytes would give 7.
    auto file = MakeFile(merrix::kSourceFileType, "A.c", Bytes(5));
    file->Attach(&device, -1);
    storage.files["A.c"] = Bytes(1000);
    int32_t count = -1;
    EXPECT_TRUE(file->GetTransCount(count));
    EXPECT_EQ(count, 11);
    EXPECT_EQ(storage.Calls("ReadFile"), 0);
    storage.files.clear();
    EXPECT_FALSE(file->GetTransCount(count));
    EXPECT_EQ(storage.sizeCalls, 2);
}

TEST(ZRFile, OnLineTheContentsTravelThroughTheDrivesFileSystem) {
    DriveFiles storage;
    TestDevice device(&storage, false);
    auto folder = MakeFolder("Files");
    folder->Attach(&device, -1);
    // Adding to an attached folder writes the file at once under the folder's path. No object
    // record is made for it, as the empty objects list shows.
    ZRFile* file = Add(*folder, MakeFile(merrix::kGenericFolderFileType, "A.TXT", {1, 2}));
    EXPECT_EQ(storage.files.at("Files.dir/A.TXT"), (Bytes{1, 2}));
    EXPECT_TRUE(storage.objects.empty());

    file->GetContents() = {3};
    file->SaveAll();
    EXPECT_EQ(storage.files.at("Files.dir/A.TXT"), Bytes{3});
    storage.files["Files.dir/A.TXT"] = {4, 5};
    file->Refresh();
    EXPECT_EQ(file->GetContents(), (Bytes{4, 5}));

    // A read that stopped part way leaves the contents as they were; so does a missing file.
    storage.stopNextRead = true;
    file->Refresh();
    EXPECT_EQ(file->GetContents(), (Bytes{4, 5}));
    storage.files.clear();
    file->Refresh();
    EXPECT_EQ(file->GetContents(), (Bytes{4, 5}));

    ModalScript script;
    storage.files["Files.dir/A.TXT"] = {6};
    storage.FailNext(ZRError(0, "File system error"), "ReadFile");
    script.ExpectMessage("Error trying to read the file Files.dir/A.TXT.\nFile system error", IDOK);
    file->Refresh();
    EXPECT_EQ(file->GetContents(), (Bytes{4, 5}));
    storage.FailNext(ZRError(0, "Can not allocate"), "WriteFile");
    script.ExpectMessage("Error trying to write the file Files.dir/B.TXT.\nCan not allocate", IDOK);
    // The failed write is reported during the add, yet B.TXT stays a child of the folder; its
    // removal further down relies on that.
    Add(*folder, MakeFile(merrix::kGenericFolderFileType, "B.TXT", {7}));
    EXPECT_EQ(storage.files.count("Files.dir/B.TXT"), 0u);

    std::unique_ptr<ZRObject> removed = file->Remove();
    EXPECT_EQ(storage.files.count("Files.dir/A.TXT"), 0u);
    // The counter is cleared because removing A.TXT has already asked the drive for a delete.
    // B.TXT is now the first child, and its removal must ask for none.
    storage.ResetCalls();
    std::unique_ptr<ZRObject> missing = folder->GetChildren().front()->Remove();
    EXPECT_EQ(storage.Calls("RemoveFile"), 0); // B.TXT never reached the drive
}

TEST(ZRFile, ACopyTakesTheSourcesStoredBytesAndFailsWhenItCannotReadThemWhole) {
    DriveFiles storage;
    TestDevice device(&storage, false);
    auto source = MakeFile(merrix::kGenericFolderFileType, "A.TXT", {1});
    source->Attach(&device, -1);
    storage.files["A.TXT"] = {2, 3};
    auto copy = MakeFile(merrix::kGenericFolderFileType, "B.TXT", {9});
    // Memory holds 1 and the drive 2, 3; the copy ends with 2, 3, so Copy takes the bytes from the
    // source's storage. The name comes along too, replacing B.TXT.
    copy->Copy(source.get(), true);
    EXPECT_EQ(copy->GetContents(), (Bytes{2, 3}));
    EXPECT_EQ(copy->GetName().GetValue(), "A.TXT");

    {
        // The failure is read from the run, so the run has to exist before Copy starts and be
        // asked before it ends. The half-read bytes must not become the contents.
        ZRCopyRun run;
        storage.stopNextRead = true;
        auto partial = MakeFile(merrix::kGenericFolderFileType, "C.TXT");
        partial->Copy(source.get(), true);
        EXPECT_TRUE(run.HasFailed());
        EXPECT_NE(partial->GetContents(), Bytes(3, 0xEE));
    }
    // ZRProgress is one object for the whole program, so a cancelled state left here would be seen
    // by later tests.
    ZRProgress::Instance()->SetCancelled(false);
}

TEST(ZRFile, AFolderOfFilesComesBackWithItsContentsFromASavedProject) {
    FactoryInUse factory;
    TempDir saved;
    const std::string path = saved.File("files.qdb");
    ProjectDb project;
    int32_t instance = 0;
    {
        auto folder = MakeFolder("Files", merrix::kProjectsFolderBuildType);
        folder->Create(&project.device);
        Add(*folder, MakeFile(merrix::kGenericFolderFileType, "A.TXT", BytesOf("alpha")));
        Add(*folder, MakeFile(merrix::kSourceFileType, "MAIN.c", {0, 1, 2, 255}));
        // Renamed once it is stored, so the project has to move the contents along: OLD.h must be
        // gone and NEW.h must hold the bytes.
        ZRFile* renamed = Add(*folder, MakeFile(merrix::kHeaderFileType, "OLD.h", BytesOf("#define X")));
        renamed->GetName().SetValue("NEW.h");
        // The instance number is the key for finding the folder again, so it is kept before the
        // folder is destroyed at the end of the block, ahead of closing the database.
        instance = folder->GetInstance();
        project.db->SaveDBAs(path);
    }
    project.db->Close();
    project.db->OpenDB(path);
    EXPECT_FALSE(project.db->FileExists("Files.dir/OLD.h"));

    auto folder = MakeFolder("Files", merrix::kProjectsFolderBuildType);
    folder->Attach(&project.device, instance);
    std::vector<std::tuple<int32_t, std::string, Bytes>> back;
    for (ZRObject* child : folder->GetChildren()) {
        auto* file = dynamic_cast<ZRFile*>(child);
        ASSERT_NE(file, nullptr);
        file->Refresh();
        back.emplace_back(file->GetClass(), file->GetName().GetValue(), file->GetContents());
    }
    // The comparison includes the order of adding and each file's class: source and header files
    // come back as their own kinds.
    EXPECT_EQ(back, (std::vector<std::tuple<int32_t, std::string, Bytes>>{
                        {merrix::kGenericFolderFileType, "A.TXT", BytesOf("alpha")},
                        {merrix::kSourceFileType, "MAIN.c", {0, 1, 2, 255}},
                        {merrix::kHeaderFileType, "NEW.h", BytesOf("#define X")}}));
}

TEST(ZRFile, TheWorkingCopyGoesToTheProjectsDirectoryOnDiskAndBack) {
    ProjectDb project;
    auto projectFolder = MakeFolder("PROJ1", merrix::kProjectType, "prj");
    projectFolder->Create(&project.device);
    ZRFile* file = Add(*projectFolder, MakeFile(merrix::kSourceFileType, "MAIN.c", BytesOf("int x;")));
    std::string disk = file->GetPath();
    project.db->FormatPath(disk);

    EXPECT_TRUE(file->CreateTempFile());
    // The working copy gains a final newline that the stored "int x;" lacks. The text written next
    // plays the part of an outside edit, and SaveTempFile takes it over as it stands.
    EXPECT_EQ(platform::core::FileSystem::ReadAll(disk), BytesOf("int x;\n"));
    platform::core::FileSystem::WriteAll(disk, BytesOf("int y;\n"));
    EXPECT_TRUE(file->SaveTempFile());
    EXPECT_EQ(file->GetContents(), BytesOf("int y;\n"));

    // Only a project database keeps working copies.
    FakeStorage drive;
    TestDevice online(&drive, false);
    auto other = MakeFile(merrix::kSourceFileType, "B.c");
    EXPECT_FALSE(other->CreateTempFile());
    other->Attach(&online, -1);
    EXPECT_FALSE(other->CreateTempFile());
    EXPECT_FALSE(other->SaveTempFile());

    // Disk files are read and written whole; a missing one is the platform's error.
    TempDir dir;
    file->GetContents() = {0, 13, 10, 255};
    EXPECT_TRUE(file->WriteToDisk(dir.File("out.bin")));
    EXPECT_TRUE(other->ReadFromDisk(dir.File("out.bin")));
    EXPECT_EQ(other->GetContents(), (Bytes{0, 13, 10, 255}));
    EXPECT_THROW(other->ReadFromDisk(dir.File("missing.bin")), platform::core::SystemError);
}

TEST(ZRFile, ValidateNameKeepsAn83NameAndAsksForAnotherOtherwise) {
    TestApp();
    ZRFile file;
    file.Init();
    // The name is passed by reference and may be completed: MAKEFILE, with no extension, gets a
    // closing dot, while README.TXT is left alone.
    for (auto [given, kept] : {std::pair{"README.TXT", "README.TXT"}, {"MAKEFILE", "MAKEFILE."}}) {
        std::string name = given;
        EXPECT_TRUE(file.ValidateName(name));
        EXPECT_EQ(name, kept);
    }
    using platform::ui::Dialog;
    using platform::ui::PressDialogButton;
    const char* const refusal =
        "File name not valid. File name must be 8 characters and a 3 character extension.";
    ModalScript script;
    // ValidateName asks again until a name fits or the user cancels. LONGNAME9.C has nine
    // characters before the dot; MAIN.CPPX has four in its extension, so the refusal comes a
    // second time; MAIN.CPP ends it.
    script.ExpectMessage(refusal, IDOK);
    script.Expect(platform::core::ModalKind::Dialog, "File Properties",
                  PressDialogButton(IDOK, [](Dialog& d) {
                      EXPECT_EQ(d.GetItemText(ZRStringEntry::IDC_VALUE), "LONGNAME9.C");
                      d.SetItemText(ZRStringEntry::IDC_VALUE, "MAIN.CPPX");
                  }));
    script.ExpectMessage(refusal, IDOK);
    script.Expect(
        platform::core::ModalKind::Dialog, "File Properties",
        PressDialogButton(IDOK, [](Dialog& d) { d.SetItemText(ZRStringEntry::IDC_VALUE, "MAIN.CPP"); }));
    std::string name = "LONGNAME9.C";
    EXPECT_TRUE(file.ValidateName(name));
    EXPECT_EQ(name, "MAIN.CPP");

    script.ExpectMessage(refusal, IDOK);
    script.Expect(platform::core::ModalKind::Dialog, "File Properties", PressDialogButton(IDCANCEL));
    // Cancel ends the asking with false, and the caller's string keeps the name it came with.
    name = "TOOLONGNAME";
    EXPECT_FALSE(file.ValidateName(name));
    EXPECT_EQ(name, "TOOLONGNAME");
}

} // namespace unit_ZRFileTest

// Folders of a Merrix drive's file system or of a project: their paths, and what creating,
// renaming, listing, moving and removing them does to the directories of their storage.
#include "quorvance/merrix/programming/ZRFolder.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/shell/ZRMasterFactory.h"
#include "support/ModalScript.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace unit_ZRFolderTest {

namespace {

using platform::core::IDOK;
using Strings = std::vector<std::string>;

// A root of the tree with the path its subclass would give (a drive on line: empty).
class Root : public ZRObject {
public:
    explicit Root(std::string path = {}) : m_Path(std::move(path)) {}
    std::string GetPath() override { return m_Path; }

private:
    std::string m_Path;
};

template <class T> std::unique_ptr<T> Named(const std::string& name, const std::string& extension = "dir") {
    auto object = std::make_unique<T>();
    object->Init();
    // The branch has to be if constexpr: for a ZRFile it is dropped at compile time, so only
    // folders need a SetExtension.
    if constexpr (std::is_same_v<T, ZRFolder>)
        object->SetExtension(extension);
    object->GetName().SetValue(name);
    return object;
}

template <class T> T* Add(ZRObject& parent, std::unique_ptr<T> child) {
    T* kept = child.get();
    parent.AddChild(std::move(child), false);
    return kept;
}

Strings Names(const ZRObject& parent) {
    Strings names;
    for (ZRObject* child : parent.GetChildren())
        names.push_back(child->GetName().GetValue());
    return names;
}

// A drive's storage on line (no object records for folders and files) and the program's factory.
class FolderOnLine : public testing::Test {
protected:
    FolderOnLine() { ZRObject::SetFactory(&factory); }
    ~FolderOnLine() override { ZRObject::SetFactory(nullptr); }

    // A folder below the root, attached as the drive's folders are (no object of its own).
    ZRFolder* AttachedFolder(const std::string& name) {
        // The folder joins the root before it is attached, so its path is settled when Attach
        // lists the directory. That listing is a storage call too, and clearing the counters
        // leaves the test with its own calls.
        ZRFolder* folder = Add(root, Named<ZRFolder>(name));
        folder->Attach(&device, -1);
        storage.ResetCalls();
        return folder;
    }

    ZRMasterFactory factory;
    FakeStorage storage;
    TestDevice device{&storage, false};
    // Members are destroyed in reverse order: root is declared last so that its folders go while
    // the device and the storage they were attached to still exist.
    Root root;
};

} // namespace

// An empty parent path adds no slash, so Files under it is Files.dir, while the parent path P
// gives P/PROJ1.prj.
TEST(ZRFolder, PathIsTheParentsPathTheNameAndTheExtension) {
    const struct {
        const char* parentPath; // null: no parent
        const char* name;
        const char* extension;
        const char* path;
    } cases[] = {
        {"", "Files", "dir", "Files.dir"},
        {"P", "PROJ1", "prj", "P/PROJ1.prj"},
        {"Drive.dir", "Programs", "dir", "Drive.dir/Programs.dir"},
        {nullptr, "Files", "dir", "Files.dir"},
    };
    for (const auto& c : cases) {
        Root root(c.parentPath ? c.parentPath : "");
        std::unique_ptr<ZRFolder> owned = Named<ZRFolder>(c.name, c.extension);
        // Without a parent, owned keeps the folder; with one, the folder is moved into the root
        // and owned ends up empty. The plain pointer serves both cases from here on.
        ZRFolder* folder = c.parentPath ? Add(root, std::move(owned)) : owned.get();
        EXPECT_EQ(folder->GetPath(), c.path) << c.name;
        // A file carries its own extension.
        ZRFile* file = Add(*folder, Named<ZRFile>("MAIN.C"));
        EXPECT_EQ(file->GetPath(), std::string(c.path) + "/MAIN.C");
    }
    EXPECT_EQ(Named<ZRFile>("MAIN.C")->GetPath(), "MAIN.C");
    ZRFolder plain;
    EXPECT_EQ(plain.GetClass(), -200);
    EXPECT_EQ(plain.GetExtension(), "dir");
}

// A refusal, where AddDir fails without an error, stops the creation: neither folder nor file gets
// a record, and no bytes are written. An error is shown to the user and the creation goes on. The
// file was added before Create, which passes the creation down to it.
TEST(ZRFolder, CreationNeedsTheDirectoryUnlessTheStorageRefusedWithAnError) {
    enum class AddDir { Made, Refused, Error };
    for (AddDir outcome : {AddDir::Made, AddDir::Refused, AddDir::Error}) {
        FakeStorage storage; // off line: objects have records
        TestDevice device(&storage, true);
        auto folder = Named<ZRFolder>("Files");
        ZRFile* file = Add(*folder, Named<ZRFile>("A.TXT"));
        file->GetContents() = {1, 2, 3};
        ModalScript script;
        if (outcome == AddDir::Refused)
            storage.RefuseNext("AddDir");
        if (outcome == AddDir::Error) {
            storage.FailNext(ZRError(0, "Disk full"), "AddDir");
            script.ExpectMessage("Error creating the directory Files.dir.\nDisk full", IDOK);
        }
        folder->Create(&device);
        const bool created = outcome != AddDir::Refused;
        EXPECT_EQ(folder->GetInstance() > 0, created);
        EXPECT_EQ(file->GetInstance() > 0, created);
        EXPECT_EQ(storage.files.count("Files.dir/A.TXT"), created ? 1u : 0u);
        EXPECT_EQ(storage.objects.size(), created ? 2u : 0u);
    }
}

TEST_F(FolderOnLine, ANameChangeRenamesTheDirectoryOrFileInTheStorage) {
    ZRFolder* folder = AttachedFolder("OLD");
    ZRFile* file = Add(*folder, Named<ZRFile>("A.C")); // written into the drive
    storage.files["OLD.dir/A.C"] = {7};

    // Renaming the folder moves what lies under it, so OLD.dir/A.C turns up as NEW.dir/A.C. The
    // two storage calls counted below are the folder's rename and the file's own.
    folder->GetName().SetValue("NEW");
    EXPECT_EQ(storage.files.count("NEW.dir/A.C"), 1u);
    EXPECT_EQ(folder->GetPrevName(), "NEW");
    file->GetName().SetValue("B.C");
    EXPECT_EQ(storage.files.count("NEW.dir/B.C"), 1u);
    EXPECT_EQ(storage.Calls("Rename"), 2);

    // A name announced again unchanged: the folder still asks the storage, the file does not.
    folder->GetName().Notify(ZRUpdate::ValueChanged);
    file->GetName().Notify(ZRUpdate::ValueChanged);
    EXPECT_EQ(storage.Calls("Rename"), 3);

    ModalScript script;
    storage.FailNext(ZRError(0, "Access denied"), "Rename");
    script.ExpectMessage("Error renaming the directory NEW.dir to X.dir.\nAccess denied", IDOK);
    // A refused rename is reported but not undone in the tree: the previous name moves on to X,
    // and the file's next message therefore starts from X.dir.
    folder->GetName().SetValue("X");
    EXPECT_EQ(folder->GetPrevName(), "X");
    storage.FailNext(ZRError(0, "Access denied"), "Rename");
    script.ExpectMessage("Error renaming the file X.dir/B.C to X.dir/C.C.\nAccess denied", IDOK);
    file->GetName().SetValue("C.C");
    EXPECT_EQ(file->GetPrevName(), "C.C");
}

// The listing is flat: Files.dir/SUB/X.C lies a level deeper, and neither SUB nor X.C becomes a
// child.
TEST_F(FolderOnLine, OnLineAFolderListsItsFilesAsGenericFilesWithoutReadingThem) {
    const struct {
        const char* what;
        std::map<std::string, ZRStorage::Bytes> files;
        Strings dirs;
        Strings children;
    } cases[] = {
        {"two files, one sub-directory",
         {{"Files.dir/B.TXT", {1}}, {"Files.dir/A.C", {2, 3}}, {"Files.dir/SUB/X.C", {4}}},
         {},
         {"A.C", "B.TXT"}},
        {"empty", {}, {"Files.dir"}, {}},
    };
    for (const auto& c : cases) {
        storage.files = c.files;
        storage.dirs = {c.dirs.begin(), c.dirs.end()};
        auto folder = Named<ZRFolder>("Files");
        ZRFolder* kept = Add(root, std::move(folder));
        kept->Attach(&device, -1);
        EXPECT_EQ(Names(*kept), c.children) << c.what;
        for (ZRObject* child : kept->GetChildren()) {
            EXPECT_EQ(child->GetClass(), merrix::kGenericFolderFileType);
            EXPECT_EQ(child->GetInstance(), -1);
            EXPECT_TRUE(static_cast<ZRFile*>(child)->GetContents().empty());
        }
        EXPECT_EQ(storage.Calls("GetDirList"), 1) << c.what;
        // The total equals the single GetDirList, so the storage was not asked file by file. The
        // counters are cleared at the end of the round because these numbers are per case.
        EXPECT_EQ(storage.Calls(), 1) << c.what;
        // Both cases use a folder named Files, so the first is taken out of the root before the
        // second is added; gone keeps it until the round ends.
        std::unique_ptr<ZRObject> gone = root.RemoveChild(kept);
        storage.ResetCalls();
    }

    ModalScript script;
    storage.FailNext(ZRError(0, "File system error"), "GetDirList");
    script.ExpectMessage("Error reading the project directory Files.dir in the drive.\nFile system error",
                         IDOK);
    // A failed listing is reported once and leaves the folder in the tree without children.
    ZRFolder* failed = Add(root, Named<ZRFolder>("Files"));
    failed->Attach(&device, -1);
    EXPECT_TRUE(failed->GetChildren().empty());
}

TEST_F(FolderOnLine, MovingAChildMovesItsPathAndRemovingAFolderRemovesItsDirectory) {
    ZRFolder* from = AttachedFolder("FROM");
    ZRFolder* to = AttachedFolder("TO");
    ZRFile* file = Add(*from, Named<ZRFile>("A.C"));
    ZRFolder* sub = Add(*from, Named<ZRFolder>("SUB"));
    storage.files = {{"FROM.dir/A.C", {1}}, {"FROM.dir/SUB.dir/B.C", {2}}};

    // Moving SUB takes the file inside it along, so B.C ends under TO.dir/SUB.dir.
    to->MoveChild(file);
    to->MoveChild(sub);
    EXPECT_EQ(file->GetParent(), to);
    EXPECT_EQ(storage.files,
              (std::map<std::string, ZRStorage::Bytes>{{"TO.dir/A.C", {1}}, {"TO.dir/SUB.dir/B.C", {2}}}));

    ModalScript script;
    storage.FailNext(ZRError(0, "Busy"), "Rename");
    script.ExpectMessage("Error renaming the directory TO.dir/A.C to FROM.dir/A.C.\nBusy", IDOK);
    // As with a rename, the storage's error is shown and the tree moves on: the file's parent is
    // the new folder although its bytes were not moved.
    from->MoveChild(file);
    EXPECT_EQ(file->GetParent(), from);

    // Children go before their folder.
    storage.ResetCalls();
    // The error meets the first RemoveDir, which is SUB's. Removal goes on after the message, so
    // TO.dir is asked for as well and the count is two.
    storage.FailNext(ZRError(0, "Directory not empty"), "RemoveDir");
    script.ExpectMessage("Error trying to delete the directory TO.dir/SUB.dir.\nDirectory not empty", IDOK);
    std::unique_ptr<ZRObject> removed = to->Remove();
    EXPECT_EQ(removed.get(), to);
    EXPECT_EQ(storage.Calls("RemoveDir"), 2);
    EXPECT_EQ(storage.files.count("TO.dir/SUB.dir/B.C"), 0u);

    storage.files = {{"FROM.dir/A.C", {1}}};
    storage.FailNext(ZRError(0, "Locked"), "RemoveFile");
    script.ExpectMessage("Error trying to delete the file FROM.dir/A.C.\nLocked", IDOK);
    // A file the storage fails to delete does not hold the folder back either: after the message
    // the root has no children left and the storage holds no file.
    std::unique_ptr<ZRObject> also = from->Remove();
    EXPECT_TRUE(root.GetChildren().empty());
    EXPECT_TRUE(storage.files.empty());
}

} // namespace unit_ZRFolderTest

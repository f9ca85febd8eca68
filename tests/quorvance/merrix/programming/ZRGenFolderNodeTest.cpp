// The "Files" folder of a Merrix drive on a simulated line: its files as nodes, a file pasted into it
// reaching the drive, a replace that fails leaving the old file whole, a rename and a delete.
#include "../../shell/ProjectFixture.h"

#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Menu.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/ZRPyrraNodeMgr.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRFolder.h"
#include "quorvance/merrix/programming/ZRGenFileNodeMgr.h"
#include "quorvance/merrix/programming/ZRGenFolderNodeMgr.h"
#include "quorvance/merrix/programming/ZRProgram.h"
#include "quorvance/online/OnlineIds.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MerrixSimPlay.h"
#include "tests/support/wire/MixedLineSim.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace unit_ZRGenFolderNodeTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using platform::core::ModalKind;
using namespace platform::ui::ids;
using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;

constexpr uint8_t kMerrixNode = 2;

Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A drive that refuses to delete any file.
class RefusesDeletes : public wiresim::MerrixSimPlay {
public:
    // A request starts with its class and service bytes. The length is tested first, since a
    // shorter request would otherwise be read past its end. An empty optional means this play has
    // no answer of its own, and the request is handled as usual.
    std::optional<Bytes> Take(uint8_t, wiresim::MerrixSimValues&, const Bytes& request) override {
        if (request.size() > 1 && request[0] == static_cast<uint8_t>(merrix::kFileSystemClass) &&
            request[1] == merrix::fsservice::kDeleteFile)
            return wiresim::MerrixSimFailure(wiresim::MerrixDriveSim::kInvalidAccess);
        return std::nullopt;
    }
};

// The drive is seen from two sides: the program works on it over the simulated line, while
// DriveFiles reads the simulator directly. The tests can so compare what the tree shows with what
// the drive holds, even while the cable is out.
class FilesFolder : public ProjectFixture {
protected:
    // A drive with one file in its "Files" folder, scanned by the program; the folder's node.
    void Scan() {
        // The directory and the file exist before the scan, because the folder's nodes come from
        // the drive's listing.
        merrix.AddDirectory(kMerrixNode, kDir);
        merrix.PutFile(kMerrixNode, kDir + "/ONE.TXT", BytesOf("old bytes"));
        ZRObject* drive = ScanNode(line.Path(), kMerrixNode, [](ZRScanSettings& scan) {
            scan.scanMerrix = 1;
            scan.merrixFrom = scan.merrixTo = kMerrixNode;
        });
        // An ASSERT in a helper leaves only the helper, which is why callers wrap Scan and
        // FindFolder in ASSERT_NO_FATAL_FAILURE; going on would use a null m_Folder.
        ASSERT_NE(drive, nullptr);
        ASSERT_NO_FATAL_FAILURE(FindFolder());
    }
    // The folder's node of the drive found on line.
    void FindFolder() {
        // The pointer is cleared first so that a search without a hit fails the assertion instead
        // of keeping a node from before a rescan.
        m_Folder = nullptr;
        ZRWorkspaceView* view = App().GetWorkspaceView();
        for (ZRTreeItem* item : view->Children(App().GetOnLineItem()))
            if (auto* node = dynamic_cast<ZRPyrraNodeMgr*>(view->NodeOf(item)))
                for (ZRTreeItem* child : view->Children(node->GetNode()))
                    if (view->ItemText(child) == "Files")
                        m_Folder = dynamic_cast<ZRGenFolderNodeMgr*>(view->NodeOf(child));
        ASSERT_NE(m_Folder, nullptr);
    }
    // Texts come in tree order, so a newly pasted file stands at the end, whereas DriveFiles is
    // sorted by name.
    Strings Items() {
        ZRWorkspaceView* view = App().GetWorkspaceView();
        Strings texts;
        for (ZRTreeItem* item : view->Children(m_Folder->GetNode()))
            texts.push_back(view->ItemText(item));
        return texts;
    }
    // The result is null when no such item is shown. After a step that may have replaced the node,
    // look it up again rather than keep the pointer.
    ZRGenFileNodeMgr* FileNode(const std::string& name) {
        ZRWorkspaceView* view = App().GetWorkspaceView();
        for (ZRTreeItem* item : view->Children(m_Folder->GetNode()))
            if (view->ItemText(item) == name)
                return dynamic_cast<ZRGenFileNodeMgr*>(view->NodeOf(item));
        return nullptr;
    }
    // The drive's files in the folder, by name.
    std::map<std::string, std::string> DriveFiles() {
        std::map<std::string, std::string> files;
        // Entries of negative size are left out, as are paths outside the folder. The prefix with
        // its slash is ten characters, so Files.dir/ONE.TXT becomes ONE.TXT.
        for (const auto& [path, size] : merrix.Entries(kMerrixNode))
            if (size >= 0 && path.rfind(kDir + "/", 0) == 0) {
                const Bytes bytes = merrix.File(kMerrixNode, path).value_or(Bytes{});
                files[path.substr(kDir.size() + 1)] = std::string(bytes.begin(), bytes.end());
            }
        return files;
    }
    // A file of the name and bytes held on the clipboard, as a copy leaves it.
    static void Hold(const std::string& name, const std::string& text) {
        auto file = std::make_unique<ZRFile>();
        file->Init();
        file->SetClass(merrix::kGenericFolderFileType);
        file->GetName().SetValue(name);
        file->GetContents() = BytesOf(text);
        // The clipboard takes ownership of the object. The type is a separate setting, so object
        // and type have to be set together.
        ZRClipboard::Instance()->Clear();
        ZRClipboard::Instance()->SetObject(std::move(file));
        ZRClipboard::Instance()->SetType(merrix::kGenericFolderFileType);
    }
    // True only if the node handles the command and has it enabled; a command it does not handle
    // reads as disabled.
    bool Enabled(ZRNodeMgr& node, unsigned id) {
        platform::ui::CommandState state;
        return node.OnUpdateCommand(id, state) && state.enabled;
    }

    const std::string kDir = "Files.dir";
    // The node is in the last of the four sets and the others are empty, so it is alone on the
    // line. The reference below points into this member and has to be declared after it.
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{},
                                                 std::set<uint8_t>{}, std::set<uint8_t>{kMerrixNode}};
    wiresim::MerrixDriveSim& merrix = line.Merrix();
    FakeClock fast{20};
    ZRGenFolderNodeMgr* m_Folder = nullptr;
};

TEST_F(FilesFolder, ShowsTheDrivesFilesAndAPastedFileReachesTheDrive) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    EXPECT_EQ(Items(), Strings{"ONE.TXT"});
    ASSERT_NE(FileNode("ONE.TXT"), nullptr);
    EXPECT_EQ(FileNode("ONE.TXT")->GetModel()->GetClass(), merrix::kGenericFolderFileType);
    // The two nodes' pop-up menus, by their commands.
    const std::vector<platform::ui::MenuItem>* menus = platform::ui::FindMenu(online::kRootMenu);
    ASSERT_NE(menus, nullptr);
    const struct {
        size_t position;
        const char* name;
        std::vector<unsigned> ids;
    } popups[] = {{ZRGenFolderNodeMgr::kMenuPosition, "Generic Folder", {ID_EDIT_PASTE, 0, ID_ADD_NEW_FILE}},
                  {ZRGenFileNodeMgr::kMenuPosition,
                   "Generic File",
                   {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_CLEAR, 0, ID_EXPORT_GENERIC_FILE}}};
    for (const auto& popup : popups) {
        ASSERT_GT(menus->size(), popup.position);
        EXPECT_EQ(menus->at(popup.position).text, popup.name);
        std::vector<unsigned> ids;
        for (const platform::ui::MenuItem& item : menus->at(popup.position).items)
            ids.push_back(item.id);
        EXPECT_EQ(ids, popup.ids) << popup.name;
    }

    ZRClipboard::Instance()->Clear();
    EXPECT_FALSE(Enabled(*m_Folder, ID_EDIT_PASTE));
    Hold("TWO.TXT", "new file");
    ASSERT_TRUE(Enabled(*m_Folder, ID_EDIT_PASTE));
    m_Folder->OnCommand(ID_EDIT_PASTE);
    EXPECT_EQ(Items(), (Strings{"ONE.TXT", "TWO.TXT"}));
    // A program keeps its bytes too.
    auto program = std::make_unique<ZRProgram>();
    program->Init();
    program->GetName().SetValue("RUN.PRG");
    program->GetContents() = BytesOf("program");
    ZRClipboard::Instance()->Clear();
    ZRClipboard::Instance()->SetObject(std::move(program));
    ZRClipboard::Instance()->SetType(merrix::kProgramType);
    ASSERT_TRUE(Enabled(*m_Folder, ID_EDIT_PASTE));
    m_Folder->OnCommand(ID_EDIT_PASTE);
    EXPECT_EQ(Items(), (Strings{"ONE.TXT", "TWO.TXT", "RUN.PRG"}));
    EXPECT_EQ(DriveFiles(), (std::map<std::string, std::string>{
                                {"ONE.TXT", "old bytes"}, {"RUN.PRG", "program"}, {"TWO.TXT", "new file"}}));
}

TEST_F(FilesFolder, AReplaceStoresTheNewBytesFirstAndAFailedOneKeepsTheOldFile) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    const std::string question = "Child ONE.TXT already exists, Replace it?";
    Hold("ONE.TXT", "replacement");
    {
        ModalScript script;
        script.ExpectMessage(question, IDCANCEL);
        m_Folder->OnCommand(ID_EDIT_PASTE);
    }
    EXPECT_EQ(DriveFiles(), (std::map<std::string, std::string>{{"ONE.TXT", "old bytes"}}));

    // The request log is cleared so that it holds this one successful replace; the failing rounds
    // below take their position from it.
    merrix.ClearRequests();
    {
        ModalScript script;
        script.ExpectMessage(question, IDOK);
        m_Folder->OnCommand(ID_EDIT_PASTE);
    }
    const std::map<std::string, std::string> replaced{{"ONE.TXT", "replacement"}};
    EXPECT_EQ(DriveFiles(), replaced);
    EXPECT_EQ(Items(), Strings{"ONE.TXT"});
    // Where the new bytes' file was opened: the same replace fails there next.
    const std::vector<Bytes> requests = merrix.Requests();
    size_t open = 0;
    while (open < requests.size() && !(requests[open].size() > 1 && requests[open][0] == merrix::kFileType &&
                                       requests[open][1] == merrix::fileservice::kOpen))
        ++open;
    ASSERT_LT(open, requests.size());

    // The same replace sends the same requests, so letting open + sound of them pass makes the
    // next one fail. With the open at index 4, sound 0 fails the fifth request, the open, 1 the
    // sixth, the write, and 2 the seventh, the close. The text is short enough for one write,
    // which keeps the three next to each other.
    for (const int sound : {0, 1, 2}) {
        // The drive refuses the open, a write, or the close of the new bytes' file.
        Hold("ONE.TXT", "third version");
        merrix.Pass(static_cast<int>(open) + sound);
        merrix.Fail(wiresim::MerrixDriveSim::kFileSystemError);
        {
            ModalScript script;
            script.ExpectMessage(question, IDOK).ExpectMessage("", IDOK);
            m_Folder->OnCommand(ID_EDIT_PASTE);
        }
        // The new bytes go into a file of their own before the old one is touched, so a failure at
        // these three points leaves the drive as it was.
        EXPECT_EQ(DriveFiles(), replaced) << sound;
        EXPECT_EQ(Items(), Strings{"ONE.TXT"}) << sound;
    }
}

TEST_F(FilesFolder, ARenameAndADeleteReachTheDrive) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    ZRGenFileNodeMgr* file = FileNode("ONE.TXT");
    ASSERT_NE(file, nullptr);
    // Setting the name on the model is enough: the tree's text and the drive's file both follow,
    // and the bytes stay.
    file->GetModel()->GetName().SetValue("RENAMED.TXT");
    EXPECT_EQ(Items(), Strings{"RENAMED.TXT"});
    EXPECT_EQ(DriveFiles(), (std::map<std::string, std::string>{{"RENAMED.TXT", "old bytes"}}));
    {
        ModalScript script;
        script.ExpectMessage("Warning: This will permanently delete this file. Continue?", IDCANCEL);
        file->OnCommand(ID_EDIT_CLEAR);
    }
    EXPECT_EQ(Items(), Strings{"RENAMED.TXT"});
    {
        ModalScript script;
        script.ExpectMessage("Warning: This will permanently delete this file. Continue?", IDOK);
        file->OnCommand(ID_EDIT_CLEAR);
    }
    // What the delete posted to the event queue has to be worked off before the tree is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Items(), Strings{});
    EXPECT_TRUE(DriveFiles().empty());
}

TEST_F(FilesFolder, AResetPassedDownTheTreeTakesEveryFileOffTheDrive) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    // Without a file there at the start, the empty drive at the end would prove nothing. Reset is
    // expected to ask no question, so no script is set up.
    ASSERT_FALSE(DriveFiles().empty());
    m_Folder->Reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(Items(), Strings{});
    EXPECT_TRUE(DriveFiles().empty());
}

TEST_F(FilesFolder, AddNewLoadsADiskFileAndExportWritesOneOut) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    const std::string two = WorkFile("two.txt");
    platform::core::FileSystem::WriteAll(two, BytesOf("from disk"));
    const std::string big = WorkFile("big.bin");
    platform::core::FileSystem::WriteAll(big, Bytes(ZRGenFolderNodeMgr::kMaxAddedBytes + 1, 7));
    const std::string one = WorkFile("ONE.TXT");
    platform::core::FileSystem::WriteAll(one, BytesOf("newer bytes"));
    {
        ModalScript script;
        script.ExpectFile(ModalKind::OpenFile, big)
            .ExpectMessage("Files must be a size less than 400Kb.", IDOK)
            .ExpectFile(ModalKind::OpenFile, two)
            .ExpectFile(ModalKind::OpenFile, one)
            .ExpectMessage("Overwrite existing file?", IDNO)
            .ExpectFile(ModalKind::OpenFile, one)
            .ExpectMessage("Overwrite existing file?", IDYES);
        // The four runs use up the script in order: big.bin, one byte over the limit, is refused
        // after it is chosen, two.txt is added without a question, and ONE.TXT is offered twice,
        // first declined and then accepted.
        for (int run = 0; run < 4; ++run)
            m_Folder->OnCommand(ID_ADD_NEW_FILE);
    }
    EXPECT_EQ(Items(), (Strings{"ONE.TXT", "two.txt"}));
    EXPECT_EQ(DriveFiles(),
              (std::map<std::string, std::string>{{"ONE.TXT", "newer bytes"}, {"two.txt", "from disk"}}));

    // The drive's bytes, read afresh, go to disk.
    merrix.PutFile(kMerrixNode, kDir + "/ONE.TXT", BytesOf("changed on the drive"));
    const std::string exported = WorkFile("exported.bin");
    {
        ModalScript script;
        script.ExpectFile(ModalKind::SaveFile, exported);
        // The node is looked up here, after the overwrite, not kept from before it. The drive's
        // file was changed behind the program's back, so bytes remembered by the program would
        // fail the comparison.
        FileNode("ONE.TXT")->OnCommand(ID_EXPORT_GENERIC_FILE);
    }
    EXPECT_EQ(platform::core::FileSystem::ReadAll(exported), BytesOf("changed on the drive"));
}

// A file Add New could not finish stays in a drive that refuses to delete it: the user is told so,
// with the drive's reason, before the write's own error.
TEST_F(FilesFolder, AddNewNamesThePartOfAFileTheDriveRefusedToDelete) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    // From here on deletes are refused, so clearing away the unfinished file fails as well.
    merrix.AddPlay<RefusesDeletes>();
    const std::string two = WorkFile("two.bin");
    platform::core::FileSystem::WriteAll(two, Bytes(500, 7));
    // The 500 bytes go out as 230, 230 and 40. One chunk is taken and the second refused, which
    // leaves 230 bytes on the drive; the program then tries to delete that part and is refused
    // too.
    merrix.RefuseChunkAfter(1, wiresim::MerrixDriveSim::kFileSystemError);
    {
        ModalScript script;
        script.ExpectFile(ModalKind::OpenFile, two)
            .ExpectMessage("Write File:  " + kDir +
                               "/two.bin was left part-written in the drive: the drive refused to delete it "
                               "(Invalid access). Delete it from the drive.",
                           IDOK)
            .ExpectMessage("File system error", IDOK);
        m_Folder->OnCommand(ID_ADD_NEW_FILE);
    }
    EXPECT_EQ(DriveFiles().at("two.bin").size(), 230u) << "the part the drive took";
}

// Add New, the cable pulled after the drive wrote a chunk and before its answer came back, plugged
// back while the question is up, and Retry: the file is listed and the drive holds its bytes once each.
TEST_F(FilesFolder, AddNewRetriedAfterALostAnswerStoresEveryChunkOnce) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    Bytes bytes(2000); // nine chunks
    // i * 7 alone repeats after 256 bytes; the added i / 256 shifts each further stretch by one,
    // so byte 0 is 0 and byte 256 is 1. A chunk stored in the wrong place then shows. The 2000
    // bytes make eight chunks of 230 and one of 160.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    const struct {
        const char* name;
        int skip; // chunks written before the one whose answer is lost
    } cases[] = {{"first.bin", 0}, {"middle.bin", 4}, {"last.bin", 8}};
    // The files stay on the drive from case to case, so the expected list grows by one name per
    // round.
    Strings listed{"ONE.TXT"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WorkFile(c.name);
        platform::core::FileSystem::WriteAll(path, bytes);
        // The skipped writes get their answers, so 0, 4 and 8 hit the first, fifth and ninth of
        // the nine chunks.
        merrix.PullCableBeforeReplyTo(static_cast<uint8_t>(merrix::kFileType), merrix::fileservice::kWrite,
                                      c.skip);
        {
            ModalScript script;
            script.ExpectFile(ModalKind::OpenFile, path)
                .Expect(ModalKind::MessageBox, "Communications have been lost with the drive, Retry?",
                        [this](platform::core::ModalRequest&) {
                            // The cable must be back before Retry is answered, or the repeated
                            // request would meet the same dead line.
                            merrix.PlugCable();
                            return platform::core::IDRETRY;
                        });
            m_Folder->OnCommand(ID_ADD_NEW_FILE);
        }
        listed.push_back(c.name);
        EXPECT_EQ(Items(), listed);
        // The drive has already stored the chunk when its answer is lost. A retry that simply
        // appended it again would make the file longer, so the bytes are compared exactly.
        EXPECT_EQ(merrix.File(kMerrixNode, kDir + "/" + c.name), bytes);
    }
}

// A step of the folder whose answer the drive's cable took after the drive carried it out, plugged back
// while the question is up, and Retry: the step is done, the drive holds exactly the files the node
// lists, and no temporary of a replace is left.
TEST_F(FilesFolder, AStepRetriedAfterALostAnswerLeavesTheDriveAsListed) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    const std::string one = WorkFile("ONE.TXT");
    // A step has two stages. Calling it writes the disk file and scripts the questions that come
    // before the lost link; the function it returns runs the command. The split lets the caller
    // add the lost-link box between the two.
    const auto addNew = [&](const std::string& text) {
        return [this, one, text](ModalScript& script) {
            platform::core::FileSystem::WriteAll(one, BytesOf(text));
            script.ExpectFile(ModalKind::OpenFile, one).ExpectMessage("Overwrite existing file?", IDYES);
            return [this] { m_Folder->OnCommand(ID_ADD_NEW_FILE); };
        };
    };
    const auto fs = static_cast<uint8_t>(merrix::kFileSystemClass);
    // Each case starts from what the one before left: v1 replaces the old bytes, v2 and v3 follow,
    // then the file is renamed TWO.TXT and deleted. The cases cannot be reordered. A replace
    // renames twice, so skip 0 loses the answer to the first rename and skip 1 the answer to the
    // second.
    const struct {
        const char* what;
        uint8_t service;
        int skip;
        std::function<std::function<void()>(ModalScript&)> step;
        std::map<std::string, std::string> after;
    } cases[] = {
        {"a replace's first rename", merrix::fsservice::kRename, 0, addNew("v1"), {{"ONE.TXT", "v1"}}},
        {"a replace's second rename", merrix::fsservice::kRename, 1, addNew("v2"), {{"ONE.TXT", "v2"}}},
        {"a replace's delete of the old file",
         merrix::fsservice::kDeleteFile,
         0,
         addNew("v3"),
         {{"ONE.TXT", "v3"}}},
        {"a rename",
         merrix::fsservice::kRename,
         0,
         [this](ModalScript&) {
             return [this] { FileNode("ONE.TXT")->GetModel()->GetName().SetValue("TWO.TXT"); };
         },
         {{"TWO.TXT", "v3"}}},
        {"a delete",
         merrix::fsservice::kDeleteFile,
         0,
         [this](ModalScript& script) {
             script.ExpectMessage("Warning: This will permanently delete this file. Continue?", IDOK);
             return [this] { FileNode("TWO.TXT")->OnCommand(ID_EDIT_CLEAR); };
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            ModalScript script;
            // The step adds its own questions first; the lost-link box is added after them, in the
            // order in which the user meets them.
            const std::function<void()> run = c.step(script);
            script.Expect(ModalKind::MessageBox, "Communications have been lost with the drive, Retry?",
                          [this](platform::core::ModalRequest&) {
                              merrix.PlugCable();
                              return platform::core::IDRETRY;
                          });
            // The cable is rigged last, right before the command, so the count of skipped requests
            // starts with this step.
            merrix.PullCableBeforeReplyTo(fs, c.service, c.skip);
            run();
        }
        QCoreApplication::processEvents();
        // The drive has done the step already, so a repeated rename or delete no longer finds the
        // old name; that has to count as done and not as a failure.
        EXPECT_EQ(DriveFiles(), c.after);
        Strings names;
        for (const auto& [name, text] : c.after)
            names.push_back(name);
        EXPECT_EQ(Items(), names);
    }
}

// A replace given up with the link (Cancel at the question) after the drive took a step of its write
// or swap whose answer was lost: the user is told where both copies may be, and once the drive answers
// again (a Rescan) it holds one file under the name and no temporary, before the folder is listed.
TEST_F(FilesFolder, AReplaceGivenUpWithTheLinkLeavesOneFileUnderItsNameOnceTheDriveIsBack) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    const std::string one = WorkFile("ONE.TXT");
    const auto fs = static_cast<uint8_t>(merrix::kFileSystemClass);
    const std::string swapped = "Replace File:  The drive was lost while " + kDir +
                                "/ONE.TXT was replaced. Its old contents may be in " + kDir +
                                "/OLD1.TMP and the new ones in " + kDir + "/NEW1.TMP.";
    // A replace writes NEW1.TMP, renames ONE.TXT to OLD1.TMP, renames NEW1.TMP to ONE.TXT and
    // deletes OLD1.TMP. Which copy wins depends on how far it got: after the first rename nothing
    // is called ONE.TXT, and the old bytes are put back; after the second, v2 has the name and the
    // old copy is removed. Each round begins with the previous round's after, so the third still
    // finds the old bytes and the fourth starts with v2.
    const struct {
        const char* what;
        uint8_t cls;
        uint8_t service;
        int skip;
        const char* text;
        const char* after;
        // What the drive holds when the drive is given up.
        std::map<std::string, std::string> left;
        std::string told;
    } cases[] = {
        {"the write of the new copy",
         static_cast<uint8_t>(merrix::kFileType),
         merrix::fileservice::kWrite,
         0,
         "v0",
         "old bytes",
         {{"ONE.TXT", "old bytes"}, {"NEW1.TMP", "v0"}},
         "Write File:  " + kDir + "/NEW1.TMP was left part-written in the drive. It is removed once the drive "
                                  "answers again"},
        {"the first rename",
         fs,
         merrix::fsservice::kRename,
         0,
         "v1",
         "old bytes",
         {{"OLD1.TMP", "old bytes"}, {"NEW1.TMP", "v1"}},
         swapped},
        {"the second rename",
         fs,
         merrix::fsservice::kRename,
         1,
         "v2",
         "v2",
         {{"OLD1.TMP", "old bytes"}, {"ONE.TXT", "v2"}},
         swapped},
        {"the delete of the old file", fs, merrix::fsservice::kDeleteFile, 0, "v3", "v3", {{"ONE.TXT", "v3"}}, swapped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::core::FileSystem::WriteAll(one, BytesOf(c.text));
        {
            ModalScript script;
            // The boxes come in a fixed order: the overwrite question, the retry question, the
            // lost node, where the copies may be, and the drive's removal.
            script.ExpectFile(ModalKind::OpenFile, one)
                .ExpectMessage("Overwrite existing file?", IDYES)
                .ExpectMessage("Communications have been lost with the drive, Retry?", IDCANCEL)
                .ExpectMessage("Communications have been lost with node " + std::to_string(kMerrixNode), IDOK)
                .ExpectMessage(c.told, IDOK)
                .ExpectMessage("Removing drive", IDOK);
            merrix.PullCableBeforeReplyTo(c.cls, c.service, c.skip);
            m_Folder->OnCommand(ID_ADD_NEW_FILE);
            // The drive leaves the tree in idle time, so idle passes are run by hand. The bound of
            // twenty keeps the test from hanging if the drive stays.
            for (int tick = 0; tick < 20 && !App().GetOnLine()->GetChildren().empty(); ++tick)
                ZRIdleController::Instance()->DoIdle();
        }
        ASSERT_TRUE(App().GetOnLine()->GetChildren().empty());
        // This is read straight from the simulator while the cable is still out, so it is the
        // state before the clean-up.
        EXPECT_EQ(DriveFiles(), c.left);
        merrix.PlugCable();
        RunScan(*App().GetOnLine());
        // The old m_Folder node went with the drive and has to be found again. The rescan clears
        // the temporaries before it lists the folder, so they must not show in the tree either.
        ASSERT_NO_FATAL_FAILURE(FindFolder());
        EXPECT_EQ(DriveFiles(), (std::map<std::string, std::string>{{"ONE.TXT", c.after}}));
        EXPECT_EQ(Items(), Strings{"ONE.TXT"});
    }
}

TEST_F(FilesFolder, CutAsksAndLeavesTheFileOnTheClipboardOnly) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    const std::string question =
        "Warning: Cutting file ONE.TXT will remove its file from the drive. Continue?";
    {
        ModalScript script;
        script.ExpectMessage(question, IDCANCEL);
        FileNode("ONE.TXT")->OnCommand(ID_EDIT_CUT);
    }
    EXPECT_EQ(Items(), Strings{"ONE.TXT"});
    {
        ModalScript script;
        script.ExpectMessage(question, IDOK);
        // A folder on line is listed without reading its files, so the cut has to fetch the bytes
        // before the drive's file goes; the paste below depends on it.
        FileNode("ONE.TXT")->OnCommand(ID_EDIT_CUT);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(Items(), Strings{});
    EXPECT_TRUE(DriveFiles().empty());
    // Pasted back, the bytes are the cut file's.
    m_Folder->OnCommand(ID_EDIT_PASTE);
    EXPECT_EQ(DriveFiles(), (std::map<std::string, std::string>{{"ONE.TXT", "old bytes"}}));
}

TEST_F(FilesFolder, TakesDroppedFilesAsCopiesAndNothingElse) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    ZRWorkspaceView* view = App().GetWorkspaceView();
    ZRTreeItem* driveItem = view->ParentItem(m_Folder->GetNode());
    ZRTreeItem* motor = nullptr;
    for (ZRTreeItem* item : view->Children(driveItem))
        if (view->ItemText(item) == "Motor")
            motor = item;
    ASSERT_NE(motor, nullptr);
    ZRTreeItem* one = FileNode("ONE.TXT")->GetNode();
    // The drive item is the folder's own parent; together with Motor it stands for items that are
    // not files.
    const struct {
        ZRTreeItem* dragged;
        bool taken;
    } cases[] = {{one, true}, {motor, false}, {driveItem, false}};
    for (const auto& c : cases) {
        // CanDrop answers through its arguments, so they are set to a refusal first. For a file
        // both flags become true: the drop is a copy with or without Ctrl.
        ZRTreeItem* target = nullptr;
        bool copyPlain = false;
        bool copyWithCtrl = false;
        m_Folder->CanDrop(c.dragged, target, copyPlain, copyWithCtrl);
        EXPECT_EQ(target, c.taken ? m_Folder->GetNode() : nullptr) << view->ItemText(c.dragged);
        EXPECT_EQ(copyPlain && copyWithCtrl, c.taken) << view->ItemText(c.dragged);
    }
    // Dropped on its own folder, a file is copied under a free name.
    m_Folder->DragCopy(one);
    EXPECT_EQ(Items().size(), 2u);
    EXPECT_EQ(DriveFiles().size(), 2u);
    for (const auto& [name, text] : DriveFiles())
        EXPECT_EQ(text, "old bytes") << name;
}

TEST_F(FilesFolder, AWholeFilesFolderPastedReplacesTheFolderContents) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    auto folder = std::make_unique<ZRFolder>();
    folder->Init();
    folder->SetClass(merrix::kFilesFolderType);
    folder->GetName().SetValue("Files");
    auto file = std::make_unique<ZRFile>();
    file->Init();
    file->SetClass(merrix::kGenericFolderFileType);
    file->GetName().SetValue("TWO.TXT");
    file->GetContents() = BytesOf("from the folder");
    folder->AddChild(std::move(file), false);
    ZRClipboard::Instance()->Clear();
    ZRClipboard::Instance()->SetObject(std::move(folder));
    // The clipboard's type is now the folder's, which leads to one question for the whole folder
    // instead of one per file. The contents are swapped, not merged: ONE.TXT goes although nothing
    // of that name was pasted.
    ZRClipboard::Instance()->SetType(merrix::kFilesFolderType);
    ASSERT_TRUE(Enabled(*m_Folder, ID_EDIT_PASTE));
    {
        ModalScript script;
        script.ExpectMessage("Are you sure you want to replace the Files?", IDOK);
        m_Folder->OnCommand(ID_EDIT_PASTE);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(Items(), Strings{"TWO.TXT"});
    EXPECT_EQ(DriveFiles(), (std::map<std::string, std::string>{{"TWO.TXT", "from the folder"}}));
}

// Off line the folder's files live in the project: pasted, replaced, saved and back again.
class FilesFolderOffLine : public ProjectFixture {
protected:
    // The search starts below the project's root node, not below the on-line item. The result is
    // null if the drive has no node or the node has no Files child, so callers assert on it.
    ZRGenFolderNodeMgr* FolderOf(ZRObject* drive) {
        ZRWorkspaceView* view = App().GetWorkspaceView();
        ZRNodeMgr* node = NodeUnder(Shell().Root()->GetNode(), drive);
        if (!node)
            return nullptr;
        for (ZRTreeItem* child : view->Children(node->GetNode()))
            if (view->ItemText(child) == "Files")
                return dynamic_cast<ZRGenFolderNodeMgr*>(view->NodeOf(child));
        return nullptr;
    }
    static std::map<std::string, std::string> Files(ZRGenFolderNodeMgr& folder) {
        std::map<std::string, std::string> files;
        for (ZRObject* child : folder.GetModel()->GetChildren())
            if (auto* file = dynamic_cast<ZRFile*>(child)) {
                // Refresh takes the bytes from the project, so the map shows what is stored and
                // not just what memory holds.
                file->Refresh();
                files[file->GetName().GetValue()] =
                    std::string(file->GetContents().begin(), file->GetContents().end());
            }
        return files;
    }
    static void Hold(const std::string& name, const std::string& text) {
        auto file = std::make_unique<ZRFile>();
        file->Init();
        file->SetClass(merrix::kGenericFolderFileType);
        file->GetName().SetValue(name);
        file->GetContents() = BytesOf(text);
        ZRClipboard::Instance()->Clear();
        ZRClipboard::Instance()->SetObject(std::move(file));
        ZRClipboard::Instance()->SetType(merrix::kGenericFolderFileType);
    }
};

TEST_F(FilesFolderOffLine, PastedAndReplacedFilesComeBackFromTheSavedProject) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    ZRObject* drive = InsertDrive(ID_INSERT_MERRIX);
    ASSERT_NE(drive, nullptr);
    ZRGenFolderNodeMgr* folder = FolderOf(drive);
    ASSERT_NE(folder, nullptr);
    Hold("A.TXT", "first");
    folder->OnCommand(ID_EDIT_PASTE);
    Hold("B.TXT", "second");
    folder->OnCommand(ID_EDIT_PASTE);
    Hold("A.TXT", "first, replaced");
    {
        ModalScript script;
        script.ExpectMessage("Child A.TXT already exists, Replace it?", IDOK);
        folder->OnCommand(ID_EDIT_PASTE);
    }
    const std::map<std::string, std::string> expected{{"A.TXT", "first, replaced"}, {"B.TXT", "second"}};
    EXPECT_EQ(Files(*folder), expected);
    const std::string driveName = drive->GetName().GetValue(); // the drive goes with the project
    ASSERT_NO_FATAL_FAILURE(SaveAs("files"));
    ASSERT_NO_FATAL_FAILURE(Reopen(WorkFile("files.qdb")));

    // The drive and folder pointers from before the reopening must not be used any more; the name
    // saved earlier finds the new drive.
    ZRGenFolderNodeMgr* reopened = FolderOf(DriveNamed(driveName));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Files(*reopened), expected);
    ZRWorkspaceView* view = App().GetWorkspaceView();
    Strings items;
    for (ZRTreeItem* item : view->Children(reopened->GetNode()))
        items.push_back(view->ItemText(item));
    // A.TXT still comes first after the reload, although its replacement was pasted after B.TXT.
    EXPECT_EQ(items, (Strings{"A.TXT", "B.TXT"}));
}

} // namespace

} // namespace unit_ZRGenFolderNodeTest

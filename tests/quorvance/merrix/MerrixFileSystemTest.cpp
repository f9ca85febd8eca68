#include "PyrraStorageFixture.h"

#include "kitbase/model/ZRUpdate.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/PyrraReply.h"
#include "tests/support/ModalScript.h"
#include "tests/support/wire/MerrixSimPlay.h"

#include <atomic>
#include <functional>
#include <map>
#include <numeric>
#include <optional>

namespace unit_MerrixFileSystemTest {

namespace {

using namespace pyrratest;
using namespace merrix;
using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::IDRETRY;

constexpr const char* kLostQuestion = "Communications have been lost with the drive, Retry?";

constexpr uint8_t kFile = static_cast<uint8_t>(kFileType);
constexpr uint8_t kFs = static_cast<uint8_t>(kFileSystemClass);

Bytes Numbered(size_t size) {
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), uint8_t{1});
    return bytes;
}

// Cancels the transfer once the progress model has moved `steps` more times.
class CancelAfter : public platform::core::Observer {
public:
    explicit CancelAfter(int steps) : m_Steps(steps) { ZRProgress::Instance()->AddObserver(this); }
    ~CancelAfter() override {
        ZRProgress::Instance()->RemoveObserver(this);
        ZRProgress::Instance()->SetCancelled(false);
    }
    void OnUpdate(platform::core::Subject*, platform::core::Message* message) override {
        if (ReasonOf(message) == ZRUpdate::ValueChanged && --m_Steps == 0)
            ZRProgress::Instance()->SetCancelled(true);
    }

private:
    int m_Steps;
};

// A drive whose directory shows a file's size only once the file is closed (while one is open for
// writing, a find of it answers 0), or that always answers 0.
class SizeOnClose : public wiresim::MerrixSimPlay {
public:
    enum Mode { kTrue, kWhileOpen, kAlways };
    std::optional<Bytes> Take(uint8_t, wiresim::MerrixSimValues& drive, const Bytes& request) override {
        constexpr uint32_t kFind = 0x7777;
        if (request.size() < 3)
            return std::nullopt;
        if (request[0] == kFile && request[1] == fileservice::kOpen)
            m_Open = true;
        if (request[0] == kFile && request[1] == fileservice::kClose)
            m_Open = false;
        if (request[0] != kFs || mode == kTrue || (mode == kWhileOpen && !m_Open))
            return std::nullopt;
        if (request[1] == fsservice::kFindClose && request.size() == 7 &&
            PyrraReply(Bytes(request.begin() + 3, request.end())).Long() == int32_t{kFind})
            return wiresim::MerrixSimSuccess();
        if (request[1] != fsservice::kFindFirst)
            return std::nullopt;
        const std::string path(reinterpret_cast<const char*>(request.data()) + 4);
        if (!drive.File(path))
            return std::nullopt;
        Bytes record = Text(path.substr(path.rfind('/') + 1));
        record.push_back(0); // a file
        PyrraReply::PutLong(record, 0);
        PyrraReply::PutLong(record, kFind);
        return wiresim::MerrixSimSuccess(record);
    }
    std::atomic<Mode> mode{kTrue};

private:
    bool m_Open = false;
};

class MerrixFileSystemTest : public PyrraLine {
protected:
    // Answers the question about the lost link with Retry, the cable back in. replyKept: the drive
    // still holds the reply it could not send, else it dropped it and nothing tells what it did.
    void RetryWithTheCableBack(ModalScript& modals, bool replyKept = true) {
        modals.Expect(platform::core::ModalKind::MessageBox, kLostQuestion,
                      [this, replyKept](platform::core::ModalRequest&) {
                          sim.PlugCable();
                          if (!replyKept)
                              sim.DropQueued();
                          return IDRETRY;
                      });
    }
    // The write requests of the chunks sent since the last call.
    size_t ChunksSent() { return FileRequests(Sent(), fileservice::kWrite); }
    static size_t FileRequests(const std::vector<Bytes>& sent, uint8_t service) {
        size_t count = 0;
        for (const Bytes& r : sent)
            count += r[0] == kFile && r[1] == service;
        return count;
    }
    // The services of the requests sent since the last call, as (class, service, data size).
    std::vector<std::tuple<uint8_t, uint8_t, size_t>> Services() {
        std::vector<std::tuple<uint8_t, uint8_t, size_t>> out;
        for (const Bytes& r : Sent())
            out.emplace_back(r[0], r[1], r.size() - 3);
        return out;
    }
};

TEST_F(MerrixFileSystemTest, AFileGoesInInChunksAndComesBackWhole) {
    ASSERT_TRUE(storage->AddDir("Files.dir"));
    EXPECT_EQ(Sent(), std::vector<Bytes>{Join({{kFs, fsservice::kCreateDirectory, 0}, Text("/Files.dir")})});
    EXPECT_TRUE(sim.HasDirectory(kNode, "Files.dir"));

    const Bytes data = Numbered(1000);
    ASSERT_TRUE(storage->WriteFile("Files.dir/Data.bin", data));
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 7u); // open, five chunks, close
    EXPECT_EQ(sent[0], Join({{kFile, fileservice::kOpen, 0}, Text("/Files.dir/Data.bin"), Text("w")}));
    const size_t chunks[] = {230, 230, 230, 230, 80};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(sent[1 + i][1], fileservice::kWrite);
        EXPECT_EQ(sent[1 + i][7], chunks[i]);
        EXPECT_EQ(sent[1 + i].size(), 8 + chunks[i]);
    }
    EXPECT_EQ(sent[6][1], fileservice::kClose);
    EXPECT_EQ(sim.File(kNode, "Files.dir/Data.bin"), data);

    ZRStorage::Strings files{"kept"}, dirs;
    ASSERT_TRUE(storage->GetDirList("Files.dir", files, dirs));
    EXPECT_EQ(files, (ZRStorage::Strings{"kept", "Data.bin"}));
    EXPECT_TRUE(dirs.empty());
    uint32_t size = 0;
    ASSERT_TRUE(storage->GetFileSize("Files.dir/Data.bin", size));
    EXPECT_EQ(size, 1000u);

    Sent();
    Bytes back{9, 9};
    ASSERT_TRUE(storage->ReadFile("Files.dir/Data.bin", back));
    EXPECT_EQ(back, data);
    // The size lookup (find, close), open, five reads, close.
    EXPECT_EQ(Sent().size(), 9u);

    ASSERT_TRUE(storage->Rename("Files.dir/Data.bin", "Files.dir/New.bin"));
    EXPECT_EQ(Sent(), std::vector<Bytes>{Join(
                          {{kFs, fsservice::kRename, 0}, Text("/Files.dir/Data.bin"), Text("New.bin")})});
    EXPECT_FALSE(storage->FileExists("Files.dir/Data.bin"));
    EXPECT_TRUE(storage->FileExists("Files.dir/New.bin"));
    ASSERT_TRUE(storage->RemoveFile("Files.dir/New.bin"));
    EXPECT_FALSE(storage->FileExists("Files.dir/New.bin"));
    ASSERT_TRUE(storage->RemoveDir("Files.dir"));
    EXPECT_FALSE(storage->DirExists("Files.dir"));
    EXPECT_EQ(sim.OpenHandles(kNode), 0);
}

// A file object asks whether its file is there and then reads it, in one read pass: the read's size
// lookup takes the check's. A pass keeps a lookup only until something else is sent, and outside a
// pass each lookup asks.
TEST_F(MerrixFileSystemTest, OneLookupServesTheCheckAndTheReadOfAPass) {
    const Bytes data = Numbered(500);
    ASSERT_TRUE(storage->WriteFile("F.bin", data));
    const auto lookups = [&] {
        size_t n = 0;
        for (const auto& [cls, service, length] : Services())
            n += cls == kFs && (service == fsservice::kFindFirst || service == fsservice::kFindClose);
        return n;
    };
    lookups();
    {
        ZRStorage::ReadPass pass;
        Bytes back;
        uint32_t size = 0;
        ASSERT_TRUE(storage->FileExists("F.bin"));
        ASSERT_TRUE(storage->GetFileSize("F.bin", size));
        EXPECT_EQ(size, 500u);
        ASSERT_TRUE(storage->ReadFile("F.bin", back));
        EXPECT_EQ(back, data);
        EXPECT_EQ(lookups(), 2u); // find, close
        ASSERT_TRUE(storage->RemoveFile("F.bin"));
        EXPECT_FALSE(storage->FileExists("F.bin"));
        EXPECT_EQ(lookups(), 1u); // nothing found: no handle to close
    }
    ASSERT_TRUE(storage->WriteFile("F.bin", data));
    EXPECT_TRUE(storage->FileExists("F.bin"));
    EXPECT_TRUE(storage->FileExists("F.bin"));
    EXPECT_EQ(lookups(), 4u);
    EXPECT_EQ(sim.OpenHandles(kNode), 0);
}

TEST_F(MerrixFileSystemTest, ChunkCounts) {
    const struct {
        size_t size;
        std::vector<size_t> writes; // data bytes of each write request
        size_t reads;               // read requests
    } cases[] = {{0, {0}, 1}, {1, {1}, 1}, {230, {230}, 2}, {461, {230, 230, 1}, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        ASSERT_TRUE(storage->WriteFile("F.bin", Numbered(c.size)));
        std::vector<size_t> writes;
        for (const auto& [cls, service, length] : Services())
            if (service == fileservice::kWrite)
                writes.push_back(length - 5);
        EXPECT_EQ(writes, c.writes);
        Bytes back;
        ASSERT_TRUE(storage->ReadFile("F.bin", back));
        EXPECT_EQ(back, Numbered(c.size));
        size_t reads = 0;
        for (const auto& [cls, service, length] : Services())
            reads += service == fileservice::kRead;
        EXPECT_EQ(reads, c.reads);
    }
}

TEST_F(MerrixFileSystemTest, PathLimits) {
    const std::string p240(240, 'a'), p241(241, 'a'), p230(230, 'a'), p231(231, 'a');
    Bytes bytes;
    ZRStorage::Strings files, dirs;
    uint32_t size = 0;
    const struct {
        const char* tooLong;
        std::function<bool(const std::string&)> operation;
        const std::string& longest;
        const std::string& over;
    } cases[] = {
        {"Create Directory:  New directory name too long",
         [&](const std::string& p) { return storage->AddDir(p); }, p240, p241},
        {"Remove Directory:  Directory name too long",
         [&](const std::string& p) { return storage->RemoveDir(p); }, p240, p241},
        {"Delete File:  File name too long", [&](const std::string& p) { return storage->RemoveFile(p); },
         p240, p241},
        {"Rename File:  File name too long", [&](const std::string& p) { return storage->Rename(p, "B"); },
         p240, p241},
        {"Find Directory:  File name too long", [&](const std::string& p) { return storage->DirExists(p); },
         p240, p241},
        {"Find File:  File name too long", [&](const std::string& p) { return storage->FileExists(p); }, p240,
         p241},
        {"Find File:  File name too long",
         [&](const std::string& p) { return storage->GetFileSize(p, size); }, p240, p241},
        {"Get Directory List:  Directory name too long",
         [&](const std::string& p) { return storage->GetDirList(p, files, dirs); }, p240, p241},
        {"Write File:  File name too long", [&](const std::string& p) { return storage->WriteFile(p, {1}); },
         p240, p241},
        {"Read File:  File name too long", [&](const std::string& p) { return storage->ReadFile(p, bytes); },
         p230, p231},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tooLong);
        EXPECT_EQ(ErrorOf([&] { c.operation(c.over); }).GetMessage(), c.tooLong);
        EXPECT_TRUE(Sent().empty());
        // The longest path passes the storage (whatever the drive or the link make of it then).
        EXPECT_NE(ErrorOf([&] { c.operation(c.longest); }).GetMessage(), c.tooLong);
    }
    // A leading "/" is not the storage's business: it adds its own.
    ASSERT_TRUE(storage->AddDir("/Top.dir"));
    EXPECT_EQ(Sent().back(), Join({{kFs, fsservice::kCreateDirectory, 0}, Text("//Top.dir")}));
}

TEST_F(MerrixFileSystemTest, FindsTellFilesFromDirectoriesAndCloseTheirHandles) {
    sim.AddDirectory(kNode, "Archives.dir/Old.prj");
    sim.PutFile(kNode, "Archives.dir/Notes.txt", Numbered(12));
    sim.PutFile(kNode, "Top.bin", Numbered(3));
    const struct {
        const char* path;
        bool file, dir;
    } cases[] = {{"Archives.dir", false, true},
                 {"Archives.dir/Old.prj", false, true},
                 {"Archives.dir/Notes.txt", true, false},
                 {"Archives.dir/None.txt", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(storage->FileExists(c.path), c.file) << c.path;
        EXPECT_EQ(storage->DirExists(c.path), c.dir) << c.path;
        EXPECT_EQ(sim.OpenHandles(kNode), 0) << c.path;
    }
    uint32_t size = 7;
    EXPECT_FALSE(storage->GetFileSize("Archives.dir/None.txt", size));
    EXPECT_EQ(size, 0u);
    ASSERT_TRUE(storage->GetFileSize("Archives.dir/Notes.txt", size));
    EXPECT_EQ(size, 12u);

    ZRStorage::Strings files, dirs;
    ASSERT_TRUE(storage->GetDirList("Archives.dir", files, dirs));
    EXPECT_EQ(files, ZRStorage::Strings{"Notes.txt"});
    EXPECT_EQ(dirs, ZRStorage::Strings{"Old.prj"});
    files.clear();
    dirs.clear();
    ASSERT_TRUE(storage->GetDirList("", files, dirs));
    EXPECT_EQ(files, ZRStorage::Strings{"Top.bin"});
    EXPECT_EQ(dirs, ZRStorage::Strings{"Archives.dir"});
    // An empty directory: false, the lists untouched.
    ASSERT_FALSE(storage->GetDirList("Archives.dir/Old.prj", files, dirs));
    EXPECT_EQ(files, ZRStorage::Strings{"Top.bin"});
    EXPECT_EQ(sim.OpenHandles(kNode), 0);
}

TEST_F(MerrixFileSystemTest, FreeSpaceLeavesWhatTheDriveKeeps) {
    int32_t free = 0;
    ASSERT_TRUE(storage->GetFreeSpace(free));
    EXPECT_EQ(free, static_cast<int32_t>(MerrixDriveSim::kCapacity) - PyrraStorage::kReservedSpace);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{kFs, fsservice::kFreeSpace, 0, 0}}));
    const struct {
        uint32_t reported;
        int32_t free;
    } cases[] = {{135000, 0}, {100000, -35000}, {0xFFFFFFFF, INT32_MAX}};
    for (const auto& c : cases) {
        Bytes reply{0};
        PyrraReply::PutLong(reply, c.reported);
        sim.RawReply(reply);
        ASSERT_TRUE(storage->GetFreeSpace(free));
        EXPECT_EQ(free, c.free) << c.reported;
    }
}

TEST_F(MerrixFileSystemTest, RefusalsCarryTheOperationsText) {
    sim.AddDirectory(kNode, "Programs.dir");
    sim.PutFile(kNode, "Programs.dir/A.out", Numbered(500));
    Bytes bytes;
    ZRStorage::Strings files, dirs;
    const struct {
        const char* message;
        int pass; // requests served before the refusal
        std::function<bool()> operation;
    } cases[] = {
        {"Create Directory:  Already exists", 0, [&] { return storage->AddDir("Programs.dir"); }},
        {"Remove Directory:  File system error", 0, [&] { return storage->RemoveDir("Programs.dir"); }},
        {"Delete File:  Does not exist", 0, [&] { return storage->RemoveFile("Programs.dir/B.out"); }},
        {"Rename File:  Does not exist", 0, [&] { return storage->Rename("Programs.dir/B.out", "C.out"); }},
        {"Get Directory List:  Invalid handle", 1,
         [&] {
             sim.Fail(MerrixDriveSim::kInvalidHandle);
             return storage->GetDirList("", files, dirs);
         }},
        {"Close File:  Invalid handle", 1,
         [&] {
             sim.Fail(MerrixDriveSim::kInvalidHandle);
             return storage->FileExists("Programs.dir/A.out");
         }},
        {"Open File:  Does not exist", 0, [&] { return storage->WriteFile("Nowhere.dir/A.out", {1}); }},
        {"Write File:  File system error", 1,
         [&] {
             sim.Fail(MerrixDriveSim::kFileSystemError);
             return storage->WriteFile("Programs.dir/B.out", {1});
         }},
        {"Read File:  Invalid handle", 3,
         [&] {
             sim.Fail(MerrixDriveSim::kInvalidHandle);
             return storage->ReadFile("Programs.dir/A.out", bytes);
         }},
        {"Close File:  Invalid handle", 6,
         [&] {
             sim.Fail(MerrixDriveSim::kInvalidHandle);
             return storage->ReadFile("Programs.dir/A.out", bytes);
         }},
        {"Read File: Unable to determine file size", 0,
         [&] { return storage->ReadFile("Programs.dir/Z", bytes); }},
        {"Format:  Invalid service", 0,
         [&] {
             sim.Fail(3);
             return storage->Format();
         }},
        {"GetFreeSpace:  Flash failure", 0,
         [&] {
             sim.Fail(40);
             int32_t free = 0;
             return storage->GetFreeSpace(free);
         }},
    };
    for (const auto& c : cases) {
        sim.Pass(c.pass);
        EXPECT_EQ(ErrorOf([&] { c.operation(); }).GetMessage(), c.message);
        EXPECT_FALSE(storage->IsBroken()) << c.message;
    }
    ASSERT_TRUE(storage->Format());
    EXPECT_FALSE(sim.HasDirectory(kNode, "Programs.dir"));
}

TEST_F(MerrixFileSystemTest, ACancelledTransferIsNeverASuccess) {
    sim.AddDirectory(kNode, "Programs.dir");
    const Bytes program = Numbered(1000);
    // Cancelled before it begins: nothing sent.
    ZRProgress::Instance()->SetCancelled(true);
    Bytes back{5};
    EXPECT_FALSE(storage->WriteFile("Programs.dir/A.out", program));
    EXPECT_TRUE(Sent().empty());
    sim.PutFile(kNode, "Programs.dir/A.out", program);
    EXPECT_FALSE(storage->ReadFile("Programs.dir/A.out", back));
    EXPECT_EQ(Sent().size(), 2u) << "the size lookup only";
    ZRProgress::Instance()->SetCancelled(false);

    {
        // After the open and two chunks: the partial file does not stay in the drive.
        CancelAfter cancel(3);
        EXPECT_FALSE(storage->WriteFile("Programs.dir/B.out", program));
    }
    EXPECT_FALSE(sim.File(kNode, "Programs.dir/B.out"));
    size_t chunks = 0;
    for (const Bytes& r : Sent())
        chunks += r[0] == kFile && r[1] == fileservice::kWrite;
    EXPECT_EQ(chunks, 2u);
    {
        CancelAfter cancel(5);
        EXPECT_FALSE(storage->ReadFile("Programs.dir/A.out", back));
    }
    EXPECT_EQ(back, Bytes{5}) << "no part handed on";
    EXPECT_EQ(sim.OpenHandles(kNode), 0);
    EXPECT_FALSE(storage->IsBroken());
}

// A chunk whose count the reply does not hold, or more than a chunk: bad data, nothing handed on.
TEST_F(MerrixFileSystemTest, HostileChunksAndHandles) {
    sim.PutFile(kNode, "A.bin", Numbered(300));
    const struct {
        const char* what;
        int pass; // requests served first: find, close, open
        Bytes reply;
    } cases[] = {
        {"a count beyond the reply", 3, {0, 200, 1, 2, 3}},
        {"a count beyond a chunk", 3, Join({{0, 231}, Bytes(231, 7)})},
        {"no count at all", 3, {0}},
        {"an open without its handle", 2, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        Bytes back{5};
        sim.Pass(c.pass);
        sim.RawReply(c.reply);
        EXPECT_EQ(ErrorOf([&] { storage->ReadFile("A.bin", back); }).GetMessage(), "Drive returned bad data")
            << c.what;
        EXPECT_EQ(back, Bytes{5}) << c.what;
    }
}

// A file's messages (its open, chunks and close) are ones the drive acts on: a drive that
// acknowledges past the link's 300 ms gap is waited for, up to two gaps, and not sent them
// again. One that acknowledges later still, not heard so late before, gets the message again, and the
// chunk is written once all the same. Either way the file holds what was sent and not a chunk twice.
TEST_F(MerrixFileSystemTest, AChunkOnALateLineIsWrittenOnce) {
    sim.AddDirectory(kNode, "Programs.dir");
    const struct {
        int late;
        int times;
        bool repeated;
    } cases[] = {{750, 1, true}, {350, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.late);
        const int repeats = sim.RepeatCount();
        sim.SetHostile(wiresim::PtySimulator::Hostile::LateWhileWaited, c.times, 3, fast.LineTime(c.late));
        const Bytes data = Numbered(2000);
        EXPECT_TRUE(storage->WriteFile("Programs.dir/A.out", data));
        sim.Calm();
        EXPECT_EQ(sim.RepeatCount() > repeats, c.repeated);
        EXPECT_EQ(sim.File(kNode, "Programs.dir/A.out"), data);
        EXPECT_EQ(sim.OpenHandles(kNode), 0);
    }
}

// The part the drive took cannot be removed: the user is told, and asked to delete it unless it is
// a load's side file, which the next load into its folder takes away.
TEST_F(MerrixFileSystemTest, ACablePulledInTheMiddleOfATransfer) {
    sim.AddDirectory(kNode, "Programs.dir");
    const struct {
        const char* path;
        const char* told;
    } cases[] = {
        {"Programs.dir/A.out", "Delete it once the drive is back."},
        {"Programs.dir/~LOADING.TMP", "The next load into its folder removes it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        sim.PlugCable();
        storage = std::make_unique<PyrraStorage>(querin.get(), kNode);
        HalvoMaster::Instance()->RefreshNode(kNode);
        sim.PullCableAfterChunks(2);
        {
            ModalScript modals;
            modals.ExpectMessage(kLostQuestion, IDCANCEL);
            modals.ExpectMessage("Communications have been lost with node 5", IDOK);
            modals.ExpectMessage(std::string("Write File:  ") + c.path +
                                     " was left part-written in the drive. " + c.told,
                                 IDOK);
            EXPECT_FALSE(storage->WriteFile(c.path, Numbered(1000)));
        }
        EXPECT_TRUE(storage->IsBroken());
        sim.PlugCable();
        EXPECT_EQ(sim.File(kNode, c.path)->size(), 460u) << "what the drive took";
    }
}

// What the program opened in the drive and could not close there (a link the user gave up) is
// closed once the drive answers again, also through the node's next storage, as a Rescan makes it;
// one whose transfer the drive refused is closed at once: a drive has few handles.
TEST_F(MerrixFileSystemTest, AHandleLeftOpenIsClosedOnceTheDriveAnswersAgain) {
    sim.AddDirectory(kNode, "Programs.dir");
    sim.PutFile(kNode, "Programs.dir/A.out", Numbered(1000));
    sim.PutFile(kNode, "Programs.dir/B.out", Numbered(10));
    Bytes back;
    ZRStorage::Strings files, dirs;
    const struct {
        const char* what;
        std::function<void()> spoil;
        std::function<void()> operation;
        bool givenUp; // the user cancels the Retry; else the drive refused and the link stays
        const char* notice = nullptr;
    } cases[] = {
        {"a read given up", [&] { sim.PullCableAfterChunks(2); },
         [&] { EXPECT_FALSE(storage->ReadFile("Programs.dir/A.out", back)); }, true},
        {"a write given up", [&] { sim.PullCableAfterChunks(2); },
         [&] { EXPECT_FALSE(storage->WriteFile("Programs.dir/C.out", Numbered(1000))); }, true,
         "Programs.dir/C.out was left part-written in the drive."},
        {"a listing given up", [&] { sim.PullCableBeforeReplyTo(kFs, fsservice::kFindNext); },
         [&] { EXPECT_FALSE(storage->GetDirList("Programs.dir", files, dirs)); }, true},
        // The handle is named only in the reply the drive holds: the node's next probe collects it.
        {"an open given up", [&] { sim.PullCableBeforeReplyTo(kFile, fileservice::kOpen); },
         [&] { EXPECT_FALSE(storage->ReadFile("Programs.dir/A.out", back)); }, true},
        {"a write's open given up", [&] { sim.PullCableBeforeReplyTo(kFile, fileservice::kOpen); },
         [&] { EXPECT_FALSE(storage->WriteFile("Programs.dir/D.out", Numbered(1000))); }, true,
         "Programs.dir/D.out may have been left empty in the drive."},
        {"a listing's first find given up", [&] { sim.PullCableBeforeReplyTo(kFs, fsservice::kFindFirst); },
         [&] { EXPECT_FALSE(storage->GetDirList("Programs.dir", files, dirs)); }, true},
        {"a read refused", [&] { sim.RefuseChunkAfter(1, 20); },
         [&] { ErrorOf([&] { storage->ReadFile("Programs.dir/A.out", back); }); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        {
            ModalScript modals;
            if (c.givenUp) {
                modals.ExpectMessage(kLostQuestion, IDCANCEL);
                modals.ExpectMessage("Communications have been lost with node 5", IDOK);
            }
            if (c.notice)
                modals.ExpectMessage(c.notice, IDOK);
            c.operation();
        }
        sim.PlugCable();
        // A link given up leaves it held until the drive hears again; a refusal closes it at once.
        EXPECT_EQ(sim.OpenHandles(kNode), c.givenUp ? 1 : 0);
        if (c.givenUp) {
            storage = std::make_unique<PyrraStorage>(querin.get(), kNode);
            // A Rescan probes the nodes in order; the abort of the node before, which every drive
            // hears, comes first. The held reply comes as late as a found drive may answer, past
            // the short wait of a probe of new nodes.
            sim.SetHostile(wiresim::PtySimulator::Hostile::LateWhileWaited, 1, 1, fast.LineTime(100));
            HalvoMaster::Instance()->RefreshNode(kNode - 1);
            sim.Calm();
            HalvoMaster::Instance()->RefreshNode(kNode);
        }
        int32_t free = 0;
        EXPECT_TRUE(storage->GetFreeSpace(free));
        EXPECT_EQ(sim.OpenHandles(kNode), 0);
        EXPECT_TRUE(querin->Owed(kNode).empty());
    }
}

// The cable goes after the drive carried out a request of a write and before its answer came back;
// Retry with the cable back. The drive holds the file's bytes once each: after the Retry the write
// asks the drive how much it holds and goes on from there, never sending a chunk again on trust.
TEST_F(MerrixFileSystemTest, AWriteRetriedAfterALostAnswerHoldsEachByteOnce) {
    sim.AddDirectory(kNode, "Programs.dir");
    const Bytes data = Numbered(2000); // nine chunks, the last of 160 bytes
    const struct {
        const char* what;
        uint8_t service;
        int skip;        // of that service's requests before the one whose answer is lost
        bool taken;      // the drive carried it out (else the cable went before it took it)
        size_t chunks;   // chunk requests sent
        size_t opens;    // with the drive's replies kept
    } cases[] = {
        {"the open", fileservice::kOpen, 0, true, 9, 1},
        {"the first chunk", fileservice::kWrite, 0, true, 9, 1},
        {"a middle chunk", fileservice::kWrite, 4, true, 9, 1},
        {"the last chunk", fileservice::kWrite, 8, true, 9, 1},
        {"the close", fileservice::kClose, 0, true, 9, 1},
        {"a middle chunk the drive never took", fileservice::kWrite, 4, false, 10, 1},
    };
    int n = 0;
    for (const bool replyKept : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (replyKept ? ", its reply kept" : ", its reply dropped"));
            const std::string path = "Programs.dir/P" + std::to_string(++n) + ".out";
            const int handlesBefore = sim.OpenHandles(kNode);
            if (c.taken)
                sim.PullCableBeforeReplyTo(kFile, c.service, c.skip);
            else
                sim.PullCableAfterChunks(c.skip);
            Sent();
            {
                ModalScript modals;
                RetryWithTheCableBack(modals, replyKept);
                EXPECT_TRUE(storage->WriteFile(path, data));
            }
            EXPECT_EQ(sim.File(kNode, path), data);
            const std::vector<Bytes> sent = Sent();
            EXPECT_EQ(FileRequests(sent, fileservice::kWrite), c.chunks);
            // An open whose reply the drive dropped goes again; the first handle cannot be named.
            const bool openLost = !replyKept && c.service == fileservice::kOpen;
            EXPECT_EQ(FileRequests(sent, fileservice::kOpen), c.opens + openLost);
            EXPECT_EQ(sim.OpenHandles(kNode) - handlesBefore, openLost ? 1 : 0);
            EXPECT_FALSE(storage->IsBroken());
        }
    }

    // A write given up (a cancel) whose delete's answer is lost: the delete sent again after the Retry
    // finds the file gone, which is no refusal to tell of.
    sim.PullCableBeforeReplyTo(kFs, fsservice::kDeleteFile);
    {
        ModalScript modals;
        RetryWithTheCableBack(modals);
        CancelAfter cancel(3);
        EXPECT_FALSE(storage->WriteFile("Programs.dir/Q.out", data));
    }
    EXPECT_FALSE(sim.File(kNode, "Programs.dir/Q.out"));
    EXPECT_FALSE(storage->IsBroken());
}

// A drive whose find of a file open for writing does not tell what it holds: the write cannot go on
// from a size it can trust. The size of the closed file decides: the file is written afresh once,
// and a drive that still does not hold it whole has the write fail with the file taken away.
TEST_F(MerrixFileSystemTest, AWriteRetriedOnADriveThatHidesTheSizeEndsWholeOrFails) {
    sim.AddDirectory(kNode, "Programs.dir");
    SizeOnClose& sizes = sim.AddPlay<SizeOnClose>();
    const Bytes data = Numbered(2000);
    sizes.mode = SizeOnClose::kWhileOpen;
    sim.PullCableBeforeReplyTo(kFile, fileservice::kWrite, 4);
    {
        ModalScript modals;
        RetryWithTheCableBack(modals, false);
        EXPECT_TRUE(storage->WriteFile("Programs.dir/A.out", data));
    }
    EXPECT_EQ(sim.File(kNode, "Programs.dir/A.out"), data);

    sizes.mode = SizeOnClose::kAlways;
    sim.PullCableBeforeReplyTo(kFile, fileservice::kWrite, 4);
    {
        ModalScript modals;
        RetryWithTheCableBack(modals, false);
        EXPECT_EQ(ErrorOf([&] { storage->WriteFile("Programs.dir/B.out", data); }).GetMessage(),
                  "Write File:  The drive did not keep the file as it was sent.");
    }
    EXPECT_FALSE(sim.File(kNode, "Programs.dir/B.out"));
    EXPECT_FALSE(storage->IsBroken());
    EXPECT_EQ(sim.OpenHandles(kNode), 0);
}

// A read chunk whose answer is lost may have moved the drive on: after the Retry the file is read
// again from its start, and a close sent again that the drive refuses was the first one's.
TEST_F(MerrixFileSystemTest, AReadRetriedAfterALostAnswerIsTheWholeFile) {
    const Bytes data = Numbered(2000);
    sim.PutFile(kNode, "A.bin", data);
    const struct {
        const char* what;
        uint8_t service;
        int skip;
    } cases[] = {{"the first chunk", fileservice::kRead, 0},
                 {"a middle chunk", fileservice::kRead, 4},
                 {"the close", fileservice::kClose, 0}};
    for (const bool replyKept : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (replyKept ? ", its reply kept" : ", its reply dropped"));
            sim.PullCableBeforeReplyTo(kFile, c.service, c.skip);
            Bytes back;
            {
                ModalScript modals;
                RetryWithTheCableBack(modals, replyKept);
                EXPECT_TRUE(storage->ReadFile("A.bin", back));
            }
            EXPECT_EQ(back, data);
            EXPECT_EQ(sim.OpenHandles(kNode), 0);
        }
    }
}

// A change of the file system whose request the drive carried out (or never took) before the link went,
// then Retry with the cable back: the step is done once and told done, never refused for its own work.
// One the drive would refuse still is.
TEST_F(MerrixFileSystemTest, AFileSystemStepRetriedAfterALostLinkIsDoneOnce) {
    using Entries = std::map<std::string, long>;
    const struct {
        const char* what;
        uint8_t service;
        std::function<bool(PyrraStorage&)> step;
        Entries after;
        const char* refusal; // the drive refuses the step itself
    } cases[] = {
        {"rename a file",
         fsservice::kRename,
         [](PyrraStorage& s) { return s.Rename("D/A.bin", "D/B.bin"); },
         {{"D", -1}, {"D/B.bin", 3}, {"D/C.bin", 3}, {"F", -1}},
         nullptr},
        {"rename a directory",
         fsservice::kRename,
         [](PyrraStorage& s) { return s.Rename("D", "E"); },
         {{"E", -1}, {"E/A.bin", 3}, {"E/C.bin", 3}, {"F", -1}},
         nullptr},
        {"delete a file",
         fsservice::kDeleteFile,
         [](PyrraStorage& s) { return s.RemoveFile("D/A.bin"); },
         {{"D", -1}, {"D/C.bin", 3}, {"F", -1}},
         nullptr},
        {"create a directory",
         fsservice::kCreateDirectory,
         [](PyrraStorage& s) { return s.AddDir("D/N"); },
         {{"D", -1}, {"D/A.bin", 3}, {"D/C.bin", 3}, {"D/N", -1}, {"F", -1}},
         nullptr},
        {"remove a directory",
         fsservice::kRemoveDirectory,
         [](PyrraStorage& s) { return s.RemoveDir("F"); },
         {{"D", -1}, {"D/A.bin", 3}, {"D/C.bin", 3}},
         nullptr},
        {"rename onto a name taken",
         fsservice::kRename,
         [](PyrraStorage& s) { return s.Rename("D/A.bin", "D/C.bin"); },
         {{"D", -1}, {"D/A.bin", 3}, {"D/C.bin", 3}, {"F", -1}},
         "Rename File:  Already exists"},
    };
    enum { Answered, AnswerDropped, NeverTaken };
    for (const int road : {Answered, AnswerDropped, NeverTaken}) {
        const bool taken = road != NeverTaken;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (road == Answered        ? ", the drive acted and kept its answer"
                                                : road == AnswerDropped ? ", the drive acted and dropped its answer"
                                                                        : ", the drive never took it"));
            ASSERT_TRUE(storage->Format());
            for (const char* dir : {"D", "F"})
                sim.AddDirectory(kNode, dir);
            for (const char* file : {"D/A.bin", "D/C.bin"})
                sim.PutFile(kNode, file, {1, 2, 3});
            if (taken)
                sim.PullCableBeforeReplyTo(kFs, c.service);
            else
                sim.PullCable();
            {
                ModalScript modals;
                RetryWithTheCableBack(modals, road != AnswerDropped);
                if (c.refusal)
                    EXPECT_EQ(ErrorOf([&] { c.step(*storage); }).GetMessage(), c.refusal);
                else
                    EXPECT_TRUE(c.step(*storage));
            }
            EXPECT_EQ(sim.Entries(kNode), c.after);
            EXPECT_FALSE(storage->IsBroken());
        }
    }
}

// A write given up while the drive is there: the part it took is closed and deleted. When the drive
// refuses either, the message says which it refused and why, not that the drive is gone.
TEST_F(MerrixFileSystemTest, APartWrittenFileTheDriveKeepsIsNamedWithItsRefusal) {
    sim.AddDirectory(kNode, "Programs.dir");
    const struct {
        bool cancel;         // else the drive refuses the second chunk
        int pass;            // requests served before the refusal
        const char* refused; // the step refused, or none
        int32_t code;
        const char* reason;
        size_t left; // bytes the drive keeps
    } cases[] = {
        {false, 0, nullptr, 0, "", 0},
        {false, 2, "close", MerrixDriveSim::kInvalidHandle, "Invalid handle", 230},
        {false, 3, "delete", MerrixDriveSim::kInvalidAccess, "Invalid access", 230},
        {true, 0, nullptr, 0, "", 0},
        {true, 4, "delete", MerrixDriveSim::kFileSystemError, "File system error", 460},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string path = "Programs.dir/P" + std::to_string(++n) + ".out";
        SCOPED_TRACE(path);
        {
            ModalScript modals;
            if (c.refused) {
                modals.ExpectMessage("Write File:  " + path +
                                         " was left part-written in the drive: the drive refused to " +
                                         c.refused + " it (" + c.reason + "). Delete it from the drive.",
                                     IDOK);
                sim.Pass(c.pass);
                sim.Fail(c.code);
            }
            if (c.cancel) {
                CancelAfter cancel(3);
                EXPECT_FALSE(storage->WriteFile(path, Numbered(1000)));
            } else {
                sim.RefuseChunkAfter(1, MerrixDriveSim::kFileSystemError);
                EXPECT_EQ(ErrorOf([&] { storage->WriteFile(path, Numbered(1000)); }).GetMessage(),
                          "Write File:  File system error");
                sim.RefuseChunkAfter(-1, MerrixDriveSim::kFileSystemError);
            }
        }
        const std::optional<Bytes> left = sim.File(kNode, path);
        EXPECT_EQ(left ? left->size() : 0u, c.left);
        EXPECT_FALSE(storage->IsBroken());
    }
}

} // namespace

} // namespace unit_MerrixFileSystemTest

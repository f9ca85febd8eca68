// A Merrix drive on line: what identification makes of it (a drive, a placeholder, nothing), and
// firmware loaded into a placeholder over a pseudo-terminal, from the whole-file check to the drive
// coming back.
#include "MerrixFirmwareFile.h"
#include "tests/support/family/OnLineFixture.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/Menu.h"
#include "quorvance/merrix/MerrixBrokenDrive.h"
#include "quorvance/merrix/MerrixBrokenNodeMgr.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "quorvance/merrix/ZRPyrraDevice.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/online/ZRFWUpgrade.h"
#include "quorvance/online/ZROnLineNodeMgr.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "support/TempDir.h"
#include "tests/support/wire/MerrixDriveSim.h"
#include "wirelink/HalvoMaster.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace unit_MerrixFirmwareTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDRETRY;
using platform::core::IDYES;
using wiresim::MerrixDriveSim;
using wiresim::Started;
using namespace merrixfile;
using Bytes = std::vector<uint8_t>;
using Words = std::vector<uint32_t>;

constexpr uint8_t kNode = 1;
constexpr uint32_t kNewFirmware = 0x00010A01; // 1.10 build 1
constexpr const char* kCancelQuestion = "Are you sure you want to cancel the firmware upgrade?";

// A main firmware image: its version word where the simulated drive looks for it, 64 consecutive
// words (more than one write takes), a gap, and words in block 4.
std::string Image(uint32_t version = kNewFirmware, const std::string& trailer = "VERSION MAIN 10A01") {
    std::vector<std::string> lines{Data(0x2000, {version, 1, 2, 3, 4, 5, 6, 7})};
    for (uint32_t a = 0x2008; a < 0x2040; a += 8)
        lines.push_back(Data(a, Words(8, a)));
    lines.push_back(Data(0x12345, {0xCAFE, 0xF00D}));
    lines.push_back(End());
    return File(lines, trailer);
}

// Whether a running drive's object can be made: its class registers the maker for the type.
bool DriveMakerRegistered() {
    return ZRFamilyRegistry::Instance().FindObject(merrix::kDriveType) != nullptr;
}

// A node whose event pumping a test can hook: it runs before every record and around each erase.
class HookedNode : public MerrixBrokenNodeMgr {
public:
    using MerrixBrokenNodeMgr::MerrixBrokenNodeMgr;
    void PumpMessages() override {
        ++pumps;
        if (onPump)
            onPump(pumps);
    }
    int pumps = 0;
    std::function<void(int)> onPump;
};

// A simulated Merrix drive at node 1 on the root's line.
class MerrixLine : public OnLineFixture {
protected:
    void SetUp() override {
        OnLineFixture::SetUp();
        m_Link.port = sim.Path();
        m_Root->Init();
    }
    void TearDown() override {
        node.reset();
        OnLineFixture::TearDown();
    }
    int Identify(ZRObject*& drive, std::string& message) {
        return m_Root->IdentifyNode(kNode, drive, message, ZROnLine::MerrixFamily);
    }
    // The placeholder that identification made, and a node on it.
    MerrixBrokenDrive* Placeholder() {
        ZRObject* drive = nullptr;
        std::string message;
        Identify(drive, message);
        auto* placeholder = dynamic_cast<MerrixBrokenDrive*>(drive);
        if (placeholder)
            node = std::make_unique<HookedNode>(placeholder, nullptr, nullptr);
        return placeholder;
    }
    bool Download(const std::string& text, const std::string& path = "new.hex") {
        std::istringstream file(text);
        return node->DownloadFirmware(file, path);
    }

    Started<MerrixDriveSim> sim{std::set<uint8_t>{kNode}};
    std::unique_ptr<HookedNode> node;
};

} // namespace

TEST(MerrixFirmwareRecords, ALineIsTakenOnlyWhole) {
    const std::string good = Data(0x2000, {1, 2});
    std::string badChecksum = good;
    badChecksum[4] = badChecksum[4] == '0' ? '1' : '0';
    std::string badDigit = good;
    badDigit[20] = 'G';
    std::string badType = good;
    badType[3] = '3';
    std::string shortAddress = good;
    shortAddress[6] = '6';
    const struct {
        const char* what;
        std::string line;
        bool taken;
    } cases[] = {
        {"data record", good, true},
        {"termination record", End(), true},
        {"eight words, the longest", Data(0, Words(8, 0xFFFFFFFF)), true},
        {"checksum digits not filled in", badChecksum, true},
        {"not hexadecimal", badDigit, false},
        {"record type 3", badType, false},
        {"address length 6", shortAddress, false},
        {"a character lost", good.substr(0, good.size() - 1), false},
        {"a character gained", good + "0", false},
        {"length below a record's", "%0A6008000020", false},
        {"length above 0x4E", Data(0, Words(9, 1)), false},
        {"no %", good.substr(1), false},
        {"empty", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MerrixBrokenDrive::ParseRecord(c.line).has_value(), c.taken) << c.what;
    const auto record = MerrixBrokenDrive::ParseRecord(good);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->address, 0x2000u);
    EXPECT_EQ(record->words, (Words{1, 2}));
}

// Records of consecutive addresses go out together, up to 48 words; a gap, a full run, a block
// boundary or the termination record sends what was gathered first.
TEST(MerrixFirmwareRecords, RunsGatherConsecutiveWordsWithinOneBlock) {
    using Record = MerrixBrokenDrive::Record;
    using Write = std::pair<uint32_t, size_t>;
    const struct {
        const char* what;
        std::vector<Record> records;
        std::vector<Write> writes;
    } cases[] = {
        {"consecutive",
         {{false, 0x2000, Words(8)}, {false, 0x2008, Words(8)}, {true, 0, {}}},
         {{0x2000, 16}}},
        {"a gap",
         {{false, 0x2000, Words(8)}, {false, 0x2010, Words(2)}, {true, 0, {}}},
         {{0x2000, 8}, {0x2010, 2}}},
        {"48 words at most",
         {{false, 0x4000, Words(8)},
          {false, 0x4008, Words(8)},
          {false, 0x4010, Words(8)},
          {false, 0x4018, Words(8)},
          {false, 0x4020, Words(8)},
          {false, 0x4028, Words(5)},
          {false, 0x402D, Words(4)},
          {true, 0, {}}},
         {{0x4000, 45}, {0x402D, 4}}},
        {"a block boundary", {{false, 0x2FFC, Words(8)}, {true, 0, {}}}, {{0x2FFC, 4}, {0x3000, 4}}},
        {"consecutive across a boundary",
         {{false, 0xFFF8, Words(8)}, {false, 0x10000, Words(2)}, {true, 0, {}}},
         {{0xFFF8, 8}, {0x10000, 2}}},
        {"nothing to write", {{true, 0, {}}}, {}},
    };
    for (const auto& c : cases) {
        MerrixBrokenDrive::Run run;
        std::vector<Write> writes;
        bool ended = false;
        for (const Record& record : c.records)
            ended = run.Take(record, [&](uint32_t start, std::span<const uint32_t> words) {
                writes.emplace_back(start, words.size());
            });
        EXPECT_TRUE(ended) << c.what;
        EXPECT_EQ(writes, c.writes) << c.what;
    }
}

// What a Merrix drive that answers becomes, by its state and its firmware's version (window 1.10).
TEST_F(MerrixLine, IdentificationFollowsTheMainFirmwareAndItsVersion) {
    using R = ZROnLine;
    constexpr const char* kTooOld = "Firmware on node 1 is too old. The firmware must be upgraded.";
    constexpr const char* kBadData = "Drive returned bad data";
    enum Made { Nothing, Drive, Placeholder };
    const struct {
        const char* what;
        std::function<void(MerrixDriveSim&)> setUp;
        int status;
        Made made;
        std::string message;
        const char* shown; // a message box identification shows itself
    } cases[] = {
        {"running 1.10", [](MerrixDriveSim&) {}, R::NothingToReport, Drive, "", nullptr},
        {"running 1.9", [](MerrixDriveSim& s) { s.SetFirmware(kNode, 0x010900); }, R::FirmwareOlder, Drive,
         "Firmware on node 1 is older than this version of Quorvance.\nSome parameters may be assigned "
         "default values",
         nullptr},
        {"running 1.11", [](MerrixDriveSim& s) { s.SetFirmware(kNode, 0x010B00); }, R::FirmwareNewer, Drive,
         "Firmware on node 1 is newer than this version of Quorvance.\nNew parameters may not be accessible",
         nullptr},
        {"running 0.20", [](MerrixDriveSim& s) { s.SetFirmware(kNode, 0x001400); }, R::FirmwareTooOld,
         Placeholder, kTooOld, nullptr},
        {"running 2.0", [](MerrixDriveSim& s) { s.SetFirmware(kNode, 0x020000); }, R::FirmwareTooNew, Nothing,
         "Firmware on node 1 is too new for this version of Quorvance.\nYou must install a current version "
         "of Quorvance to access this drive.",
         nullptr},
        {"boot code only", [](MerrixDriveSim& s) { s.SetBootMode(kNode, true); }, R::NothingToReport,
         Placeholder, "", nullptr},
        {"state query refused", [](MerrixDriveSim& s) { s.Fail(MerrixDriveSim::kInvalidState); },
         R::NothingToReport, Placeholder, "", "Invalid state"},
        {"version query refused",
         [](MerrixDriveSim& s) {
             s.Pass(1);
             s.Fail(MerrixDriveSim::kInvalidAttribute);
         },
         R::FirmwareTooOld, Placeholder, kTooOld, "Invalid attribute"},
        {"version reply of three bytes",
         [](MerrixDriveSim& s) {
             s.Pass(1);
             s.RawReply({0x00, 0x00, 0x0A, 0x01});
         },
         R::FirmwareTooOld, Placeholder, kTooOld, kBadData},
        {"state reply of one byte",
         [](MerrixDriveSim& s) {
             s.RawReply({0x00, 0x01});
         },
         R::NothingToReport, Placeholder, "", kBadData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.SetBootMode(kNode, false);
        sim.SetFirmware(kNode, MerrixDriveSim::kFirmware);
        c.setUp(sim);
        sim.ClearRequests();
        ModalScript script;
        if (c.shown)
            script.ExpectMessage(c.shown, IDOK);
        ZRObject* drive = nullptr;
        std::string message;
        const int status = Identify(drive, message);
        // Until the drive's class registers its maker a running drive is not served: nothing is made.
        const bool served = c.made != Drive || DriveMakerRegistered();
        EXPECT_EQ(status, served ? c.status : R::NothingToReport);
        EXPECT_EQ(message, served ? c.message : "");
        if (c.made == Nothing || !served) {
            EXPECT_EQ(m_Root->FindDrive(kNode), nullptr);
            continue;
        }
        ASSERT_NE(drive, nullptr);
        EXPECT_EQ(m_Root->FindDrive(kNode), drive);
        if (c.made == Placeholder) {
            EXPECT_EQ(drive->GetClass(), merrix::kBrokenDriveType);
            EXPECT_EQ(drive->GetName().GetValue(), "1 - Needs Firmware Upgrade!");
            EXPECT_EQ(drive->GetInstance(), 1);
            continue;
        }
        EXPECT_EQ(drive->GetClass(), merrix::kDriveType);
        EXPECT_EQ(drive->GetDevice()->GetVersion(), sim.Long(kNode, 16, 1, merrix::drive::kFirmwareVersion));
    }
}

// Identification asks the drive two questions before anything else: whether the main firmware runs,
// and its version. A drive in boot mode is asked the first only.
TEST_F(MerrixLine, IdentificationAsksWhetherTheMainFirmwareRunsThenItsVersion) {
    const Bytes running{16, 3, 1, 128}, version{16, 3, 1, 129};
    ZRObject* drive = nullptr;
    std::string message;
    sim.ClearRequests();
    Identify(drive, message);
    std::vector<Bytes> requests = sim.Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0], running);
    EXPECT_EQ(requests[1], version);
    sim.SetBootMode(kNode, true);
    sim.ClearRequests();
    Identify(drive, message);
    EXPECT_EQ(sim.Requests(), std::vector<Bytes>{running});
}

// The placeholder stands under "On-Line Drives" with the placeholder image and its own node, whose
// menu offers "Upgrade Firmware...".
TEST_F(MerrixLine, PlaceholderShowsInTheTreeWithUpgradeFirmware) {
    sim.SetBootMode(kNode, true);
    ZRWorkspaceView view;
    ZRTreeItem* item = view.InsertItem("On-Line Drives");
    auto* rootNode = new ZROnLineNodeMgr(item, m_Root.get(), &view);
    view.SetItemData(item, rootNode);
    rootNode->Initialize();
    ZRObject* drive = nullptr;
    std::string message;
    Identify(drive, message);
    ASSERT_NE(drive, nullptr);
    ZRTreeItem* child = rootNode->FindChild(static_cast<ZRMvcModel*>(drive));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(view.ItemText(child), "1 - Needs Firmware Upgrade!");
    EXPECT_EQ(view.ItemImage(child), ZRImages::kPlaceholder);
    auto* placeholderNode = dynamic_cast<MerrixBrokenNodeMgr*>(view.NodeOf(child));
    ASSERT_NE(placeholderNode, nullptr);
    EXPECT_EQ(placeholderNode->GetHelpTopic(), merrix::kHelpTopicBrokenDrive);
    const auto* menu = platform::ui::FindMenu(online::kRootMenu);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(platform::ui::HasSubMenu(online::kRootMenu, MerrixBrokenNodeMgr::kMenuPosition));
    const auto& items = menu->at(MerrixBrokenNodeMgr::kMenuPosition).items;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, ID_UPGRADE_FIRMWARE);
    view.OnDestroy();
}

// The road of a drive in boot mode: the file is checked, each block erased once before its first
// write, the words written in runs with progress, the checksum word last; the drive restarts into
// the new firmware and identification finds it running.
TEST_F(MerrixLine, DownloadWritesTheImageAndTheDriveComesBackRunningIt) {
    sim.SetBootMode(kNode, true);
    ASSERT_NE(Placeholder(), nullptr);
    std::vector<unsigned long> progress;
    node->onPump = [&](int) { progress.push_back(node->GetProgress()); };
    {
        ModalScript none;
        EXPECT_TRUE(Download(Image()));
    }
    EXPECT_EQ(node->GetProgress(), 100u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.back(), 0u);
    EXPECT_LT(progress.back(), 100u);
    // Blocks 1 and 4, each once; 64 consecutive words in runs of 48 and 16, the words after the gap
    // and the checksum word.
    EXPECT_EQ(sim.Erases(kNode), (std::vector<uint8_t>{1, 4}));
    EXPECT_EQ(sim.Writes(kNode), 4);
    EXPECT_EQ(sim.Restarts(kNode), 1);
    const std::map<uint32_t, uint32_t> words = sim.FlashWords(kNode);
    EXPECT_EQ(words.at(0x2000), kNewFirmware);
    EXPECT_EQ(words.at(0x2039), 0x2038u);
    EXPECT_EQ(words.at(0x12346), 0xF00Du);
    EXPECT_FALSE(sim.IsBootMode(kNode));

    node.reset();
    ZRObject* drive = nullptr;
    std::string message;
    ModalScript none;
    EXPECT_EQ(Identify(drive, message), ZROnLine::NothingToReport);
    if (DriveMakerRegistered()) {
        ASSERT_NE(drive, nullptr);
        EXPECT_EQ(drive->GetClass(), merrix::kDriveType);
        EXPECT_EQ(drive->GetDevice()->GetVersion(), kNewFirmware);
    } else {
        EXPECT_EQ(m_Root->FindDrive(kNode), nullptr);
    }
}

// A load through the placeholder object alone, as a batch load runs it: record by record, the
// checksum word, the restart.
TEST_F(MerrixLine, PlaceholderObjectLoadsAFileRecordByRecord) {
    sim.SetBootMode(kNode, true);
    MerrixBrokenDrive* drive = Placeholder();
    ASSERT_NE(drive, nullptr);
    std::istringstream file(Image());
    ModalScript none;
    drive->BeginLoad();
    drive->EnterUpgradeMode();
    int records = 0;
    while (!drive->DownloadRecord(file))
        ++records;
    EXPECT_EQ(records, 9);
    drive->WriteChecksum(merrix::flash::kChecksumAddress);
    drive->RestartDrive();
    EXPECT_FALSE(sim.IsBootMode(kNode));
    EXPECT_EQ(sim.Erases(kNode), (std::vector<uint8_t>{1, 4}));
    EXPECT_EQ(sim.Long(kNode, 16, 1, merrix::drive::kFirmwareVersion), kNewFirmware);
    // The trailer is no record.
    EXPECT_THROW(drive->DownloadRecord(file), ZRError);
}

// Blank lines and Windows line ends are no part of the image; the boot code of an older drive takes
// the older erase and write services.
TEST_F(MerrixLine, OlderBootCodeAndBlankLinesStillLoadTheImage) {
    sim.SetBootMode(kNode, true);
    sim.SetBootVersion(kNode, 7);
    ASSERT_NE(Placeholder(), nullptr);
    std::string text = Image();
    std::string spaced;
    for (char c : text)
        spaced += c == '\n' ? std::string("\r\n\r\n") : std::string(1, c);
    ModalScript none;
    EXPECT_TRUE(Download(spaced));
    EXPECT_FALSE(sim.IsBootMode(kNode));
}

// A file the drive must not take is refused before anything changes on the drive: not one erase,
// write, mode change or restart.
TEST_F(MerrixLine, RefusedFilesChangeNothingOnTheDrive) {
    const std::string invalid = "Invalid File";
    const std::string notFirmware = "File new.hex\nis not a valid firmware file";
    const std::string notSeries = "File new.hex\nis not compatible with this drive series.";
    std::string damaged = Image();
    damaged[damaged.find('\n', 100) - 3] = 'G'; // a digit of a later record
    const std::string srecord = "S00600004844521B\nS1130000285F245F2212226A000424290008237C2A\n";
    // Two blocks' worth of image before a record that would overwrite the boot code.
    const std::string boot =
        File({Data(0x2000, {kNewFirmware, 1}), Data(0x12345, {2}), Data(0x0100, {0xDEAD}), End()},
             "VERSION MAIN 10A01");
    const struct {
        const char* what;
        std::string file;
        uint8_t bootVersion; // 8 and later: series 2
        std::string message;
    } cases[] = {
        {"a damaged record late in the file", damaged, 8, invalid},
        {"another product's file", srecord, 8, notFirmware},
        {"empty", "", 8, notFirmware},
        {"no termination record", File({Data(0x2000, {1})}), 8, invalid},
        {"a line too long", File({Data(0x2000, {1}) + std::string(120, '0'), End()}), 8, invalid},
        {"main firmware too old for series 2", Image(kNewFirmware, "VERSION MAIN 109FF"), 8, notSeries},
        {"boot code too old for series 2", Image(kNewFirmware, "VERSION BOOT 105FF"), 8, notSeries},
        {"no trailer on series 2", Image(kNewFirmware, ""), 8, notSeries},
        {"a record in the boot block", boot, 8, "Programming of the Boot firmware is not available!"},
    };
    sim.SetBootMode(kNode, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.SetBootVersion(kNode, c.bootVersion);
        ASSERT_NE(Placeholder(), nullptr);
        ModalScript script;
        script.ExpectMessage(c.message, IDOK);
        EXPECT_FALSE(Download(c.file));
        EXPECT_EQ(node->GetProgress(), 0u);
        EXPECT_TRUE(sim.Erases(kNode).empty());
        EXPECT_EQ(sim.Writes(kNode), 0);
        EXPECT_EQ(sim.Restarts(kNode), 0);
        EXPECT_TRUE(sim.IsBootMode(kNode));
    }
    // The series rules are those of series 2: a series-1 drive takes a file without a trailer, and a
    // series-2 drive takes boot code from 1.6 on.
    for (auto [bootVersion, trailer] : {std::pair<uint8_t, const char*>{7, ""}, {8, "VERSION FPGA 10600"}}) {
        sim.SetBootMode(kNode, true);
        sim.SetBootVersion(kNode, bootVersion);
        ASSERT_NE(Placeholder(), nullptr);
        ModalScript none;
        EXPECT_TRUE(Download(Image(kNewFirmware, trailer))) << trailer;
    }
}

// Cancel asks first: Yes restarts the drive, which holds a partial image without its checksum and
// so comes back in boot mode, and the download is not reported done; No goes on to the end.
TEST_F(MerrixLine, CancelAsksAndYesLeavesNothingReportedDone) {
    sim.SetBootMode(kNode, true);
    for (int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        ASSERT_NE(Placeholder(), nullptr);
        const int writesBefore = sim.Writes(kNode);
        bool asked = false;
        node->onPump = [&](int) {
            if (!asked && sim.Writes(kNode) > writesBefore) {
                asked = true;
                node->CancelLoad();
            }
        };
        ModalScript script;
        script.ExpectMessage(kCancelQuestion, answer);
        const bool loaded = Download(Image());
        EXPECT_EQ(loaded, answer == IDNO);
        EXPECT_EQ(node->GetProgress() == 100u, answer == IDNO);
        EXPECT_EQ(sim.IsBootMode(kNode), answer == IDYES);
        EXPECT_EQ(sim.FlashWords(kNode).count(MerrixDriveSim::kChecksumWord), answer == IDYES ? 0u : 1u);
        sim.SetBootMode(kNode, true);
    }
}

// A flash that fails or never finishes its erase, a boot-block record outside manufacturing mode
// (refused before the drive restarts or is erased) and a refused write end the download with their
// texts; none is reported done.
TEST_F(MerrixLine, FlashFaultsEndTheDownloadWithTheirTexts) {
    const struct {
        const char* what;
        std::function<void(MerrixDriveSim&)> fault;
        std::string file;
        std::string message;
        int restarts;
    } cases[] = {
        {"failed erase", [](MerrixDriveSim& s) { s.FailNextErase(kNode); }, Image(),
         "Failed to erase flash. Try cycling drive power. Drive may need repair.", 0},
        {"erase that never ends", [](MerrixDriveSim& s) { s.SetEraseBusy(kNode, -1); }, Image(),
         "Failed to erase flash. Try cycling drive power. Drive may need repair.", 0},
        {"boot block", [](MerrixDriveSim&) {}, File({Data(0x10, {1}), End()}, "VERSION BOOT 10600"),
         "Programming of the Boot firmware is not available!", 0},
        {"refused write",
         [](MerrixDriveSim& s) {
             s.SetService(16, merrix::flash::kWriteNew, [](uint8_t, uint8_t, const Bytes&) {
                 return MerrixDriveSim::ServiceResult{{}, MerrixDriveSim::kFlashFailure};
             });
         },
         Image(), "Execute Service:  Flash failure", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.SetBootMode(kNode, true);
        sim.SetEraseBusy(kNode, MerrixDriveSim::kBusyReads);
        ASSERT_NE(Placeholder(), nullptr);
        const int restarts = sim.Restarts(kNode);
        c.fault(sim);
        ModalScript script;
        script.ExpectMessage(c.message, IDOK);
        EXPECT_FALSE(Download(c.file));
        EXPECT_LT(node->GetProgress(), 100u);
        EXPECT_EQ(sim.Restarts(kNode) - restarts, c.restarts);
        EXPECT_EQ(sim.FlashWords(kNode).count(MerrixDriveSim::kChecksumWord), 0u);
    }
}

// Firmware for a drive whose main firmware runs: the drive becomes a placeholder named as it was,
// is put into upgrade mode before anything is erased, and restarts into the new image.
TEST_F(MerrixLine, ARunningDriveTakesFirmwareThroughUpgradeMode) {
    // The scan found it answering.
    HalvoMaster::Instance()->RefreshNode(kNode);
    auto running = std::make_unique<ZRObject>();
    running->SetClass(merrix::kDriveType);
    running->Init();
    running->GetName().SetValue("Axis 5");
    auto storage = std::make_unique<PyrraStorage>(m_Root->GetQuerin(), kNode);
    auto device = std::make_unique<ZRPyrraDevice>(storage.get());
    running->SetDevice(device.get());
    running->SetInstance(1);
    ZRObject* drive =
        m_Root->AddOnLineDrive(std::move(running), std::move(device), std::move(storage), false);
    auto* placeholder = dynamic_cast<MerrixBrokenDrive*>(m_Root->MakeBrokenDrive(drive));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetClass(), merrix::kBrokenDriveType);
    EXPECT_EQ(placeholder->GetName().GetValue(), "Axis 5");
    EXPECT_EQ(m_Root->FindDrive(kNode), placeholder);
    node = std::make_unique<HookedNode>(placeholder, nullptr, nullptr);
    ModalScript none;
    EXPECT_TRUE(Download(Image()));
    const std::vector<Bytes> services = sim.Services(kNode);
    ASSERT_GE(services.size(), 2u);
    EXPECT_EQ(services[0], (Bytes{16, merrix::flash::kUpgradeMode, 1}));
    EXPECT_EQ(services[1], (Bytes{16, merrix::flash::kEraseNew, 1, 1}));
    EXPECT_EQ(services.back(), (Bytes{16, merrix::flash::kRestart, 1}));
    EXPECT_FALSE(sim.InUpgradeMode(kNode));
    EXPECT_EQ(sim.Long(kNode, 16, 1, merrix::drive::kFirmwareVersion), kNewFirmware);
}

// A drive that falls silent in the middle of the transfer: the storage asks once, and after Cancel
// the download ends without another word and without success.
TEST_F(MerrixLine, SilenceMidDownloadEndsItWithoutSuccess) {
    sim.SetBootMode(kNode, true);
    ASSERT_NE(Placeholder(), nullptr);
    sim.PullCableAfterWrites(1);
    ModalScript script;
    script.ExpectMessage("Communications have been lost with the drive, Retry?", IDCANCEL)
        .ExpectMessage("Communications have been lost", IDOK);
    EXPECT_FALSE(Download(Image()));
    EXPECT_LT(node->GetProgress(), 100u);
    EXPECT_EQ(sim.Writes(kNode), 1);
}

// "Firmware Upgrade" with the placeholder picked: the file goes in through the placeholder's node,
// and the drive is found again and leaves the list's placeholder entry.
TEST_F(MerrixLine, UpgradeDialogLoadsThePlaceholderAndFindsTheDriveAgain) {
    using D = ZRFWUpgrade;
    sim.SetBootMode(kNode, true);
    ZRWorkspaceView view;
    ZRTreeItem* item = view.InsertItem("On-Line Drives");
    auto* rootNode = new ZROnLineNodeMgr(item, m_Root.get(), &view);
    view.SetItemData(item, rootNode);
    rootNode->Initialize();
    ZRObject* placeholder = nullptr;
    std::string message;
    Identify(placeholder, message);
    ASSERT_NE(placeholder, nullptr);
    TempDir dir;
    const std::string file = dir.File("new.hex");
    std::ofstream(file, std::ios::binary) << Image();

    const bool served = DriveMakerRegistered();
    ModalScript script;
    script.Expect(platform::core::ModalKind::Dialog, "Firmware Upgrade",
                  platform::ui::PressDialogButton(IDCANCEL, [&](platform::ui::Dialog& d) {
                      ASSERT_EQ(d.GetItems(D::IDC_DRIVES),
                                std::vector<std::string>{"1 - Needs Firmware Upgrade!"});
                      d.SetSelection(D::IDC_DRIVES, 0);
                      d.SetItemText(D::IDC_FILE_NAME, file);
                      if (!served)
                          script.ExpectMessage("Unable to restore drive in workspace.", IDOK);
                      EXPECT_TRUE(d.ClickButton(D::IDC_BEGIN_LOAD));
                      EXPECT_EQ(d.GetItemText(D::IDC_STATUS),
                                served ? "Firmware upgrade complete!" : "Failed to connect with drive.");
                      // The placeholder's entry now names the drive, or is gone.
                      const std::vector<std::string> entries = d.GetItems(D::IDC_DRIVES);
                      EXPECT_EQ(entries.size(), served ? 1u : 0u);
                      if (!entries.empty()) {
                          EXPECT_NE(entries[0], "1 - Needs Firmware Upgrade!");
                      }
                  }));
    ZRFWUpgrade dialog(m_Root.get(), rootNode, nullptr);
    dialog.DoModal();
    EXPECT_FALSE(sim.IsBootMode(kNode));
    EXPECT_EQ(sim.Long(kNode, 16, 1, merrix::drive::kFirmwareVersion), kNewFirmware);
    ZRObject* drive = m_Root->FindDrive(kNode);
    if (served) {
        ASSERT_NE(drive, nullptr);
        EXPECT_EQ(drive->GetClass(), merrix::kDriveType);
        // In the tree once the drive's node is registered.
        if (ZRFamilyRegistry::Instance().FindNode(merrix::kDriveType)) {
            EXPECT_NE(rootNode->FindChild(static_cast<ZRMvcModel*>(drive)), nullptr);
        }
    } else {
        EXPECT_EQ(drive, nullptr);
    }
    view.OnDestroy();
}

} // namespace unit_MerrixFirmwareTest

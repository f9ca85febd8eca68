// Loading firmware into a Tarvik drive without usable firmware: the record checks, the whole-file
// check before anything changes on the drive, erase and programming, the upgrade mode, the reset,
// cancel and a lost link, and the road from a boot-mode drive back to a working one.
#include "tests/support/family/OnLineFixture.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/online/ZRFWUpgrade.h"
#include "quorvance/online/ZROnLineNodeMgr.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/tarvik/NodeCommands.h"
#include "quorvance/tarvik/TarvikBrokenNodeMgr.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/TarvikStorage.h"
#include "quorvance/tarvik/ZRBrokenDrive.h"
#include "quorvance/tarvik/ZRNoxelDevice.h"
#include "support/TempDir.h"
#include "support/model/SRecordWriter.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/TarvikBootPlay.h"
#include "tests/support/wire/TarvikDriveSim.h"
#include "wirelink/NoxelComm.h"
#include "wirelink/SerialComm.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>

namespace unit_FirmwareDownloadTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using testfiles::SRecordWriter;
using wiresim::Started;
using wiresim::TarvikBootPlay;
using wiresim::TarvikDriveSim;

constexpr uint8_t kNode = 1;
constexpr const char* kResetQuestion = "Do you want to Reset the drive now?";

// A firmware file of the version: a word, the version bytes where the simulated drive looks for
// them, an erased (all 0xFF) word, an S2 record and the end record.
std::string FirmwareFile(SRecordWriter::Version version = {1, 52, 3}) {
    // With the default 1.52.3 the version record carries 01 34 03 00, since 52 is 0x34. The file
    // has four data records, one of them all 0xFF, so a full load programs three.
    SRecordWriter file;
    file.Header(version)
        .Data(0x0000, {0x12, 0x34, 0x56, 0x78})
        .Data(TarvikBootPlay::kVersionAddress,
              {static_cast<uint8_t>(version.major), static_cast<uint8_t>(version.minor),
               static_cast<uint8_t>(version.build), 0})
        .Data(0x0200, {0xFF, 0xFF, 0xFF, 0xFF})
        .Data(0x123456, {0xAB, 0xCD, 0xEF, 0x01}, '2')
        .End();
    return file.Text();
}

// Puts the given lines between a default header and an end record. The lines go in as they stand,
// so a case can hold a damaged, empty or overlong record and still be well formed around it. An
// empty list gives a file with no image.
std::string WithLines(std::initializer_list<std::string> lines) {
    SRecordWriter file;
    file.Header();
    for (const std::string& line : lines)
        file.Line(line);
    return file.End().Text();
}

// A node whose event pumping a test can hook: it runs before every record.
class HookedNode : public TarvikBrokenNodeMgr {
public:
    using TarvikBrokenNodeMgr::TarvikBrokenNodeMgr;
    // The count goes up before the hook runs, so the hook sees 1 for the first record. The header
    // counts as a record too: with FirmwareFile, pump 1 is the header, pump 2 the word at 0 and
    // pump 3 the version record.
    void PumpMessages() override {
        ++pumps;
        if (onPump)
            onPump(pumps);
    }
    int pumps = 0;
    // Empty unless a test sets it, hence the check before the call. It belongs to one node, so
    // NewPlaceholder drops it together with the count.
    std::function<void(int)> onPump;
};

// A boot-mode Tarvik drive at node 1 and its placeholder on line, as identification leaves them.
class FirmwareDownload : public testing::Test {
protected:
    // The drive is put in boot mode before the link is opened, so that everything read through
    // NoxelComm comes from a drive without firmware. The storage is built on the NoxelComm
    // instance and the device gets a bare pointer to it, so the link comes first, then the
    // storage, then the device, and the placeholder that attaches to the device last.
    void SetUp() override {
        boot = sim.FindPlay<TarvikBootPlay>();
        boot->SetBootMode(kNode, true);
        port.Init(sim.Path(), 38400);
        NoxelComm::Instance()->Init(&port);
        NoxelComm::Instance()->RefreshNode(kNode);
        storage = std::make_unique<TarvikStorage>(NoxelComm::Instance(), kNode);
        device.SetOffLine(false);
        device.SetStorage(storage.get());
        NewPlaceholder();
    }
    // The node goes before the drive it points to. NoxelComm is a singleton that was given the
    // address of this fixture's port, so it has to be destroyed here, before the port is, and the
    // next test then starts with an instance of its own.
    void TearDown() override {
        node.reset();
        drive.reset();
        NoxelComm::DestroyInstance();
    }
    // A new placeholder (its erase-once flag fresh) and its node.
    void NewPlaceholder() {
        // The old node holds a bare pointer to the old drive, so it is released before the drive
        // is replaced.
        node.reset();
        drive = std::make_unique<ZRBrokenDrive>();
        drive->Init();
        drive->Attach(&device, 1);
        node = std::make_unique<HookedNode>(drive.get(), nullptr, nullptr);
    }
    // The file is read from memory. The path opens nothing here; it is the name that the refusal
    // messages show, as in "File new.hex".
    bool Download(const std::string& text, const std::string& path = "new.hex") {
        std::istringstream file(text);
        return node->DownloadFirmware(file, path);
    }
    // The request texts the drive received since the last call.
    std::vector<std::string> Sent() {
        // The simulator's log holds the requests since its start, and m_seen marks how far it was
        // read. Three characters of framing are cut from each end, so a logged line of 12
        // characters gives a text of 6, such as 1D7101. A call whose result is dropped moves the
        // mark past what was sent before.
        std::vector<std::string> texts;
        std::vector<std::string> lines = sim.Requests();
        for (size_t i = m_seen; i < lines.size(); ++i)
            texts.push_back(lines[i].substr(3, lines[i].size() - 6));
        m_seen = lines.size();
        return texts;
    }

    // Members are destroyed in reverse order, so the order here matters: the device goes before
    // the storage it points to, and the port before the simulator at its other end. The boot
    // pointer refers to a part of sim and owns nothing.
    Started<TarvikDriveSim> sim{std::set<uint8_t>{kNode}};
    TarvikBootPlay* boot = nullptr;
    SerialComm port;
    // Resets wait seconds and silence lasts seconds of the link's clock: twenty times as fast.
    FakeClock fast{20};
    std::unique_ptr<TarvikStorage> storage;
    ZRNoxelDevice device;
    std::unique_ptr<ZRBrokenDrive> drive;
    std::unique_ptr<HookedNode> node;

private:
    // Number of logged requests already handed out by Sent.
    size_t m_seen = 0;
};

// Has no placeholder of its own: these tests let a scan of the line find the boot-mode drive and
// create it.
class FirmwareRoad : public OnLineFixture {};

} // namespace

// The good record is S107001001020304DE: count 07, address 0010, four data bytes and the checksum,
// which is the complement of the sum 0x21. The bad cases are variations of it or short literals
// that break one rule each.
TEST(FirmwareRecords, CheckTakesEachTypeByItsOwnLengthAndRefusesDamagedLines) {
    const std::string good = SRecordWriter::Record('1', 0x10, {1, 2, 3, 4});
    std::string notHex = good;
    // Index 9 is the second digit of the first data byte, after the type (2 characters), the count
    // (2), the address (4) and one digit. The line keeps its length, so the bad digit is what must
    // be noticed.
    notHex[9] = 'G';
    std::string lower = good;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Lower case is accepted for the hex digits; the leading S is put back because tolower changed
    // it as well.
    lower[0] = 'S';
    const struct {
        // The two literals with a wrong length have checksums that fit the bytes they do hold:
        // 07+01+02+03 is 0x0D, whose complement is F2, and 03+00 gives FC. A check that looked at
        // the checksum alone would let them through.
        std::string line;
        bool valid;
    } cases[] = {
        {good, true},
        {lower, true},
        {"S9030000FC", true},                      // the usual end record: 10 characters
        {SRecordWriter::Record('5', 3, {}), true}, // record count
        {SRecordWriter::Record('8', 0, {}), true},
        {SRecordWriter::Record('7', 0, {}), true},
        {SRecordWriter::Record('1', 0x10, {1, 2, 3, 4}, 1), false}, // checksum
        {good.substr(0, good.size() - 1), false},                   // odd length
        {notHex, false},
        {"S10300FC", false},         // shorter than its address
        {"S1070000010203F2", false}, // the count promises a byte the line lacks
        {"X" + good.substr(1), false},
        {"", false},
    };
    // No device is attached: the record check works on the text alone and needs no link.
    ZRBrokenDrive drive;
    drive.Init();
    for (const auto& c : cases)
        EXPECT_EQ(drive.CheckRecord(c.line), c.valid) << c.line;
}

// The length cases follow from the record layout: an S1 line has 10 characters besides its data,
// so 58 data bytes make 126 characters and 60 make 130. In the last case a good record precedes
// the damaged one, so checking the start of the file is not enough.
TEST(FirmwareRecords, WholeFileIsCheckedBeforeTheTransfer) {
    const std::vector<uint8_t> word{0x12, 0x34, 0x56, 0x78};
    const struct {
        std::string text;
        bool refused;
    } cases[] = {
        {WithLines({SRecordWriter::Record('1', 0, word)}), false},
        {SRecordWriter().Header().Data(0, word).End().CrLf().Text(), false},
        {WithLines({SRecordWriter::Record('1', 0, word), "", SRecordWriter::Record('2', 0x10000, word)}),
         false},
        {WithLines({SRecordWriter::Record('1', 0, std::vector<uint8_t>(58, 0x11))}), false}, // 126 characters
        {WithLines({SRecordWriter::Record('1', 0, std::vector<uint8_t>(60, 0x11))}), true},  // 130 characters
        {WithLines({SRecordWriter::Record('1', 0, {1, 2, 3})}), true},                       // half a word
        {WithLines({SRecordWriter::Record('2', 0x10, {})}), true},   // S2 without data
        {WithLines({SRecordWriter::Record('3', 0x10, word)}), true}, // 32-bit address
        {WithLines({SRecordWriter::Record('1', 0, word), SRecordWriter::Record('1', 4, word, 1)}), true},
    };
    ZRBrokenDrive drive;
    drive.Init();
    for (const auto& c : cases) {
        std::istringstream file(c.text);
        bool refused = false;
        // CheckFile reports a refusal by throwing, not by a return value, and gives the same text
        // whichever rule was broken.
        try {
            drive.CheckFile(file);
        } catch (const ZRError& error) {
            EXPECT_EQ(error.GetMessage(), "Invalid File");
            refused = true;
        }
        EXPECT_EQ(refused, c.refused) << c.text;
        // The transfer starts from the top.
        if (!refused) {
            // The check has read the stream to its end. tellg gives -1 on a stream in a failed
            // state, so 0 shows both that it was rewound and that it can be read again.
            EXPECT_EQ(file.tellg(), 0) << c.text;
        }
    }
}

TEST_F(FirmwareDownload, ErasesOnceProgramsEachRecordAndResetsIntoTheNewFirmware) {
    ModalScript script;
    script.ExpectMessage(kResetQuestion, IDYES);
    // Drops the requests made during the set-up, so that the list below starts with the download.
    Sent();
    ASSERT_TRUE(Download(FirmwareFile()));
    EXPECT_EQ(node->GetProgress(), 100u);
    const std::vector<std::string> sent = Sent();

    // Newer firmware keeps the mode in 471: on, erase the lower area once, program, off.
    auto at = [&sent](const std::string& text) {
        // Gives the position of the first match, or sent.size() when the text was not sent; the
        // loop below tests for that before it compares positions.
        return std::find(sent.begin(), sent.end(), text) - sent.begin();
    };
    // A request text is three hex digits of parameter, 1 for a write, then the value: 1D7 is 471.
    // A program request (0D6) carries an 8-digit address, a byte count and the data, so 00023456
    // 04 ABCDEF01 is the S2 record for 0x123456, sent without the address's top digit. The mode is
    // switched off before the reset (06A), and the host link (1C9) is set to 2 after it.
    const std::vector<std::string> order = {"1D7101",
                                            "0D510000",
                                            "0D61000000000412345678",
                                            "0D61000001000401340300",
                                            "0D610002345604ABCDEF01",
                                            "1D7100",
                                            "06A1",
                                            "1C9102"};
    // Compares neighbours only, so other requests, such as reads, may come between the steps.
    for (size_t i = 0; i < order.size(); ++i) {
        ASSERT_LT(at(order[i]), static_cast<long>(sent.size())) << order[i];
        if (i > 0) {
            EXPECT_LT(at(order[i - 1]), at(order[i])) << order[i];
        }
    }
    EXPECT_EQ(boot->Erases(kNode), 1);
    EXPECT_EQ(boot->EraseArea(kNode), 0);
    // The erased word was not sent.
    EXPECT_EQ(boot->Programs(kNode), 3);
    // The flash is filled under the shortened address 0x23456, not the 0x123456 of the file.
    EXPECT_EQ(boot->Flash(kNode).count(0x23456), 1u);
    EXPECT_EQ(boot->Flash(kNode).count(0x0200), 0u);
    EXPECT_TRUE(drive->IsErased());
    // It runs the programmed firmware now.
    EXPECT_FALSE(boot->IsBootMode(kNode));
    // The version word has the major number in the high byte and the minor in the low one: 1.52 is
    // 0x134. The build, 3, is read from parameter 377.
    EXPECT_EQ(sim.Value(kNode, tarvik::param::kFirmwareVersion), 0x134u);
    EXPECT_EQ(sim.Value(kNode, 377), 3u);
}

// The areas meet at 0x4000: a first record at 0x3FFF erases area 0, one at 0x4000 area 1. The
// second record, at 0x200, lies in the lower area in both rounds and still causes no further
// erase, so the count rises by one.
TEST_F(FirmwareDownload, FirstDataRecordChoosesTheErasedAreaAndLaterOnesEraseNothing) {
    const struct {
        uint32_t first;
        int area;
    } cases[] = {{0x3FFF, 0}, {0x4000, 1}};
    for (const auto& c : cases) {
        // The erase-once flag lives in the placeholder. With the one from the round before,
        // already erased, the second round would send no erase.
        NewPlaceholder();
        ModalScript script;
        script.ExpectMessage(kResetQuestion, IDNO);
        const int before = boot->Erases(kNode);
        EXPECT_TRUE(
            Download(SRecordWriter().Header().Data(c.first, {1, 2}).Data(0x200, {3, 4}).End().Text()));
        EXPECT_EQ(boot->Erases(kNode), before + 1) << c.first;
        EXPECT_EQ(boot->EraseArea(kNode), c.area) << c.first;
    }
}

// Each case fails at one check: no header, a bad record after a good one, a type that is not
// taken, a foreign product tag, no data, no end record, and a version too old for the drive. The
// one message expected per case also shows that no reset is offered after a refusal.
TEST_F(FirmwareDownload, RefusedFileChangesNothingOnTheDrive) {
    SRecordWriter notOurs;
    notOurs.Header({}, "XYZ").Data(0, {1, 2, 3, 4}).End();
    const struct {
        std::string text;
        uint32_t upa;
        std::string message;
    } cases[] = {
        {"", 0, "File new.hex\nis not a valid firmware file"},
        {FirmwareFile().substr(FirmwareFile().find('\n') + 1), 0,
         "File new.hex\nis not a valid firmware file"},
        {WithLines({SRecordWriter::Record('1', 0, {1, 2, 3, 4}), SRecordWriter::Record('1', 4, {1, 2, 3})}),
         0, "Invalid File"},
        {WithLines({SRecordWriter::Record('3', 0x10, {1, 2, 3, 4})}), 0, "Invalid File"},
        {notOurs.Text(), 0, "File new.hex\nis not compatible with this product."},
        // No image, or an image cut before its end, would leave the drive without firmware.
        {WithLines({}), 0, "File new.hex\nis not a valid firmware file"},
        {FirmwareFile().substr(0, FirmwareFile().rfind("S9")), 0,
         "File new.hex\nis not a valid firmware file"},
        {FirmwareFile({1, 43, 0}), 1,
         "Selected firmware file is not supported by the drive.\nFirmware version must be at least 1.43 for "
         "this "
         "drive."},
    };
    for (const auto& c : cases) {
        // Set anew in each round, because the simulator keeps the value and the last case needs 1
        // where the others need 0.
        sim.SetValue(kNode, tarvik::param::kUpaRevision, 0, c.upa);
        ModalScript script;
        script.ExpectMessage(c.message, IDOK);
        Sent();
        EXPECT_FALSE(Download(c.text)) << c.message;
        const std::vector<std::string> sent = Sent();
        // Reads only: no upgrade mode, no erase, no programming.
        for (const std::string& text : sent)
            EXPECT_EQ(text[3], '0') << c.message << ": " << text;
        // Plain zeros serve here because no case in the loop may reach the drive's flash; the
        // download that is accepted comes after the loop for the same reason.
        EXPECT_EQ(boot->Erases(kNode), 0);
        EXPECT_EQ(boot->Programs(kNode), 0);
    }
    // The same old firmware suits a drive without the newer processor.
    sim.SetValue(kNode, tarvik::param::kUpaRevision, 0, 0);
    ModalScript script;
    script.ExpectMessage(kResetQuestion, IDNO);
    EXPECT_TRUE(Download(FirmwareFile({1, 43, 0})));
}

// The word 0x12B is version 1.43, and the build decides: 1.43.0 uses the old parameter, 1.43.1 the
// new one. The last two cases must arrive at the same choice while the version word is refused.
TEST_F(FirmwareDownload, UpgradeModeParameterFollowsTheDriveFirmware) {
    // Without a readable version, the drive's answer to parameter 212 decides.
    const struct {
        uint32_t word, build;
        bool versionUnreadable;
        int parameter;
    } cases[] = {
        {0x12B, 0, false, tarvik::param::kUpgradeModeOld},
        {0x12B, 1, false, tarvik::param::kUpgradeModeNew},
        {0x12B, 0, true, tarvik::param::kUpgradeModeOld},
        {0x12B, 1, true, tarvik::param::kUpgradeModeNew},
    };
    for (const auto& c : cases) {
        sim.SetValue(kNode, tarvik::param::kFirmwareVersion, 0, c.word);
        sim.SetValue(kNode, 377, 0, c.build);
        // The drive's version has just been changed under the old node, so a new placeholder and
        // node are made and nothing learned in the last round can carry over.
        NewPlaceholder();
        if (c.versionUnreadable)
            sim.Refuse(kNode, TarvikDriveSim::kInvalidParameter, 1, tarvik::param::kFirmwareVersion);
        node->EnableUpgradeMode();
        EXPECT_EQ(sim.Value(kNode, c.parameter), 1u) << c.parameter << " " << c.versionUnreadable;
        ModalScript script;
        script.ExpectMessage(kResetQuestion, IDNO);
        // Leaving the mode brings up the reset question, so the script has to be in place before
        // this call; entering the mode above asks nothing.
        node->DisableUpgradeMode();
        EXPECT_EQ(sim.Value(kNode, c.parameter), 0u) << c.parameter;
    }
}

TEST_F(FirmwareDownload, CancelAsksAndYesLeavesTheUpgradeMode) {
    const struct {
        int answer;
        bool loaded;
    } cases[] = {{IDYES, false}, {IDNO, true}};
    for (const auto& c : cases) {
        NewPlaceholder();
        // Set again in each round, as NewPlaceholder has made a new node with no hook and a count
        // of 0. Cancel comes at pump 2, the word at address 0, which is still programmed.
        node->onPump = [this](int pumps) {
            if (pumps == 2)
                node->CancelLoad();
        };
        ModalScript script;
        // The reset question follows either answer, because a cancelled load also goes through the
        // step that leaves the upgrade mode.
        script.ExpectMessage("Are you sure you want to cancel the firmware upgrade?", c.answer)
            .ExpectMessage(kResetQuestion, IDNO);
        // The simulator counts over the whole test, so each round is measured by the difference: 1
        // programmed record after Yes, 3 after No.
        const int before = boot->Programs(kNode);
        EXPECT_EQ(Download(FirmwareFile()), c.loaded);
        // Yes stops before the third record; the drive leaves the mode either way and is not reset.
        EXPECT_EQ(boot->Programs(kNode) - before, c.loaded ? 3 : 1);
        EXPECT_EQ(sim.Value(kNode, tarvik::param::kUpgradeModeNew), 0u);
        EXPECT_EQ(boot->Resets(kNode), 0);
    }
}

// The drive gives the same refusal in both rounds, yet the user sees a message of its own for the
// erase and the drive's error text for the programming. No reset question is scripted: a failed
// load leaves the mode without offering a reset.
TEST_F(FirmwareDownload, DriveRefusingEraseOrProgramEndsTheDownloadOutOfUpgradeMode) {
    const struct {
        int parameter;
        std::string message;
    } cases[] = {
        {tarvik::param::kEraseFlash, "Failed to erase the flash."},
        {tarvik::param::kProgramFlash, "Command Not Available, Invalid Drive State."},
    };
    for (const auto& c : cases) {
        NewPlaceholder();
        sim.Refuse(kNode, TarvikDriveSim::kInvalidState, 1, c.parameter);
        ModalScript script;
        script.ExpectMessage(c.message, IDOK);
        EXPECT_FALSE(Download(FirmwareFile())) << c.message;
        EXPECT_EQ(sim.Value(kNode, tarvik::param::kUpgradeModeNew), 0u) << c.message;
        EXPECT_EQ(boot->Resets(kNode), 0);
    }
}

TEST_F(FirmwareDownload, DriveFallingSilentEndsTheDownloadWithoutFurtherQuestions) {
    // The cable is pulled at pump 3, before the version record, so the word at address 0 is the
    // one record programmed.
    node->onPump = [this](int pumps) {
        if (pumps == 3)
            sim.PullCable();
    };
    ModalScript script;
    // Cancel at the retry question ends the load. Neither a programming error nor the reset
    // question may follow, and the drive, which can no longer be reached, stays in boot mode.
    script.ExpectMessage("Communications have been lost with the drive, Retry?", IDCANCEL)
        .ExpectMessage("Communications have been lost with node 1", IDOK);
    EXPECT_FALSE(Download(FirmwareFile()));
    EXPECT_EQ(boot->Programs(kNode), 1);
    EXPECT_TRUE(boot->IsBootMode(kNode));
}

// Host link 2 is tried first and 1 after the refusal, and the reset still counts as a success.
// With the device off line ResetDrive returns false and sends no reset, so the count stays at 1.
TEST_F(FirmwareDownload, ResetFallsBackToHostLinkOneWhenTwoIsRefused) {
    sim.Refuse(kNode, TarvikDriveSim::kInvalidData, 1, tarvik::param::kHostLink);
    EXPECT_TRUE(drive->ResetDrive());
    EXPECT_EQ(sim.Value(kNode, tarvik::param::kHostLink), 1u);
    EXPECT_EQ(boot->Resets(kNode), 1);
    device.SetOffLine(true);
    EXPECT_FALSE(drive->ResetDrive());
    EXPECT_EQ(boot->Resets(kNode), 1);
}

TEST_F(FirmwareDownload, SercosPlaceholderOffersDeactivateSercosWhichAsksFirst) {
    // Initialize is called again after each change, because the menu is built from the drive's
    // state at that moment. The round with true comes last and leaves the placeholder as a SERCOS
    // drive for the command below.
    for (bool sercos : {false, true}) {
        drive->SetSercos(sercos);
        node->Initialize();
        const std::vector<unsigned> ids = MenuIds(*node);
        EXPECT_EQ(ids.front(), ID_UPGRADE_FIRMWARE);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), ID_DEACTIVATE_SERCOS_NODE), sercos ? 1 : 0);
    }
    // The command goes to the main window and runs once the current event is over.
    ZRObject root;
    // Ownership moves to root, so the fixture's drive pointer is null from here on, while the node
    // still points to the same object.
    root.AddChild(std::move(drive), false);
    ModalScript script;
    script.ExpectMessage("This will reset the drive as a NON-SERCOS drive.", IDCANCEL);
    EXPECT_TRUE(node->OnCommand(ID_DEACTIVATE_SERCOS_NODE));
    // The question is still waiting although OnCommand has returned, which shows that the command
    // was queued and not run in place.
    EXPECT_EQ(script.Remaining(), 1u);
    EXPECT_TRUE(RunEventsUntil([&] { return script.Remaining() == 0; }, std::chrono::seconds(5)));
    // Cancel changes nothing: the placeholder stays under its parent and parameter 260 is still 0.
    EXPECT_EQ(root.GetChildren().size(), 1u);
    EXPECT_EQ(sim.Value(kNode, 260), 0u);
    // The local root destroys the drive when the test body ends, before TearDown runs, so the node
    // that points to the drive has to go now.
    node.reset();
}

TEST_F(FirmwareRoad, BootModeDriveTakesFirmwareAndComesBackAsAWorkingDrive) {
    FakeClock fast(20);
    Started<TarvikDriveSim> line(std::set<uint8_t>{kNode});
    TarvikBootPlay* boot = line.FindPlay<TarvikBootPlay>();
    boot->SetBootMode(kNode, true);
    m_Link.port = line.Path();
    // The range is narrowed to the one simulated node, so the scan does not spend time-outs on
    // addresses where nothing answers.
    m_Root->GetScanSettings().tarvikFrom = kNode;
    m_Root->GetScanSettings().tarvikTo = kNode;
    m_Root->Refresh();
    ASSERT_TRUE(ScanToEnd());
    ZRObject* placeholder = m_Root->FindDrive(kNode);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetClass(), tarvik::kBrokenDriveType);
    EXPECT_EQ(placeholder->GetName().GetValue(), "1 - Main Firmware Error!");

    // The node is made through the registry by class number, so this also covers the registration
    // of the placeholder type. Both pointers besides the placeholder are null: the download needs
    // neither a parent nor a view.
    ZRNodeMaker make = ZRFamilyRegistry::Instance().FindNode(tarvik::kBrokenDriveType);
    ASSERT_NE(make, nullptr);
    std::unique_ptr<ZRNodeMgr> node = make(placeholder, nullptr, nullptr);
    auto* broken = dynamic_cast<ZRBrokenNodeMgr*>(node.get());
    ASSERT_NE(broken, nullptr);
    {
        ModalScript script;
        script.ExpectMessage(kResetQuestion, IDYES);
        std::istringstream file(FirmwareFile({1, 51, 1}));
        EXPECT_TRUE(broken->DownloadFirmware(file, "new.hex"));
        EXPECT_EQ(broken->GetProgress(), 100u);
    }
    // Identification replaces the placeholder with a working drive, so the node that points to the
    // placeholder is released first.
    node.reset();

    ZRObject* drive = nullptr;
    std::string message;
    // The drive was reset into its new firmware, and asking the same node again now gives a
    // standard drive in place of the placeholder, with no message to report.
    EXPECT_EQ(m_Root->IdentifyNode(kNode, drive, message, ZROnLine::TarvikFamily), ZROnLine::NothingToReport);
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->GetClass(), tarvik::kStandardDriveType);
    EXPECT_EQ(m_Root->FindDrive(kNode), drive);
}

// The whole road as the user walks it: the placeholder is picked in "Firmware Upgrade", the file
// goes in through the placeholder's own node, and the drive is back in the list and the workspace.
TEST_F(FirmwareRoad, UpgradeDialogLoadsAPlaceholderThroughItsNode) {
    using D = ZRFWUpgrade;
    FakeClock fast(20);
    Started<TarvikDriveSim> line(std::set<uint8_t>{kNode});
    line.FindPlay<TarvikBootPlay>()->SetBootMode(kNode, true);
    ZRWorkspaceView view;
    ZRTreeItem* item = view.InsertItem("On-Line Drives");
    // Stands in for the workspace of the running program: the tree item carries the node as its
    // data, and the dialog below gets the same node to find the placeholder's own node under it.
    auto* rootNode = new ZROnLineNodeMgr(item, m_Root.get(), &view);
    view.SetItemData(item, rootNode);
    rootNode->Initialize();
    m_Link.port = line.Path();
    m_Root->GetScanSettings().tarvikFrom = kNode;
    m_Root->GetScanSettings().tarvikTo = kNode;
    m_Root->Refresh();
    ASSERT_TRUE(ScanToEnd());
    TempDir dir;
    const std::string file = dir.File("new.hex");
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the dialog opens it. Binary mode keeps the line ends as written.
    std::ofstream(file, std::ios::binary) << FirmwareFile({1, 51, 1});

    ModalScript script;
    // This handler runs inside DoModal below. A failed ASSERT in it leaves the handler only, not
    // the test.
    script.Expect(platform::core::ModalKind::Dialog, "Firmware Upgrade",
                  platform::ui::PressDialogButton(IDCANCEL, [&](platform::ui::Dialog& d) {
                      ASSERT_EQ(d.GetItems(D::IDC_DRIVES),
                                std::vector<std::string>{"1 - Main Firmware Error!"});
                      d.SetSelection(D::IDC_DRIVES, 0);
                      d.SetItemText(D::IDC_FILE_NAME, file);
                      // Expected from inside the handler, just before the click that brings it up,
                      // because the question appears while the dialog is still open.
                      script.ExpectMessage(kResetQuestion, IDYES);
                      // The click returns after the load has finished, so the status text can be
                      // read on the next line.
                      EXPECT_TRUE(d.ClickButton(D::IDC_BEGIN_LOAD));
                      EXPECT_EQ(d.GetItemText(D::IDC_STATUS), "Firmware upgrade complete!");
                  }));
    ZRFWUpgrade dialog(m_Root.get(), rootNode, nullptr);
    dialog.DoModal();
    // Unlike the test before, nothing here calls IdentifyNode: the dialog itself has to bring the
    // drive back after the load.
    ZRObject* drive = m_Root->FindDrive(kNode);
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->GetClass(), tarvik::kStandardDriveType);
    EXPECT_NE(rootNode->FindChild(static_cast<ZRMvcModel*>(drive)), nullptr);
    view.OnDestroy();
}

} // namespace unit_FirmwareDownloadTest

// Loading firmware into a Zelna drive through its boot loader: the preparation steps, every line
// sent unframed as the file has it, the drive's refusals, a drive that falls silent, and the road
// from a boot-mode drive back to a working drive through "Firmware Upgrade". The whole-file check
// before anything changes on the drive is tested over both families.
#include "tests/support/family/DriveLine.h"
#include "tests/support/family/DriveScan.h"
#include "tests/support/family/ZelnaTraits.h"

#include "kitbase/ui/ZRWorkspaceView.h"
#include "quorvance/online/ZRFWUpgrade.h"
#include "quorvance/zelna/ZelnaBrokenDrive.h"
#include "quorvance/zelna/ZelnaBrokenNodeMgr.h"
#include "quorvance/zelna/ZelnaDevice.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/model/IntelHexWriter.h"
#include "tests/support/wire/MixedLineSim.h"

#include <fstream>
#include <sstream>

namespace unit_ZelnaFirmwareTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using testfiles::IntelHexWriter;

constexpr uint8_t kNode = 1;
constexpr const char* kFinished = "Firmware download finished successfully.";

std::vector<std::string> WithCrLf(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        out.push_back(line + "\r\n");
    return out;
}

std::string Lines(const std::vector<std::string>& lines) {
    IntelHexWriter file;
    for (const std::string& line : lines)
        file.Line(line);
    return file.Text();
}

// A boot-mode Zelna drive at node 1 and its placeholder on line, as identification leaves them.
class ZelnaFirmware : public DriveLineTest<ZelnaTraits> {
protected:
    void SetUp() override {
        DriveLineTest::SetUp();
        sim.SetBootMode(kNode, true);
        comm->RefreshNode(kNode);
        drive = std::make_unique<ZelnaBrokenDrive>();
        drive->Init();
        drive->Attach(&device, 1);
        node = std::make_unique<ZelnaBrokenNodeMgr>(drive.get(), nullptr, nullptr);
        Sent();
    }
    void TearDown() override {
        node.reset();
        drive.reset();
        DriveLineTest::TearDown();
    }
    bool Download(const std::string& text) {
        std::istringstream file(text);
        return node->DownloadFirmware(file, "new.hex");
    }

    // The boot loader's two waits of five seconds pass at once.
    FakeClock settle{1000};
    std::unique_ptr<ZelnaBrokenDrive> drive;
    std::unique_ptr<ZelnaBrokenNodeMgr> node;
};

// The three steps, then every line unchanged with CR LF, whatever its type, count or case; blank
// lines are skipped and only the end of the stream ends the file. The end record completes the
// image and the drive restarts into it.
TEST_F(ZelnaFirmware, EveryLineGoesUnframedAsTheFileHasIt) {
    const std::string address = IntelHexWriter::Record(0x04, 0, {0x00, 0x01});
    const std::string countMismatch = ":0300000001020300F7"; // checksum right, count says 3
    const std::string lower = ":0420000001020304d2";
    const std::string end = IntelHexWriter::Record(0x01, 0, {});
    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> lines;
    } cases[] = {
        {"the example line", Lines({":0420000001020304D2", end}), {":0420000001020304D2", end}},
        {"all record types and a count that disagrees",
         Lines({address, countMismatch, lower, end}),
         {address, countMismatch, lower, end}},
        {"blank lines in the middle",
         Lines({":0420000001020304D2", "", "", lower, end}),
         {":0420000001020304D2", lower, end}},
        {"the longest line",
         Lines({IntelHexWriter::Record(0x00, 0, std::vector<uint8_t>(58, 0x11)), end}),
         {IntelHexWriter::Record(0x00, 0, std::vector<uint8_t>(58, 0x11)), end}},
    };
    for (const auto& c : cases) {
        sim.SetBootMode(kNode, true);
        Sent();
        {
            ModalScript script;
            unsigned flags = 0;
            script.Expect(platform::core::ModalKind::MessageBox, kFinished,
                          [&](platform::core::ModalRequest& r) {
                              flags = r.flags;
                              return IDOK;
                          });
            EXPECT_TRUE(Download(c.file)) << c.what;
            EXPECT_EQ(flags & platform::core::MB_ICONMASK, platform::core::MB_ICONINFORMATION) << c.what;
        }
        EXPECT_EQ(sim.RawLines(kNode), WithCrLf(c.lines)) << c.what;
        EXPECT_EQ(Sent(), (std::vector<std::string>{"SET702", "EFU", "ETC14", "LIV"})) << c.what;
        EXPECT_EQ(node->GetProgress(), 100u) << c.what;
        EXPECT_FALSE(sim.BootMode(kNode)) << c.what;
    }
    EXPECT_EQ(IntelHexWriter::Record(0x00, 0, std::vector<uint8_t>(58, 0x11)).size(), 127u);
}

// Each refused step ends the download with its own text; nothing of the image is sent.
TEST_F(ZelnaFirmware, ARefusedStepShowsItsStep) {
    const struct {
        const char* refused;
        const char* message;
    } cases[] = {
        {"SET702", "Unexpected error readying firmware upgrade mode step0."},
        {"EFU", "Unexpected error readying firmware upgrade mode step1."},
        {"ETC14", "Unexpected error readying firmware upgrade mode step2."},
    };
    const std::string file = Lines({":0420000001020304D2", IntelHexWriter::Record(0x01, 0, {})});
    for (const auto& c : cases) {
        wiresim::Started<wiresim::ZelnaDriveSim> line;
        line.SetBootMode(kNode, true);
        line.RefuseBootCommand(kNode, c.refused);
        SerialComm linePort;
        linePort.Init(line.Path(), 38400);
        comm->Init(&linePort);
        comm->RefreshNode(kNode);
        ZelnaStorage lineStorage(comm, kNode);
        device.SetStorage(&lineStorage);
        {
            ModalScript script;
            script.ExpectMessage(c.message, IDOK);
            EXPECT_FALSE(Download(file)) << c.refused;
        }
        EXPECT_TRUE(line.RawLines(kNode).empty()) << c.refused;
        EXPECT_TRUE(line.BootMode(kNode)) << c.refused;
        device.SetStorage(storage.get());
        comm->Init(&port);
    }
}

// Cancel leaves the loader ("FU1" with "00") and asks the reset question; Yes resets with "ETC16".
TEST_F(ZelnaFirmware, CancelLeavesTheLoaderAndOffersTheReset) {
    IntelHexWriter file;
    for (uint16_t i = 0; i < 4; ++i)
        file.Data(static_cast<uint16_t>(i * 16), {static_cast<uint8_t>(i)});
    std::istringstream stream(file.End().Text());
    struct Cancelling : ZelnaBrokenNodeMgr {
        using ZelnaBrokenNodeMgr::ZelnaBrokenNodeMgr;
        void PumpMessages() override {
            if (++pumps == 3)
                CancelLoad();
        }
        int pumps = 0;
    } cancelling(drive.get(), nullptr, nullptr);
    {
        ModalScript script;
        script
            .ExpectMessage("The firmware will not be upgraded.\nAre you sure you want to cancel the firmware "
                           "upgrade?",
                           IDYES)
            .ExpectMessage("Do you want to Reset the drive now?", IDYES);
        EXPECT_FALSE(cancelling.DownloadFirmware(stream, "new.hex"));
    }
    // Asked for during the third line: the question comes before the fourth.
    EXPECT_EQ(sim.RawLines(kNode).size(), 3u);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"SET702", "EFU", "ETC14", "FU100", "ETC16"}));
    EXPECT_EQ(sim.Resets(kNode), 1);
    EXPECT_TRUE(sim.BootMode(kNode));
}

// A boot-mode Zelna drive is found as the placeholder; "Firmware Upgrade" loads it and it comes
// back as a working drive with the new version.
class ZelnaFirmwareRoad : public DriveScan<ZelnaTraits> {
protected:
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{},
                                                 std::set<uint8_t>{3}};
    wiresim::ZelnaDriveSim& zelna = line.Zelna();
    FakeClock fast{200};
};

TEST_F(ZelnaFirmwareRoad, UpgradeDialogLoadsABootModeDrive) {
    using D = ZRFWUpgrade;
    zelna.SetBootMode(3, true);
    zelna.SetImageVersion(3, "2.20");
    TempDir dir;
    const std::string path = dir.File("new.hex");
    std::ofstream(path, std::ios::binary)
        << IntelHexWriter().CrLf().Data(0x0000, {0x12, 0x34}).Data(0x0010, {0x56}).End().Text();

    {
        ModalScript script;
        script.ExpectMessage("Firmware on node 3 is too old. The firmware must be upgraded.", IDOK);
        StartScan(line.Path(), 3, 3);
        ASSERT_TRUE(ScanToEnd());
    }
    ZRObject* before = m_Root->FindDrive(3);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->GetClass(), zelna::kBrokenDriveType);
    ASSERT_EQ(m_View->Children(m_RootItem).size(), 1u);
    EXPECT_NE(dynamic_cast<ZelnaBrokenNodeMgr*>(m_View->NodeOf(m_View->Children(m_RootItem)[0])), nullptr);

    ModalScript script;
    script.Expect(platform::core::ModalKind::Dialog, "Firmware Upgrade",
                  platform::ui::PressDialogButton(IDCANCEL, [&](platform::ui::Dialog& d) {
                      const std::vector<std::string> entries = d.GetItems(D::IDC_DRIVES);
                      ASSERT_EQ(entries.size(), 1u);
                      EXPECT_EQ(entries[0], "3 - Needs Firmware Upgrade!");
                      d.SetSelection(D::IDC_DRIVES, 0);
                      d.SetItemText(D::IDC_FILE_NAME, path);
                      script.ExpectMessage(kFinished, IDOK);
                      EXPECT_TRUE(d.ClickButton(D::IDC_BEGIN_LOAD));
                      EXPECT_EQ(d.GetItemText(D::IDC_STATUS), "Firmware upgrade complete!");
                  }));
    ZRFWUpgrade dialog(m_Root.get(), m_View->NodeOf(m_RootItem), nullptr);
    dialog.DoModal();
    ZRObject* after = m_Root->FindDrive(3);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetClass(), zelna::kDriveType);
    EXPECT_FALSE(zelna.BootMode(3));
    EXPECT_EQ(zelna.RawLines(3).size(), 3u);
}

} // namespace

} // namespace unit_ZelnaFirmwareTest

// Loading firmware into a boot-mode drive of either family: the whole file is checked before
// anything changes on the drive, and a drive that falls silent ends the download with the loss.
#include "tests/support/family/DriveLine.h"
#include "tests/support/family/StxFamilies.h"

#include "quorvance/fenwa/FenwaBrokenDrive.h"
#include "quorvance/fenwa/FenwaBrokenNodeMgr.h"
#include "quorvance/zelna/ZelnaBrokenDrive.h"
#include "quorvance/zelna/ZelnaBrokenNodeMgr.h"
#include "support/ModalScript.h"
#include "support/model/IntelHexWriter.h"
#include "tests/support/wire/FakeClock.h"

#include <memory>
#include <sstream>

namespace unit_StxFirmwareTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using testfiles::IntelHexWriter;

constexpr uint8_t kNode = 1;

// Each family's placeholder of a boot-mode drive, how its files end, how fast its loader's waits
// pass, and what of a file reached the drive.
template <class Traits> struct Boot;
template <> struct Boot<FenwaTraits> {
    using Drive = FenwaBrokenDrive;
    using Node = FenwaBrokenNodeMgr;
    static constexpr bool kEndRecord = true;
    static constexpr int kClockSpeed = 20;
    static bool Untouched(const wiresim::FenwaDriveSim& sim) { return sim.Flash(kNode).empty(); }
    static void FallSilentAfter(wiresim::FenwaDriveSim& sim, int lines) {
        sim.FallSilentAfterRecords(kNode, lines);
    }
    static int LinesTaken(const wiresim::FenwaDriveSim& sim) { return sim.Records(kNode); }
    // Still in the loader, without a new image.
    static bool InLoader(const wiresim::FenwaDriveSim& sim) {
        return sim.BootMode(kNode) && sim.Flash(kNode).empty();
    }
};
template <> struct Boot<ZelnaTraits> {
    using Drive = ZelnaBrokenDrive;
    using Node = ZelnaBrokenNodeMgr;
    static constexpr bool kEndRecord = false;
    // The loader's two waits of five seconds pass at once.
    static constexpr int kClockSpeed = 1000;
    static bool Untouched(const wiresim::ZelnaDriveSim& sim) { return sim.RawLines(kNode).empty(); }
    static void FallSilentAfter(wiresim::ZelnaDriveSim& sim, int lines) {
        sim.FallSilentAfterLines(kNode, lines);
    }
    static int LinesTaken(const wiresim::ZelnaDriveSim& sim) {
        return static_cast<int>(sim.RawLines(kNode).size());
    }
    static bool InLoader(const wiresim::ZelnaDriveSim& sim) { return sim.BootMode(kNode); }
};

// A boot-mode drive at node 1 and its placeholder on line, as identification leaves them.
template <class Traits> class FirmwareFile : public DriveLineTest<Traits> {
protected:
    using B = Boot<Traits>;
    void SetUp() override {
        DriveLineTest<Traits>::SetUp();
        this->sim.SetBootMode(kNode, true);
        this->comm->RefreshNode(kNode);
        drive = std::make_unique<typename B::Drive>();
        drive->Init();
        drive->Attach(&this->device, kNode);
        node = std::make_unique<typename B::Node>(drive.get(), nullptr, nullptr);
        this->Sent();
    }
    void TearDown() override {
        node.reset();
        drive.reset();
        DriveLineTest<Traits>::TearDown();
    }
    bool Download(const std::string& text) {
        std::istringstream file(text);
        return node->DownloadFirmware(file, "new.hex");
    }
    // A file of the lines, closed as the family's files are.
    static std::string Lines(std::initializer_list<std::string> lines) {
        IntelHexWriter file;
        for (const std::string& line : lines)
            file.Line(line);
        if (B::kEndRecord)
            file.End();
        return file.Text();
    }

    FakeClock settle{B::kClockSpeed};
    std::unique_ptr<typename B::Drive> drive;
    std::unique_ptr<typename B::Node> node;
};

TYPED_TEST_SUITE(FirmwareFile, StxFamilies, FamilyNames);

// A bad line anywhere refuses the file before anything is sent.
TYPED_TEST(FirmwareFile, ABadLineAnywhereRefusesTheFileBeforeTheDriveIsTouched) {
    const std::string good = IntelHexWriter::Record(0x00, 0x0000, {0x01, 0x02});
    const std::string longLine = IntelHexWriter::Record(0x00, 0x0000, std::vector<uint8_t>(59, 0x11));
    ASSERT_EQ(longLine.size(), 129u);
    const struct {
        const char* what;
        std::string file;
        const char* message;
    } cases[] = {
        {"a wrong checksum in the last line",
         this->Lines({good, good, IntelHexWriter::Record(0x00, 0x0010, {0x01}, 1)}), "Invalid File"},
        {"a wrong checksum late in the file",
         this->Lines({good, good, IntelHexWriter::Record(0x00, 0x0010, {0x01}, 1), good}), "Invalid File"},
        {"a line longer than 127 characters", this->Lines({good, longLine}), "Invalid File"},
        {"a line that is no record", this->Lines({good, "garbage"}), "Invalid File"},
        {"a first line that is no record", this->Lines({"garbage", good}),
         "File new.hex\nis not a valid firmware file"},
        {"an empty file", "", "File new.hex\nis not a valid firmware file"},
        {"blank lines only", "\r\n\n", "File new.hex\nis not a valid firmware file"},
    };
    for (const auto& c : cases) {
        ModalScript script;
        script.ExpectMessage(c.message, IDOK);
        EXPECT_FALSE(this->Download(c.file)) << c.what;
        EXPECT_EQ(this->Sent(), std::vector<std::string>{}) << c.what;
        EXPECT_TRUE(Boot<TypeParam>::Untouched(this->sim)) << c.what;
    }
}

// A drive that falls silent in the middle of the file ends the download with the loss only.
TYPED_TEST(FirmwareFile, ADriveThatFallsSilentMidFileEndsTheDownloadWithTheLossOnly) {
    using B = Boot<TypeParam>;
    B::FallSilentAfter(this->sim, 2);
    IntelHexWriter file;
    for (uint16_t i = 0; i < 5; ++i)
        file.Data(static_cast<uint16_t>(i * 16), {static_cast<uint8_t>(i)});
    {
        ModalScript script;
        script.ExpectMessage("Communications have been lost with the drive, Retry?", IDCANCEL)
            .ExpectMessage("Communications have been lost with node 1", IDOK);
        EXPECT_FALSE(this->Download(file.End().Text()));
    }
    EXPECT_EQ(B::LinesTaken(this->sim), 2);
    EXPECT_TRUE(B::InLoader(this->sim));
}

} // namespace

} // namespace unit_StxFirmwareTest

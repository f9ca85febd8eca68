// The "Encoders" node of a Fenwa drive on a simulated drive: its menu, groups and windows, the
// absolute encoder reset, and programming the motor encoder from a ".tef" file through the
// "Program Encoder" window (offered only in a program started with the "Blob" switch).
#include "TefFile.h"
#include "tests/support/family/DriveInTree.h"
#include "tests/support/family/FenwaTraits.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRAsStringRow.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZREditRow.h"
#include "kitbase/ui/ZRFileSelectionRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Text.h"
#include "platform/ui/Grid.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDevice.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaEncoder.h"
#include "quorvance/fenwa/FenwaEncoderNodeMgr.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaMotor.h"
#include "quorvance/shell/AppFixture.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRMasterRowFactory.h"
#include "tests/quorvance/tarvik/NodeCommands.h"

#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <numeric>
#include <optional>

namespace unit_FenwaEncoderNodeTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using Strings = std::vector<std::string>;
using teffile::Bytes;
using teffile::TefBytes;
using teffile::WriteFile;

// A row as the user reads it: its kind and its name.
std::string Describe(ZRGridRow& row) {
    // Command rows are tested first because their name comes from the caption, while the other
    // rows are read from column 1 of the grid.
    if (auto* command = dynamic_cast<ZRCommandRow*>(&row))
        return "Command:" + command->GetCaption();
    const char* kind = "Row";
    // The first match wins, so where one of these classes derives from another, the derived one
    // has to be tested before its base. A row that matches none stays "Row".
    if (dynamic_cast<ZRFileSelectionRow*>(&row))
        kind = "File";
    else if (dynamic_cast<ZREditRow*>(&row))
        kind = "Edit";
    else if (dynamic_cast<ZRAsStringRow*>(&row))
        kind = "Text";
    return std::string(kind) + ":" + row.GetGrid()->Value(row.GetRow(), 1);
}

// A null grid gives an empty list, so a window without that grid shows up as a failed comparison
// instead of a crash.
template <class Grid> Strings Rows(Grid* grid) {
    Strings rows;
    if (grid)
        for (const auto& row : grid->GetRows())
            rows.push_back(Describe(*row));
    return rows;
}

// A Fenwa drive on line on the simulated line, its node and the encoder node the drive node hangs.
class FenwaEncoderNode : public DriveOnLine<FenwaTraits> {
protected:
    void SetUp() override {
        DriveOnLine::SetUp();
        encoder = drive->GetEncoder();
        node = NodeNamed<FenwaEncoderNodeMgr>("Encoders");
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests can use the
        // node without checking it again.
        ASSERT_NE(node, nullptr);
        image = view->ItemImage(ItemNamed("Encoders"));
        path = files.File("motor.tef");
        // Only the path is set here. The file does not exist until a test writes it, so a test
        // that wants to get as far as programming must call WriteFile() first.
        encoder->GetTefFile()->SetValue(path);
        Sent();
    }
    std::string DriveName() const override { return "Axis E"; }
    std::string Status() { return encoder->GetStatus()->GetValue(); }
    bool AutoIden() { return drive->GetMotor()->GetAutoMotorIden()->GetValue(); }
    // Presses "Start" and answers the question with the button; then, when given, a message follows.
    void Start(int answer = IDOK, const char* then = nullptr) {
        // The messages are expected in the order they are scripted, and the script must live until
        // DoCommand() returns because the boxes open inside that call.
        ModalScript script;
        script.ExpectMessage(
            "This will begin the process of programming the motor encoder.\nThe motor settings "
            "will be overwritten by this process.\nClick OK to continue.",
            answer);
        if (then)
            script.ExpectMessage(then, IDOK);
        node->DoCommand(ID_FENWA_START_ENCODER_PROGRAMMING);
    }

    FenwaEncoder* encoder = nullptr;
    FenwaEncoderNodeMgr* node = nullptr;
    int image = -1;
    TempDir files;
    std::string path;
};

TEST_F(FenwaEncoderNode, TheDriveHangsTheNodeWithItsMenuGroupsAndWindows) {
    EXPECT_EQ(image, ZRImages::kEncoders);
    EXPECT_EQ(node->GetTitleFormat(), "%s - Encoder");
    EXPECT_EQ(node->GetHelpTopic(), 1153u);
    EXPECT_EQ(node->GetPropsHelpTopic(), 1154u);
    // The menu keeps the programming entry even where it is not offered, only disabled; the
    // command rows leave it out altogether.
    EXPECT_EQ(MenuIds(*node),
              (std::vector<unsigned>{ID_PROPERTIES, ID_FENWA_ABSOLUTE_ENCODER_RESET, ID_PROGRAM_ENCODER}));
    // Without the "Blob" switch (no program running here) programming is not offered.
    EXPECT_EQ(CommandRowsOf<FenwaEncoderNodeMgr>::Captions(*node),
              (Strings{"Absolute Encoder Reset", "Save Parameters"}));
    EXPECT_TRUE(Enabled(*node, ID_FENWA_ABSOLUTE_ENCODER_RESET));
    EXPECT_FALSE(Enabled(*node, ID_PROGRAM_ENCODER));

    // Return alone opens the properties window, without a menu command.
    node->OnChar('\r', 1, 0);
    ZRPropertiesView* window = node->GetPropsView();
    ASSERT_NE(window, nullptr);
    const std::string name = drive->GetName().GetValue(); // as the drive has it
    EXPECT_EQ(Caption(window), name + " - Encoder");
    Strings names;
    for (const auto& row : window->m_pPropertiesGrid->GetRows())
        names.push_back(row->GetGrid()->Value(row->GetRow(), 1));
    EXPECT_EQ(names, (Strings{"Encoder Output Forward Direction", "Output Ratio", "Encoder Backup Battery",
                              "Incremental Feedback Loss"}));

    // The programming window: the file and the serial number, the status, one button.
    encoder->GetStatus()->SetValue("Programming Complete");
    node->DoCommand(ID_PROGRAM_ENCODER);
    int index = -1;
    // The programming window is a second one beside the properties window of the same node, so it
    // is looked up by the index its icon gives.
    ASSERT_TRUE(node->FindIcon(ZRImages::IDI_PROGRAM_ENCODER, index));
    ZRPropertiesView* program = node->GetPropsView(index);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(Caption(program), name + " - Program Encoder");
    EXPECT_EQ(Rows(program->m_pPropertiesGrid), (Strings{"File:Tef File", "Edit:Serial Number"}));
    EXPECT_EQ(Rows(program->m_pStatusGrid), Strings{"Text:Status"});
    EXPECT_EQ(Rows(program->m_pServicesGrid), Strings{"Command:Start"});
    EXPECT_EQ(Status(), "Waiting for Start. . . . . . . . .");
}

// Bytes 0 to 78 of the image carry the data, with the serial number from byte 22 on, and byte 79
// is the checksum. The test builds the expected image by itself, then compares it with the encoder
// memory and with the commands that were sent.
TEST_F(FenwaEncoderNode, StartWritesTheImageInAddressOrderWithTheSerialNumberAndANewChecksum) {
    Bytes file = TefBytes(120); // bytes after the 80th are never sent
    WriteFile(path, file);
    // The leading blanks are dropped: the 1 lands on byte 22, not on byte 24.
    encoder->GetSerialNumber()->SetValue("  123");
    // Enabled first, so that the switch-off before programming can be seen.
    sim.SetEnabled(1, true);
    Start();
    EXPECT_EQ(Status(), "Programming Complete");

    Bytes expected(file.begin(), file.begin() + 80);
    expected[22] = '1';
    expected[23] = '2';
    expected[24] = '3';
    // The checksum is the sum of the 79 bytes before it, cut to its low eight bits; a sum of
    // 0x1234 would give 0x34.
    expected[79] = static_cast<uint8_t>(std::accumulate(expected.begin(), expected.begin() + 79, 0u));
    // If the file's own checksum happened to fit the changed image, the test could not tell a new
    // checksum from the old one.
    ASSERT_NE(expected[79], file[79]);
    const wiresim::FenwaDriveSim::EncoderMemory memory = sim.Encoder(1);
    EXPECT_EQ(Bytes(memory.begin(), memory.end()), expected);

    const Strings sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "SVROF");
    EXPECT_FALSE(sim.Enabled(1));
    Strings writes, wanted;
    for (const std::string& text : sent)
        if (text.rfind("SED", 0) == 0)
            writes.push_back(text);
    // Each byte has its own command, with the address and the value as four hex digits each.
    for (size_t i = 0; i < 80; ++i)
        wanted.push_back(
            platform::core::Format("SED%04X%04X", static_cast<unsigned>(i), unsigned{expected[i]}));
    EXPECT_EQ(writes, wanted);
    // A literal text beside the built ones, so a mistake shared by the format above would not go
    // unnoticed.
    EXPECT_EQ(writes.at(5), "SED0005003F");
    // Then the identification goes off and on again, so the drive reads the new data.
    const auto last = std::find(sent.begin(), sent.end(), wanted.back());
    std::string identification;
    // The search starts at the last byte written, so only identification changes after programming
    // count. If that write is missing, the loop does not run and the comparison fails.
    for (auto it = last; it != sent.end(); ++it)
        if (it->rfind("CHP001", 0) == 0 && it->size() == 10)
            identification += (*it)[9];
    EXPECT_EQ(identification, "01");
    EXPECT_TRUE(AutoIden());
}

TEST_F(FenwaEncoderNode, AFileOrSerialNumberThatFailsItsCheckStopsBeforeTheDriveIsTouched) {
    Bytes corrupted = TefBytes();
    // Flipping one bit of the checksum byte is enough to make it disagree with the data, whatever
    // the data are.
    corrupted[79] ^= 1;
    const struct {
        const char* name;
        std::optional<Bytes> file;
        const char* serial;
        const char* status;
    } cases[] = {
        {"missing", std::nullopt, "1", "Could not open .tef file."},
        {"79 bytes", TefBytes(79), "1", "Invalid .tef file."},
        {"bad checksum", corrupted, "1", "Corrupted or Invalid .tef File"},
        // 58 characters would overwrite the checksum byte.
        {"long serial", TefBytes(), "  0123456789012345678901234567890123456789012345678901234567",
         "Serial Number too long (57 characters at most)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the previous case is removed so that the "missing" case, and any case moved
        // after another, starts without one.
        std::filesystem::remove(path);
        if (c.file)
            WriteFile(path, *c.file);
        encoder->GetSerialNumber()->SetValue(c.serial);
        // Called directly on the encoder, without the node's question, so no message has to be
        // scripted.
        encoder->ProgramEncoder();
        EXPECT_EQ(Status(), c.status);
        // Not even the switch-off may be sent: all checks come before the first command.
        EXPECT_TRUE(Sent().empty());
    }
    // 57 characters fit, the last just before the checksum.
    FenwaEncoder::TefImage image{};
    std::string serial(57, '7');
    // A different last character shows where the text ends: from byte 22, 57 characters reach byte
    // 78, and a 58th would fall on byte 79.
    serial.back() = '9';
    encoder->GetSerialNumber()->SetValue(serial);
    EXPECT_TRUE(encoder->InsertSerialNumber(image));
    EXPECT_EQ(image[78], '9');
    // Inserting the number leaves the checksum alone. Had it been worked out here, the byte would
    // be 65, from 56 times '7' plus one '9'.
    EXPECT_EQ(image[79], 0);
}

TEST_F(FenwaEncoderNode, ARefusedWriteStopsWithTheDriveDisabledAndIdentificationOn) {
    WriteFile(path, TefBytes());
    sim.SetHandler([](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix. Byte 3 is refused; returning no answer leaves the other commands to the
        // simulated drive.
        if (r.command.rfind("SED0003", 0) == 0)
            return wiresim::CommandAnswer::Status(wiresim::symbol::RS);
        return std::nullopt;
    });
    sim.SetEnabled(1, true);
    Start(IDOK, "Data value out of range"); // the exchange's own error
    EXPECT_EQ(Status(), "Failed to write .tef data to encoder memory.");
    Strings writes;
    for (const std::string& text : Sent())
        if (text.rfind("SED", 0) == 0)
            writes.push_back(text.substr(0, 7));
    // The refused write is the last one: there is neither a second try nor a jump to byte 4.
    EXPECT_EQ(writes, (Strings{"SED0000", "SED0001", "SED0002", "SED0003"}));
    EXPECT_FALSE(sim.Enabled(1));
    // Identification must be on even after a failure, while the drive stays disabled with its
    // encoder only partly written.
    EXPECT_TRUE(AutoIden());
}

TEST_F(FenwaEncoderNode, StartAndResetNeedTheDriveOnLineAndAFile) {
    node->DoCommand(ID_FENWA_ABSOLUTE_ENCODER_RESET);
    const Strings reset = Sent();
    ASSERT_GE(reset.size(), 2u);
    EXPECT_EQ(reset.front(), "ETC0A");
    EXPECT_EQ(reset.back(), "ETC");

    // Cancel, then no file chosen, then off line: nothing reaches the drive.
    WriteFile(path, TefBytes());
    Start(IDCANCEL);
    encoder->GetTefFile()->SetValue("");
    {
        ModalScript script;
        script.ExpectMessage("You must select a .tef file.", IDOK);
        node->DoCommand(ID_FENWA_START_ENCODER_PROGRAMMING);
    }
    // No file is chosen yet either, and still the off-line message is the one that comes, so the
    // connection is checked before the file.
    device.SetOffLine(true);
    EXPECT_FALSE(Enabled(*node, ID_FENWA_ABSOLUTE_ENCODER_RESET));
    {
        ModalScript script;
        script.ExpectMessage("The drive is off-line.", IDOK);
        node->DoCommand(ID_FENWA_START_ENCODER_PROGRAMMING);
        script.ExpectMessage("The Drive is Offline.", IDOK);
        node->DoCommand(ID_FENWA_ABSOLUTE_ENCODER_RESET);
    }
    // The list was last emptied after the encoder reset, so this covers all the refused attempts
    // together.
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(encoder->GetStatus()->GetValue().substr(0, 11), "Not Started");
}

// The program started with or without the "Blob" switch, with a Fenwa drive on the simulated line.
class FenwaEncoderBlob : public AppFixture {
protected:
    // The line is built from the bottom up, as each part uses the one before: port, then
    // communication object, then storage. TearDown() releases the storage before the communication
    // object it was given.
    void SetUp() override {
        AppFixture::SetUp();
        port.Init(sim.Path(), 38400);
        comm = FenwaComm::Instance();
        comm->Init(&port);
        storage = std::make_unique<FenwaStorage>(comm, 1);
    }
    void TearDown() override {
        storage.reset();
        FenwaComm::DestroyInstance();
        AppFixture::TearDown();
    }

    wiresim::Started<wiresim::FenwaDriveSim> sim{std::set<uint8_t>{1}};
    SerialComm port;
    FenwaComm* comm = nullptr;
    std::unique_ptr<FenwaStorage> storage;
};

// Each round starts a program of its own, first without and then with the switch, and the node is
// built while that program runs.
TEST_F(FenwaEncoderBlob, ProgrammingIsOfferedOnlyWithTheSwitchOnLineWhileTheDriveIdentifiesTheMotor) {
    for (bool blob : {false, true}) {
        SCOPED_TRACE(blob);
        {
            ModalScript script;
            // The dialog opens inside Start(), so its answer has to be scripted beforehand.
            ExpectStartDialog(script, IDCANCEL);
            ASSERT_TRUE(Start(blob ? Strings{"/Blob"} : Strings{}));
        }
        FenwaDevice device;
        FenwaDrive drive;
        drive.Init();
        device.SetStorage(storage.get());
        // Storage and on-line state come before Attach(), which then finds a drive it can read.
        device.SetOffLine(false);
        drive.Attach(&device, 1);
        FenwaEncoderNodeMgr node(drive.GetEncoder(), nullptr, nullptr);
        node.Initialize();

        EXPECT_EQ(Enabled(node, ID_PROGRAM_ENCODER), blob);
        EXPECT_EQ(CommandRowsOf<FenwaEncoderNodeMgr>::Captions(node),
                  blob ? (Strings{"Absolute Encoder Reset", "Program Encoder...", "Save Parameters"})
                       : (Strings{"Absolute Encoder Reset", "Save Parameters"}));
        if (blob) {
            ZRBoolAttribute* iden = drive.GetMotor()->GetAutoMotorIden();
            ASSERT_TRUE(iden->SetValue(false));
            EXPECT_FALSE(Enabled(node, ID_PROGRAM_ENCODER));
            // Switched back on first, so that being off line is the only reason left for the
            // command to be disabled.
            ASSERT_TRUE(iden->SetValue(true));
            device.SetOffLine(true);
            EXPECT_FALSE(Enabled(node, ID_PROGRAM_ENCODER));
        }
        // The program and the global data are taken down here so that the second round starts
        // afresh with its own switch.
        m_pApp->ExitInstance();
        m_pApp.reset();
        ZRGlobalDataMgr::DestroyInstance();
    }
}

} // namespace

} // namespace unit_FenwaEncoderNodeTest

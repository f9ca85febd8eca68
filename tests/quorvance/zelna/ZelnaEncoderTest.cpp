// The encoder block and node of a Zelna drive: what differs from the Fenwa encoder (counts, texts,
// fields, the reset's data, a battery switch that never hides), and a programming run over the
// line.
#include "tests/support/family/DriveInTree.h"
#include "tests/support/family/ZelnaTraits.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "platform/core/Text.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaEncoder.h"
#include "quorvance/zelna/ZelnaEncoderNodeMgr.h"
#include "quorvance/zelna/ZelnaMotor.h"
#include "tests/quorvance/fenwa/TefFile.h"
#include "tests/quorvance/tarvik/NodeCommands.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace unit_ZelnaEncoderTest {

namespace {

using platform::core::IDOK;
using Strings = std::vector<std::string>;

TEST(ZelnaEncoderBlock, CountsStartAtOneUnderTheRatioTextAndHallStatesAreNamedAsTheDriveShowsThem) {
    ZelnaEncoder encoder;
    encoder.Init();
    EXPECT_EQ(encoder.GetClass(), zelna::kEncoderType);
    // The ratio text and the counts start independently: after Init the text reads 2048:2048 while
    // both counts hold 1.
    EXPECT_EQ(encoder.GetOutputRatio()->GetValue(), "2048:2048");
    EXPECT_EQ(encoder.GetOutputCounts()->GetInternalValue(), 1u);
    EXPECT_EQ(encoder.GetMotorCounts()->GetInternalValue(), 1u);
    EXPECT_EQ(encoder.GetBackupBattery()->GetAsString(), "Installed");
    // The index counts from zero while the name counts from one, so index 2 is S3.
    EXPECT_EQ(encoder.GetHallState(2)->GetName(), "Hall State:S3");
    EXPECT_EQ(encoder.GetAbsoluteResetCommand().GetData(), "10");
    {
        // The script's scope covers only the refusal. 32768 is the highest count taken: 32769
        // raises the message and fails, and 32768 is validated after the scope ends, with no
        // message expected.
        ModalScript modals;
        modals.ExpectMessage("Output Ratio Output Counts: Value cannot be more than 32768", IDOK);
        EXPECT_FALSE(encoder.GetOutputCounts()->Validate("32769"));
    }
    EXPECT_TRUE(encoder.GetOutputCounts()->Validate("32768"));
}

class ZelnaEncoderNode : public DriveOnLine<ZelnaTraits> {
protected:
    void SetUp() override {
        // The base class goes first, because the node lookup and the drive pointer below rely on
        // the tree it sets up. A failed assertion here makes gtest skip the test body, so the
        // tests use the node unchecked.
        DriveOnLine::SetUp();
        node = NodeNamed<ZelnaEncoderNodeMgr>("Encoders");
        ASSERT_NE(node, nullptr);
        encoder = drive->GetEncoder();
    }
    ZelnaEncoderNodeMgr* node = nullptr;
    ZelnaEncoder* encoder = nullptr;
    TempDir files;
};

TEST_F(ZelnaEncoderNode, ResetSendsTheZelnaDataAndTheBatterySwitchNeverHides) {
    EXPECT_EQ(node->GetHelpTopic(), 1187u);
    EXPECT_EQ(MenuIds(*node), (std::vector<unsigned>{ID_PROPERTIES, ID_ZELNA_ABSOLUTE_ENCODER_RESET}));
    node->DoCommand(ID_ZELNA_ABSOLUTE_ENCODER_RESET);
    const Strings sent = Sent();
    ASSERT_FALSE(sent.empty());
    // The command is "ETC" followed by the reset data "10" that the block test reads from
    // GetAbsoluteResetCommand.
    EXPECT_EQ(sent.front(), "ETC10");
    EXPECT_EQ(sim.EncoderResets(1), 1);

    // The switches are characters of the drive's auxiliary function composites.
    ASSERT_TRUE(encoder->GetBackupBattery()->SetAsString("Not Installed"));
    // The switch is the fourth character of the composite, and "Not Installed" is stored there as
    // '1'.
    EXPECT_EQ(drive->GetAuxiliaryFunctions1()->GetAsString().at(3), '1');
    ZRIndexSelection* kind = drive->GetMotor()->GetEncoder();
    for (const char* text : {"Incremental", "Sine/Cosine", "SRS/SRM"}) {
        // Hiding is checked only after a kind the motor's selection accepts; a refused text is
        // passed over.
        if (kind->SetAsString(text)) {
            EXPECT_FALSE(encoder->GetBackupBattery()->IsHidden()) << text;
        }
    }
}

TEST_F(ZelnaEncoderNode, AProgrammingRunWritesTheEightyBytesOverTheLine) {
    const std::string path = files.File("motor.tef");
    teffile::WriteFile(path, teffile::TefBytes());
    encoder->GetTefFile()->SetValue(path);
    // The serial number is set apart from the file, so the bytes written must differ from the
    // file's own.
    encoder->GetSerialNumber()->SetValue("7");
    {
        ModalScript script;
        script.ExpectMessage("This will begin the process of programming the motor encoder.", IDOK);
        node->DoCommand(ID_FENWA_START_ENCODER_PROGRAMMING);
    }
    EXPECT_EQ(encoder->GetStatus()->GetValue(), "Programming Complete");
    teffile::Bytes expected = teffile::TefBytes();
    // The serial character goes into byte 22 before the checksum is taken, because the checksum in
    // the last byte, 79, must match the changed image. The lambda copies the bytes into the array
    // type that TefChecksum takes, while byte 79 still holds the file's old value.
    expected[22] = '7';
    expected[79] = StxEncoder::TefChecksum([&] {
        StxEncoder::TefImage image{};
        std::copy(expected.begin(), expected.end(), image.begin());
        return image;
    }());
    const auto memory = sim.Encoder(1);
    EXPECT_EQ(teffile::Bytes(memory.begin(), memory.end()), expected);
    const Strings sent = Sent();
    ASSERT_FALSE(sent.empty());
    // The servo-off command must precede the first byte written to the encoder.
    EXPECT_EQ(sent.front(), "SVROF");
    // rfind with position 0 matches only at the start of the string, so this counts commands
    // beginning with "SED": one for each of the 80 bytes.
    EXPECT_EQ(
        std::count_if(sent.begin(), sent.end(), [](const std::string& s) { return s.rfind("SED", 0) == 0; }),
        80);
}

} // namespace

} // namespace unit_ZelnaEncoderTest

// The packed words of an on-line drive's page, each shown as several rows: a row shows its field as
// the drive holds the word once the page has read its rows, and a change of one row writes the other
// fields as the drive holds them at that moment, also when the word changed behind the program's
// back. A word that cannot be read is not written.
#include "tests/support/family/DriveLine.h"
#include "tests/support/family/StxFamilies.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRStorage.h"
#include "platform/core/Text.h"
#include "tests/support/ModalScript.h"

#include <memory>
#include <vector>

namespace unit_StxPackedWordTest {

namespace {

struct PackedCase {
    const char* row;     // a row that shows one field of the word
    int word;            // the drive's parameter that holds it
    const char* held;    // the word when the page opens
    const char* shown;   // the row then
    const char* behind;  // the word once something else has changed it
    const char* chosen;  // the user's choice in the row
    const char* written; // the word the drive then holds
};

template <class Traits> struct Words;
template <> struct Words<FenwaTraits> {
    static std::string Read(int word) { return platform::core::Format("SET%03X", word); }
    static std::string Write(int word) { return platform::core::Format("CHP%03X", word); }
    static std::vector<PackedCase> Cases() {
        return {
            {"Fault and Disable Braking", 0x002, "0000", "Brake and hold", "1111", "Free Stop", "1112"},
            {"Command Polarity", 0x002, "0100", "Inverted", "1102", "Normal", "1002"},
            {"Power Input", 0x002, "1000", "DC", "1013", "AC", "0013"},
            {"Over Travel Stop Method", 0x002, "0010", "Dynamic Brake", "1113", "Current Control", "1103"},
        };
    }
};
template <> struct Words<ZelnaTraits> {
    static std::string Read(int word) { return platform::core::Format("SET%03d", word); }
    static std::string Write(int word) { return platform::core::Format("CHP%03d", word); }
    static std::vector<PackedCase> Cases() {
        return {
            {"Fault and Disable Braking", 2, "0003", "Free Stop and hold", "2013", "Brake and release",
             "2011"},
            {"AC Line Loss Check", 2, "2000", "Single phase input", "2113", "Disable", "1113"},
            {"Baudrate", 9, "1123", "38400 bps", "0114", "9600 bps", "0110"},
            {"Protocol", 9, "0100", "MODBUS-RTU", "1115", "ASCII", "1015"},
            {"MODBUS Input Function Control", 32, "0001", "Enable", "0011", "Disable", "0010"},
            {"MODBUS Run Function Control", 32, "0010", "Enable", "0011", "Disable", "0001"},
            {"Emergency Stop Input", 5, "1000", "Enable", "1010", "Disable", "0010"},
            {"Velocity Observer", 5, "0010", "Enable", "1011", "Disable", "1001"},
        };
    }
};

template <class Traits> class PackedWord : public DriveLineTest<Traits> {
protected:
    using W = Words<Traits>;

    void SetUp() override {
        DriveLineTest<Traits>::SetUp();
        drive = std::make_unique<typename Traits::Drive>();
        drive->Init();
        drive->Attach(&this->device, 1);
    }
    void TearDown() override {
        this->sim.SetHandler({});
        drive.reset();
        DriveLineTest<Traits>::TearDown();
    }
    ZRAttribute& Row(const char* name) {
        ZRAttribute* a = drive->GetAttribute(name);
        EXPECT_NE(a, nullptr) << name;
        return *a;
    }
    // The case's row once its page has read its rows in one pass, as its grid does, the drive
    // holding the case's word; then something else changes the word.
    ZRAttribute& OpenPage(const PackedCase& c, std::string& shown) {
        this->sim.SetParameter(1, c.word, c.held);
        ZRAttribute& row = Row(c.row);
        {
            ZRStorage::ReadPass pass;
            row.Refresh(false);
        }
        shown = row.GetAsString();
        this->sim.SetParameter(1, c.word, c.behind);
        this->Sent();
        return row;
    }
    // Requests to the word since the last call.
    std::vector<std::string> WordRequests(int word) {
        std::vector<std::string> hits;
        for (const std::string& command : this->Sent())
            if (command.rfind(W::Read(word), 0) == 0 || command.rfind(W::Write(word), 0) == 0)
                hits.push_back(command);
        return hits;
    }

    std::unique_ptr<typename Traits::Drive> drive;
};
TYPED_TEST_SUITE(PackedWord, StxFamilies, FamilyNames);

TYPED_TEST(PackedWord, ARowShowsTheDrivesWordAndAChangeKeepsTheOtherFieldsAsTheDriveHoldsThem) {
    for (const PackedCase& c : TestFixture::W::Cases()) {
        SCOPED_TRACE(c.row);
        std::string shown;
        ZRAttribute& row = this->OpenPage(c, shown);
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(row.SetAsString(c.chosen));
        EXPECT_EQ(this->sim.Parameter(1, c.word), c.written);
        EXPECT_EQ(row.GetAsString(), c.chosen);
        const std::vector<std::string> sent = this->WordRequests(c.word);
        ASSERT_EQ(sent.size(), 2u) << "the word is read, then written";
        EXPECT_EQ(sent[0], TestFixture::W::Read(c.word));
    }
}

TYPED_TEST(PackedWord, AWordThatCannotBeReadIsNotWritten) {
    for (const PackedCase& c : TestFixture::W::Cases()) {
        SCOPED_TRACE(c.row);
        std::string shown;
        ZRAttribute& row = this->OpenPage(c, shown);
        const std::string read = TestFixture::W::Read(c.word);
        this->sim.SetHandler(
            [read](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
                if (r.command == read)
                    return wiresim::CommandAnswer::Status(wiresim::symbol::US);
                return std::nullopt;
            });
        this->Sent();
        {
            ModalScript modals;
            modals.ExpectMessage("Do you want to access this parameter in the future?",
                                 platform::core::IDYES);
            EXPECT_FALSE(row.SetAsString(c.chosen));
        }
        this->sim.SetHandler({});
        EXPECT_EQ(this->sim.Parameter(1, c.word), c.behind);
        EXPECT_EQ(this->WordRequests(c.word), std::vector<std::string>{read}) << "nothing is written";
    }
}

} // namespace

} // namespace unit_StxPackedWordTest

// The Zelna drive's parameter vocabulary: the table's own rules, then composites, ranges and the
// fault codes as a defined drive shows them.
#include "quorvance/zelna/ZelnaDriveTable.h"
#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaFaultTable.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaMotorCodes.h"
#include "tests/support/ModalScript.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace unit_ZelnaDriveTableTest {

namespace {

using namespace zelna;
using platform::core::IDOK;
using stx::DriveParam;

// A row may have no name, and building a string from a null pointer is undefined, so such rows get
// a visible text instead.
std::string Named(const DriveParam& p) {
    return p.name ? p.name : "<unnamed>";
}

TEST(ZelnaDriveTable, RowsListsAndFieldsHangTogether) {
    std::set<int32_t> ids;
    std::map<std::string, std::string> used; // composite -> characters taken by fields
    for (const DriveParam& p : kDriveParams) {
        // The upper 16 bits of an id are its class: 0x10000 gives 1. Shifting it as unsigned keeps
        // the sign out, so a negative id would come out as a large class and fail the check for at
        // most 7.
        const uint32_t cls = static_cast<uint32_t>(p.id) >> 16;
        if (p.id != attr::kNone) {
            EXPECT_LE(cls, 7u) << Named(p);
            // Status bits share their monitor words; every other id is one parameter's.
            if (cls != 4 || p.kind != stx::ParamKind::Bool) {
                // Inserting an id a second time returns false. Only Bool rows of class 4 are
                // exempt; a row of another kind in that class still needs an id of its own.
                EXPECT_TRUE(ids.insert(p.id).second) << Named(p);
            }
        }
        // Each character of a composite starts as a dot, and a field marks the ones it takes with
        // x. In a composite of length 4, a field with start 1 and length 2 leaves ".xx.", and a
        // second field touching either x fails.
        if (p.kind == stx::ParamKind::Composite)
            used[p.name] = std::string(static_cast<size_t>(p.length), '.');
        if (p.composite) {
            // A field follows its composite, inside it, on characters of its own.
            ASSERT_TRUE(used.count(p.composite)) << Named(p);
            std::string& taken = used[p.composite];
            for (int i = p.start; i < p.start + p.length; ++i) {
                // This must stop the test before the index is used. A negative position turns into
                // a huge unsigned number here and is caught by the same comparison.
                ASSERT_LT(static_cast<size_t>(i), taken.size()) << Named(p);
                EXPECT_EQ(taken[static_cast<size_t>(i)], '.') << Named(p);
                taken[static_cast<size_t>(i)] = 'x';
            }
        }
    }
    const struct {
        stx::ParamList list;
        std::span<const char* const> names;
    } lists[] = {{stx::ParamList::Property, kDrivePropertyList}, {stx::ParamList::Status, kDriveStatusList}};
    for (const auto& l : lists) {
        // A multiset ignores order but counts repeats, so a name listed twice in one place and
        // once in the other is a mismatch. A row added to the table with a list therefore needs
        // its entry in the matching name list too.
        std::multiset<std::string> inTable;
        for (const DriveParam& p : kDriveParams)
            if (p.list == l.list)
                inTable.insert(Named(p));
        EXPECT_EQ(inTable, std::multiset<std::string>(l.names.begin(), l.names.end()));
    }
}

TEST(ZelnaDriveTable, FaultAndMotorCodeTablesAreWhole) {
    std::set<std::string> codes;
    for (const StxFault& f : kZelnaFaults) {
        EXPECT_TRUE(codes.insert(f.code).second) << f.code;
        ASSERT_NE(f.mnemonic, nullptr) << f.code;
        // Codes starting with W have mnemonics of three characters, such as CAP for W40; the
        // others have five.
        EXPECT_EQ(std::string(f.mnemonic).size(), f.code[0] == 'W' ? 3u : 5u) << f.code;
    }
    EXPECT_STREQ(FindZelnaFault("E73")->text, "Home Search Failed");
    EXPECT_STREQ(FindZelnaFault("W40")->mnemonic, "CAP");
    EXPECT_EQ(FindZelnaFault("E26"), nullptr) << "a Fenwa code";

    // The first row is the exception in this table: its value, 589824, is what excuses it from the
    // model name check in the loop below.
    EXPECT_STREQ(kMotorCodes[0].text, "KV STANDARD");
    EXPECT_EQ(kMotorCodes[0].value, 589824);
    std::set<std::string> texts;
    std::set<int32_t> values;
    for (const stx::ParamOption& row : kMotorCodes) {
        // Texts and values must both be unique, so that a motor can be found from its text and its
        // text from the stored value without ambiguity.
        EXPECT_TRUE(texts.insert(row.text).second) << row.text;
        EXPECT_TRUE(values.insert(row.value).second) << row.text;
        EXPECT_TRUE(row.value == 589824 || IsCoveredMotorModel(row.text)) << row.text;
    }
    // The catalogue models of the motor database are among them.
    for (const char* model : {"KVR 0201A", "KVR 1502C", "KVS 1001B"})
        EXPECT_NE(FindMotorCode(model), nullptr) << model;
    EXPECT_FALSE(IsCoveredMotorModel("QV-R 40-1 A"));
    // The leading letters alone do not make a covered model.
    EXPECT_FALSE(IsCoveredMotorModel("KV"));
}

class ZelnaDriveParams : public ::testing::Test {
protected:
    // Each test gets a new drive holding its default values, with no device attached, so changes
    // made by one test cannot reach the next.
    void SetUp() override {
        drive = std::make_unique<ZelnaDrive>();
        drive->Init();
    }
    ZRAttribute& Param(const char* name) {
        ZRAttribute* a = drive->GetAttribute(name);
        EXPECT_NE(a, nullptr) << name;
        return *a;
    }
    std::unique_ptr<ZelnaDrive> drive;
};

TEST_F(ZelnaDriveParams, DefinesTheTableWithItsLists) {
    // The table's list does not contain the name, hence the one extra property.
    EXPECT_EQ(drive->GetProperties().size(), 1u + kDrivePropertyList.size()) << "the name comes first";
    EXPECT_EQ(drive->GetStatus().size(), kDriveStatusList.size());
    EXPECT_EQ(Param("Operation Modes (Main/Override)").GetAsString(), "Follower/None");
    EXPECT_EQ(Param("KVZ Motor Model").GetAsString(), kMotorCodes[1].text);
    EXPECT_EQ(Param("IO Status").GetAsString(), "000000000000000000");
    EXPECT_EQ(Param("AC Line Loss Check").GetAsString(), "Enable");
    EXPECT_EQ(Param("Fault and Disable Braking").GetAsString(), "Brake and hold");
    EXPECT_EQ(drive->GetAttribute("Prm-001"), nullptr);
    EXPECT_EQ(drive->GetAttribute("Power Input"), nullptr);
}

TEST_F(ZelnaDriveParams, CompositeFieldsReadAndWriteTheirCharacters) {
    ZRCompositeAttribute& port = *drive->GetSerialPortCfg();
    ASSERT_TRUE(port.SetAsString("1105"));
    EXPECT_EQ(Param("Communication Method").GetAsString(), "RS485");
    EXPECT_EQ(Param("Protocol").GetAsString(), "MODBUS-RTU");
    EXPECT_EQ(Param("Frame Format").GetAsString(), "8 Data, No Parity, 1 Stop bit");
    EXPECT_EQ(Param("Baudrate").GetAsString(), "57600 bps");
    // Writing a field changes only its own character. Here 1105 becomes 1100, so the baud rate is
    // the last one, with 5 for 57600 bps and 0 for 9600 bps.
    ASSERT_TRUE(Param("Baudrate").SetAsString("9600 bps"));
    EXPECT_EQ(port.GetAsString(), "1100");

    // A single 1 among the four characters enables one of the two functions and leaves the other
    // disabled, so the fields cannot be reading the same character.
    ASSERT_TRUE(Param("Io Control Authority").SetAsString("0010"));
    EXPECT_EQ(Param("MODBUS Run Function Control").GetAsString(), "Enable");
    EXPECT_EQ(Param("MODBUS Input Function Control").GetAsString(), "Disable");
    ASSERT_TRUE(Param("Emergency Stop Input").SetAsString("Enable"));
    ASSERT_TRUE(Param("Velocity Observer").SetAsString("Enable"));
    // Two fields were enabled one after the other and the text holds two 1s, so the second write
    // kept what the first had set.
    EXPECT_EQ(drive->GetAuxiliaryFunctions1()->GetAsString(), "1010");
    ASSERT_TRUE(Param("AC Line Loss Check").SetAsString("Single phase input"));
    // The line loss check is the first character of the basic modes, and 2 stands for single phase
    // input.
    EXPECT_EQ(drive->GetBasicModes()->GetAsString()[0], '2');
}

TEST_F(ZelnaDriveParams, RangesRefuseWhatTheDriveCannotTake) {
    // Most rows put the refused value one step beyond the accepted one, such as 248 and 247. The
    // acceleration row tests both ends instead: 0 is too small and 2147483647 is still taken. The
    // messages print limits with six significant digits, which gives -2.14748e+09.
    const struct {
        const char* name;
        const char* refused;
        const char* message;
        const char* accepted;
    } cases[] = {
        {"Drive Address", "248", "Drive Address: Value cannot be more than 247", "247"},
        {"Acceleration", "0", "Acceleration: Value cannot be less than 1", "2147483647"},
        {"Deceleration", "0", "Deceleration: Value cannot be less than 1", "1"},
        {"Negative Software Limit", "-2147483648",
         "Negative Software Limit: Value cannot be less than -2.14748e+09", "-2147483647"},
        {"Manual Velocity limit", "6001", "Manual Velocity limit: Value cannot be more than 6000", "6000"},
        {"Disable Delay", "10001", "Disable Delay: Value cannot be more than 10000", "10000"},
    };
    for (const auto& c : cases) {
        {
            // The script covers only the refused value, whose message it answers with OK. The
            // accepted value is checked after it has gone, with no message expected.
            ModalScript modals;
            modals.ExpectMessage(c.message, IDOK);
            EXPECT_FALSE(Param(c.name).Validate(c.refused)) << c.name;
        }
        EXPECT_TRUE(Param(c.name).Validate(c.accepted)) << c.name;
    }
}

TEST_F(ZelnaDriveParams, FaultCodesOfTheStatusesAreTheZelnaTable) {
    // Counting from 0, characters 7 to 9 of the statuses hold the code: " P00000E730" contains
    // E73. RDY in that place means no error, and a code missing from the table reads "Unexpected
    // Value".
    const struct {
        const char* statuses;
        const char* shown;
    } cases[] = {
        {" P00000RDY0", "No Error"},
        {" P00000E730", "Home Search Failed"},
        {" P00000W400", "Warning: Over Motor Rated Power"},
        {" P00000E260", "Unexpected Value"}, // known to the Fenwa drive only
    };
    for (const auto& c : cases) {
        // Setting the statuses is enough. The fault text follows from them without a refresh.
        drive->GetStatuses()->SetValue(c.statuses);
        EXPECT_EQ(Param("Fault/Warning").GetAsString(), c.shown) << c.statuses;
    }
}

} // namespace

} // namespace unit_ZelnaDriveTableTest

/*
 * Checks how typed reads and writes of drive attributes become request texts on a simulated serial
 * line, and how replies and refusals come back as values or errors. The tests go through a storage
 * bound to one node, which sends over a shared comm object; the sent texts are then compared, and
 * the simulated drive's own parameters show what arrived. The attribute's class decides which
 * command is used and which operations are allowed. Within a test the simulated drive keeps its
 * state, so the order of the steps matters. The last test runs two protocols over one port.
 */
#include "tests/support/family/DriveLine.h"
#include "tests/support/family/FenwaTraits.h"

#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/tarvik/TarvikStorage.h"
#include "tests/support/ModalScript.h"
#include "tests/support/wire/MixedLineSim.h"
#include "wirelink/NoxelComm.h"

#include <bit>

namespace unit_FenwaStorageTest {

namespace {

using fenwa::Id;
using platform::core::IDOK;
using Strings = std::vector<std::string>;
namespace sym = wiresim::symbol;
using namespace fenwa::attr;

using FenwaStorageTest = DriveLineTest<FenwaTraits>;

// A simulated drive's address is the node it answers at, until the address is written.
TEST_F(FenwaStorageTest, TheDriveReportsTheNodeItIsTalkedToAtAsItsAddress) {
    // The second storage shares the fixture's comm but talks to node 2. Writing 9 changes only the
    // reported address: the read that returns 9 still goes to node 2.
    uint32_t address = 0;
    FenwaStorage second(comm, 2);
    ASSERT_TRUE(second.ReadUlong(0, 0, kDriveAddress, address, 4));
    EXPECT_EQ(address, 2u);
    ASSERT_TRUE(second.WriteUlong(0, 0, kDriveAddress, 9, 4));
    ASSERT_TRUE(second.ReadUlong(0, 0, kDriveAddress, address, 4));
    EXPECT_EQ(address, 9u);
}

TEST_F(FenwaStorageTest, RequestTextsByClassAndWhatTheDriveKeeps) {
    uint32_t u = 0;
    int32_t l = 0;
    float f = 0;
    std::string s;
    // Numbers are sent as upper-case hexadecimal in two's complement, padded to the given size: -1
    // in one byte is FF, -100 in four is FFFFFF9C and 300 is 0000012C. A bool is a single digit
    // and a text goes out as it is. The size doesn't show in a read.
    const struct {
        const char* what;
        std::function<bool()> operation;
        Strings requests;
    } cases[] = {
        {"parameter read", [&] { return storage->ReadUlong(0, 0, kDriveAddress, u, 4); }, {"SET00D"}},
        {"stored-class read", [&] { return storage->ReadUlong(0, 0, kSavePowerup, u, 4); }, {"SET00D"}},
        {"monitor read", [&] { return storage->ReadLong(0, 0, kMechanicalAngle, l, 4); }, {"MDM09"}},
        {"status text", [&] { return storage->ReadString(0, 0, kStatuses, s); }, {"STS"}},
        {"type text", [&] { return storage->ReadString(0, 0, kTypeText, s); }, {"TYP"}},
        {"version text", [&] { return storage->ReadString(0, 0, kFirmwareVersion, s); }, {"VER"}},
        {"monitor text", [&] { return storage->ReadString(0, 0, kIoStatus, s); }, {"MDM0F"}},
        {"float read", [&] { return storage->ReadFloat(0, 0, kPositionScale, f); }, {"SET3B8"}},
        {"one byte of -1",
         [&] { return storage->WriteLong(0, 0, kInitialCurrentBias, -1, 1); },
         {"CHP196FF"}},
        {"one byte of 2", [&] { return storage->WriteLong(0, 0, kDisplayedUnits, 2, 1); }, {"CHP3C02"}},
        {"two bytes", [&] { return storage->WriteUlong(0, 0, kOperationModes, 7, 2); }, {"CHP0000007"}},
        {"four bytes signed",
         [&] { return storage->WriteLong(0, 0, kInitialCurrentBias, -100, 4); },
         {"CHP196FFFFFF9C"}},
        {"four bytes", [&] { return storage->WriteUlong(0, 0, kSpeedWindow, 300, 4); }, {"CHP1F60000012C"}},
        {"float", [&] { return storage->WriteFloat(0, 0, kVelocityScale, 2.5f); }, {"CHP3BA40200000"}},
        {"text", [&] { return storage->WriteString(0, 0, kPositionLabel, "mm"); }, {"CHP3B9mm"}},
        {"bool", [&] { return storage->WriteBool(0, 0, kDriveAddress, true); }, {"CHP00D1"}},
        // Acknowledged, then polled until the drive is done.
        {"stored write",
         [&] { return storage->WriteUlong(0, 0, kSavePowerup, 10, 2); },
         {"STR00D000A", "STR", "STR"}},
    };
    // The cases run in this order against one drive, and the checks below depend on the last write
    // to each parameter.
    for (const auto& c : cases) {
        EXPECT_TRUE(c.operation()) << c.what;
        EXPECT_EQ(Sent(), c.requests) << c.what;
    }
    // The last write sent FFFFFF9C, but the drive keeps this parameter in two bytes.
    EXPECT_EQ(sim.Parameter(1, 0x196), "FF9C");
    EXPECT_EQ(sim.Parameter(1, 0x3BA), "40200000");
    EXPECT_EQ(sim.Parameter(1, 0x3B9), "mm");
    // The bool case had put a 1 here; the stored write of 10 came later and replaced it.
    EXPECT_EQ(sim.Parameter(1, 0x00D), "000A");
    // The two polls that follow a stored write are not counted as stores.
    EXPECT_EQ(sim.Stores(1), 1);
    // The other drive on the line is untouched by the writes to node 1.
    EXPECT_EQ(sim.Parameter(2, 0x00D), "0001");

    // Reads the two-byte FF9C back as -100, so the sign survives the shorter reply.
    ASSERT_TRUE(storage->ReadLong(0, 0, kInitialCurrentBias, l, 4));
    EXPECT_EQ(l, -100);
    ASSERT_TRUE(storage->ReadFloat(0, 0, kVelocityScale, f));
    EXPECT_EQ(f, 2.5f);
    ASSERT_TRUE(storage->ReadString(0, 0, kStatuses, s));
    // The leading blank belongs to the status text and must not be trimmed.
    EXPECT_EQ(s, " P00000RDY0");
    bool b = false;
    ASSERT_TRUE(storage->ReadBool(0, 0, kDriveAddress, b));
    // The parameter holds 000A at this point, so a nonzero value other than 1 also reads as true.
    EXPECT_TRUE(b);
}

// A signed read takes its sign from the number of digits in the reply, not from the size passed
// in. Four digits are a 16-bit value, so FFFF is -1 and 8000 is -32768, while 00FFFF and 0000FFFF
// are 65535. An unsigned read never extends the sign: FFFF stays 0xFFFF.
TEST_F(FenwaStorageTest, RepliesAreParsedByTheirLength) {
    const struct {
        const char* reply;
        int32_t asLong;
        uint32_t asUlong;
    } numbers[] = {
        {"FFFF", -1, 0xFFFF},
        {"00FFFF", 65535, 0xFFFF},
        {"0000FFFF", 65535, 0xFFFF},
        {"7FFF", 32767, 0x7FFF},
        {"8000", -32768, 0x8000},
        {"FFFFFFFF", -1, 0xFFFFFFFF},
        {"1a", 26, 26},
        {"5", 5, 5},
    };
    for (const auto& n : numbers) {
        AnswerWith(n.reply);
        // 7 is none of the expected results, so an output that was left unset would be noticed.
        int32_t l = 7;
        uint32_t u = 7;
        ASSERT_TRUE(storage->ReadLong(0, 0, kSpeedWindow, l, 4)) << n.reply;
        ASSERT_TRUE(storage->ReadUlong(0, 0, kSpeedWindow, u, 4)) << n.reply;
        EXPECT_EQ(l, n.asLong) << n.reply;
        EXPECT_EQ(u, n.asUlong) << n.reply;
    }
    // The eight digits are the bit pattern of an IEEE single, not a number to convert: 3F800000 is
    // 1.0.
    AnswerWith("3F800000");
    float f = 0;
    ASSERT_TRUE(storage->ReadFloat(0, 0, kPositionScale, f));
    EXPECT_EQ(f, 1.0f);

    // Nothing but hexadecimal digits is a number: a half-numeric reply is no value.
    for (const char* bad : {"XYZ", "", "12G4", "-1", "0x12", "1FFFFFFFF"}) {
        AnswerWith(bad);
        int32_t l = 7;
        ZRError e = ErrorOf([&] { storage->ReadLong(0, 0, kSpeedWindow, l, 4); });
        EXPECT_EQ(e.GetError(), 2) << bad;
        EXPECT_EQ(e.GetMessage(), "Drive returned bad data") << bad;
        EXPECT_EQ(ErrorOf([&] {
                      float v;
                      storage->ReadFloat(0, 0, kPositionScale, v);
                  }).GetMessage(),
                  "Drive returned bad data")
            << bad;
    }
    // A text is the drive's whatever its letters: a label "BSY" behind the command letters is no
    // poll's BSY.
    for (const char* text : {"Any text: kept", "BSY"}) {
        AnswerWith(text);
        std::string s;
        ASSERT_TRUE(storage->ReadString(0, 0, kPositionLabel, s)) << text;
        // A text ends at the first colon, so "Any text: kept" is read as "Any text". Without a
        // colon, find gives npos and the whole text is expected.
        EXPECT_EQ(s, std::string_view(text).substr(0, std::string_view(text).find(':'))) << text;
    }
}

// The storage checks size, range, text and attribute class itself and throws, so a bad call never
// reaches the line.
TEST_F(FenwaStorageTest, CallerErrorsAreRefusedBeforeAnythingIsSent) {
    int32_t l = 0;
    uint32_t u = 0;
    float f = 0;
    int32_t instance = 0;
    ZRStorage::Ids ids;
    // The range follows the size and the signedness: one signed byte ends at -128 and 127, two at
    // 32767, and two unsigned bytes at 65535. An unsigned write of one byte is refused for its
    // size, even with the value 1. A text may hold neither a colon, at which a read would cut it
    // off, nor the end-of-frame character.
    const struct {
        const char* what;
        std::function<void()> operation;
        int code;
        const char* text;
    } cases[] = {
        {"one byte of 128", [&] { storage->WriteLong(0, 0, kDriveAddress, 128, 1); }, 6,
         "Invalid data value"},
        {"one byte of -129", [&] { storage->WriteLong(0, 0, kDriveAddress, -129, 1); }, 6,
         "Invalid data value"},
        {"two bytes of 32768", [&] { storage->WriteLong(0, 0, kDriveAddress, 32768, 2); }, 6,
         "Invalid data value"},
        {"unsigned two bytes of 65536", [&] { storage->WriteUlong(0, 0, kDriveAddress, 65536, 2); }, 6,
         "Invalid data value"},
        {"three bytes", [&] { storage->WriteLong(0, 0, kDriveAddress, 1, 3); }, 3, "Invalid Data Size"},
        {"unsigned one byte", [&] { storage->WriteUlong(0, 0, kDriveAddress, 1, 1); }, 3,
         "Invalid Data Size"},
        {"colon in a text", [&] { storage->WriteString(0, 0, kPositionLabel, "a:b"); }, 6,
         "Invalid data value"},
        {"frame end in a text", [&] { storage->WriteString(0, 0, kPositionLabel, "a\x03"); }, 6,
         "Invalid data value"},
        {"write of a status", [&] { storage->WriteString(0, 0, kStatuses, "x"); }, 2,
         "Command not supported by drive"},
        {"write of a monitor value", [&] { storage->WriteLong(0, 0, kBusVoltage, 1, 4); }, 2,
         "Command not supported by drive"},
        {"number read of a text class", [&] { storage->ReadUlong(0, 0, kFirmwareVersion, u, 4); }, 2,
         "Command not supported by drive"},
        {"float read of a monitor", [&] { storage->ReadFloat(0, 0, kBusVoltage, f); }, 2,
         "Command not supported by drive"},
        {"read of class 6", [&] { storage->ReadLong(0, 0, Id(6, 1), l, 4); }, 2,
         "Command not supported by drive"},
        {"create", [&] { storage->Create(0, instance); }, 5, "Create Not Implemented"},
        {"delete", [&] { storage->Delete(0, 1); }, 5, "Delete Not Implemented"},
        {"instance list", [&] { storage->GetInstanceList(0, ids); }, 3, "GetInstanceList Not Implemented"},
    };
    for (const auto& c : cases) {
        ZRError e = ErrorOf(c.operation);
        EXPECT_EQ(e.GetError(), c.code) << c.what;
        EXPECT_EQ(e.GetMessage(), c.text) << c.what;
    }
    std::optional<ZRStorage::Bytes> reply;
    // Unlike the cases above this one reports false instead of throwing, and the free space is a
    // fixed figure that needs no exchange.
    EXPECT_FALSE(storage->InvokeService(0, 0, 1, {'0'}, reply));
    int32_t space = 0;
    EXPECT_TRUE(storage->GetFreeSpace(space));
    EXPECT_EQ(space, 100000);
    // One check at the end covers every call above, since nothing empties the list of sent
    // requests in between.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(FenwaStorageTest, DriveRefusalsBecomeErrorsAndLeaveTheStorageUsable) {
    const struct {
        const char* what;
        uint8_t status;
        int code;
        const char* text;
    } forced[] = {
        {"GS", sym::GS, 11, "Command disabled when drive is enabled."},
        {"RS", sym::RS, 6, "Data value out of range"},
        {"US", sym::US, 2, "Command not supported by drive"},
        {"checksum error repeated", sym::SI, 1, "Communication Error. Check cables."},
    };
    for (const auto& c : forced) {
        // The status is forced anew for each case, and the write it spoils never takes effect.
        sim.MisbehaveStatus(c.status);
        ZRError e = ErrorOf([&] { storage->WriteUlong(0, 0, kSpeedWindow, 5, 4); });
        EXPECT_EQ(e.GetError(), c.code) << c.what;
        EXPECT_EQ(e.GetMessage(), c.text) << c.what;
    }
    // What the simulated drive refuses by itself.
    uint32_t u = 0;
    const struct {
        const char* what;
        std::function<void()> operation;
        int code;
    } own[] = {
        {"address 0", [&] { storage->WriteUlong(0, 0, kDriveAddress, 0, 4); }, 6},
        {"bias -101", [&] { storage->WriteLong(0, 0, kInitialCurrentBias, -101, 4); }, 6},
        {"unknown parameter", [&] { storage->ReadUlong(0, 0, Id(0, 0x999), u, 4); }, 2},
        {"unknown monitor", [&] { storage->ReadUlong(0, 0, Id(4, 0x55), u, 4); }, 2},
        {"mode change while enabled",
         [&] {
             // The drive stays enabled from here on. The steps that follow are reads, which it
             // still answers.
             sim.SetEnabled(1, true);
             storage->WriteUlong(0, 0, kOperationModes, 3, 2);
         },
         11},
        {"no value yet",
         [&] {
             sim.SetBusyReads(1, 1);
             storage->ReadUlong(0, 0, kSpeedWindow, u, 4);
         },
         14},
    };
    for (const auto& c : own)
        EXPECT_EQ(ErrorOf(c.operation).GetError(), c.code) << c.what;
    // The busy state has to be set again because the table's last case has used it up.
    EXPECT_EQ(ErrorOf([&] {
                  sim.SetBusyReads(1, 1);
                  storage->ReadUlong(0, 0, kSpeedWindow, u, 4);
              }).GetMessage(),
              "Data not ready");

    // A refusal is an answer, so the storage is not marked as broken and the next read works. The
    // speed window still reads 10 because each of the writes of 5 was refused.
    EXPECT_FALSE(storage->IsBroken());
    EXPECT_TRUE(storage->ReadUlong(0, 0, kSpeedWindow, u, 4));
    EXPECT_EQ(u, 10u);
}

// A reply that is no reply at all: the exchange was malformed, the drive is still there.
TEST_F(FenwaStorageTest, AReplyThatIsNoReplyIsAMalformedExchange) {
    // The same status byte on a write gives error 1 with the advice to check the cables. A read
    // expects a value, so there it is a malformed reply with error 0.
    sim.MisbehaveStatus(sym::SI);
    ZRError e = ErrorOf([&] {
        uint32_t u;
        storage->ReadUlong(0, 0, kSpeedWindow, u, 4);
    });
    EXPECT_EQ(e.GetError(), 0);
    EXPECT_EQ(e.GetMessage(),
              "An improperly formatted message was sent to the drive. \nNotify technical support.");
    EXPECT_FALSE(storage->IsBroken());
}

// The version is the major number times 256 plus the minor: "1.20" gives 256 + 20 = 276 and "2.5"
// gives 512 + 5 = 517. The minor is a plain decimal number, so 1.20 is newer than 1.12. A text
// without a dot or with a letter in front is no version.
TEST_F(FenwaStorageTest, VersionFromTheVersionText) {
    const struct {
        const char* text;
        bool ok;
        uint32_t version;
    } cases[] = {
        {"1.20", true, 276}, {"1.12", true, 0x10C}, {"2.5", true, 517}, {"1", false, 0}, {"v1.2", false, 0}};
    for (const auto& c : cases) {
        sim.SetVersion(1, c.text);
        uint32_t version = 0;
        EXPECT_EQ(storage->GetVersion(0, 0, version), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(version, c.version) << c.text;
        }
    }
    // A refusal is told, never thrown.
    sim.MisbehaveStatus(sym::US);
    // GetVersion catches the error itself, shows it in a message box with a second line added, and
    // returns false.
    ModalScript modals;
    modals.ExpectMessage("Command not supported by drive\nUnable to determine version information.", IDOK);
    uint32_t version = 0;
    EXPECT_FALSE(storage->GetVersion(0, 0, version));
}

// The mode decides what is appended: Ack and Response send the command with the suffix and ignore
// the data, while UntilTok sends the data, ignores the suffix and then polls with the bare command
// until the drive is done. An unknown mode sends nothing and still returns true.
TEST_F(FenwaStorageTest, DriveCommandsTakeTheirSuffixByMode) {
    std::string reply = "old";
    const struct {
        const char* what;
        const char* command;
        const char* data;
        const char* suffix;
        int mode;
        Strings requests;
    } cases[] = {
        {"ack with argument", "JOG", "", "-", FenwaStorage::Ack, {"JOG-"}},
        {"ack drops its data", "SVROF", "99", "", FenwaStorage::Ack, {"SVROF"}},
        {"long command keeps its data, drops the argument",
         "ETC",
         "0C",
         "+",
         FenwaStorage::UntilTok,
         {"ETC0C", "ETC", "ETC"}},
        {"response with argument", "MDM", "", "0B", FenwaStorage::Response, {"MDM0B"}},
        {"no such mode: nothing sent", "JOG", "", "0", 7, {}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(storage->ExecuteCommand(c.command, c.data, c.suffix, &reply, c.mode)) << c.what;
        EXPECT_EQ(Sent(), c.requests) << c.what;
    }
    // Still the "-" of the first case, since the later "JOG" with the unknown mode was not sent.
    EXPECT_EQ(sim.Jog(1), "-");
    EXPECT_TRUE(storage->ExecuteCommand("MDM", {}, "0B", &reply, FenwaStorage::Response));
    EXPECT_EQ(reply, "0139");
    // A caller that needs no reply may pass null in this mode.
    EXPECT_TRUE(storage->ExecuteCommand("JOG", {}, "0", nullptr, FenwaStorage::Ack));
}

} // namespace

namespace {

// A scan probes every node in every family's protocol; each drive answers only its own.
TEST(FenwaBesideTarvik, BothFamiliesAnswerOnOneLine) {
    // The first set holds the Tarvik nodes and the second the Fenwa nodes.
    wiresim::Started<wiresim::MixedLineSim> line(std::set<uint8_t>{1}, std::set<uint8_t>{2});
    SerialComm port;
    port.Init(line.Path(), 38400);
    FakeClock fast{20};
    FenwaComm* fenwa = FenwaComm::Instance();
    NoxelComm* noxel = NoxelComm::Instance();
    fenwa->Init(&port);
    noxel->Init(&port);
    // Node 3 has no drive, so neither protocol may find one there. Both comm objects use the same
    // port, and each probe must leave the line usable for the other.
    for (short node : {1, 2, 3}) {
        fenwa->RefreshNode(node);
        noxel->RefreshNode(node);
        EXPECT_EQ(fenwa->IsNodeActive(node), node == 2) << node;
        EXPECT_EQ(noxel->IsNodeActive(node), node == 1) << node;
    }
    {
        // The inner block destroys both storages before the comm objects they use are destroyed
        // below.
        FenwaStorage fenwaDrive(fenwa, 2);
        TarvikStorage tarvikDrive(noxel, 1);
        // The exchanges alternate between the families, so a reply left over from one protocol
        // would upset the next exchange of the other. The last round writes 22, which is the 0016
        // checked after the loop.
        for (int round = 0; round < 3; ++round) {
            uint32_t address = 0, version = 0;
            ASSERT_TRUE(fenwaDrive.WriteUlong(0, 0, kSpeedWindow, 20 + round, 4));
            ASSERT_TRUE(tarvikDrive.GetVersion(0, 0, version));
            ASSERT_TRUE(fenwaDrive.ReadUlong(0, 0, kSpeedWindow, address, 4));
            EXPECT_EQ(address, 20u + round);
        }
        EXPECT_EQ(line.Fenwa().Parameter(2, 0x1F6), "0016");
    }
    // Both singletons were given the address of the local port, so they have to go before it does.
    FenwaComm::DestroyInstance();
    NoxelComm::DestroyInstance();
}

} // namespace

} // namespace unit_FenwaStorageTest

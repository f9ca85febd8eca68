/*
 * Exercises the Tarvik storage layer over a simulated serial line and checks both ends of each
 * exchange: the values or errors a caller gets, and the request texts and stored values on the
 * drive's side. A test calls the storage, drains the recorded requests with Sent(), and looks into
 * the simulator directly, so a fault in encoding cannot hide behind a matching fault in decoding.
 * Sent() moves a mark forward with each call, so a test that counts requests has to drain the
 * earlier ones first. Later tests spoil, refuse or cut off answers to cover retries, lost links
 * and malformed replies.
 */
#include "quorvance/tarvik/TarvikStorage.h"

#include "tests/support/family/DriveLine.h"
#include "tests/support/family/TarvikTraits.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRUpdate.h"
#include "tests/support/ModalScript.h"
#include "tests/support/model/ReasonRecorder.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/TarvikDriveSim.h"
#include "tests/support/wire/TarvikLinePlay.h"
#include "wirelink/FenwaComm.h"
#include "wirelink/HalvoMaster.h"
#include "wirelink/LinkTexts.h"
#include "wirelink/NoxelComm.h"
#include "wirelink/SerialComm.h"
#include "wirelink/WireClock.h"
#include "wirelink/ZelnaComm.h"

#include <atomic>
#include <bit>
#include <functional>

namespace unit_TarvikStorageTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDRETRY;
using wiresim::TarvikDriveSim;
// Shortens the address of a parameter. With the default index the request carries no index digits:
// Id(2) is read as "0020", while Id(349, 1) is read as "15D001".
constexpr int32_t Id(int32_t parameter, int32_t index = TarvikStorage::kNoIndex) {
    return TarvikStorage::Id(parameter, index);
}

// The text of a request line: ':' and the node before it, the checksum and CR after it.
std::string TextOf(const std::string& line) {
    // Six characters frame the text: ':' and two for the node in front, two for the checksum and
    // the CR behind. A shorter line is given back whole, because size() - 6 would wrap around and
    // substr(3) could throw.
    return line.size() < 6 ? line : line.substr(3, line.size() - 6);
}

// Tarvik drives at nodes 1 and 2, simulated in full or as bare repliers.
struct TarvikPair : TarvikTraits {
    // Two nodes let the tests show that one drive's values and refusals stay apart from the
    // other's. Node 3 is left silent, which the probing test relies on.
    static std::set<uint8_t> LineNodes() { return {1, 2}; }
};
// The Sim declared here hides an inherited one, while the nodes stay those of TarvikPair. Tests on
// this pair set the answers themselves through a handler, which allows replies that a full drive
// would not give.
struct NoxelPair : TarvikPair {
    using Sim = wiresim::NoxelDriveSim;
};

// The line and the storage of the drive at node 1.
template <class Traits> class LineFixture : public DriveLineTest<Traits> {
protected:
    // The request texts the drives received since the last call.
    std::vector<std::string> Sent() {
        std::vector<std::string> texts;
        // The base class depends on Traits, so sim is found only through this->. Requests() gives
        // the whole record, of which the part before m_seen was handed out earlier.
        std::vector<std::string> lines = this->sim.Requests();
        for (size_t i = m_seen; i < lines.size(); ++i)
            texts.push_back(TextOf(lines[i]));
        // Counted from the list just walked and not from a second look at the simulator, so a
        // request arriving in between is left for the next call.
        m_seen = lines.size();
        return texts;
    }

private:
    // How many recorded requests were already handed out. A call of Sent() whose result is dropped
    // just moves this mark, which is how tests discard their preparations.
    size_t m_seen = 0;
};

using TarvikStorageTest = LineFixture<TarvikPair>;
using TarvikStorageReplyTest = LineFixture<NoxelPair>;

// A simulated drive reports the settings of the line it is talked to on, until they are written
// (or set by hand); a factory reset returns them to the line's.
TEST_F(TarvikStorageTest, TheDriveReportsTheLineItIsTalkedToWith) {
    constexpr int kBaud = 80, kFrame = 81, kAddress = 82;
    // Takes the storage as an argument so that both nodes are read the same way. A failed read
    // fails the test with the parameter's number and answers 0.
    auto read = [&](TarvikStorage& on, int parameter) {
        uint32_t value = 0;
        EXPECT_TRUE(on.ReadUlong(0, 0, Id(parameter), value, 1)) << parameter;
        return value;
    };
    // 38400 baud ("38400" is choice 5), 8 data bits without parity (choice 2), node 1.
    EXPECT_EQ(read(*storage, kBaud), 5u);
    EXPECT_EQ(read(*storage, kFrame), 2u);
    EXPECT_EQ(read(*storage, kAddress), 1u);
    TarvikStorage second(NoxelComm::Instance(), 2);
    EXPECT_EQ(read(second, kAddress), 2u);
    // Opens the same line at another speed without touching the storage. The reported baud choice
    // must follow from 5 to 3, while the frame format stays at 2.
    port.Init(sim.Path(), 9600);
    EXPECT_EQ(read(*storage, kBaud), 3u);
    EXPECT_EQ(read(*storage, kFrame), 2u);
    // A pseudo-terminal keeps no parity: the other frame formats by the play's own mapping.
    EXPECT_EQ(wiresim::TarvikLinePlay::FrameIndex(7, 'E'), 0);
    EXPECT_EQ(wiresim::TarvikLinePlay::FrameIndex(8, 'O'), 4);
    // A speed outside the drive's choices has no index and gives -1, which must not be taken for a
    // choice.
    EXPECT_EQ(wiresim::TarvikLinePlay::BaudIndex(57600), -1);

    // From here the reported baud is the written choice 1, although the port still runs at 9600,
    // which is choice 3. The write does not change how the simulator talks, so the reads below
    // still get through.
    ASSERT_TRUE(storage->WriteUlong(0, 0, Id(kBaud), 1, 1));
    sim.SetValue(1, kAddress, 0, 9);
    EXPECT_EQ(read(*storage, kBaud), 1u);
    EXPECT_EQ(read(*storage, kAddress), 9u);
    // The reset drops both the written baud and the address set by hand. The baud returns to 3,
    // the speed of the port now, and not to the 5 seen at the start.
    sim.Reset(1);
    EXPECT_EQ(read(*storage, kBaud), 3u);
    EXPECT_EQ(read(*storage, kAddress), 1u);
}

// Pins the wire format: three hexadecimal digits of parameter, one of function, then an optional
// two-digit index and the data. Function 0 reads, 3 writes and 1 is the command form. Index 0x200
// selects the command form without an index and 0x103 the command form with index 3. Parameter 392
// is 0x188, so writing 5 there gives "188", "1", "03", "05".
TEST_F(TarvikStorageTest, RequestTextsAndWhatTheDriveHolds) {
    uint32_t u = 0;
    int32_t l = 0;
    float f = 0;
    std::string s;
    const struct {
        const char* what;
        std::function<bool()> operation;
        const char* request;
    } cases[] = {
        {"read, no index", [&] { return storage->ReadUlong(0, 0, Id(2), u, 2); }, "0020"},
        {"read, array index", [&] { return storage->ReadLong(0, 0, Id(349, 1), l, 4); }, "15D001"},
        {"read of a command index has none", [&] { return storage->ReadUlong(0, 0, Id(97, 0x200), u, 1); },
         "0610"},
        {"write, command form", [&] { return storage->WriteLong(0, 0, Id(457, 0x200), 2, 1); }, "1C9102"},
        {"write, command form with index", [&] { return storage->WriteUlong(0, 0, Id(392, 0x103), 5, 1); },
         "188103"
         "05"},
        {"write, array index", [&] { return storage->WriteLong(0, 0, Id(349, 1), -2, 4); }, "15D301FFFFFFFE"},
        {"write of -1 in one byte", [&] { return storage->WriteLong(0, 0, Id(398), -1, 1); }, "18E3FF"},
        {"unsigned write", [&] { return storage->WriteUlong(0, 0, Id(256), 4096, 2); }, "10031000"},
        {"float write", [&] { return storage->WriteFloat(0, 0, Id(9), 2.5f); }, "009340200000"},
        {"text write", [&] { return storage->WriteString(0, 0, Id(8), "mm"); }, "00836D6D"},
        {"bool write", [&] { return storage->WriteBool(0, 0, Id(30), true); }, "01E301"},
        {"service with its characters",
         [&] {
             // No reply is asked for, so the request is the bare parameter and function: 111 is
             // 0x06F, followed by 1.
             std::optional<ZRStorage::Bytes> reply;
             return storage->InvokeService(0, 0, Id(111), {}, reply);
         },
         "06F1"},
    };
    // Sent() is drained after each operation, so comparing with a one-element list also proves
    // that the operation cost exactly one request.
    for (const auto& c : cases) {
        EXPECT_TRUE(c.operation()) << c.what;
        EXPECT_EQ(Sent(), std::vector<std::string>{c.request}) << c.what;
    }
    // The drive's side is checked without the storage's decoding. The -2 written in four bytes is
    // held as 0xFFFFFFFE, and the -1 written in one byte as 0xFF, without sign extension.
    EXPECT_EQ(sim.Value(1, 349, 1), 0xFFFFFFFEu);
    EXPECT_EQ(sim.Value(1, 398), 0xFFu);
    EXPECT_EQ(sim.Value(1, 392, 3), 5u);
    EXPECT_EQ(sim.Value(1, 256), 4096u);
    EXPECT_EQ(std::bit_cast<float>(sim.Value(1, 9)), 2.5f);
    EXPECT_EQ(sim.Text(1, 8), "mm");

    // Read back, each by its own decoding.
    ASSERT_TRUE(storage->ReadFloat(0, 0, Id(9), f));
    EXPECT_EQ(f, 2.5f);
    ASSERT_TRUE(storage->ReadString(0, 0, Id(8), s));
    EXPECT_EQ(s, "mm");
    // The same two bytes are read both ways: 0xFFFE must be sign-extended to -2 by ReadLong and
    // stay 65534 for ReadUlong.
    sim.SetValue(1, 33, 0, 0xFFFE);
    ASSERT_TRUE(storage->ReadLong(0, 0, Id(33), l, 2));
    EXPECT_EQ(l, -2);
    ASSERT_TRUE(storage->ReadUlong(0, 0, Id(33), u, 2));
    EXPECT_EQ(u, 65534u);
}

// Every entry of the simulated drive's table is found, reads with its size and takes its own value
// back: the table is sorted, its initial values lie in their ranges and its sizes fit the layer.
TEST_F(TarvikStorageTest, EveryParameterOfTheDriveReadsAndTakesItsValueBack) {
    using wiresim::TarvikParameter;
    using Kind = TarvikParameter::Kind;
    // Services are passed over because they are invoked and hold no value to read back. Each other
    // row is read by the call that fits its kind, then written back unchanged if it is writable; a
    // starting value outside its own range would show up as a refused write.
    for (const TarvikParameter& p : wiresim::TarvikParameters()) {
        if (p.kind == Kind::Service)
            continue;
        const bool writable = p.access & TarvikParameter::kWrite;
        for (int i = 0; i < p.entries; ++i) {
            // A parameter with a single entry is addressed without an index, an array by each
            // index from 0 to entries - 1.
            const int32_t id = Id(p.number, p.entries > 1 ? i : TarvikStorage::kNoIndex);
            // Written starts as true, so rows that cannot be written, and sample blocks that are
            // only read here, are judged by their read alone.
            bool read = false, written = true;
            if (p.kind == Kind::Text) {
                std::string text;
                read = storage->ReadString(0, 0, id, text);
                written = !writable || storage->WriteString(0, 0, id, text);
            } else if (p.kind == Kind::Samples) {
                std::string raw;
                // Raw data stays in hexadecimal characters, two to a byte. Samples of two bytes
                // give 16 x 2 x 2 = 64 characters, and samples of four bytes give 128, the longest
                // raw reply the storage is shown to accept.
                read = storage->ReadRaw(0, 0, id, raw);
                // Sixteen samples of the parameter's width a block.
                EXPECT_EQ(raw.size(), 16u * 2 * static_cast<size_t>(p.size)) << p.number;
            } else if (p.kind == Kind::Float) {
                float f = 0;
                read = storage->ReadFloat(0, 0, id, f);
                written = !writable || storage->WriteFloat(0, 0, id, f);
            } else if (p.kind == Kind::Signed) {
                int32_t l = 0;
                read = storage->ReadLong(0, 0, id, l, p.size);
                written = !writable || storage->WriteLong(0, 0, id, l, p.size);
            } else {
                uint32_t u = 0;
                read = storage->ReadUlong(0, 0, id, u, p.size);
                written = !writable || storage->WriteUlong(0, 0, id, u, p.size);
            }
            EXPECT_TRUE(read && written) << p.number << "[" << i << "]";
        }
    }
}

// The simulator finds parameters by binary search: rows merged in from several places must keep
// the table sorted and unique.
TEST(TarvikParameterTable, IsSortedAndUnique) {
    // Comparing neighbours with a strict "less than" rejects duplicates as well as rows out of
    // order. Starting at 1 keeps the look back at i - 1 in range, also for an empty table.
    auto table = wiresim::TarvikParameters();
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(table[i - 1].number, table[i].number) << table[i].name;
}

// A play sees a request before the table and hears of every write the table took.
class EchoPlay : public wiresim::TarvikSimPlay {
public:
    // Answers a plain read of parameter 2 with the low word of parameter 14, index 1. An empty
    // optional leaves the request to the table, so the test's own write to parameter 14 is still
    // taken there.
    std::optional<wiresim::NoxelAnswer> Take(uint8_t, wiresim::TarvikSimValues& drive, int parameter,
                                             int function, const std::string&) override {
        if (parameter != 2 || function != 0)
            return std::nullopt;
        // Four digits are what a two-byte read expects, hence the mask and the width: 4660 is
        // 0x1234 and goes back as "1234".
        return wiresim::NoxelAnswer{wiresim::TarvikHex(drive.Get(14, 1) & 0xFFFF, 4)};
    }
    // Packs node, parameter and function into one number that a test can compare. Node 1,
    // parameter 14, function 3 gives 1000 + 140 + 3 = 1143.
    void After(uint8_t node, wiresim::TarvikSimValues&, int parameter, int function,
               const std::string&) override {
        writes.push_back(node * 1000 + parameter * 10 + function);
    }
    std::vector<int> writes;
};

// The value read from parameter 2 must be the one just written to parameter 14, which proves that
// the play was asked before the table. The list of writes then holds the accepted write and not
// the refused one.
TEST_F(TarvikStorageTest, PlaysAnswerBeforeTheTableAndHearOfItsWrites) {
    auto& play = sim.AddPlay<EchoPlay>();
    ASSERT_TRUE(storage->WriteLong(0, 0, Id(14, 1), 4660, 4));
    uint32_t version = 0;
    ASSERT_TRUE(storage->ReadUlong(0, 0, Id(2), version, 2));
    EXPECT_EQ(version, 4660u);
    ErrorOf([&] { storage->WriteLong(0, 0, Id(14, 1), -1, 4); }); // refused by the table: no After
    EXPECT_EQ(play.writes, std::vector<int>{1143});
    EXPECT_EQ(sim.FindPlay<EchoPlay>(), &play);
}

// Maps the drive's refusal codes to the storage's error codes and texts. Several drive codes share
// one error code, such as 1, 4 and 5, which become 6, so the text is needed to tell them apart.
// The unlisted code 0x20 falls back to the general communication error.
TEST_F(TarvikStorageTest, DriveCodesBecomeErrorsWithTheirTexts) {
    const struct {
        int drive, code;
        const char* text;
    } cases[] = {
        {1, 6, "Invalid Data"},
        {2, 8, "Command Not Available, Invalid Drive State."},
        {3, 15, "EEPROM Write Rrror"},
        {4, 6, "Data Below Minimum"},
        {5, 6, "Data Above Maximum"},
        {6, 11, "Command disabled when drive is enabled."},
        {7, 15, "Invalid Array Index"},
        {8, 2, "Invalid Function Code"},
        {9, 12, "Invalid Parameter Number"},
        {0x20, 1, "Communication Error"},
    };
    for (const auto& c : cases) {
        // Refuses just the next request, as the plain read after the loop shows by succeeding with
        // no further preparation.
        sim.Refuse(1, c.drive);
        ZRError e = ErrorOf([&] {
            uint32_t v;
            storage->ReadUlong(0, 0, Id(2), v, 2);
        });
        EXPECT_EQ(e.GetError(), c.code) << c.drive;
        EXPECT_EQ(e.GetMessage(), c.text) << c.drive;
    }
    // A refusal leaves the storage usable.
    uint32_t v = 0;
    EXPECT_TRUE(storage->ReadUlong(0, 0, Id(2), v, 2));
    EXPECT_FALSE(storage->IsBroken());
}

// Here the refusals come from the simulator's own rules and not from a forced code. The cases run
// while the drive is still disabled, which the motion case needs.
TEST_F(TarvikStorageTest, TheSimulatedDriveRefusesAsADriveDoes) {
    int32_t l = 0;
    std::optional<ZRStorage::Bytes> reply;
    const struct {
        const char* what;
        std::function<void()> operation;
        const char* text;
    } cases[] = {
        {"below the range", [&] { storage->WriteLong(0, 0, Id(450), 0, 1); }, "Data Below Minimum"},
        {"above the maximum", [&] { storage->WriteUlong(0, 0, Id(47), 101, 1); }, "Data Above Maximum"},
        {"unknown parameter", [&] { storage->ReadLong(0, 0, Id(500), l, 1); }, "Invalid Parameter Number"},
        {"index past the array", [&] { storage->ReadLong(0, 0, Id(349, 2), l, 4); }, "Invalid Array Index"},
        {"write to a status", [&] { storage->WriteLong(0, 0, Id(1), 0, 1); }, "Invalid Function Code"},
        {"motion of a disabled drive", [&] { storage->InvokeService(0, 0, Id(205), {}, reply); },
         "Command Not Available, Invalid Drive State."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.operation).GetMessage(), c.text) << c.what;

    // Enables the drive; the service takes its data as characters, so '0', '1' stands for the byte
    // 01. This has to come after the loop, since parameter 90 is refused only in the enabled state
    // and the motion case only in the disabled one.
    ASSERT_TRUE(storage->InvokeService(0, 0, Id(107), {'0', '1'}, reply));
    EXPECT_EQ(ErrorOf([&] { storage->WriteLong(0, 0, Id(90), 1, 1); }).GetMessage(),
              "Command disabled when drive is enabled.");
}

// Limits of the call itself are checked by the storage before the line is used. One signed byte
// ends at 127, so 128 is refused, and two unsigned bytes end at 65535. Function 16 would not fit
// the single hexadecimal digit a request has for it.
TEST_F(TarvikStorageTest, CallerErrorsAreRefusedBeforeAnythingIsSent) {
    std::string reply;
    const struct {
        const char* what;
        std::function<void()> operation;
        int code;
        const char* text;
    } cases[] = {
        {"one byte of 128", [&] { storage->WriteLong(0, 0, Id(398), 128, 1); }, 6, "Invalid data value"},
        {"two bytes of 65536", [&] { storage->WriteUlong(0, 0, Id(256), 65536, 2); }, 6,
         "Invalid data value"},
        {"three bytes", [&] { storage->WriteLong(0, 0, Id(398), 1, 3); }, 3, "Invalid Data Size"},
        {"read of three bytes",
         [&] {
             int32_t v;
             storage->ReadLong(0, 0, Id(398), v, 3);
         },
         3, "Invalid Data Size"},
        {"65 characters", [&] { storage->WriteString(0, 0, Id(8), std::string(65, 'x')); }, 6,
         "Invalid Data Size"},
        {"function 16", [&] { storage->SendMessage(Id(4), 16, {}, reply, 0, 0); }, 3,
         "Invalid function code."},
        // 4 + 2 + 2 x 125 characters do not fit the drive's buffer.
        {"over-long message",
         [&] { storage->SendMessage(Id(156, 0), 0, ZRStorage::Bytes(125, 0), reply, 0, 0); }, 3,
         "Invalid Data Size"},
    };
    for (const auto& c : cases) {
        ZRError e = ErrorOf(c.operation);
        EXPECT_EQ(e.GetError(), c.code) << c.what;
        EXPECT_EQ(e.GetMessage(), c.text) << c.what;
    }
    // One look after the loop covers each case, because nothing drained the record in between.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TarvikStorageTest, RawMessagesAndVersions) {
    std::string reply;
    // Fault history entry 3: function 0 with one data byte.
    sim.SetValue(1, 156, 3, 0x1234ABCD);
    // The 8 is the number of characters the reply must have. The parameter 156 is 0x09C, so
    // function 0 with the data byte 3 goes out as "09C003".
    ASSERT_TRUE(storage->SendMessage(Id(156), 0, {3}, reply, 8, 0));
    EXPECT_EQ(reply, "1234ABCD");
    EXPECT_EQ(Sent(), std::vector<std::string>{"09C003"});
    // The same eight characters come back, but four were announced, which is error 16, the wrong
    // number of characters.
    EXPECT_EQ(ErrorOf([&] { storage->SendMessage(Id(156), 0, {3}, reply, 4, 0); }).GetError(), 16);

    uint32_t version = 0;
    ASSERT_TRUE(storage->GetVersion(0, 0, version));
    EXPECT_EQ(version, 0x13301u);
    sim.SetValue(1, 2, 0, 200);
    ASSERT_TRUE(storage->GetVersion(0, 0, version));
    EXPECT_EQ(version, 200u);
    // A refused version read is answered with false, where ReadUlong on the same refusal throws.
    sim.Refuse(1, 9);
    EXPECT_FALSE(storage->GetVersion(0, 0, version));

    int32_t space = 0;
    EXPECT_TRUE(storage->GetFreeSpace(space));
    EXPECT_EQ(space, 100000);
    int32_t instance = 0;
    ZRStorage::Ids ids;
    // Creating, deleting and listing instances are reported as errors and not as a quiet false, so
    // a caller cannot take them for a lost link.
    EXPECT_EQ(ErrorOf([&] { storage->Create(0, instance); }).GetMessage(), "Create Not Implemented");
    EXPECT_EQ(ErrorOf([&] { storage->Delete(0, 1); }).GetError(), 5);
    EXPECT_EQ(ErrorOf([&] { storage->GetInstanceList(0, ids); }).GetMessage(),
              "GetInstanceList Not Implemented");
}

// While a ReadPass object lives, repeated reads of one value share a single request. A write
// within the pass drops what was kept, and the end of the scope does too.
TEST_F(TarvikStorageTest, AReadPassAsksForEachValueOnceUntilSomethingIsWritten) {
    const int32_t word = Id(349, 1);
    uint32_t value = 0;
    ASSERT_TRUE(storage->ReadUlong(0, 0, word, value, 4));
    ASSERT_TRUE(storage->ReadUlong(0, 0, word, value, 4));
    // Outside a pass nothing is kept, so two reads cost two requests. Draining here also sets the
    // count for the pass below to zero.
    EXPECT_EQ(Sent().size(), 2u);
    {
        ZRStorage::ReadPass pass;
        sim.SetValue(1, 349, 1, 5);
        ASSERT_TRUE(storage->ReadUlong(0, 0, word, value, 4));
        EXPECT_EQ(value, 5u);
        // Rows of one pass show one reading of the word.
        sim.SetValue(1, 349, 1, 6);
        // The drive already holds 6, yet the pass still answers 5, and the two reads together cost
        // one request.
        ASSERT_TRUE(storage->ReadUlong(0, 0, word, value, 4));
        EXPECT_EQ(value, 5u);
        EXPECT_EQ(Sent().size(), 1u);
        ASSERT_TRUE(storage->WriteUlong(0, 0, word, 7, 4));
        ASSERT_TRUE(storage->ReadUlong(0, 0, word, value, 4));
        EXPECT_EQ(value, 7u);
        // The write and the read after it. Had the kept 5 survived the write, there would be one
        // request and a stale value.
        EXPECT_EQ(Sent().size(), 2u);
    }
    {
        ZRStorage::ReadPass next;
        sim.SetValue(1, 349, 1, 8);
        ASSERT_TRUE(storage->ReadUlong(0, 0, word, value, 4));
        EXPECT_EQ(value, 8u);
        EXPECT_EQ(Sent().size(), 1u);
    }
}

TEST_F(TarvikStorageTest, TheKeptVersionIsReadOncePerPass) {
    uint32_t version = 0;
    {
        ZRStorage::ReadPass pass;
        ASSERT_TRUE(storage->GetKeptVersion(0, 0, version));
        EXPECT_EQ(version, 0x13301u);
        // The version 0x13301 is more than a two-byte value can hold, and gathering it takes two
        // requests. The second call in the pass sends none and keeps this value although the drive
        // has changed.
        EXPECT_EQ(Sent().size(), 2u);
        sim.SetValue(1, 2, 0, 200);
        ASSERT_TRUE(storage->GetKeptVersion(0, 0, version));
        EXPECT_EQ(version, 0x13301u);
        EXPECT_TRUE(Sent().empty());
    }
    // Outside a pass, or in the next, the drive is asked.
    ASSERT_TRUE(storage->GetKeptVersion(0, 0, version));
    EXPECT_EQ(version, 200u);
    {
        ZRStorage::ReadPass next;
        sim.SetValue(1, 2, 0, 201);
        ASSERT_TRUE(storage->GetKeptVersion(0, 0, version));
        EXPECT_EQ(version, 201u);
        // A failed read is not kept.
        sim.Refuse(2, 9);
        // A second storage on node 2 in the same pass. Its first call fails; the next must ask
        // drive 2 again and get that drive's version, neither the failure nor the 201 kept for
        // node 1.
        auto other = std::make_unique<TarvikStorage>(NoxelComm::Instance(), 2);
        EXPECT_FALSE(other->GetKeptVersion(0, 0, version));
        ASSERT_TRUE(other->GetKeptVersion(0, 0, version));
        EXPECT_EQ(version, 0x13301u);
    }
}

TEST_F(TarvikStorageTest, TwoDrivesOnOneLineKeepTheirOwnValues) {
    TarvikStorage second(comm, 2);
    std::string one, two;
    ASSERT_TRUE(storage->ReadString(0, 0, Id(6), one));
    ASSERT_TRUE(second.ReadString(0, 0, Id(6), two));
    EXPECT_EQ(one, "Drive 1");
    EXPECT_EQ(two, "Drive 2");
    ASSERT_TRUE(second.WriteLong(0, 0, Id(82), 7, 1));
    EXPECT_EQ(sim.Value(2, 82), 7u);
    // Looks at the stored value, which is still 0 because nothing was written to drive 1. A read
    // over the line would give 1 instead, since an unwritten address is reported as the node being
    // talked to.
    EXPECT_EQ(sim.Value(1, 82), 0u);
}

TEST_F(TarvikStorageTest, TheOtherFamiliesProbesLeaveTheLineToTheTarvikDrives) {
    // A scan asks each node in every family's protocol; the Tarvik drives answer only their own.
    HalvoMaster* halvo = HalvoMaster::Instance();
    FenwaComm* fenwa = FenwaComm::Instance();
    ZelnaComm* zelna = ZelnaComm::Instance();
    // The three other masters share the port that the Tarvik storage uses, so their probes really
    // pass the simulated drives.
    halvo->Init(&port);
    fenwa->Init(&port);
    zelna->Init(&port);
    for (uint8_t node : {1, 2, 3}) {
        halvo->RefreshNode(node);
        fenwa->RefreshNode(node);
        zelna->RefreshNode(node);
        comm->RefreshNode(node);
        EXPECT_FALSE(halvo->IsNodeActive(node) || fenwa->IsNodeActive(node) || zelna->IsNodeActive(node));
        // Nodes 1 and 2 must be found by their own protocol straight after the foreign probes, and
        // the empty node 3 by none.
        EXPECT_EQ(comm->IsNodeActive(node), node != 3) << int(node);
    }
    // The masters are single instances that outlive the test unless destroyed, and they were given
    // this test's port. The read that follows shows that the storage's own link still works.
    HalvoMaster::DestroyInstance();
    FenwaComm::DestroyInstance();
    ZelnaComm::DestroyInstance();
    uint32_t v = 0;
    EXPECT_TRUE(storage->ReadUlong(0, 0, Id(2), v, 2));
}

TEST_F(TarvikStorageTest, RetryWithTheDriveBackRepeatsTheOperationOnce) {
    uint32_t v = 0;
    ASSERT_TRUE(storage->ReadUlong(0, 0, Id(82), v, 1));
    Sent();
    ReasonRecorder reasons(*storage);
    // The order matters: the good read before this established the link, the cable is out when the
    // next read starts, and it is put back only from within the question. The new value 9 is set
    // after the loss, so it can reach the caller only through the repeated read.
    sim.PullCable();
    ModalScript modals;
    modals.Expect(platform::core::ModalKind::MessageBox,
                  "Communications have been lost with the drive, Retry?",
                  [&](platform::core::ModalRequest& r) {
                      EXPECT_EQ(r.flags & platform::core::MB_TYPEMASK, platform::core::MB_RETRYCANCEL);
                      sim.PlugCable();
                      return IDRETRY;
                  });
    sim.SetValue(1, 82, 0, 9);
    ASSERT_TRUE(storage->ReadUlong(0, 0, Id(82), v, 1));
    EXPECT_EQ(v, 9u);
    std::vector<std::string> sent = Sent();
    // The silent tries, the probe of the refresh, the drive taken back, the repeat.
    ASSERT_GE(sent.size(), 4u);
    // Just the end of the record is compared, as the number of silent tries before it is not part
    // of what is tested. "0010" reads parameter 1, "1C9102" is the command write of 2 to parameter
    // 457, and "0520" is the original read of parameter 82 (0x52).
    EXPECT_EQ(std::vector<std::string>(sent.end() - 3, sent.end()),
              (std::vector<std::string>{"0010", "1C9102", "0520"}));
    EXPECT_FALSE(storage->IsBroken());
    // A recovered link is no change for observers; the next test expects exactly one notice when
    // the link is given up.
    EXPECT_EQ(reasons.Count(ZRUpdate::ValueChanged), 0);
}

TEST_F(TarvikStorageTest, ALinkThatStaysLostBreaksTheStorageForGood) {
    uint32_t v = 0;
    const struct {
        const char* what;
        int answer;
        bool midReply;
    } cases[] = {{"retry, still silent", IDRETRY, false}, {"cancel, cable out in a reply", IDCANCEL, true}};
    for (const auto& c : cases) {
        // A broken storage does not recover, so each case needs a new one. The recorder of the
        // case before has already gone out of scope, so it never outlives the storage it was
        // attached to.
        storage = std::make_unique<TarvikStorage>(comm, 1);
        ReasonRecorder recorder(*storage);
        sim.PlugCable();
        ASSERT_TRUE(storage->ReadUlong(0, 0, Id(82), v, 1)) << c.what;
        if (c.midReply)
            sim.PullCableMidReply();
        else
            sim.PullCable();
        {
            // The script lives only for the failing write: first the question, then the notice
            // naming the node. The calls further down run after it has ended, with no dialogs
            // expected.
            ModalScript modals;
            modals.ExpectMessage("Communications have been lost with the drive, Retry?", c.answer);
            modals.ExpectMessage("Communications have been lost with node 1", platform::core::IDOK);
            EXPECT_FALSE(storage->WriteLong(0, 0, Id(82), 3, 1)) << c.what;
        }
        EXPECT_TRUE(storage->IsBroken()) << c.what;
        EXPECT_EQ(recorder.Count(ZRUpdate::ValueChanged), 1) << c.what;

        // Nothing more goes to the line, and no question is asked.
        sim.PlugCable();
        Sent();
        std::optional<ZRStorage::Bytes> reply;
        std::string raw;
        EXPECT_FALSE(storage->ReadUlong(0, 0, Id(82), v, 1));
        EXPECT_FALSE(storage->WriteLong(0, 0, Id(82), 3, 1));
        EXPECT_FALSE(storage->InvokeService(0, 0, Id(111), {}, reply));
        EXPECT_FALSE(storage->SendMessage(Id(111), 1, {}, raw, 0, 0));
        EXPECT_TRUE(Sent().empty()) << c.what;
    }
}

TEST_F(TarvikStorageTest, GarbledAnswersAreAFormatErrorNotALostLink) {
    uint32_t v = 0;
    ASSERT_TRUE(storage->ReadUlong(0, 0, Id(82), v, 1));
    // Three spoilt answers are enough to exhaust the tries; one more try would have met a good
    // answer and no error. Since something did answer, the storage is not marked as broken.
    sim.Misbehave(wiresim::NoxelDriveSim::Fault::Garbage, 3);
    ZRError e = ErrorOf([&] { storage->ReadUlong(0, 0, Id(82), v, 1); });
    EXPECT_EQ(e.GetError(), 0);
    EXPECT_EQ(e.GetMessage(),
              "An improperly formatted message was sent to the drive. \nNotify technical support.");
    EXPECT_FALSE(storage->IsBroken());
}

// A stop written at once crosses a request whose reply came spoilt: a read is asked again after the
// stop and gives the drive's value, and a disable the drive was told at once is written again and
// done; a write is not written again and is told as not confirmed.
TEST_F(TarvikStorageTest, AReadOrAStopAStopCrossedIsSentAgainAfterItAWriteIsNot) {
    // These are static so that the wait hook below can reach them without capturing anything.
    static NoxelComm* s_comm;
    static std::atomic<bool> s_given;
    s_comm = comm;
    uint32_t v = 0;
    ASSERT_TRUE(storage->ReadUlong(0, 0, Id(82), v, 1));
    Sent();
    const WireClock::WaitHook previous = WireClock::GetWaitHook();
    const ZRStorage::Bytes disable{'0', '0'};
    // The expected counts are three for request, stop and repeated request, and two where the
    // request is not repeated. The write uses (v + 1) & 0xFF to send a different value that still
    // fits one byte.
    const struct {
        const char* what;
        std::function<bool()> operation;
        size_t sent; // requests the drive heard after what came before, the stop's included
        std::function<void()> before;
    } cases[] = {
        {"read", [&] { return storage->ReadUlong(0, 0, Id(82), v, 1); }, 3, {}},
        {"write", [&] { return storage->WriteUlong(0, 0, Id(82), (v + 1) & 0xFF, 1); }, 2, {}},
        // Its answer to the write at once is waited out by a read.
        {"disable told at once",
         [&] {
             std::optional<ZRStorage::Bytes> reply;
             return storage->InvokeService(0, 0, Id(107), disable, reply);
         },
         3,
         [&] {
             // Telling the disable at once first is what makes the later one a repeatable stop.
             // The read waits out the answer, and Sent() drops both requests so that the count of
             // three covers only what follows.
             ASSERT_TRUE(storage->InvokeAtOnce(Id(107), disable));
             ASSERT_TRUE(storage->ReadUlong(0, 0, Id(82), v, 1));
             Sent();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before)
            c.before();
        // Set after the preparation, so that the one spoilt reply meets the operation under test.
        sim.Misbehave(wiresim::NoxelDriveSim::Fault::BadChecksum, 1);
        s_given = false;
        // Runs while the master waits for the reply and slips the stop in just then, to node 2.
        // The exchange on s_given lets the first call through alone; without it each wait would
        // write another stop and upset the counts.
        WireClock::SetWaitHook([] {
            static const unsigned char stop[] = {'0', '8', '0', '0'};
            if (!s_given.exchange(true))
                s_comm->WriteAtOnce(2, stop, sizeof stop);
        });
        // Copied after before() has run, since the preparation of the third case reads v anew.
        const uint32_t held = v;
        bool done = false;
        std::string error;
        try {
            done = c.operation();
        } catch (const ZRError& e) {
            error = e.GetMessage();
        }
        // Put back before the checks and also after a ZRError, which was caught above, so that
        // later traffic writes no further stops.
        WireClock::SetWaitHook(previous);
        const std::vector<std::string> sent = Sent();
        EXPECT_EQ(sent.size(), c.sent) << ::testing::PrintToString(sent);
        // For a repeated request the first and last texts are equal, with the stop between them.
        // The write instead ends in the "not confirmed" error, as its reply was lost and the drive
        // may or may not have taken it.
        if (c.sent > 2) {
            EXPECT_TRUE(done) << error;
            EXPECT_EQ(sent.front(), sent.back()) << "asked again";
            EXPECT_EQ(v, held);
        } else {
            EXPECT_FALSE(done);
            EXPECT_EQ(error, linktext::kNotConfirmed);
        }
        EXPECT_FALSE(storage->IsBroken());
    }
}

TEST_F(TarvikStorageReplyTest, MalformedRepliesAreRefused) {
    std::string reply;
    // The handler refers to the local reply, so assigning a new text in the loop changes what the
    // drive answers next.
    sim.SetHandler([&](uint8_t, const std::string&) { return wiresim::NoxelAnswer{reply, false, false}; });
    int32_t l = 0;
    std::string s;
    const struct {
        const char* what;
        std::string data;
        std::function<void()> operation;
        int code;
        const char* text;
    } cases[] = {
        {"short", "12", [&] { storage->ReadLong(0, 0, Id(5), l, 2); }, 16,
         "Drive returned wrong number of characters"},
        {"data to a write", "00", [&] { storage->WriteLong(0, 0, Id(5), 1, 1); }, 16,
         "Drive returned wrong number of characters"},
        {"not hexadecimal", "12G4", [&] { storage->ReadLong(0, 0, Id(5), l, 2); }, 2,
         "Drive returned bad data"},
        {"raw beyond 128", std::string(130, '0'), [&] { storage->ReadRaw(0, 0, Id(166, 0), s); }, 16,
         "Drive returned too many characters"},
    };
    // The length is judged by the operation: a two-byte read needs four characters, so "12" is too
    // short, and a write expects none, so "00" is too many. "12G4" has the right length and fails
    // on its digit, with a different code.
    for (const auto& c : cases) {
        reply = c.data;
        ZRError e = ErrorOf(c.operation);
        EXPECT_EQ(e.GetError(), c.code) << c.what;
        EXPECT_EQ(e.GetMessage(), c.text) << c.what;
    }
    // Text is decoded more leniently than numbers: 41 is 'A', 4A is 'J', and the pair 5Z, which is
    // not hexadecimal, becomes '*' instead of an error.
    reply = "414A5Z";
    ASSERT_TRUE(storage->ReadString(0, 0, Id(5), s));
    EXPECT_EQ(s, "AJ*");
    // Exactly 128 characters is the accepted limit, next to the 130 refused above, and they are
    // handed over undecoded.
    reply = std::string(128, '7');
    ASSERT_TRUE(storage->ReadRaw(0, 0, Id(166, 0), s));
    EXPECT_EQ(s, reply);

    // A refusal whose code is not two digits.
    sim.SetHandler([](uint8_t, const std::string&) { return wiresim::NoxelAnswer{"5", true, false}; });
    // A single digit cannot be read as a refusal code, so it ends in the same general error as a
    // code the storage does not know.
    ZRError e = ErrorOf([&] { storage->ReadLong(0, 0, Id(5), l, 1); });
    EXPECT_EQ(e.GetError(), 1);
    EXPECT_EQ(e.GetMessage(), "Communication Error");
}

} // namespace

} // namespace unit_TarvikStorageTest

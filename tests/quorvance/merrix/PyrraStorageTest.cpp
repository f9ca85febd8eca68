/*
 * Runs a drive storage object against a simulated drive on a serial line and checks both ends of
 * the exchange: what the caller gets (value, return flag, raised ZRError or message box) and which
 * request bytes the drive took. A typical test prepares the simulator's values or queues a spoiled
 * reply, runs one operation, then compares. The simulator, storage and port come from the fixture
 * and are shared by a test's rows, so rows that break the storage build a new one. Sent() hands
 * over the requests recorded since its last call, which is why it is also called bare to drop
 * setup traffic. The last tests cover stops that cross other requests, read passes, and a line
 * shared with other drive families.
 */
#include "PyrraStorageFixture.h"

#include "kitbase/model/ZRUpdate.h"
#include "platform/core/AskedAt.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaStorage.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/tarvik/TarvikStorage.h"
#include "tests/support/ModalScript.h"
#include "tests/support/model/ReasonRecorder.h"
#include "tests/support/wire/FenwaParameterTable.h"
#include "tests/support/wire/HeldLine.h"
#include "tests/support/wire/MixedLineSim.h"
#include "wirelink/FenwaComm.h"
#include "wirelink/LinkTexts.h"
#include "wirelink/NoxelComm.h"
#include "wirelink/WireClock.h"

#include <atomic>
#include <bit>
#include <chrono>
#include <climits>
#include <optional>
#include <random>
#include <thread>

namespace unit_PyrraStorageTest {

namespace {

using namespace pyrratest;
using namespace merrix;
using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::IDRETRY;

constexpr const char* kLostQuestion = "Communications have been lost with the drive, Retry?";
// Messages are compared whole, so the space before the newline is part of what is expected.
constexpr const char* kMalformed =
    "An improperly formatted message was sent to the drive. \nNotify technical support.";
constexpr const char* kBadData = "Drive returned bad data";
// An attribute request starts with one byte each for class, service, instance and attribute, so
// the ids are narrowed here once and can be put straight into the expected byte lists.
constexpr uint8_t kAxis = static_cast<uint8_t>(kAxisType);
constexpr uint8_t kDrive = static_cast<uint8_t>(kDriveType);
constexpr uint8_t kProgram = static_cast<uint8_t>(kProgramType);
constexpr uint8_t kFirmware = static_cast<uint8_t>(drive::kFirmwareVersion);
constexpr uint8_t kModel = 149; // a text of the drive class
constexpr uint8_t kGet = PyrraStorage::kGetAttribute;
constexpr uint8_t kSet = PyrraStorage::kSetAttribute;

using PyrraStorageTest = PyrraLine;

// One table covers the value reads and writes. The expected request does double duty: its first
// and fourth bytes also tell the loop which class and attribute to fill beforehand and to inspect
// afterwards, always on instance 1.
TEST_F(PyrraStorageTest, ValuesTravelLittleEndianOneRequestEach) {
    int32_t l = 0;
    uint32_t u = 0;
    float f = 0;
    bool b = false;
    std::string s;
    // Starts with a marker byte so that appending can be told from replacing: after reading 1, 2,
    // 3 the marker must still be in front.
    Bytes bin{0xEE};
    const struct {
        // Numbers go lowest byte first: 00 00 C0 3F is 0x3FC00000, the float 1.5, and -2 goes out
        // as FE FF FF FF. The bool row holds 00 01 00 00, whose first byte is zero, so true comes
        // out only if the whole value is looked at and not just its low byte.
        const char* what;
        Bytes held; // what the drive holds before (empty: nothing set)
        std::function<bool()> operation;
        Bytes request;
        Bytes after; // what the drive holds after (empty: unchanged)
        // Looks at the output variable after a read. Write rows pass nullptr, which leaves the
        // function empty, and calling an empty std::function would throw; the loop therefore tests
        // it first.
        std::function<void()> check;
    } cases[] = {
        {"ReadLong takes four bytes whatever the size",
         {0x01, 0x02, 0x03, 0x84},
         [&] { return storage->ReadLong(kDrive, 1, kFirmware, l, 2); },
         {kDrive, kGet, 1, kFirmware},
         {},
         [&] { EXPECT_EQ(l, static_cast<int32_t>(0x84030201)); }},
        {"ReadUlong of two bytes changes only the two low-order bytes",
         {0x11, 0x22, 0x33, 0x44},
         [&] {
             // The high half must survive. The drive holds 11 22 33 44, of which size 2 takes 11
             // 22, so CCDD becomes 2211 and AABB stays.
             u = 0xAABBCCDD;
             return storage->ReadUlong(kDrive, 1, kFirmware, u, 2);
         },
         {kDrive, kGet, 1, kFirmware},
         {},
         [&] { EXPECT_EQ(u, 0xAABB2211u); }},
        {"ReadUlong of size 0 changes nothing",
         {0x11, 0x22, 0x33, 0x44},
         [&] {
             // With size 0 the request still goes out and its reply is taken, but the 7 must come
             // through untouched.
             u = 7;
             return storage->ReadUlong(kDrive, 1, kFirmware, u, 0);
         },
         {kDrive, kGet, 1, kFirmware},
         {},
         [&] { EXPECT_EQ(u, 7u); }},
        {"ReadFloat",
         {0x00, 0x00, 0xC0, 0x3F},
         [&] { return storage->ReadFloat(kDrive, 1, kFirmware, f); },
         {kDrive, kGet, 1, kFirmware},
         {},
         [&] { EXPECT_EQ(f, 1.5f); }},
        {"ReadBool",
         {0x00, 0x01, 0x00, 0x00},
         [&] { return storage->ReadBool(kAxis, 1, axis::kEnabled, b); },
         {kAxis, kGet, 1, static_cast<uint8_t>(axis::kEnabled)},
         {},
         [&] { EXPECT_TRUE(b); }},
        {"ReadString stops at the first zero byte",
         Join({Text("MX-4"), {'x', 0}}),
         [&] { return storage->ReadString(kDrive, 1, kModel, s); },
         {kDrive, kGet, 1, kModel},
         {},
         [&] { EXPECT_EQ(s, "MX-4"); }},
        {"ReadBinary appends",
         {1, 2, 3},
         [&] { return storage->ReadBinary(kDrive, 1, kModel, bin); },
         {kDrive, kGet, 1, kModel},
         {},
         [&] {
             // The marker byte from the declaration is still first, so the read added to the
             // buffer and did not clear it.
             EXPECT_EQ(bin, (Bytes{0xEE, 1, 2, 3}));
         }},
        {"class, instance and attribute go as their low bytes",
         {9, 0, 0, 0},
         [&] { return storage->ReadLong(0x100 + kDrive, 0x101, 0x100 + kFirmware, l, 4); },
         {kDrive, kGet, 1, kFirmware},
         {},
         [&] { EXPECT_EQ(l, 9); }},
        {"WriteLong sends four bytes whatever the size",
         {},
         [&] { return storage->WriteLong(kDrive, 1, kFirmware, -2, 1); },
         {kDrive, kSet, 1, kFirmware, 0xFE, 0xFF, 0xFF, 0xFF},
         {0xFE, 0xFF, 0xFF, 0xFF},
         nullptr},
        {"WriteUlong sends the size's low-order bytes",
         {},
         [&] { return storage->WriteUlong(kDrive, 1, kFirmware, 0x12345678, 2); },
         {kDrive, kSet, 1, kFirmware, 0x78, 0x56},
         {0x78, 0x56},
         nullptr},
        {"WriteUlong of size 0 sends no value",
         {},
         [&] { return storage->WriteUlong(kDrive, 1, kFirmware, 0x12345678, 0); },
         {kDrive, kSet, 1, kFirmware},
         {},
         nullptr},
        {"WriteFloat",
         {},
         [&] { return storage->WriteFloat(kDrive, 1, kFirmware, -2.0f); },
         {kDrive, kSet, 1, kFirmware, 0x00, 0x00, 0x00, 0xC0},
         {0x00, 0x00, 0x00, 0xC0},
         nullptr},
        {"WriteBool",
         {},
         [&] { return storage->WriteBool(kAxis, 1, axis::kEnabled, true); },
         {kAxis, kSet, 1, static_cast<uint8_t>(axis::kEnabled), 1, 0, 0, 0},
         {1, 0, 0, 0},
         nullptr},
        {"WriteString of the empty text",
         {},
         [&] { return storage->WriteString(kDrive, 1, kModel, ""); },
         {kDrive, kSet, 1, kModel, 0},
         {0},
         nullptr},
        {"WriteBinary",
         {},
         [&] {
             return storage->WriteBinary(kDrive, 1, kModel, {7, 8});
         },
         {kDrive, kSet, 1, kModel, 7, 8},
         {7, 8},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A row with an empty held still starts from a known byte, 0x5A, so a write is seen to
        // replace something. After the write of size 0 the attribute is therefore expected to be
        // empty, not 0x5A.
        sim.SetAttribute(kNode, c.request[0], 1, c.request[3], c.held.empty() ? Bytes{0x5A} : c.held);
        ASSERT_TRUE(c.operation());
        // Compared as a whole list, so a second request or a resend fails the row as surely as
        // wrong bytes do.
        EXPECT_EQ(Sent(), std::vector<Bytes>{c.request});
        // Only set requests are checked on the drive's side; for reads the after column is not
        // looked at. An empty after on a write means that the drive must hold no bytes.
        if (c.request[1] == kSet) {
            EXPECT_EQ(sim.Attribute(kNode, c.request[0], 1, c.request[3]), c.after);
        }
        if (c.check)
            c.check();
    }
}

TEST_F(PyrraStorageTest, CreateDeleteExistsAndInstanceLists) {
    ModalScript modals;
    int32_t instance = 0;
    // The instance is both input and output. With 0 the request carries instance byte 0 and the
    // drive's own pick, here 1, comes back; with 5 the drive is asked for that number and 5 comes
    // back.
    ASSERT_TRUE(storage->Create(kProgram, instance));
    EXPECT_EQ(instance, 1);
    instance = 5;
    ASSERT_TRUE(storage->Create(kProgram, instance));
    EXPECT_EQ(instance, 5);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{kProgram, PyrraStorage::kCreate, 0},
                                          {kProgram, PyrraStorage::kCreate, 5}}));

    // The existence question is put to instance 0 of the class, with the wanted instance as a data
    // byte after it, unlike delete, which names the instance in the header. A missing object is a
    // plain false and not an error.
    EXPECT_TRUE(storage->ObjectExists(kProgram, 5));
    EXPECT_FALSE(storage->ObjectExists(kProgram, 3));
    EXPECT_EQ(Sent().front(), (Bytes{kProgram, PyrraStorage::kExists, 0, 5}));

    // A class without instances: one request; with 1, 2 and 5: four.
    ZRStorage::Ids ids{99};
    // The list starts with 99 in it to show that it is emptied even when the class has no
    // instances, which counts as success.
    ASSERT_TRUE(storage->GetInstanceList(kProgram + 16, ids));
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(Sent().size(), 1u);
    instance = 2;
    ASSERT_TRUE(storage->Create(kProgram, instance));
    // Drops the create request, so that the comparison below sees the walk alone.
    Sent();
    // The list is walked as a chain: first instance gives 1, the next after 1 is 2, the next after
    // 2 is 5, and asking after 5 tells that the end is reached. That is one request more than
    // there are instances.
    ASSERT_TRUE(storage->GetInstanceList(kProgram, ids));
    EXPECT_EQ(ids, (ZRStorage::Ids{1, 2, 5}));
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{kProgram, PyrraStorage::kFirstInstance, 0},
                                          {kProgram, PyrraStorage::kNextInstance, 1},
                                          {kProgram, PyrraStorage::kNextInstance, 2},
                                          {kProgram, PyrraStorage::kNextInstance, 5}}));

    ASSERT_TRUE(storage->Delete(kProgram, 2));
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{kProgram, PyrraStorage::kDelete, 2}}));
    // Confirms on the drive's side that only instance 2 went and its neighbours stayed.
    EXPECT_EQ(sim.Instances(kNode, kProgram), (std::set<uint8_t>{1, 5}));
}

// Create, delete and exists tell the user and answer false; the instance list raises.
TEST_F(PyrraStorageTest, GenericServiceRefusalsAndOddLengths) {
    // Each row queues one spoiled reply, runs one operation and names the full text of the box
    // that must appear. The double space after "Execute Service:" is part of the text.
    const struct {
        const char* what;
        std::function<void()> inject;
        std::function<bool()> operation;
        const char* message;
    } cases[] = {
        {"create, two result bytes",
         [&] {
             // The first byte is the status, 0 for success, which leaves two result bytes where a
             // create takes exactly one.
             sim.RawReply({0, 3, 4});
         },
         [&] {
             // 7 is a marker: a create that fails must leave the caller's instance as it was.
             int32_t instance = 7;
             const bool ok = storage->Create(kProgram, instance);
             EXPECT_EQ(instance, 7);
             return ok;
         },
         "Unexpected response length while creating the Program object in the drive."},
        {"create refused", [&] { sim.Fail(-2); },
         [&] {
             int32_t instance = 0;
             return storage->Create(kProgram, instance);
         },
         "Failed to create the Program object in the drive.\n Execute Service:  Invalid instance."},
        {"delete, a result byte",
         [&] {
             // A delete has no result, so even a single byte after the status is the wrong length.
             sim.RawReply({0, 1});
         },
         [&] { return storage->Delete(kProgram, 1); },
         "Unexpected response length while deleting the Program object in the drive."},
        {"delete refused", [&] { sim.Fail(13); }, [&] { return storage->Delete(kProgram, 1); },
         "Failed to delete the Program object in the drive.\n Execute Service:  Does not exist."},
        {"exists, no result", [&] { sim.RawReply({0}); }, [&] { return storage->ObjectExists(kAxis, 1); },
         "Unexpected response length while checking the Axis object exists in the drive."},
        {"exists refused", [&] { sim.Fail(1); }, [&] { return storage->ObjectExists(kAxis, 1); },
         "Failed to check if the Axis object exists in the drive.\n Execute Service:  Invalid class."},
        {"version refused", [&] { sim.Fail(4); },
         [&] {
             uint32_t version = 0;
             return storage->GetVersion(kAxis, 1, version);
         },
         "Invalid attribute\nUnable to determine version information."},
    };
    for (const auto& c : cases) {
        // Made anew for each row, so that Seen() holds only this row's box, and before the
        // operation, since the box comes up while the operation runs.
        ModalScript modals;
        modals.ExpectMessage(c.message, IDOK);
        // The reply must be queued before the operation sends its request, as it takes the place
        // of the drive's own answer.
        c.inject();
        EXPECT_FALSE(c.operation()) << c.what;
        ASSERT_EQ(modals.Seen().size(), 1u) << c.what;
        EXPECT_EQ(modals.Seen().front(), c.message) << c.what;
    }

    ZRStorage::Ids ids;
    // Listing raises its error where the operations above show a box and return false, so these
    // checks catch the ZRError and read its text.
    sim.Fail(3);
    EXPECT_EQ(
        ErrorOf([&] { storage->GetInstanceList(kAxis, ids); }).GetMessage(),
        "Failed to get first instance of the Axis object in the drive.\n Execute Service:  Invalid service.");
    sim.RawReply({0, 1, 1});
    EXPECT_EQ(ErrorOf([&] { storage->GetInstanceList(kAxis, ids); }).GetMessage(),
              "Unexpected response length while getting the first instance of the Axis object in the drive.");
    // Lets the first request be answered normally, so that the refusal meets the request for the
    // next instance, which has a text of its own.
    sim.Pass(1);
    sim.Fail(2);
    EXPECT_EQ(
        ErrorOf([&] { storage->GetInstanceList(kAxis, ids); }).GetMessage(),
        "Failed to get the Axis object's instance list in drive.\n Execute Service:  Invalid instance.");
    // The same step again, this time with a successful status but no result byte for the next
    // instance.
    sim.Pass(1);
    sim.RawReply({0});
    EXPECT_EQ(ErrorOf([&] { storage->GetInstanceList(kAxis, ids); }).GetMessage(),
              "Unexpected response length while getting the instance list of the Axis object in the drive.");
    // Refusals and odd lengths are answers from a living drive, so none of them may mark the link
    // as lost.
    EXPECT_FALSE(storage->IsBroken());
}

// Checks the texts for drive error codes directly and as they reach a caller, through a value read
// and through a service.
TEST_F(PyrraStorageTest, DriveErrorTexts) {
    // The sign of a code is ignored: -52 and 52 share a text. 52 still has a text and 53 has none,
    // so the pair marks the upper edge. INT32_MIN has no positive counterpart in 32 bits, so a
    // plain negation would overflow; it must end up as unrecognized.
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {{0, "No Drive Error"},
                 {-3, "Invalid service"},
                 {20, "File system error"},
                 {52, "Drive communication with intelligent encoder: response timeout"},
                 {-52, "Drive communication with intelligent encoder: response timeout"},
                 {53, "Unrecognized Error"},
                 {-53, "Unrecognized Error"},
                 {INT32_MIN, "Unrecognized Error"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PyrraStorage::GetErrorText(c.code), c.text) << c.code;
        // A value read refused shows the text alone; a service adds its prefix.
        sim.Fail(c.code);
        int32_t l = 0;
        // Even code 0 raises here: the failure status decides that there is an error, and the code
        // only chooses the text.
        const ZRError e = ErrorOf([&] { storage->ReadLong(kDrive, 1, kFirmware, l, 4); });
        EXPECT_EQ(e.GetMessage(), c.text) << c.code;
        // The drive's code is carried by the text alone; the error's own number stays 0.
        EXPECT_EQ(e.GetError(), 0);
        // Queued a second time because the read above has used up the first refusal.
        sim.Fail(c.code);
        std::optional<Bytes> reply;
        EXPECT_EQ(ErrorOf([&] { storage->InvokeService(kDrive, 1, 134, {}, reply); }).GetMessage(),
                  std::string("Execute Service:  ") + c.text);
    }
}

// The reply is an optional that the caller keeps: a service with a result overwrites it, one
// without leaves it alone.
TEST_F(PyrraStorageTest, InvokeServiceHandsBackTheResultOnlyWhenThereIsOne) {
    // One logged fault to fetch. 3725 is 0x0E8D, so it comes back as 8D 0E 00 00, followed by 4 as
    // 04 00 00 00: eight bytes for one entry.
    sim.SetFaultLog(kNode, {{3725, 4}});
    std::optional<Bytes> reply;
    ASSERT_TRUE(storage->InvokeService(kDrive, 1, 136, {0}, reply));
    EXPECT_EQ(reply, (Bytes{0x8D, 0x0E, 0, 0, 4, 0, 0, 0}));
    // Filled with 42 beforehand, so that a service that returns nothing can be seen not to touch
    // it.
    reply = Bytes{42};
    ASSERT_TRUE(storage->InvokeService(kAxis, 1, 128, {}, reply));
    EXPECT_EQ(reply, Bytes{42});
    // The simulator lists services as class, service, instance and then data, so the index 0 is
    // the last byte of the first entry.
    EXPECT_EQ(sim.Services(kNode), (std::vector<Bytes>{{kDrive, 136, 1, 0}, {kAxis, 128, 1}}));

    // The simulated drive's axis follows its enable and disable; its fault log ends where it ends.
    bool enabled = false;
    // The flag starts as false, so true can only have come from the drive, whose axis was enabled
    // by service 128 above.
    ASSERT_TRUE(storage->ReadBool(kAxis, 1, axis::kEnabled, enabled));
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(storage->InvokeService(kAxis, 1, 129, {}, reply));
    ASSERT_TRUE(storage->ReadBool(kAxis, 1, axis::kEnabled, enabled));
    EXPECT_FALSE(enabled);
    // Index 31 is still inside the log and gives an empty entry of eight zero bytes, while 32 is
    // just past the end and is refused. The pair fixes the edge of the log.
    ASSERT_TRUE(storage->InvokeService(kDrive, 1, 136, {31}, reply));
    EXPECT_EQ(reply, Bytes(8, 0));
    EXPECT_EQ(ErrorOf([&] { storage->InvokeService(kDrive, 1, 136, {32}, reply); }).GetMessage(),
              "Execute Service:  Invalid Index");
}

// A reply is invalid when its status is neither success nor failure. Such a reply makes the
// storage send the same request again, up to three sends in all.
TEST_F(PyrraStorageTest, ThreeInvalidRepliesEndTheTransactionAfterThreeSends) {
    int32_t l = 0;
    // Queues exactly three bad replies, enough to use up all the sends. With two, the third send
    // would get the drive's normal answer.
    sim.BadStatus(0x42, 3);
    EXPECT_EQ(ErrorOf([&] { storage->ReadLong(kDrive, 1, kFirmware, l, 4); }).GetMessage(),
              "3 Invalid responses received from drive");
    EXPECT_EQ(Sent().size(), 3u);
    // Two invalid replies, then a good one: the third send succeeds. An empty reply is invalid too.
    sim.SetLong(kNode, kDrive, 1, kFirmware, 77);
    // One unknown status and one reply with no bytes at all. Both count towards the same limit of
    // three, which leaves one send for the real answer.
    sim.BadStatus(0x01);
    sim.RawReply({});
    ASSERT_TRUE(storage->ReadLong(kDrive, 1, kFirmware, l, 4));
    EXPECT_EQ(l, 77);
    EXPECT_EQ(Sent().size(), 3u);
    // Invalid replies still show that something answers, so they do not count as a lost link.
    EXPECT_FALSE(storage->IsBroken());
}

// The read runs into a pulled cable, asks the user, and must finish with the right value once the
// cable is back and Retry is chosen.
TEST_F(PyrraStorageTest, RetryWithTheDriveBackSendsTheRequestAgain) {
    // Listens for change notices from this storage. A loss that Retry repairs must send none,
    // whereas a final loss sends one.
    ReasonRecorder reasons(*storage);
    sim.SetLong(kNode, kDrive, 1, kFirmware, 0x10304);
    sim.PullCable();
    ModalScript modals;
    // The handler runs in the middle of the read, while the question is up, which makes it the
    // place to look at the state during the question and to bring the drive back.
    modals.Expect(platform::core::ModalKind::MessageBox, kLostQuestion, [&](platform::core::ModalRequest& r) {
        EXPECT_EQ(r.flags & platform::core::MB_TYPEMASK, platform::core::MB_RETRYCANCEL);
        EXPECT_TRUE(storage->IsBroken()) << "broken while it asks";
        sim.PlugCable();
        return IDRETRY;
    });
    int32_t l = 0;
    ASSERT_TRUE(storage->ReadLong(kDrive, 1, kFirmware, l, 4));
    EXPECT_EQ(l, 0x10304);
    // Just one request is recorded, as the one sent into the pulled cable never reached the drive.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{kDrive, kGet, 1, kFirmware}}));
    EXPECT_FALSE(storage->IsBroken());
    EXPECT_EQ(reasons.Count(ZRUpdate::ValueChanged), 0);
}

// The drive comes back on a line that answers every poll late: Retry finds it, as a found drive's polls
// wait for a late answer, and the request goes through.
TEST_F(PyrraStorageTest, RetryFindsTheDriveBackOnALateLine) {
    using Hostile = wiresim::PtySimulator::Hostile;
    sim.SetTurnaround(fast.LineTime(2));
    // The delay is also stored as the drive's value, so each round expects a different number and
    // cannot pass on what the round before has read.
    for (const int late : {75, 100}) {
        SCOPED_TRACE(late);
        sim.SetLong(kNode, kDrive, 1, kFirmware, static_cast<uint32_t>(late));
        sim.PullCable();
        ModalScript modals;
        modals.Expect(platform::core::ModalKind::MessageBox, kLostQuestion,
                      [&](platform::core::ModalRequest&) {
                          // Set before the cable is plugged, so that the very first poll after
                          // Retry already gets its answer late.
                          sim.SetHostile(Hostile::LateWhileWaited, -1, 1, fast.LineTime(late));
                          sim.PlugCable();
                          return IDRETRY;
                      });
        int32_t l = 0;
        EXPECT_TRUE(storage->ReadLong(kDrive, 1, kFirmware, l, 4));
        EXPECT_EQ(l, late);
        EXPECT_FALSE(storage->IsBroken());
        // Ends the late answers, so that the next round starts on a line that behaves normally.
        sim.Calm();
    }
}

// The cable goes after the drive took a request and before its reply was polled: the reply waits
// in the drive. Right after the plug, Retry finds the drive and takes the answer to the request sent
// again, not the one left over; after Cancel, a probe of the node finds it.
TEST_F(PyrraStorageTest, TheDriveIsFoundRightAfterThePlugThoughAReplyWaitedInIt) {
    const struct {
        const char* what;
        int answer;
    } cases[] = {{"retry", IDRETRY}, {"cancel, then a rescan", IDCANCEL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row that cancels leaves its storage broken for good, so every row starts with a new
        // one.
        storage = std::make_unique<PyrraStorage>(querin.get(), kNode);
        HalvoMaster::Instance()->RefreshNode(kNode);
        // Drops what has been recorded so far, so that the count of requests below covers the read
        // alone.
        Sent();
        sim.SetLong(kNode, kDrive, 1, kFirmware, 0x10304);
        sim.PullCableBeforeReply();
        ModalScript modals;
        modals.Expect(platform::core::ModalKind::MessageBox, kLostQuestion,
                      [&](platform::core::ModalRequest&) {
                          sim.PlugCable();
                          // The value changes while the question is up. The reply still waiting in
                          // the drive carries 0x10304 and a fresh one 0x20501, so the number read
                          // tells which of the two was taken.
                          sim.SetLong(kNode, kDrive, 1, kFirmware, 0x20501);
                          return c.answer;
                      });
        // Cancel brings up a second box that reports the loss, and it has to be scripted before
        // the read starts, as both boxes appear within that one call.
        if (c.answer == IDCANCEL)
            modals.ExpectMessage("Communications have been lost with node 5", IDOK);
        int32_t l = 0;
        const bool read = storage->ReadLong(kDrive, 1, kFirmware, l, 4);
        // Checks that the scripted boxes were all shown, so the read did go through the question
        // and did not succeed on its own.
        EXPECT_EQ(modals.Remaining(), 0u);
        if (c.answer == IDRETRY) {
            ASSERT_TRUE(read);
            EXPECT_EQ(l, 0x20501) << "the reply left in the drive was taken";
            // The same request twice: the drive took it once before the cable went and once more
            // after Retry.
            EXPECT_EQ(Sent(), (std::vector<Bytes>(2, {kDrive, kGet, 1, kFirmware})));
            EXPECT_FALSE(storage->IsBroken());
        } else {
            EXPECT_FALSE(read);
            EXPECT_TRUE(storage->IsBroken());
            // The broken storage does not recover by itself. The node is probed again, and then a
            // new storage on the same link reads the current value.
            HalvoMaster::Instance()->RefreshNode(kNode);
            EXPECT_TRUE(HalvoMaster::Instance()->IsNodeActive(kNode));
            PyrraStorage fresh(querin.get(), kNode);
            ASSERT_TRUE(fresh.ReadLong(kDrive, 1, kFirmware, l, 4));
            EXPECT_EQ(l, 0x20501);
        }
    }
}

// Cancel, and Retry with the drive still silent, must end alike: the question once, then the
// notice of loss, and a storage that stays broken even when the drive returns.
TEST_F(PyrraStorageTest, ALinkThatStaysLostBreaksTheStorageForGood) {
    const struct {
        const char* what;
        int answer;
    } cases[] = {{"cancel", IDCANCEL}, {"retry, still silent", IDRETRY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a reachable drive at its start, so that the new storage is whole before
        // the cable is pulled.
        sim.PlugCable();
        storage = std::make_unique<PyrraStorage>(querin.get(), kNode);
        HalvoMaster::Instance()->RefreshNode(kNode);
        // Attached to the storage made just above. It lives inside the loop body, so it is gone
        // before the next row replaces that storage.
        ReasonRecorder reasons(*storage);
        sim.PullCable();
        {
            ModalScript modals;
            // The question is scripted once for both answers: a Retry that finds nothing goes
            // straight on to the notice and does not ask again.
            modals.ExpectMessage(kLostQuestion, c.answer);
            modals.ExpectMessage("Communications have been lost with node 5", IDOK);
            EXPECT_FALSE(storage->WriteLong(kDrive, 1, kFirmware, 3, 4));
        }
        EXPECT_TRUE(storage->IsBroken());
        // Exactly one change notice goes out for the loss, so that whoever shows the values learns
        // of it once.
        EXPECT_EQ(reasons.Count(ZRUpdate::ValueChanged), 1);

        // Nothing more goes to the line and nothing is asked.
        sim.PlugCable();
        // The node is made active again on purpose: what follows must fail because the storage is
        // broken and not because the drive is away. The bare Sent() then clears the record of the
        // probe.
        HalvoMaster::Instance()->RefreshNode(kNode);
        Sent();
        int32_t l = 0;
        int32_t free = 0;
        std::optional<Bytes> reply;
        Bytes contents;
        ZRStorage::Strings files, dirs;
        // Goes through values, services, objects and files, as each has its own way to the line.
        // All of them must return false without raising.
        EXPECT_FALSE(storage->ReadLong(kDrive, 1, kFirmware, l, 4));
        EXPECT_FALSE(storage->InvokeService(kDrive, 1, 128, {}, reply));
        EXPECT_FALSE(storage->Create(kProgram, l));
        EXPECT_FALSE(storage->GetFreeSpace(free));
        EXPECT_FALSE(storage->WriteFile("Files.dir/A.bin", {1}));
        EXPECT_FALSE(storage->ReadFile("Files.dir/A.bin", contents));
        EXPECT_FALSE(storage->GetDirList("", files, dirs));
        EXPECT_TRUE(Sent().empty());
    }
}

// Too long for the link's data count: refused before anything is sent. Shorter but still more than
// the link carries: the link refuses it, with the same text.
TEST_F(PyrraStorageTest, RequestsTooLongForTheLinkAreRefusedUnsent) {
    std::optional<Bytes> reply;
    // The text of 251 characters with its zero byte and the four header bytes makes 256 bytes, as
    // does the binary of 252: one more than a byte can count. Service data of 60000 bytes makes
    // 60003, which cut to a byte would look like a harmless 99, so the length has to be checked
    // before it is narrowed. The last row, 248 bytes with its three header bytes, does fit a byte
    // but is more than the link carries.
    const struct {
        const char* what;
        std::function<void()> operation;
    } cases[] = {
        {"a text of 251 characters", [&] { storage->WriteString(kDrive, 1, kModel, std::string(251, 'a')); }},
        {"binary of 252 bytes", [&] { storage->WriteBinary(kDrive, 1, kModel, Bytes(252, 1)); }},
        {"service data of 60000 bytes",
         [&] { storage->InvokeService(kDrive, 1, 130, Bytes(60000, 1), reply); }},
        {"a rename to a long name",
         [&] { storage->Rename("Files.dir/A.bin", "Files.dir/" + std::string(230, 'n')); }},
        {"service data the link cannot carry",
         [&] { storage->InvokeService(kDrive, 1, 130, Bytes(245, 1), reply); }},
    };
    for (const auto& c : cases) {
        const ZRError e = ErrorOf(c.operation);
        EXPECT_EQ(e.GetMessage(), kMalformed) << c.what;
        // Checked per row, so that not even the first part of an overlong request may reach the
        // drive.
        EXPECT_TRUE(Sent().empty()) << c.what;
        EXPECT_FALSE(storage->IsBroken()) << c.what;
    }
    // The longest request the link carries goes through.
    ASSERT_TRUE(storage->WriteBinary(kDrive, 1, kModel, Bytes(238, 1)));
    // The whole value arrived. With the four header bytes this request is 242 bytes long.
    EXPECT_EQ(sim.Attribute(kNode, kDrive, 1, kModel).size(), 238u);
}

// Replies the drive should never send: each is an error, none is read past its end, and the link is
// not taken for lost.
TEST_F(PyrraStorageTest, HostileRepliesAreBadDataNeverReadPastTheirEnd) {
    int32_t l = 0;
    uint32_t u = 0;
    float f = 0;
    std::string s;
    int32_t free = 0;
    uint32_t size = 0;
    // In these replies the first byte is the status, 0 for success and 0xFF for failure, and what
    // follows is shorter than the operation needs. The rows for find cut one record at later and
    // later points: within the name, after the name, and before the handle is complete.
    const struct {
        const char* what;
        Bytes reply;
        std::function<void()> operation;
    } cases[] = {
        {"status alone for a long", {0}, [&] { storage->ReadLong(kDrive, 1, kFirmware, l, 4); }},
        {"three bytes for a long", {0, 1, 2, 3}, [&] { storage->ReadLong(kDrive, 1, kFirmware, l, 4); }},
        {"three bytes for a float", {0, 1, 2, 3}, [&] { storage->ReadFloat(kDrive, 1, kFirmware, f); }},
        {"two bytes for a four-byte ulong",
         {0, 1, 2},
         [&] { storage->ReadUlong(kDrive, 1, kFirmware, u, 4); }},
        {"a text without its zero byte", {0, 'a', 'b'}, [&] { storage->ReadString(kDrive, 1, kModel, s); }},
        {"a failure without its code", {0xFF, 4}, [&] { storage->ReadLong(kDrive, 1, kFirmware, l, 4); }},
        {"free space cut short", {0, 1, 2}, [&] { storage->GetFreeSpace(free); }},
        {"a find record without its zero byte", {0, 'A', 'B'}, [&] { storage->GetFileSize("A", size); }},
        {"a find record cut short", {0, 'A', 0, 0, 1, 0}, [&] { storage->GetFileSize("A", size); }},
        {"a find record without its handle",
         {0, 'A', 0, 0, 1, 0, 0, 0, 9},
         [&] { storage->FileExists("A"); }},
    };
    for (const auto& c : cases) {
        // Only one reply is replaced. Its status is a known one, so the operation must fail on it
        // at once; sending again, as for an unknown status, would meet the drive's own reply and
        // not give this error.
        sim.RawReply(c.reply);
        EXPECT_EQ(ErrorOf(c.operation).GetMessage(), kBadData) << c.what;
        EXPECT_FALSE(storage->IsBroken()) << c.what;
    }
    // The drive's own reply after all that is read soundly.
    sim.SetLong(kNode, kDrive, 1, kFirmware, 5);
    // Shows that the bad replies left nothing behind that could be mistaken for the answer to a
    // later request.
    ASSERT_TRUE(storage->ReadLong(kDrive, 1, kFirmware, l, 4));
    EXPECT_EQ(l, 5);
}

// Answers every message box with OK and counts them.
class AnswerOk : public platform::core::ModalHook {
public:
    // Installs itself on construction and keeps the hook it displaced, which the destructor puts
    // back. Nested hooks must therefore end in the reverse order of their making, as they do when
    // they are local variables.
    AnswerOk() : m_previous(platform::core::SetModalHook(this)) {}
    ~AnswerOk() override { platform::core::SetModalHook(m_previous); }
    int Run(platform::core::ModalRequest& request) override {
        // Another kind of dialog fails the test but is still answered, so the run goes on and does
        // not hang.
        EXPECT_EQ(request.kind, platform::core::ModalKind::MessageBox) << request.text;
        ++shown;
        return IDOK;
    }
    int shown = 0;

private:
    // Not owned; it is kept only to be put back.
    platform::core::ModalHook* m_previous;
};

// Random replies (a fixed seed) to every kind of read: an operation answers, or raises ZRError, and
// the link is never taken for lost.
TEST_F(PyrraStorageTest, RandomRepliesOnlyEverGiveAnAnswerOrAZRError) {
    // The file has to exist, so that the file operations get past the steps that are answered
    // normally and meet random replies further on as well.
    sim.PutFile(kNode, "R.bin", Bytes(500, 3));
    AnswerOk modals;
    // The generator's sequence is fixed by the C++ standard, and its numbers are used directly
    // with remainders and not through the library's distributions, which may differ. A failing
    // round can thus be repeated from its number.
    std::mt19937 random(39);
    auto byte = [&] { return static_cast<uint8_t>(random() & 0xFF); };
    int32_t l = 0;
    uint32_t u = 0;
    float f = 0;
    std::string s;
    Bytes bytes;
    ZRStorage::Strings files, dirs;
    ZRStorage::Ids ids;
    std::optional<Bytes> reply;
    // The operations capture the variables above by reference and share them across rounds, so
    // each one starts from whatever the earlier ones left there.
    const std::vector<std::function<void()>> operations = {
        [&] { storage->ReadLong(kDrive, 1, kFirmware, l, 4); },
        [&] { storage->ReadUlong(kDrive, 1, kFirmware, u, 3); },
        [&] { storage->ReadFloat(kDrive, 1, kFirmware, f); },
        [&] { storage->ReadString(kDrive, 1, kModel, s); },
        [&] { storage->ReadBinary(kDrive, 1, kModel, bytes); },
        [&] { storage->InvokeService(kDrive, 1, 136, {0}, reply); },
        [&] { storage->Create(kProgram, l); },
        [&] { storage->ObjectExists(kProgram, 1); },
        [&] { storage->GetInstanceList(kDigInType, ids); },
        [&] { storage->GetVersion(kAxis, 1, u); },
        [&] { storage->GetFileSize("R.bin", u); },
        [&] { storage->FileExists("R.bin"); },
        [&] { storage->GetDirList("", files, dirs); },
        [&] { storage->GetFreeSpace(l); },
        [&] { storage->ReadFile("R.bin", bytes); },
    };
    // Takes the 15 operations in turn, so 300 rounds give each of them 20 goes.
    for (int round = 0; round < 300; ++round) {
        const size_t op = static_cast<size_t>(round) % operations.size();
        // Queues one to three random replies, each after up to two normal ones, so that operations
        // of several steps are also hit in the middle. The count n is drawn once, at the start of
        // the loop.
        for (int k = 0, n = 1 + static_cast<int>(random() % 3); k < n; ++k) {
            sim.Pass(static_cast<int>(random() % 3));
            // Between 0 and 23 bytes, so empty replies come up too.
            Bytes raw(random() % 24);
            for (uint8_t& b : raw)
                b = byte();
            // Two out of three replies that are not empty get a real status byte. Left to chance
            // only 2 values in 256 would be one, and nearly all replies would be turned away
            // before their contents were looked at.
            if (!raw.empty() && random() % 3)
                raw[0] = random() % 2 ? 0x00 : 0xFF;
            sim.RawReply(raw);
        }
        // Only ZRError is accepted; an exception of another type leaves the loop and fails the
        // test.
        try {
            operations[op]();
        } catch (const ZRError&) {
        }
        ASSERT_FALSE(storage->IsBroken()) << "round " << round;
    }
}

// A reply frame longer than the link carries is never taken as a reply.
TEST_F(PyrraStorageTest, AnOverlongReplyIsNotTakenAsAReply) {
    sim.SetLong(kNode, kDrive, 1, kFirmware, 6);
    // The frame that is too long takes the place of a proper reply, yet the read must still end
    // with the drive's value and without an error.
    sim.Misbehave(wiresim::HalvoSlaveSim::Fault::Overlong);
    int32_t l = 0;
    ASSERT_TRUE(storage->ReadLong(kDrive, 1, kFirmware, l, 4));
    EXPECT_EQ(l, 6);
}

// A stop written at once crosses a request whose acknowledgement the drive never gave: a read is
// asked again after the stop and gives the drive's value, and so is a stop, done; a write is not
// sent again and is told as not confirmed, with the drive's value as it was.
TEST_F(PyrraStorageTest, AReadOrAStopAStopCrossedIsSentAgainAfterItAWriteIsNot) {
    // The wait hook further down captures nothing, so what it uses has to be in statics. The
    // pointer is borrowed from the fixture.
    static Querin* s_querin;
    static std::atomic<bool> s_given;
    s_querin = querin.get();
    // The frame that the hook writes: class, service and instance.
    const Bytes stop{kProgram, 129, 1};
    constexpr uint8_t kKill = 130;
    sim.SetLong(kNode, kDrive, 1, kFirmware, 77);
    // Creates the program that the stops are addressed to. The stop frame names instance 1, hence
    // the check on the number given.
    int32_t program = 0;
    ASSERT_TRUE(storage->Create(kProgram, program));
    ASSERT_EQ(program, 1);
    Sent();
    // Kept so that every row can put it back once its operation is over.
    const WireClock::WaitHook previous = WireClock::GetWaitHook();
    const struct {
        const char* what;
        std::function<bool()> operation;
        std::vector<Bytes> taken; // by the drive, after the stop
    } cases[] = {
        {"read",
         [&] {
             int32_t l = 0;
             return storage->ReadLong(kDrive, 1, kFirmware, l, 4) && l == 77;
         },
         {{kDrive, kGet, 1, kFirmware}}},
        {"write", [&] { return storage->WriteLong(kDrive, 1, kFirmware, 5, 4); }, {}},
        {"stop",
         [&] {
             // Marks the program as maybe moving, with kKill as the stop it is owed, before that
             // stop is sent.
             storage->MotionStarts(kProgram, 1, kKill);
             std::optional<Bytes> reply;
             return storage->InvokeService(kProgram, 1, kKill, {}, reply);
         },
         {{kProgram, kKill, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The drive gives no sign of having received the next request, which leaves the link
        // waiting and so calls the hook.
        sim.Misbehave(wiresim::HalvoSlaveSim::Fault::Silent);
        s_given = false;
        // Runs while the link waits, which places the stop in the middle of the open request.
        WireClock::SetWaitHook([] {
            static const unsigned char stop[] = {kProgram, 129, 1};
            // The flag is set before the stop is written, so waits during that write or after it
            // do not send another one. Sent() would otherwise show more than one stop.
            if (!s_given.exchange(true))
                s_querin->WriteAtOnce(kNode, stop, sizeof stop);
        });
        bool done = false;
        std::string error;
        try {
            done = c.operation();
        } catch (const ZRError& e) {
            error = e.GetMessage();
        }
        // Put back before the checks and before the next row, so that no later wait runs the hook.
        WireClock::SetWaitHook(previous);
        // The stop is expected first and the repeated request after it. The request that met
        // silence does not appear, so a read shows up once.
        std::vector<Bytes> taken{stop};
        taken.insert(taken.end(), c.taken.begin(), c.taken.end());
        EXPECT_EQ(Sent(), taken);
        // An empty list marks the write. Sending it again after a stop could undo what the user
        // wanted, so it ends in an error and leaves the decision to the caller.
        if (c.taken.empty()) {
            EXPECT_FALSE(done);
            EXPECT_EQ(error, linktext::kNotConfirmed);
        } else {
            EXPECT_TRUE(done);
            EXPECT_EQ(error, "");
        }
        EXPECT_FALSE(storage->IsBroken());
    }
    int32_t l = 0;
    ASSERT_TRUE(storage->ReadLong(kDrive, 1, kFirmware, l, 4));
    EXPECT_EQ(l, 77) << "the write was not carried out";
}

// A stop written at once is marked written as it is handed over: the thread that writes it (the one
// holding the line, which may be about to write the same stop) finds it so. A port that cannot take
// it leaves the stop owed and unwritten.
TEST_F(PyrraStorageTest, AStopIsMarkedWrittenAsItIsHandedOver) {
    // Overrides the step that hands a frame over, to see how the stop is marked at that very
    // moment; a look after the call could not tell whether the mark came before or after the
    // writing.
    class Watching : public PyrraStorage {
    public:
        using PyrraStorage::PyrraStorage;
        // Empty until a frame is handed over, which tells "never called" apart from "called with
        // the stop not yet marked".
        std::optional<bool> written;

    protected:
        void WriteFrameAtOnce(const std::string& frame, std::function<void(bool)> answered) override {
            // Read before the base class is called, so a mark set only by the writing itself would
            // come too late.
            written = StopWritten(frame);
            PyrraStorage::WriteFrameAtOnce(frame, std::move(answered));
        }
    };
    Watching watching(querin.get(), kNode);
    // The same three bytes as the frame, used to look the stop up. The casts are needed because
    // 129 does not fit a signed char, and the braces refuse a narrowing conversion.
    const std::string stop{static_cast<char>(kProgram), static_cast<char>(129), 1};
    watching.MotionStarts(kProgram, 1, 129);
    ASSERT_TRUE(watching.InvokeAtOnce(kProgram, 1, 129));
    EXPECT_EQ(watching.written, std::optional<bool>(true));

    // Marks the motion anew, so that a new stop is owed and the written mark of the first one must
    // no longer count.
    watching.MotionStarts(kProgram, 1, 129);
    port.Close();
    EXPECT_FALSE(watching.InvokeAtOnce(kProgram, 1, 129));
    // The stop that failed remains owed and unwritten, so that the record does not claim the drive
    // was told to stop.
    EXPECT_TRUE(watching.OwesMotionStop(kProgram, 1, 129));
    EXPECT_FALSE(watching.StopWritten(stop));
}

TEST_F(PyrraStorageTest, VersionIsAttributeOneReadOncePerObjectInAPass) {
    uint32_t version = 0;
    ASSERT_TRUE(storage->GetVersion(kAxis, 1, version));
    EXPECT_EQ(version, MerrixDriveSim::kVersion);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{kAxis, kGet, 1, static_cast<uint8_t>(object::kVersion)}}));
    {
        // Versions are kept only while this object lives, hence the inner block.
        ZRStorage::ReadPass pass;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(storage->GetKeptVersion(kAxis, 1, version));
            ASSERT_TRUE(storage->GetKeptVersion(kDrive, 1, version));
        }
        // Six calls on two objects come to two requests, so what is kept for the axis does not
        // stand in for the drive's version.
        EXPECT_EQ(Sent().size(), 2u) << "one read per object";
    }
    ASSERT_TRUE(storage->GetKeptVersion(kAxis, 1, version));
    EXPECT_EQ(Sent().size(), 1u) << "outside a pass it is read each time";
}

// Rows showing bits of one value read it once in a refresh pass; a write or a service in between
// makes the next read go to the drive again.
TEST_F(PyrraStorageTest, AValueIsReadOnceInAPassUntilSomethingIsSent) {
    int32_t l = 0;
    {
        // The kept value belongs to the pass: it is used from the second read on and is gone when
        // the block ends.
        ZRStorage::ReadPass pass;
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(storage->ReadLong(kDrive, 1, kFirmware, l, 4));
        EXPECT_EQ(Sent().size(), 1u);
        // Writes a different attribute from the one being read. What is kept is dropped all the
        // same, since a write may change other values in the drive.
        ASSERT_TRUE(storage->WriteLong(kDrive, 1, 136, 1, 4));
        ASSERT_TRUE(storage->ReadLong(kDrive, 1, kFirmware, l, 4));
        std::optional<Bytes> reply;
        ASSERT_TRUE(storage->InvokeService(kDrive, 1, 134, {}, reply));
        ASSERT_TRUE(storage->ReadLong(kDrive, 1, kFirmware, l, 4));
        // The four are the write, the read after it, the service and the read after that. The
        // first read of the pass was already counted and cleared above.
        EXPECT_EQ(Sent().size(), 4u);
    }
    ASSERT_TRUE(storage->ReadLong(kDrive, 1, kFirmware, l, 4));
    ASSERT_TRUE(storage->ReadLong(kDrive, 1, kFirmware, l, 4));
    EXPECT_EQ(Sent().size(), 2u) << "outside a pass every read goes to the drive";
}

// A Merrix drive shares the line with Tarvik, Fenwa and Zelna drives: each answers only its own
// protocol and node, whatever bytes the others' frames hold.
TEST(PyrraMixedLine, MerrixDrivesShareTheLineWithTheOtherFamilies) {
    // The node sets stand for Tarvik, Fenwa, Zelna and Merrix, in that order. No request is sent
    // to the Zelna drive here, but it hears all the traffic and must stay quiet.
    wiresim::Started<wiresim::MixedLineSim> line(std::set<uint8_t>{1}, std::set<uint8_t>{2},
                                                 std::set<uint8_t>{3}, std::set<uint8_t>{5});
    // A single port serves all three links, as the families share one physical line.
    SerialComm port;
    port.Init(line.Path(), 38400);
    NoxelComm::Instance()->Init(&port);
    FenwaComm::Instance()->Init(&port);
    HalvoMaster* master = HalvoMaster::Instance();
    master->Init(&port);
    // Probes node 5, so that it is known to be active before the storage uses it.
    master->RefreshNode(5);
    ASSERT_TRUE(master->IsNodeActive(5));
    Querin querin(master);
    PyrraStorage merrix(&querin, 5);
    TarvikStorage tarvik(NoxelComm::Instance(), 1);
    FenwaStorage fenwa(FenwaComm::Instance(), 2);
    const wiresim::FenwaMonitor& monitor = wiresim::FenwaMonitors().front();
    // Texts and numbers whose bytes are the other protocols' framing characters.
    line.Merrix().SetLong(5, kDrive, 1, kFirmware, 0x0D030210);
    line.Merrix().SetText(5, kDrive, 1, kModel, "\x02:01\x03\r\n");
    // The families take turns three times, so that each drive hears the others' frames both before
    // and after its own.
    for (int i = 0; i < 3; ++i) {
        int32_t l = 0;
        ASSERT_TRUE(merrix.ReadLong(kDrive, 1, kFirmware, l, 4));
        // The number travels as 10 02 03 0D, control characters that can mark the start or end of
        // a frame in other protocols.
        EXPECT_EQ(l, 0x0D030210);
        std::string text;
        ASSERT_TRUE(merrix.ReadString(kDrive, 1, kModel, text));
        EXPECT_EQ(text, "\x02:01\x03\r\n");
        uint32_t address = 0;
        ASSERT_TRUE(tarvik.ReadUlong(0, 0, TarvikStorage::Id(82), address, 1));
        EXPECT_EQ(address, 1u);
        ASSERT_TRUE(fenwa.ReadString(
            0, 0, fenwa::Id(fenwa::cls::kMonitor, static_cast<uint16_t>(monitor.number)), text));
        EXPECT_EQ(text, monitor.initial);
    }
    // Three rounds of two reads. More would mean that a frame meant for another family was taken
    // as a request, or that a request had to be repeated.
    EXPECT_EQ(line.Merrix().Requests().size(), 6u);
    FenwaComm::DestroyInstance();
    NoxelComm::DestroyInstance();
    HalvoMaster::DestroyInstance();
}

// A test that installs no clock of its own waits on line time while its simulators run: a drive that
// the machine runs late, here held on the simulator's thread past the link's wait for the first byte
// of a reply, is answered, not taken for silent and asked again.
TEST(SimulatedLine, ADriveTheMachineRunsLateIsNotSilentToATestWithoutAClock) {
    wiresim::Started<wiresim::MixedLineSim> line(std::set<uint8_t>{}, std::set<uint8_t>{2});
    SerialComm port;
    port.Init(line.Path(), 38400);
    FenwaComm::Instance()->Init(&port);
    FenwaStorage fenwa(FenwaComm::Instance(), 2);
    const wiresim::FenwaMonitor& monitor = wiresim::FenwaMonitors().front();
    // Atomic because the handler runs on the simulator's thread while the test waits on its own.
    std::atomic<bool> late{true};
    line.Fenwa().SetHandler([&late](const wiresim::CommandRequest&) -> std::optional<wiresim::CommandAnswer> {
        // Only the first request is held up, for 2.5 seconds of real time. If the link gave up and
        // asked again, the repeat would be answered promptly and only the count of requests would
        // show it.
        if (late.exchange(false))
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        // No answer from the handler leaves the reply to the simulator, which gives the monitor's
        // usual text.
        return std::nullopt;
    });
    std::string text;
    EXPECT_TRUE(
        fenwa.ReadString(0, 0, fenwa::Id(fenwa::cls::kMonitor, static_cast<uint16_t>(monitor.number)), text));
    EXPECT_EQ(text, monitor.initial);
    EXPECT_EQ(line.Fenwa().Requests().size(), 1u) << "asked again";
    // Removed while the flag it refers to still exists: the flag is declared after the simulator
    // and so is destroyed before it.
    line.Fenwa().SetHandler(nullptr);
    FenwaComm::DestroyInstance();
}

// A start of motion waits for the line another thread holds, and the user's stop is given there
// meanwhile: a Stop's at once (written where the drive was marked as maybe moving by then, nothing
// where it was not) or a disable at once. The start, asked before the stop, never reaches the drive
// after it: it is dropped quietly, with no lost-link question.
TEST_F(PyrraStorageTest, AStartWaitingForTheLineNeverGoesAfterAStopGivenMeanwhile) {
    using namespace std::chrono_literals;
    const Bytes stop{kJogType, jog::svc::kStop, 1};
    const Bytes disable{kAxisType, axis::kDisable, 1};
    // The marked column says whether the jog was noted as maybe moving when the stop is given.
    // That decides between the first two rows: without the mark there is nothing to stop and
    // nothing is sent, with it the stop goes out.
    const struct {
        const char* name;
        bool marked;
        std::function<void()> give;
        std::vector<Bytes> heard;
    } cases[] = {
        {"stop, nothing owed yet", false, [&] { storage->StopMotionAtOnce(); }, {}},
        {"stop of a start marked", true, [&] { storage->StopMotionAtOnce(); }, {stop}},
        {"disable at once", false, [&] { storage->InvokeAtOnce(kAxisType, 1, axis::kDisable); }, {disable}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sent();
        {
            HeldLine held(port, c.give);
            // Fixes the moment at which the start was asked for. A stop given later than this
            // moment is what makes the waiting start give way.
            const platform::core::AskedScope now(platform::core::NextMoment());
            const ZROnLineStorage::Start start(*storage);
            if (c.marked)
                storage->MotionStarts(kJogType, 1, jog::svc::kStop);
            // Comes after the marking above, as the row for a marked start needs the mark in place
            // by the time the stop is given.
            held.Asked();
            std::optional<Bytes> reply;
            // Returns false without raising, although the link is in order and the drive has
            // refused nothing.
            EXPECT_FALSE(storage->InvokeService(kJogType, 1, jog::svc::kForward, {}, reply));
            // Tells a start that gave way to a stop from one that failed, as the return value is
            // false in both cases.
            EXPECT_TRUE(start.Yielded());
        }
        // The forward command is in none of the expected lists, so it fails the row wherever it
        // turns up, before the stop or after it.
        EXPECT_EQ(Sent(), c.heard);
        EXPECT_FALSE(storage->IsBroken());
        // Takes back the mark that a row may have set, so that the next one does not begin with a
        // stop still owed.
        storage->MotionEnded(kJogType, 1, jog::svc::kStop, storage->GetMoves());
    }
}

} // namespace

} // namespace unit_PyrraStorageTest

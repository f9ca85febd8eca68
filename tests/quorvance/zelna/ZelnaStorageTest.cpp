// The Zelna storage over simulated Zelna drives: decimal command and value texts by class, the
// extended classes, floats as bit patterns, the refusals, the product code and unframed text. The
// exchange, Retry and lost-link handling it shares with Fenwa are tested over both families.
#include "tests/support/family/DriveLine.h"
#include "tests/support/family/ZelnaTraits.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/HeldLine.h"

#include "platform/core/AskedAt.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "tests/support/ModalScript.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace unit_ZelnaStorageTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using Strings = std::vector<std::string>;
namespace sym = wiresim::symbol;
using namespace zelna::cls;

constexpr int32_t Id(uint16_t cls, uint16_t number) {
    return static_cast<int32_t>(static_cast<uint32_t>(cls) << 16 | number);
}

// Parameters of the simulated drive.
constexpr int32_t kDriveAddress = Id(kParameter, 7);
constexpr int32_t kSavePowerup = Id(kStored, 7);
constexpr int32_t kInitialCurrentBias = Id(kParameter, 406); // signed -100..100
constexpr int32_t kSpeedWindow = Id(kParameter, 503);
constexpr int32_t kPositionLabel = Id(kParameter, 953);
constexpr int32_t kVelocityScale = Id(kParameter, 954);
constexpr int32_t kDisplayedUnits = Id(kParameter, 960);
constexpr int32_t kMechanicalAngle = Id(kMonitor, 9);
constexpr int32_t kHomingType = Id(kExtended, 100);
constexpr int32_t kPositiveLimit = Id(kExtended, 5);
constexpr int32_t kNegativeLimit = Id(kExtendedStored, 6);

using ZelnaStorageTest = DriveLineTest<ZelnaTraits>;

// A simulated drive reports its node as its address, and the line's baud rate (38400: digit 3)
// and frame format (8 data bits, no parity: digit 0) in "Serial Port Cfg" (digits 2 and 3).
TEST_F(ZelnaStorageTest, TheDriveReportsTheLineItIsTalkedToWith) {
    uint32_t address = 0;
    std::string cfg;
    ASSERT_TRUE(storage->ReadUlong(0, 0, kDriveAddress, address, 4));
    EXPECT_EQ(address, 1u);
    ASSERT_TRUE(storage->ReadString(0, 0, Id(kParameter, 9), cfg));
    EXPECT_EQ(cfg, "0003");
    port.Init(sim.Path(), 19200);
    ASSERT_TRUE(storage->ReadString(0, 0, Id(kParameter, 9), cfg));
    EXPECT_EQ(cfg, "0002");
}

TEST_F(ZelnaStorageTest, RequestTextsByClassInDecimalAndWhatTheDriveKeeps) {
    uint32_t u = 0;
    int32_t l = 0;
    float f = 0;
    std::string s;
    const struct {
        const char* what;
        std::function<bool()> operation;
        Strings requests;
    } cases[] = {
        {"parameter read", [&] { return storage->ReadUlong(0, 0, kDriveAddress, u, 4); }, {"SET007"}},
        {"stored-class read", [&] { return storage->ReadUlong(0, 0, kSavePowerup, u, 4); }, {"SET007"}},
        {"monitor read", [&] { return storage->ReadLong(0, 0, kMechanicalAngle, l, 4); }, {"MDM09"}},
        {"extended read", [&] { return storage->ReadLong(0, 0, kPositiveLimit, l, 4); }, {"XET0005"}},
        {"extended stored read", [&] { return storage->ReadLong(0, 0, kNegativeLimit, l, 4); }, {"XET0006"}},
        {"status text", [&] { return storage->ReadString(0, 0, Id(kStatus, 0), s); }, {"STS"}},
        {"type text", [&] { return storage->ReadString(0, 0, Id(kType, 0), s); }, {"TYP"}},
        {"version text", [&] { return storage->ReadString(0, 0, Id(kVersion, 0), s); }, {"VER"}},
        {"float read", [&] { return storage->ReadFloat(0, 0, kVelocityScale, f); }, {"SET954"}},
        {"two bytes of -5",
         [&] { return storage->WriteLong(0, 0, kInitialCurrentBias, -5, 2); },
         {"CHP40665531"}},
        {"four bytes of -7",
         [&] { return storage->WriteLong(0, 0, kInitialCurrentBias, -7, 4); },
         {"CHP406-7"}},
        {"one byte", [&] { return storage->WriteLong(0, 0, kDisplayedUnits, 2, 1); }, {"CHP9602"}},
        {"unsigned", [&] { return storage->WriteUlong(0, 0, kSpeedWindow, 300, 4); }, {"CHP503300"}},
        {"float", [&] { return storage->WriteFloat(0, 0, kVelocityScale, 2.5f); }, {"CHP95440200000"}},
        {"text", [&] { return storage->WriteString(0, 0, kPositionLabel, "mm"); }, {"CHP953mm"}},
        {"extended write", [&] { return storage->WriteUlong(0, 0, kHomingType, 5, 2); }, {"XHP01005"}},
        // Acknowledged, then polled until the drive is done.
        {"stored write",
         [&] { return storage->WriteUlong(0, 0, kSavePowerup, 10, 2); },
         {"STR00710", "STR", "STR"}},
        {"extended stored write",
         [&] { return storage->WriteLong(0, 0, kNegativeLimit, -2147483647, 4); },
         {"XTR0006-2147483647", "XTR", "XTR"}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.operation()) << c.what;
        EXPECT_EQ(Sent(), c.requests) << c.what;
    }
    EXPECT_EQ(sim.Parameter(1, 406), "-7");
    EXPECT_EQ(sim.Parameter(1, 7), "10");
    EXPECT_EQ(sim.ExtendedParameter(1, 100), "5");
    EXPECT_EQ(sim.Stores(1), 2);
    EXPECT_EQ(sim.Parameter(2, 7), "1");

    // Values come back as written: decimal numbers, floats as their bits.
    ASSERT_TRUE(storage->ReadLong(0, 0, kInitialCurrentBias, l, 4));
    EXPECT_EQ(l, -7);
    ASSERT_TRUE(storage->ReadUlong(0, 0, kSpeedWindow, u, 4));
    EXPECT_EQ(u, 300u);
    ASSERT_TRUE(storage->ReadFloat(0, 0, kVelocityScale, f));
    EXPECT_EQ(f, 2.5f);
    ASSERT_TRUE(storage->ReadLong(0, 0, kNegativeLimit, l, 4));
    EXPECT_EQ(l, -2147483647);
    sim.SetParameter(1, 503, "4294967295");
    ASSERT_TRUE(storage->ReadUlong(0, 0, kSpeedWindow, u, 4));
    EXPECT_EQ(u, 4294967295u);
    // Words go out as their unsigned bits; floats without leading zeros.
    Sent();
    sim.SetHandler([](const wiresim::CommandRequest&) { return wiresim::CommandAnswer::Status(sym::ACK); });
    EXPECT_TRUE(storage->WriteFloat(0, 0, kVelocityScale, 0.0f));
    EXPECT_TRUE(storage->WriteLong(0, 0, kDisplayedUnits, -1, 1));
    EXPECT_TRUE(storage->WriteUlong(0, 0, kSpeedWindow, 3000000000u, 4));
    EXPECT_EQ(Sent(), (Strings{"CHP9540", "CHP960255", "CHP503-1294967296"}));
}

TEST_F(ZelnaStorageTest, RefusalsAndBadRepliesAreErrorsWithoutLosingTheLink) {
    int32_t l = 0;
    uint32_t u = 0;
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> operation;
        int32_t code;
        const char* text;
    } cases[] = {
        {"GS", [&] { sim.MisbehaveStatus(sym::GS); }, [&] { storage->WriteUlong(0, 0, kSpeedWindow, 3, 4); },
         11, "Command disabled when drive is enabled."},
        {"RS", [&] { sim.MisbehaveStatus(sym::RS); }, [&] { storage->WriteUlong(0, 0, kSpeedWindow, 3, 4); },
         6, "Data value out of range"},
        {"US", [&] { sim.MisbehaveStatus(sym::US); }, [&] { storage->WriteUlong(0, 0, kSpeedWindow, 3, 4); },
         2, "Command not supported by drive"},
        {"CAN", [&] { sim.MisbehaveStatus(sym::CAN); },
         [&] { storage->WriteUlong(0, 0, kSpeedWindow, 3, 4); }, 5, "Command cancelled by drive"},
        {"BSY", [&] { sim.SetBusyReads(1, 1); }, [&] { storage->ReadLong(0, 0, kSpeedWindow, l, 4); }, 14,
         "Data not ready"},
        {"no number", [&] { sim.SetParameter(1, 503, "abc"); },
         [&] { storage->ReadLong(0, 0, kSpeedWindow, l, 4); }, 2, "Drive returned bad data"},
        {"part of a number", [&] { sim.SetParameter(1, 503, "12x"); },
         [&] { storage->ReadUlong(0, 0, kSpeedWindow, u, 4); }, 2, "Drive returned bad data"},
        {"beyond 32 bits", [&] { sim.SetParameter(1, 503, "4294967296"); },
         [&] { storage->ReadUlong(0, 0, kSpeedWindow, u, 4); }, 2, "Drive returned bad data"},
        {"float as decimal", [&] { sim.SetParameter(1, 954, "1.5"); },
         [&] {
             float f;
             storage->ReadFloat(0, 0, kVelocityScale, f);
         },
         2, "Drive returned bad data"},
        // Refused before anything is sent.
        {"byte out of range", [] {}, [&] { storage->WriteLong(0, 0, kDisplayedUnits, 300, 1); }, 6,
         "Invalid data value"},
        {"word out of range", [] {}, [&] { storage->WriteUlong(0, 0, kSpeedWindow, 70000, 2); }, 6,
         "Invalid data value"},
        {"long of size 3", [] {}, [&] { storage->WriteLong(0, 0, kSpeedWindow, 1, 3); }, 3,
         "Invalid Data Size"},
        {"unsigned of size 1", [] {}, [&] { storage->WriteUlong(0, 0, kSpeedWindow, 1, 1); }, 3,
         "Invalid Data Size"},
        {"write of a status", [] {}, [&] { storage->WriteString(0, 0, Id(kStatus, 0), "x"); }, 2,
         "Command not supported by drive"},
        {"number read of a text class", [] {}, [&] { storage->ReadLong(0, 0, Id(kVersion, 0), l, 4); }, 2,
         "Command not supported by drive"},
        {"class above 7", [] {}, [&] { storage->ReadLong(0, 0, Id(8, 1), l, 4); }, 2,
         "Command not supported by drive"},
    };
    for (const auto& c : cases) {
        c.prepare();
        l = 77;
        ZRError e = ErrorOf(c.operation);
        EXPECT_EQ(e.GetError(), c.code) << c.what;
        EXPECT_EQ(e.GetMessage(), c.text) << c.what;
        EXPECT_FALSE(storage->IsBroken()) << c.what;
        sim.SetParameter(1, 503, "10");
        sim.SetParameter(1, 954, "3F800000");
    }
    ASSERT_TRUE(storage->ReadLong(0, 0, kSpeedWindow, l, 4));
    EXPECT_EQ(l, 10);
}

TEST_F(ZelnaStorageTest, ProductCodeIsANumberOrNothing) {
    int code = -1;
    EXPECT_TRUE(storage->ReadProductCode(0, 0, code));
    EXPECT_EQ(code, 100);
    EXPECT_EQ(Sent(), Strings{"SET702"});
    sim.SetProductCode(1, "55");
    EXPECT_TRUE(storage->ReadProductCode(0, 0, code));
    EXPECT_EQ(code, 55);

    // A reply without a number is no code: the old value must not pass for the drive's.
    for (const char* reply : {"", "abc"}) {
        sim.SetProductCode(1, reply);
        code = 7;
        ModalScript modals;
        modals.ExpectMessage("Drive returned bad data\nUnable to determine version information.", IDOK);
        EXPECT_FALSE(storage->ReadProductCode(0, 0, code)) << reply;
        EXPECT_EQ(code, 7) << reply;
    }
    // A silent drive: the one Retry, then the loss.
    sim.SetSilent(1, true);
    {
        ModalScript modals;
        modals.ExpectMessage("Communications have been lost with the drive, Retry?", IDCANCEL);
        modals.ExpectMessage("Communications have been lost with node 1", IDOK);
        EXPECT_FALSE(storage->ReadProductCode(0, 0, code));
    }
    EXPECT_TRUE(storage->IsBroken());
}

TEST_F(ZelnaStorageTest, RawTextGoesOutUnframedWithItsSuffix) {
    std::string reply = "old";
    EXPECT_TRUE(storage->ExecuteCommand("S1234", "ignored", "AB\r", &reply, ZelnaStorage::Raw));
    EXPECT_TRUE(
        storage->SendCommand("XYZ", {}, reply, ZelnaStorage::Hold + 1)); // no such mode: nothing is sent
    // A framed command after it shows the raw text reached the line before.
    EXPECT_TRUE(storage->ExecuteCommand("JOG", {}, "+", nullptr, ZelnaStorage::Ack));
    EXPECT_EQ(sim.RawData(), "S1234AB\r");
    EXPECT_EQ(Sent(), Strings{"JOG+"});
    EXPECT_EQ(reply, "old");
}

// A stop written at once counts as taken only once the drive acknowledged it: one it never
// acknowledged, through its tries, leaves the drive marked as maybe moving, so a later box or close
// writes it again, and the Output window's line can tell it from a stop the drive took.
TEST_F(ZelnaStorageTest, AStopWrittenAtOnceIsTakenOnlyOnceTheDriveAcknowledgedIt) {
    using Hostile = wiresim::PtySimulator::Hostile;
    using StopAtOnce = ZROnLineStorage::StopAtOnce;
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "never acknowledged" : "acknowledged");
        Sent();
        storage->MayMove("JOG0");
        EXPECT_EQ(storage->LastStopAtOnce(), StopAtOnce::None);
        if (silent)
            sim.SetHostile(Hostile::Silent);
        ASSERT_TRUE(storage->StopMotionAtOnce());
        EXPECT_EQ(storage->LastStopAtOnce(), StopAtOnce::Unanswered);
        {
            // The next exchange's wait for what is owed.
            const auto line = port.Lock();
            port.TakeOwedAnswers();
        }
        sim.Calm();
        EXPECT_EQ(storage->OwesStop("JOG0"), silent);
        EXPECT_EQ(storage->LastStopAtOnce(), silent ? StopAtOnce::Unanswered : StopAtOnce::Taken);
        EXPECT_EQ(Sent(), Strings(silent ? SerialComm::kAtOnceTries : 1, "JOG0"));
        storage->MotionStopped(storage->GetMoves());
    }
}

// A stop the drive took since the last start: its stop exchange that follows (a let-go kept while a
// read waited) asks once for the answer, not at once and then again, and a jog's hold asked for at
// once again (a start refused as its hold ended) tells the drive nothing new. A disable the drive
// took still goes at once again, as an enable the program counts as no start may have freed it.
TEST_F(ZelnaStorageTest, AStopTheDriveTookGoesOnceAsAnExchangeAndADisableAtOnceWhenAskedAgain) {
    using StopAtOnce = ZROnLineStorage::StopAtOnce;
    const auto takeOwed = [&] {
        const auto line = port.Lock();
        port.TakeOwedAnswers();
    };
    Sent();
    storage->MayMove("JOG0");
    ASSERT_TRUE(storage->StopMotionAtOnce());
    takeOwed();
    ASSERT_EQ(storage->LastStopAtOnce(), StopAtOnce::Taken);
    EXPECT_EQ(Sent(), Strings{"JOG0"});
    // Another thread holds the line, where a stop exchange otherwise writes its frame at once first.
    std::atomic<bool> held{false};
    std::thread holder([&] {
        const auto line = port.Lock();
        held = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    while (!held)
        std::this_thread::yield();
    EXPECT_TRUE(storage->ExecuteCommand("JOG", {}, "0", nullptr, ZelnaStorage::Stop));
    holder.join();
    EXPECT_EQ(Sent(), Strings{"JOG0"}) << "one acknowledged exchange";
    ASSERT_TRUE(storage->WriteStop("JOG0", ZelnaStorage::Taken::Told));
    takeOwed();
    EXPECT_EQ(Sent(), Strings{}) << "the jog's hold, taken since its start";
    for (int write = 0; write < 2; ++write) {
        ASSERT_TRUE(storage->WriteStop("SVROF", ZelnaStorage::Taken::Undoable));
        takeOwed();
        EXPECT_EQ(Sent(), Strings{"SVROF"}) << "a disable, written at once again";
    }
}

// A held start waits out an answer still owed when its hold ends: the let-go's stop goes at once and
// the drive takes it in that same wait. The start is then never written, and its refusal adds no
// second stop to the one taken.
TEST_F(ZelnaStorageTest, AStartWhoseHoldEndedWhileItWaitedAddsNoStopToTheOneTaken) {
    static std::atomic<bool> s_over;
    static ZelnaStorage* s_storage;
    s_over = false;
    s_storage = storage.get();
    Sent();
    // The drive turns around for 150 ms of line time, which passes only while the link waits: the
    // start surely waits for the disable's answer.
    FakeClock lineTime(1);
    sim.SetTurnaround(lineTime.LineTime(150));
    ASSERT_TRUE(storage->WriteStop("SVROF", ZelnaStorage::Taken::Undoable)) << "an answer owed";
    const WireClock::WaitHook before = WireClock::GetWaitHook();
    WireClock::SetWaitHook([] {
        // The let-go, in the first wait once the start marked the drive: the hold ends and its
        // stop goes at once.
        if (s_storage->MayBeMoving() && !s_over.exchange(true))
            s_storage->StopMotionAtOnce();
    });
    const ZelnaStorage::HoldStart hold{"JOG0", std::nullopt, [] { return s_over.load(); }};
    EXPECT_FALSE(storage->ExecuteCommand("JOG", {}, "+", nullptr, ZelnaStorage::Ack, &hold));
    WireClock::SetWaitHook(before);
    {
        const auto line = port.Lock();
        port.TakeOwedAnswers();
    }
    sim.SetTurnaround(std::chrono::microseconds(0));
    EXPECT_TRUE(s_over);
    EXPECT_EQ(Sent(), (Strings{"SVROF", "JOG0"}));
    EXPECT_NE(sim.Jog(kLineNode), "+");
}

// A jog start waits for the line another thread holds, and the user's stop is given there meanwhile
// (the late drive's stop at once, then the Stop's at once 40 ms later, or a hold written at once):
// the start, asked before the stop, never reaches the drive after it, and is dropped quietly.
TEST_F(ZelnaStorageTest, AStartWaitingForTheLineNeverGoesAfterAStopGivenMeanwhile) {
    using namespace std::chrono_literals;
    const struct {
        const char* name;
        std::function<void()> give;
        Strings heard;
    } cases[] = {
        {"the Stop's at once, nothing owed yet", [&] { storage->StopMotionAtOnce(); }, {}},
        {"a hold written at once", [&] { storage->WriteStop("JOG0", ZelnaStorage::Taken::Told); }, {"JOG0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sent();
        {
            HeldLine held(port, c.give);
            const platform::core::AskedScope now(platform::core::NextMoment());
            held.Asked();
            const ZelnaStorage::HoldStart start{"JOG0", std::nullopt, {}};
            EXPECT_FALSE(storage->ExecuteCommand("JOG", {}, "+", nullptr, ZelnaStorage::Ack, &start));
        }
        EXPECT_EQ(Sent(), c.heard);
        EXPECT_NE(sim.Jog(kLineNode), "+");
        EXPECT_FALSE(storage->IsBroken());
    }
}

} // namespace

} // namespace unit_ZelnaStorageTest

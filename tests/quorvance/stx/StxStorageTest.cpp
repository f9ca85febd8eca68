// The exchange both families' storages share, over each family's simulated drives: Retry with the
// drive back, a link that stays lost, a link without a port, two threads (the jog thread and the
// user-interface thread) that never interleave on the line, and the quiet jog thread's loss.
#include "tests/support/family/DriveLine.h"
#include "tests/support/family/StxFamilies.h"

#include "kitbase/model/ZRUpdate.h"
#include "quorvance/stx/StxIds.h"
#include "tests/support/ModalScript.h"
#include "tests/support/model/ReasonRecorder.h"

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace unit_StxStorageTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::IDRETRY;
using Strings = std::vector<std::string>;

const char kRetryQuestion[] = "Communications have been lost with the drive, Retry?";
const char kLost[] = "Communications have been lost with node 1";

// A word parameter of each family's simulated drive: its id, the value the drive starts with and
// the request that reads it.
template <class Traits> struct Word;
template <> struct Word<FenwaTraits> {
    static constexpr int32_t kId = stx::attr::kSpeedWindow;
    static constexpr uint32_t kValue = 10;
    static constexpr const char* kRead = "SET1F6";
};
template <> struct Word<ZelnaTraits> {
    static constexpr int32_t kId = stx::Id(stx::cls::kParameter, 201); // "Velocity Command"
    static constexpr uint32_t kValue = 50;
    static constexpr const char* kRead = "SET201";
};

template <class Traits> class StxStorageTest : public DriveLineTest<Traits> {};
TYPED_TEST_SUITE(StxStorageTest, StxFamilies, FamilyNames);

TYPED_TEST(StxStorageTest, RetryWithTheDriveBackRepeatsTheExchangeOnce) {
    using W = Word<TypeParam>;
    auto& storage = this->storage;
    ReasonRecorder reasons(*storage);
    this->sim.PullCable();
    ModalScript modals;
    modals.Expect(
        platform::core::ModalKind::MessageBox, kRetryQuestion, [&](platform::core::ModalRequest& r) {
            EXPECT_EQ(r.flags & platform::core::MB_TYPEMASK, platform::core::MB_RETRYCANCEL);
            EXPECT_TRUE(storage->IsBroken()); // nothing else reaches the drive while the user decides
            this->sim.PlugCable();
            return IDRETRY;
        });
    uint32_t u = 0;
    ASSERT_TRUE(storage->ReadUlong(0, 0, W::kId, u, 4));
    EXPECT_EQ(u, W::kValue);
    EXPECT_EQ(this->Sent(), (Strings{W::kRead, "LIV", W::kRead}));
    EXPECT_FALSE(storage->IsBroken());
    EXPECT_EQ(reasons.Count(ZRUpdate::ValueChanged), 0);
}

TYPED_TEST(StxStorageTest, ALinkThatStaysLostBreaksTheStorageForGood) {
    using W = Word<TypeParam>;
    auto& storage = this->storage;
    auto& sim = this->sim;
    const struct {
        const char* what;
        int answer;
        bool comesBack; // the probe finds the drive, the repeat is silent again
    } cases[] = {
        {"cancel", IDCANCEL, false},
        {"retry, still silent", IDRETRY, false},
        {"retry, silent again after the probe", IDRETRY, true},
    };
    for (const auto& c : cases) {
        storage = std::make_unique<typename TypeParam::Storage>(this->comm, 1);
        ReasonRecorder reasons(*storage);
        sim.PullCable();
        {
            ModalScript modals;
            modals.Expect(
                platform::core::ModalKind::MessageBox, kRetryQuestion, [&](platform::core::ModalRequest&) {
                    if (c.comesBack) {
                        sim.PlugCable();
                        sim.SetHandler([](const wiresim::CommandRequest& r) {
                            return r.command == "LIV" ? std::nullopt
                                                      : std::optional(wiresim::CommandAnswer::Silent());
                        });
                    }
                    return c.answer;
                });
            // One question per call: a second failure goes straight to the report.
            modals.ExpectMessage(kLost, IDOK);
            EXPECT_FALSE(storage->WriteUlong(0, 0, W::kId, 3, 4)) << c.what;
        }
        EXPECT_TRUE(storage->IsBroken()) << c.what;
        EXPECT_EQ(reasons.Count(ZRUpdate::ValueChanged), 1) << c.what;

        // Nothing more goes to the line, and no question is asked.
        sim.PlugCable();
        sim.SetHandler(nullptr);
        this->Sent();
        uint32_t u = 0;
        std::string s, reply;
        EXPECT_FALSE(storage->ReadUlong(0, 0, W::kId, u, 4));
        EXPECT_FALSE(storage->ReadString(0, 0, stx::attr::kStatuses, s));
        EXPECT_FALSE(storage->WriteUlong(0, 0, W::kId, 3, 4));
        EXPECT_FALSE(storage->ExecuteCommand("JOG", {}, "+", &reply, StxStorage::Ack));
        EXPECT_TRUE(this->Sent().empty()) << c.what;
    }
}

// A link without a port: no question, the report names the cause.
TYPED_TEST(StxStorageTest, ALinkWithoutAPortIsReportedWithoutAQuestion) {
    using W = Word<TypeParam>;
    auto& storage = this->storage;
    this->comm->SetSerialComm(nullptr);
    ReasonRecorder reasons(*storage);
    {
        ModalScript modals;
        modals.ExpectMessage("Communications were not initialized properly. \nTry restarting Quorvance.",
                             IDOK);
        uint32_t u = 0;
        EXPECT_FALSE(storage->ReadUlong(0, 0, W::kId, u, 4));
    }
    EXPECT_TRUE(storage->IsBroken());
    EXPECT_EQ(reasons.Count(ZRUpdate::ValueChanged), 1);
}

// The jog thread and the user-interface thread share the storage: each exchange is whole.
TYPED_TEST(StxStorageTest, TwoThreadsNeverInterleaveOnTheLine) {
    using W = Word<TypeParam>;
    auto& storage = this->storage;
    constexpr int kRounds = 40;
    std::atomic<int> jogged{0};
    std::thread jog([&] {
        for (int i = 0; i < kRounds; ++i)
            jogged += storage->ExecuteCommand("JOG", {}, i % 2 ? "+" : "-", nullptr, StxStorage::Ack);
    });
    int read = 0;
    for (int i = 0; i < kRounds; ++i) {
        uint32_t u = 0;
        read += storage->ReadUlong(0, 0, W::kId, u, 4) && u == W::kValue;
    }
    jog.join();
    EXPECT_EQ(jogged, kRounds);
    EXPECT_EQ(read, kRounds);
    EXPECT_EQ(this->sim.JogCount(1), kRounds);
    for (const auto& request : this->sim.Requests())
        EXPECT_TRUE(request.command == W::kRead || request.command == "JOG+" || request.command == "JOG-")
            << request.frame;
}

// A jog thread runs quiet: its call that loses the link asks nothing, shows nothing and leaves the
// storage as it was; the user-interface thread then reports the loss, once.
TYPED_TEST(StxStorageTest, AQuietThreadLeavesTheLossForTheUserInterfaceThreadToReport) {
    using W = Word<TypeParam>;
    auto& storage = this->storage;
    auto& sim = this->sim;
    const struct {
        const char* what;
        int answer;
        bool broken;
    } cases[] = {
        {"retry with the drive back", IDRETRY, false},
        {"cancel", IDCANCEL, true},
    };
    for (const auto& c : cases) {
        storage = std::make_unique<typename TypeParam::Storage>(this->comm, 1);
        ReasonRecorder reasons(*storage);
        sim.PullCable();
        bool read = true;
        int code = 0;
        std::thread jog([&] {
            StxStorage::QuietThread quiet;
            uint32_t u = 0;
            read = storage->ReadUlong(0, 0, W::kId, u, 4);
            code = quiet.GetLostCode();
        });
        jog.join();
        EXPECT_FALSE(read) << c.what;
        EXPECT_NE(code, 0) << c.what;
        EXPECT_FALSE(storage->IsBroken()) << c.what;
        EXPECT_EQ(reasons.Count(ZRUpdate::ValueChanged), 0) << c.what;

        {
            ModalScript modals;
            modals.Expect(platform::core::ModalKind::MessageBox, kRetryQuestion,
                          [&](platform::core::ModalRequest&) {
                              sim.PlugCable();
                              return c.answer;
                          });
            if (c.broken)
                modals.ExpectMessage(kLost, IDOK);
            storage->ReportLoss(code);
        }
        EXPECT_EQ(storage->IsBroken(), c.broken) << c.what;
        EXPECT_EQ(reasons.Count(ZRUpdate::ValueChanged), c.broken ? 1 : 0) << c.what;
        if (c.broken) {
            // Reported once: a second report asks and shows nothing.
            ModalScript none;
            storage->ReportLoss(code);
            EXPECT_EQ(reasons.Count(ZRUpdate::ValueChanged), 1) << c.what;
        } else {
            uint32_t u = 0;
            EXPECT_TRUE(storage->ReadUlong(0, 0, W::kId, u, 4)) << c.what;
            EXPECT_EQ(u, W::kValue) << c.what;
        }
    }
}

// A reply the link cannot read is no lost link, on a quiet thread too: it is raised there as the
// drive's refusals are, leaves no loss for the user-interface thread to report, and the storage
// goes on.
TYPED_TEST(StxStorageTest, AQuietThreadsUnreadableReplyIsRaisedNotLeftAsALoss) {
    using W = Word<TypeParam>;
    auto& storage = this->storage;
    ReasonRecorder reasons(*storage);
    // A frame cut short, once.
    auto spoil = std::make_shared<std::atomic<bool>>(true);
    this->sim.SetHandler([spoil](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
        if (r.command == W::kRead && spoil->exchange(false))
            return wiresim::CommandAnswer::Raw(std::string("\x02") + "01#SE:0\x03");
        return std::nullopt;
    });
    std::string error;
    int code = -1;
    std::thread jog([&] {
        StxStorage::QuietThread quiet;
        uint32_t u = 0;
        try {
            storage->ReadUlong(0, 0, W::kId, u, 4);
        } catch (const ZRError& e) {
            error = e.GetMessage();
        }
        code = quiet.GetLostCode();
    });
    jog.join();
    EXPECT_EQ(error, "An improperly formatted message was sent to the drive. \nNotify technical support.");
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(storage->IsBroken());
    EXPECT_EQ(reasons.Count(ZRUpdate::ValueChanged), 0);
    uint32_t u = 0;
    EXPECT_TRUE(storage->ReadUlong(0, 0, W::kId, u, 4));
    EXPECT_EQ(u, W::kValue);
}

} // namespace

} // namespace unit_StxStorageTest

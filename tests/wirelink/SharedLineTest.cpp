// Three protocols on one port, each driven from a thread of its own: the line's lock keeps every
// exchange whole, so no request is garbled, retried or answered with another drive's reply.
#include "WireTest.h"
#include "tests/support/wire/FakeClock.h"

#include "tests/support/wire/MixedLineSim.h"
#include "wirelink/FenwaComm.h"
#include "wirelink/NoxelComm.h"
#include "wirelink/SerialComm.h"
#include "wirelink/ZelnaComm.h"

#include <algorithm>
#include <future>

namespace unit_SharedLineTest {

namespace {

constexpr uint8_t kTarvik = 1, kFenwa = 2, kZelna = 3;
constexpr int kRounds = 40;

class SharedLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        port.Init(line.Path(), 38400);
        NoxelComm::Instance()->Init(&port);
        FenwaComm::Instance()->Init(&port);
        ZelnaComm::Instance()->Init(&port);
    }
    void TearDown() override {
        NoxelComm::DestroyInstance();
        FenwaComm::DestroyInstance();
        ZelnaComm::DestroyInstance();
    }

    std::string Tarvik() {
        unsigned char reply[256];
        unsigned short length = 0;
        int driveError = 0;
        static const unsigned char read[] = {'0', '0', '1', '0'};
        NoxelComm::Instance()->ExchgMessage(kTarvik, read, sizeof read, reply, length, driveError, 0);
        return std::string(reinterpret_cast<char*>(reply), length) + (driveError ? " refused" : "");
    }
    std::string Fenwa() {
        std::string reply;
        auto error = FenwaComm::NoError;
        FenwaComm::Instance()->SendAndGetResponse(kFenwa, "VER", reply, error);
        return reply + (error ? " refused" : "");
    }
    std::string Zelna() {
        std::string reply;
        auto error = ZelnaComm::NoError;
        ZelnaComm::Instance()->SendAndGetResponse(kZelna, "VER", reply, error);
        return reply + (error ? " refused" : "");
    }
    template <class Sim> static size_t RequestsTo(const Sim& sim, uint8_t node) {
        const auto requests = sim.Requests();
        return size_t(std::count_if(requests.begin(), requests.end(),
                                    [node](const auto& r) { return r.node == node; }));
    }

    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{kTarvik}, std::set<uint8_t>{kFenwa},
                                                 std::set<uint8_t>{kZelna}};
    SerialComm port;
    // Line time: a thread that waits for the line is not waiting on a drive.
    FakeClock clock{1};
};

TEST_F(SharedLineTest, ThreadsOfThreeProtocolsNeverInterleaveTheirExchanges) {
    line.Fenwa().SetVersion(kFenwa, "2.05");
    line.Zelna().SetVersion(kZelna, "3.11");
    // Each drive's answer, asked alone.
    const std::string tarvik = Tarvik(), fenwa = Fenwa(), zelna = Zelna();
    ASSERT_EQ(fenwa, "2.05");
    ASSERT_EQ(zelna, "3.11");
    ASSERT_FALSE(tarvik.empty());

    auto run = [](std::function<std::string()> exchange, const std::string& expected) {
        return std::async(std::launch::async, [exchange, expected] {
            int wrong = 0;
            for (int i = 0; i < kRounds; ++i) {
                try {
                    wrong += exchange() != expected;
                } catch (const ZRCommError&) {
                    ++wrong;
                }
            }
            return wrong;
        });
    };
    auto t = run([this] { return Tarvik(); }, tarvik);
    auto f = run([this] { return Fenwa(); }, fenwa);
    auto z = run([this] { return Zelna(); }, zelna);
    EXPECT_EQ(t.get(), 0);
    EXPECT_EQ(f.get(), 0);
    EXPECT_EQ(z.get(), 0);
    // One request per exchange: nothing was garbled and tried again.
    EXPECT_EQ(line.RequestCount(), size_t(kRounds + 1));
    EXPECT_EQ(RequestsTo(line.Fenwa(), kFenwa), size_t(kRounds + 1));
    EXPECT_EQ(RequestsTo(line.Zelna(), kZelna), size_t(kRounds + 1));
}

// A thread holding the line keeps another's exchange from starting; the lock is recursive, so an
// exchange made of smaller ones takes it again.
TEST_F(SharedLineTest, TheLineLockHoldsOffOtherThreadsAndNests) {
    std::future<std::string> other;
    {
        SerialComm::LineLock lock = port.Lock();
        EXPECT_FALSE(Fenwa().empty()) << "the holder itself may exchange";
        other = std::async(std::launch::async, [this] { return Fenwa(); });
        EXPECT_EQ(other.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
        EXPECT_EQ(RequestsTo(line.Fenwa(), kFenwa), 1u);
    }
    EXPECT_FALSE(other.get().empty());
    EXPECT_EQ(RequestsTo(line.Fenwa(), kFenwa), 2u);
    EXPECT_FALSE(SerialComm::Lock(nullptr).owns_lock());
}

} // namespace

} // namespace unit_SharedLineTest

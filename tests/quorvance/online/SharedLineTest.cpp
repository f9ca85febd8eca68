// One serial line shared by every family: a Fenwa drive jogs on its own thread while a Tarvik and a
// Zelna drive on the same line are read and written (and asked through their terminals) on the
// user-interface thread. No exchange is lost or garbled and no drive is dropped.
#include "tests/support/ModalScript.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include "kitbase/model/ZREye.h"
#include "quorvance/fenwa/FenwaJog.h"
#include "quorvance/fenwa/FenwaStorage.h"
#include "quorvance/tarvik/TarvikStorage.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaStorage.h"
#include "wirelink/FenwaComm.h"
#include "wirelink/NoxelComm.h"
#include "wirelink/SerialComm.h"
#include "wirelink/ZelnaComm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace unit_SharedLineTest {

namespace {

constexpr uint8_t kTarvik = 1, kFenwa = 2, kZelna = 3;
// A Tarvik array parameter (4 bytes) and a Zelna signed parameter (-100..100) the drives keep.
const int32_t kTarvikValue = TarvikStorage::Id(349, 1);
constexpr int32_t kZelnaValue = static_cast<int32_t>(uint32_t(zelna::cls::kParameter) << 16 | 406);
// Jog cycles to share the line with; each is 450 ms of the jog's own period.
constexpr int kJogs = 6;

class SharedLine : public ::testing::Test {
protected:
    void SetUp() override {
        // Made here: the jog thread must not be the one that makes it.
        ZREye::Instance();
        port.Init(line.Path(), 38400);
        NoxelComm::Instance()->Init(&port);
        FenwaComm::Instance()->Init(&port);
        ZelnaComm::Instance()->Init(&port);
        NoxelComm::Instance()->RefreshNode(kTarvik);
        FenwaComm::Instance()->RefreshNode(kFenwa);
        ZelnaComm::Instance()->RefreshNode(kZelna);
    }
    void TearDown() override {
        NoxelComm::DestroyInstance();
        FenwaComm::DestroyInstance();
        ZelnaComm::DestroyInstance();
    }

    size_t FenwaRequests() {
        const auto requests = line.Fenwa().Requests();
        return size_t(
            std::count_if(requests.begin(), requests.end(), [](const auto& r) { return r.node == kFenwa; }));
    }

    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{kTarvik}, std::set<uint8_t>{kFenwa},
                                                 std::set<uint8_t>{kZelna}};
    SerialComm port;
    // Line time: a thread waiting for the other's exchange is not waiting on its drive.
    FakeClock clock{1};
};

TEST_F(SharedLine, AJogThreadAndOtherFamiliesExchangesNeverInterleave) {
    // Any question or message (a lost link, a refusal) fails the test.
    ModalScript none;
    TarvikStorage tarvik(NoxelComm::Instance(), kTarvik);
    ZelnaStorage zelna(ZelnaComm::Instance(), kZelna);
    FenwaStorage fenwa(FenwaComm::Instance(), kFenwa);
    std::atomic<bool> jogFailed{false};
    FenwaJog jog(fenwa, {"JOG", "", FenwaStorage::Ack}, {"SVROF", "", FenwaStorage::Ack},
                 [&] { jogFailed = true; });
    const size_t fenwaBefore = FenwaRequests();
    const size_t tarvikBefore = line.RequestCount();

    jog.Start();
    jog.SetState(FenwaJog::Forward);
    size_t tarvikExchanges = 0;
    int wrong = 0;
    for (int round = 0; round < 5000 && line.Fenwa().JogCount(kFenwa) < kJogs; ++round) {
        const int32_t tarvikValue = -round, zelnaValue = round % 201 - 100;
        int32_t tarvikRead = 0, zelnaRead = 0;
        wrong += !tarvik.WriteLong(0, 0, kTarvikValue, tarvikValue, 4);
        wrong += !zelna.WriteLong(0, 0, kZelnaValue, zelnaValue, 2);
        wrong += !tarvik.ReadLong(0, 0, kTarvikValue, tarvikRead, 4) || tarvikRead != tarvikValue;
        wrong += !zelna.ReadLong(0, 0, kZelnaValue, zelnaRead, 4) || zelnaRead != zelnaValue;
        tarvikExchanges += 2;
        if (round % 8 == 0) {
            // The terminals share the line too.
            unsigned char reply[257];
            unsigned short length = 0;
            static const unsigned char read[] = {'1', '5', 'D', '0', '0', '1'};
            NoxelComm::Instance()->DumbTerminalMsg(kTarvik, read, sizeof read, reply, length, 0);
            std::string text;
            ZelnaComm::Instance()->DumbTerminalMsg(kZelna, "#VER", text);
            wrong += length == 0 || text.empty();
            ++tarvikExchanges;
        }
    }
    ASSERT_GE(line.Fenwa().JogCount(kFenwa), kJogs) << "the jog never got the line";
    jog.SetState(FenwaJog::Reverse);
    const FenwaJog::Failure failure = jog.Stop();

    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(failure.failed) << failure.lostCode << " " << failure.message;
    EXPECT_FALSE(jogFailed);
    EXPECT_FALSE(tarvik.IsBroken());
    EXPECT_FALSE(zelna.IsBroken());
    EXPECT_FALSE(fenwa.IsBroken());
    // One request per exchange, none garbled and sent again: the jogs with their last words (JOG0,
    // SVROF), and the Tarvik drive's exchanges.
    EXPECT_EQ(FenwaRequests() - fenwaBefore, size_t(line.Fenwa().JogCount(kFenwa)) + 1);
    EXPECT_EQ(line.Fenwa().Jog(kFenwa), "0");
    EXPECT_EQ(line.RequestCount() - tarvikBefore, tarvikExchanges);
}

} // namespace

} // namespace unit_SharedLineTest

// A stop handed over from another thread on a two-wire line at 9600 baud, where a frame of ours that
// meets a drive's answer garbles both: it goes out only while no drive may be answering in time,
// and reaches its drive whole, for every protocol and whenever it is handed over.
#include "WireTest.h"
#include "tests/support/wire/FakeClock.h"

#include "tests/support/wire/CommandDriveSim.h"
#include "tests/support/wire/HalvoSlaveSim.h"
#include "tests/support/wire/NoxelDriveSim.h"
#include "wirelink/FenwaComm.h"
#include "wirelink/HalvoMaster.h"
#include "wirelink/NoxelComm.h"
#include "wirelink/SerialComm.h"
#include "wirelink/ZelnaComm.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace unit_TwoWireLineTest {

namespace {

constexpr int kBaud = 9600;

// One protocol's road: its drive, a read of the holder thread, and a stop handed over at once.
struct Road {
    const char* name;
    std::function<std::unique_ptr<wiresim::PtySimulator>()> drive;
    std::function<void(SerialComm&)> init;
    // A read and whether its reply is the drive's.
    std::function<bool()> read;
    std::function<void()> stop;
    // How often the drive took the stop.
    std::function<int(wiresim::PtySimulator&)> stopsTaken;
    std::function<void()> done;
};

const std::string kNoxelRead = "0010", kNoxelStop = "1234";

std::vector<Road> Roads() {
    std::vector<Road> roads;
    roads.push_back({"Noxel",
                     [] {
                         auto drive = std::make_unique<wiresim::Started<wiresim::NoxelDriveSim>>();
                         drive->SetHandler([](uint8_t, const std::string& text) {
                             return wiresim::NoxelAnswer{text == kNoxelRead ? "0102030405" : ""};
                         });
                         return drive;
                     },
                     [](SerialComm& port) { NoxelComm::Instance()->Init(&port); },
                     [] {
                         unsigned char reply[256];
                         unsigned short length = 0;
                         int driveError = 0;
                         NoxelComm::Instance()->ExchgMessage(
                             1, reinterpret_cast<const unsigned char*>(kNoxelRead.data()), 4, reply, length,
                             driveError, 0);
                         return std::string(reinterpret_cast<char*>(reply), length) == "0102030405";
                     },
                     [] {
                         NoxelComm::Instance()->WriteAtOnce(
                             1, reinterpret_cast<const unsigned char*>(kNoxelStop.data()), 4);
                     },
                     [](wiresim::PtySimulator& sim) {
                         const auto requests = static_cast<wiresim::NoxelDriveSim&>(sim).Requests();
                         return static_cast<int>(std::count_if(requests.begin(), requests.end(), [](auto& r) {
                             return r.find(kNoxelStop) != std::string::npos;
                         }));
                     },
                     [] { NoxelComm::DestroyInstance(); }});
    for (const bool zelna : {false, true}) {
        const auto link = [zelna]() -> CommandLink* {
            return zelna ? static_cast<CommandLink*>(ZelnaComm::Instance()) : FenwaComm::Instance();
        };
        roads.push_back({zelna ? "Zelna" : "Fenwa",
                         [zelna] {
                             auto drive = std::make_unique<wiresim::Started<wiresim::CommandDriveSim>>(
                                 zelna ? wiresim::CommandDriveSim::Family::Zelna
                                       : wiresim::CommandDriveSim::Family::Fenwa);
                             drive->SetHandler(
                                 [](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
                                     if (r.command == "VER")
                                         return wiresim::CommandAnswer::Text("#VER1.23 build 4567");
                                     return wiresim::CommandAnswer::Status(wiresim::symbol::ACK);
                                 });
                             return drive;
                         },
                         [link](SerialComm& port) {
                             link()->Init(&port);
                             link()->RefreshNode(1);
                         },
                         [zelna] {
                             std::string reply;
                             if (zelna) {
                                 auto e = ZelnaComm::NoError;
                                 ZelnaComm::Instance()->SendAndGetResponse(1, "VER", reply, e);
                             } else {
                                 auto e = FenwaComm::NoError;
                                 FenwaComm::Instance()->SendAndGetResponse(1, "VER", reply, e);
                             }
                             return reply == "1.23 build 4567";
                         },
                         [link] { link()->WriteCommand(1, "JOG0"); },
                         [](wiresim::PtySimulator& sim) {
                             const auto requests = static_cast<wiresim::CommandDriveSim&>(sim).Requests();
                             return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                                                   [](auto& r) { return r.command == "JOG0"; }));
                         },
                         [] {
                             FenwaComm::DestroyInstance();
                             ZelnaComm::DestroyInstance();
                         }});
    }
    static const wiresim::Bytes kHalvoRead(12, 0x21), kHalvoStop{0x55, 0x66};
    roads.push_back({"Halvo",
                     [] { return std::make_unique<wiresim::Started<wiresim::HalvoSlaveSim>>(std::set<uint8_t>{5}); },
                     [](SerialComm& port) {
                         HalvoMaster::Instance()->Init(&port);
                         HalvoMaster::Instance()->RefreshNode(5);
                     },
                     [] {
                         unsigned char reply[HalvoMaster::kMaxMessage];
                         unsigned short length = 0;
                         HalvoMaster::Instance()->SendAMessage(5, kHalvoRead.data(),
                                                               static_cast<unsigned short>(kHalvoRead.size()),
                                                               reply, length);
                         return length > 0;
                     },
                     [] { HalvoMaster::Instance()->WriteAtOnce(5, kHalvoStop.data(), 2); },
                     [](wiresim::PtySimulator& sim) {
                         const auto messages = static_cast<wiresim::HalvoSlaveSim&>(sim).Messages();
                         return static_cast<int>(std::count(messages.begin(), messages.end(), kHalvoStop));
                     },
                     [] { HalvoMaster::DestroyInstance(); }});
    return roads;
}

// When the stop is handed over, as the holder's read goes.
enum class Moment { BeforeRequest, InTurnaround, MidAnswer, InALateDrivesSilence, InAStalledAnswer };

const char* Name(Moment moment) {
    switch (moment) {
    case Moment::BeforeRequest:
        return "before the request";
    case Moment::InTurnaround:
        return "just after the request, in the turn-around";
    case Moment::MidAnswer:
        return "as the drive began its answer";
    case Moment::InALateDrivesSilence:
        return "in a late drive's silence";
    case Moment::InAStalledAnswer:
        return "while the drive's answer stalls half-way";
    }
    return "";
}

// A read that raises (a garbled reply) read nothing of the drive's.
bool Tried(const std::function<bool()>& read) {
    try {
        return read();
    } catch (const ZRCommError&) {
        return false;
    }
}

} // namespace

TEST(TwoWireLine, AStopHandedOverGoesOutOnlyWhileTheLineIsTheProgramsAndReachesItsDriveWhole) {
    for (const Road& road : Roads()) {
        for (const Moment moment :
             {Moment::BeforeRequest, Moment::InTurnaround, Moment::MidAnswer, Moment::InALateDrivesSilence,
              Moment::InAStalledAnswer}) {
            SCOPED_TRACE(std::string(road.name) + ", " + Name(moment));
            const auto drive = road.drive();
            drive->SetLineSpeed(kBaud);
            drive->SetTwoWire(true);
            SerialComm port;
            port.Init(drive->Path(), kBaud);
            FakeClock clock(1);
            road.init(port);
            ASSERT_EQ(drive->Collisions(), 0);
            // Late, yet within every protocol's wait for an answer: no try of the read meets it.
            if (moment == Moment::InALateDrivesSilence)
                drive->SetHostile(wiresim::PtySimulator::Hostile::Late, 1, 1, std::chrono::milliseconds(150));
            // Silent far longer than the gap that ends an answer, yet within every protocol's wait for
            // the rest: the answer is not over until its frame is. The stop's own answer stalls too,
            // and still counts as its acknowledgement.
            if (moment == Moment::InAStalledAnswer)
                drive->SetHostile(wiresim::PtySimulator::Hostile::Stalled, 2, 1, std::chrono::milliseconds(60));

            std::atomic<bool> reading{false};
            uint32_t handedOver = 0, written = 0;
            const unsigned long writes = SerialComm::Writes();
            const size_t answered = drive->BytesSent();
            std::thread stopper([&] {
                if (moment != Moment::BeforeRequest) {
                    WaitFor([&] { return reading.load(); });
                    // The read's request is written; the drive turns around once it is in.
                    WaitFor([&] { return SerialComm::Writes() > writes; });
                    if (moment == Moment::MidAnswer || moment == Moment::InAStalledAnswer)
                        WaitFor([&] { return drive->BytesSent() > answered; });
                    if (moment == Moment::InAStalledAnswer)
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    if (moment == Moment::InALateDrivesSilence)
                        std::this_thread::sleep_for(std::chrono::milliseconds(40));
                }
                handedOver = clock.Now();
                try {
                    road.stop();
                } catch (const ZRCommError&) {
                    ADD_FAILURE() << "the stop could not be written";
                }
                written = clock.Now();
            });
            if (moment == Moment::BeforeRequest)
                stopper.join();
            reading = true;
            const bool read = Tried(road.read);
            if (stopper.joinable())
                stopper.join();
            EXPECT_TRUE(read) << "the read's reply was spoilt";
            // The late drive may still answer in time, so the stop waits for its answer, 150 ms after
            // the request, and goes as soon as it has ended: handed over 40 ms in, never into the
            // silence, and not behind the next request either.
            if (moment == Moment::InALateDrivesSilence) {
                EXPECT_GE(static_cast<int32_t>(written - handedOver), 100);
                EXPECT_LT(static_cast<int32_t>(written - handedOver), 400);
            }
            // The next read takes its own reply after the stop's.
            EXPECT_TRUE(Tried(road.read));
            EXPECT_EQ(drive->Collisions(), 0);
            EXPECT_EQ(road.stopsTaken(*drive), 1);
            road.done();
        }
    }
}

} // namespace unit_TwoWireLineTest

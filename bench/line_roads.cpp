// What the program's roads cost a 38400-baud line with a drive of each family on it (Tarvik at
// node 1, Fenwa at 2, Zelna at 3, Merrix at 4): the real application and main frame over the
// simulated line.
// Each road prints one row: exchanges, line time, the line time if every distinct request were
// sent once, and their ratio. Run by hand (make bench); it is no test.
//
// Line time is the bytes both ways at 10 bits a character plus the silences the program waited out
// (the link's own clock, at real speed). A pseudo-terminal has no baud rate, so the bytes are
// counted, not paced, except in the 10 s idle of each window, where the simulated line takes each
// byte's time at 38400 baud as a real line would. The minimum takes each distinct request once at the road's
// mean bytes per exchange; a scan's floor is the scans of each distinct probe alone over the same ranges.
#include "quorvance/shell/ProjectFixture.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRScope.h"
#include "quorvance/fenwa/FenwaStorage.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/stx/StxCommands.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/LineWatch.h"
#include "tests/support/wire/MixedLineSim.h"
#include "wirelink/FenwaComm.h"
#include "wirelink/SerialComm.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPoint>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr double kBaud = 38400;
constexpr uint8_t kTarvik = 1, kFenwa = 2, kZelna = 3, kMerrix = 4;
const char* const kFamily[] = {"", "Tarvik", "Fenwa", "Zelna", "Merrix"};
// The enable state's reads: Tarvik parameter 107, Fenwa and Zelna "STS", the Merrix axis's
// "Enabled" (class 15, get, instance 1, attribute 128).
constexpr const char* kTarvikEnableRead = "06B0";
constexpr const char* kStxEnableRead = "STS";
constexpr const char* kMerrixEnableRead = "0F030180";
// The Tarvik enable check also reads the host control mode (parameter 97) while the drive is in a
// mode other than the normal one.
constexpr const char* kTarvikHostModeRead = "0610";

// An object-service request as hex, class first.
std::string Hex(const wiresim::Bytes& bytes) {
    std::string text;
    char digits[3];
    for (uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += digits;
    }
    return text;
}

void PrintHeader() {
    static bool printed = false;
    if (printed)
        return;
    printed = true;
    std::printf("\n| road | exchanges | line time | minimum | ratio |\n|---|---|---|---|---|\n");
}

class LineRoads : public ProjectFixture {
protected:
    void Start(std::set<uint8_t> tarvik, std::set<uint8_t> fenwa, std::set<uint8_t> zelna,
               std::set<uint8_t> merrix) {
        m_Merrix = merrix;
        m_Line = std::make_unique<wiresim::Started<wiresim::MixedLineSim>>(tarvik, fenwa, zelna, merrix);
        WriteSettings(
            "[Tip Of Day]\nShowAtStartup=0\n[Message1]\nShowMessage=0\n[Message4]\nShowMessage=0\n");
        StartFrame(false, true);
        // A screen's worth, so the scope windows' channel rows are in view and refreshed as a user
        // would see them.
        Frame()->resize(1600, 1200);
        QCoreApplication::processEvents();
        App().GetOnLine()->SetLinkSettingsSource([path = m_Line->Path()] {
            ZRLinkSettings link;
            link.port = path;
            return link;
        });
    }

    // Every request on the line: Tarvik lines by node, Fenwa and Zelna frames by node, then the
    // object-service requests the Merrix drive took (one Merrix drive at most, so its node).
    std::vector<std::pair<int, std::string>> Requests() {
        std::vector<std::pair<int, std::string>> all;
        for (const std::string& line : m_Line->Requests())
            if (IsTarvikLine(line))
                all.emplace_back(std::stoi(line.substr(1, 2), nullptr, 16),
                                 "T" + line.substr(3, line.size() - 6));
        for (const wiresim::CommandRequest& frame : m_Line->Fenwa().Requests())
            if (IsStxFrame(frame))
                all.emplace_back(frame.node, "S" + frame.command);
        if (!m_Merrix.empty())
            for (const wiresim::Bytes& request : m_Line->Merrix().Requests())
                all.emplace_back(*m_Merrix.begin(), "M" + Hex(request));
        return all;
    }
    // A line that adds up: the Tarvik drive also hears the other families' bytes, and a ':' and a CR
    // among the Merrix drive's binary frames make a line that is no request.
    static bool IsTarvikLine(const std::string& line) {
        if (line.size() < 7 || !std::isxdigit(static_cast<unsigned char>(line[1])) ||
            !std::isxdigit(static_cast<unsigned char>(line[2])))
            return false;
        return wiresim::NoxelDriveSim::Checksum(line.substr(1, line.size() - 4)) ==
               line.substr(line.size() - 3, 2);
    }
    // Likewise a frame that adds up: an STX and an ETX among the Merrix drive's bytes frame no
    // request.
    static bool IsStxFrame(const wiresim::CommandRequest& request) {
        const std::string& frame = request.frame;
        const size_t colon = frame.rfind(':');
        return !request.command.empty() && colon != std::string::npos && colon + 3 == frame.size() &&
               wiresim::CommandDriveSim::Checksum(std::string_view(frame).substr(1, colon)) ==
                   frame[colon + 1];
    }
    struct Mark {
        size_t bytes = 0;
        uint32_t waitedMs = 0;
        std::map<std::pair<int, std::string>, size_t> counts;
        size_t exchanges = 0;
    };
    Mark Take() {
        Mark mark;
        mark.bytes = m_Line->Received().size() + m_Line->BytesSent();
        mark.waitedMs = m_Clock.Now();
        for (const auto& request : Requests()) {
            ++mark.counts[request];
            ++mark.exchanges;
        }
        return mark;
    }
    struct Figures {
        size_t exchanges = 0;
        size_t distinct = 0;
        double seconds = 0;
        std::map<std::pair<int, std::string>, size_t> counts;
    };
    // On a paced line the link's clock already holds the bytes' time.
    Figures Since(const Mark& before, bool paced = false) {
        const Mark after = Take();
        Figures f;
        f.exchanges = after.exchanges - before.exchanges;
        for (const auto& [request, count] : after.counts) {
            const auto was = before.counts.find(request);
            const size_t added = count - (was == before.counts.end() ? 0 : was->second);
            if (added) {
                f.counts[request] = added;
                ++f.distinct;
            }
        }
        f.seconds = (paced ? 0 : double(after.bytes - before.bytes) * 10 / kBaud) +
                    (after.waitedMs - before.waitedMs) / 1000.0;
        return f;
    }
    static void Row(const std::string& road, const Figures& f) {
        PrintHeader();
        const double minimum = f.exchanges ? f.seconds * double(f.distinct) / double(f.exchanges) : 0;
        std::printf("| %s | %zu | %.3f s | %.3f s | %.2f |\n", road.c_str(), f.exchanges, f.seconds, minimum,
                    minimum > 0 ? f.seconds / minimum : 0.0);
        // QV_BENCH_REPEATS=1 names the requests a road sent more than once.
        if (std::getenv("QV_BENCH_REPEATS"))
            for (const auto& [request, count] : f.counts)
                if (count > 1)
                    std::printf("|   repeated: node %d %s | %zu | | | |\n", request.first,
                                request.second.c_str(), count);
        std::fflush(stdout);
    }

    static void PrintMostFrequent(const Figures& f, size_t most) {
        std::vector<std::pair<size_t, std::pair<int, std::string>>> byCount;
        for (const auto& [request, count] : f.counts)
            byCount.emplace_back(count, request);
        std::sort(byCount.rbegin(), byCount.rend());
        for (size_t i = 0; i < byCount.size() && i < most; ++i)
            std::printf("|   frequent: node %d %s | %zu | | | |\n", byCount[i].second.first,
                        byCount[i].second.second.c_str(), byCount[i].first);
    }

    // Scans with the settings; the figures of the whole scan.
    Figures Scan(const std::function<void(ZRScanSettings&)>& settings) {
        ZROnLine* online = App().GetOnLine();
        ZRScanSettings& scan = online->GetScanSettings();
        scan = ZRScanSettings{};
        settings(scan);
        const Mark before = Take();
        online->Refresh();
        for (int tick = 0; tick < 1000 && online->IsScanning(); ++tick)
            ZRIdleController::Instance()->DoIdle();
        return Since(before);
    }
    ZRNodeMgr* DriveNode(uint8_t node) {
        ZRObject* drive = App().GetOnLine()->FindDrive(node);
        return drive ? NodeUnder(App().GetOnLineItem(), drive) : nullptr;
    }
    ZRNodeMgr* ScopeNode(uint8_t node) {
        ZRNodeMgr* drive = DriveNode(node);
        if (drive)
            for (ZRNodeMgr* below : NodesBelow(*drive))
                if (dynamic_cast<ZRScope*>(below->GetModel()))
                    return below;
        return nullptr;
    }
    // The program left alone, its timers and idle work running, for the time, on a line at its real
    // speed. The event loop runs alone, as the program's does: a test's polling timer would count as
    // activity and cut short the pauses of idle rounds that send nothing.
    void Idle(std::chrono::seconds time) {
        m_Line->SetLineSpeed(static_cast<int>(kBaud));
        QEventLoop loop;
        QTimer::singleShot(time, &loop, &QEventLoop::quit);
        loop.exec();
        m_Line->SetLineSpeed(0);
    }
    // A drive of each family scanned in.
    void StartEveryFamily() {
        Start({kTarvik}, {kFenwa}, {kZelna}, {kMerrix});
        Scan([](ZRScanSettings& scan) {
            scan.tarvikFrom = scan.fenwaFrom = scan.zelnaFrom = scan.merrixFrom = kTarvik;
            scan.tarvikTo = scan.fenwaTo = scan.zelnaTo = scan.merrixTo = kMerrix;
        });
    }
    // Every answer late by ms; the Fenwa drive's read then holds the line on another thread, from
    // the return on, until the thread is joined.
    std::thread HoldLateLine(int ms) {
        ZRObject* drive = App().GetOnLine()->FindDrive(kFenwa);
        auto* fenwa = drive ? dynamic_cast<FenwaStorage*>(drive->GetDevice()->GetStorage()) : nullptr;
        if (!fenwa)
            return {};
        m_Line->SetHostile(wiresim::PtySimulator::Hostile::Late, -1, 1, m_Clock.LineTime(ms));
        std::thread other([fenwa] {
            FenwaComm::CommandError error{};
            std::string reply;
            fenwa->GetComm()->SendAndGetResponse(kFenwa, "STS", reply, error);
        });
        while (App().GetOnLine()->GetSerialComm()->TryLock().owns_lock())
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        return other;
    }
    void CloseWindows(uint8_t node) {
        if (ZRNodeMgr* drive = DriveNode(node))
            drive->DoCloseWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<wiresim::Started<wiresim::MixedLineSim>> m_Line;
    std::set<uint8_t> m_Merrix;
    // Silences at real speed: the scan's time-outs are part of the figures.
    FakeClock m_Clock{1};
};

TEST_F(LineRoads, ScanOfAnEmptyLine) {
    Start({}, {}, {}, {});
    Row("scan of an empty line, default ranges", Scan([](ZRScanSettings&) {}));
    // The floor: each distinct probe once over its family's range.
    double floor = 0;
    for (int family = 0; family < 3; ++family)
        floor += Scan([family](ZRScanSettings& scan) {
                     scan.scanTarvik = family == 0;
                     scan.scanMerrix = family == 1;
                     scan.scanFenwa = family == 2;
                     scan.scanZelna = 0;
                 }).seconds;
    std::printf("| floor: the Tarvik, Merrix and \"LIV\" probes alone | | %.3f s | | |\n", floor);
}

TEST_F(LineRoads, ScanAndWindowsOfADriveOfEachFamily) {
    Start({kTarvik}, {kFenwa}, {kZelna}, {kMerrix});
    Row("scan of a line with a drive of each family", Scan([](ZRScanSettings&) {}));
    for (uint8_t node : {kTarvik, kFenwa, kZelna, kMerrix}) {
        const std::string family = kFamily[node];
        // Alone on its node, as Rescan brings it.
        Row("bringing the " + family + " drive on line", Scan([node](ZRScanSettings& scan) {
                scan.scanTarvik = node == kTarvik;
                scan.scanFenwa = node == kFenwa;
                scan.scanZelna = node == kZelna;
                scan.scanMerrix = node == kMerrix;
                scan.tarvikFrom = scan.tarvikTo = scan.fenwaFrom = scan.fenwaTo = scan.zelnaFrom =
                    scan.zelnaTo = scan.merrixFrom = scan.merrixTo = node;
            }));
    }
    // All four back on line for their windows.
    Scan([](ZRScanSettings& scan) {
        scan.tarvikFrom = scan.fenwaFrom = scan.zelnaFrom = scan.merrixFrom = kTarvik;
        scan.tarvikTo = scan.fenwaTo = scan.zelnaTo = scan.merrixTo = kMerrix;
    });
    // A copy of the on-line Tarvik drive into a drive of no project, as Copy and Paste take it.
    if (auto* tarvik = dynamic_cast<ZRDrive*>(App().GetOnLine()->FindDrive(kTarvik))) {
        auto copy = std::make_unique<ZRDrive>(tarvik->GetClass());
        copy->SetProductType(tarvik->GetProductType());
        copy->Init();
        const Mark before = Take();
        copy->Copy(tarvik, true);
        Row("copying the Tarvik drive", Since(before));
    }
    for (uint8_t node : {kTarvik, kFenwa, kZelna, kMerrix}) {
        const std::string family = kFamily[node];
        // The Merrix drive's scope comes with its own issue: its properties window only.
        for (bool scope : node == kMerrix ? std::vector<bool>{false} : std::vector<bool>{false, true}) {
            const std::string window = family + (scope ? " scope window" : " properties window");
            ZRNodeMgr* drive = DriveNode(node);
            ZRNodeMgr* scopeNode = scope ? ScopeNode(node) : nullptr;
            ASSERT_TRUE(drive && (scopeNode || !scope)) << family;
            Mark before = Take();
            if (scope)
                scopeNode->OnLButtonDblClk(0, QPoint());
            else
                drive->ShowProperties();
            QCoreApplication::processEvents();
            Row("opening the " + window, Since(before));

            before = Take();
            Idle(std::chrono::seconds(10));
            const Figures idle = Since(before, true);
            size_t enableReads = 0;
            for (const auto& [request, count] : idle.counts)
                if (request.first == node && (request.second == std::string("T") + kTarvikEnableRead ||
                                              request.second == std::string("T") + kTarvikHostModeRead ||
                                              request.second == std::string("S") + kStxEnableRead ||
                                              request.second == std::string("M") + kMerrixEnableRead))
                    enableReads += count;
            PrintHeader();
            std::printf("| 10 s idle, %s open | %zu (%.1f/s; enable reads %.1f/s) | %.3f s | | |\n",
                        window.c_str(), idle.exchanges, idle.exchanges / 10.0, enableReads / 10.0,
                        idle.seconds);
            // QV_BENCH_REPEATS=1 also names the idle's most frequent requests.
            if (std::getenv("QV_BENCH_REPEATS"))
                PrintMostFrequent(idle, 6);
            std::fflush(stdout);
            CloseWindows(node);
        }
    }
}

// Disable All with a drive of each family on line: what it costs a calm line, and how soon each
// drive's disable leaves the port on a line whose answers come 300 ms late while the Fenwa drive's
// read holds it on another thread.
TEST_F(LineRoads, DisableAll) {
    StartEveryFamily();
    ZROnLine* online = App().GetOnLine();
    Mark before = Take();
    const size_t bytes = m_Line->Received().size() + m_Line->BytesSent();
    online->DisableAllDrives();
    Row("Disable All, a drive of each family, calm line", Since(before));
    std::printf("|   bytes both ways: %zu | | | | |\n",
                m_Line->Received().size() + m_Line->BytesSent() - bytes);

    // Counted as they leave the port: a drive holding a late answer reads nothing meanwhile.
    const wiresim::LineWatch watch(*m_Line, "", online->GetSerialComm());
    std::thread other = HoldLateLine(300);
    ASSERT_TRUE(other.joinable());
    const uint32_t actAt = m_Clock.Now();
    online->DisableAllDrives();
    other.join();
    const uint32_t doneAt = m_Clock.Now();
    m_Line->Calm();
    PrintHeader();
    const std::vector<uint32_t> atOnce = watch.AtOnce();
    for (size_t i = 0; i < atOnce.size(); ++i)
        std::printf(
            "| late line, Fenwa read on another thread: disable %zu of 4 out at once after | | %u ms | | |\n",
            i + 1, static_cast<unsigned>(atOnce[i] - actAt));
    std::printf("| late line: Disable All done (every drive's acknowledged disable) after | | %u ms | | |\n",
                static_cast<unsigned>(doneAt - actAt));
    std::fflush(stdout);
}

// A held Zelna jog let go of on a line whose answers come 300 ms late, while the Fenwa drive's read
// holds the line on another thread: the line time from the let-go until the hold's frame leaves the
// port. Only the Zelna panel's jogs are held; the Fenwa panel's and the Merrix Jog window's are
// clicks that run until Stop.
TEST_F(LineRoads, LetGoOnALateLine) {
    StartEveryFamily();
    ZROnLine* online = App().GetOnLine();
    ZRNodeMgr* zelna = DriveNode(kZelna);
    ASSERT_NE(zelna, nullptr);
    m_Line->Zelna().SetEnabled(kZelna, true);
    // One pair both ways: a stop that met the late read's turn-around or answer would garble both.
    m_Line->SetTwoWire(true);
    PrintHeader();
    constexpr int kRounds = 10;
    std::vector<uint32_t> out;
    for (int round = 0; round < kRounds; ++round) {
        m_Line->Calm();
        zelna->DoCommand2(ID_FENWA_JOG_FORWARD, 0);
        ASSERT_EQ(m_Line->Zelna().Jog(kZelna), "+");
        const wiresim::LineWatch watch(*m_Line, "", online->GetSerialComm());
        std::thread other = HoldLateLine(300);
        ASSERT_TRUE(other.joinable());
        const uint32_t letGoAt = m_Clock.Now();
        zelna->DoCommand2(ID_FENWA_JOG_FORWARD, 1);
        other.join();
        const std::vector<uint32_t> atOnce = watch.AtOnce();
        ASSERT_FALSE(atOnce.empty()) << "the hold waited for the line";
        out.push_back(atOnce.front() - letGoAt);
        m_Line->Calm();
        ASSERT_EQ(m_Line->Zelna().Jog(kZelna), "0");
    }
    std::sort(out.begin(), out.end());
    std::printf("| late line 300 ms, Fenwa read on another thread: Zelna let-go's JOG0 leaves the port after "
                "(%d rounds: least, median, most) | | %u, %u, %u ms | | |\n",
                kRounds, static_cast<unsigned>(out.front()), static_cast<unsigned>(out[out.size() / 2]),
                static_cast<unsigned>(out.back()));
    std::printf("| the same on a two-wire line: answers garbled by a frame of the program's | | %d | | |\n",
                m_Line->Collisions());
    std::fflush(stdout);
    m_Line->SetTwoWire(false);
}

// The toolbar's enable and disable of the Zelna and Fenwa drives on a line whose answers come
// 300 ms late, past the link's 200 ms wait: how many times each command the drive acts on (SVRON) or
// that stops it (SVROF) went out per click.
TEST_F(LineRoads, EnableAndDisableOnALateLine) {
    StartEveryFamily();
    PrintHeader();
    constexpr int kRounds = 5;
    for (const uint8_t node : {kFenwa, kZelna}) {
        ZRObject* drive = App().GetOnLine()->FindDrive(node);
        ASSERT_NE(drive, nullptr);
        ZRDevice* device = drive->GetDevice();
        m_Line->SetHostile(wiresim::PtySimulator::Hostile::Late, -1, 1, m_Clock.LineTime(300));
        const auto count = [&](const std::string& command) {
            const auto requests = Requests();
            return std::count(requests.begin(), requests.end(), std::pair<int, std::string>{node, "S" + command});
        };
        const auto on = count("SVRON"), off = count("SVROF");
        for (int round = 0; round < kRounds; ++round) {
            device->ToggleEnabled();
            device->ToggleEnabled();
        }
        m_Line->Calm();
        std::printf("| late line 300 ms, %s: SVRON and SVROF written per enable and disable (%d rounds) | | %.1f, "
                    "%.1f | | |\n",
                    kFamily[node], kRounds, static_cast<double>(count("SVRON") - on) / kRounds,
                    static_cast<double>(count("SVROF") - off) / kRounds);
    }
    std::fflush(stdout);
}

// A Fenwa or Zelna properties window left open on a line whose every answer comes 300 ms late, past
// the link's 200 ms wait: how many requests its idle refresh sends, and how many of them were the
// same request asked again right after itself (a read retried before its late answer came).
TEST_F(LineRoads, IdleOnALateLine) {
    StartEveryFamily();
    PrintHeader();
    for (const uint8_t node : {kFenwa, kZelna}) {
        ZRNodeMgr* drive = DriveNode(node);
        ASSERT_NE(drive, nullptr);
        drive->ShowProperties();
        QCoreApplication::processEvents();
        m_Line->SetHostile(wiresim::PtySimulator::Hostile::Late, -1, 1, m_Clock.LineTime(300));
        const size_t before = m_Line->Fenwa().Requests().size();
        Idle(std::chrono::seconds(10));
        m_Line->Calm();
        const auto requests = m_Line->Fenwa().Requests();
        size_t sent = 0, again = 0;
        const wiresim::CommandRequest* last = nullptr;
        for (size_t i = before; i < requests.size(); ++i) {
            if (requests[i].node != node || !IsStxFrame(requests[i]))
                continue;
            ++sent;
            again += last && last->command == requests[i].command;
            last = &requests[i];
        }
        std::printf("| 10 s idle on a line late by 300 ms, %s properties open: requests, of them asked again at "
                    "once | %zu, %zu | | | |\n",
                    kFamily[node], sent, again);
        std::fflush(stdout);
        CloseWindows(node);
    }
}

} // namespace

// One oscilloscope capture of a simulated Merrix drive (tests/support/wire, node 1) as the scope
// window takes it, through `PyrraStorage` over a pseudo-terminal: arm, poll the trigger status until
// the capture is there, upload the four channels (four blocks of 32 samples each) and return the
// drive to idle. Counted per capture: the exchanges, the bytes both ways and their wire time at
// 38400 baud, and the measured time over that wire time.
#include "LineMeasure.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "quorvance/merrix/ZRScopeChannelMerrix.h"
#include "quorvance/merrix/ZRScopeMerrix.h"
#include "support/model/TestDevice.h"
#include "tests/support/wire/MerrixDriveSim.h"
#include "wirelink/HalvoMaster.h"
#include "wirelink/Querin.h"
#include "wirelink/SerialComm.h"

#include <chrono>
#include <stdexcept>

namespace {

constexpr uint8_t kNode = 1;
// Position, velocity, current and voltage.
constexpr uint32_t kSignals[] = {0x900109, 0x92010A, 0x85010B, 0x8A010B};

void BM_MerrixScopeCapture(benchmark::State& state) {
    wiresim::Started<wiresim::MerrixDriveSim> drive{std::set<uint8_t>{kNode}};
    SerialComm port;
    port.Init(drive.Path(), 38400);
    HalvoMaster* master = HalvoMaster::Instance();
    master->Init(&port);
    master->RefreshNode(kNode);
    if (!master->IsNodeActive(kNode))
        throw std::runtime_error("the simulated drive did not answer");
    Querin querin(master);
    PyrraStorage storage(&querin, kNode);
    TestDevice device{&storage, false};
    {
        ZRScopeMerrix scope;
        scope.Init();
        scope.Attach(&device, 1);
        for (int c = 0; c < 4; ++c)
            scope.GetChannel(c)->GetInputSignal()->SetValue(kSignals[c]);
        scope.GetTriggerChoice()->SetAsString("Immediate");
        std::vector<float> plotted;
        auto capture = [&] {
            scope.ArmTrigger();
            int polls = 0;
            while (!scope.IsDataReady())
                if (++polls > 100)
                    throw std::runtime_error("the simulated drive never finished its capture");
            for (int c = 0; c < 4; ++c) {
                if (!scope.ReadChannel(c))
                    throw std::runtime_error("the samples did not read");
                scope.GetChannelData(c, plotted);
            }
            scope.Idle();
        };
        capture(); // the first one warms up
        drive.ClearRequests();
        const size_t before = LineBytes(drive);
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state)
            capture();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double captures = static_cast<double>(state.iterations());
        const double bytes = static_cast<double>(LineBytes(drive) - before) / captures;
        const double wireSeconds = bytes * 10 / kBaud;
        state.counters["exchanges"] = static_cast<double>(drive.Requests().size()) / captures;
        state.counters["bytes"] = bytes;
        state.counters["wire_ms"] = wireSeconds * 1e3;
        state.counters["overhead"] = seconds / captures / wireSeconds;
    }
    HalvoMaster::DestroyInstance();
}
BENCHMARK(BM_MerrixScopeCapture)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Object-service exchanges with one simulated Merrix drive through its storage, over a
// pseudo-terminal. "overhead" is the time of one exchange (or of reading N attributes) over the wire
// time of the same bytes at 38400 baud: the storage's and the link's share on top of the line's.
#include "LineMeasure.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "tests/support/wire/MerrixDriveSim.h"
#include "wirelink/HalvoMaster.h"
#include "wirelink/Querin.h"
#include "wirelink/SerialComm.h"

#include <stdexcept>

namespace {

constexpr uint8_t kNode = 1;

// A drive on its line, its node found, and the storage that talks to it.
struct MerrixLine {
    MerrixLine() {
        port.Init(drive.Path(), 38400);
        HalvoMaster* master = HalvoMaster::Instance();
        master->Init(&port);
        master->RefreshNode(kNode);
        if (!master->IsNodeActive(kNode))
            throw std::runtime_error("the simulated drive did not answer");
        querin = std::make_unique<Querin>(master);
        storage = std::make_unique<PyrraStorage>(querin.get(), kNode);
    }
    ~MerrixLine() {
        storage.reset();
        HalvoMaster::DestroyInstance();
    }

    wiresim::Started<wiresim::MerrixDriveSim> drive{std::set<uint8_t>{kNode}};
    SerialComm port;
    std::unique_ptr<Querin> querin;
    std::unique_ptr<PyrraStorage> storage;
};

void BM_MerrixTransaction(benchmark::State& state) {
    MerrixLine line;
    Measure(state, line.drive, [&] {
        int32_t value = 0;
        if (!line.storage->ReadLong(merrix::kDriveType, 1, merrix::drive::kFirmwareVersion, value, 4))
            throw std::runtime_error("the simulated drive did not answer");
    });
}
BENCHMARK(BM_MerrixTransaction)->UseRealTime()->Unit(benchmark::kMicrosecond);

// N attributes of the drive object, one request each, as an attach reads them.
void BM_MerrixReadAttributes(benchmark::State& state) {
    MerrixLine line;
    const int count = static_cast<int>(state.range(0));
    Measure(state, line.drive, [&] {
        for (int i = 0; i < count; ++i) {
            int32_t value = 0;
            if (!line.storage->ReadLong(merrix::kDriveType, 1, 128 + i % 64, value, 4))
                throw std::runtime_error("the simulated drive did not answer");
        }
    });
    state.counters["reads"] = count;
}
BENCHMARK(BM_MerrixReadAttributes)->Arg(16)->Arg(64)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

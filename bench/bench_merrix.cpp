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

// A 10 kB file read as the drive's file objects read it: is it there, then the read (its size lookup,
// open, the chunks, close), in one read pass. "lookups" counts the find-first and find-close
// requests of one read, "requests" all of them.
void BM_MerrixReadFile(benchmark::State& state) {
    MerrixLine line;
    const std::string path = "Programs/Big.exe";
    line.drive.PutFile(kNode, path, ZRStorage::Bytes(10240, 0x5A));
    line.drive.ClearRequests();
    Measure(state, line.drive, [&] {
        ZRStorage::ReadPass pass;
        ZRStorage::Bytes contents;
        if (!line.storage->FileExists(path) || !line.storage->ReadFile(path, contents) ||
            contents.size() != 10240)
            throw std::runtime_error("the simulated drive did not give the file");
    });
    // Measure's first read warms up; the counts are per read.
    const double reads = static_cast<double>(state.iterations() + 1);
    size_t lookups = 0;
    const std::vector<wiresim::Bytes> requests = line.drive.Requests();
    for (const wiresim::Bytes& request : requests)
        lookups +=
            request.size() > 1 && request[0] == merrix::kFileSystemClass &&
            (request[1] == merrix::fsservice::kFindFirst || request[1] == merrix::fsservice::kFindClose);
    state.counters["lookups"] = static_cast<double>(lookups) / reads;
    state.counters["requests"] = static_cast<double>(requests.size()) / reads;
}
BENCHMARK(BM_MerrixReadFile)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

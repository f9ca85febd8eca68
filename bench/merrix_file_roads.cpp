// What the program's roads that read a file from an on-line Merrix drive cost the line: the real
// application and main frame over one simulated drive at node 1 holding the road's 10 kB file.
// Each road prints one row: the drive's requests, the lookups among them (find-first and
// find-close), the bytes both ways and their time at 38400 baud. Run by hand (make bench); it is no
// test.
#include "quorvance/merrix/MerrixFileRoads.h"

#include <cstdio>

namespace {

using namespace merrixfileroads;

constexpr double kBaud = 38400;

class MerrixFileRoadCost : public FileRoads, public ::testing::WithParamInterface<size_t> {};

TEST_P(MerrixFileRoadCost, Row) {
    static bool printed = false;
    if (!printed)
        std::printf("\n| road | requests | lookups of the file | find-first and find-close | bytes | line "
                    "time |\n|---|---|---|---|---|---|\n");
    printed = true;
    const Road& road = Roads()[GetParam()];
    ZRNodeMgr* node = Prepare(road);
    ASSERT_NE(node, nullptr) << road.name;
    const Cost cost = Run(road, *node);
    std::printf("| %s | %zu | %zu | %zu | %zu | %.3f s |\n", road.name, cost.requests, cost.fileLookups,
                cost.finds, cost.bytes, double(cost.bytes) * 10 / kBaud);
    std::fflush(stdout);
}

INSTANTIATE_TEST_SUITE_P(Roads, MerrixFileRoadCost, ::testing::Range<size_t>(0, Roads().size()));

} // namespace

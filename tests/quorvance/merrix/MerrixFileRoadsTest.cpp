// Each road that reads a file from an on-line drive looks the file up once: what the lookup found
// (that it is there, its size) serves the rest of the road until something changes the drive.
#include "MerrixFileRoads.h"

namespace unit_MerrixFileRoadsTest {

using namespace merrixfileroads;

class MerrixFileRoads : public FileRoads, public ::testing::WithParamInterface<size_t> {};

TEST_P(MerrixFileRoads, LookUpTheirFileOnce) {
    const Road& road = Roads()[GetParam()];
    SCOPED_TRACE(road.name);
    ZRNodeMgr* node = Prepare(road);
    ASSERT_NE(node, nullptr);
    const Cost cost = Run(road, *node);
    // The whole file, read once: a short last chunk ends the read.
    EXPECT_EQ(cost.chunkReads, m_Size / wiresim::MerrixDriveSim::kChunk + 1);
    EXPECT_EQ(cost.fileLookups, road.lookups);
    EXPECT_EQ(cost.finds, 2 * road.lookups) << "a lookup is one find-first and its find-close";
}

INSTANTIATE_TEST_SUITE_P(Roads, MerrixFileRoads, ::testing::Range<size_t>(0, Roads().size()));

} // namespace unit_MerrixFileRoadsTest

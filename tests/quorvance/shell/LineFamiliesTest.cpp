/*
 * Checks how on-line drive types, probe filters and the family registry fit together. The tests
 * read the shared ZRFamilyRegistry instance, whose own order is the probe order, while a sort on
 * scanOrder gives the scan order. The other tests look up families by type and by filter, ask a
 * bare ZROnLine root to identify a node with an unknown filter, and add one family twice to a
 * registry of their own.
 */
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZROffLineDBNodeMgr.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/zelna/ZelnaIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace unit_LineFamiliesTest {

namespace {

using R = ZROnLine;

// Keeps the order of the entries given, so that comparing the result checks both which families
// are there and their sequence.
std::vector<int> Filters(std::vector<const ZRLineFamilyEntry*> families) {
    std::vector<int> filters;
    for (const ZRLineFamilyEntry* family : families)
        filters.push_back(family->filter);
    return filters;
}

TEST(LineFamilies, ProbeAndScanKeepTheFamiliesOrder) {
    std::vector<const ZRLineFamilyEntry*> families;
    for (const ZRLineFamilyEntry& family : ZRFamilyRegistry::Instance().LineFamilies())
        families.push_back(&family);
    // IdentifyNode asks Merrix, the two families of the shared bytes, and Tarvik last.
    EXPECT_EQ(Filters(families),
              (std::vector<int>{R::MerrixFamily, R::FenwaFamily, R::ZelnaFamily, R::TarvikFamily}));
    // Sorts the local pointers, not the registry. Being stable, it leaves families with equal
    // scanOrder in probe order.
    std::stable_sort(
        families.begin(), families.end(),
        [](const ZRLineFamilyEntry* a, const ZRLineFamilyEntry* b) { return a->scanOrder < b->scanOrder; });
    EXPECT_EQ(Filters(families),
              (std::vector<int>{R::TarvikFamily, R::MerrixFamily, R::FenwaFamily, R::ZelnaFamily}));
}

TEST(LineFamilies, EachTypeFindsItsFamilyAndItsPlaceOffLine) {
    struct Case {
        int32_t type;
        int filter; // 0: none
        bool placeholder;
        bool offLine;
    };
    // The last two rows have no line family: the Merrix project type still has a place off line,
    // the Zelna motor type has neither.
    const Case cases[] = {
        {tarvik::kStandardDriveType, R::TarvikFamily, false, true},
        {tarvik::kIndexingDriveType, R::TarvikFamily, false, true},
        {tarvik::kBrokenDriveType, R::TarvikFamily, true, false},
        {merrix::kDriveType, R::MerrixFamily, false, true},
        {merrix::kBrokenDriveType, R::MerrixFamily, true, false},
        {fenwa::kDriveType, R::FenwaFamily, false, true},
        {fenwa::kBrokenDriveType, R::FenwaFamily, true, false},
        {zelna::kDriveType, R::ZelnaFamily, false, true},
        {zelna::kBrokenDriveType, R::ZelnaFamily, true, false},
        {merrix::kProjectType, 0, false, true},
        {zelna::kMotorType, 0, false, false},
    };
    const ZRFamilyRegistry& registry = ZRFamilyRegistry::Instance();
    for (const Case& c : cases) {
        const ZRLineFamilyEntry* family = registry.FindLineFamily(c.type);
        EXPECT_EQ(family ? family->filter : 0, c.filter) << c.type;
        EXPECT_EQ(R::IsPlaceholder(c.type), c.placeholder) << c.type;
        // A negative image index means the type has no place in the off-line tree.
        EXPECT_EQ(ZROffLineDBNodeMgr::ChildImage(c.type) >= 0, c.offLine) << c.type;
    }
}

TEST(LineFamilies, AFilterNoFamilyRegisteredIdentifiesNothing) {
    constexpr int kUnknown = 9;
    EXPECT_EQ(ZRFamilyRegistry::Instance().FindLineFilter(kUnknown), nullptr);
    ZROnLine root;
    // Starts as a non-null pointer, so that the null expected below shows that IdentifyNode
    // cleared it.
    ZRObject* drive = &root;
    std::string message = "untouched";
    EXPECT_EQ(root.IdentifyNode(1, drive, message, kUnknown), R::NothingToReport);
    EXPECT_EQ(drive, nullptr);
    EXPECT_EQ(message, "untouched");
    EXPECT_TRUE(root.GetChildren().empty());
}

TEST(LineFamilies, AFamilyRegistersOnce) {
    // A local registry takes the two adds, so the shared instance keeps its list for the other
    // tests.
    ZRFamilyRegistry families;
    const ZRLineFamilyEntry& tarvik = *ZRFamilyRegistry::Instance().FindLineFilter(R::TarvikFamily);
    families.AddLineFamily(tarvik);
    EXPECT_THROW(families.AddLineFamily(tarvik), std::logic_error);
}

} // namespace

} // namespace unit_LineFamiliesTest

/*
 * Checks how Zelna grid rows get their kind and images, and which type ids belong to the family.
 * Table cases go through ExpectRows, while the lamp case calls the row factory directly.
 */
#include "quorvance/zelna/ZelnaFamily.h"
#include "quorvance/RowRuleCases.h"

namespace unit_ZelnaFamilyTest {

using Kind = ZRRowKind;

TEST(ZelnaRowRules, BlocksAreKeyedByIdAndSomeByName) {
    // The block id alone may not settle the kind. Block -125 with id -1 gives Choice for "Gain
    // Change Enable" but Edit for "Other", and block -124 changes kind with the id: 512 AsString,
    // 514 Channel, 516 Edit, 517 AsString again.
    const RowRuleCase cases[] = {
        {"zelna input is an option list", -130, -1, "Input 3", false, Kind::Choice},
        {"zelna indexing mode by name", -131, 12, "Mode", false, Kind::Choice},
        {"zelna encoder like fenwa", -126, 0x40017, "", false, Kind::Bool},
        {"zelna tuning named", -125, -1, "Gain Change Enable", false, Kind::Choice},
        {"zelna tuning other name", -125, -1, "Other", false, Kind::Edit},
        {"zelna service bool edit", -122, 605, "", false, Kind::BoolEdit},
        {"zelna homing", -120, 0x6006A, "", false, Kind::BoolEdit},
        {"zelna analog out below the signals", -124, 512, "", true, Kind::AsString},
        {"zelna analog out signal", -124, 514, "", false, Kind::Channel},
        {"zelna analog out scale", -124, 516, "", true, Kind::Edit},
        {"zelna analog out after the scales", -124, 517, "", true, Kind::AsString},
    };
    ExpectRows(cases);
}

TEST(ZelnaRowRules, DriveStatusLampsCarryTheirImages) {
    auto lamp = ZRMasterRowFactory::SelectRow(-136, 0x4001D, "", true, false, true);
    // The extras are bit flags, so only the bitmap bit is tested.
    EXPECT_TRUE(lamp.extra & kRowBitmaps);
    EXPECT_EQ(lamp.falseBitmap, 19703u);
}

TEST(ZelnaFamily, KnowsItsOwnTypesAndNoOthers) {
    // The family's ids run from its drive (-136) to its homing block (-120), the placeholder (-121)
    // among them; Fenwa's end just below (-137).
    for (int32_t type = -140; type <= -115; ++type)
        EXPECT_EQ(IsZelnaType(type), type >= -136 && type <= -120) << type;
}

} // namespace unit_ZelnaFamilyTest

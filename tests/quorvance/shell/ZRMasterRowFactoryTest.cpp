/*
 * Checks which class of row the master row factory builds for an attribute, and how a registry of
 * families supplies the rules behind that choice. The fixture's tests give an attribute an owner
 * class and an id, ask for a row and compare the row's exact class with the expected one. Later
 * tests fill small registries of their own with rules, makers, batch modes and self tests to show
 * lookup and the refusal of duplicates. Two of them also query the program's shared registry, so
 * they depend on what the families put there.
 */
#include "kitbase/model/ZRBaseTest.h"
#include "quorvance/RowRuleCases.h"
#include "support/model/TestObjects.h"
#include "support/ui/UiTestApp.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongBitField.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRValAttribute.h"
#include "kitbase/ui/ZRAsStringRow.h"
#include "kitbase/ui/ZRBoolEditRow.h"
#include "kitbase/ui/ZRBoolRow.h"
#include "kitbase/ui/ZRCheckListRow.h"
#include "kitbase/ui/ZRChoiceRow.h"
#include "kitbase/ui/ZRDynamicHeader.h"
#include "kitbase/ui/ZREditRow.h"
#include "kitbase/ui/ZRFileSelectionRow.h"
#include "kitbase/ui/ZRProgressRow.h"
#include "kitbase/ui/ZRSpinRow.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRMasterRowFactory.h"
#include "quorvance/shell/ZRVersionRow.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace unit_ZRMasterRowFactoryTest {

namespace {

class ZRMasterRowFactoryRows : public testing::Test {
protected:
    ZRMasterRowFactoryRows() { TestApp(); }

    // Sets the class on the one shared object, so the latest call decides the owner class for
    // every attribute added so far. Make the row before calling this again with another owner. The
    // returned reference stays good while the list grows, because the list moves its pointers and
    // not the attributes.
    template <class A> A& Own(std::unique_ptr<A> attribute, int32_t owner, int32_t id, const char* name) {
        object.SetClass(owner);
        attribute->SetObject(&object);
        attribute->Define(id);
        attribute->SetName(name);
        A& ref = *attribute;
        attributes.push_back(std::move(attribute));
        return ref;
    }
    std::unique_ptr<ZRGridRow> Make(ZRAttribute& attribute, bool status = false) {
        return ZRMasterRowFactory::Instance()->CreateRow(&attribute, status);
    }

    // Declared before the attributes that point to it, so it is destroyed after them.
    TestObject object;
    std::vector<std::unique_ptr<ZRAttribute>> attributes;
};

// Compares the exact class, so a row of a derived class does not pass for its base as it would
// with dynamic_cast. The null check comes first because typeid on a dereferenced null pointer
// throws.
template <class R> bool Is(const std::unique_ptr<ZRGridRow>& row) {
    return row && typeid(*row) == typeid(R);
}

} // namespace

// Owner and id both count: for owner 1 the same kind of attribute gives read-only text under id
// 140 and an edit row under id 130.
TEST_F(ZRMasterRowFactoryRows, RowsAreOfTheChosenClass) {
    ZRDevice*& device = object.GetDevice();
    EXPECT_TRUE(Is<ZRAsStringRow>(Make(Own(std::make_unique<ZRLongAttribute>(device, 4), 1, 140, "Speed"))));
    EXPECT_TRUE(Is<ZREditRow>(Make(Own(std::make_unique<ZRLongAttribute>(device, 4), 1, 130, "Speed"))));
    EXPECT_TRUE(Is<ZRChoiceRow>(Make(Own(std::make_unique<ZRIndexSelection>(device), 8, 131, "Mode"))));
    EXPECT_TRUE(
        Is<ZRBoolEditRow>(Make(Own(std::make_unique<ZRBoolAttribute>(device, 4, -1), 14, 129, "On"))));
    EXPECT_TRUE(Is<ZRCheckListRow>(
        Make(Own(std::make_unique<ZRLongBitField>(device, 4, 4), -168, TarvikId(105, 1), "Functions"))));
    EXPECT_TRUE(
        Is<ZRSpinRow>(Make(Own(std::make_unique<ZRLongAttribute>(device, 2), -170, TarvikId(18), "Gain"))));
    EXPECT_TRUE(Is<ZRProgressRow>(Make(Own(std::make_unique<ZRFloatAttribute>(device), 25, 128, "Done"))));
    EXPECT_TRUE(Is<ZRFileSelectionRow>(
        Make(Own(std::make_unique<ZRStringAttribute>(device, 0, NoPadding, ' '), -169, -1, "Blob File"))));
    EXPECT_TRUE(
        Is<ZRVersionRow>(Make(Own(std::make_unique<ZRLongAttribute>(device, 4), 16, 129, "Firmware"))));
}

TEST_F(ZRMasterRowFactoryRows, LampOfADigitalPointIsNamedAfterItsOwner) {
    ZRDevice*& device = object.GetDevice();
    auto lamp = Make(Own(std::make_unique<ZRBoolAttribute>(device, 4, -1), 2, 128, "State"));
    ASSERT_TRUE(Is<ZRBoolRow>(lamp));
    auto* header = dynamic_cast<ZRDynamicHeader*>(lamp->GetHeader());
    ASSERT_NE(header, nullptr);
    // Compares addresses: the header must refer to the object's own name attribute, not to a copy
    // that holds the same text.
    EXPECT_EQ(header->GetName(), &object.GetName());
    // A Zelna status lamp without an own header names itself after the attribute.
    auto zelna = Make(Own(std::make_unique<ZRBoolAttribute>(device, 4, -1), -136, 0x4001A, "Ready"), true);
    ASSERT_TRUE(Is<ZRBoolRow>(zelna));
    EXPECT_EQ(dynamic_cast<ZRDynamicHeader*>(zelna->GetHeader()), nullptr);
}

// Owner 8 with id 131 gives a choice row for an index selection in the test above. Here only the
// attribute's class differs, and the result is a text row, not null.
TEST_F(ZRMasterRowFactoryRows, AnAttributeOfAnotherKindThanTheRowNeedsIsShownReadOnly) {
    ZRDevice*& device = object.GetDevice();
    // A lamp rule for a number, a choice rule for a text.
    EXPECT_TRUE(Is<ZRAsStringRow>(Make(Own(std::make_unique<ZRLongAttribute>(device, 4), 15, 128, "Axis"))));
    EXPECT_TRUE(Is<ZRAsStringRow>(
        Make(Own(std::make_unique<ZRStringAttribute>(device, 0, NoPadding, ' '), 8, 131, "Mode"))));
}

TEST_F(ZRMasterRowFactoryRows, NoRowWhereTheRuleGivesNone) {
    ZRDevice*& device = object.GetDevice();
    EXPECT_EQ(Make(Own(std::make_unique<ZRLongBitField>(device, 4, 4), -146, -1, "Polarity")), nullptr);
    // A null attribute is answered with a null row before any rule can matter.
    EXPECT_EQ(ZRMasterRowFactory::Instance()->CreateRow(nullptr, false), nullptr);
}

namespace {

// The tests ask with id 7 only, so they always take the Channel branch, the kind that needs a
// maker from the family.
ZRRowChoice ChannelRule(const ZRRowQuery& q) {
    return rowrule::Row(q.id == 7 ? ZRRowKind::Channel : ZRRowKind::Edit);
}
std::unique_ptr<ZRGridRow> MakeChannel(ZRAttribute* attribute, const ZRRowChoice& choice) {
    EXPECT_EQ(choice.kind, ZRRowKind::Channel);
    return std::make_unique<ZRSpinRow>(dynamic_cast<ZRValAttribute*>(attribute), nullptr);
}

} // namespace

// Uses a local registry in place of the program's. Owner -500 brings a rule and a maker, so id 7
// ends in MakeChannel and a spin row. Owner -501 has the same rule but leaves the maker out, and
// owner -502 is not listed at all.
TEST_F(ZRMasterRowFactoryRows, FamilyRowsAreMadeByTheFamilysMaker) {
    const ZRRowRule rules[] = {{-500, &ChannelRule, &MakeChannel}, {-501, &ChannelRule}};
    ZRFamilyRegistry families;
    families.AddRowRules(rules);
    ZRDevice*& device = object.GetDevice();
    auto& channel = Own(std::make_unique<ZRLongAttribute>(device, 4), -500, 7, "Channel");
    EXPECT_TRUE(Is<ZRSpinRow>(ZRMasterRowFactory::CreateRow(families, &channel, false)));
    // No maker yet: no row rather than a wrong one.
    auto& bare = Own(std::make_unique<ZRLongAttribute>(device, 4), -501, 7, "Channel");
    EXPECT_EQ(ZRMasterRowFactory::CreateRow(families, &bare, false), nullptr);
    // Owners no family lists fall back to read-only text while no unlisted rule is set.
    auto& stray = Own(std::make_unique<ZRLongAttribute>(device, 4), -502, 7, "Other");
    EXPECT_TRUE(Is<ZRAsStringRow>(ZRMasterRowFactory::CreateRow(families, &stray, false)));
}

// Each kind of entry is added once and then again, and the second call must throw. The object
// entry has a null maker and is still accepted the first time, so the id alone makes the clash.
// The unlisted rule has no id and can be set only once.
TEST(ZRFamilyRegistry, ATypeRegisteredTwiceIsRefused) {
    ZRFamilyRegistry families;
    const ZRRowRule rules[] = {{-500, &ChannelRule}};
    families.AddRowRules(rules);
    EXPECT_THROW(families.AddRowRules(rules), std::logic_error);
    const ZRObjectEntry objects[] = {{-500, nullptr}};
    families.AddObjects(objects);
    EXPECT_THROW(families.AddObjects(objects), std::logic_error);
    families.SetUnlistedRule(&ChannelRule, nullptr);
    EXPECT_THROW(families.SetUnlistedRule(&ChannelRule, nullptr), std::logic_error);
}

TEST(ZRFamilyRegistry, TheProgramsFamiliesRegisterEachOwnerOnce) {
    // Filling the program's registry throws on any id two families claim.
    const ZRFamilyRegistry& families = ZRFamilyRegistry::Instance();
    // An owner of 0 in the answer means that no family listed the type, so this loop asks only
    // that some rule was found. The last loop is stricter and wants the entry to carry the very id
    // asked for.
    for (int32_t owner : {-177, -156, -151, -136, -120, 1, 24, -152})
        EXPECT_NE(families.FindRowRule(owner).owner, 0) << owner;
    EXPECT_EQ(families.FindRowRule(-164).owner, 0); // the oscilloscope takes the unlisted rule
    // Fenwa's and Zelna's operation modes, oscilloscopes and placeholders have their family's rule,
    // not Tarvik's.
    for (int32_t owner : {-150, -144, -137, -135, -128, -121})
        EXPECT_EQ(families.FindRowRule(owner).owner, owner) << owner;
}

namespace {

// Neither this body nor the one below runs in these tests; the registry only has to hand back the
// same function address.
bool RunMode(const std::string& path) {
    return path == "drive.hex";
}
std::unique_ptr<ZRBaseTest> NoTest() {
    return nullptr;
}

} // namespace

TEST(ZRFamilyRegistry, BatchModesAndSelfTestsAreFoundByTheirKeyOnce) {
    ZRFamilyRegistry families;
    EXPECT_EQ(families.FindBatchMode(ZRBatchMode::Driver), nullptr);
    const ZRBatchModeEntry modes[] = {{ZRBatchMode::Driver, &RunMode}};
    families.AddBatchModes(modes);
    ASSERT_EQ(families.FindBatchMode(ZRBatchMode::Driver), &RunMode);
    EXPECT_EQ(families.FindBatchMode(ZRBatchMode::File), nullptr);
    EXPECT_THROW(families.AddBatchModes(modes), std::logic_error);
    // None cannot serve as a key: it is refused on its first registration, not as a duplicate.
    const ZRBatchModeEntry none[] = {{ZRBatchMode::None, &RunMode}};
    EXPECT_THROW(families.AddBatchModes(none), std::logic_error);

    const ZRSelfTestEntry tests[] = {{27, &NoTest}};
    families.AddSelfTests(tests);
    // Lookup matches the number exactly, so 27 is found and its neighbour 28 gives null.
    EXPECT_EQ(families.FindSelfTest(27), &NoTest);
    EXPECT_EQ(families.FindSelfTest(28), nullptr);
    EXPECT_THROW(families.AddSelfTests(tests), std::logic_error);
    // The program's families bring every batch mode.
    for (ZRBatchMode mode : {ZRBatchMode::TarvikFW, ZRBatchMode::TarvikDrive, ZRBatchMode::MerrixFW,
                             ZRBatchMode::Driver, ZRBatchMode::File})
        EXPECT_NE(ZRFamilyRegistry::Instance().FindBatchMode(mode), nullptr) << static_cast<int>(mode);
}

} // namespace unit_ZRMasterRowFactoryTest

/*
 * Checks which control class the grid's factory makes for an id, and what the check-list drop-down
 * makes of its cell's text. The factory is called directly, without a grid, and the controls are
 * told apart by their dynamic type.
 */
#include "kitbase/ui/CGridControlFactory.h"
#include "kitbase/ui/ZRCheckListComboBox.h"
#include "kitbase/ui/ZRComboBox.h"
#include "platform/ui/CellStyle.h"
#include "platform/ui/StandardControls.h"

#include <gtest/gtest.h>

namespace unit_CGridControlFactoryTest {

TEST(CGridControlFactory, MakesTheSystemsDropDownsAndTheStandardSetForTheOtherIds) {
    using namespace platform::ui;
    CGridControlFactory factory;
    struct Case {
        int id;
        unsigned flags; // 0: not a combo
    } combos[] = {{52527, 1}, {52517, 2}, {52526, 8}, {52525, 4}, {52531, 24}, {52532, 20}};
    for (const Case& c : combos) {
        auto control = factory.CreateControl(c.id);
        auto* combo = dynamic_cast<ZRComboBox*>(control.get());
        // Stops the test on a failed cast, as the next line would call through a null pointer.
        ASSERT_NE(combo, nullptr) << c.id;
        EXPECT_EQ(combo->Flags(), c.flags) << c.id;
    }
    EXPECT_NE(dynamic_cast<ZRCheckListComboBox*>(factory.CreateControl(52542).get()), nullptr);
    EXPECT_NE(dynamic_cast<StaticControl*>(factory.CreateControl(52513).get()), nullptr);
    EXPECT_NE(dynamic_cast<PushButtonControl*>(factory.CreateControl(52514).get()), nullptr);
    EXPECT_NE(dynamic_cast<ProgressControl*>(factory.CreateControl(52536).get()), nullptr);
    EXPECT_NE(dynamic_cast<BrowseEditControl*>(factory.CreateControl(52518).get()), nullptr);
    for (int id : {52512, 52520, 12345}) {
        auto control = factory.CreateControl(id);
        // Compares the exact type, because a dynamic_cast would also accept a control derived from
        // EditControl.
        EXPECT_EQ(typeid(*control), typeid(EditControl)) << id;
    }
    EXPECT_EQ(CGridControlFactory::ControlIds().size(), 18u);
    // The order of the list counts as well as its length.
    EXPECT_EQ(CGridControlFactory::ControlIds().back(), 52518);
}

TEST(CGridControlFactory, TheCheckListStoresOnlyThePlaceholderFromItsText) {
    ZRCheckListComboBox control;
    platform::ui::CellStyle style;
    style.value = "5";
    // The cell's 5 is ignored in favour of the placeholder.
    EXPECT_EQ(control.Value(style), "Skip");
    EXPECT_FALSE(control.StoresOnCommit());
}

} // namespace unit_CGridControlFactoryTest

/*
 * Puts ten kinds of attribute row through one shared sequence of model changes, then checks
 * placement and rebinding on plain edit rows. Kinds() supplies a factory, a value change and the
 * expected cell text for each kind, and the first test drives them all in a fresh grid. Changes
 * are made on the attribute and read back from the grid, where column 1 is the caption, 2 the
 * value and 3 the units. The steps share one attribute and row, so each must leave them enabled
 * and visible for the next.
 */
#include "AttributeRowFixture.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongBitField.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/ZRAsStringRow.h"
#include "kitbase/ui/ZRBoolEditRow.h"
#include "kitbase/ui/ZRBoolRow.h"
#include "kitbase/ui/ZRCheckListRow.h"
#include "kitbase/ui/ZRChoiceRow.h"
#include "kitbase/ui/ZREditRow.h"
#include "kitbase/ui/ZRFileSelectionRow.h"
#include "kitbase/ui/ZRProgressRow.h"
#include "kitbase/ui/ZRSpinRow.h"
#include "kitbase/ui/ZRStaticHeader.h"
#include "kitbase/ui/ZRStringChoiceRow.h"
#include "platform/ui/Colour.h"

#include <functional>

namespace unit_ZRAttributeRowTest {

using platform::ui::Colour;

namespace {

// One row kind over a fresh attribute: how to change the value through the model, and what the value
// cell holds afterwards (empty: the row does not follow value changes).
struct Kind {
    // Goes into SCOPED_TRACE, so a failure in the shared sequence names the row kind.
    const char* name;
    // The attribute comes back as an owner and the row as a plain pointer, so the test can destroy
    // the attribute while the row is still in the grid.
    std::function<std::pair<std::unique_ptr<ZRAttribute>, ZRAttributeRow*>(TestObject&)> make;
    // Casts to the concrete attribute type without a check, so it must match what make of the same
    // entry creates.
    std::function<void(ZRAttribute&)> change;
    // Compared with the whole cell text. When empty, the cell must still hold the text it had
    // before the change.
    std::string cellAfterChange;
    // When false, the test expects the caption not to turn grey on a disabled attribute.
    bool greysWhenDisabled;
};

// The extra arguments follow the device into the attribute's constructor. "Speed" and "rpm" are
// the texts the shared test looks for in columns 1 and 3.
template <class A, class... Args> std::unique_ptr<A> Make(TestObject& object, Args... args) {
    auto attribute = std::make_unique<A>(object.GetDevice(), args...);
    attribute->SetObject(&object);
    attribute->Define(500);
    attribute->SetName("Speed");
    attribute->SetUnits("rpm");
    return attribute;
}

std::vector<Kind> Kinds() {
    // Turns a function that makes a row for a long attribute into a complete make function, so the
    // plain number kinds differ only in their row class.
    auto longKind = [](auto makeRow) {
        return [makeRow](TestObject& o) -> std::pair<std::unique_ptr<ZRAttribute>, ZRAttributeRow*> {
            auto a = Make<ZRLongAttribute>(o, 4);
            // The row is made before the attribute is moved into the pair. Moving the unique_ptr
            // does not move the attribute itself, so the row's pointer stays valid.
            ZRAttributeRow* row = makeRow(a.get());
            return {std::move(a), row};
        };
    };
    auto setLong = [](ZRAttribute& a) { static_cast<ZRLongAttribute&>(a).SetInternalValue(42); };
    return {
        {"as string", longKind([](ZRLongAttribute* a) { return new ZRAsStringRow(a, nullptr); }), setLong,
         "42", false},
        {"edit", longKind([](ZRLongAttribute* a) { return new ZREditRow(a, nullptr); }), setLong, "42", true},
        {"file selection",
         [](TestObject& o) -> std::pair<std::unique_ptr<ZRAttribute>, ZRAttributeRow*> {
             auto a = Make<ZRStringAttribute>(o, 0, NoPadding, ' ');
             ZRAttributeRow* row = new ZRFileSelectionRow(a.get(), 1, "txt", 0, "Text|*.txt||", nullptr);
             return {std::move(a), row};
         },
         [](ZRAttribute& a) { a.SetAsString("/tmp/a.txt"); }, "/tmp/a.txt", true},
        {"spin", longKind([](ZRLongAttribute* a) { return new ZRSpinRow(a, nullptr); }), setLong, "42", true},
        {"progress",
         [](TestObject& o) -> std::pair<std::unique_ptr<ZRAttribute>, ZRAttributeRow*> {
             // The change to 49.5 must read "50" in the cell: the row shows a rounded whole
             // number, where cutting off the fraction would give "49".
             auto a = Make<ZRFloatAttribute>(o);
             ZRAttributeRow* row = new ZRProgressRow(a.get(), nullptr);
             return {std::move(a), row};
         },
         [](ZRAttribute& a) { static_cast<ZRFloatAttribute&>(a).SetValue(49.5f); }, "50", false},
        {"choice",
         [](TestObject& o) -> std::pair<std::unique_ptr<ZRAttribute>, ZRAttributeRow*> {
             auto a = Make<ZRIndexSelection>(o);
             auto options = std::make_unique<ZRLongOptions>(&o, 4);
             // The option values 0, 5 and 9 differ from the positions 0, 1 and 2. After
             // SetValue(2) the cell must hold "2", which is neither the third option's value 9 nor
             // its text "Auto".
             options->Add(0, "Off");
             options->Add(5, "On");
             options->Add(9, "Auto");
             a->SetOptions(std::move(options));
             ZRAttributeRow* row = new ZRChoiceRow(a.get(), nullptr);
             return {std::move(a), row};
         },
         [](ZRAttribute& a) { static_cast<ZRIndexSelection&>(a).SetValue(2); }, "2", true},
        {"string choice",
         [](TestObject& o) -> std::pair<std::unique_ptr<ZRAttribute>, ZRAttributeRow*> {
             auto a = Make<ZRStringAttribute>(o, 0, NoPadding, ' ');
             // Kept as the concrete type because the options are set on the row here, not on the
             // attribute. "Slow", set later, is one of them.
             auto* row = new ZRStringChoiceRow(a.get(), nullptr);
             row->SetOptions({"Fast", "Slow"});
             return {std::move(a), row};
         },
         [](ZRAttribute& a) { a.SetAsString("Slow"); }, "Slow", true},
        {"bool edit",
         [](TestObject& o) -> std::pair<std::unique_ptr<ZRAttribute>, ZRAttributeRow*> {
             // Setting true must give the cell text "1", not a word.
             auto a = Make<ZRBoolAttribute>(o, 4, -1);
             ZRAttributeRow* row = new ZRBoolEditRow(a.get(), nullptr);
             return {std::move(a), row};
         },
         [](ZRAttribute& a) { static_cast<ZRBoolAttribute&>(a).SetValue(true); }, "1", true},
        {"check list",
         [](TestObject& o) -> std::pair<std::unique_ptr<ZRAttribute>, ZRAttributeRow*> {
             auto a = Make<ZRLongBitField>(o, 4, 4);
             // Setting 4 ticks only "C", and the cell must hold the number "4" rather than that
             // name.
             a->Add(0, "None");
             a->Add(1, "A");
             a->Add(2, "B");
             a->Add(4, "C");
             ZRAttributeRow* row = new ZRCheckListRow(a.get(), nullptr);
             return {std::move(a), row};
         },
         [](ZRAttribute& a) { static_cast<ZRLongBitField&>(a).SetValue(4); }, "4", true},
        {"lamp",
         [](TestObject& o) -> std::pair<std::unique_ptr<ZRAttribute>, ZRAttributeRow*> {
             // The lamp expects no cell text, so the test only checks that setting true leaves the
             // cell's text as it was.
             auto a = Make<ZRBoolAttribute>(o, 4, -1);
             ZRAttributeRow* row = new ZRBoolRow(a.get(), nullptr);
             return {std::move(a), row};
         },
         [](ZRAttribute& a) { static_cast<ZRBoolAttribute&>(a).SetValue(true); }, "", false},
    };
}

} // namespace

// Every kind redisplays on the attribute's messages and outlives the attribute.
TEST_F(AttributeRowTest, EveryKindFollowsItsAttributeAndSurvivesItsDestruction) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // A new grid for each kind starts the row numbers again: row 1 is the row without
        // attribute, row 2 the kind under test.
        grid = std::make_unique<ZRPropertiesGrid>();
        grid->SetOffLine(true);
        grid->OnInitialUpdate();
        auto [attribute, row] = kind.make(object);
        Add(new ZREditRow(nullptr,
                          std::make_unique<ZRStaticHeader>("first"))); // a row without attribute stays hidden
        Add(row);
        Layout();
        // A hidden row has height 0 but keeps its number, which is why the tested row is 2 and not
        // 1.
        EXPECT_EQ(grid->RowHeight(1), 0);
        EXPECT_EQ(grid->Value(2, 1), "Speed");
        EXPECT_EQ(grid->Value(2, 3), "rpm");
        EXPECT_TRUE(grid->IsReadOnly(2, 1));
        EXPECT_GT(grid->RowHeight(2), 0);
        // Taken before the change, as the reference for a kind whose cell text must not follow the
        // value.
        const std::string before = grid->Value(2, 2);

        // 0: value changed
        kind.change(*attribute);
        EXPECT_EQ(grid->Value(2, 2), kind.cellAfterChange.empty() ? before : kind.cellAfterChange);

        // 1: enabled changed
        attribute->SetEnabled(false);
        // Disabling must grey caption and units and lock the value cell. Enabling again must undo
        // it, which is checked on the value cell.
        if (kind.greysWhenDisabled) {
            EXPECT_EQ(grid->Style(2, 1).textColour, Colour::System(Colour::GrayText));
            EXPECT_EQ(grid->Style(2, 3).textColour, Colour::System(Colour::GrayText));
            EXPECT_TRUE(grid->IsReadOnly(2, 2));
            attribute->SetEnabled(true);
            EXPECT_EQ(grid->Style(2, 2).textColour, Colour::System(Colour::WindowText));
            EXPECT_FALSE(grid->IsReadOnly(2, 2));
        } else {
            EXPECT_NE(grid->Style(2, 1).textColour, Colour::System(Colour::GrayText));
            // Enables the attribute here too, so both branches go on from the same state.
            attribute->SetEnabled(true);
        }

        // 9: hidden changed, unless the row is forced hidden
        attribute->SetHidden(true);
        EXPECT_EQ(grid->RowHeight(2), 0);
        attribute->SetHidden(false);
        EXPECT_GT(grid->RowHeight(2), 0);
        // Passing true hides the row. It must then stay at height 0 although the attribute itself
        // is not hidden, until DisplayRow(false) lifts the force.
        row->DisplayRow(true);
        attribute->SetHidden(false);
        EXPECT_EQ(grid->RowHeight(2), 0);
        row->DisplayRow(false);
        EXPECT_GT(grid->RowHeight(2), 0);

        // 11: units changed rewrites only the units
        const std::string value = grid->Value(2, 2);
        attribute->SetUnits("rps");
        // The message is sent by hand, so the check does not depend on SetUnits sending one. The
        // name change below has no such call and must show through SetName alone.
        attribute->Notify(ZRUpdate::UnitsChanged);
        EXPECT_EQ(grid->Value(2, 3), "rps");
        EXPECT_EQ(grid->Value(2, 2), value);

        // 14: name changed
        attribute->SetName("Velocity");
        EXPECT_EQ(grid->Value(2, 1), "Velocity");

        // 3: the attribute goes; the row hides, keeps its caption and goes on working.
        attribute.reset();
        EXPECT_EQ(grid->RowHeight(2), 0);
        EXPECT_EQ(grid->Value(2, 1), "Velocity");
        EXPECT_EQ(static_cast<ZRAttributeRow*>(grid->RowAt(2))->GetAttribute(), nullptr);
        // A full refresh must cope with the null attribute: it may neither show the row again nor
        // wipe the caption, which can no longer be fetched from the model.
        grid->UpdateRows();
        EXPECT_EQ(grid->RowHeight(2), 0);
        EXPECT_EQ(grid->Value(2, 1), "Velocity");
        grid->Revert();
        grid->SetFormatBase(1);
        // With no attribute left to set limits, any text must pass.
        EXPECT_TRUE(grid->RowAt(2)->Validate("anything"));
        // The grid goes after the attribute, so its tear-down is also exercised with the attribute
        // already gone.
        grid.reset();
    }
}

// A row is told only once it is in a grid, but it lets go of a dying attribute in any state.
TEST_F(AttributeRowTest, UnplacedRowIgnoresMessagesAndForgetsADyingAttribute) {
    auto attribute = std::make_unique<ZRLongAttribute>(object.GetDevice(), 4);
    // This row is never added to a grid, so the name and hidden changes below reach it while it
    // has no cells to write to.
    auto row = std::make_unique<ZREditRow>(attribute.get(), nullptr);
    attribute->SetName("x");
    attribute->SetHidden(true);
    attribute.reset();
    EXPECT_EQ(row->GetAttribute(), nullptr);
}

// The row moves its observation with SetAttribute, so the old attribute keeps no pointer to it.
TEST_F(AttributeRowTest, SetAttributeRebuildsTheCellsAndMovesTheObservation) {
    auto first = Make<ZRLongAttribute>(object, 4);
    auto second = Make<ZRLongAttribute>(object, 4);
    // Value and units are set before the switch, so "7" and "mm" can only appear in the cells if
    // SetAttribute itself reads the new attribute.
    second->SetInternalValue(7);
    second->SetUnits("mm");
    auto* row = Add(new ZREditRow(first.get(), std::make_unique<ZRStaticHeader>("Pos")));
    Layout();
    // Called after Layout, with no second Layout, so the cells must be rewritten at once.
    row->SetAttribute(second.get());
    EXPECT_EQ(grid->Value(1, 2), "7");
    EXPECT_EQ(grid->Value(1, 3), "mm");
    first->SetInternalValue(3); // no longer shown
    EXPECT_EQ(grid->Value(1, 2), "7");
    second->SetInternalValue(8);
    EXPECT_EQ(grid->Value(1, 2), "8");
    // A null attribute hides the row and ends the last observation. Both attributes are locals
    // that die before the fixture's grid, so a leftover observer entry would show up here.
    row->SetAttribute(nullptr);
    EXPECT_EQ(grid->RowHeight(1), 0);
    EXPECT_TRUE(first->GetObservers().empty());
    EXPECT_TRUE(second->GetObservers().empty());
}

} // namespace unit_ZRAttributeRowTest

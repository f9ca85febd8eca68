/*
 * Checks that spin rows write to storage on each arrow click and follow their attribute's bounds,
 * scale and visibility. The fixture binds two attributes to storage keys 500 and 501 and shows
 * them as rows 1 and 2, with the value in column 2. Tests click or change the attribute, then
 * compare the cell and the stored value.
 */
#include "AttributeRowFixture.h"

#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRScale.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/ZRSpinRow.h"
#include "kitbase/ui/ZRValSpinEdit.h"

#include <QToolButton>

namespace unit_ZRSpinRowTest {

namespace CellAttribute = platform::ui::CellAttribute;

namespace {

// A scale whose factor and precision a test sets directly; setting them tells nobody, so Notify
// has to follow.
class TestScale : public ZRScale {
public:
    int GetPrecision() override { return precision; }
    bool GetScaleFactor(double& f) override {
        f = factor;
        return true;
    }
    double factor = 1;
    int precision = 0;
};

class SpinRowTest : public AttributeRowTest {
protected:
    SpinRowTest() {
        Bind(speed, 500, "Speed");
        Bind(accel, 501, "Accel");
        speed.SetInternalValue(9);
        Add(new ZRSpinRow(&speed, nullptr));
        Add(new ZRSpinRow(&accel, nullptr));
        Layout();
        // Drops the calls made while setting up, so the tests count their own writes from zero.
        storage.ResetCalls();
    }
    ZRLongAttribute speed{object.GetDevice(), 1};
    ZRLongAttribute accel{object.GetDevice(), 1};
};

} // namespace

// Starting from 9, one click up and two down store 10, 9 and 8: three writes.
TEST_F(SpinRowTest, EveryArrowClickWritesAtOnce) {
    EXPECT_EQ(grid->UserAttribute(1, 2, CellAttribute::SpinMinimum), "-128");
    EXPECT_EQ(grid->UserAttribute(1, 2, CellAttribute::SpinMaximum), "127");
    ClickButton(1, 0);
    EXPECT_EQ(Current(), std::make_pair(1, 2));
    EXPECT_EQ(storage.longs[Key(500)], 10);
    EXPECT_EQ(grid->Value(1, 2), "10");

    // The click above made the cell current, so its editor is there to search.
    auto* down = grid->ActiveEditor()->findChild<QToolButton*>("down");
    ASSERT_NE(down, nullptr);
    QTest::mouseClick(down, Qt::LeftButton);
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(storage.longs[Key(500)], 8);
    EXPECT_EQ(storage.Calls("WriteLong"), 3);

    // Leaving the cell writes nothing more: the value is already the attribute's.
    Key(Qt::Key_Tab);
    EXPECT_EQ(Current(), std::make_pair(2, 2));
    EXPECT_EQ(storage.Calls("WriteLong"), 3);
}

TEST_F(SpinRowTest, ScaleChangeGivesTheSpinEditNewBoundsWithoutALayout) {
    TestScale scale;
    speed.SetScaleObject(&scale);
    scale.factor = 10;
    scale.precision = 1;
    speed.SetIncrement(0.5);
    speed.SetPrecision(2);
    scale.Notify(ZRUpdate::ValueChanged);
    // Expected texts come from the attribute itself, so the cell must match it whatever the
    // scaling gives.
    EXPECT_EQ(grid->UserAttribute(1, 2, CellAttribute::SpinMinimum), speed.GetMinAsString());
    EXPECT_EQ(grid->UserAttribute(1, 2, CellAttribute::SpinMaximum), speed.GetMaxAsString());
    EXPECT_EQ(grid->UserAttribute(1, 2, ZRValSpinEdit::IncrementAttribute), speed.GetIncrAsString());
    EXPECT_EQ(grid->UserAttribute(1, 2, ZRValSpinEdit::PrecisionAttribute), "2");
    EXPECT_EQ(grid->Value(1, 2), speed.GetAsString());
    // The scale is local and the attribute outlives it, so it is detached first.
    speed.SetScaleObject(nullptr);
}

TEST_F(SpinRowTest, SpinRowsShareOneHeight) {
    grid->RowAt(1)->Show();
    grid->RowAt(2)->Show();
    EXPECT_EQ(grid->RowHeight(1), grid->RowHeight(2));
    EXPECT_GT(grid->RowHeight(1), grid->DefaultRowHeight());
    // A hidden attribute keeps its row at height 0 through a layout.
    accel.SetHidden(true);
    // A new layout must not give the hidden row its height back.
    grid->UpdateRows();
    EXPECT_EQ(grid->RowHeight(2), 0);
}

} // namespace unit_ZRSpinRowTest

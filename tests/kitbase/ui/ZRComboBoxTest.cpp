/*
 * Checks the drop-down that the control factory gives to an index text list, mostly inside a real
 * grid cell. The cell value is the index of an entry; keys open the list, move in it and then
 * either take or drop the highlighted entry.
 */
#include "support/ui/UiTestApp.h"

#include "kitbase/ui/CGridControlFactory.h"
#include "kitbase/ui/ZRComboBox.h"
#include "platform/ui/CellStyle.h"
#include "platform/ui/Grid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace unit_ZRComboBoxTest {

namespace {

class ComboBox : public testing::Test {
protected:
    ComboBox() {
        // The factory is set globally and must be in place before the grid needs a control. The
        // destructor resets it, because the factory dies with the fixture.
        platform::ui::SetControlFactory(&factory);
        grid.SetRowCount(2);
        grid.SetColCount(3);
        grid.SetControl(1, 2, platform::ui::CellControlId::IndexTextList);
        grid.SetChoiceList(1, 2, "Slow\nMedium\nFast\nUnexpected Value\n");
        grid.resize(400, 200);
    }
    ~ComboBox() override { platform::ui::SetControlFactory(nullptr); }

    // Failures here do not stop the test, and the result may be null, so callers assert on it.
    QComboBox* Drop() {
        EXPECT_TRUE(grid.SetCurrentCell(1, 2));
        QTest::keyClick(&grid, Qt::Key_F4);
        auto* combo = qobject_cast<QComboBox*>(grid.ActiveEditor());
        EXPECT_TRUE(combo && combo->view()->isVisible());
        return combo;
    }

    CGridControlFactory factory;
    platform::ui::Grid grid;
};

} // namespace

TEST_F(ComboBox, ThePlaceholderOfOptionListsIsNeverOffered) {
    ZRComboBox combo(20);
    platform::ui::CellStyle style;
    style.choices = "A\nUnexpected Value\nB\n";
    EXPECT_EQ(combo.Entries(style), (std::vector<std::string>{"A", "B"}));

    ASSERT_TRUE(ShowActive(grid));
    // Index 3 is the placeholder itself: it is shown as text but missing from the three entries.
    grid.SetValue(1, 2, "3"); // the stored value is none of the options
    QComboBox* box = Drop();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(grid.ControlText(), "Unexpected Value");
}

TEST_F(ComboBox, OpeningSelectsTheEntryOfTheValueAndEscapeTakesNothing) {
    ASSERT_TRUE(ShowActive(grid));
    grid.SetValue(1, 2, "2");
    QComboBox* box = Drop();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->view()->currentIndex().row(), 2);
    QTest::keyClick(box->view(), Qt::Key_Up);
    QTest::keyClick(box->view(), Qt::Key_Escape);
    EXPECT_FALSE(box->view()->isVisible());
    EXPECT_EQ(grid.ControlValue(), "2");

    // Tab takes the highlighted entry and moves on.
    QTest::keyClick(box, Qt::Key_F4);
    ASSERT_TRUE(box->view()->isVisible());
    // Escape dropped the earlier move, so the list opens at 2 again and one step up gives 1.
    QTest::keyClick(box->view(), Qt::Key_Up);
    QTest::keyClick(box->view(), Qt::Key_Tab);
    EXPECT_FALSE(box->view()->isVisible());
    EXPECT_EQ(grid.Value(1, 2), "1");
    EXPECT_TRUE(grid.IsCurrentCell(1, 3));
}

} // namespace unit_ZRComboBoxTest

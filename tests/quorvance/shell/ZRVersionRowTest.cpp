/*
 * Checks how a firmware version packed into a number is turned into text, then how a grid row
 * shows it. FormatVersion is tested on its own; the fixture then builds a grid on fake storage
 * with one version row. The row takes a new value into its cell on Refresh, not when the attribute
 * changes.
 */
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"
#include "support/model/TestObjects.h"
#include "support/ui/UiTestApp.h"

#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/ui/CGridControlFactory.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "platform/ui/CellControl.h"
#include "quorvance/shell/ZRVersionRow.h"

#include <gtest/gtest.h>

#include <memory>

namespace unit_ZRVersionRowTest {

// 258.9 is cut to 258 = 0x0102, which gives "0.1.2"; -1 has all bits set, so its three low bytes
// read 255.
TEST(ZRVersionRow, ShowsTheThreeLowBytesOfTheTruncatedValue) {
    struct {
        double value;
        const char* text;
    } cases[] = {
        {0x00010203, "1.2.3"}, {10 * 65536.0, "10.0.0"}, {0x7F010203, "1.2.3"}, // the top byte is not shown
        {258.9, "0.1.2"},                                                       // truncated, not rounded
        {-1.0, "255.255.255"}, {1e12, "255.255.255"}, // beyond 32 bits: pinned, never undefined
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRVersionRow::FormatVersion(c.value), c.text) << c.value;
}

namespace {
class ZRVersionRowGrid : public testing::Test {
protected:
    ZRVersionRowGrid() {
        TestApp();
        object.SetDevice(&device);
        object.SetInstance(1);
        version.SetObject(&object);
        version.Define(129);
        version.SetName("Firmware Version");
        // The key is class, instance and attribute number, matching SetInstance(1) and Define(129)
        // above; the value reads as 2.1.3.
        storage.longs[{object.GetClass(), 1, 129}] = 0x00020103;
        // In place before the grid is created, and taken away again only after the grid is gone.
        platform::ui::SetControlFactory(&factory);
        grid = std::make_unique<ZRPropertiesGrid>();
        grid->SetOffLine(true);
        grid->OnInitialUpdate();
        row = new ZRVersionRow(&version, nullptr);
        // The grid's row list takes ownership; row is kept as a plain pointer for the tests and is
        // valid until the grid is reset.
        grid->GetRows().emplace_back(row);
        grid->UpdateRows();
    }
    ~ZRVersionRowGrid() override {
        // The grid goes first, while the factory, the attribute and the storage it relies on still
        // exist.
        grid.reset();
        platform::ui::SetControlFactory(nullptr);
    }

    FakeStorage storage;
    TestDevice device{&storage, true};
    TestObject object;
    ZRLongAttribute version{object.GetDevice(), 4};
    CGridControlFactory factory;
    std::unique_ptr<ZRPropertiesGrid> grid;
    ZRVersionRow* row = nullptr;
};
} // namespace

TEST_F(ZRVersionRowGrid, ReadOnlyTextThatFollowsTheValueOnRefreshOnly) {
    int r = row->GetRow();
    ASSERT_GT(r, 0);
    EXPECT_EQ(grid->GetControl(r, 2), platform::ui::CellControlId::Static);
    EXPECT_TRUE(grid->IsReadOnly(r, 2));

    // Nothing has set the attribute so far, so the 2.1.3 shown can only come from storage.
    row->Refresh(false);
    EXPECT_EQ(grid->Value(r, 2), "2.1.3");

    // A change message alone leaves the shown version as it was.
    version.SetValue(0x00030000);
    EXPECT_EQ(grid->Value(r, 2), "2.1.3");
    // Storage is brought in line with the attribute, so Refresh finds 3.0.0 in either place.
    storage.longs[{object.GetClass(), 1, 129}] = 0x00030000;
    row->Refresh(true);
    EXPECT_EQ(grid->Value(r, 2), "3.0.0");
}

} // namespace unit_ZRVersionRowTest

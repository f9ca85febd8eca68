/*
 * Checks how a command row passes button input to its owner. A recording owner logs each call as
 * text, so the test can compare kind, id, extra value and order in one go.
 */
#include "support/model/TestObjects.h"
#include "support/ui/UiTestApp.h"

#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "platform/ui/CellStyle.h"

#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace unit_ZRCommandRowTest {

namespace {

class CommandLog : public ZRNodeMgr {
public:
    // Only the object is supplied. The overrides below record the calls and run no command.
    explicit CommandLog(ZRObject* object) : ZRNodeMgr(nullptr, object, nullptr) {}
    void Initialize() override {}
    void DoCommand(unsigned int id) override { calls.push_back("DoCommand " + std::to_string(id)); }
    void DoCommand2(unsigned int id, unsigned int extra) override {
        calls.push_back("DoCommand2 " + std::to_string(id) + " " + std::to_string(extra));
    }
    std::vector<std::string> calls;
};

} // namespace

TEST(ZRCommandRow, AButtonClickRunsTheCommandAndPressAndReleaseSendZeroAndOne) {
    TestObject object;
    // Declared before the grid so that it outlives the rows pointing to it.
    CommandLog owner(&object);
    ZRPropertiesGrid grid;
    grid.SetOffLine(true);
    grid.OnInitialUpdate();
    auto* row = new ZRCommandRow("Reset Drive", 42501, &owner);
    grid.GetRows().emplace_back(row);
    grid.GetRows().emplace_back(new ZRCommandRow("Orphan", 7, nullptr));
    grid.UpdateRows();
    EXPECT_EQ(grid.GetControl(1, 1), platform::ui::CellControlId::PushButton);
    EXPECT_EQ(grid.Value(1, 1), "Reset Drive");
    EXPECT_EQ(row->GetCommand(), 42501u);

    grid.resize(400, 200);
    ASSERT_TRUE(ShowActive(grid));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(1, 1).center());
    // Press and release are called on the row directly. The mouse click before them logged only
    // DoCommand, so the two DoCommand2 entries come from these calls, with 0 for press and 1 for
    // release.
    row->OnLButtonDown(1);
    row->OnLButtonUp(1);
    EXPECT_EQ(owner.calls,
              (std::vector<std::string>{"DoCommand 42501", "DoCommand2 42501 0", "DoCommand2 42501 1"}));

    // Without an owner a click does nothing.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(2, 1).center());
    // The count is still three, so the click on the orphan row reached no owner.
    EXPECT_EQ(owner.calls.size(), 3u);
}

} // namespace unit_ZRCommandRowTest

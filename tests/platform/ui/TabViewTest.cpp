/*
 * Checks a tabbed container by calling it directly and watching what it reports back. A small
 * subclass records the page indexes it is told of and can be made to throw, so one test follows
 * page changes and a failing handler together. The pages belong to the tests throughout, which
 * lets them check what becomes of a page when the view, or the page itself, goes first.
 */
#include "support/ui/UiTestApp.h"

#include "platform/ui/Guard.h"
#include "platform/ui/TabView.h"

#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace unit_TabViewTest {

using namespace platform::ui;

namespace {

class Tabs : public TabView {
public:
    std::vector<int> changes;
    bool fail = false;

protected:
    void OnPageChanged(int index) override {
        changes.push_back(index);
        // The index is recorded before the throw, so a failed call still shows in changes.
        if (fail)
            throw std::runtime_error("page failed");
    }
};

TEST(TabView, PagesByIndexAndPageChanges) {
    TestApp();
    // Declared before the view, which hands its pages back instead of deleting them.
    auto first = std::make_unique<QLabel>("one");
    auto second = std::make_unique<QLabel>("two");
    Tabs tabs;
    EXPECT_EQ(tabs.AddPage(first.get(), "Parameters"), 0);
    EXPECT_EQ(tabs.AddPage(second.get(), "Caf\xE9"), 1);
    EXPECT_EQ(tabs.PageCount(), 2);
    EXPECT_EQ(tabs.Page(1), second.get());
    EXPECT_EQ(tabs.PageLabel(1), "Caf\xE9");
    EXPECT_EQ(tabs.CurrentPage(), 0);

    EXPECT_TRUE(tabs.SetCurrentPage(1));
    EXPECT_FALSE(tabs.SetCurrentPage(2));
    EXPECT_FALSE(tabs.SetCurrentPage(-1));
    EXPECT_EQ(tabs.CurrentPage(), 1);

    // A failing handler is reported, and the switch still happens.
    std::vector<std::string> reports;
    ExceptionReporter previous =
        SetExceptionReporter([&](const std::string& where, std::exception_ptr) { reports.push_back(where); });
    tabs.fail = true;
    tabs.SetCurrentPage(0);
    // The reporter holds the local reports by reference, so the earlier one must be back before
    // the test returns.
    SetExceptionReporter(previous);
    EXPECT_EQ(tabs.CurrentPage(), 0);
    EXPECT_EQ(reports, (std::vector<std::string>{"OnPageChanged"}));
    // The leading 0 comes from adding the first page, which became current at once; the refused 2
    // and -1 add nothing.
    EXPECT_EQ(tabs.changes, (std::vector<int>{0, 1, 0}));
}

TEST(TabView, TabFontAndPagesThatOutliveTheView) {
    TestApp();
    auto page = std::make_unique<QLabel>("kept");
    QPointer<QLabel> dropped = new QLabel("dropped");
    {
        Tabs tabs;
        tabs.AddPage(page.get(), "Kept");
        tabs.AddPage(dropped, "Dropped");
        EXPECT_TRUE(tabs.SetTabFont(80, "Sans Serif"));
        // The size is given in tenths of a point: 80 gives 8.0.
        EXPECT_EQ(tabs.tabBar()->font().pointSizeF(), 8.0);
        EXPECT_FALSE(tabs.SetTabFont(0, "Sans Serif"));
        EXPECT_FALSE(tabs.SetTabFont(80, ""));
        EXPECT_EQ(tabs.tabBar()->font().pointSizeF(), 8.0);
        delete dropped.data(); // a page deleted first leaves its tab
        EXPECT_EQ(tabs.PageCount(), 1);
    }
    // The maker still owns the page: it was handed back, not deleted.
    EXPECT_EQ(page->parent(), nullptr);
    EXPECT_FALSE(page->isVisible());
}

} // namespace

} // namespace unit_TabViewTest

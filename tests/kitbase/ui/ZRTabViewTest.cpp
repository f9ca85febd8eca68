/*
 * Checks how a tab view lays out its pages, numbers its tab windows and closes its frame, and how
 * a tab button passes on the focus. Open adds two pages to a view in a frame; the tab window is
 * laid out by the frame's initial update, which the tests send themselves. The pages belong to the
 * fixture and must survive the view.
 */
#include "support/model/ReasonRecorder.h"
#include "support/ui/UiTestApp.h"

#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRTabButton.h"
#include "kitbase/ui/ZRTabView.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/TabView.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace unit_ZRTabViewTest {

namespace {

class ZRTabViewTest : public testing::Test {
protected:
    void SetUp() override {
        main.resize(900, 700);
        ASSERT_TRUE(ShowActive(main));
    }
    // A tab view in a frame, with pages of 200 x 100 and 150 x 140.
    ZRTabView* Open() {
        auto* frame = new CSizableChildFrame;
        auto* view = new ZRTabView;
        frame->SetView(view);
        main.AddChildFrame(frame);
        frame->showNormal();
        first->resize(200, 100);
        second->resize(150, 140);
        // Pages have to be added before the initial update; one added after it gets no tab.
        view->AddTab(first.get(), "Limits");
        view->AddTab(second.get(), "Gains");
        return view;
    }

    platform::ui::MainWindow main;
    // Owned here, so the view must let go of the pages before it dies, or they would be deleted
    // twice.
    std::unique_ptr<QWidget> first = std::make_unique<QWidget>();
    std::unique_ptr<QWidget> second = std::make_unique<QWidget>();
};

TEST_F(ZRTabViewTest, InitialUpdateLaysOutThePagesUnderTabsWithACloseButton) {
    ZRTabView* view = Open();
    // The largest width and the largest height, taken separately: 200 from the first page, 140
    // from the second.
    EXPECT_EQ(view->GetPageRect(), QRect(0, 0, 200, 140));
    auto* frame = platform::ui::ChildFrame::FrameOf(view);
    frame->SendInitialUpdate();

    EXPECT_EQ(frame->size(), QSize(220, 235));
    platform::ui::TabView* tabs = view->GetTabWindow();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->geometry(), QRect(0, 0, 210, 170));
    ASSERT_EQ(tabs->PageCount(), 2);
    EXPECT_EQ(tabs->Page(1), second.get());
    EXPECT_EQ(tabs->PageLabel(0), "Limits");
    EXPECT_EQ(tabs->CurrentPage(), 0);
    EXPECT_EQ(tabs->tabBar()->font().pointSizeF(), 8.0);
    // Starts 5 below the tabs, which end at 170, and its right edge at 150 + 57 = 207 stays within
    // their width of 210.
    EXPECT_EQ(view->GetCloseButton()->geometry(), QRect(150, 175, 57, 25));

    // A page added now is not shown.
    QWidget late;
    view->AddTab(&late, "Late");
    EXPECT_EQ(tabs->PageCount(), 2);

    // A font that cannot be made leaves the font as it was.
    EXPECT_FALSE(view->SetTabFont(0, "Sans"));
    EXPECT_EQ(tabs->tabBar()->font().pointSizeF(), 8.0);
}

TEST_F(ZRTabViewTest, TabWindowsGetConsecutiveIds) {
    ZRTabView* a = Open();
    platform::ui::ChildFrame::FrameOf(a)->SendInitialUpdate();
    ZRTabView* b = Open();
    platform::ui::ChildFrame::FrameOf(b)->SendInitialUpdate();
    // Ids are compared with each other and not with fixed numbers, as the counter is static and
    // other tests move it on.
    EXPECT_EQ(b->GetTabWindowId(), a->GetTabWindowId() + 1);
    EXPECT_EQ(ZRTabView::m_ID, b->GetTabWindowId() + 1);
}

TEST_F(ZRTabViewTest, CloseClosesTheFrameAndThePagesOutliveTheView) {
    ZRTabView* view = Open();
    auto* frame = platform::ui::ChildFrame::FrameOf(view);
    frame->SendInitialUpdate();
    ReasonRecorder observer(*view);
    // Becomes null when the frame is destroyed.
    QPointer<QWidget> alive(frame);

    QTest::mouseClick(view->GetCloseButton(), Qt::LeftButton);
    // Closing only schedules the deletion, so it is carried out here before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    EXPECT_EQ(observer.Count(3), 1);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->parent(), nullptr);
}

TEST(ZRTabButton, HandsTheFocusToItsTargetOrKeepsIt) {
    platform::ui::MainWindow main;
    auto* frame = new CSizableChildFrame;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* button = new ZRTabButton(page);
    auto* other = new QLineEdit(page);
    auto* target = new QLineEdit(page);
    layout->addWidget(button);
    layout->addWidget(other);
    layout->addWidget(target);
    frame->SetView(page);
    main.AddChildFrame(frame);
    ASSERT_TRUE(ShowActive(main));

    button->setFocus();
    EXPECT_TRUE(button->hasFocus());
    button->SetTarget(target);
    // Moves the focus away first, because setFocus on a widget that already has it sends no new
    // focus event.
    other->setFocus();
    button->setFocus();
    EXPECT_TRUE(target->hasFocus());
}

} // namespace

} // namespace unit_ZRTabViewTest

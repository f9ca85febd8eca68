#include "support/ui/UiTestApp.h"

#include "platform/ui/ChildFrame.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace unit_ChildFrameTest {

using namespace platform::ui;

namespace {

std::vector<std::string> g_log;

// A target that handles the ids it is given and logs them under its name.
struct Handles {
    std::string name;
    std::vector<unsigned> ids;
    bool Has(unsigned id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
    // False for an id it does not have, with nothing logged, so the command can go on to another
    // target.
    bool Run(unsigned id) {
        if (!Has(id))
            return false;
        g_log.push_back(name + " " + std::to_string(id));
        return true;
    }
};

// Built on QLineEdit because it can take the keyboard focus. The optional parent allows one view
// inside another.
class TestView : public QLineEdit, public View {
public:
    TestView(std::string name, std::vector<unsigned> ids, QWidget* parent = nullptr)
        : QLineEdit(parent), m_handles{std::move(name), std::move(ids)} {}
    bool OnCommand(unsigned id) override { return m_handles.Run(id); }
    bool HasCommand(unsigned id) const override { return m_handles.Has(id); }
    void OnInitialUpdate() override { g_log.push_back("init " + m_handles.name); }
    void OnActivateView(bool activate, View*, View*) override {
        g_log.push_back((activate ? "view on " : "view off ") + m_handles.name);
    }
    void OnActivateFrame(bool active, ChildFrame*) override {
        g_log.push_back((active ? "frame on " : "frame off ") + m_handles.name);
    }
    void OnCloseFrame() override { g_log.push_back("closed " + m_handles.name); }

private:
    Handles m_handles;
};

// Used as a frame's owner and also as an application-wide target. Both log under the name "owner",
// so only the id tells them apart.
class Owner : public CommandTarget {
public:
    explicit Owner(std::vector<unsigned> ids) : m_handles{"owner", std::move(ids)} {}
    bool OnCommand(unsigned id) override { return m_handles.Run(id); }
    bool HasCommand(unsigned id) const override { return m_handles.Has(id); }

private:
    Handles m_handles;
};

class Frame : public ChildFrame {
public:
    explicit Frame(std::string name) : m_handles{std::move(name), {20}} {}
    bool allowClose = true;
    // An id sent on to the owner although RoutedCommands does not list it.
    unsigned alwaysRouted = 0;
    // The frame's own id 20 is tried first; other ids take the normal route of ChildFrame.
    bool OnCommand(unsigned id) override { return m_handles.Run(id) || ChildFrame::OnCommand(id); }
    bool HasCommand(unsigned id) const override { return m_handles.Has(id); }
    bool RoutesToOwner(unsigned id) const override {
        return id == alwaysRouted || ChildFrame::RoutesToOwner(id);
    }

protected:
    // Logged before answering, so a refusal counts as a question too.
    bool CanClose() override {
        g_log.push_back("asked " + m_handles.name);
        return allowClose;
    }
    void OnFrameActivated(bool active) override {
        g_log.push_back((active ? "active " : "inactive ") + m_handles.name);
    }

private:
    Handles m_handles;
};

struct Fixture {
    MainWindow main;
    Fixture() {
        TestApp();
        g_log.clear();
        main.resize(800, 600);
    }
    // The frame gets its view before it joins the window. The returned pointer dangles once a
    // closed frame is deleted, so tests that look past that point hold a QPointer.
    Frame* Open(const std::string& name, QWidget* view) {
        auto* frame = new Frame(name);
        frame->SetView(view);
        main.AddChildFrame(frame);
        return frame;
    }
};

void DeleteClosed() {
    // Qt deletes such objects by a DeferredDelete event. Sending these events directly deletes
    // them now, without a running event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ChildFrame, ClosingAsksTheFrameAndARefusalKeepsItOpen) {
    Fixture f;
    ASSERT_TRUE(ShowActive(f.main));
    Frame* frame = f.Open("props", new TestView("view", {}));
    // Turns null when the frame is destroyed, so it can be tested after the deletion.
    QPointer<Frame> alive(frame);

    frame->allowClose = false;
    EXPECT_FALSE(frame->close());
    // Run after the refusal as well, to show that no deletion was left waiting.
    DeleteClosed();
    ASSERT_TRUE(alive);
    EXPECT_EQ(f.main.ChildFrames().size(), 1u);

    frame->allowClose = true;
    EXPECT_TRUE(frame->close());
    DeleteClosed();
    EXPECT_FALSE(alive);
    EXPECT_TRUE(f.main.ChildFrames().empty());

    // Destroy closes without asking, whatever the frame would answer.
    Frame* doomed = f.Open("doomed", new TestView("view", {}));
    QPointer<Frame> gone(doomed);
    doomed->allowClose = false;
    doomed->Destroy();
    DeleteClosed();
    EXPECT_FALSE(gone);
    std::vector<std::string> asked;
    std::copy_if(g_log.begin(), g_log.end(), std::back_inserter(asked),
                 [](const std::string& line) { return line.rfind("asked", 0) == 0; });
    // One question for the refused close and one for the accepted close; "doomed" was never asked.
    EXPECT_EQ(asked, (std::vector<std::string>{"asked props", "asked props"}));

    // An active frame deleted outright tells nobody of its end.
    Frame* last = f.Open("last", new TestView("view", {}));
    // Made active first, so the destructor has to deal with a frame that the window still treats
    // as current.
    last->ActivateFrame();
    delete last;
    EXPECT_TRUE(f.main.ChildFrames().empty());
}

TEST(ChildFrame, EveryViewHearsAnAcceptedCloseAtOnceAndARefusedOneNotAtAll) {
    Fixture f;
    ASSERT_TRUE(ShowActive(f.main));
    // Returns the "closed" lines and then empties the whole log, so each check sees only what came
    // since the one before. rfind with position 0 tests for a prefix.
    const auto closed = [] {
        std::vector<std::string> lines;
        std::copy_if(g_log.begin(), g_log.end(), std::back_inserter(lines),
                     [](const std::string& line) { return line.rfind("closed", 0) == 0; });
        g_log.clear();
        return lines;
    };
    auto* outer = new TestView("outer", {});
    // Owned by outer and nested inside it, so the frame has to search below its direct view to
    // reach it.
    new TestView("inner", {}, outer);
    Frame* frame = f.Open("props", outer);
    frame->allowClose = false;
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(closed().empty());
    // Heard before the frame and its views are deleted, whether the user closes or the program.
    frame->allowClose = true;
    EXPECT_TRUE(frame->close());
    // Checked before DeleteClosed: the views were told during close() itself, the outer before the
    // inner.
    EXPECT_EQ(closed(), (std::vector<std::string>{"closed outer", "closed inner"}));
    f.Open("doomed", new TestView("view", {}))->Destroy();
    EXPECT_EQ(closed(), std::vector<std::string>{"closed view"});
    DeleteClosed();
    EXPECT_TRUE(f.main.ChildFrames().empty());
}

TEST(ChildFrame, CommandsGoToTheViewTheFrameThenTheOwnerForItsIds) {
    Fixture f;
    ASSERT_TRUE(ShowActive(f.main));
    // The owner can handle 40, but the frame neither lists it nor always routes it, so 40 must get
    // nowhere.
    Owner owner({30, 40, 42500});
    Owner app({50});
    Frame* frame = f.Open("frame", new TestView("view", {10}));
    frame->SetOwner(&owner);
    frame->RoutedCommands() = {30};
    frame->alwaysRouted = 42500;
    frame->ActivateFrame();
    f.main.SetCommandTargets({&app});
    ASSERT_EQ(f.main.ActiveChildFrame(), frame);
    g_log.clear();

    const CommandRouter& router = f.main.Router();
    // 10 stops at the view, 20 at the frame, 30 is on the frame's list, 42500 passes through the
    // override, and 50 reaches the application target. 40 leaves no line.
    for (unsigned id : {10u, 20u, 30u, 40u, 42500u, 50u})
        router.Execute(id);
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"view 10", "frame 20", "owner 30", "owner 42500", "owner 50"}));
    EXPECT_TRUE(router.Query(30).enabled);
    EXPECT_FALSE(router.Query(40).enabled); // the owner has it, but the frame does not route it

    // A frame without an owner routes nothing further.
    frame->SetOwner(nullptr);
    EXPECT_FALSE(router.Query(30).enabled);
}

TEST(ChildFrame, ActivationReachesTheFrameAndItsActiveView) {
    Fixture f;
    ASSERT_TRUE(ShowActive(f.main));
    Frame* one = f.Open("one", new TestView("v1", {}));
    Frame* two = f.Open("two", new TestView("v2", {}));
    // Makes "one" active first, so activating "two" also has a frame to deactivate.
    one->ActivateFrame();
    g_log.clear();
    two->ActivateFrame();
    EXPECT_EQ(f.main.ActiveChildFrame(), two);
    // The old frame and its view hear first, then the new pair, and in each pair the frame comes
    // before its view.
    std::vector<std::string> expected = {"inactive one", "frame off v1", "active two", "frame on v2"};
    EXPECT_EQ(g_log, expected);
}

TEST(ChildFrame, InitialUpdateReachesEveryViewAndFocusPicksTheActiveOne) {
    Fixture f;
    ASSERT_TRUE(ShowActive(f.main));
    auto* outer = new TestView("outer", {});
    // A plain widget between the frame and its views. Adding the views to its layout makes them
    // its children, so they are deleted with it.
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    layout->addWidget(outer);
    auto* inner = new TestView("inner", {});
    layout->addWidget(inner);
    Frame* frame = f.Open("frame", form);
    EXPECT_EQ(frame->ActiveView(), static_cast<View*>(outer)); // the first view in the frame
    frame->ActivateFrame();
    g_log.clear();

    frame->SendInitialUpdate();
    EXPECT_EQ(g_log, (std::vector<std::string>{"init outer", "init inner"}));

    g_log.clear();
    EXPECT_FALSE(ActivateViewOfFocus(inner)); // it does not hold the focus yet
    inner->setFocus();
    // Focus may arrive only after the event loop has run, so this waits up to two seconds for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inner->hasFocus(); }, 2000));
    EXPECT_TRUE(ActivateViewOfFocus(inner));
    EXPECT_EQ(frame->ActiveView(), static_cast<View*>(inner));
    // Exactly one change is logged, with the old view switched off before the new one is switched
    // on.
    EXPECT_EQ(g_log, (std::vector<std::string>{"view off outer", "view on inner"}));
    EXPECT_EQ(ChildFrame::FrameOf(inner), frame);
}

TEST(ChildFrame, ShowStatesAndMinimumTrackingSize) {
    Fixture f;
    ASSERT_TRUE(ShowActive(f.main));
    Frame* frame = f.Open("frame", new TestView("view", {}));
    frame->ActivateFrame(ChildFrame::ShowMaximized);
    EXPECT_TRUE(frame->isMaximized());
    frame->ActivateFrame(ChildFrame::ShowMinimized);
    EXPECT_TRUE(frame->isMinimized());
    frame->ActivateFrame(ChildFrame::ShowRestore);
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_FALSE(frame->isMaximized());
    // ShowKeep activates the frame in the state it already has, here neither maximized nor
    // minimized.
    frame->ActivateFrame(ChildFrame::ShowKeep);
    EXPECT_FALSE(frame->isMaximized());

    // -1 leaves that dimension without a limit. The resize to 100 by 40 is then widened to 300,
    // while no minimum height is set.
    frame->SetMinTrackSize(300, -1);
    frame->resize(100, 40);
    EXPECT_EQ(frame->width(), 300);
    EXPECT_EQ(frame->MinTrackHeight(), -1);
    EXPECT_EQ(frame->minimumHeight(), 0); // the height stays free
}

// Views that lay themselves out give Qt no size of their own: Cascade keeps each window's size and
// Tile gives each its share, never a bare title bar.
TEST(ChildFrame, CascadeAndTileKeepTheWindowsOpenToTheirViews) {
    Fixture f;
    ASSERT_TRUE(ShowActive(f.main));
    std::vector<Frame*> frames;
    for (const char* name : {"one", "two", "three"}) {
        // A plain QWidget has no size hint, which makes it such a view.
        frames.push_back(f.Open(name, new QWidget));
        frames.back()->ActivateFrame(ChildFrame::ShowNormal);
        frames.back()->resize(320, 240);
    }
    QMdiArea* area = frames.front()->mdiArea();
    ASSERT_NE(area, nullptr);
    area->cascadeSubWindows();
    for (Frame* frame : frames)
        EXPECT_EQ(frame->size(), QSize(320, 240));
    area->tileSubWindows();
    // Three windows share the area, so even one above the other each would get a third of its
    // height.
    for (Frame* frame : frames)
        EXPECT_GE(frame->height(), area->viewport()->height() / 3);
}

// Windows opened in Workbook Mode were never shown on their own: turned off, it leaves each open to
// its view at a size of its own, and Cascade then keeps that size.
TEST(ChildFrame, WindowsOpenedInWorkbookModeOpenToTheirViewsWhenItIsTurnedOff) {
    Fixture f;
    ASSERT_TRUE(ShowActive(f.main));
    // Switched on before the frames are opened, so none of them gets a size of its own first.
    f.main.SetWorkbookMode(true);
    std::vector<Frame*> frames;
    for (const char* name : {"one", "two", "three"})
        frames.push_back(f.Open(name, new QWidget));
    // Lets the pending show and layout events run before the mode changes, and again after it.
    QCoreApplication::processEvents();
    f.main.SetWorkbookMode(false);
    QCoreApplication::processEvents();
    QMdiArea* area = frames.front()->mdiArea();
    // Run before and after the cascade. It measures the view inside the frame, since a frame
    // shrunk to its title bar would still count as not minimized.
    const auto open = [&] {
        for (Frame* frame : frames) {
            EXPECT_FALSE(frame->isMinimized());
            EXPECT_GT(frame->widget()->height(), area->viewport()->height() / 2);
        }
    };
    open();
    // Each title shows.
    EXPECT_NE(frames[0]->pos(), frames[1]->pos());
    // Neighbours differ in position, so no window lies exactly over the one opened before it.
    EXPECT_NE(frames[1]->pos(), frames[2]->pos());
    area->cascadeSubWindows();
    open();
}

} // namespace

} // namespace unit_ChildFrameTest

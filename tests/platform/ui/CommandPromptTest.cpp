/*
 * Checks that the prompt registered for a command reaches the user: in the status bar while a menu
 * item is highlighted or a tool bar button hovered, and as the button's tool tip. One string holds
 * both texts, the status text before the newline and the short tip after it. The Window helper
 * registers the table and builds a menu and a tool bar over the same command ids; tests then send
 * highlights or enter and leave events and read the status bar back.
 */
#include "support/ModalScript.h"
#include "support/ui/UiTestApp.h"

#include "platform/ui/AppWindow.h"
#include "platform/ui/Command.h"
#include "platform/ui/CommandPrompt.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Text.h"

#include <QEnterEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace unit_CommandPromptTest {

using namespace platform::ui;

namespace {

// The three cases: a prompt with both parts, one with a status text only, and an id that is never
// registered.
constexpr unsigned kWithTip = 61001;
constexpr unsigned kPlain = 61002;
constexpr unsigned kNone = 61003;
constexpr CommandPrompt kPrompts[] = {
    {kWithTip, "Disable all connected drives\nDisable All"},
    {kPlain, "Rescan the serial port for attached devices"},
};

std::string Status(MainWindow& window) {
    return FromQString(window.statusBar()->currentMessage());
}

// A window with a menu of the three commands and a tool bar of two.
struct Window {
    MainWindow main;
    QMenu* menu = nullptr;
    // The initializer uses main, so this member has to stay declared after it. main is also the
    // parent and deletes the bar.
    QToolBar* bar = new QToolBar("Bar", &main);
    Window() {
        TestApp();
        // Comes before any action is given its command id, so the texts are already known when the
        // menu and the buttons are built.
        RegisterPrompts(kPrompts);
        FillMenuBar(*main.menuBar(),
                    {{"&Tools", {{kWithTip, "&Disable All"}, {kPlain, "&Rescan"}, {kNone, "&Other"}}}});
        menu = main.menuBar()->actions().front()->menu();
        for (unsigned id : {kWithTip, kNone})
            SetCommandId(*bar->addAction(QStringLiteral("Button")), id);
        main.addToolBar(bar);
        main.statusBar();
        main.resize(600, 400);
    }
    // Null when no item in the menu has the id.
    QAction* Item(unsigned id) const {
        for (QAction* action : menu->actions())
            if (CommandId(*action) == id)
                return action;
        return nullptr;
    }
    // The index is the button's place in the bar: 0 has a prompt with a tip, 1 has no prompt. The
    // event goes straight to the button, so the real mouse pointer plays no part.
    void EnterButton(int index, QEvent::Type type = QEvent::Enter) {
        QWidget* button = bar->widgetForAction(bar->actions().at(index));
        if (type == QEvent::Enter) {
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QCoreApplication::sendEvent(button, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(button, &leave);
        }
    }
};

} // namespace

TEST(CommandPrompt, SplitsStatusTextFromToolTipAndRefusesASecondText) {
    RegisterPrompts(kPrompts);
    EXPECT_NO_THROW(RegisterPrompts(kPrompts)); // the same table again
    EXPECT_EQ(StatusText(kWithTip), "Disable all connected drives");
    EXPECT_EQ(ToolTipText(kWithTip), "Disable All");
    EXPECT_EQ(StatusText(kPlain), "Rescan the serial port for attached devices");
    EXPECT_EQ(ToolTipText(kPlain), "");
    EXPECT_EQ(StatusText(kNone), "");
    constexpr CommandPrompt other[] = {{kPlain, "Something else"}};
    EXPECT_THROW(RegisterPrompts(other), std::logic_error);
    // The refused table has not replaced the first text.
    EXPECT_EQ(StatusText(kPlain), "Rescan the serial port for attached devices");
}

TEST(CommandPrompt, HighlightedMenuItemShowsItsPromptInTheStatusBar) {
    Window w;
    ASSERT_TRUE(ShowActive(w.main));
    // Opens the menu through the menu bar, since the items are to be highlighted in a visible
    // menu.
    w.main.menuBar()->setActiveAction(w.menu->menuAction());
    ASSERT_TRUE(w.menu->isVisible());
    w.menu->setActiveAction(w.Item(kPlain));
    EXPECT_EQ(Status(w.main), "Rescan the serial port for attached devices");
    w.menu->setActiveAction(w.Item(kWithTip));
    EXPECT_EQ(Status(w.main), "Disable all connected drives");
    // An item without a prompt leaves the bar empty, not showing the last one.
    w.menu->setActiveAction(w.Item(kNone));
    EXPECT_EQ(Status(w.main), "");
    w.menu->close();
}

TEST(CommandPrompt, ToolBarButtonShowsThePromptWhileHoveredAndTheShortTextAsItsTip) {
    Window w;
    ASSERT_TRUE(ShowActive(w.main));
    EXPECT_EQ(FromQString(w.bar->widgetForAction(w.bar->actions().at(0))->toolTip()), "Disable All");
    // Without a short text the button's own text is its tip.
    EXPECT_EQ(FromQString(w.bar->widgetForAction(w.bar->actions().at(1))->toolTip()), "Button");
    w.EnterButton(0);
    EXPECT_EQ(Status(w.main), "Disable all connected drives");
    w.EnterButton(0, QEvent::Leave);
    // Leaving the button clears its prompt.
    EXPECT_EQ(Status(w.main), "");
}

TEST(CommandPrompt, PopupMenuWithoutParentShowsPromptsInTheMainWindow) {
    Window w;
    // The popup has no parent that leads to a window, so the prompts go to the one registered
    // here.
    SetMainWindow(&w.main);
    QMenu popup;
    FillMenu(popup, {{kPlain, "Rescan"}});
    ModalScript script;
    std::string shown;
    // The script answers in place of a user while TrackPopupMenu is running, so the status bar is
    // read with the item still highlighted. Its 0 is also the result expected from that call.
    script.Expect(platform::core::ModalKind::PopupMenu, "", [&](platform::core::ModalRequest& request) {
        auto* menu = static_cast<QMenu*>(request.dialog);
        menu->actions().front()->hover();
        shown = Status(w.main);
        return 0;
    });
    EXPECT_EQ(TrackPopupMenu(popup, QPoint(5, 5)), 0u);
    EXPECT_EQ(shown, "Rescan the serial port for attached devices");
    // Unregistered before w is destroyed, so no pointer to a dead window stays behind for later
    // tests.
    SetMainWindow(nullptr);
}

} // namespace unit_CommandPromptTest

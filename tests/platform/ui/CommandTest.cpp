/*
 * Checks how command ids travel from menus to the targets that run them, and how the targets'
 * state answers travel back to the menu items. A CommandRouter gets its chain of targets from a
 * lambda; the targets record what they ran, and each test compares that record with the order it
 * expects. Target keeps one static record for all its objects, so the tests that read it clear it
 * first. The last tests open pop-up menus under a ModalScript, which must be told its answer
 * before the menu is tracked.
 */
#include "support/ui/UiTestApp.h"

#include "platform/ui/Command.h"
#include "platform/ui/HelpRequest.h"
#include "platform/ui/Menu.h"
#include "support/ModalScript.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace unit_CommandTest {

using namespace platform::ui;

namespace {

// The two id lists are independent: an id may have an update rule and no handler, as 57637 has in
// the menu test.
class Target : public CommandTarget {
public:
    Target(std::string name, std::vector<unsigned> handles, std::vector<unsigned> disables = {})
        : m_name(std::move(name)), m_handles(std::move(handles)), m_disables(std::move(disables)) {}
    bool OnCommand(unsigned id) override {
        if (!HasCommand(id))
            return false;
        // Name and id are joined, so "view10" tells both which target ran and which command.
        ran.push_back(m_name + std::to_string(id));
        return true;
    }
    // False means that this target has no rule for the id, and the state is left as it came.
    bool OnUpdateCommand(unsigned id, CommandState& state) override {
        if (std::find(m_disables.begin(), m_disables.end(), id) == m_disables.end())
            return false;
        state.enabled = false;
        // Checked as well, because a command nobody handles is disabled too: the mark shows that
        // this rule gave the answer.
        state.checked = true;
        return true;
    }
    bool HasCommand(unsigned id) const override {
        return std::find(m_handles.begin(), m_handles.end(), id) != m_handles.end();
    }
    static std::vector<std::string> ran;

private:
    std::string m_name;
    std::vector<unsigned> m_handles, m_disables;
};
std::vector<std::string> Target::ran;

TEST(Command, RouterAsksTheChainInOrder) {
    // Both targets handle 10, so a lone "view10" in the record shows that the first one to run a
    // command ends the search. 30 is refused by the view and goes on to the frame; 40 falls off
    // the end of the chain.
    Target view("view", {10, 20}, {20}), frame("frame", {10, 30});
    CommandRouter router([&] { return std::vector<CommandTarget*>{&view, &frame}; });
    Target::ran.clear();
    EXPECT_TRUE(router.Execute(10));
    EXPECT_TRUE(router.Execute(30));
    EXPECT_FALSE(router.Execute(40));
    EXPECT_EQ(Target::ran, (std::vector<std::string>{"view10", "frame30"}));

    EXPECT_TRUE(router.Query(30).enabled);  // a handler and no update: enabled
    EXPECT_FALSE(router.Query(40).enabled); // nobody handles it
    CommandState state = router.Query(20);  // the update decides
    EXPECT_FALSE(state.enabled);
    EXPECT_TRUE(state.checked);
}

// A target that declares its commands as a table, with a base class's table behind it.
class TableBase : public CommandTarget {
public:
    // Unlike Target's, this record belongs to the object, so it starts empty with each new target.
    std::vector<unsigned> ran;
    bool ready = false;

protected:
    // The table is a local static: it is built on the first call and keeps its address to the end
    // of the program, so a derived table can point to it.
    static const CommandTable& BaseTable() {
        using Row = CommandRow<TableBase>;
        static const CommandTable table{
            Row(10, [](TableBase& t) { t.ran.push_back(10); }),
            Row(
                20, [](TableBase& t) { t.ran.push_back(20); }, kCommandDisabled),
        };
        return table;
    }
    const CommandTable* Commands() const override { return &BaseTable(); }
};

class TableTarget : public TableBase {
    // Reads the flag at each query, so a later change of ready shows without touching the table.
    void Ready(CommandState& state) const { state.enabled = ready; }
    // Takes the id because one method serves the whole range as well as 20.
    void Run(unsigned id) { ran.push_back(id); }

protected:
    const CommandTable* Commands() const override {
        using Row = CommandRow<TableTarget>;
        // Own rows come first and the base table stands behind them: 10 has no row here and is
        // found there. The range includes both ends, so 103 has a handler and 104 has none.
        static const CommandTable table{
            {Row(Row::Range{100, 103}, &TableTarget::Run, &TableTarget::Ready),
             Row(20, &TableTarget::Run), // a handler of its own; the base's rule still decides
             Row(30, nullptr, kCommandEnabled)},
            &BaseTable()};
        return &table;
    }
};

TEST(Command, OneTableAnswersRunUpdateAndHas) {
    TableTarget target;
    CommandRouter router([&] { return std::vector<CommandTarget*>{&target}; });
    struct Case {
        unsigned id;
        bool has;
        bool enabled;
    };
    // 30: an update rule that enables a command nothing runs is overruled: never enabled and silent.
    for (const Case& c : std::vector<Case>{{10, true, true},
                                           {20, true, false},
                                           {30, false, false},
                                           {40, false, false},
                                           {101, true, false}}) {
        EXPECT_EQ(target.HasCommand(c.id), c.has) << c.id;
        EXPECT_EQ(router.Query(c.id).enabled, c.enabled) << c.id;
        // Execute does not ask for the state: 20 and 101 are disabled here and still run. That is
        // why its result is compared with has and not with enabled.
        EXPECT_EQ(router.Execute(c.id), c.has) << c.id;
    }
    target.ready = true;
    EXPECT_TRUE(router.Query(103).enabled);
    EXPECT_FALSE(router.Execute(104));
    EXPECT_EQ(target.ran, (std::vector<unsigned>{10, 20, 101}));
}

TEST(Command, MenusFromTablesRouteTheirItems) {
    TestApp();
    RegisterMenu(251, {{"OffLineDB",
                        {{57637, "&Paste"},
                         MenuItem::Separator(),
                         {32774, "Insert &Project"},
                         {"&More", {{32780, "Save &As..."}}}}}});
    const std::vector<MenuItem>* table = FindMenu(251);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(FindMenu(999), nullptr);

    QMenu menu;
    // The front entry is "OffLineDB" itself; its items make four actions, as the separator and the
    // sub-menu count as one each.
    FillMenu(menu, table->front().items);
    ASSERT_EQ(menu.actions().size(), 4);
    EXPECT_TRUE(menu.actions()[1]->isSeparator());
    EXPECT_EQ(CommandId(*menu.actions()[2]), 32774u);
    QMenu* more = menu.actions()[3]->menu();
    ASSERT_NE(more, nullptr);

    Target app("app", {32774, 32780}, {57637});
    CommandRouter router([&] { return std::vector<CommandTarget*>{&app}; });
    // Only the outer menu is attached, yet the item inside "More" must reach the target too.
    router.Attach(menu);
    Target::ran.clear();
    more->actions()[0]->trigger();
    menu.actions()[2]->trigger();
    EXPECT_EQ(Target::ran, (std::vector<std::string>{"app32780", "app32774"}));
    menu.popup(QPoint(5, 5));
    // popup returns at once, so the test runs events until the rule for 57637 has disabled the
    // item.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu.actions()[0]->isEnabled(); }));
    EXPECT_TRUE(menu.actions()[0]->isChecked());
    EXPECT_TRUE(menu.actions()[2]->isEnabled());
    menu.close();
}

// A state that is costly to learn is learnt anew only for a menu that opens, once it is open: the
// drive's answer may take a while, and a box may come instead.
TEST(Command, AnOpeningMenuAsksForItsStatesAsOpening) {
    TestApp();
    struct Asked : CommandTarget {
        bool OnUpdateCommand(unsigned, CommandState& state) override {
            openings.push_back(state.opening);
            shown.push_back(menu->isVisible());
            return true;
        }
        bool HasCommand(unsigned id) const override { return id == 7; }
        std::vector<bool> openings, shown;
        QMenu* menu = nullptr;
    } target;
    CommandRouter router([&] { return std::vector<CommandTarget*>{&target}; });
    QMenu menu;
    // Must be set before the router asks anything, since OnUpdateCommand uses the pointer without
    // a null check.
    target.menu = &menu;
    QAction* item = menu.addAction("Item");
    SetCommandId(*item, 7);
    router.Attach(menu);
    // A direct update while the menu is still hidden gives the first false in both lists; the
    // popup gives the second entry, true in both.
    router.UpdateAction(*item);
    menu.popup(QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return target.openings.size() == 2; }));
    EXPECT_EQ(target.openings, (std::vector<bool>{false, true}));
    EXPECT_EQ(target.shown, (std::vector<bool>{false, true}));
    menu.close();
}

TEST(Command, SubMenusOfOneResourceKeepEachOther) {
    constexpr unsigned kShared = 9251;
    // Position 2 is filled first, so the table has to grow past the empty places. After 0 is
    // registered, 1 is still a separator and the size is 3.
    RegisterSubMenu(kShared, 2, {"Drive", {{32843, "Velocity"}}});
    RegisterSubMenu(kShared, 0, {"Root", {{32793, "Rescan"}}});
    const std::vector<MenuItem>* table = FindMenu(kShared);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->size(), 3u);
    EXPECT_EQ(table->at(0).text, "Root");
    EXPECT_TRUE(table->at(1).IsSeparator());
    EXPECT_EQ(table->at(2).items.front().id, 32843u);
    // The table pointer was fetched before this call and is read after it, so registering must
    // change the table in place. "Other" replaces the separator and does not push "Drive" from 2
    // to 3.
    RegisterSubMenu(kShared, 1, {"Other", {{1, "One"}}});
    EXPECT_EQ(table->at(2).text, "Drive");
    EXPECT_EQ(table->at(1).text, "Other");
}

} // namespace

TEST(PopupMenu, ScriptChoosesTheCommandAndSeesTheItems) {
    QMenu menu;
    platform::ui::FillMenu(menu, {{32782, "Properties..."}, {42501, "Locate"}});
    ModalScript script;
    script.ExpectMenu(42501);
    EXPECT_EQ(platform::ui::TrackPopupMenu(menu, QPoint(5, 5)), 42501u);
    EXPECT_NE(script.Seen().front().find("Locate"), std::string::npos);
}

// F1 on a pop-up's highlighted item asks help for its command and chooses nothing; on an item
// without a command (a sub-menu) the key is the menu's own.
TEST(PopupMenu, F1OnTheHighlightedItemOpensItsHelpAndChoosesNothing) {
    TestApp();
    std::vector<std::pair<unsigned long, unsigned>> asked;
    // The handler refers to the local list, so the previous one must be back before the test
    // returns.
    const HelpHandler previous =
        SetHelpHandler([&](unsigned long topic, unsigned command) { asked.emplace_back(topic, command); });
    QMenu menu;
    platform::ui::FillMenu(menu, {{32782, "Properties..."}, {"More", {{42501, "Locate"}}}});
    QMenu* sub = menu.actions().at(1)->menu();
    const auto pressF1 = [](QMenu& on, QAction* item) {
        on.setActiveAction(item);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and the menu needs no focus.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(&on, &key);
    };
    const struct {
        QMenu* on;
        QAction* item;
        std::vector<std::pair<unsigned long, unsigned>> expected;
    } cases[] = {
        {&menu, menu.actions().at(0), {{32782, HELP_CONTEXT}}},
        {sub, sub->actions().at(0), {{42501, HELP_CONTEXT}}},
        {&menu, menu.actions().at(1), {}},
    };
    for (const auto& c : cases) {
        asked.clear();
        ModalScript script;
        // Returning 0 chooses no command, so TrackPopupMenu gives 0 and only the help request can
        // leave a trace.
        script.Expect(platform::core::ModalKind::PopupMenu, "", [&](platform::core::ModalRequest&) {
            pressF1(*c.on, c.item);
            return 0;
        });
        EXPECT_EQ(platform::ui::TrackPopupMenu(menu, QPoint(5, 5)), 0u);
        EXPECT_EQ(asked, c.expected) << c.item->text().toStdString();
    }
    SetHelpHandler(previous);
}

} // namespace unit_CommandTest

/*
 * Checks command prompts from two sides. The first test scans the source text for id declarations
 * and CommandPrompt tables, then verifies that each row found names a declared id, that no id
 * number is prompted twice and that each table is registered. The second starts the real frame,
 * highlights menu items and sends hover events to toolbar buttons, and reads the status bar after
 * each step. The scan covers the tables as a whole, while the running frame shows for a few
 * commands that a prompt reaches the user.
 */
#include "FrameFixture.h"

#include "kitbase/ui/KitbaseIds.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Text.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "support/ui/UiTestApp.h"

#include <QEnterEvent>
#include <QStatusBar>
#include <QToolBar>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace unit_CommandPromptsTest {

namespace {

namespace fs = std::filesystem;
using platform::ui::FromQString;

// Returns the file as one string because a prompt table spans several lines. A file that cannot be
// opened gives empty text, just as an empty file does.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sources of the layers and families that declare command ids.
std::vector<fs::path> Sources() {
    // Both headers and .cpp files are needed, since declarations, tables and the registering calls
    // are looked for in the same joined text.
    std::vector<fs::path> files;
    for (const char* folder : {"platform/ui", "kitbase/ui", "quorvance"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(QV_SOURCE_DIR) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
                files.push_back(entry.path());
        }
    return files;
}

TEST(CommandPrompts, EachTableNamesDeclaredIdsGivesAnIdOnePromptAndIsRegistered) {
    // The unsigned ids by name, an alias resolved through the name it copies.
    const std::regex declaration(R"(inline constexpr unsigned (\w+) = (\w+);)");
    // The rows are everything between the braces, across line breaks. No semicolon may occur among
    // them, not even inside a prompt, or the table is not matched.
    const std::regex table(R"(CommandPrompt (k\w+)\[\] = \{([^;]*)\};)");
    const std::regex row(R"(\{(\w+), ")");
    // Holds the right-hand side as written, either a number or the name of another constant. It is
    // resolved only after all files are read, because an alias may be met before the constant it
    // copies.
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> tables; // name -> its rows
    std::string everything;
    for (const fs::path& file : Sources()) {
        const std::string text = ReadAll(file);
        everything += text;
        for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it)
            values.emplace((*it)[1], (*it)[2]);
        for (std::sregex_iterator it(text.begin(), text.end(), table), end; it != end; ++it)
            tables.emplace((*it)[1], (*it)[2]);
    }
    // Follows aliases until the text is no longer a known name: with A = B and B = 0x10, A leads
    // to B, then to "0x10", which gives 16. The limit of four hops ends a circular chain. A text
    // that does not begin with a digit gives 0, which the caller treats as undeclared.
    const auto number = [&values](std::string name) {
        for (int hops = 0; hops < 4 && values.count(name); ++hops)
            name = values[name];
        return name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))
                   ? 0ul
                   : std::stoul(name, nullptr, 0);
    };
    EXPECT_GE(tables.size(), 3u);
    // Keyed by number and shared by all tables, so two names for the same number count as one id
    // prompted twice.
    std::map<unsigned long, std::string> prompted; // id -> the table and name that prompt it
    for (const auto& [name, rows] : tables) {
        // The call must appear in exactly this form, with the bare table name and no spaces inside
        // the parentheses.
        EXPECT_NE(everything.find("RegisterPrompts(" + name + ")"), std::string::npos)
            << name << " is not registered";
        for (std::sregex_iterator it(rows.begin(), rows.end(), row), end; it != end; ++it) {
            const std::string id = (*it)[1];
            const unsigned long value = number(id);
            EXPECT_NE(value, 0ul) << id << " in " << name << " is not a declared id";
            auto [k, isNew] = prompted.emplace(value, name + " " + id);
            EXPECT_TRUE(isNew) << value << " is prompted by " << k->second << " and " << name << " " << id;
        }
    }
}

class CommandPromptsTest : public FrameFixture {
protected:
    std::string Status() { return FromQString(Frame()->statusBar()->currentMessage()); }

    // Highlights the item as the user does, opening its menu from the menu bar.
    void Highlight(unsigned id) {
        // The ASSERT macros leave only this function, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well. Only items directly in a menu of the
        // bar are found; one inside a submenu ends in the failure below.
        QAction* item = MenuAction(id);
        ASSERT_NE(item, nullptr) << id;
        for (QAction* top : Frame()->menuBar()->actions())
            if (top->menu() && top->menu()->actions().contains(item)) {
                // Making the menu active on the bar opens it. The item is highlighted only after
                // that, because the status text is to come from an open menu, as it does for the
                // user.
                Frame()->menuBar()->setActiveAction(top);
                ASSERT_TRUE(top->menu()->isVisible());
                top->menu()->setActiveAction(item);
                return;
            }
        FAIL() << id << " is in no menu of the bar";
    }

    // Finds the button through the command id of its action, and gives null if the bar has no such
    // action. The bar itself must exist, as its pointer is used unchecked.
    QWidget* Button(int barId, unsigned id) {
        for (QAction* action : Frame()->GetToolBar(barId)->actions())
            if (platform::ui::CommandId(*action) == id)
                return Frame()->GetToolBar(barId)->widgetForAction(action);
        return nullptr;
    }
};

} // namespace

TEST_F(CommandPromptsTest, HighlightedMenuItemsAndHoveredButtonsShowTheirPromptsInTheStatusBar) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true));
    ASSERT_TRUE(ShowActive(*Frame()));
    // The order matters: the item without a prompt comes second, so its empty status proves that
    // the first item's text was removed and not merely that nothing was shown.
    const struct {
        unsigned id;
        const char* status;
    } items[] = {
        {ID_RESCAN, "Rescan the serial port for attached devices"},
        {ID_RESCAN_OPTIONS, ""}, // no prompt: the bar is cleared
    };
    for (const auto& item : items) {
        ASSERT_NO_FATAL_FAILURE(Highlight(item.id));
        EXPECT_EQ(Status(), item.status) << item.id;
    }
    // Disabled now (no drive on line, no node chosen), they cannot be highlighted; they carry their
    // prompts for when they are enabled.
    EXPECT_EQ(FromQString(MenuAction(ID_DISABLE_ALL)->statusTip()), "Disable all connected drives");
    EXPECT_EQ(FromQString(MenuAction(ID_PROPERTIES)->statusTip()), "Display the property editing window");
    // Ends the menu highlight before the buttons are tried, so that the status text read below
    // comes from the hovering.
    Frame()->menuBar()->setActiveAction(nullptr);

    // Status text and tooltip are checked separately, as the tip is a short label. ID_DISABLE_ALL,
    // which cannot be highlighted in its menu now, must still show its prompt when its button is
    // hovered.
    const struct {
        int bar;
        unsigned id;
        const char* status;
        const char* tip;
    } buttons[] = {
        {ID_BAR_ENABLE, ID_DISABLE_ALL, "Disable all connected drives", "Disable All"},
        {ID_BAR_ENABLE, ID_ENABLE_DRIVE, "Enable/Disable the current drive", "Enable"},
        // The program editor's commands.
        {ID_BAR_FILE, ID_LOCATE, "Locate the workspace item for the current window", "Locate"},
        {ID_BAR_PROGRAM, ID_BUILD, "Build current program", "Build"},
        {ID_BAR_EDIT, platform::ui::ids::ID_EDIT_CLEAR, "Erase the selection", "Erase"},
    };
    for (const auto& button : buttons) {
        QWidget* widget = Button(button.bar, button.id);
        ASSERT_NE(widget, nullptr) << button.id;
        EXPECT_EQ(FromQString(widget->toolTip()), button.tip);
        // The position lies just inside the button. sendEvent delivers at once, so the status bar
        // can be read on the next line without running the event loop.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(widget, &enter);
        EXPECT_EQ(Status(), button.status) << button.id;
        // Leaving must clear the bar, which also means that the next button starts from an empty
        // one and cannot pass on leftover text.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &leave);
        EXPECT_EQ(Status(), "") << button.id;
    }
}

} // namespace unit_CommandPromptsTest

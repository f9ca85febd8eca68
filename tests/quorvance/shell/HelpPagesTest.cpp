#include "FrameFixture.h"
#include "support/ModalScript.h"

#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Directories.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Command.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/HelpRequest.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRHelpTags.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace unit_HelpPagesTest {

namespace {

namespace fs = std::filesystem;

// The install directory the build made, before a fixture points the program at its own.
const fs::path& BuiltInstall() {
    static const fs::path built = platform::core::InstallDir();
    return built;
}

std::string Strip(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The page's title as the help test reads it: the first line that begins "<h3>" must close the
// heading on that line. "(none)" when the page has no such line or cannot be read.
std::string TitleOf(const fs::path& page) {
    std::ifstream in(page);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("<h3>"))
            continue;
        const auto end = line.find("</h3>");
        return end == std::string::npos ? "(none)" : Strip(line.substr(4, end - 4));
    }
    return "(none)";
}

// Tag -> page file of the alias list: the first line of the tag wins.
std::map<std::string, std::string> ReadAliases(const fs::path& file) {
    std::map<std::string, std::string> aliases;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (const auto equals = line.find('='); equals != std::string::npos)
            aliases.emplace(line.substr(0, equals), line.substr(equals + 1));
    return aliases;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(HelpTags, EveryRowHasItsAliasAndAPageWithItsTitleListedInTheContents) {
    const fs::path folder = BuiltInstall() / ZRHelpTags::kFolder;
    const auto aliases = ReadAliases(BuiltInstall() / "Databases" / ZRHelpTags::kAliasFile);
    const std::string contents = ReadText(folder / ZRHelpTags::kContentsPage);
    ASSERT_FALSE(contents.empty()) << folder;
    std::set<std::string> tags;
    for (const ZRHelpTag& row : ZRHelpTags::Table()) {
        const std::string tag = row.tag;
        EXPECT_TRUE(tag.starts_with("IDH_")) << tag;
        EXPECT_TRUE(tags.insert(tag).second) << tag << " twice";
        EXPECT_GE(row.topic, 200u) << tag;
        EXPECT_LE(row.topic, 61699u) << tag;
        const auto alias = aliases.find(tag);
        ASSERT_NE(alias, aliases.end()) << tag;
        EXPECT_EQ(alias->second, ZRHelpTags::PageFile(tag));
        EXPECT_EQ(TitleOf(folder / alias->second), row.title) << tag;
        EXPECT_NE(contents.find("href=\"" + alias->second + "\""), std::string::npos) << tag;
        EXPECT_GT(std::string(row.text).size(), 20u) << tag << ": say what it is for";
    }
}

// The words of a page as a reader sees them: its text without the markup, heading and contents link.
std::vector<std::string> WordsOf(const fs::path& page) {
    std::string text = ReadText(page);
    text = std::regex_replace(text, std::regex("<h3>[^<]*</h3>|<title>[^<]*</title>|<[^>]*>"), " ");
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        if (word != "Contents")
            words.push_back(word);
    return words;
}

// A command's page says what it does, what it asks and what it refuses: more than a line. The pages
// of the drives without usable firmware say so and name their command.
TEST(HelpTags, EveryCommandPageSaysWhatItDoesAndThePlaceholdersNameTheirCommand) {
    const fs::path folder = BuiltInstall() / ZRHelpTags::kFolder;
    int commands = 0;
    for (const ZRHelpTag& row : ZRHelpTags::Table()) {
        if (!std::string_view(row.tag).starts_with("IDH_CMD_"))
            continue;
        ++commands;
        EXPECT_GE(WordsOf(folder / ZRHelpTags::PageFile(row.tag)).size(), 15u) << row.tag;
    }
    EXPECT_GT(commands, 150);
    for (const char* tag : {"IDH_NODE_TARVIK_BROKEN", "IDH_NODE_FENWA_BROKEN", "IDH_NODE_MERRIXBROKEN"}) {
        const fs::path page = folder / ZRHelpTags::PageFile(tag);
        EXPECT_EQ(TitleOf(page).find("Not Answering"), std::string::npos) << tag;
        const std::string text = ReadText(page);
        EXPECT_NE(text.find("firmware is missing"), std::string::npos) << tag;
        EXPECT_NE(text.find("Upgrade Firmware..."), std::string::npos) << tag;
    }
    // A family's paragraph follows the general text of a command its drives share.
    const std::string reset = ReadText(folder / ZRHelpTags::PageFile("IDH_CMD_FACTORYRESET"));
    EXPECT_NE(reset.find("<h4>Tarvik drives</h4>"), std::string::npos);
    EXPECT_NE(reset.find("Reset EEPROM to Factory Settings"), std::string::npos);
}

// Every property page lists its sheet's rows; the monitor's rows are what its set-up chooses.
TEST(HelpTags, EveryPropertyPageListsItsRows) {
    const fs::path folder = BuiltInstall() / ZRHelpTags::kFolder;
    for (const ZRHelpTag& row : ZRHelpTags::Table()) {
        const std::string_view tag = row.tag;
        if (!tag.starts_with("IDH_PROPS_") || tag == "IDH_PROPS_MONITOR")
            continue;
        EXPECT_NE(ReadText(folder / ZRHelpTags::PageFile(row.tag)).find("<tr><td>"), std::string::npos)
            << row.tag;
    }
}

// The families register their own rows; the rows Fenwa and Zelna share come once, and the program's
// own come first.
TEST(HelpTags, EachTagHasOneRowAndTheProgramsOwnRowsComeFirst) {
    std::set<std::string> tags;
    for (const ZRHelpTag& row : ZRHelpTags::Table())
        EXPECT_TRUE(tags.insert(row.tag).second) << row.tag;
    const auto table = ZRHelpTags::Table();
    const auto shell = ZRHelpTags::ShellTags();
    ASSERT_GT(table.size(), shell.size());
    for (size_t i = 0; i < shell.size(); ++i)
        EXPECT_STREQ(table[i].tag, shell[i].tag);
    for (const char* shared : {"IDH_VIEW_FENWA_SETUPWIZARD", "IDH_CMD_SETUPWIZARD", "IDH_NODE_ZELNA_DRIVE",
                               "IDH_NODE_MERRIXDRIVE", "IDH_VIEW_TARVIK_PARCONVERSION"})
        EXPECT_TRUE(tags.count(shared)) << shared;
}

TEST(HelpTags, ATopicMapsToTheTagOfItsFirstRow) {
    const std::vector<std::pair<unsigned long, std::string>> cases = {
        {1008, "IDH_DEFAULT"},
        {1027, "IDH_NODE_JOG"},
        {1047, "IDH_PROPS_DIGITALINPUTS"},
        {1111, "IDH_COMMSETTINGS"},
        {1140, "IDH_NODE_OSCILLOSCOPE"},
        {1139, "IDH_PROPS_OSCILLOSCOPE"},
        {57607, "IDH_CMD_FILEPRINT"},
        {57665, "IDH_CMD_FILEEXIT"},
        {59393, "IDH_CMD_VIEWSTATUSBAR"},
        // Two rows each: only the first is ever found.
        {57606, "IDH_CMD_FILEPRINTSETUP"},
        {32855, "IDH_CMD_CLEARFAULT"},
        {4243, "(none)"},
        {0, "(none)"},
    };
    for (const auto& [topic, expected] : cases) {
        std::string tag = "(none)";
        EXPECT_EQ(ZRHelpTags::MapHelpId(topic, tag), expected != "(none)") << topic;
        EXPECT_EQ(tag, expected) << topic;
    }
    EXPECT_EQ(ZRHelpTags::PageFile("IDH_PROPS_DIGITALINPUTS"), "props_digitalinputs.htm");
}

// Every help topic declared in the program's sources with a number: topic constants and fields, the
// help ids of reports and message boxes, and topics passed as they are.
std::map<unsigned long, std::string> TopicsInTheSources() {
    const std::regex named(R"(\b(\w*[Hh]elp\w*)\s*=\s*(\d{3,5})\b)");
    const std::regex passed(R"(ShowHelp\((\d{3,5}),)");
    std::map<unsigned long, std::string> topics;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QV_SOURCE_DIR) / "quorvance")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp")
            continue;
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            const std::string where = entry.path().filename().string() + ":" + std::to_string(number);
            for (std::sregex_iterator m(line.begin(), line.end(), named), end; m != end; ++m)
                // Control ids of Help buttons are no topics.
                if (!(*m)[1].str().starts_with("IDC_"))
                    topics.emplace(std::stoul((*m)[2]), where + " " + (*m)[1].str());
            for (std::sregex_iterator m(line.begin(), line.end(), passed), end; m != end; ++m)
                topics.emplace(std::stoul((*m)[1]), where);
        }
    }
    return topics;
}

TEST(HelpTags, EveryTopicNamedInTheSourcesHasARow) {
    const auto topics = TopicsInTheSources();
    EXPECT_GT(topics.size(), 100u);
    for (const auto& [topic, where] : topics)
        EXPECT_NE(ZRHelpTags::Find(topic), nullptr) << topic << " (" << where << ")";
}

// Answers every dialog with OK and every message with OK: the inserts ask for a model and say
// that the drive was added.
class AgreeToAll : public platform::core::ModalHook {
public:
    AgreeToAll() : m_pPrevious(platform::core::SetModalHook(this)) {}
    ~AgreeToAll() override { platform::core::SetModalHook(m_pPrevious); }
    AgreeToAll(const AgreeToAll&) = delete;
    AgreeToAll& operator=(const AgreeToAll&) = delete;
    int Run(platform::core::ModalRequest& request) override {
        if (request.kind == platform::core::ModalKind::Dialog)
            return platform::ui::PressDialogButton(platform::core::IDOK)(request);
        return platform::core::IDOK;
    }

private:
    platform::core::ModalHook* m_pPrevious;
};

class HelpPages : public FrameFixture {
protected:
    void SetUp() override {
        BuiltInstall();
        FrameFixture::SetUp();
        // The build's install directory: its help pages, and what a program project reads.
        fs::copy(BuiltInstall(), Install(), fs::copy_options::recursive | fs::copy_options::skip_existing);
    }
    // A project with a program project and one drive of every family, each put in by its Insert item.
    void StartWithEveryFamily() {
        ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
        AgreeToAll agree;
        MenuAction(ID_INSERT_PROJECT)->trigger();
        for (const ZRMenuEntry& entry : ZRFamilyRegistry::Instance().MenuEntries(ZRFamilyMenu::Insert))
            MenuAction(entry.id)->trigger();
        ASSERT_EQ(App().GetOffLineRoot()->GetChildren().size(),
                  1 + ZRFamilyRegistry::Instance().MenuEntries(ZRFamilyMenu::Insert).size());
    }
    // Every node of both trees, roots included.
    std::vector<ZRNodeMgr*> AllNodes() {
        std::vector<ZRNodeMgr*> nodes;
        ZRWorkspaceView* view = App().GetWorkspaceView();
        std::vector<platform::ui::TreeItem> items = view->Children(nullptr);
        while (!items.empty()) {
            platform::ui::TreeItem item = items.back();
            items.pop_back();
            if (ZRNodeMgr* node = view->NodeOf(item))
                nodes.push_back(node);
            for (platform::ui::TreeItem child : view->Children(item))
                items.push_back(child);
        }
        return nodes;
    }
    std::string Label(ZRNodeMgr& node) { return App().GetWorkspaceView()->ItemText(node.GetNode()); }
    // The command items of the menu and its sub-menus, with their texts.
    static void CommandsOf(QMenu& menu, std::map<unsigned long, std::string>& commands) {
        for (QAction* action : menu.actions()) {
            if (QMenu* sub = action->menu())
                CommandsOf(*sub, commands);
            else if (unsigned id = platform::ui::CommandId(*action))
                commands.emplace(id, action->text().toStdString());
        }
    }
    QTextBrowser* HelpWindow() {
        auto browsers = Frame()->findChildren<QTextBrowser*>();
        return browsers.size() == 1 ? browsers[0] : nullptr;
    }
    // The item of the command in the menu or its sub-menus.
    static QAction* FindItem(QMenu& menu, unsigned long id) {
        for (QAction* action : menu.actions()) {
            if (QMenu* sub = action->menu()) {
                if (QAction* found = FindItem(*sub, id))
                    return found;
            } else if (platform::ui::CommandId(*action) == id) {
                return action;
            }
        }
        return nullptr;
    }
    QAction* F1() {
        for (QAction* action : Frame()->actions())
            if (action->shortcut() == QKeySequence(Qt::Key_F1))
                return action;
        return nullptr;
    }
};

// The topics the program sets at run time: each node's and its property sheet's, and each command
// of the menu bar and of the nodes' own menus (F1 on a menu item asks for its command).
TEST_F(HelpPages, EveryTopicOfTheNodesAndTheirMenusHasARow) {
    ASSERT_NO_FATAL_FAILURE(StartWithEveryFamily());
    std::map<unsigned long, std::string> topics;
    std::map<unsigned long, std::string> commands;
    for (QAction* top : Frame()->menuBar()->actions())
        if (top->menu())
            CommandsOf(*top->menu(), commands);
    const std::vector<ZRNodeMgr*> nodes = AllNodes();
    EXPECT_GT(nodes.size(), 40u);
    for (ZRNodeMgr* node : nodes) {
        const std::string label = Label(*node);
        topics.emplace(node->GetHelpTopic(), "node " + label);
        topics.emplace(node->GetPropsHelpTopic(), "properties of " + label);
        std::unique_ptr<QMenu> holder;
        if (QMenu* menu = node->CreateContextMenu(holder))
            CommandsOf(*menu, commands);
    }
    topics.erase(0);
    for (const auto& [id, text] : commands)
        topics.emplace(id, "command " + text);
    EXPECT_GT(topics.size(), 150u);
    for (const auto& [topic, what] : topics)
        EXPECT_NE(ZRHelpTags::Find(topic), nullptr) << topic << " " << what;
}

// F1 on a selected node opens its page; in its property window, the sheet's page.
TEST_F(HelpPages, F1OpensThePageOfWhatHasTheFocus) {
    ASSERT_NO_FATAL_FAILURE(StartWithEveryFamily());
    Frame()->show();
    Frame()->activateWindow();
    QAction* f1 = F1();
    ASSERT_NE(f1, nullptr);
    ZRWorkspaceView* view = App().GetWorkspaceView();
    ZRNodeMgr* jog = nullptr;
    for (ZRNodeMgr* node : AllNodes())
        if (node->GetHelpTopic() == 1027)
            jog = node;
    ASSERT_NE(jog, nullptr);
    view->SelectItem(jog->GetNode());
    view->setFocus();
    QCoreApplication::processEvents();
    f1->trigger();
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindow()->documentTitle().toStdString(), "Jog");
    EXPECT_TRUE(HelpWindow()->isVisible());

    // Its property window: the Help button and F1 there both open the sheet's page.
    jog->OnCommand(ID_PROPERTIES);
    QCoreApplication::processEvents();
    ASSERT_NE(Frame()->ActiveChildFrame(), nullptr);
    Frame()->ActiveChildFrame()->setFocus();
    HelpWindow()->clear();
    f1->trigger();
    EXPECT_EQ(HelpWindow()->documentTitle().toStdString(), "Jog Properties");
    QAbstractButton* help = nullptr;
    for (QAbstractButton* button : Frame()->ActiveChildFrame()->findChildren<QAbstractButton*>())
        if (button->text() == QStringLiteral("Help"))
            help = button;
    ASSERT_NE(help, nullptr);
    HelpWindow()->clear();
    help->click();
    EXPECT_EQ(HelpWindow()->documentTitle().toStdString(), "Jog Properties");
}

// F1 on any item of any node's pop-up menu that can be highlighted (a greyed item cannot), sub-menus
// included, opens that command's page and runs nothing: the menu closes without a choice.
TEST_F(HelpPages, F1OnEveryPopupItemOfEveryNodeOpensItsCommandsPage) {
    ASSERT_NO_FATAL_FAILURE(StartWithEveryFamily());
    Frame()->show();
    int highlighted = 0;
    for (ZRNodeMgr* node : AllNodes()) {
        std::map<unsigned long, std::string> commands;
        {
            std::unique_ptr<QMenu> holder;
            if (QMenu* menu = node->CreateContextMenu(holder))
                CommandsOf(*menu, commands);
        }
        for (const auto& [id, text] : commands) {
            bool active = false;
            ModalScript script;
            // id copied into the lambda: clang 14 refuses to capture a structured binding.
            script.Expect(platform::core::ModalKind::PopupMenu, "",
                          [&, id = id](platform::core::ModalRequest& request) {
                              QAction* item = FindItem(*static_cast<QMenu*>(request.dialog), id);
                              QMenu* on = item ? qobject_cast<QMenu*>(item->parent()) : nullptr;
                              if (!on)
                                  return 0;
                              on->setActiveAction(item);
                              active = on->activeAction() == item;
                              QKeyEvent key(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
                              QApplication::sendEvent(on, &key);
                              return 0;
                          });
            if (HelpWindow())
                HelpWindow()->clear();
            OpenContextMenu(node->GetNode());
            if (!active)
                continue;
            ++highlighted;
            const ZRHelpTag* row = ZRHelpTags::Find(id);
            ASSERT_NE(row, nullptr) << id;
            ASSERT_NE(HelpWindow(), nullptr) << Label(*node) << " " << text;
            EXPECT_EQ(HelpWindow()->documentTitle().toStdString(), row->title) << Label(*node) << " " << text;
        }
    }
    EXPECT_GT(highlighted, 100);
}

// F1 in the program's modal dialogs, typed wherever the focus is, opens each dialog's own page; so do
// F1 and the Help button of the name question that Drivers > Add... asks for a driver file whose
// name is too long for the drive.
TEST_F(HelpPages, F1InAModalDialogOpensItsOwnPage) {
    ASSERT_NO_FATAL_FAILURE(StartWithEveryFamily());
    Frame()->show();
    ZRNodeMgr* drive = nullptr;
    ZRNodeMgr* variables = nullptr;
    for (ZRNodeMgr* node : AllNodes()) {
        if (node->GetHelpTopic() == kHelpTopicMerrixDrive)
            drive = node;
        if (node->GetHelpTopic() == merrix::kHelpTopicVariables)
            variables = node;
    }
    ASSERT_NE(drive, nullptr);
    ASSERT_NE(variables, nullptr);
    const std::string driver = (Work() / "motionctl.exe").string();
    std::ofstream(driver) << "driver";

    std::vector<std::string> shown;
    auto page = [&](platform::ui::Dialog& dialog, const std::function<void()>& ask) {
        if (HelpWindow())
            HelpWindow()->clear();
        ask();
        shown.push_back(dialog.Title() + ": " +
                        (HelpWindow() ? HelpWindow()->documentTitle().toStdString() : "(no help)"));
    };
    auto f1 = [&](platform::ui::Dialog& dialog) {
        page(dialog, [&] {
            dialog.show();
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog)) << dialog.Title();
            // Wherever the focus is: a pop-up or the main window may have kept it.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : &dialog, Qt::Key_F1);
        });
    };
    using platform::core::IDCANCEL;
    using platform::core::ModalKind;
    using platform::ui::PressDialogButton;
    {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Drivers", PressDialogButton(1065, [&](platform::ui::Dialog& d) {
                          f1(d);
                          d.ClickButton(1063); // Add...
                      }));
        script.ExpectFile(ModalKind::OpenFile, driver);
        script.ExpectMessage("File name not valid.", platform::core::IDOK);
        script.Expect(ModalKind::Dialog, "File Properties",
                      PressDialogButton(IDCANCEL, [&](platform::ui::Dialog& d) {
                          f1(d);
                          page(d, [&] { d.ClickButton(static_cast<int>(platform::ui::ids::ID_HELP)); });
                      }));
        drive->OnCommand(ID_MERRIX_DRIVERS);
    }
    {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Insert Variable", PressDialogButton(IDCANCEL, f1));
        variables->OnCommand(ID_INSERT_VARIABLE);
    }
    {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Firmware Upgrade", PressDialogButton(IDCANCEL, f1));
        App().OnUpgradeFirmware();
    }
    {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "PC Communications Setup", PressDialogButton(IDCANCEL, f1));
        App().OnCommand(ID_SERIAL_PORT);
    }
    {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Rescan Options", PressDialogButton(IDCANCEL, f1));
        App().OnCommand(ID_RESCAN_OPTIONS);
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{
                  "Drivers: Drivers", "File Properties: File Name", "File Properties: File Name",
                  "Insert Variable: Insert Variable", "Firmware Upgrade: Upgrade Firmware",
                  "PC Communications Setup: Communications Settings", "Rescan Options: Rescan Options"}));
}

TEST_F(HelpPages, AMissingPageSaysSoAndTheContentsListThePages) {
    StartEmpty();
    // A topic with a row whose page is gone.
    fs::remove(Install() / ZRHelpTags::kFolder / ZRHelpTags::PageFile("IDH_NODE_JOG"));
    platform::ui::ShowHelp(1027, platform::ui::HELP_CONTEXT);
    auto browsers = App().GetMainWindow()->findChildren<QTextBrowser*>();
    ASSERT_EQ(browsers.size(), 1);
    EXPECT_EQ(browsers[0]->toPlainText().toStdString(), "There is no help page for topic 1027.");
    platform::ui::ShowHelp(0, platform::ui::HELP_CONTENTS);
    EXPECT_EQ(browsers[0]->documentTitle().toStdString(), "Contents");
    EXPECT_TRUE(browsers[0]->toPlainText().contains("Communications Settings"));
}

// The help test's project and list, as the build wrote them: every line names a node of the project
// whose topics lead, through their tags and the alias list, to pages with the line's titles.
TEST_F(HelpPages, TheHelpTestsListNamesNodesOfItsProjectWithTheirPagesTitles) {
    const fs::path databases = Install() / "Databases";
    fs::copy_file(databases / "Test_Help.qdb", Work() / "Test_Help.qdb");
    ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
    {
        // Each drive of the project is announced as it joins the workspace.
        AgreeToAll agree;
        ASSERT_TRUE(App().OpenProjectFile(WorkFile("Test_Help.qdb")));
    }
    const auto aliases = ReadAliases(databases / ZRHelpTags::kAliasFile);
    const fs::path folder = Install() / ZRHelpTags::kFolder;
    // The title of the page of a topic, or why there is none.
    const auto titleOf = [&](unsigned long topic) -> std::string {
        std::string tag;
        if (!ZRHelpTags::MapHelpId(topic, tag))
            return "(no tag)";
        const auto alias = aliases.find(tag);
        return alias == aliases.end() ? "(no alias)" : TitleOf(folder / alias->second);
    };
    std::ifstream list(databases / "Propertieshelp.txt");
    std::string line;
    int lines = 0, sheets = 0;
    while (std::getline(list, line)) {
        ++lines;
        const auto comma = line.find(',');
        ASSERT_NE(comma, std::string::npos) << line;
        const std::string path = line.substr(0, comma), rest = line.substr(comma + 1);
        const auto second = rest.find(',');
        const std::string branch = rest.substr(0, second);
        ZRNodeMgr* node = App().GetWorkspaceView()->GetNodeMgr(path);
        ASSERT_NE(node, nullptr) << path;
        EXPECT_EQ(titleOf(node->GetHelpTopic()), branch) << path;
        if (second != std::string::npos) {
            ++sheets;
            EXPECT_EQ(titleOf(node->GetPropsHelpTopic()), rest.substr(second + 1)) << path;
        }
    }
    EXPECT_GT(lines, 40);
    EXPECT_GT(sheets, 30);
}

// Not a check: the help window on a property sheet's page, for docs/screenshots (tools/screenshots).
// With QUORVANCE_SCREENSHOT naming a PNG file, under an X server.
TEST_F(HelpPages, ScreenshotOfAPropertySheetsPage) {
    const char* target = std::getenv("QUORVANCE_SCREENSHOT");
    if (!target || QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "set QUORVANCE_SCREENSHOT and run under an X server";
    ASSERT_NO_FATAL_FAILURE(StartWithEveryFamily());
    QScreen* screen = QGuiApplication::primaryScreen();
    Frame()->setGeometry(screen->geometry());
    Frame()->show();
    ZRNodeMgr* jog = nullptr;
    for (ZRNodeMgr* node : AllNodes())
        if (node->GetHelpTopic() == 1027)
            jog = node;
    ASSERT_NE(jog, nullptr);
    App().GetWorkspaceView()->SelectItem(jog->GetNode());
    jog->OnCommand(ID_PROPERTIES);
    QTest::qWait(500);
    ASSERT_NE(Frame()->ActiveChildFrame(), nullptr);
    Frame()->ActiveChildFrame()->setFocus();
    F1()->trigger();
    ASSERT_NE(HelpWindow(), nullptr);
    HelpWindow()->resize(720, 560);
    QTest::qWait(1500);
    EXPECT_TRUE(screen->grabWindow(0).save(QString::fromUtf8(target)));
}

} // namespace

} // namespace unit_HelpPagesTest

/*
 * Checks the monitor window: the rows it shows for a stored set-up, how set-ups are loaded, saved
 * and deleted, and its answers to harness messages. Most tests first open a window, because the
 * set-up path comes from it, then write a set-up file, store its name as the default and let
 * OnDisplayRows load it. Dialogs and message boxes are answered from a ModalScript, which has to
 * be filled before the call that opens them. The drive is off-line except in the one test of the
 * idle tick, which uses a fixture of its own.
 */
#include "ZRMonitorFixture.h"

#include "kitbase/model/ZRBaseCommand.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/ui/KitbaseIds.h"
#include "platform/core/Directories.h"

#include <QAbstractButton>
#include <QComboBox>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace unit_ZRMonitorViewTest {

using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using platform::core::ModalKind;
using platform::ui::Dialog;
using platform::ui::PressDialogButton;
using Names = std::vector<std::string>;

namespace {

// Uses format 1 and a single row, so a load that wrongly reset the format to 0 or changed the rows
// would show up.
constexpr const char* kGood = "MonitorFileVersion:1\nFormat:1\nAny*Motor*Speed\n";

// Execute expects to be asked to show errors, so a silent call from the button would fail the
// test. The count tells one run from several.
class CountingCommand : public ZRBaseCommand {
public:
    bool Execute(bool showErrors) override {
        EXPECT_TRUE(showErrors);
        ++runs;
        return true;
    }
    int runs = 0;
};

// Looks for the grid by address in the observer list of the program-wide idle controller.
bool ObservesIdle(ZRPropertiesGrid* grid) {
    const auto& list = ZRIdleController::Instance()->GetObservers();
    return std::find(list.begin(), list.end(), grid) != list.end();
}

using ZRMonitorViewTest = MonitorTest;

// The test framework builds a fixture without arguments, so being on-line needs a class of its own
// to pass the flag.
class ZRMonitorViewOnLineTest : public MonitorTest {
protected:
    ZRMonitorViewOnLineTest() : MonitorTest(true) {}
};

TEST_F(ZRMonitorViewTest, FirstStartWritesTheEmptyDefaultAndShowsNothing) {
    ZRMonitorView* view = Open();
    // Opening the window alone stores nothing; the default appears only once rows are displayed.
    EXPECT_EQ(StoredDefault(), "<none>");
    EXPECT_TRUE(view->OnCommand(ID_DISPLAY_ROWS));
    // The empty set-up is stored under the name "_", which the save dialog refuses as a name and
    // leaves out of its list.
    EXPECT_EQ(StoredDefault(), "_");
    EXPECT_TRUE(view->GetGrid()->GetRows().empty());
    EXPECT_EQ(view->GetGrid()->Value(0, 1), "Parameter");
    EXPECT_FALSE(ObservesIdle(view->GetGrid())); // an off-line drive is never re-read

    // The title follows the drive's name.
    EXPECT_EQ(view->GetTitle(), "Drive1 - Monitor");
    object.GetName().SetValue("Axis");
    // The title is asked for again with no other call in between, so it has to be built from the
    // current name.
    EXPECT_EQ(view->GetTitle(), "Axis - Monitor");

    // "Reset Peaks" is there only with a command, and runs it.
    QWidget* reset = view->Item(IDC_RESET_PEAKS);
    EXPECT_TRUE(reset->isHidden());
    CountingCommand command;
    view->SetResetPeaks(&command);
    EXPECT_FALSE(reset->isHidden());
    static_cast<QAbstractButton*>(reset)->click();
    EXPECT_EQ(command.runs, 1);
    // The command is a local, while the window lives until the fixture is destroyed, so the window
    // has to let go of it here.
    view->SetResetPeaks(nullptr);
    EXPECT_TRUE(reset->isHidden());
}

TEST_F(ZRMonitorViewTest, SetupsRoundTripAndLoadOnADriveOfAnotherName) {
    ZRMonitorView* view = Open();
    // Written on Windows for a drive of another name.
    WriteSetup("A", "MonitorFileVersion:1\r\nFormat:2\r\nOther*Motor*Current\r\nOther*Motor*Speed\r\n"
                    "Other*Loop*Inner*Peak\r\nOther*Loop*Gain\r\n");
    StoreDefault("A");
    view->OnDisplayRows();
    // Headers follow the order of the file, not of the tree: the Peak line stands before the Gain
    // line, so Inner comes before Loop. Four lines with two changes of group give seven rows.
    const Names shown{"[Motor]", "Current", "Speed", "[Inner]", "Peak", "[Loop]", "Gain"};
    EXPECT_EQ(Shown(*view), shown);
    // The number in the file has to reach both the combo box and the grid, which are separate
    // states.
    EXPECT_EQ(view->GetFormatCombo()->currentIndex(), 2);
    EXPECT_EQ(view->GetGrid()->GetFormatBase(), 2);
    EXPECT_EQ(view->GetFileName(), "A");
    EXPECT_EQ(view->GetTitle(), "Drive1 - Monitor [A] ");

    // The format combo sets the grid's format.
    ZRPropertiesGrid& grid = *view->GetGrid();
    // Row 1 is the Motor header, so row 2 is Current, whose value is 10. Format 2 shows it
    // differently and format 0 shows it as "10".
    EXPECT_NE(grid.Value(2, 2), "10");
    view->GetFormatCombo()->setCurrentIndex(0);
    // Changing the index from code does not emit activated in Qt, which is kept for a choice by
    // the user, so the signal is sent by hand.
    emit view->GetFormatCombo()->activated(0);
    EXPECT_EQ(grid.GetFormatBase(), 0);
    EXPECT_EQ(grid.Value(2, 2), "10");
    // Back to format 2, because the saved text below expects it.
    view->GetFormatCombo()->setCurrentIndex(2);
    emit view->GetFormatCombo()->activated(2);

    // The saved text differs from the loaded one in two ways: the drive's own name replaces
    // "Other", and lines end in a plain newline. Order and format are kept.
    const std::string saved = "MonitorFileVersion:1\nFormat:2\nDrive1*Motor*Current\nDrive1*Motor*Speed\n"
                              "Drive1*Loop*Inner*Peak\nDrive1*Loop*Gain\n";
    {
        ModalScript script;
        ExpectSave(script, "B");
        view->OnSave();
    }
    EXPECT_EQ(ReadSetup("B"), saved);
    EXPECT_EQ(view->GetFileName(), "B");
    EXPECT_EQ(view->GetTitle(), "Drive1 - Monitor [B] ");
    // The default box was not ticked, so saving as B changes the window's file name but not the
    // stored default.
    EXPECT_EQ(StoredDefault(), "A");

    // Read back in another window and written again: the same set-up.
    ZRMonitorView* other = Open();
    {
        ModalScript script;
        // Both answers are queued before OnLoad and are used in this order, the load dialog first.
        ExpectLoad(script, "B");
        ExpectSave(script, "C", true);
        other->OnLoad();
        EXPECT_EQ(Shown(*other), shown);
        EXPECT_EQ(other->GetFormatCombo()->currentIndex(), 2);
        other->OnSave();
    }
    EXPECT_EQ(ReadSetup("C"), saved);
    EXPECT_EQ(StoredDefault(), "C");
}

TEST_F(ZRMonitorViewTest, SetupNamesOutsideAsciiAreSavedListedAndLoadedUnderTheirOwnName) {
    ZRMonitorView* view = Open();
    // The literal is split because a hexadecimal escape takes in every hex digit that follows:
    // without the break, the "f" would become part of the escape.
    const std::string name = "Pr\xFC"
                             "fstand \x80"; // as typed, in the program's code page
    {
        ModalScript script;
        ExpectSave(script, name);
        view->OnSave();
    }
    // On disk the name is UTF-8: the byte FC becomes C3 BC, and 80 becomes E2 82 AC.
    EXPECT_TRUE(std::filesystem::exists(view->GetSetupDir() + "/Pr\xC3\xBC"
                                                              "fstand \xE2\x82\xAC.mnr"));
    ZRMonitorView* other = Open();
    {
        ModalScript script;
        ExpectLoad(script, "Pr\xC3\xBC"
                           "fstand \xE2\x82\xAC"); // as the list shows it
        other->OnLoad();
    }
    // The list shows UTF-8, but the window has to hand back the name in the code page, byte for
    // byte as it was typed.
    EXPECT_EQ(other->GetFileName(), name);
}

TEST_F(ZRMonitorViewTest, LinesThatNoLongerResolveAddNoRows) {
    ZRMonitorView* view = Open();
    // Only Speed and Gain resolve. The other lines name an attribute that is not there, a group
    // that is not there, nothing at all, a text without separators and a hidden attribute. They
    // are skipped one by one and the rest still loads, unlike a bad heading, which refuses the
    // whole file.
    WriteSetup("A", "MonitorFileVersion:1\nFormat:0\nX*Motor*Gone\nX*Motor*Speed\nX*Nowhere*Gain\n\n"
                    "X*Loop*Gain\nno star\nX*Motor*Secret\n");
    StoreDefault("A");
    view->OnDisplayRows();
    EXPECT_EQ(Shown(*view), (Names{"[Motor]", "Speed", "[Loop]", "Gain"}));
}

// Lines that alternate between two groups give every line a header row of its own. The file kept
// here once took half a minute to load: each header laid the whole grid out again.
TEST_F(ZRMonitorViewTest, AlternatingSetupLoadsWithoutLayingTheGridOutPerHeader) {
    ZRMonitorView* view = Open();
    std::ifstream in(std::string(QV_TEST_DATA) + "/monitor/alternating-2500.mnr", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    WriteSetup("Alternating", text.str());
    StoreDefault("Alternating");
    ZRPropertiesGrid& grid = *view->GetGrid();
    // The passes made so far are subtracted later, so only those caused by the load are counted.
    const int passes = grid.LayoutPasses();
    view->OnDisplayRows();

    // Each of the 2500 lines adds a header and a value row.
    ASSERT_EQ(grid.RowCount(), 5000);
    // Emptied and sized once.
    EXPECT_LE(grid.LayoutPasses() - passes, 2);
    const Names shown = Shown(*view);
    // The pattern repeats every four rows, so headers stand on the odd rows and values on the even
    // ones; the checks of covered cells below depend on that.
    EXPECT_EQ(Names(shown.begin(), shown.begin() + 6),
              (Names{"[Motor]", "Current", "[Inner]", "Peak", "[Motor]", "Current"}));
    EXPECT_EQ(shown.back(), "Peak");
    // Every header still spans its row, and no value cell is covered.
    for (int row : {1, 3, 2501, 4999}) {
        int top = 0, left = 0, bottom = 0, right = 0;
        grid.CoveredRange(row, 2, top, left, bottom, right);
        // A header is asked at column 2 and has to report the range from column 1 to 3 of its own
        // row. The value row below it reports just the cell that was asked for.
        EXPECT_EQ(std::vector<int>({top, left, bottom, right}), std::vector<int>({row, 1, row, 3})) << row;
        grid.CoveredRange(row + 1, 2, top, left, bottom, right);
        EXPECT_EQ(std::vector<int>({top, left, bottom, right}), std::vector<int>({row + 1, 2, row + 1, 2}))
            << row + 1;
    }
    EXPECT_EQ(grid.rowSpan(2, 1), 1);
    EXPECT_EQ(grid.columnSpan(2, 1), 3);
}

TEST_F(ZRMonitorViewTest, CorruptOrOutOfRangeSetupsAreRefusedAndChangeNothing) {
    ZRMonitorView* view = Open();
    WriteSetup("Good", kGood);
    StoreDefault("Good");
    view->OnDisplayRows();
    const Names before = Shown(*view);
    // The bad files below name Current, so a load that went through would be visible against this
    // single Speed row.
    ASSERT_EQ(before, (Names{"[Motor]", "Speed"}));
    // Covers each place a refused load could leave a trace: rows, combo box, grid format, file
    // name and title. The label tells which case failed.
    auto unchanged = [&](const char* what) {
        EXPECT_EQ(Shown(*view), before) << what;
        EXPECT_EQ(view->GetFormatCombo()->currentIndex(), 1) << what;
        EXPECT_EQ(view->GetGrid()->GetFormatBase(), 1) << what;
        EXPECT_EQ(view->GetFileName(), "Good") << what;
        EXPECT_EQ(view->GetTitle(), "Drive1 - Monitor [Good] ") << what;
    };

    // Each text breaks one thing in the heading. Formats 0 to 2 load elsewhere in these tests, so
    // 3 and -1 are the nearest values on either side that have to be refused.
    struct Case {
        const char* what;
        const char* text;
    } cases[] = {
        {"empty file", ""},
        {"no version line", "Format:0\nX*Motor*Current\n"},
        {"other version", "MonitorFileVersion:2\nFormat:0\nX*Motor*Current\n"},
        {"no format line", "MonitorFileVersion:1\n"},
        {"format misnamed", "MonitorFileVersion:1\nFormats:0\nX*Motor*Current\n"},
        {"format 3", "MonitorFileVersion:1\nFormat:3\nX*Motor*Current\n"},
        {"format -1", "MonitorFileVersion:1\nFormat:-1\nX*Motor*Current\n"},
        {"format 99", "MonitorFileVersion:1\nFormat:99\nX*Motor*Current\n"},
        {"format not a number", "MonitorFileVersion:1\nFormat:two\nX*Motor*Current\n"},
        {"format missing", "MonitorFileVersion:1\nFormat:\nX*Motor*Current\n"},
    };
    for (const Case& c : cases) {
        // The same file is overwritten for each case. The window keeps the Good set-up throughout,
        // so every round starts from the same state.
        WriteSetup("Bad", c.text);
        ModalScript script;
        ExpectLoad(script, "Bad");
        script.ExpectMessage("Monitor setup is corrupted.", IDOK);
        view->OnLoad();
        unchanged(c.what);
    }

    // A set-up that went away while the dialog was up.
    ModalScript script;
    // The file is removed after it was picked but before OK is pressed, so the list still offers
    // it and only the load finds it missing. That gives a different message from a file with bad
    // contents.
    script.Expect(ModalKind::Dialog, "Load", PressDialogButton(IDOK, [&](Dialog& d) {
                      Select(d, "Bad");
                      platform::core::FileSystem::Remove(SetupPath("Bad"));
                  }));
    script.ExpectMessage("Load failed.", IDOK);
    view->OnLoad();
    unchanged("unreadable");
}

TEST_F(ZRMonitorViewTest, SetupThatCannotBeWrittenIsReportedAndDoesNotBecomeTheDefault) {
    ZRMonitorView* view = Open();
    WriteSetup("Good", kGood);
    StoreDefault("Good");
    view->OnDisplayRows();
    // A directory stands where the file would go.
    platform::core::FileSystem::MakeDirectories(SetupPath("Blocked"));
    {
        ModalScript script;
        // The default box is ticked on purpose: a dialog that stored the default before the file
        // was written would leave "Blocked" as the default.
        ExpectSave(script, "Blocked", true);
        script.ExpectMessage("Unable to write " + SetupPath("Blocked"), IDOK);
        view->OnSave();
    }
    EXPECT_EQ(StoredDefault(), "Good");
    EXPECT_EQ(view->GetFileName(), "Good");
    EXPECT_EQ(view->GetTitle(), "Drive1 - Monitor [Good] ");

    // A set-up directory that cannot be made: nothing is asked or saved.
    std::ofstream(platform::core::JoinPath(platform::core::UserDataDir(), "Plain")) << "a file in the way";
    // The set-up directory depends on the value name, so this points the window at the plain file
    // just written, where no directory can be made.
    view->SetRegistryValueName("Plain");
    {
        ModalScript script;
        // No dialog is scripted, only the message: the directory has to be tried before a name is
        // asked for.
        script.ExpectMessage("Can not create Monitor directory.", IDOK);
        view->OnSave();
    }
    EXPECT_EQ(view->GetFileName(), "Good");
}

TEST_F(ZRMonitorViewTest, SaveDialogRefusesBadNamesAndAsksBeforeReplacingAnother) {
    ZRMonitorView* view = Open();
    WriteSetup("A", kGood);
    WriteSetup("B", kGood);
    WriteSetup("_", kGood); // the empty default is never listed
    StoreDefault("A");
    view->OnDisplayRows();
    const std::string chars = "A name can not contain any of the following characters:\n       \\/:*?\"<>|";
    ModalScript script;
    script.Expect(ModalKind::Dialog, "Save As", PressDialogButton(IDOK, [&](Dialog& d) {
                      // The default is marked in the list only; the name box proposes the plain
                      // name.
                      EXPECT_EQ(d.GetItems(ZRMonitorSaveDlg::IDC_LIST), (Names{"A (default)", "B"}));
                      EXPECT_EQ(d.GetItemText(ZRMonitorSaveDlg::IDC_NAME), "A");
                      EXPECT_TRUE(d.IsItemShown(ZRMonitorSaveDlg::IDC_DEFAULT));
                      // The last one is another set-up's name, and the answer is No.
                      for (const char* name : {"", "a/b", "c|d", "_", "B"}) {
                          d.SetItemText(ZRMonitorSaveDlg::IDC_NAME, name);
                          // A refused name has to leave the dialog open, so all five names can be
                          // tried in one dialog.
                          d.ClickButton(IDOK);
                          EXPECT_FALSE(d.IsEnded()) << name;
                      }
                      // The name is only set here; the scripted OK is pressed when this callback
                      // returns and brings the second question about replacing B.
                      d.SetItemText(ZRMonitorSaveDlg::IDC_NAME, "B"); // then Yes
                  }));
    // The answers are used in the order of the names tried: empty, "a/b", "c|d", "_" and "B". Both
    // the empty name and "_" count as invalid, while a forbidden character gets the longer
    // message. B brings the question twice, answered No and then Yes.
    script.ExpectMessage("Invalid name", IDOK);
    script.ExpectMessage(chars, IDOK);
    script.ExpectMessage(chars, IDOK);
    script.ExpectMessage("Invalid name", IDOK);
    script.ExpectMessage("Monitor Setup with this name already exists.\nDo you want to replace it?", IDNO);
    script.ExpectMessage("Monitor Setup with this name already exists.\nDo you want to replace it?", IDYES);
    view->OnSave();
    EXPECT_EQ(view->GetFileName(), "B");

    // The loaded set-up's own name replaces its file without asking.
    ExpectSave(script, "B");
    view->OnSave();
    // Nothing may be left in the script, so every expected message did appear.
    EXPECT_EQ(script.Remaining(), 0u);
}

TEST_F(ZRMonitorViewTest, DeletingKeepsTheDefaultAndTheLastDeletionEmptiesTheList) {
    ZRMonitorView* view = Open();
    WriteSetup("A", kGood);
    WriteSetup("B", kGood);
    StoreDefault("A");
    using D = ZRMonitorSaveDlg;
    ModalScript script;
    script.Expect(ModalKind::Dialog, "Save As", PressDialogButton(IDCANCEL, [&](Dialog& d) {
                      Select(d, "A (default)");
                      EXPECT_EQ(d.GetItemText(D::IDC_NAME), "A");
                      // The default cannot be deleted, so its button is disabled. Selecting B
                      // enables it again.
                      EXPECT_FALSE(d.IsItemEnabled(D::IDC_DELETE));
                      Select(d, "B");
                      EXPECT_EQ(d.GetItemText(D::IDC_NAME), "B");
                      ASSERT_TRUE(d.ClickButton(D::IDC_DELETE));
                      EXPECT_FALSE(platform::core::FileSystem::Exists(SetupPath("B")));
                      EXPECT_EQ(d.GetItems(D::IDC_LIST), (Names{"A (default)"}));
                      // With B gone the selection moves to the one entry left, which is the
                      // default, and the button is disabled once more.
                      EXPECT_EQ(d.GetSelection(D::IDC_LIST), 0);
                      EXPECT_FALSE(d.IsItemEnabled(D::IDC_DELETE));
                  }));
    script.ExpectMessage("Are you sure you want to delete this monitor setup?", IDYES);
    view->OnSave();

    // With "_" as the default, A loses its mark in the list and can be deleted.
    StoreDefault("_");
    script.Expect(ModalKind::Dialog, "Save As", PressDialogButton(IDCANCEL, [&](Dialog& d) {
                      Select(d, "A");
                      d.ClickButton(D::IDC_DELETE); // No: kept
                      EXPECT_EQ(d.GetItems(D::IDC_LIST), (Names{"A"}));
                      // The same button twice: the first question is answered No and the second
                      // Yes, in the order in which they are queued below.
                      d.ClickButton(D::IDC_DELETE);
                      EXPECT_TRUE(d.GetItems(D::IDC_LIST).empty());
                      EXPECT_EQ(d.GetItemText(D::IDC_NAME), "");
                      EXPECT_FALSE(d.IsItemEnabled(D::IDC_DELETE));
                  }));
    script.ExpectMessage("Are you sure you want to delete this monitor setup?", IDNO);
    script.ExpectMessage("Are you sure you want to delete this monitor setup?", IDYES);
    view->OnSave();
    EXPECT_FALSE(platform::core::FileSystem::Exists(SetupPath("A")));
}

TEST_F(ZRMonitorViewOnLineTest, GridRereadsItsRowsOnTheIdleTick) {
    ZRMonitorView* view = Open();
    WriteSetup("A", "MonitorFileVersion:1\nFormat:0\nX*Motor*Current\nX*Motor*Speed\n");
    StoreDefault("A");
    view->OnDisplayRows();
    ASSERT_TRUE(ShowActive(*view));
    ZRPropertiesGrid& grid = *view->GetGrid();
    ASSERT_TRUE(ObservesIdle(&grid));
    // Row 1 is the Motor header, so Current is in row 2 and Speed in row 3.
    ASSERT_EQ(grid.Value(2, 2), "10");
    ASSERT_EQ(grid.Value(3, 2), "20");
    // The new values go straight into the storage behind the device and not through the
    // attributes, so the grid can only show them by reading again. Current and Speed have
    // consecutive ids.
    storage.longs[{object.GetClass(), object.GetInstance(), TestObject::kFirstLongId}] = 77;
    storage.longs[{object.GetClass(), object.GetInstance(), TestObject::kFirstLongId + 1}] = 88;
    // Both rows have to be up to date after four ticks, however the reads are spread over them.
    for (int tick = 0; tick < 4; ++tick)
        ZRIdleController::Instance()->DoIdle();
    EXPECT_EQ(grid.Value(2, 2), "77");
    EXPECT_EQ(grid.Value(3, 2), "88");
}

TEST_F(ZRMonitorViewTest, HarnessQueriesGoThroughTheBoundedPageOnly) {
    ZRMonitorView* view = Open();
    WriteSetup("A", "MonitorFileVersion:1\nFormat:0\nX*Motor*Current\nX*Motor*Speed\n");
    StoreDefault("A");
    view->OnDisplayRows();
    ZRPropertiesGrid& grid = *view->GetGrid();
    // The row goes into the upper 16 bits and the column into the lower: row 3, column 2 is 3 *
    // 65536 + 2 = 196610.
    auto cell = [](int row, int col) { return static_cast<long>(row) << 16 | col; };
    {
        ScopedPage page("/qv-monitor-" + std::to_string(getpid()));
        ASSERT_TRUE(page.Page().HasPage());
        // Longer than the page takes: the text is cut to 254 characters, and the byte at index 254
        // has to be the closing zero.
        grid.SetValue(2, 2, std::string(400, 'x'));
        EXPECT_EQ(view->OnVtMessage(1, cell(2, 2)), 0);
        std::string text;
        ASSERT_TRUE(page.Page().ReadText(text));
        EXPECT_EQ(text, std::string(254, 'x'));
        EXPECT_EQ(page.Page().GetBaseFileAddress()[254], 0);

        ASSERT_TRUE(page.Page().WriteText("42"));
        // Message 2 goes the other way from message 1: it puts the page's text into the cell.
        view->OnVtMessage(2, cell(3, 2));
        EXPECT_EQ(grid.Value(3, 2), "42");

        view->OnVtMessage(3, cell(3, 1));
        // The cell's rectangle is relative to the viewport, so it is shifted by the viewport's
        // position to match what the page holds.
        const QRect r = grid.CellRect(3, 1).translated(grid.viewport()->pos());
        EXPECT_EQ(page.IntAt(0), r.left());
        EXPECT_EQ(page.IntAt(16), r.left() + r.width());
        EXPECT_EQ(page.IntAt(32), r.top());
        EXPECT_EQ(page.IntAt(48), r.top() + r.height());
    }
    ModalScript script;
    // One message is scripted for the page that cannot be opened and the three queries after it.
    script.ExpectMessage("Memory Mapped File could not be created.", IDOK);
    ScopedPage none("/no/such/page");
    ASSERT_FALSE(none.Page().HasPage());
    // A value that none of the queries may change. Message 2 would replace it if it wrote to the
    // cell without having a page.
    grid.SetValue(3, 2, "kept");
    for (unsigned type : {1u, 2u, 3u})
        EXPECT_EQ(view->OnVtMessage(type, cell(3, 2)), 0);
    EXPECT_EQ(grid.Value(3, 2), "kept");
}

} // namespace

} // namespace unit_ZRMonitorViewTest

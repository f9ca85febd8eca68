// The global variables of a Merrix drive as a user meets them in the running program: "Insert
// Variable..." on a drive on line, its elements typed in decimal, binary and hexadecimal and read
// back from the drive, descriptions kept when the window closes, the window closing every way a
// window closes, and a drive's variables carried through "Copy to Offline", back onto the drive and
// through an exchange file into another project.
#include "../shell/MonitorWindow.h"
#include "../shell/ProjectFixture.h"

#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Dialog.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/ZRPyrraNodeMgr.h"
#include "quorvance/merrix/programming/ZRVarValue.h"
#include "quorvance/merrix/programming/ZRVariable.h"
#include "quorvance/merrix/programming/ZRVariableNodeMgr.h"
#include "quorvance/merrix/programming/ZRVariablesNodeMgr.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRNewVariableDlg.h"
#include "tests/support/ui/GridTyping.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MerrixArraysPlay.h"
#include "tests/support/wire/MixedLineSim.h"

#include <QComboBox>
#include <climits>

#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace unit_MerrixVariablesRoadTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;
using platform::ui::Dialog;
using platform::ui::PressDialogButton;
using namespace platform::ui::ids;
using Bytes = std::vector<uint8_t>;

// Checks a Merrix drive's global variables by comparing the grid cell the user sees, the program's
// own element and the bytes the simulated drive holds. The fixture scans one drive, finds its
// nodes by type or variable name, and opens dialogs and windows through the handlers a menu or a
// double click calls. The tests then type, close, copy, paste, export and import, and read the
// result at the other end. State runs on from step to step inside a test, so the order of the
// steps matters.
constexpr uint8_t kNode = 2;

// Gives the value as the drive holds it, lowest byte first. The cast to unsigned keeps the bit
// pattern, so negative values work too: -42 is 0xFFFFFFD6 and gives D6 FF FF FF.
Bytes LongBytes(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
}

// Takes the float's bit pattern unconverted, through memcpy because reading a float through an
// integer pointer is undefined in C++. For example 2.5 is 0x40200000 and gives 00 00 20 40.
Bytes FloatBytes(float value) {
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return LongBytes(bits);
}

// Searches column 1 and returns the first match. Row 0 holds the column headings, so the search
// starts at 1 and 0 can stand for "no such row"; callers check for it with a comparison against 0.
int RowOf(ZRPropertiesGrid& grid, const std::string& caption) {
    for (int row = 1; row <= static_cast<int>(grid.GetRows().size()); ++row)
        if (grid.Value(row, 1) == caption)
            return row;
    return 0;
}

class MerrixVariables : public ProjectFixture {
protected:
    // Narrows the scan to the one node by setting both ends of the range to it. The result is null
    // when the scan yields no drive of this class, so callers assert on it.
    ZRPyrra* ScanMerrix() {
        return dynamic_cast<ZRPyrra*>(ScanNode(line.Path(), kNode, [](ZRScanSettings& scan) {
            scan.scanMerrix = 1;
            scan.merrixFrom = scan.merrixTo = kNode;
        }));
    }
    // Returns the first node of the wanted class in the order NodesBelow gives them, or null.
    template <class Node> Node* Below(ZRNodeMgr& top) {
        for (ZRNodeMgr* below : NodesBelow(top))
            if (auto* found = dynamic_cast<Node*>(below))
                return found;
        return nullptr;
    }
    // Compares the name held by the variable itself, not the text in the tree. With two variables
    // of the same name the first one wins.
    ZRVariableNodeMgr* VariableNamed(ZRNodeMgr& top, const std::string& name) {
        for (ZRNodeMgr* below : NodesBelow(top))
            if (auto* found = dynamic_cast<ZRVariableNodeMgr*>(below))
                if (found->GetVariable()->GetName().GetValue() == name)
                    return found;
        return nullptr;
    }
    // "Insert Variable..." as the list node's menu runs it.
    static void Insert(ZRVariablesNodeMgr& list, const std::string& name, int count, bool isFloat) {
        // The answer is scripted before the command runs, because the modal dialog opens and
        // closes inside OnCommand.
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Insert Variable", PressDialogButton(IDOK, [=](Dialog& d) {
                          d.SetItemText(ZRNewVariableDlg::IDC_NAME, name);
                          d.SetItemText(ZRNewVariableDlg::IDC_ELEMENTS, std::to_string(count));
                          // Both type buttons are set, one on and the other off, so the outcome
                          // does not hang on what the dialog preselects.
                          d.SetCheck(ZRNewVariableDlg::IDC_FLOAT, isFloat);
                          d.SetCheck(ZRNewVariableDlg::IDC_LONG, !isFloat);
                      }));
        // A failed assertion leaves only this helper, which is why the tests wrap their calls in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(list.OnCommand(ID_INSERT_VARIABLE));
    }
    // The node's properties window, opened as a double click does; its grid.
    static ZRPropertiesGrid* Open(ZRVariableNodeMgr& node) {
        node.OnLButtonDblClk(0, QPoint());
        ZRPropertiesView* view = node.GetPropsView();
        if (!view)
            return nullptr;
        // The frame gets a fixed size and the pending events are handled, so the grid is laid out
        // before a test types into its cells.
        platform::ui::ChildFrame::FrameOf(view)->resize(900, 700);
        QCoreApplication::processEvents();
        return view->m_pPropertiesGrid;
    }
    // Reads and sets elements inside the simulated drive, past the program's own model, so a test
    // sees what really reached the drive.
    wiresim::MerrixArraysPlay& Arrays() { return *line.Merrix().FindPlay<wiresim::MerrixArraysPlay>(); }
    // Counts the save requests among all services the drive has recorded so far. It is a running
    // total: a test that wants the effect of one step has to take the count before it and compare.
    int SavedPowerUps() {
        int saves = 0;
        for (const Bytes& service : line.Merrix().Services(kNode))
            saves += service[0] == merrix::kDriveType && service[1] == merrix::drive::svc::kSavePowerUpValues;
        return saves;
    }
    // The file is named after the variable's instance, such as Arrays/3.dsc for instance 3. No
    // value means the drive has no such file, while an empty vector means the file is there with
    // nothing in it; the tests rely on the difference.
    std::optional<Bytes> DescriptionFile(ZRVariable& variable) {
        return line.Merrix().File(kNode, "Arrays/" + std::to_string(variable.GetInstance()) + ".dsc");
    }

    // Only the last of the four node sets is filled, so the drive at kNode is the only one on the
    // line.
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{},
                                                 std::set<uint8_t>{}, std::set<uint8_t>{kNode}};
    // Time runs twenty times as fast, which keeps waits on a silent line short once the cable is
    // pulled.
    FakeClock fast{20};
};

} // namespace

// Element 0 of "Ints" carries its value through the whole test: the last table entry leaves
// 2147483647, the properties window must open with that, and then -5 is typed over it.
TEST_F(MerrixVariables, ElementsAreTypedInEachFormatAndTheWindowClosesEveryWay) {
    ZRPyrra* drive = ScanMerrix();
    ASSERT_NE(drive, nullptr);
    auto* driveNode = dynamic_cast<ZRPyrraNodeMgr*>(NodeUnder(App().GetOnLineItem(), drive));
    ASSERT_NE(driveNode, nullptr);
    auto* list = Below<ZRVariablesNodeMgr>(*driveNode);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(App().GetWorkspaceView()->ItemText(list->GetNode()), "Global Variables");
    ASSERT_NO_FATAL_FAILURE(Insert(*list, "Ints", 3, false));
    ASSERT_NO_FATAL_FAILURE(Insert(*list, "Reals", 2, true));
    // Each of the two inserts makes the drive save its power-up values once.
    EXPECT_EQ(SavedPowerUps(), 2);
    ZRVariableNodeMgr* ints = VariableNamed(*driveNode, "Ints");
    ZRVariableNodeMgr* reals = VariableNamed(*driveNode, "Reals");
    ASSERT_TRUE(ints && reals);
    const auto intsAt = static_cast<uint8_t>(ints->GetVariable()->GetInstance());
    const auto realsAt = static_cast<uint8_t>(reals->GetVariable()->GetInstance());

    // Binary and hexadecimal are the monitor window's formats: the variables are among its groups.
    ZRMonitorNodeMgr* monitorNode = MonitorNodeOf(*driveNode);
    ASSERT_NE(monitorNode, nullptr);
    // The stored setup names the variable's group and the caption of its element 0, so the monitor
    // window opens with that element as a row.
    ASSERT_NO_FATAL_FAILURE(StoreDefaultSetup(*monitorNode, "Variables", {{"Global Variables*Ints", "0"}}));
    ZRMonitorView* monitor = OpenMonitorWindow(*monitorNode);
    ASSERT_NE(monitor, nullptr);
    ZRPropertiesGrid* watched = monitor->GetGrid();
    // The order of the entries matters, because a refused entry must leave what the one before it
    // put there: "102" is no binary number, so the 5 from "101" stays. Decimal takes the leading
    // number, so "12abc" becomes 12, while hexadecimal refuses "0x7G" as a whole. Numbers beyond
    // 32 bits are held at the nearest limit, and -0x10 is shown as its two's complement,
    // 0xFFFFFFF0.
    const struct {
        int format;
        const char* typed;
        const char* shown;   // as the cell shows it afterwards
        int32_t held;        // what the drive holds afterwards
        const char* refusal; // null: taken
    } entries[] = {
        {ZRAttribute::Decimal, "12abc", "12", 12, nullptr},
        {ZRAttribute::Decimal, "1e12", "2147483647", 2147483647, nullptr},
        {ZRAttribute::Decimal, "-1e12", "-2147483648", INT32_MIN, nullptr},
        {ZRAttribute::Decimal, "abc", "-2147483648", INT32_MIN, "0: Invalid Entry"},
        {ZRAttribute::Binary, "101", "00000000000000000000000000000101", 5, nullptr},
        {ZRAttribute::Binary, "102", "00000000000000000000000000000101", 5, "Invalid Entry"},
        {ZRAttribute::Hexadecimal, "0x7F", "0x0000007F", 127, nullptr},
        {ZRAttribute::Hexadecimal, "-0x10", "0xFFFFFFF0", -16, nullptr},
        {ZRAttribute::Hexadecimal, "99999999999", "0x7FFFFFFF", 2147483647, nullptr},
        {ZRAttribute::Hexadecimal, "0x7G", "0x7FFFFFFF", 2147483647, "Invalid Entry"},
    };
    const int watchedRow = RowOf(*watched, "0");
    ASSERT_GT(watchedRow, 0);
    QComboBox* format = monitor->GetFormatCombo();
    ASSERT_NE(format, nullptr);
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.typed);
        format->setCurrentIndex(entry.format);
        // Qt sends activated only when a user picks an entry, not on setCurrentIndex, so the
        // signal is sent by hand for the window to take the new format.
        emit format->activated(entry.format);
        ModalScript script;
        if (entry.refusal)
            script.ExpectMessage(entry.refusal, IDOK);
        ASSERT_NO_FATAL_FAILURE(TypeIntoCell(*watched, watchedRow, 2, entry.typed));
        EXPECT_EQ(watched->Value(watchedRow, 2), entry.shown);
        // The bytes in the drive are checked for refused entries as well, which shows that the
        // refusal sent no other value.
        EXPECT_EQ(Arrays().Element(kNode, intsAt, 0), LongBytes(entry.held));
    }
    // A float element shows its value in any format.
    ASSERT_TRUE(reals->GetVariable()->GetElement(1)->SetValue(2.5));
    EXPECT_EQ(Arrays().Element(kNode, realsAt, 1), FloatBytes(2.5f));
    EXPECT_EQ(reals->GetVariable()->GetElement(1)->GetFormattedString(ZRAttribute::Hexadecimal), "2.5");
    ASSERT_TRUE(platform::ui::ChildFrame::FrameOf(monitor)->close());
    // Qt destroys objects marked with deleteLater only when their DeferredDelete event is handled,
    // so the events are delivered here to finish the close before the test goes on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ZRPropertiesGrid* grid = Open(*ints);
    ASSERT_NE(grid, nullptr);
    EXPECT_GT(RowOf(*grid, "Array Instance " + std::to_string(intsAt)), 0);
    EXPECT_EQ(grid->Value(0, 3), "Description");
    // This is the value left by the last monitor entry, now shown in decimal.
    EXPECT_EQ(grid->Value(RowOf(*grid, "0"), 2), "2147483647");
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(*grid, RowOf(*grid, "0"), 2, "-5"));
    EXPECT_EQ(Arrays().Element(kNode, intsAt, 0), LongBytes(-5));

    // A running program changes an element: the open window shows it.
    grid->SetFormatBase(ZRAttribute::Decimal);
    const int second = RowOf(*grid, "1");
    // The value changes in the drive alone, so it can reach the cell only if the open window reads
    // the drive again during idle time.
    ASSERT_TRUE(Arrays().SetElement(kNode, intsAt, 1, LongBytes(-42)));
    // The new value may take several idle rounds to arrive. The loop stops as soon as it shows,
    // and after 20 rounds the check below reports the failure.
    for (int tick = 0; tick < 20 && grid->Value(second, 2) != "-42"; ++tick)
        ZRIdleController::Instance()->DoIdle();
    EXPECT_EQ(grid->Value(second, 2), "-42");

    // Descriptions typed in the window: its own Close writes them.
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(*grid, second, 3, "Max speed"));
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(*grid, RowOf(*grid, "2"), 3, "Line one"));
    EXPECT_EQ(ints->GetVariable()->GetElement(2)->GetDescription(), "Line one");
    // The description is already in the element, but the file on the drive stays empty until the
    // window closes.
    EXPECT_EQ(DescriptionFile(*ints->GetVariable()), Bytes{});
    ASSERT_TRUE(platform::ui::ChildFrame::FrameOf(ints->GetPropsView())->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ints->GetPropsView(), nullptr);
    // A record is the element number in two bytes, high byte first, then the text and a line feed;
    // element 0 has no description and so no record. The length is given because the text contains
    // zero bytes that would otherwise end it: 12 bytes for the first record and 11 for the second
    // make 23.
    const std::string written = std::string("\0\1Max speed\n\0\2Line one\n", 23);
    EXPECT_EQ(DescriptionFile(*ints->GetVariable()), Bytes(written.begin(), written.end()));

    // A float element typed in its window.
    ZRPropertiesGrid* realGrid = Open(*reals);
    ASSERT_NE(realGrid, nullptr);
    // -0.125 is a power of two and exact in a float, so both the text and the bytes can be
    // compared without a tolerance.
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(*realGrid, RowOf(*realGrid, "0"), 2, "-0.125"));
    EXPECT_EQ(realGrid->Value(RowOf(*realGrid, "0"), 2), "-0.125");
    EXPECT_EQ(Arrays().Element(kNode, realsAt, 0), FloatBytes(-0.125f));

    // Window > Close All, then the drive leaving the workspace with a window open.
    ASSERT_NE(Open(*ints), nullptr);
    // Two windows are open at this point, as the one for "Reals" was never closed above.
    CloseAll();
    EXPECT_EQ(ints->GetPropsView(), nullptr);
    EXPECT_EQ(reals->GetPropsView(), nullptr);
    EXPECT_TRUE(Frame()->ChildFrames().empty());
    ASSERT_NE(Open(*reals), nullptr);
    // The window on "Reals" is still open, so the drive's removal has to take the window along
    // with the nodes.
    line.Merrix().PullCable();
    LostDriveLeaves(kNode, "Removing drive");
}

// Follows one variable from the drive into a saved project and back by copy and paste, comparing
// the description file byte for byte at the end.
TEST_F(MerrixVariables, DescriptionsGoToTheProjectAndBackOntoTheDrive) {
    ZRPyrra* drive = ScanMerrix();
    ASSERT_NE(drive, nullptr);
    auto* driveNode = dynamic_cast<ZRPyrraNodeMgr*>(NodeUnder(App().GetOnLineItem(), drive));
    ASSERT_NE(driveNode, nullptr);
    ASSERT_NO_FATAL_FAILURE(Insert(*Below<ZRVariablesNodeMgr>(*driveNode), "Table", 3, false));
    ZRVariable* table = VariableNamed(*driveNode, "Table")->GetVariable();
    ASSERT_TRUE(table->GetElement(2)->SetValue(77));
    table->GetElement(0)->SetDescription("Start");
    table->GetElement(2)->SetDescription("End");
    // Setting a description changes only the element; this call writes them to the drive's file,
    // which is kept for the comparison after the paste.
    table->SaveDescriptions();
    const std::optional<Bytes> described = DescriptionFile(*table);
    ASSERT_TRUE(described);
    {
        ModalScript script;
        script.ExpectFile(ModalKind::SaveFile, WorkFile("copied"), IDOK);
        ASSERT_TRUE(driveNode->OnCommand(ID_COPY_TO_OFFLINE));
    }
    // The save dialog was given the name without an extension, and the project is found under the
    // name with .qdb added.
    ASSERT_NO_FATAL_FAILURE(Reopen(WorkFile("copied.qdb")));
    auto* copy = dynamic_cast<ZRPyrra*>(OnlyOffLineChild());
    ASSERT_NE(copy, nullptr);
    auto* copyNode = dynamic_cast<ZRPyrraNodeMgr*>(NodeUnder(Shell().Root()->GetNode(), copy));
    ASSERT_NE(copyNode, nullptr);
    ZRVariableNodeMgr* kept = VariableNamed(*copyNode, "Table");
    ASSERT_NE(kept, nullptr);
    ZRVariable* offLine = kept->GetVariable();
    ASSERT_EQ(offLine->GetElementCount(), 3u);
    EXPECT_EQ(offLine->GetElement(0)->GetDescription(), "Start");
    EXPECT_EQ(offLine->GetElement(2)->GetDescription(), "End");
    // The value is refreshed before it is read, whereas the descriptions above are there without
    // it.
    ASSERT_TRUE(offLine->GetElement(2)->Refresh(false));
    EXPECT_EQ(offLine->GetElement(2)->GetAsString(), "77");

    // The drive loses its variables; the project's list pasted onto the drive's list brings them back.
    driveNode = dynamic_cast<ZRPyrraNodeMgr*>(NodeUnder(App().GetOnLineItem(), drive));
    ASSERT_NE(driveNode, nullptr);
    ZRVariablesNodeMgr* onLineList = Below<ZRVariablesNodeMgr>(*driveNode);
    ASSERT_NE(onLineList, nullptr);
    // Clears the list and also deletes the variables in the drive, as the next check confirms.
    onLineList->Reset();
    EXPECT_TRUE(line.Merrix().Instances(kNode, merrix::kVariableType).empty());
    ZRVariablesNodeMgr* offLineList = Below<ZRVariablesNodeMgr>(*copyNode);
    ASSERT_NE(offLineList, nullptr);
    ASSERT_TRUE(offLineList->OnCommand(ID_EDIT_COPY));
    // The insert at the start has already caused a save, so the count is taken here to single out
    // those the paste causes.
    const int saved = SavedPowerUps();
    {
        ModalScript script;
        script.ExpectMessage("Are you sure you want to replace the Global Variables?", IDOK);
        ASSERT_TRUE(onLineList->OnCommand(ID_EDIT_PASTE));
    }
    ZRVariableNodeMgr* back = VariableNamed(*driveNode, "Table");
    ASSERT_NE(back, nullptr);
    // The pasted variable is a new one and may have another instance, so the number is read afresh
    // before the drive is asked for its element and file.
    const auto at = static_cast<uint8_t>(back->GetVariable()->GetInstance());
    EXPECT_EQ(Arrays().Element(kNode, at, 2), LongBytes(77));
    EXPECT_EQ(DescriptionFile(*back->GetVariable()), described);
    EXPECT_GT(SavedPowerUps(), saved);
}

// Works without a line: the drive is inserted into a project by command, then saved, reopened and
// imported.
TEST_F(MerrixVariables, AnExportedDriveBringsItsVariablesIntoAnotherProject) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    auto* drive = dynamic_cast<ZRPyrra*>(InsertDrive(ID_INSERT_MERRIX));
    ASSERT_NE(drive, nullptr);
    auto* driveNode = dynamic_cast<ZRPyrraNodeMgr*>(NodeUnder(Shell().Root()->GetNode(), drive));
    ASSERT_NE(driveNode, nullptr);
    ZRVariablesNodeMgr* list = Below<ZRVariablesNodeMgr>(*driveNode);
    ASSERT_NE(list, nullptr);
    ASSERT_NO_FATAL_FAILURE(Insert(*list, "Gains", 2, false));
    ASSERT_NO_FATAL_FAILURE(Insert(*list, "Ratio", 1, true));
    ZRVariableNodeMgr* gains = VariableNamed(*driveNode, "Gains");
    ZRVariableNodeMgr* ratio = VariableNamed(*driveNode, "Ratio");
    ASSERT_TRUE(gains && ratio);
    ASSERT_TRUE(gains->GetVariable()->GetElement(0)->SetValue(5));
    ASSERT_TRUE(gains->GetVariable()->GetElement(1)->SetValue(-1));
    ASSERT_TRUE(ratio->GetVariable()->GetElement(0)->SetValue(0.75));

    // Off line a description typed in the window reaches the project, the export and the saved file.
    ZRPropertiesGrid* grid = Open(*gains);
    ASSERT_NE(grid, nullptr);
    // Off line the window has no row for an array instance, unlike the window of a variable on the
    // drive.
    EXPECT_EQ(RowOf(*grid, "Array Instance " + std::to_string(gains->GetVariable()->GetInstance())), 0);
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(*grid, RowOf(*grid, "1"), 3, "Negative"));
    ZRPropertiesGrid* single = Open(*ratio);
    ASSERT_NE(single, nullptr);
    EXPECT_GT(RowOf(*single, "Value"), 0) << "a one-element variable shows its value as \"Value\"";
    const std::string exported = WorkFile("drive.uxf");
    // Both windows are still open here, so the typed description must have reached the project
    // without a close to write it.
    driveNode->Export(exported.c_str());
    {
        ModalScript script;
        script.ExpectFile(ModalKind::SaveFile, WorkFile("first"), IDOK);
        ASSERT_TRUE(App().SaveAsDatabase());
    }
    ASSERT_TRUE(App().CloseDatabase());
    // Lets the windows closed with the project be destroyed, so that the count of child frames
    // below is final.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Frame()->ChildFrames().empty());

    ASSERT_NO_FATAL_FAILURE(Reopen(WorkFile("first.qdb")));
    auto* reopened = dynamic_cast<ZRPyrra*>(OnlyOffLineChild());
    ASSERT_NE(reopened, nullptr);
    auto* reopenedNode = dynamic_cast<ZRPyrraNodeMgr*>(NodeUnder(Shell().Root()->GetNode(), reopened));
    ASSERT_NE(reopenedNode, nullptr);
    ZRVariableNodeMgr* gainsAgain = VariableNamed(*reopenedNode, "Gains");
    ASSERT_NE(gainsAgain, nullptr);
    EXPECT_EQ(gainsAgain->GetVariable()->GetElement(1)->GetDescription(), "Negative");

    // Into a fresh project from the exchange file. Opening the saved project changed nothing.
    App().NewDatabase();
    ASSERT_TRUE(App().IsDatabaseOpen());
    // The new project is empty, so the imported drive is the only child the next line can find.
    Shell().Root()->Import(exported.c_str());
    auto* imported = dynamic_cast<ZRPyrra*>(OnlyOffLineChild());
    ASSERT_NE(imported, nullptr);
    auto* importedNode = dynamic_cast<ZRPyrraNodeMgr*>(NodeUnder(Shell().Root()->GetNode(), imported));
    ASSERT_NE(importedNode, nullptr);
    ZRVariableNodeMgr* g = VariableNamed(*importedNode, "Gains");
    ZRVariableNodeMgr* r = VariableNamed(*importedNode, "Ratio");
    ASSERT_TRUE(g && r);
    ASSERT_EQ(g->GetVariable()->GetElementCount(), 2u);
    // The elements are refreshed before their text is compared, as after opening a saved project.
    for (int32_t i = 0; i < 2; ++i)
        ASSERT_TRUE(g->GetVariable()->GetElement(i)->Refresh(false));
    ASSERT_TRUE(r->GetVariable()->GetElement(0)->Refresh(false));
    EXPECT_EQ(g->GetVariable()->GetElement(0)->GetAsString(), "5");
    EXPECT_EQ(g->GetVariable()->GetElement(1)->GetAsString(), "-1");
    EXPECT_EQ(g->GetVariable()->GetElement(1)->GetDescription(), "Negative");
    EXPECT_EQ(r->GetVariable()->GetElement(0)->GetAsString(), "0.75");
    // The type has to come through the file as well, since "Ratio" was inserted as a float and
    // "Gains" was not.
    EXPECT_EQ(r->GetVariable()->GetTypeSelection()->GetAsString(), "Float");
}

} // namespace unit_MerrixVariablesRoadTest

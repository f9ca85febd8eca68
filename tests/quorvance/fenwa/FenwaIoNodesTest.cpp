// The digital input, digital output and analog output nodes of a Fenwa drive (and the follower's
// window beside them): the nodes the drive hangs, their menus, titles and windows off line, and on a
// simulated drive what their windows read and write, their reports and "Save Parameters".
#include "tests/support/family/DriveInTree.h"
#include "tests/support/family/FenwaTraits.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongBitField.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRBoolRow.h"
#include "kitbase/ui/ZRChannelSetup.h"
#include "kitbase/ui/ZRCheckListRow.h"
#include "kitbase/ui/ZRChoiceRow.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZREditRow.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TreeView.h"
#include "quorvance/fenwa/FenwaAnalogOut.h"
#include "quorvance/fenwa/FenwaAnalogOutNodeMgr.h"
#include "quorvance/fenwa/FenwaChannelRow.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDevice.h"
#include "quorvance/fenwa/FenwaDigIn.h"
#include "quorvance/fenwa/FenwaDigInNodeMgr.h"
#include "quorvance/fenwa/FenwaDigOut.h"
#include "quorvance/fenwa/FenwaDigOutNodeMgr.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaInputUpdateMgr.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRMasterRowFactory.h"
#include "tests/quorvance/tarvik/NodeCommands.h"

#include "support/ModalScript.h"
#include "support/ui/TreeClicks.h"
#include "support/ui/UiTestApp.h"

#include <QTest>

#include <functional>

namespace unit_FenwaIoNodesTest {

namespace {

using platform::core::IDOK;
using platform::core::ModalKind;
using Strings = std::vector<std::string>;

// A row as the user reads it: its kind and the name in its first column.
std::string Describe(ZRGridRow& row) {
    const char* kind = "Row";
    // dynamic_cast also succeeds for classes derived from the one named, so the first match in
    // this chain decides. A new row class derived from one of these has to be tested before its
    // base.
    if (dynamic_cast<FenwaChannelRow*>(&row))
        kind = "Channel";
    else if (dynamic_cast<ZRCheckListRow*>(&row))
        kind = "CheckList";
    else if (dynamic_cast<ZRChoiceRow*>(&row))
        kind = "Choice";
    else if (dynamic_cast<ZRBoolRow*>(&row))
        kind = "Bool";
    else if (dynamic_cast<ZREditRow*>(&row))
        kind = "Edit";
    else if (dynamic_cast<ZRGroupRow*>(&row))
        kind = "Group";
    // Command rows are named by their caption instead of a grid cell, and this return overrides
    // the kind chosen above.
    if (auto* command = dynamic_cast<ZRCommandRow*>(&row))
        return "Command:" + command->GetCaption();
    return std::string(kind) + ":" + row.GetGrid()->Value(row.GetRow(), 1);
}

// A missing grid gives an empty list, so a window without a status grid can be compared like the
// others.
template <class Grid> Strings Rows(Grid* grid) {
    Strings rows;
    if (grid)
        for (const auto& row : grid->GetRows())
            rows.push_back(Describe(*row));
    return rows;
}

// The row of the grid that shows the attribute.
template <class Row> Row* RowOf(ZRPropertiesGrid* grid, ZRAttribute* attribute) {
    for (const auto& row : grid->GetRows())
        if (auto* r = dynamic_cast<Row*>(row.get()); r && r->GetAttribute() == attribute)
            return r;
    return nullptr;
}

// What a value cell shows; for a check list its summary line.
std::string Shown(ZRGridRow* row) {
    // A missing row becomes a text, so the comparison fails with a readable message instead of a
    // null access.
    if (!row)
        return "<no row>";
    const platform::ui::CellStyle& cell = row->GetGrid()->Style(row->GetRow(), 2);
    // The cell's choices hold one line per entry, with the summary first. Without a line break
    // find returns npos and substr keeps the whole text.
    if (dynamic_cast<ZRCheckListRow*>(row))
        return cell.choices.substr(0, cell.choices.find('\n'));
    return cell.value;
}

// A Fenwa drive with its node and block nodes in a workspace tree; on line on the simulated line
// when the test attaches it.
class FenwaIoNodes : public DriveInTree<FenwaTraits> {
protected:
    // The base sets up the drive and its tree first; the application object is asked for before a
    // test opens a window.
    void SetUp() override {
        DriveInTree::SetUp();
        TestApp();
    }
    std::string DriveName() const override { return "Axis F"; }

    // The node's property window, opened as a double click opens it.
    ZRPropertiesView* Open(ZRNodeMgr* node) {
        // Return on the node opens the window and the view is then read back from the node.
        // Callers check it for null before they use it.
        node->OnChar('\r', 1, 0);
        return node->GetPropsView();
    }
};

TEST_F(FenwaIoNodes, TheDriveHangsItsIoNodesWithTheirMenusTitlesAndHelp) {
    // An ASSERT inside MakeNodes ends just that function. This wrapper ends the test too, before
    // nodes that were not made are looked up.
    ASSERT_NO_FATAL_FAILURE(MakeNodes());
    struct Case {
        const char* text;
        int image;
        ZRObject* block;
        int menu;
        const char* popup;
        const char* title;
        unsigned long help, propsHelp;
    };
    const Case cases[] = {
        {"Digital Inputs", ZRImages::kDigitalInputs, drive->GetDigIn(), kFenwaDigInMenu, "DigitalInputs",
         "%s - Digital Inputs", 1149, 1150},
        {"Digital Outputs", ZRImages::kDigitalOutputs, drive->GetDigOut(), kFenwaDigOutMenu, "DigitalOutputs",
         "%s - Digital Outputs", 1151, 1152},
        {"Analog Outputs", ZRImages::kAnalogOutputs, drive->GetAnalogOut(), kFenwaAnalogOutMenu,
         "AnalogOutputs", "%s - Analog Outputs", 1146, 1147},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ZRTreeItem* item = ItemNamed(c.text);
        // The item is used at once for its image and its node, so the test has to stop here when
        // the text is not in the tree.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(view->ItemImage(item), c.image);
        auto* node = dynamic_cast<FenwaOperModeBlockNodeMgr*>(view->NodeOf(item));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetModel(), c.block);
        EXPECT_EQ(node->GetTitleFormat(), c.title);
        // The title takes the address of the drive's own name attribute, not a copy, so a renamed
        // drive shows in the title.
        EXPECT_EQ(node->GetTitleName(), &drive->GetName());
        EXPECT_EQ(node->GetHelpTopic(), c.help);
        EXPECT_EQ(node->GetPropsHelpTopic(), c.propsHelp);
        EXPECT_EQ(MenuIds(*node), std::vector<unsigned>{ID_PROPERTIES});
        const std::vector<platform::ui::MenuItem>* menu = platform::ui::FindMenu(IDR_FENWA_NODE_MENU);
        ASSERT_NE(menu, nullptr);
        // The block's menu is an index into the shared node menu. The size is checked first
        // because at() throws when the index is out of range.
        ASSERT_GT(menu->size(), size_t(c.menu));
        EXPECT_EQ(menu->at(size_t(c.menu)).text, c.popup);
        EXPECT_EQ(CommandRowsOf<FenwaOperModeBlockNodeMgr>::Captions(*node), Strings{"Save Parameters"});

        ZRPropertiesView* window = Open(node);
        ASSERT_NE(window, nullptr);
        // The format starts with "%s", so skipping two characters leaves " - Digital Inputs", and
        // the whole caption is "Axis F - Digital Inputs".
        EXPECT_EQ(Caption(window), std::string("Axis F") + (c.title + 2));
    }
}

TEST_F(FenwaIoNodes, WindowsShowTheirGroupsAsRowsOffLine) {
    ASSERT_NO_FATAL_FAILURE(MakeNodes());
    // The follower hangs below this node instead of directly below the drive, so it is looked up
    // with its parent.
    ZRNodeMgr* modes = NodeNamed<ZRNodeMgr>("Mode Configuration");
    ASSERT_NE(modes, nullptr);
    struct Case {
        ZRNodeMgr* node;
        Strings properties, status, commands;
    };
    const Strings save{"Command:Save Parameters"};
    // The order of the cases matters: the analog outputs at index 2 are used again after the loop.
    // An empty list stands for a window that shows no rows of that kind.
    const Case cases[] = {
        {NodeNamed<FenwaDigInNodeMgr>("Digital Inputs"),
         {"CheckList:Input 1", "CheckList:Input 2", "CheckList:Input 3", "CheckList:Input 4",
          "CheckList:Input 5", "CheckList:Input 6", "CheckList:Input 7"},
         {"Bool:Input 1 State", "Bool:Input 2 State", "Bool:Input 3 State", "Bool:Input 4 State",
          "Bool:Input 5 State", "Bool:Input 6 State", "Bool:Input 7 State"},
         save},
        {NodeNamed<FenwaDigOutNodeMgr>("Digital Outputs"),
         {"Choice:Output 1", "Choice:Output 2", "Choice:Output 3", "Edit:Brake Inactive Delay",
          "Edit:Brake Active Delay"},
         {"Bool:Output 1 State", "Bool:Output 2 State", "Bool:Output 3 State"},
         save},
        {NodeNamed<FenwaAnalogOutNodeMgr>("Analog Outputs"),
         {"Group:Analog Output 1", "Channel:Signal", "Edit:Scale", "Group:Analog Output 2", "Channel:Signal",
          "Edit:Scale"},
         {},
         save},
        {NodeNamed<ZRNodeMgr>("Follower", modes),
         {"Choice:Command Type", "Choice:Controller Output Type", "Edit:Gear Ratio"},
         {},
         save},
    };
    for (const Case& c : cases) {
        // The trace below already dereferences the node, so the check has to come before it.
        ASSERT_NE(c.node, nullptr);
        SCOPED_TRACE(c.node->GetTitleFormat());
        ZRPropertiesView* window = Open(c.node);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Rows(window->m_pPropertiesGrid), c.properties);
        EXPECT_EQ(Rows(window->m_pStatusGrid), c.status);
        EXPECT_EQ(Rows(window->m_pServicesGrid), c.commands);
    }

    // The signals show by name from the drive's channel list, their scales in the signal's units.
    FenwaAnalogOut* out = drive->GetAnalogOut();
    ZRPropertiesGrid* grid = cases[2].node->GetPropsView()->m_pPropertiesGrid;
    // The signals start as 0 and 1, which the drive's channel list names "Velocity Feedback" and
    // "Velocity Command".
    EXPECT_EQ(Shown(RowOf<FenwaChannelRow>(grid, out->GetSignal(1))), "Velocity Feedback");
    EXPECT_EQ(Shown(RowOf<FenwaChannelRow>(grid, out->GetSignal(2))), "Velocity Command");
    out->GetSignal(2)->SetInternalValue(8);
    // The row was built before the change and shows the new name without the window being opened
    // again. The scale's units follow at the same time.
    EXPECT_EQ(Shown(RowOf<FenwaChannelRow>(grid, out->GetSignal(2))), "Commutation Angle");
    EXPECT_EQ(out->GetScale(2)->GetUnits(), "Degrees/Volt");
}

TEST_F(FenwaIoNodes, AnAssignmentOfTheWrongLengthFromTheDriveShowsAsTheDefaultsAndIsReportedOnce) {
    // The fourth character of Pr-0.05 is 2 here, which moves the enable away from input 1. It
    // serves as the sound neighbour of the short text in the next parameter.
    sim.SetParameter(1, 0x005, "0882"); // "Drive Enable" on input 2
    sim.SetParameter(1, 0x006, "70");   // would put "Operation Mode Override" on input 7
    FenwaDigIn* in = drive->GetDigIn();
    // The window and the report are kept outside the script's scope, because they are examined
    // after it has ended.
    ZRPropertiesView* window = nullptr;
    std::string report;
    {
        // Told once as it arrives, whatever reads it again afterwards.
        ModalScript script;
        // One message is expected for the whole block. Attaching, opening the window and writing
        // the report all read the assignments, and a second report from any of them would have no
        // entry to answer it.
        script.ExpectMessage("Pr-0.06 holds the invalid assignment \"70\". \"0000\" is used in its place.",
                             IDOK);
        AttachOnLine();
        ASSERT_NO_FATAL_FAILURE(MakeNodes());
        window = Open(NodeNamed<FenwaDigInNodeMgr>("Digital Inputs"));
        ASSERT_NE(window, nullptr);
        NodeNamed<FenwaDigInNodeMgr>("Digital Inputs")->DoReport(report);
    }
    // The manager works with the default "0000" for Pr-0.06, while the text of Pr-0.05 is taken as
    // it came.
    EXPECT_EQ(in->GetUpdateMgr().GetCurrentText(), "08820000000000000000");
    Strings shown;
    // Pr-0.06 is read as "0000", so input 7 shows "Unassigned" despite the 7 the drive sent.
    for (int n = 1; n <= FenwaDigIn::kInputs; ++n)
        shown.push_back(Shown(RowOf<ZRCheckListRow>(window->m_pPropertiesGrid, in->GetInput(n))));
    EXPECT_EQ(shown, (Strings{"Unassigned", "Drive Enable", "Unassigned", "Unassigned", "Unassigned",
                              "Unassigned", "Unassigned"}));
    // Built line by line from the same rule as the window: the name of the input, then its
    // function on a line of its own. An input without a function is still listed.
    std::string expected = "   Digital Inputs:\r\n";
    for (int n = 1; n <= FenwaDigIn::kInputs; ++n)
        expected += "      Input " + std::to_string(n) + ":\r\n         " +
                    (n == 2 ? "Drive Enable" : "Unassigned") + "\r\n";
    EXPECT_EQ(report, expected + "\r\n");
    // Reading wrote nothing back.
    EXPECT_EQ(sim.Parameter(1, 0x006), "70");

    // An edit in the window writes whole assignments again.
    Sent();
    // The traffic of the attach was taken off the record just before. Input 7 gets the override at
    // the first place of Pr-0.06, which gives "7000".
    ASSERT_TRUE(in->GetInput(7)->SetValue(0x10));
    const Strings sent = Sent();
    // An edit sends the other assignments as well, so the test searches for this one instead of
    // comparing the whole list.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "CHP0067000"), sent.end()) << testing::PrintToString(sent);
    // The edit has replaced the short text in the drive with a full one, so the parameter has its
    // four characters again.
    EXPECT_EQ(sim.Parameter(1, 0x006), "7000");
    EXPECT_EQ(Shown(RowOf<ZRCheckListRow>(window->m_pPropertiesGrid, in->GetInput(7))),
              "Operation Mode Override");
}

TEST_F(FenwaIoNodes, AnOutputsFunctionMovesInTheWindowAndEachNodeSavesTheDrivesParameters) {
    // Set before the attach, because the blocks take the drive's values when they are read on
    // line.
    sim.SetParameter(1, 0x00A, "0100"); // "Brake" on output 1
    AttachOnLine();
    ASSERT_NO_FATAL_FAILURE(MakeNodes());
    auto* node = NodeNamed<FenwaDigOutNodeMgr>("Digital Outputs");
    ASSERT_NE(node, nullptr);
    ZRPropertiesView* window = Open(node);
    ASSERT_NE(window, nullptr);
    FenwaDigOut* out = drive->GetDigOut();
    ZRPropertiesGrid* grid = window->m_pPropertiesGrid;
    // A choice cell holds the option's index: "Brake" is the third.
    EXPECT_EQ(Shown(RowOf<ZRChoiceRow>(grid, out->GetOutput(1))), "2");
    // The cell shows the delay as the user enters it; the drive holds a tenth of that number.
    EXPECT_EQ(Shown(RowOf<ZREditRow>(grid, out->GetBrakeActiveDelay())), "500");

    // Assigning the brake to output 2 takes it from output 1. Both rows must follow, although the
    // user edited just one of them.
    ASSERT_TRUE(out->GetOutput(2)->SetAsString("Brake"));
    EXPECT_EQ(sim.Parameter(1, 0x00A), "0200");
    // Index 0 is "Unassigned": the output that lost the function falls back to the first option.
    EXPECT_EQ(Shown(RowOf<ZRChoiceRow>(grid, out->GetOutput(1))), "0");
    EXPECT_EQ(Shown(RowOf<ZRChoiceRow>(grid, out->GetOutput(2))), "2");

    // "Save Parameters" of every I/O node stores the drive's parameters.
    const int before = sim.Stores(1);
    // The count is compared as a difference, since the simulator may have counted stores before.
    // Three nodes with one command each must add exactly three.
    for (const char* text : {"Digital Inputs", "Digital Outputs", "Analog Outputs"}) {
        ZRNodeMgr* ioNode = NodeNamed<ZRNodeMgr>(text);
        ASSERT_NE(ioNode, nullptr) << text;
        ioNode->DoCommand(ID_FENWA_SAVE_PARAMETERS);
    }
    EXPECT_EQ(sim.Stores(1), before + 3);
}

TEST_F(FenwaIoNodes, AnalogOutputSignalsAreChosenByNameAndReported) {
    sim.SetParameter(1, 0x200, "0008"); // "Commutation Angle", in tenths of degrees
    // 00FA is 250. The signal's tenths make the shown scale differ from the stored number, which
    // is why the expected report below asks the attribute for its text.
    sim.SetParameter(1, 0x202, "00FA");
    AttachOnLine();
    ASSERT_NO_FATAL_FAILURE(MakeNodes());
    auto* node = NodeNamed<FenwaAnalogOutNodeMgr>("Analog Outputs");
    ASSERT_NE(node, nullptr);
    ZRPropertiesView* window = Open(node);
    ASSERT_NE(window, nullptr);
    FenwaAnalogOut* out = drive->GetAnalogOut();
    // The row is kept for the rest of the test: it opens the chooser and must show the signal each
    // choice leaves behind.
    FenwaChannelRow* row = RowOf<FenwaChannelRow>(window->m_pPropertiesGrid, out->GetSignal(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Shown(row), "Commutation Angle");
    EXPECT_EQ(out->GetScale(1)->GetUnits(), "Degrees/Volt");

    std::string report;
    // The string starts empty, so the comparison below covers all that the node wrote.
    node->DoReport(report);
    // Value and unit are taken from the attributes, so the check on the report concerns its layout
    // and the pairing of each scale with its own units.
    const std::string kScale1 = out->GetScale(1)->GetAsString() + " Degrees/Volt";
    const std::string kScale2 = out->GetScale(2)->GetAsString() + " " + out->GetScale(2)->GetUnits();
    // A name and its padding make up 34 characters: 6 and 28 for "Signal", 5 and 29 for "Scale".
    // The indent is not part of that width; it is nine blanks before "Signal" and six before
    // "Scale". The group titles end in a bare line feed, the other lines in carriage return and
    // line feed.
    EXPECT_EQ(report, "   Analog Outputs:\r\n"
                      "      Analog Output 1\n"
                      "         Signal" +
                          std::string(28, ' ') +
                          "Commutation Angle\r\n"
                          "      Scale" +
                          std::string(29, ' ') + kScale1 +
                          "\r\n\r\n"
                          "      Analog Output 2\n"
                          "         Signal" +
                          std::string(28, ' ') +
                          "Velocity Command\r\n"
                          "      Scale" +
                          std::string(29, ' ') + kScale2 + "\r\n\r\n");

    // The chooser: OK with nothing ticked keeps the signal; a ticked signal is written.
    auto choose = [&](std::function<void(ZRChannelSetup&)> pick) {
        // The script has to exist before the click at the end, because the dialog is answered
        // while OnClickedButton is still running.
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Channel Setup",
                      platform::ui::PressDialogButton(IDOK, [&](platform::ui::Dialog& d) {
                          // The dialog must be on screen before a click can reach its tree. If it
                          // does not appear in time, the ASSERT leaves this callback and nothing
                          // is picked.
                          d.show();
                          ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
                          // The cast is unchecked. It relies on the expected title "Channel Setup"
                          // belonging to this class.
                          pick(static_cast<ZRChannelSetup&>(d));
                      }));
        // Column 2 is the value column, the same one that Shown() reads.
        row->OnClickedButton(2);
    };
    choose([](ZRChannelSetup&) {});
    // Closing with OK is not enough to change the signal: without a tick the drive keeps 0008.
    EXPECT_EQ(sim.Parameter(1, 0x200), "0008");
    EXPECT_EQ(Shown(row), "Commutation Angle");
    choose([](ZRChannelSetup& setup) {
        platform::ui::TreeView& tree = *setup.GetTree();
        // The path names the tree's root and then the signal, so the test depends on names and not
        // on the order of the options.
        platform::ui::TreeViewItem* item = TreeItemAt(tree, {"Channel Options", "Velocity Feedback"});
        ASSERT_NE(item, nullptr);
        ClickTreeBox(tree, item);
    });
    // "Velocity Feedback" is signal 0, so the drive must now hold 0000 in place of the 0008 it
    // started with.
    EXPECT_EQ(sim.Parameter(1, 0x200), "0000");
    EXPECT_EQ(Shown(row), "Velocity Feedback");
}

} // namespace

} // namespace unit_FenwaIoNodesTest

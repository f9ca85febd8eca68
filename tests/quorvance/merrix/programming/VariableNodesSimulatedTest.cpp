// The global variables' nodes of an on-line drive over a pseudo-terminal: a new variable from the
// "Insert Variable" dialog with its refusals, paste, cut and delete with the drive's power-up values
// saved after each, a whole list pasted over, the drive report's lines, and a variable the drive holds
// without elements.
#include "../PyrraStorageFixture.h"

#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/Command.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Dialog.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixFamily.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/ZRPyrraDevice.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRVarValue.h"
#include "quorvance/merrix/programming/ZRVariable.h"
#include "quorvance/merrix/programming/ZRVariableNodeMgr.h"
#include "quorvance/merrix/programming/ZRVariablesList.h"
#include "quorvance/merrix/programming/ZRVariablesNodeMgr.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRMasterFactory.h"
#include "quorvance/shell/ZRNewVariableDlg.h"
#include "support/ModalScript.h"
#include "tests/support/wire/MerrixArraysPlay.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace unit_VariableNodesSimulatedTest {

namespace {

using namespace pyrratest;
using namespace merrix;
using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;
using platform::ui::Dialog;
using platform::ui::PressDialogButton;
using namespace platform::ui::ids;

// Puts a drive, its variables list and the list's tree node on the simulated line that PyrraLine
// sets up, so a test can act on nodes and then compare the tree, the objects and the simulator's
// own state.
class VariableNodes : public PyrraLine {
protected:
    void SetUp() override {
        PyrraLine::SetUp();
        // The registry is filled and the factory installed before the drive is made, so the
        // objects created from here on can be made through the family's classes.
        RegisterMerrix(families);
        factory = std::make_unique<ZRMasterFactory>(families);
        ZRObject::SetFactory(factory.get());
        device = std::make_unique<ZRPyrraDevice>(storage.get());
        device->SetVersion(0x20000);
        drive = std::make_unique<ZRPyrra>();
        drive->Init();
        drive->Attach(device.get(), 1);
        // The list is one of the drive's children and is found by its class; it stays owned by the
        // drive, and the pointer is good only as long as the drive is.
        for (ZRObject* child : drive->GetChildren())
            if (child->GetClass() == kVariablesListType)
                list = child;
        // A fatal failure here makes the framework skip the test body, so no test runs with a null
        // list; TearDown still runs.
        ASSERT_NE(list, nullptr);
        ZRTreeItem* item = view.InsertItem("Global Variables");
        node = new ZRVariablesNodeMgr(list, item, &view);
        // The node is tied to its tree item before it initializes, so the tree already leads to it
        // by then.
        view.SetItemData(item, node);
        node->Initialize();
    }
    void TearDown() override {
        // The view goes first, because its nodes refer to the list, which belongs to the drive.
        // The clipboard is emptied next, since it outlives a test and may hold a cut variable or a
        // pasted list.
        view.OnDestroy();
        ZRClipboard::Instance()->Clear();
        // The drive was attached to the device by a plain pointer, so it must be gone before the
        // device is.
        drive.reset();
        device.reset();
        // The factory pointer is static and would dangle for the next test once this fixture's
        // factory is destroyed.
        ZRObject::SetFactory(nullptr);
        PyrraLine::TearDown();
    }

    // Reads the arrays as the simulator holds them, so a check does not depend on the objects
    // under test.
    wiresim::MerrixArraysPlay& Arrays() { return *sim.FindPlay<wiresim::MerrixArraysPlay>(); }
    // Counts over all the traffic recorded for the drive, so the number is a running total: 1
    // after one insert, 2 after a second. A test compares totals, not differences.
    int SavedPowerUps() {
        int saves = 0;
        // In a recorded request the first byte is the class and the second the service.
        for (const Bytes& service : sim.Services(kNode))
            saves += service[0] == kDriveType && service[1] == drive::svc::kSavePowerUpValues;
        return saves;
    }
    std::vector<ZRVariableNodeMgr*> AllVariableNodes() {
        std::vector<ZRVariableNodeMgr*> nodes;
        // An item whose node is of another type gives a null entry, which is why VariableNode
        // tests each pointer before using it.
        for (ZRTreeItem* item : view.Children(node->GetNode()))
            nodes.push_back(dynamic_cast<ZRVariableNodeMgr*>(view.NodeOf(item)));
        return nodes;
    }
    ZRVariableNodeMgr* VariableNode(const std::string& name) {
        for (ZRVariableNodeMgr* found : AllVariableNodes())
            if (found && view.ItemText(found->GetNode()) == name)
                return found;
        // Null tells a test that no node shows this name, which is how it proves a variable gone
        // from the tree.
        return nullptr;
    }
    // "Insert Variable..." with the dialog filled as given and OK pressed.
    static auto Fill(const std::string& name, const std::string& count, bool isFloat) {
        // Captures by value, since the handler runs when the dialog opens, after Fill has returned
        // and its arguments may be gone.
        return PressDialogButton(IDOK, [=](Dialog& d) {
            d.SetItemText(ZRNewVariableDlg::IDC_NAME, name);
            d.SetItemText(ZRNewVariableDlg::IDC_ELEMENTS, count);
            // Both buttons are set, so the choice does not depend on one of them clearing the
            // other.
            d.SetCheck(isFloat ? ZRNewVariableDlg::IDC_FLOAT : ZRNewVariableDlg::IDC_LONG, 1);
            d.SetCheck(isFloat ? ZRNewVariableDlg::IDC_LONG : ZRNewVariableDlg::IDC_FLOAT, 0);
        });
    }
    ZRVariable* Insert(const std::string& name, int count, bool isFloat) {
        // Exactly one dialog is expected and no message, so Insert suits only entries the dialog
        // accepts. The result is looked up through the tree, and is null when the new variable has
        // no node.
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Insert Variable", Fill(name, std::to_string(count), isFloat));
        node->OnNewVariable();
        ZRVariableNodeMgr* made = VariableNode(name);
        return made ? made->GetVariable() : nullptr;
    }
    // The description file of the variable as the drive holds it.
    std::optional<Bytes> DescriptionFile(ZRVariable* variable) {
        // The instance number names the file, so instance 1 has "Arrays/1.dsc". No value means
        // there is no such file, while empty bytes mean a file without descriptions.
        return sim.File(kNode, "Arrays/" + std::to_string(variable->GetInstance()) + ".dsc");
    }

    // Declared before the factory built on it, so it is destroyed after the factory.
    ZRFamilyRegistry families;
    std::unique_ptr<ZRMasterFactory> factory;
    std::unique_ptr<ZRPyrraDevice> device;
    std::unique_ptr<ZRPyrra> drive;
    ZRObject* list = nullptr;
    ZRWorkspaceView view;
    ZRVariablesNodeMgr* node = nullptr;
};

} // namespace

TEST_F(VariableNodes, TheNewVariableDialogRefusesWhatNoVariableCanBeAndAsksAgainWithTheEntries) {
    // "Speeds" serves as the namesake for the last case and brings the saves to 1; the refused
    // entries must leave both the list and that count as they are.
    ASSERT_NE(Insert("Speeds", 3, true), nullptr);
    ASSERT_EQ(SavedPowerUps(), 1);
    const struct {
        const char* name;
        const char* count;
        const char* refusal;
    } refused[] = {
        {"Table", "0", "Size must be at least One"},
        {"Table", "201", "Size must be 200 or less"},
        {"Speeds", "500", "Size must be 200 or less"}, // the size is told first
        {"Speeds", "4", "Name already in use"},
    };
    for (const auto& c : refused) {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Insert Variable", Fill(c.name, c.count, false));
        script.ExpectMessage(c.refusal, IDOK);
        // Asked again with what was entered.
        script.Expect(ModalKind::Dialog, "Insert Variable", PressDialogButton(IDCANCEL, [&](Dialog& d) {
                          EXPECT_EQ(d.GetItemText(ZRNewVariableDlg::IDC_NAME), c.name);
                          EXPECT_EQ(d.GetItemText(ZRNewVariableDlg::IDC_ELEMENTS), c.count);
                          EXPECT_EQ(d.GetCheck(ZRNewVariableDlg::IDC_LONG), 1);
                      }));
        node->OnNewVariable();
    }
    EXPECT_EQ(list->GetChildren().size(), 1u);
    EXPECT_EQ(SavedPowerUps(), 1);

    // The dialog starts at "Long Int"; 200 elements is the most.
    {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Insert Variable", PressDialogButton(IDOK, [](Dialog& d) {
                          EXPECT_EQ(d.GetCheck(ZRNewVariableDlg::IDC_LONG), 1);
                          d.SetItemText(ZRNewVariableDlg::IDC_NAME, "Table");
                          d.SetItemText(ZRNewVariableDlg::IDC_ELEMENTS, "200");
                      }));
        node->OnNewVariable();
    }
    ZRVariableNodeMgr* table = VariableNode("Table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(view.ItemImage(table->GetNode()), ZRImages::kVariable);
    // The simulator answers with a pair of element type and element count, looked up by a one-byte
    // instance number.
    EXPECT_EQ(Arrays().Array(kNode, static_cast<uint8_t>(table->GetVariable()->GetInstance())),
              (std::pair<uint8_t, uint32_t>{variable::kLongType, 200}));
    EXPECT_EQ(
        Arrays().Array(kNode, static_cast<uint8_t>(VariableNode("Speeds")->GetVariable()->GetInstance())),
        (std::pair<uint8_t, uint32_t>{variable::kFloatType, 3}));
    EXPECT_EQ(SavedPowerUps(), 2);
    // The file exists from the start but is empty, as no element has a description yet.
    EXPECT_EQ(DescriptionFile(table->GetVariable()), Bytes{});

    // The list's node is made through the family's registry.
    ZRNodeMaker make = families.FindNode(kVariablesListType);
    ASSERT_TRUE(make);
    // The node gets neither a tree item nor a view, so only its type is looked at; the temporary
    // owner destroys it at the end of the statement.
    EXPECT_NE(dynamic_cast<ZRVariablesNodeMgr*>(make(list, nullptr, nullptr).get()), nullptr);
}

TEST_F(VariableNodes, ACutVariableLeavesTheDriveAndPastesBackWithItsValuesAndDescriptions) {
    ZRVariable* gains = Insert("Gains", 4, false);
    ASSERT_NE(gains, nullptr);
    ASSERT_TRUE(gains->GetElement(1)->SetValue(-7));
    ASSERT_TRUE(gains->GetElement(3)->SetValue(123456));
    gains->GetElement(3)->SetDescription("Limit");
    VariableNode("Gains")->DoCommand(ID_SAVE_DESCRIPTIONS);
    // An entry is the element's index in two bytes, high byte first, then the text and a line feed
    // (10). Elements without a description write nothing.
    EXPECT_EQ(DescriptionFile(gains), (Bytes{0, 3, 'L', 'i', 'm', 'i', 't', 10}));
    // Kept by value, because the variable is gone after the cut while its old array and file are
    // still asked for.
    const uint8_t instance = static_cast<uint8_t>(gains->GetInstance());
    // -7 is 0xFFFFFFF9 in 32 bits, stored with the lowest byte first.
    EXPECT_EQ(Arrays().Element(kNode, instance, 1), (Bytes{0xF9, 0xFF, 0xFF, 0xFF}));
    // Setting values and saving descriptions adds no save of the power-up values; this one is from
    // the insert.
    ASSERT_EQ(SavedPowerUps(), 1);

    {
        ModalScript script;
        script.ExpectMessage("Warning: Cutting variable Gains will remove it from the Drive. Continue?",
                             IDCANCEL);
        VariableNode("Gains")->OnCut();
    }
    // Cancel leaves the variable on the drive.
    EXPECT_EQ(sim.Instances(kNode, kVariableType).size(), 1u);
    {
        ModalScript script;
        script.ExpectMessage("Warning: Cutting variable Gains will remove it from the Drive. Continue?",
                             IDOK);
        VariableNode("Gains")->OnCut();
    }
    EXPECT_TRUE(sim.Instances(kNode, kVariableType).empty());
    // A pair of zeros is the simulator's answer for an array that is no longer allocated.
    EXPECT_EQ(Arrays().Array(kNode, instance), (std::pair<uint8_t, uint32_t>{0, 0}));
    EXPECT_EQ(sim.File(kNode, "Arrays/" + std::to_string(instance) + ".dsc"), std::nullopt);
    EXPECT_TRUE(list->GetChildren().empty());
    EXPECT_TRUE(view.Children(node->GetNode()).empty());
    // The confirmed cut saves once and the cancelled one not at all: 1 + 1 = 2.
    EXPECT_EQ(SavedPowerUps(), 2);

    // Paste is offered for a variable on the list's node.
    platform::ui::CommandState state;
    node->OnUpdateCommand(ID_EDIT_PASTE, state);
    EXPECT_TRUE(state.enabled);
    node->OnPaste();
    ZRVariableNodeMgr* back = VariableNode("Gains");
    ASSERT_NE(back, nullptr);
    ZRVariable* again = back->GetVariable();
    // The pasted variable is a new one on the drive, so its instance is read again and not assumed
    // to be the old number.
    const uint8_t now = static_cast<uint8_t>(again->GetInstance());
    EXPECT_EQ(Arrays().Array(kNode, now), (std::pair<uint8_t, uint32_t>{variable::kLongType, 4}));
    EXPECT_EQ(Arrays().Element(kNode, now, 1), (Bytes{0xF9, 0xFF, 0xFF, 0xFF}));
    // 123456 is 0x0001E240, so the bytes run 40 E2 01 00.
    EXPECT_EQ(Arrays().Element(kNode, now, 3), (Bytes{0x40, 0xE2, 0x01, 0x00}));
    EXPECT_EQ(DescriptionFile(again), (Bytes{0, 3, 'L', 'i', 'm', 'i', 't', 10}));
    EXPECT_EQ(SavedPowerUps(), 3);

    // Pasted onto a variable's node, a variable lands in the list, asking about the namesake.
    {
        ModalScript script;
        // Answering No keeps the present "Gains", so the list still holds one variable.
        script.ExpectMessage("Child Gains already exists, Replace it?", platform::core::IDNO);
        back->OnPaste();
    }
    EXPECT_EQ(list->GetChildren().size(), 1u);
}

TEST_F(VariableNodes, DeleteAsksAndAResetTakesEveryVariableOffTheDrive) {
    ASSERT_NE(Insert("A", 1, false), nullptr);
    ASSERT_NE(Insert("B", 2, true), nullptr);
    ASSERT_EQ(SavedPowerUps(), 2);
    {
        ModalScript script;
        script.ExpectMessage("Warning: This will permanently delete this variable. Continue?", IDCANCEL);
        VariableNode("A")->OnDelete();
    }
    EXPECT_EQ(sim.Instances(kNode, kVariableType).size(), 2u);
    {
        ModalScript script;
        script.ExpectMessage("Warning: This will permanently delete this variable. Continue?", IDOK);
        VariableNode("A")->OnDelete();
    }
    EXPECT_EQ(sim.Instances(kNode, kVariableType).size(), 1u);
    EXPECT_EQ(VariableNode("A"), nullptr);
    // Two inserts and one confirmed delete make 3; the cancelled delete saved nothing.
    EXPECT_EQ(SavedPowerUps(), 3);

    // Reset takes "B" away without a question, so no script is set up for it.
    node->Reset();
    EXPECT_TRUE(sim.Instances(kNode, kVariableType).empty());
    EXPECT_TRUE(list->GetChildren().empty());
    EXPECT_TRUE(view.Children(node->GetNode()).empty());
}

TEST_F(VariableNodes, APastedListReplacesTheWholeList) {
    ASSERT_NE(Insert("Old", 2, false), nullptr);
    // A list off line, as a copy of another drive's holds it.
    ZRVariablesList other;
    other.Init();
    auto held = std::make_unique<ZRVariable>();
    held->Init();
    // Name, size and type are set by hand, because the block below has empty attribute and child
    // sections and brings only the values.
    held->GetName().SetValue("New");
    held->GetSizeAttribute()->SetValue(2);
    held->GetTypeSelection()->SetAsString("Float");
    std::istringstream block("BeginAttributes:\nEndAttributes:\nBeginChildren:\nEndChildren:\n"
                             "BeginVariableData:\nSize:2\nType:1\n0:1.5\n1:-2\nEndVariableData:\n");
    // The import version is static and applies to every later import, so it is set for this block
    // and put back to 1.0 right after.
    ZRObject::SetImportVersion(2.0f);
    ASSERT_TRUE(held->Import(block));
    ZRObject::SetImportVersion(1.0f);
    held->GetElement(0)->SetDescription("Ramp");
    other.AddChild(std::move(held), false);
    // The clipboard takes ownership of what it is given, while "other" is a local object, so it
    // gets a copy.
    auto copy = std::make_unique<ZRVariablesList>();
    copy->Init();
    copy->Copy(&other, true);
    ZRClipboard::Instance()->SetObject(std::move(copy));
    {
        ModalScript script;
        script.ExpectMessage("Are you sure you want to replace the Global Variables?", IDOK);
        node->OnPaste();
    }
    ASSERT_EQ(list->GetChildren().size(), 1u);
    ZRVariableNodeMgr* fresh = VariableNode("New");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(VariableNode("Old"), nullptr);
    const uint8_t instance = static_cast<uint8_t>(fresh->GetVariable()->GetInstance());
    // 1.5 as a float is 0x3FC00000, lowest byte first.
    EXPECT_EQ(Arrays().Element(kNode, instance, 0), (Bytes{0, 0, 0xC0, 0x3F}));
    EXPECT_EQ(DescriptionFile(fresh->GetVariable()), (Bytes{0, 0, 'R', 'a', 'm', 'p', 10}));
    // One instance is left, so "Old" went from the drive as well as from the list and the tree.
    EXPECT_EQ(sim.Instances(kNode, kVariableType).size(), 1u);
}

TEST_F(VariableNodes, TheReportListsEachElementWithItsDescriptionAndNothingForAnEmptyList) {
    std::string report;
    node->DoReport(report);
    // Without variables not even the heading is written.
    EXPECT_EQ(report, "");

    ZRVariable* mixed = Insert("Mixed", 2, true);
    ASSERT_NE(mixed, nullptr);
    ASSERT_TRUE(mixed->GetElement(0)->SetValue(2.5));
    // Chosen for its length: shown with six significant digits it is "-1.23457E-30", 12
    // characters, which leaves a single blank before the description.
    ASSERT_TRUE(mixed->GetElement(1)->SetValue(-1.234567e-30));
    mixed->GetElement(0)->SetDescription("short");
    mixed->GetElement(1)->SetDescription("long");
    report.clear();
    // The indent is static too, and the columns checked below count from 0.
    ZRNodeMgr::s_Indent = 0;
    node->DoReport(report);
    // Searching backwards from position 0 can match only at the start, so this tests what the
    // report begins with.
    EXPECT_EQ(report.rfind("Global Variables\r\n", 0), 0u) << report;
    // Values are filled out to 13 characters before the description.
    // The list at indent 0, the variable at 3, its "Values" at 6 and the elements at 9.
    EXPECT_NE(report.find(std::string(9, ' ') + "0" + std::string(40 - 9 - 1, ' ') + "2.5" +
                          std::string(10, ' ') + "short\r\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("-1.23457E-30 long\r\n"), std::string::npos) << report;
}

TEST_F(VariableNodes, AVariableWhoseAllocationFailsStaysListedWithoutANode) {
    // From here on the simulator refuses each allocation, while the other services work as before.
    sim.SetService(kVariableType, variable::svc::kAllocate, [](uint8_t, uint8_t, const Bytes&) {
        return MerrixDriveSim::ServiceResult{{}, MerrixDriveSim::kInvalidArgument};
    });
    {
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Insert Variable", Fill("Empty", "5", false));
        script.ExpectMessage("", IDOK); // the drive's refusal
        script.ExpectMessage("Failed to allocate memory for Global Variable: Empty", IDOK);
        node->OnNewVariable();
    }
    ASSERT_EQ(list->GetChildren().size(), 1u);
    auto* empty = dynamic_cast<ZRVariable*>(list->GetChildren()[0]);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetSize(), 0);
    // The object exists, but without memory on the drive it has size 0 and no elements.
    EXPECT_EQ(empty->GetElementCount(), 0u);
    // The initial update fills the tree from the list once more, and a variable of size 0 must be
    // passed over there as well.
    ZRUpdate populate(ZRUpdate::InitialUpdate);
    node->OnUpdate(static_cast<ZRMvcModel*>(list), &populate);
    EXPECT_TRUE(view.Children(node->GetNode()).empty());
    // With nothing allocated there is nothing to save.
    EXPECT_EQ(SavedPowerUps(), 0);
}

} // namespace unit_VariableNodesSimulatedTest

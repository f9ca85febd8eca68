/*
 * Drives the grid rows that offer a fixed set of values: options by index, strings, booleans and
 * the flags of a bit field. Each test binds an attribute to a storage id, gives it its options,
 * adds a row and calls Layout() before it sends any input. Input then goes through the real
 * drop-downs by mouse and keyboard. The results are compared in three places: the storage, the
 * attribute and the cell, whose value and shown text can differ.
 */
#include "AttributeRowFixture.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongBitField.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/ui/ZRBoolEditRow.h"
#include "kitbase/ui/ZRBoolRow.h"
#include "kitbase/ui/ZRCheckListRow.h"
#include "kitbase/ui/ZRChoiceRow.h"
#include "kitbase/ui/ZRStringChoiceRow.h"
#include "platform/ui/StandardControls.h"

#include <QComboBox>
#include <QListWidget>

namespace unit_ZRChoiceRowTest {

namespace CellControlId = platform::ui::CellControlId;

namespace {

class ChoiceRowTest : public AttributeRowTest {
protected:
    // Opens the drop-down of the row's value cell and picks the entry with the keyboard.
    void Pick(int row, int entry) {
        // The click has to open the list before an entry can be set. The Return key goes to the
        // list view and not to the combo box, because the open list is what takes the pick.
        ClickButton(row);
        auto* combo = qobject_cast<QComboBox*>(grid->ActiveEditor());
        ASSERT_TRUE(combo && combo->view()->isVisible());
        combo->view()->setCurrentIndex(combo->model()->index(entry, 0));
        QTest::keyClick(combo->view(), Qt::Key_Return);
    }
    // Null when the active editor is not a combo box.
    QComboBox* Combo() { return qobject_cast<QComboBox*>(grid->ActiveEditor()); }
};

} // namespace

TEST_F(ChoiceRowTest, PickedOptionIsWrittenAtOnceAndARefusedPickIsPutBack) {
    ZRIndexSelection mode(object.GetDevice());
    Bind(mode, 800, "Mode");
    auto options = std::make_unique<ZRLongOptions>(&object, 4);
    // The attribute and the cell hold the position of an option, the storage holds its value.
    // Picking entry 2 therefore stores 9, while the cell value is "2" and the shown text "Auto".
    options->Add(0, "Off");
    options->Add(5, "On");
    options->Add(9, "Auto");
    mode.SetOptions(std::move(options));
    Add(new ZRChoiceRow(&mode, nullptr));
    Layout();
    EXPECT_EQ(Shown(1), "Off");

    Pick(1, 2);
    EXPECT_EQ(storage.longs[Key(800)], 9); // before the cell is left
    EXPECT_EQ(grid->Value(1, 2), "2");
    EXPECT_EQ(Combo()->count(), 3); // the "Unexpected Value" placeholder is not offered
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Value(1, 2), "2");
    EXPECT_EQ(Shown(1), "Auto");

    // The pick of entry 1 would have stored 5. After the refusal the storage keeps 9, and the open
    // control goes back to "2" before the cell is left.
    storage.RefuseNext("WriteLong");
    Pick(1, 1);
    EXPECT_EQ(storage.longs[Key(800)], 9);
    EXPECT_EQ(grid->ControlValue(), "2");
    Key(Qt::Key_Return);
    EXPECT_EQ(mode.GetValue(), 2);
    EXPECT_EQ(Shown(1), "Auto");
}

TEST_F(ChoiceRowTest, StringChoiceWritesOptionsOnlyAndAcceptsItsBackupText) {
    ZRStringAttribute gear(object.GetDevice(), 0, NoPadding, ' ');
    Bind(gear, 801, "Gear");
    // Set before Layout(), which takes the revert point; the text is not among the options given
    // to the row.
    gear.SetAsString("Legacy");
    auto* row = Add(new ZRStringChoiceRow(&gear, nullptr));
    row->SetOptions({"Fast", "Slow"});
    Layout(); // takes "Legacy" as the revert point
    EXPECT_EQ(grid->Style(1, 2).choices, "Fast\nSlow\n");

    Pick(1, 1);
    EXPECT_EQ(storage.strings[Key(801)], "Slow");
    Key(Qt::Key_Return);

    Edit(1, "Medium"); // passes validation but is no option: not written, replaced at the end
    EXPECT_EQ(gear.GetAsString(), "Slow");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Value(1, 2), "Slow");

    // Not an option either, but equal to the revert point, so unlike "Medium" it is written while
    // the cell is still being edited.
    Edit(1, "Legacy");
    EXPECT_EQ(gear.GetAsString(), "Legacy");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Value(1, 2), "Legacy");
}

TEST_F(ChoiceRowTest, BooleanRows) {
    ZRBoolAttribute brake(object.GetDevice(), 4, -1);
    Bind(brake, 802, "Brake");
    brake.SetStrings("Released", "Engaged");
    ZRBoolAttribute ready(object.GetDevice(), 4, -1);
    Bind(ready, 803, "Ready");
    ready.SetValue(true);
    Add(new ZRBoolEditRow(&brake, nullptr));
    auto* lamp = Add(new ZRBoolRow(&ready, nullptr));
    Layout();

    // The drop-down lists the false text first; a pick writes at once.
    EXPECT_EQ(grid->Style(1, 2).choices, "Released\nEngaged\n");
    EXPECT_EQ(Shown(1), "Released");
    Pick(1, 1);
    EXPECT_TRUE(brake.GetValue());
    EXPECT_EQ(storage.longs[Key(802)], 1);
    Key(Qt::Key_Return);
    EXPECT_EQ(Shown(1), "Engaged");

    // The lamp follows its attribute only when refreshed.
    EXPECT_EQ(grid->Value(2, 2), "#BMP(19704)");
    EXPECT_TRUE(grid->IsReadOnly(2, 2));
    ready.SetValue(false);
    EXPECT_EQ(grid->Value(2, 2), "#BMP(19704)");
    // The explicit refresh is what swaps the picture from 19704 for true to 19703 for false.
    lamp->Refresh(false);
    EXPECT_EQ(grid->Value(2, 2), "#BMP(19703)");
    // The attribute is false at this point and picture 1 appears, so the first argument is the one
    // for false.
    lamp->SetBitmaps(1, 2);
    lamp->Refresh(true);
    EXPECT_EQ(grid->Value(2, 2), "#BMP(1)");
}

TEST_F(ChoiceRowTest, CheckListSummarisesTheBitsAndWritesEveryTick) {
    ZRLongBitField faults(object.GetDevice(), 5, 4);
    Bind(faults, 804, "Faults");
    // The entry for 0 is no flag and is missing from the items expected below, which leaves four
    // that can be ticked.
    faults.Add(0, "None");
    faults.Add(1, "Overvoltage");
    faults.Add(2, "Overcurrent");
    faults.Add(4, "Overtemperature");
    faults.Add(8, "Encoder");
    Add(new ZRCheckListRow(&faults, nullptr));
    Layout();
    const std::string items = "Overvoltage\nOvercurrent\nOvertemperature\nEncoder\n";

    // The selection is the flag word as a decimal number: 2 | 8 gives "10". The value 16 matches
    // no item, so its selection is "0" and only the summary tells it from an empty word.
    struct Case {
        int32_t value;
        const char* summary;
        const char* selection;
    } cases[] = {{0, "Unassigned", "0"},
                 {2 | 8, "Multiple Assignment", "10"},
                 {4, "Overtemperature", "4"},
                 {16, "Out of Range", "0"}};
    for (const Case& c : cases) {
        faults.SetValue(c.value);
        // The summary is the first line of the choice list, ahead of the items. The parentheses
        // make "\n" + items a std::string first; two plain C strings could not be added.
        EXPECT_EQ(grid->Style(1, 2).choices, c.summary + ("\n" + items)) << c.value;
        EXPECT_EQ(grid->Value(1, 2), c.selection) << c.value;
        EXPECT_EQ(Shown(1), c.summary) << c.value;
    }

    faults.SetValue(0);
    ClickButton(1);
    auto* control = static_cast<platform::ui::CheckListControl*>(grid->Control(CellControlId::CheckList));
    QListWidget* list = control->Popup();
    ASSERT_TRUE(list && list->isVisible());
    ASSERT_EQ(list->count(), 4);
    // Row 1 is Overcurrent with flag 2, because "None" takes no row. Starting from 0, the word
    // becomes 2 while the list stays open.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(storage.longs[Key(804)], 2);
    EXPECT_EQ(grid->ControlText(), "Overcurrent");
    // Row 3 is Encoder with flag 8, ticked by keyboard this time: 2 | 8 makes 10, and two set
    // flags change the summary.
    list->setCurrentRow(3);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(storage.longs[Key(804)], 2 | 8);
    EXPECT_EQ(grid->ControlText(), "Multiple Assignment");
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(faults.GetValue(), 2 | 8);
    EXPECT_EQ(grid->Value(1, 2), "10");
}

// On line a tick changes only its own flag: the others, items or not, go back as the drive holds them
// at that moment; a word that cannot be read is not written.
TEST_F(ChoiceRowTest, ATickOnLineKeepsTheOtherFlagsAsTheDriveHoldsThem) {
    device.SetOffLine(false);
    ZRLongBitField mask(object.GetDevice(), 3, 4);
    Bind(mask, 805, "Mask");
    mask.Add(0, "None");
    mask.Add(1, "Enable");
    mask.Add(2, "Reset");
    Add(new ZRCheckListRow(&mask, nullptr));
    // The word starts as 0x101: Enable plus a flag that no item stands for.
    storage.longs[Key(805)] = 0x100 | 1;
    mask.Refresh(false);
    Layout();
    ClickButton(1);
    auto* control = static_cast<platform::ui::CheckListControl*>(grid->Control(CellControlId::CheckList));
    QListWidget* list = control->Popup();
    ASSERT_TRUE(list && list->isVisible());

    // Something else cleared "Enable" and set a flag no item shows.
    storage.longs[Key(805)] = 0x200;
    // Row 1 is Reset with flag 2. A fresh read gives 0x200 | 2 = 0x202; working from the word
    // loaded earlier would give 0x103 and undo the change made in between.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(storage.longs[Key(805)], 0x200 | 2);

    // Makes the read before the next write fail. The call counts are cleared so that the check for
    // no write covers this tick alone.
    storage.FailNext(ZRError(0, "No reply"), "ReadLong");
    storage.ResetCalls();
    {
        ModalScript modals;
        // The message box opens inside the click, so its answer has to be set up beforehand.
        modals.ExpectMessage("Mask: No reply\nDo you want to access this parameter in the future?",
                             platform::core::IDYES);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    }
    EXPECT_EQ(storage.Calls("WriteLong"), 0);
    EXPECT_EQ(storage.longs[Key(805)], 0x200 | 2);
}

} // namespace unit_ZRChoiceRowTest

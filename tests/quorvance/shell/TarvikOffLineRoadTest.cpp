// A Tarvik drive made off line, edited, saved, closed and reopened: every value comes back.
#include "FrameFixture.h"
#include "quorvance/DriveValues.h"

#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/ZRDigOutTarvik.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/tarvik/ZRNewDriveTypeDlg.h"
#include "quorvance/tarvik/ZRServiceInfo.h"
#include "quorvance/tarvik/ZRTuning.h"

namespace unit_TarvikOffLineRoadTest {

using platform::core::IDOK;
using platform::core::ModalKind;
using platform::ui::Dialog;
using platform::ui::PressDialogButton;

namespace {

class TarvikOffLineRoad : public FrameFixture {
protected:
    // The cast gives null for a child of any other class, so the null checks after each call also
    // test the drive's type.
    ZRDrive* OnlyDrive() { return dynamic_cast<ZRDrive*>(OnlyOffLineChild()); }
    ZRNodeMgr* NodeOf(ZRObject* object) { return NodeUnder(Shell().Root()->GetNode(), object); }
};

TEST_F(TarvikOffLineRoad, InsertEditSaveCloseReopenKeepsEveryValue) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    ASSERT_TRUE(IsEnabled(ID_INSERT_TARVIK));
    // Index 13 is used twice and must stay the same in both places: here it supplies the text
    // expected in the service information, and in the dialog it is the row selected.
    const auto& model = ZRNewDriveTypeDlg::GetModels()[13]; // indexing, model code 2
    {
        // The answers are queued before the command is triggered, because the dialogs it raises
        // take them from this script.
        ModalScript script;
        script.Expect(ModalKind::Dialog, "Select New Drive", PressDialogButton(IDOK, [](Dialog& d) {
                          d.SetSelection(ZRNewDriveTypeDlg::IDC_DRIVE_MODEL, 13);
                      }));
        // The drive-added notice, once.
        ExpectDriveAdded(script, "Drive");
        MenuAction(ID_INSERT_TARVIK)->trigger();
    }
    ZRDrive* drive = OnlyDrive();
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->GetClass(), -178);
    EXPECT_EQ(drive->GetName().GetValue(), "Drive");
    // The model code sits in the top byte: 2 << 24 is 0x02000000, and adding 0x0D gives
    // 0x0200000D.
    EXPECT_EQ(drive->GetProductType(), 0x0Du + (2u << 24));
    ASSERT_NE(drive->GetServiceInfo(), nullptr);
    EXPECT_EQ(drive->GetServiceInfo()->GetDriveModel()->GetValue(), model.text);
    EXPECT_EQ(drive->GetServiceInfo()->GetDriveSize()->GetValue(), 2);
    auto* node = dynamic_cast<ZRDriveNodeMgr*>(NodeOf(drive));
    ASSERT_NE(node, nullptr);
    // Off line: the drive commands stay off, paste takes nothing.
    EXPECT_FALSE(node->IsCommandEnabled(ID_CLEAR_FAULTS));
    EXPECT_TRUE(node->IsCommandEnabled(ID_INDEXING_PANEL));
    EXPECT_FALSE(node->IsCompatible(drive));

    // Edit the drive and two of its blocks, then save, close and reopen.
    ASSERT_TRUE(drive->GetDriveAddress()->SetAsString("7"));
    ASSERT_TRUE(drive->GetVelocityLabel()->SetAsString("mm/s"));
    ASSERT_NE(drive->GetTuning(), nullptr);
    ASSERT_TRUE(drive->GetTuning()->GetP()->SetAsString("321"));
    ASSERT_NE(drive->GetDigOut(), nullptr);
    ASSERT_TRUE(drive->GetDigOut()->GetBrakeActiveDelay()->SetAsString("45"));
    drive->GetName().SetValue("Axis 1");
    // Taken after the last edit and after the rename: the keys start with the drive's name, so an
    // earlier snapshot would hold "Drive/..." keys and could not match the reopened "Axis 1".
    const DriveValues before = ValuesOf(*drive);
    // Proves that the snapshot holds the edited address under the new name; two empty sets of
    // values would otherwise compare equal at the end.
    ASSERT_EQ(
        before.count("Axis 1/Drive Address#" + std::to_string(drive->GetDriveAddress()->GetAttribute())), 1u);

    const std::string project = WorkFile("tarvik.qdb");
    {
        ModalScript script;
        // The save dialog gets the bare stem while the open dialog below gets "tarvik.qdb", so the
        // reopening also depends on the extension being added on saving.
        script.ExpectFile(ModalKind::SaveFile, WorkFile("tarvik"), IDOK);
        ASSERT_TRUE(App().SaveAsDatabase());
    }
    ASSERT_TRUE(App().CloseDatabase());
    {
        ModalScript script;
        script.ExpectFile(ModalKind::OpenFile, project, IDOK);
        // Opening a project adds no drive: it shows no drive-added notice (the script takes none).
        App().OpenDatabase();
    }
    ASSERT_TRUE(App().IsDatabaseOpen());
    // The drive is looked up afresh, and from here on the old project is represented only by the
    // values in `before`.
    ZRDrive* reopened = OnlyDrive();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetClass(), -178);
    EXPECT_NE(NodeOf(reopened), nullptr);
    EXPECT_EQ(reopened->GetProductType(), 0x0Du + (2u << 24));
    EXPECT_TRUE(SameValues(before, ValuesOf(*reopened)));
}

} // namespace

} // namespace unit_TarvikOffLineRoadTest

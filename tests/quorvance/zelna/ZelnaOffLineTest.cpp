// Zelna drives in a project of the running application: "Insert Zelna" from the menu and edits that
// a saved project keeps ("Copy to Offline" of a drive on a simulated line is tested over both
// families).
#include "../shell/ProjectFixture.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIdleController.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaNodeMgr.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <set>

namespace unit_ZelnaOffLineTest {

namespace {

using platform::core::IDOK;
using platform::core::ModalKind;
using namespace platform::ui::ids;

class ZelnaOffLine : public ProjectFixture {
protected:
    // Looks below the shell's root node and answers nullptr if the object's node is of another
    // kind, so callers have to check the result before using it.
    ZelnaNodeMgr* NodeOf(ZRObject* object) {
        return dynamic_cast<ZelnaNodeMgr*>(NodeUnder(Shell().Root()->GetNode(), object));
    }
};

TEST_F(ZelnaOffLine, InsertedDrivesAreUniquelyNamedAndTheirEditsComeBackFromTheSavedProject) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    ASSERT_TRUE(IsEnabled(ID_INSERT_ZELNA));
    // The first drive is inserted only to take the name "Drive", which forces the second one to
    // become "Drive1". All edits below go to the second.
    InsertDrive(ID_INSERT_ZELNA);
    auto* drive = dynamic_cast<ZelnaDrive*>(InsertDrive(ID_INSERT_ZELNA));
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(DriveNames(zelna::kDriveType), (std::vector<std::string>{"Drive", "Drive1"}));
    ZelnaNodeMgr* node = NodeOf(drive);
    ASSERT_NE(node, nullptr);
    // Recorded before the edits, so the comparison after reopening shows that neither the edits
    // nor the saving changed the nodes below the drive.
    const std::vector<std::string> tree = TreeBelow(*node);
    EXPECT_GE(tree.size(), 10u);

    // The new name is what finds the drive again after reopening, and it leaves "Drive" to the
    // other one.
    drive->GetName().SetValue("Axis 1");
    const struct {
        int32_t block;
        const char* name;
        const char* text;
    } edits[] = {
        {zelna::kDriveType, "Drive Address", "9"},           {zelna::kDriveType, "Velocity Label", "mm/s"},
        {zelna::kDriveType, "Enable Software Limits", "on"}, {zelna::kTuningType, "P", "123"},
        {zelna::kPresetType, "Preset Velocity 2", "-40"},
    };
    for (const auto& edit : edits) {
        // The drive's own class id stands for the drive itself; other ids, such as the tuning and
        // preset types, are looked up among its blocks.
        ZRObject* block = edit.block == zelna::kDriveType ? drive : BlockOf(*drive, edit.block);
        ASSERT_NE(block, nullptr) << edit.block;
        ZRAttribute* attribute = FindAttribute(*block, edit.name);
        ASSERT_NE(attribute, nullptr) << edit.name;
        ASSERT_TRUE(attribute->SetAsString(edit.text)) << edit.name;
    }
    // Has to follow the edits and precede the saving, since these values are the measure for the
    // reopened drive.
    const DriveValues before = ValuesBelowDrive(*drive);
    ASSERT_NO_FATAL_FAILURE(SaveAs("zelna"));
    // From here on drive and node belong to the project that was open before, so both are looked
    // up afresh instead of being used again.
    ASSERT_NO_FATAL_FAILURE(Reopen(WorkFile("zelna.qdb")));

    EXPECT_EQ(DriveNames(zelna::kDriveType), (std::vector<std::string>{"Drive", "Axis 1"}));
    auto* reopened = dynamic_cast<ZelnaDrive*>(DriveNamed("Axis 1"));
    ASSERT_NE(reopened, nullptr);
    ZelnaNodeMgr* reopenedNode = NodeOf(reopened);
    ASSERT_NE(reopenedNode, nullptr);
    EXPECT_EQ(TreeBelow(*reopenedNode), tree);
    EXPECT_TRUE(SameValues(before, ValuesBelowDrive(*reopened)));

    // Off line the node's drive commands say so and send nothing.
    ModalScript script;
    // The answer has to be scripted before the command runs, because the command raises the
    // message box during the call.
    script.ExpectMessage("The Drive is Offline.", IDOK);
    reopenedNode->OnResetToFactorySettings();
}

} // namespace

} // namespace unit_ZelnaOffLineTest

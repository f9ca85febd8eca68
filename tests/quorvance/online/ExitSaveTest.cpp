// File > Exit with a changed project whose save copies the on-line drives first, where a drive stops
// answering during the copy: the user is told the file was not saved and stays in the
// program with the changes; the exit that saves ends the program and asks about the enabled drive.
// A drive whose project copy the user keeps (no to "Replace it?") is left out, and the save goes on.
#include "quorvance/shell/ProjectFixture.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIdleController.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <set>

namespace unit_ExitSaveTest {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::IDRETRY;
using platform::core::IDYES;
using platform::core::ModalKind;

namespace {

constexpr uint8_t kZelna = 4, kMerrix = 5;

class ExitSave : public ProjectFixture {
protected:
    // The Yes of "Do you want to copy on-line data to offline before saving?".
    static void ExpectCopyFirst(ModalScript& script) {
        script.Expect(ModalKind::Dialog, "Quorvance", [](platform::core::ModalRequest& r) {
            auto* dialog = static_cast<platform::ui::Dialog*>(r.dialog);
            dialog->ClickButton(IDOK);
            return dialog->Result();
        });
    }
    std::string NameOf(uint8_t node) { return App().GetOnLine()->FindDrive(node)->GetName().GetValue(); }

    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{},
                                                 std::set<uint8_t>{kZelna}, std::set<uint8_t>{kMerrix}};
    FakeClock fast{20};
};

} // namespace

TEST_F(ExitSave, ADriveLostDuringTheCopyKeepsTheProgramAndSaysTheFileWasNotSaved) {
    ASSERT_NE(ScanNode(line.Path(), kMerrix,
                       [](ZRScanSettings& scan) {
                           scan.scanZelna = scan.scanMerrix = 1;
                           scan.zelnaFrom = scan.zelnaTo = kZelna;
                           scan.merrixFrom = scan.merrixTo = kMerrix;
                       }),
              nullptr);
    ASSERT_NE(App().GetOnLine()->FindDrive(kZelna), nullptr);
    const std::string merrix = NameOf(kMerrix), zelna = NameOf(kZelna);
    // A project holding a copy of the Merrix drive, then changed.
    {
        ModalScript script;
        script.ExpectFile(ModalKind::SaveFile, WorkFile("plant"), IDOK);
        ZRNodeMgr* node = NodeUnder(App().GetOnLineItem(), App().GetOnLine()->FindDrive(kMerrix));
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(node->OnCommand(ID_COPY_TO_OFFLINE));
    }
    ASSERT_NE(DriveNamed(merrix), nullptr);
    ASSERT_TRUE(App().GetProjectStorage()->WriteString(-181, 1, 7, "changed"));
    line.Zelna().SetEnabled(kZelna, true);
    // The program learns it from the drive's status, as a window that reads it does.
    ASSERT_TRUE(App().GetOnLine()->FindDrive(kZelna)->GetDevice()->IsEnabled());

    {
        ModalScript script;
        script.ExpectMessage("Save changes to plant.qdb?", IDYES);
        ExpectCopyFirst(script);
        script
            .Expect(ModalKind::MessageBox, "Child " + merrix + " already exists, Replace it?",
                    [this](platform::core::ModalRequest&) {
                        line.Merrix().PullCable();
                        return int(IDOK);
                    })
            .ExpectMessage("Communications have been lost with the drive, Retry?", IDRETRY)
            .ExpectMessage("Communications have been lost with node 5", IDOK)
            .ExpectMessage(
                WorkFile("plant.qdb") + " was not saved: the on-line drives could not all be copied.", IDOK);
        EXPECT_FALSE(Frame()->close());
    }
    EXPECT_TRUE(Frame()->isVisible());
    ASSERT_TRUE(App().IsDatabaseOpen());
    EXPECT_TRUE(App().GetProjectStorage()->IsModified());
    {
        ModalScript script;
        script.ExpectMessage("Removing drive " + merrix + " from workspace...", IDOK);
        for (int tick = 0; tick < 20 && App().GetOnLine()->FindDrive(kMerrix); ++tick)
            ZRIdleController::Instance()->DoIdle();
    }

    // Exit again: the project is saved with both copies, and the enabled drive is asked about.
    {
        ModalScript script;
        script.ExpectMessage("Save changes to plant.qdb?", IDYES);
        ExpectCopyFirst(script);
        script.ExpectMessage("Child " + zelna + " already exists, Replace it?", IDOK)
            .ExpectMessage("The drive software enable is active. Do you want to disable the drive?", IDYES);
        EXPECT_TRUE(Frame()->close());
    }
    EXPECT_FALSE(line.Zelna().Enabled(kZelna));
    DBStorage saved;
    saved.OpenDB(WorkFile("plant.qdb"));
    std::string text;
    EXPECT_TRUE(saved.ReadString(-181, 1, 7, text));
    EXPECT_EQ(text, "changed");
}

// Declining "Replace it?" keeps the project's copy of that drive: the save goes on without a new
// copy and says nothing of a file not saved, and the exit that asked for it ends the program.
TEST_F(ExitSave, DecliningToReplaceADriveSavesTheProjectWithoutThatCopyAndTheExitGoesOn) {
    ASSERT_NE(ScanNode(line.Path(), kMerrix,
                       [](ZRScanSettings& scan) {
                           scan.scanMerrix = 1;
                           scan.merrixFrom = scan.merrixTo = kMerrix;
                       }),
              nullptr);
    const std::string merrix = NameOf(kMerrix);
    {
        ModalScript script;
        script.ExpectFile(ModalKind::SaveFile, WorkFile("plant"), IDOK);
        ZRNodeMgr* node = NodeUnder(App().GetOnLineItem(), App().GetOnLine()->FindDrive(kMerrix));
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(node->OnCommand(ID_COPY_TO_OFFLINE));
    }
    const ZRObject* kept = DriveNamed(merrix);
    ASSERT_NE(kept, nullptr);
    const int32_t driveClass = kept->GetClass();
    const auto instance = static_cast<uint32_t>(kept->GetInstance());
    ASSERT_TRUE(App().GetProjectStorage()->WriteString(-181, 1, 7, "changed"));

    {
        ModalScript script;
        script.ExpectMessage("Save changes to plant.qdb?", IDYES);
        ExpectCopyFirst(script);
        script.ExpectMessage("Child " + merrix + " already exists, Replace it?", IDCANCEL);
        EXPECT_TRUE(Frame()->close());
    }
    EXPECT_FALSE(App().GetProjectStorage()->IsModified());
    DBStorage saved;
    saved.OpenDB(WorkFile("plant.qdb"));
    std::string text;
    EXPECT_TRUE(saved.ReadString(-181, 1, 7, text));
    EXPECT_EQ(text, "changed");
    DBStorage::Ids drives;
    EXPECT_TRUE(saved.GetInstanceList(driveClass, drives));
    EXPECT_EQ(drives, DBStorage::Ids{instance});
}

} // namespace unit_ExitSaveTest

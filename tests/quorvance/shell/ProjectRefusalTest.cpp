// A saved project whose working copy refuses to be written (the disk failing under it): deleting a
// drive and inserting one are refused whole and told once, and the tree keeps showing what the
// project holds, saved and reopened too. Once the cause is gone both go through.
#include "ProjectFixture.h"

#include "kitbase/model/DBStorage.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/fenwa/FenwaCommands.h"

#include <QCoreApplication>

#include <cerrno>

namespace unit_ProjectRefusalTest {

using platform::core::FileSystem;
using platform::core::IDOK;

namespace {

constexpr int32_t kFenwa = -151;
const char* const kDeleteQuestion =
    "Warning: This will permanently delete this drive and all its contents. Continue?";

class ProjectRefusal : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        // No tip of the day and no "has been added to the workspace" notice.
        WriteSettings("[Tip Of Day]\nShowAtStartup=0\n[Message1]\nShowMessage=0\n");
    }
    void TearDown() override {
        FileSystem::SetWriteFault({}, 0);
        ProjectFixture::TearDown();
    }
    void Refuse(bool on) {
        if (on)
            FileSystem::SetWriteFault(App().GetProjectStorage()->GetTmpName(), EIO);
        else
            FileSystem::SetWriteFault({}, 0);
    }
    static std::string Told(const std::string& what) { return what + ": disk I/O error (Input/output error)"; }
    // The labels of the project's drives in the tree.
    std::vector<std::string> Shown() {
        std::vector<std::string> labels;
        ZRWorkspaceView* view = App().GetWorkspaceView();
        for (ZRTreeItem* item : view->Children(App().GetOffLineItem()))
            labels.push_back(view->ItemText(item));
        return labels;
    }
    void Delete(const std::string& drive, const std::string& told = {}) {
        ZRNodeMgr* node = NodeUnder(App().GetOffLineItem(), DriveNamed(drive));
        ASSERT_NE(node, nullptr) << drive;
        ModalScript script;
        script.ExpectMessage(kDeleteQuestion, IDOK);
        if (!told.empty())
            script.ExpectMessage(told, IDOK);
        node->OnCommand(platform::ui::ids::ID_EDIT_CLEAR);
        // A node that went is deleted with the next events.
        QCoreApplication::processEvents();
    }
    void Insert(const std::string& told = {}) {
        ModalScript script;
        if (!told.empty())
            script.ExpectMessage(told, IDOK);
        InsertDrive(ID_INSERT_FENWA);
    }
    // Saves, closes and opens the project again: the tree shows what the file holds.
    void SaveAndReopen() {
        ASSERT_TRUE(App().OnFileSave());
        ASSERT_NO_FATAL_FAILURE(Reopen(WorkFile("plant.qdb")));
    }
};

TEST_F(ProjectRefusal, ADeleteOrInsertTheWorkingCopyRefusesChangesNothingUntilTheCauseIsGone) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    Insert();
    ASSERT_NO_FATAL_FAILURE(SaveAs("plant"));
    ASSERT_NO_FATAL_FAILURE(Reopen(WorkFile("plant.qdb")));
    const std::vector<std::string> one{"Drive"};
    ASSERT_EQ(Shown(), one);

    Refuse(true);
    Delete("Drive", Told("Drive was not deleted"));
    Insert(Told("Drive1 was not inserted"));
    EXPECT_EQ(Shown(), one);
    EXPECT_EQ(DriveNames(kFenwa), one);
    Refuse(false);
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen());
    EXPECT_EQ(Shown(), one);

    Insert();
    Delete("Drive");
    const std::vector<std::string> other{"Drive1"};
    EXPECT_EQ(Shown(), other);
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen());
    EXPECT_EQ(Shown(), other);
    EXPECT_EQ(DriveNames(kFenwa), other);
}

} // namespace

} // namespace unit_ProjectRefusalTest

// Opening a project is no change: a project saved with drives inserted off line or copied from
// drives on line closes without a question after it is opened again, as often as it is opened, and
// a change made after opening it still asks.
#include "quorvance/shell/ProjectFixture.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRIdleController.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <functional>
#include <set>

namespace unit_ReopenedProjectTest {

using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::ModalKind;

namespace {

constexpr uint8_t kTarvik = 1, kFenwa = 2, kZelna = 3, kMerrix = 4;

class ReopenedProject : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        WriteSettings(kQuietStart);
        ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
    }
    // A drive of each family on the line, copied into a new project by the Save command.
    void CopyEveryFamily() {
        ZROnLine* online = ScanEveryFamily(line.Path(), kTarvik, kFenwa, kZelna, kMerrix);
        ASSERT_EQ(online->GetChildren().size(), 4u);
        ModalScript script;
        script.ExpectMessage("All online drives will be copied to offline", IDOK)
            .ExpectFile(ModalKind::SaveFile, WorkFile("project"), IDOK);
        ASSERT_TRUE(App().OnFileSave());
        ASSERT_EQ(App().GetOffLineRoot()->GetChildren().size(), 4u);
    }
    void InsertMerrix() {
        App().NewDatabase();
        ASSERT_NE(InsertDrive(ID_INSERT_MERRIX), nullptr);
        ASSERT_NO_FATAL_FAILURE(SaveAs("project"));
    }

    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{kTarvik}, std::set<uint8_t>{kFenwa},
                                                 std::set<uint8_t>{kZelna}, std::set<uint8_t>{kMerrix}};
    FakeClock fast{20};
};

} // namespace

TEST_F(ReopenedProject, ClosesWithoutAQuestionUntilSomethingChanges) {
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a Merrix drive inserted off line", [this] { InsertMerrix(); }},
        {"copies of drives of every family on line", [this] { CopyEveryFamily(); }},
    };
    const std::string project = WorkFile("project.qdb");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(project);
        ASSERT_NO_FATAL_FAILURE(c.make());
        {
            ModalScript none;
            ASSERT_TRUE(App().CloseDatabase());
        }
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(App().OpenProjectFile(project));
            EXPECT_FALSE(App().GetProjectStorage()->IsModified());
            ModalScript none;
            ASSERT_TRUE(App().CloseDatabase());
        }
        ASSERT_TRUE(App().OpenProjectFile(project));
        ZRObject* drive = App().GetOffLineRoot()->GetChildren().back();
        ASSERT_TRUE(drive->GetName().SetValue("Renamed"));
        ModalScript script;
        script.ExpectMessage("Save changes to project.qdb?", IDNO);
        ASSERT_TRUE(App().CloseDatabase());
    }
}

} // namespace unit_ReopenedProjectTest

// The tuning node of an off-line drive in a project of the running application: its menu, its
// property sheet with and without the "eng" switch, and a tuning window whose gains go with the
// saved project.
#include "../shell/FrameFixture.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "platform/core/Directories.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/tarvik/ZRNewDriveTypeDlg.h"
#include "quorvance/tarvik/ZRTuning.h"
#include "quorvance/tarvik/ZRTuningNodeMgr.h"
#include "tests/support/ui/GridTyping.h"

#include <QCoreApplication>
#include <QMenu>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace unit_TuningNodeOffLineTest {

namespace {

using platform::core::IDOK;
using platform::core::ModalKind;

// Builds a fresh command state and lets the node's update handler change it, as a menu does before
// it shows an entry. For a command the handler leaves alone, the answer is simply the state a
// CommandState starts with.
bool Enabled(ZRNodeMgr& node, unsigned id) {
    platform::ui::CommandState state;
    node.OnUpdateCommand(id, state);
    return state.enabled;
}

// Group headings are rows too, so their captions come out among those of the values. Rows count
// from 1, so captions[0] belongs to row 1; a null grid gives an empty list.
std::vector<std::string> Captions(ZRPropertiesGrid* grid) {
    std::vector<std::string> captions;
    for (int row = 1; grid && row <= static_cast<int>(grid->GetRows().size()); ++row)
        captions.push_back(grid->Value(row, 1));
    return captions;
}

bool Holds(const std::vector<std::string>& captions, const std::string& caption) {
    return std::find(captions.begin(), captions.end(), caption) != captions.end();
}

// Every command id of a menu and its sub-menus.
std::vector<unsigned> Ids(QMenu* menu) {
    std::vector<unsigned> ids;
    // Walks depth first in menu order, so the result can be compared with an exact list. An entry
    // that opens a sub-menu adds the ids inside it, not one of its own, and separators add
    // nothing.
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            std::vector<unsigned> sub = Ids(action->menu());
            ids.insert(ids.end(), sub.begin(), sub.end());
        } else if (!action->isSeparator()) {
            ids.push_back(platform::ui::CommandId(*action));
        }
    }
    return ids;
}

// The grid row whose caption is given, or 0.
int RowOf(ZRPropertiesGrid* grid, const std::string& caption) {
    // The first row with the caption wins when several share it. Rows count from 1, which leaves 0
    // free for "not found": a caption at index 4 of the list is row 5.
    const std::vector<std::string> captions = Captions(grid);
    const auto found = std::find(captions.begin(), captions.end(), caption);
    return found == captions.end() ? 0 : static_cast<int>(found - captions.begin()) + 1;
}

class TuningNodeOffLine : public FrameFixture {
protected:
    void SetUp() override {
        // The catalogue's path is worked out before the base set-up runs, and the file is copied
        // only afterwards, when Install() can be asked for the target folder. A catalogue already
        // there is overwritten instead of making the copy throw.
        const std::filesystem::path catalogue =
            std::filesystem::path(platform::core::InstallDir()) / "Motors.mdb";
        FrameFixture::SetUp();
        std::filesystem::copy_file(catalogue, Install() / "Motors.mdb",
                                   std::filesystem::copy_options::overwrite_existing);
        // The settings have to be in place before a test calls StartFrame, which is where the
        // program starts.
        WriteSettings("[Tip Of Day]\nShowAtStartup=0\n[Message1]\nShowMessage=0\n");
    }
    // A drive added to the project the way Insert > Tarvik Drive adds one, with its node and its
    // tuning node.
    void Insert() {
        {
            // The dialog is modal and runs inside trigger(), so its answer must be scripted
            // beforehand. The inner block ends the script before the new drive is looked up.
            ModalScript script;
            script.Expect(ModalKind::Dialog, "Select New Drive",
                          platform::ui::PressDialogButton(IDOK, [](platform::ui::Dialog& d) {
                              d.SetSelection(ZRNewDriveTypeDlg::IDC_DRIVE_MODEL, 13);
                          }));
            MenuAction(ID_INSERT_TARVIK)->trigger();
        }
        // A fatal assertion in a helper returns only from that helper. The wrapper makes the
        // caller stop as well, before it can use a null pointer; the tests wrap their calls to
        // these helpers for the same reason.
        ASSERT_NO_FATAL_FAILURE(FindDrive());
    }
    // The project's one drive, its node and its tuning node.
    void FindDrive() {
        // Goes down the tree one level at a time, since each step needs the pointer found by the
        // one before. It runs again after every reopening, because the objects of the closed
        // project are not those of the opened one.
        m_pDrive = dynamic_cast<ZRDrive*>(OnlyOffLineChild());
        ASSERT_NE(m_pDrive, nullptr);
        m_pDriveNode = dynamic_cast<ZRDriveNodeMgr*>(NodeUnder(Shell().Root()->GetNode(), m_pDrive));
        ASSERT_NE(m_pDriveNode, nullptr);
        m_pTuningNode =
            dynamic_cast<ZRTuningNodeMgr*>(NodeUnder(m_pDriveNode->GetNode(), m_pDrive->GetTuning()));
        ASSERT_NE(m_pTuningNode, nullptr);
    }
    void CloseModeWindow() {
        ZRPropertiesView* view = m_pDriveNode->GetModeView();
        ASSERT_NE(view, nullptr);
        {
            // An off-line drive's window just closes.
            ModalScript script;
            platform::ui::ChildFrame::FrameOf(view)->close();
            // Closing can leave the frame's deletion posted as an event. It is delivered here, so
            // that the check below sees the drive node after the view has really gone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(m_pDriveNode->GetModeView(), nullptr);
    }
    // Save As under the name, close the project and open the saved file again.
    void SaveCloseReopen(const std::string& name) {
        {
            ModalScript script;
            // The name is given without an extension here and with ".qdb" when opening: saving as
            // "tuning" is expected to produce "tuning.qdb".
            script.ExpectFile(ModalKind::SaveFile, WorkFile(name), IDOK);
            ASSERT_TRUE(App().SaveAsDatabase());
        }
        ASSERT_TRUE(App().CloseDatabase());
        {
            ModalScript script;
            script.ExpectFile(ModalKind::OpenFile, WorkFile(name + ".qdb"), IDOK);
            App().OpenDatabase();
        }
        // Pointers to the drive, its nodes, attributes or grids taken before this call must not be
        // used after it; callers fetch them again through the members set here.
        ASSERT_NO_FATAL_FAILURE(FindDrive());
    }

    // None of the three is owned by the fixture. They are null until FindDrive has run and stay
    // valid only while that project is open.
    ZRDrive* m_pDrive = nullptr;
    ZRDriveNodeMgr* m_pDriveNode = nullptr;
    ZRTuningNodeMgr* m_pTuningNode = nullptr;
};

TEST_F(TuningNodeOffLine, MenuHoldsTheWindowsGreyedAndTheSheetHidesTheCurrentGains) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    ASSERT_NO_FATAL_FAILURE(Insert());
    ZRTuningNodeMgr& node = *m_pTuningNode;
    // Passed in so that it can take ownership of the menu, and therefore kept in scope for as long
    // as the menu is read.
    std::unique_ptr<QMenu> holder;
    QMenu* menu = node.CreateContextMenu(holder);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Ids(menu), (std::vector<unsigned>{ID_PROPERTIES, ID_AUTOTUNE_WINDOW, ID_MANUAL_VELOCITY_TUNE,
                                                ID_MANUAL_POSITION_TUNE}));
    // The start and stop commands are not in the menu, so their state is asked of the node
    // directly.
    for (unsigned id : {ID_AUTOTUNE_WINDOW, ID_MANUAL_VELOCITY_TUNE, ID_MANUAL_POSITION_TUNE, ID_START_TUNING,
                        ID_STOP_TUNING, ID_TUNING_NOT_IMPLEMENTED})
        EXPECT_FALSE(Enabled(node, id)) << id;
    EXPECT_TRUE(Enabled(node, ID_START_AUTOTUNE));

    node.ShowProperties();
    ZRPropertiesView* sheet = node.GetPropsView();
    ASSERT_NE(sheet, nullptr);
    const std::vector<std::string> captions = Captions(sheet->m_pPropertiesGrid);
    for (const char* group : {"Velocity Regulator Gains", "Position Regulator Gains", "Low Pass Filter"})
        EXPECT_TRUE(Holds(captions, group)) << group;
    EXPECT_FALSE(Holds(captions, "Current Regulator Gains"));
    EXPECT_FALSE(Holds(captions, "Operating Mode"));
}

// Off line the window has nothing to run and nothing live to show; the gains typed into it are
// the project's and come back with it. A reopened project reads its values when they are shown,
// so the block is read here as a row reads it.
TEST_F(TuningNodeOffLine, WindowGainsAreSavedWithTheProject) {
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    ASSERT_NO_FATAL_FAILURE(Insert());
    m_pTuningNode->DoCommand(ID_MANUAL_POSITION_TUNE);
    ZRPropertiesView* view = m_pDriveNode->GetModeView();
    ASSERT_NE(view, nullptr);
    // A missing grid and a grid without rows both count as having nothing to show.
    EXPECT_TRUE(!view->m_pServicesGrid || view->m_pServicesGrid->GetRows().empty());
    EXPECT_TRUE(!view->m_pStatusGrid || view->m_pStatusGrid->GetRows().empty());

    const int kp = RowOf(view->m_pPropertiesGrid, "Kp");
    ASSERT_NE(kp, 0);
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(*view->m_pPropertiesGrid, kp, 2, "6"));
    // Kp is stored in 1/128, so the typed 6 becomes 6 x 128 = 768.
    EXPECT_EQ(m_pDrive->GetTuning()->GetKp()->GetInternalValue(), 768u);
    ASSERT_NO_FATAL_FAILURE(CloseModeWindow());

    ASSERT_NO_FATAL_FAILURE(SaveCloseReopen("tuning"));
    // Fetched from the reopened drive; the attribute typed into went with the closed project.
    ZRUlongAttribute* reopened = m_pDrive->GetTuning()->GetKp();
    reopened->Refresh(false);
    EXPECT_EQ(reopened->GetInternalValue(), 768u);
    EXPECT_EQ(reopened->GetAsString(), "6.00");
    m_pTuningNode->DoCommand(ID_MANUAL_POSITION_TUNE);
    view = m_pDriveNode->GetModeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_pPropertiesGrid->Value(RowOf(view->m_pPropertiesGrid, "Kp"), 2), "6.00");
}

// The other windows that edit a drive's stored values off line: what is typed comes back with the
// reopened project, in the same window.
TEST_F(TuningNodeOffLine, EveryWindowsTypedValueIsSavedWithTheProject) {
    // One value typed into one window; the shown text is expected both right after typing and
    // after the project is reopened.
    struct Case {
        unsigned command;
        bool driveNode; // the drive node's own panel, else a tuning window
        const char* caption;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {ID_AUTOTUNE_WINDOW, false, "Step Current", "25", "25"},
        {ID_AUTOTUNE_WINDOW, false, "P", "321", "321"},
        {ID_MANUAL_VELOCITY_TUNE, false, "Bandwidth", "200", "200"},
        {ID_MANUAL_VELOCITY_TUNE, false, "Time", "750", "750"},
        {ID_MANUAL_POSITION_TUNE, false, "Distance", "900", "900"},
        {ID_VELOCITY_PANEL, true, "Acceleration", "20000", "20000"},
    };
    ASSERT_NO_FATAL_FAILURE(StartFrame(true, true));
    ASSERT_NO_FATAL_FAILURE(Insert());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Reads the node members at each call, so the same lambda works before and after
        // reopening, when FindDrive has replaced them. The view is asked of the drive node in both
        // cases, because it holds the tuning windows too. The cast gives both branches of the
        // choice a common pointer type.
        const auto open = [&] {
            ZRNodeMgr* node = c.driveNode ? static_cast<ZRNodeMgr*>(m_pDriveNode) : m_pTuningNode;
            node->DoCommand(c.command);
            ZRPropertiesView* view = m_pDriveNode->GetModeView();
            return view ? view->m_pPropertiesGrid : nullptr;
        };
        ZRPropertiesGrid* grid = open();
        ASSERT_NE(grid, nullptr);
        const int row = RowOf(grid, c.caption);
        ASSERT_NE(row, 0);
        ASSERT_NO_FATAL_FAILURE(TypeIntoCell(*grid, row, 2, c.typed));
        EXPECT_EQ(grid->Value(row, 2), c.shown);
        ASSERT_NO_FATAL_FAILURE(CloseModeWindow());

        // The counter gives each pass a file of its own, "window1" to "window6". Each case goes on
        // with the project reopened by the one before, so earlier values remain in it.
        ASSERT_NO_FATAL_FAILURE(SaveCloseReopen("window" + std::to_string(++n)));
        grid = open();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->Value(RowOf(grid, c.caption), 2), c.shown);
        ASSERT_NO_FATAL_FAILURE(CloseModeWindow());
    }
}

// The program started for real, with and without the switch.
using TuningNodeApp = AppFixture;

TEST_F(TuningNodeApp, CurrentRegulatorGainsComeOnlyWithTheEngineeringSwitch) {
    for (bool engineering : {false, true}) {
        SCOPED_TRACE(engineering);
        {
            // The start dialog comes up inside Start, so its Cancel must be scripted first.
            ModalScript script;
            ExpectStartDialog(script, platform::core::IDCANCEL);
            ASSERT_TRUE(Start(engineering ? std::vector<std::string>{"-eng"} : std::vector<std::string>{}));
        }
        {
            // The drive is declared before the node and so outlives it, as the node works on the
            // drive's tuning block. The block around them destroys both before the application is
            // shut down.
            auto drive = std::make_unique<ZRDrive>(tarvik::kStandardDriveType);
            drive->Init();
            ZRTuningNodeMgr node(drive->GetTuning(), nullptr, nullptr);
            node.Initialize();
            node.ShowProperties();
            ASSERT_NE(node.GetPropsView(), nullptr);
            const std::vector<std::string> captions = Captions(node.GetPropsView()->m_pPropertiesGrid);
            EXPECT_EQ(Holds(captions, "Current Regulator Gains"), engineering);
            EXPECT_EQ(Holds(captions, "Kpd"), engineering);
            node.CloseWindows();
        }
        // The two passes share one process. The application is ended, then deleted, and the global
        // data instance destroyed last, so that the pass with the switch starts anew.
        App().ExitInstance();
        m_pApp.reset();
        ZRGlobalDataMgr::DestroyInstance();
    }
}

} // namespace

} // namespace unit_TuningNodeOffLineTest

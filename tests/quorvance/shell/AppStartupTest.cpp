/*
 * Starts the application inside the fixture's private directories under many command lines,
 * settings files and install states, and checks what each start, idle round, help request and exit
 * leaves behind. Boxes are answered by a ModalScript, which has to be filled before Start and in
 * the order the boxes come. Outcomes are read from the application, from the global data manager
 * and from the text of the settings file. That file also carries state between runs: a test that
 * starts more than once ends each run with ExitInstance, drops m_pApp and starts again on what the
 * last run wrote.
 */
#include "AppFixture.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SerialPorts.h"
#include "platform/core/WorkFiles.h"
#include "platform/ui/DockBar.h"
#include "platform/ui/HelpRequest.h"
#include "platform/ui/MainWindow.h"
#include "quorvance/shell/ZRHelpTags.h"
#include "quorvance/shell/ZRMainFrame.h"
#include "quorvance/shell/ZRTipOfDay.h"

#include "quorvance/shell/ZRRecentFileList.h"
#include "support/OtherUser.h"
#include <QScreen>
#include <QTextBrowser>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace unit_AppStartupTest {

namespace fs = std::filesystem;
using platform::core::IDCANCEL;
using platform::core::IDOK;

using AppStartup = AppFixture;

namespace {
// A project file as a save writes it.
void MakeProject(const std::string& path) {
    // The string is written under the same -181 and instance 1 that Create was given, and SaveDB
    // comes last so that the name is part of what is saved. The tests that open this project need
    // nothing else in it.
    DBStorage storage;
    storage.OpenDB(path);
    int32_t instance = 1;
    storage.Create(-181, instance);
    storage.WriteString(-181, 1, -1000, "stored name");
    storage.SaveDB();
}
} // namespace

TEST_F(AppStartup, StartsWithTheOnLineRootAndDefaultSettingsWrittenBack) {
    StartEmpty();
    ASSERT_NE(App().GetWorkspaceView(), nullptr);
    EXPECT_EQ(App().GetWorkspaceView()->ItemText(App().GetOnLineItem()), "On-Line Drives");
    EXPECT_NE(App().GetOnLineNodeMgr(), nullptr);
    EXPECT_FALSE(App().IsDatabaseOpen());
    // No Windows name: the first port of this machine, or none.
    const std::string port = platform::core::SerialPorts::First();
    // The expected port is asked of the machine instead of being fixed, so the test holds with or
    // without serial ports. Without one, port is empty and the settings must hold Port="".
    EXPECT_EQ(App().GetPortName(), port);
    EXPECT_EQ(App().GetBaudRate(), 38400);
    EXPECT_EQ(App().GetParity(), 0);
    EXPECT_EQ(App().GetDataBits(), 8);
    std::string settings = ReadSettings();
    for (std::string line : {"Port=\"" + port + "\"", std::string("Baud Rate=\"38400\""),
                             std::string("Format=\"8 DATA BITS, NO PARITY\"")})
        EXPECT_NE(settings.find(line), std::string::npos) << settings;
    EXPECT_EQ(settings.find("COM1"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Compile Options=\"\""), std::string::npos) << settings;
    EXPECT_TRUE(ZRGlobalDataMgr::IsStartUpComplete());
    // A topic left here would win over the topic of every later help request, so a finished start
    // has to leave 0.
    EXPECT_EQ(ZRGlobalDataMgr::Instance()->m_HelpTopicOverride, 0u);
}

TEST_F(AppStartup, StoredSerialSettingsAreReadAndACommandLinePortIsKept) {
    WriteSettings(
        "[Tip Of Day]\nShowAtStartup=0\n[Serial Port]\nPort=\"/dev/ttyUSB0\"\nBaud Rate=\"9600 baud\"\n"
        "Format=\"7 data bits, even parity\"\n");
    {
        // StartEmpty keeps its script in its own scope, so the script for the second start below
        // is a separate one.
        StartEmpty();
        EXPECT_EQ(App().GetPortName(), "/dev/ttyUSB0");
        EXPECT_EQ(App().GetBaudRate(), 9600);
        // Parity is held as a number: "even parity" gives 2 here, and the default "NO PARITY"
        // gives 0 in the test above. The baud rate is likewise taken from the front of its text,
        // "9600 baud" giving 9600.
        EXPECT_EQ(App().GetParity(), 2);
        EXPECT_EQ(App().GetDataBits(), 7);
        App().ExitInstance();
        // Start builds the new application before m_pApp lets go of the old one, so without this
        // reset two of them would exist at once.
        m_pApp.reset();
    }
    ModalScript script;
    ExpectStartDialog(script, IDCANCEL);
    ASSERT_TRUE(Start({"/COM7"}));
    // Windows counts COM ports from 1 and Linux counts ttyS devices from 0, so COM7 becomes ttyS6.
    // It takes the place of the stored /dev/ttyUSB0 and is written back to the settings.
    EXPECT_EQ(App().GetPortName(), "/dev/ttyS6");
    EXPECT_NE(ReadSettings().find("Port=\"/dev/ttyS6\""), std::string::npos);
}

TEST_F(AppStartup, FailuresEndWithAClearMessage) {
    {
        // A settings file with a line that cannot be read is no failure: the rest is kept.
        WriteSettings("garbage without a section or value\n[Tip Of Day]\nShowAtStartup=0\n[Serial Port]\n"
                      "Baud Rate=\"9600\"\n");
        StartEmpty();
        EXPECT_EQ(App().GetBaudRate(), 9600);
        // The settings are written back during the start, so the line that could not be read is
        // gone from the file afterwards.
        EXPECT_EQ(ReadSettings().find("garbage"), std::string::npos);
        App().ExitInstance();
        m_pApp.reset();
        fs::remove(SettingsFile());
    }
    {
        // The catalogue is moved and not deleted, because the last block names its new place as
        // MotorDB. The order of these two blocks therefore matters.
        fs::rename(Install() / "Motors.mdb", Work() / "Motors.mdb");
        ModalScript script;
        script.ExpectMessage("Error opening motor database. Exiting.", IDOK);
        EXPECT_FALSE(Start());
        // InitInstance has returned false, yet the application must still stand a call to
        // ExitInstance, just as TearDown makes one whatever the start returned.
        App().ExitInstance();
        m_pApp.reset();
    }
    {
        // The machine settings name an install directory that is not there.
        std::ofstream(Install() / "machine.ini")
            << "INSTALL=\"/no/such/install\"\nMotorDB=\"" << (Work() / "Motors.mdb").string() << "\"\n";
        // MotorDB points at a catalogue that does exist, so the failure expected here can only
        // come from the install directory. The message differs from the one above, which tells the
        // two causes apart.
        ModalScript script;
        script.ExpectMessage("Unable to initialize Quorvance. You must reinstall.", IDOK);
        EXPECT_FALSE(Start());
        EXPECT_EQ(App().GetMainWindow(), nullptr);
    }
}

TEST_F(AppStartup, CommandLineProjectIsOpenedWithItsExtension) {
    MakeProject(WorkFile("plant.qdb"));
    // The bare name is completed with .qdb and looked up in the working directory, which the
    // fixture set to Work(). No start dialog is scripted, since a project given on the command
    // line takes its place.
    ASSERT_TRUE(Start({"plant"}));
    ASSERT_TRUE(App().IsDatabaseOpen());
    EXPECT_EQ(App().GetProjectPath(), WorkFile("plant.qdb"));
    EXPECT_NE(ReadSettings().find("LastOpenFile=\"" + WorkFile("plant.qdb") + "\""), std::string::npos);
    ASSERT_EQ(App().GetRecentFileList()->GetCount(), 1);
    EXPECT_EQ((*App().GetRecentFileList())[0], WorkFile("plant.qdb"));
}

TEST_F(AppStartup, MissingCommandLineProjectIsReportedAndTheStartDialogFollows) {
    ModalScript script;
    // A dot in the name does not count as the project extension: "plant.bak" becomes
    // "plant.bak.qdb" and is neither left as it is nor turned into "plant.qdb".
    script.ExpectMessage("The database file " + WorkFile("plant.bak.qdb") + " does not exist.", IDOK);
    ExpectStartDialog(script, IDCANCEL);
    ASSERT_TRUE(Start({"plant.bak"}));
    EXPECT_FALSE(App().IsDatabaseOpen());
}

TEST_F(AppStartup, StartDialogOpensTheLastFileOrForgetsIt) {
    MakeProject(WorkFile("last.qdb"));
    // LastOpenFile stands before the first section header, so it belongs to no section. The three
    // starts below share this one entry: the first opens the file, the second finds it missing and
    // empties the entry, and the third starts from the empty entry.
    WriteSettings("LastOpenFile=\"" + WorkFile("last.qdb") + "\"\n[Tip Of Day]\nShowAtStartup=0\n");
    {
        ModalScript script;
        script.Expect(platform::core::ModalKind::Dialog, "Quorvance", [](platform::core::ModalRequest& r) {
            auto* dialog = static_cast<platform::ui::Dialog*>(r.dialog);
            // The last file is offered first and preselected.
            EXPECT_EQ(dialog->GetItemText(1056), "Open Last File: last.qdb");
            EXPECT_EQ(dialog->GetCheck(1056), 1);
            dialog->ClickButton(IDOK);
            return dialog->Result();
        });
        ASSERT_TRUE(Start());
        EXPECT_TRUE(App().IsDatabaseOpen());
        App().ExitInstance();
        m_pApp.reset();
    }
    fs::remove(WorkFile("last.qdb"));
    {
        ModalScript script;
        // Choice 0 checks button 1056, the last file, which the settings still name although it
        // has just been removed.
        ExpectStartDialog(script, IDOK, 0);
        script.ExpectMessage("The database file " + WorkFile("last.qdb") + " does not exist.", IDOK);
        ASSERT_TRUE(Start());
        EXPECT_FALSE(App().IsDatabaseOpen());
        EXPECT_NE(ReadSettings().find("LastOpenFile=\"\""), std::string::npos);
        App().ExitInstance();
        m_pApp.reset();
    }
    {
        // Without a last file the first choice is off and "Open existing file..." is preselected.
        ModalScript script;
        script.Expect(platform::core::ModalKind::Dialog, "Quorvance", [](platform::core::ModalRequest& r) {
            auto* dialog = static_cast<platform::ui::Dialog*>(r.dialog);
            EXPECT_FALSE(dialog->IsItemEnabled(1056));
            EXPECT_EQ(dialog->GetCheck(1057), 1);
            // Button 1058 is the third choice, the one ExpectStartDialog reaches with choice 2. It
            // opens a new project, which is called "Unsaved" until it has a file.
            dialog->SetCheck(1058, 1);
            dialog->ClickButton(IDOK);
            return dialog->Result();
        });
        ASSERT_TRUE(Start());
        ASSERT_TRUE(App().IsDatabaseOpen());
        EXPECT_EQ(App().GetOffLineRoot()->GetName().GetAsString(), "Unsaved");
    }
}

TEST_F(AppStartup, BatchModeRunsInPlaceOfTheWindowsAndReportsItsFailure) {
    testing::internal::CaptureStdout();
    // A batch run returns false from InitInstance, as a failed start does, because no window
    // program is to follow. RanBatchMode tells the two apart, and ExitInstance then returns 1 for
    // the failed load where an ordinary exit returns 0.
    EXPECT_FALSE(Start({"/TarvikFW", "/MerrixFW", "fw.hex", "-COM=/nonexistent/tty"}));
    // Only the Tarvik firmware load runs, and fails without a window: no box waits for anyone.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Preparing to load Tarvik firmware...\nFirmware load failed.\n");
    std::ifstream log(Work() / "log.txt");
    const std::string line(std::istreambuf_iterator<char>(log), {});
    // Only the end of the log is compared, from the tab before the error's name onwards; whatever
    // precedes it on the line is left open.
    EXPECT_TRUE(
        line.ends_with("\tTarvikFW error\tUnable to initialize serial communications. COM port unavailable. "
                       "/nonexistent/tty does not exist.\n"))
        << line;
    EXPECT_TRUE(App().RanBatchMode());
    EXPECT_EQ(App().GetMainWindow(), nullptr);
    EXPECT_EQ(App().ExitInstance(), 1);
    m_pApp.reset();
}

// A copy killed while it saved a project beside its temporary left the temporary and the engine's
// journal of it there: a batch run's start removes them as the window program's does.
TEST_F(AppStartup, ABatchRunClearsWhatAKilledSaveLeftBesideAProject) {
    const std::string project = WorkFile("Plant.qdb");
    platform::core::FileSystem::WriteAll(project, std::vector<uint8_t>(4096, 'p'));
    bool killed = false;
    RunInChild(
        nullptr,
        [&] {
            // SIGKILL ends the child without running destructors, so temporary cannot tidy up
            // after itself and its file stays. The journal's stream is an unnamed object that
            // closes at the end of its own statement, so its file is complete before the kill. The
            // return below serves only to give the lambda its type.
            platform::core::SaveTemporary temporary(project, 0644);
            std::ofstream(temporary.SystemPath() + "-journal") << "journal";
            ::kill(::getpid(), SIGKILL);
            return std::string();
        },
        &killed);
    ASSERT_TRUE(killed);
    const auto besideProject = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Work()))
            if (entry.path().filename().string().starts_with("Plant.qdb"))
                names.push_back(entry.path().filename().string());
        return names;
    };
    // Three names are the project, the temporary and its journal. Without this check the test
    // could pass with nothing there to clear.
    ASSERT_EQ(besideProject().size(), 3u);

    testing::internal::CaptureStdout();
    // The port does not exist, so the load itself fails; the clearing must not depend on the batch
    // job succeeding.
    EXPECT_FALSE(Start({"/TarvikFW", "fw.hex", "-COM=/nonexistent/tty"}));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(besideProject(), std::vector<std::string>{"Plant.qdb"});
    App().ExitInstance();
    m_pApp.reset();
}

TEST_F(AppStartup, ExitLetsGoOfEverythingInOrder) {
    ModalScript script;
    ExpectStartDialog(script, IDOK, 2);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(App().IsDatabaseOpen());
    // Both paths are taken now, because ExitInstance destroys the global data manager and they
    // could not be asked for afterwards.
    std::string workingCopy = App().GetWorkingCopyName();
    std::string temp = ZRGlobalDataMgr::Instance()->GetTempDir();
    EXPECT_TRUE(fs::exists(workingCopy));
    EXPECT_TRUE(fs::is_directory(temp));
    // Changed just before the exit, so that the Show=0 found in the settings below shows the value
    // in force at the exit being stored.
    App().SetLineNumbers(false);

    // The unsaved project is dropped without a question: the main frame asked before.
    EXPECT_EQ(App().ExitInstance(), 0);
    EXPECT_FALSE(fs::exists(workingCopy));
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(ZRGlobalDataMgr::m_pInstance, nullptr);
    EXPECT_EQ(ZRIdleController::m_pInstance, nullptr);
    EXPECT_EQ(App().GetProjectStorage(), nullptr);
    EXPECT_NE(ReadSettings().find("[Line Numbers]\nShow=0"), std::string::npos);
    // The application outlives ExitInstance up to here because GetProjectStorage is still asked of
    // it. With the pointer empty, TearDown does not call ExitInstance a second time.
    m_pApp.reset();
}

TEST_F(AppStartup, IdleGivesTheFrameworkFiveExtraRoundsThenTicksTheSubscribers) {
    StartEmpty();
    struct Counter : platform::core::Observer {
        int ticks = 0;
        void OnUpdate(platform::core::Subject*, platform::core::Message*) override { ++ticks; }
    } counter;
    ZRIdleController::Instance()->AddObserver(&counter);
    App().m_bFrameworkWantsIdle = true;
    // Rounds 0 to 4 are claimed by the framework, whose test double answers with
    // m_bFrameworkWantsIdle, so counter has to stay at 0 until round 5.
    for (long round = 0; round < 5; ++round)
        EXPECT_TRUE(App().OnIdle(round));
    EXPECT_EQ(counter.ticks, 0);
    // The sixth round goes to the subscribers, who still want time.
    EXPECT_TRUE(App().OnIdle(5));
    EXPECT_EQ(counter.ticks, 1);
    // counter lives on this test's stack, so it has to be unsubscribed before the test returns, or
    // the controller would be left with a pointer to a dead object.
    ZRIdleController::Instance()->RemoveObserver(&counter);
    App().m_bFrameworkWantsIdle = false;
    EXPECT_FALSE(App().OnIdle(0));
    EXPECT_EQ(counter.ticks, 1);
}

TEST_F(AppStartup, IdleHidesTheMotionBarWithoutAProgramWindowAndKeepsTheUsersChoice) {
    StartEmpty();
    ZRMainFrame* frame = App().GetMainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetMotionBar(), nullptr);
    // The bar is shown explicitly first, so that its disappearance after one idle round can only
    // be the work of OnIdle. The stored choice to hide it must stay false, or the bar would not
    // come back with a program window.
    frame->GetMotionBar()->ShowBar(true);
    ASSERT_TRUE(frame->GetMotionBar()->IsBarShown());
    App().OnIdle(0);
    EXPECT_FALSE(frame->GetMotionBar()->IsBarShown());
    EXPECT_FALSE(ZRGlobalDataMgr::Instance()->GetHideMotionCmds());
}

TEST_F(AppStartup, WindowPlacementIsSavedAndRestoredUnlessOffScreen) {
    StartEmpty();
    App().GetMainWindow()->setGeometry(40, 50, 640, 480);
    App().SaveWindowPlacement();
    std::string settings = ReadSettings();
    EXPECT_NE(settings.find("rcNormalPosition.right="), std::string::npos);
    // A different size is set between saving and restoring, so 640 by 480 can only come from the
    // stored placement. The position is not compared.
    App().GetMainWindow()->setGeometry(0, 0, 300, 200);
    ASSERT_TRUE(App().RestoreWindowPlacement());
    EXPECT_EQ(App().GetMainWindow()->geometry().size(), QSize(640, 480));

    ZRGlobalDataMgr::Instance()->OpenUserSection("Window Placement");
    // Left and right move together, 100000 and 100640, which keeps the stored width at 640. The
    // placement is refused for where it lies and not for a senseless size.
    ZRGlobalDataMgr::Instance()->GetUserKey().SetDwordValue("rcNormalPosition.left", 100000);
    ZRGlobalDataMgr::Instance()->GetUserKey().SetDwordValue("rcNormalPosition.right", 100640);
    EXPECT_FALSE(App().RestoreWindowPlacement());
}

TEST_F(AppStartup, TipOfTheDayAtStartUpKeepsItsPlace) {
    std::ofstream(Install() / "Quorvance.tip") << "First tip\nSecond tip\nThird tip\n";
    // These settings replace the fixture's, which switch the tip off; with no ShowAtStartup entry
    // the tip is shown. CurrentTip=1 picks the second line of the tip file, and 2 is stored for
    // the next start.
    WriteSettings("[Tip Of Day]\nCurrentTip=1\n");
    ModalScript script;
    ExpectStartDialog(script, IDCANCEL);
    unsigned long help = 0;
    script.Expect(platform::core::ModalKind::Dialog, "Tip of the Day", [&](platform::core::ModalRequest& r) {
        auto* dialog = static_cast<platform::ui::Dialog*>(r.dialog);
        // Read inside the handler, while the box is certain to be open, and compared after the
        // start has returned.
        help = ZRGlobalDataMgr::Instance()->m_HelpTopicOverride;
        // It starts after the tip shown last time; the user turns it off for later starts.
        EXPECT_EQ(dialog->GetItemText(ZRTipOfDay::IDC_TIP), "Second tip");
        dialog->SetCheck(ZRTipOfDay::IDC_SHOW_AT_STARTUP, 0);
        dialog->ClickButton(IDOK);
        return dialog->Result();
    });
    ASSERT_TRUE(Start());
    EXPECT_EQ(help, 1109u);
    std::string settings = ReadSettings();
    EXPECT_NE(settings.find("CurrentTip=2"), std::string::npos) << settings;
    EXPECT_NE(settings.find("ShowAtStartup=0"), std::string::npos) << settings;
}

TEST_F(AppStartup, HelpOpensTheTopicPageOrSaysItIsMissing) {
    StartEmpty();
    fs::create_directories(Install() / ZRHelpTags::kFolder);
    std::ofstream(Install() / ZRHelpTags::kFolder / ZRHelpTags::PageFile(ZRHelpTags::Find(1110)->tag))
        << "<html><body>Opening a project</body></html>";
    platform::ui::ShowHelp(1110, platform::ui::HELP_CONTEXT);
    auto browsers = App().GetMainWindow()->findChildren<QTextBrowser*>();
    ASSERT_EQ(browsers.size(), 1);
    EXPECT_TRUE(browsers[0]->toPlainText().contains("Opening a project"));

    // A dialog's own topic wins over the one asked for; a missing page says so.
    ZRGlobalDataMgr::Instance()->m_HelpTopicOverride = 4242;
    platform::ui::ShowHelp(1110, platform::ui::HELP_CONTEXT);
    ZRGlobalDataMgr::Instance()->m_HelpTopicOverride = 0;
    EXPECT_TRUE(browsers[0]->toPlainText().contains("There is no help page for topic 4242."));
}

// The help window opens over the middle of the main window, and whole on the screen even when the
// main window reaches past its edge.
TEST_F(AppStartup, TheHelpWindowOpensOverTheMainWindowWholeOnTheScreen) {
    StartEmpty();
    QWidget* main = App().GetMainWindow();
    const QRect area = main->screen()->availableGeometry();
    main->setGeometry(QRect(area.topLeft() + QPoint(10, 10), area.size() * 0.9));
    main->show();
    platform::ui::ShowHelp(4243, platform::ui::HELP_CONTEXT);
    auto browsers = main->findChildren<QTextBrowser*>();
    ASSERT_EQ(browsers.size(), 1);
    QWidget* help = browsers[0];
    EXPECT_TRUE(help->isVisible());
    ASSERT_TRUE(area.contains(help->frameGeometry())) << help->x() << "," << help->y();
    // Centres are whole pixels, so halving odd sizes may shift them slightly; up to 4 pixels over
    // both axes together are let through.
    EXPECT_LE((help->frameGeometry().center() - main->frameGeometry().center()).manhattanLength(), 4);

    // Closed, then asked for again over a main window half off the screen: it opens on the screen.
    help->close();
    // The top left corner goes half a window before the right and bottom edges. With an area from
    // 0 to 999 and a width of 900 that is 999 - 450 = 549, so the window reaches to 1448. The help
    // pointer is used again below, so closing must only hide the help window.
    main->move(area.right() - main->width() / 2, area.bottom() - main->height() / 2);
    platform::ui::ShowHelp(4243, platform::ui::HELP_CONTEXT);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(area.contains(help->frameGeometry())) << help->x() << "," << help->y();
}

TEST_F(AppStartup, AMissingHelpPageNamesTheTopicNotTheInstallPath) {
    StartEmpty();
    const std::vector<std::pair<unsigned, std::string>> cases = {
        {platform::ui::HELP_CONTEXT, "There is no help page for topic 4243."},
        {platform::ui::HELP_CONTENTS, "The help contents are missing."},
    };
    // The whole text is compared, so a path added to the message would fail the test. Both
    // commands pass topic 4243, but the contents message must not mention it, and finding one
    // browser each time shows the window is reused.
    for (const auto& [command, text] : cases) {
        platform::ui::ShowHelp(4243, command);
        auto browsers = App().GetMainWindow()->findChildren<QTextBrowser*>();
        ASSERT_EQ(browsers.size(), 1);
        EXPECT_EQ(browsers[0]->toPlainText().toStdString(), text);
    }
}

} // namespace unit_AppStartupTest

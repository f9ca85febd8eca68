// The roads by which work that needs the line came while an exchange waited on it: a field of the
// cam editor that takes its value as it loses the focus, the refusal it shows, and the session's end.
// Each waits until the exchange is over and runs once; no request reaches the line while another's
// exchange is open, and a box is up only while the line is free (the Fenwa jog thread reaches it).
#include "../shell/ProjectFixture.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/Events.h"
#include "quorvance/fenwa/FenwaJog.h"
#include "quorvance/fenwa/FenwaStorage.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/ZRCamNodeMgrMerrix.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/ZRPyrraNodeMgr.h"
#include "quorvance/merrix/programming/ZRCamFile.h"
#include "quorvance/merrix/programming/ZRCamFileNodeMgr.h"
#include "quorvance/merrix/programming/ZRCamPropsView.h"
#include "quorvance/merrix/programming/ZRCamView.h"
#include "tests/support/family/BusyLine.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"
#include "wirelink/WireClock.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSocketNotifier>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

namespace unit_ZRPyrraWaitingLineTest {

namespace {

using platform::core::IDOK;
using platform::core::IDYES;
using platform::core::ModalKind;

constexpr uint8_t kTarvik = 1, kFenwa = 3, kZelna = 4, kMerrix = 5;

template <class Done> bool RunEventsUntil(Done done, int limitMs = 5000) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

class BusyLineRoads : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        WriteSettings(kQuietStart);
        ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
        ZROnLine* online = ScanEveryFamily(line.Path(), kTarvik, kFenwa, kZelna, kMerrix);
        ASSERT_FALSE(online->IsScanning());
        for (uint8_t node : {kTarvik, kFenwa, kZelna, kMerrix})
            ASSERT_NE(online->FindDrive(node), nullptr) << int(node);
        m_Drive = dynamic_cast<ZRPyrra*>(online->FindDrive(kMerrix));
        ASSERT_NE(m_Drive, nullptr);
        helpWindow.resize(200, 100);
        helpWindow.show();
    }

    // Motion > Cam > Insert Table, its editor opened from its node, the field given the focus.
    QLineEdit* OpenEditorAt(int field) {
        ZRWorkspaceView* view = App().GetWorkspaceView();
        ZRNodeMgr* drive = nullptr;
        for (ZRTreeItem* item : view->Children(App().GetOnLineItem()))
            if (dynamic_cast<ZRPyrraNodeMgr*>(view->NodeOf(item)))
                drive = view->NodeOf(item);
        ZRNodeMgr* motion = nullptr;
        for (ZRTreeItem* item : view->Children(drive->GetNode()))
            if (view->ItemText(item) == "Motion")
                motion = view->NodeOf(item);
        ZRCamNodeMgrMerrix* camNode = nullptr;
        for (ZRTreeItem* item : view->Children(motion->GetNode()))
            if (auto* cam = dynamic_cast<ZRCamNodeMgrMerrix*>(view->NodeOf(item)))
                camNode = cam;
        camNode->OnInsertTable();
        m_Table = dynamic_cast<ZRCamFileNodeMgr*>(view->NodeOf(view->Children(camNode->GetNode()).at(0)));
        m_Table->OnLButtonDblClk(0, QPoint());
        auto* props = dynamic_cast<ZRCamView*>(m_Table->GetEditorFrame()->widget())->GetPropsView();
        auto* edit = qobject_cast<QLineEdit*>(props->Item(field));
        edit->window()->activateWindow();
        edit->setFocus();
        RunEventsUntil([edit] { return edit->hasFocus(); });
        return edit;
    }

    // An exchange with the Merrix drive, as the idle refresh makes one; at its first wait on the
    // line the system moves the focus to the help window, or other work comes.
    void ExchangeWhile(std::function<void()> meanwhile) {
        OnFirstWait wait(std::move(meanwhile));
        // The first wait pumps: it is a pulse after the last. The drive answers a moment after the
        // request, in line time, or a machine that ran it first would leave the exchange no wait.
        fast.Advance(WireClock::kPulseMs);
        line.SetTurnaround(std::chrono::microseconds(1000 / 20));
        m_Drive->Find("Digital I/O Type")->Refresh(true);
        line.SetTurnaround(std::chrono::microseconds(0));
        EXPECT_TRUE(wait.Ran());
    }

    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{kTarvik}, std::set<uint8_t>{kFenwa},
                                                 std::set<uint8_t>{kZelna}, std::set<uint8_t>{kMerrix}};
    FakeClock fast{20};
    QWidget helpWindow;
    ZRPyrra* m_Drive = nullptr;
    ZRCamFileNodeMgr* m_Table = nullptr;
};

} // namespace

// The Name field loses the focus to another of the program's windows while an exchange waits: the
// rename waits for the exchange to end, then runs once, one exchange at a time.
TEST_F(BusyLineRoads, AFieldsCommitOnAFocusMoveWaitsForTheExchangeAndRunsOnce) {
    ModalScript none;
    QLineEdit* name = OpenEditorAt(merrix::IDC_CAM_NAME);
    ASSERT_NE(name, nullptr);
    const std::string before = m_Table->GetCamFile()->GetName().GetValue();
    name->setText("Renamed");
    ExchangeWhile([this] { helpWindow.activateWindow(); });
    EXPECT_EQ(QApplication::activeWindow(), &helpWindow);
    EXPECT_EQ(m_Table->GetCamFile()->GetName().GetValue(), before) << "renamed inside the exchange";
    EXPECT_TRUE(RunEventsUntil([&] { return m_Table->GetCamFile()->GetName().GetValue() == "Renamed.cam"; }));
    RunEventsUntil([] { return false; }, 200);
    EXPECT_EQ(line.Overlaps(), std::vector<std::string>{});
    const auto entries = line.Merrix().Entries(kMerrix);
    EXPECT_EQ(
        std::count_if(entries.begin(), entries.end(),
                      [](const auto& entry) { return entry.first.find("Renamed.cam") != std::string::npos; }),
        1);
}

// The refusal of a Length that is no number opens once the exchange has given the line back: while
// it is up, the Fenwa jog thread writes its hold on the line.
TEST_F(BusyLineRoads, AFieldsRefusalOpensWithTheLineFreeAndTheJogThreadReachesItMeanwhile) {
    QLineEdit* length = OpenEditorAt(merrix::IDC_CAM_LENGTH);
    ASSERT_NE(length, nullptr);
    auto& fenwa =
        dynamic_cast<FenwaStorage&>(*App().GetOnLine()->FindDrive(kFenwa)->GetDevice()->GetStorage());
    FenwaJog jog(fenwa, {"JOG", "", FenwaStorage::Ack}, {"SVROF", "", FenwaStorage::Ack}, [] {});
    jog.Start();
    length->setText("abc");
    int jogsUnderBox = 0;
    bool lineHeld = false;
    ModalScript script;
    script.Expect(
        ModalKind::MessageBox, "Enter a whole number from 1 to", [&](platform::core::ModalRequest&) {
            lineHeld = platform::ui::IsBusyPumping() || WireClock::InHook();
            const int before = line.Fenwa().JogCount(kFenwa);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (line.Fenwa().JogCount(kFenwa) < before + 2 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            jogsUnderBox = line.Fenwa().JogCount(kFenwa) - before;
            return int(IDOK);
        });
    ExchangeWhile([this] { helpWindow.activateWindow(); });
    EXPECT_TRUE(RunEventsUntil([&] { return script.Remaining() == 0; }, 10000));
    EXPECT_FALSE(lineHeld);
    EXPECT_GE(jogsUnderBox, 2) << "the jog thread could not reach the line while the box was up";
    EXPECT_FALSE(jog.Stop().failed);
    // A stop goes out between the frames of the exchange in progress; no other request does.
    for (const std::string& overlap : line.Overlaps())
        EXPECT_NE(overlap.find("#JOG0:"), std::string::npos) << overlap;
}

// The session manager asks the session to end while an exchange waits: it is answered once the line
// is free, and the disable of the enabled drive goes to the line on its own.
TEST_F(BusyLineRoads, TheSessionsEndIsAnsweredOnceTheLineIsFree) {
    line.Zelna().SetEnabled(kZelna, true);
    ASSERT_TRUE(App().GetOnLine()->FindDrive(kZelna)->GetDevice()->IsEnabled());
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // The session manager's connection, as the toolkit watches it.
    QSocketNotifier session(pipe[0], QSocketNotifier::Read);
    int ends = 0;
    bool inside = false;
    QObject::connect(&session, &QSocketNotifier::activated, [&] {
        char byte;
        ASSERT_EQ(::read(pipe[0], &byte, 1), 1);
        ++ends;
        inside = inside || platform::ui::IsBusyPumping() || WireClock::InHook();
        Frame()->close();
    });
    {
        ModalScript script;
        script.ExpectMessage("The drive software enable is active. Do you want to disable the drive?", IDYES);
        ExchangeWhile([&] { ASSERT_EQ(::write(pipe[1], "x", 1), 1); });
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(RunEventsUntil([&] { return ends == 1 && script.Remaining() == 0; }));
    }
    EXPECT_FALSE(inside);
    EXPECT_FALSE(line.Zelna().Enabled(kZelna));
    EXPECT_EQ(line.Overlaps(), std::vector<std::string>{});
    ::close(pipe[0]);
    ::close(pipe[1]);
}

} // namespace unit_ZRPyrraWaitingLineTest

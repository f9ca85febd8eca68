// A drive's disable of the user's on a line whose answers come 300 ms late, while another exchange
// holds the line: the Fenwa drive's read on another thread, or the user-interface thread's own read
// with the click kept meanwhile. The disable's frame is on the line as soon as the answer in flight
// has ended, or its wait run out, and the acknowledged disable follows and takes; on a calm line the
// acknowledged disable goes alone.
#include "tests/support/family/EveryFamilyLine.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Command.h"
#include "platform/ui/Events.h"
#include "quorvance/fenwa/FenwaStorage.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/online/ZROnLineStorage.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/TarvikStorage.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaNodeMgr.h"
#include "support/CaseName.h"
#include "support/ModalScript.h"
#include "tests/support/family/BusyLine.h"
#include "tests/support/ui/RunEvents.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/HeldLine.h"
#include "tests/support/wire/LineWatch.h"
#include "wirelink/FenwaComm.h"
#include "wirelink/SerialComm.h"
#include "wirelink/WireClock.h"

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>

namespace unit_DisableAtOnceTest {

namespace {

using namespace std::chrono_literals;
using Hostile = wiresim::PtySimulator::Hostile;

constexpr uint8_t kTarvik = EveryFamilyLine::kTarvik, kFenwa = EveryFamilyLine::kFenwa,
                  kZelna = EveryFamilyLine::kZelna, kMerrix = EveryFamilyLine::kMerrix;
constexpr int kLateMs = 300;

// What each family's disable looks like among the bytes on the line: the Tarvik enable state's
// "00" to node 1, "SVROF" to node 3, and the Merrix axis's disable service (class 15, service 129, instance 1)
// after the packet's function and count.
const std::string kTarvikDisable = "0106B100";
const std::string kZelnaDisable = "03#SVROF";
const std::string kMerrixDisable = std::string("\x95\x03\x0F\x81\x01", 5);
constexpr const char* kDisabledNotice =
    "The drive will be software disabled. Click the enable button on the toolbar to reenable.";

enum class Holder { OtherThread, OwnRead };

struct Case {
    const char* name;
    uint8_t node;
    Holder holder;
    // The user's act: a command, Disable All, or a click on a panel's row (caption).
    const char* act;
};

const Case kCases[] = {
    {"Tarvik Disable Drive", kTarvik, Holder::OtherThread, "Disable Drive"},
    {"Tarvik panel's Disable Drive", kTarvik, Holder::OwnRead, "Disable Drive"},
    {"Zelna panel's Jog Disable", kZelna, Holder::OwnRead, "Jog Disable"},
    {"Merrix Disable All", kMerrix, Holder::OtherThread, "Disable All"},
    // Clicked while the user-interface thread's own read holds the line: the press is kept.
    {"Zelna Disable All kept", kZelna, Holder::OwnRead, "Disable All"},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// The tool bar's Disable All button as the user clicks it, posted: the pump of a wait takes it.
void ClickDisableAll(QWidget& frame) {
    for (QToolButton* button : frame.findChildren<QToolButton*>())
        if (button->defaultAction() && platform::ui::CommandId(*button->defaultAction()) == ID_DISABLE_ALL) {
            const QPointF at = QRectF(button->rect()).center();
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(button,
                                            new QMouseEvent(type, at, button->mapToGlobal(at), Qt::LeftButton,
                                                            type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                             : Qt::NoButton,
                                                            Qt::NoModifier));
            return;
        }
    ADD_FAILURE() << "no Disable All button";
}

class DisableAtOnce : public EveryFamilyLine, public testing::WithParamInterface<Case> {
protected:
    void TearDown() override {
        Calm();
        {
            // Closing a Tarvik mode window says the drive is disabled.
            ModalScript script;
            if (GetParam().node == kTarvik && GetParam().holder == Holder::OwnRead)
                script.ExpectMessage(kDisabledNotice, platform::core::IDOK);
            if (GetParam().holder == Holder::OwnRead)
                CloseAll();
        }
        EveryFamilyLine::TearDown();
    }

    void Calm() {
        for (wiresim::PtySimulator* sim : std::initializer_list<wiresim::PtySimulator*>{
                 &line, &line.Fenwa(), &line.Zelna(), &line.Merrix()})
            sim->Calm();
    }
    ZRDevice* Device(uint8_t node) {
        ZRObject* drive = online->FindDrive(node);
        return drive ? drive->GetDevice() : nullptr;
    }
    static const std::string& Pattern(uint8_t node) {
        return node == kTarvik ? kTarvikDisable : node == kZelna ? kZelnaDisable : kMerrixDisable;
    }
    void Enable(uint8_t node) {
        if (node == kTarvik)
            line.SetValue(kTarvik, tarvik::param::kEnableState, 0, 1);
        else if (node == kZelna)
            line.Zelna().SetEnabled(kZelna, true);
        else if (!Device(node)->IsEnabled())
            Device(node)->ToggleEnabled();
        ASSERT_TRUE(Device(node)->IsEnabled());
    }
    // The panel whose row the case clicks, open on the enabled drive.
    ZRServicesGrid* OpenPanel(const Case& c) {
        ZRNodeMgr* node = DriveNode(c.node);
        if (!node)
            return nullptr;
        if (c.node == kTarvik)
            node->DoCommand(ID_VELOCITY_PANEL);
        else
            node->OnCommand(ID_ZELNA_VELOCITY_PANEL);
        ZRPropertiesView* view = nullptr;
        if (auto* tarvik = dynamic_cast<ZRDriveNodeMgr*>(node))
            view = tarvik->GetModeView();
        else if (auto* zelna = dynamic_cast<ZelnaNodeMgr*>(node))
            view = zelna->GetPanelView();
        if (!view)
            return nullptr;
        platform::ui::ChildFrame::FrameOf(view)->resize(900, 900);
        QCoreApplication::processEvents();
        return view->m_pServicesGrid;
    }
    // The act, as the user gives it, from the user-interface thread while the line is free of it.
    void Act(const Case& c, ZRServicesGrid* panel) {
        const std::string act = c.act;
        if (act == "Disable All" && c.holder == Holder::OtherThread)
            // Given while another thread holds the line, the command runs at once (no press is kept).
            online->DisableAllDrives();
        else if (act == "Disable All")
            // The tool bar's button as the user clicks it: kept, it tells every drive at once, and
            // its command follows once the line is free.
            ClickDisableAll(*Frame());
        else if (c.holder == Holder::OtherThread)
            DriveNode(c.node)->DoCommand(ID_PANEL_DISABLE_DRIVE);
        else
            PostRowClick(*panel, act);
    }
    ZRNodeMgr* DriveNode(uint8_t node) {
        ZRObject* drive = online->FindDrive(node);
        return drive ? NodeUnder(App().GetOnLineItem(), drive) : nullptr;
    }
    // A read the user-interface thread waits on: the drive's own enable state.
    void OwnRead(uint8_t node) { Device(node)->IsEnabled(); }

    FakeClock lineTime;
};

TEST_P(DisableAtOnce, IsOnTheLineAtOnceWhateverHoldsItAndTheDriveIsDisabled) {
    const Case& c = GetParam();
    ZRServicesGrid* panel = nullptr;
    if (c.holder == Holder::OwnRead) {
        panel = OpenPanel(c);
        ASSERT_NE(panel, nullptr);
    }
    auto* fenwa = dynamic_cast<FenwaStorage*>(Device(kFenwa)->GetStorage());
    ASSERT_NE(fenwa, nullptr);

    // A calm line: the acknowledged disable alone.
    ASSERT_NO_FATAL_FAILURE(Enable(c.node));
    {
        wiresim::LineWatch watch(line, Pattern(c.node));
        Act(c, panel);
        ASSERT_TRUE(RunEventsUntil([] { return !platform::ui::HasKeptInput(); }, 10s));
        EXPECT_EQ(watch.Count(), 1u);
    }
    EXPECT_FALSE(Device(c.node)->IsEnabled());

    ASSERT_NO_FATAL_FAILURE(Enable(c.node));
    // Every drive answers late: the read that holds the line, and the disable's own drive.
    for (wiresim::PtySimulator* sim :
         std::initializer_list<wiresim::PtySimulator*>{&line, &line.Fenwa(), &line.Zelna(), &line.Merrix()})
        sim->SetHostile(Hostile::Late, -1, 1, lineTime.LineTime(kLateMs));
    wiresim::LineWatch watch(line, Pattern(c.node), online->GetSerialComm());
    std::optional<uint32_t> actAt;
    if (c.holder == Holder::OtherThread) {
        // The Fenwa drive's read holds the line on a thread of its own, waiting for its late answer.
        std::atomic<bool> read{false};
        std::thread other([&] {
            FenwaComm::CommandError error{};
            std::string reply;
            fenwa->GetComm()->SendAndGetResponse(kFenwa, "STS", reply, error);
            read = true;
        });
        // Acts once the read holds the line.
        SerialComm* port = online->GetSerialComm();
        while (!read && port->TryLock().owns_lock())
            std::this_thread::sleep_for(100us);
        actAt = WireClock::Get().Now();
        ASSERT_FALSE(read) << "the read no longer holds the line";
        Act(c, panel);
        other.join();
    } else {
        OnFirstWait click([&] {
            actAt = WireClock::Get().Now();
            Act(c, panel);
        });
        OwnRead(c.node);
        EXPECT_TRUE(click.Ran());
        ASSERT_TRUE(RunEventsUntil([] { return !platform::ui::HasKeptInput(); }, 10s));
    }
    ASSERT_TRUE(actAt);
    const std::vector<uint32_t> atOnce = watch.AtOnce();
    ASSERT_FALSE(atOnce.empty()) << "no disable went out at once";
    // It waits for the answer in flight, or for its wait to run out, and for nothing after.
    EXPECT_LE(static_cast<int32_t>(atOnce.front() - *actAt), kLateMs + 100) << "line ms from the act";
    EXPECT_GE(watch.Count(), 2u) << "the disable at once and the acknowledged one";
    // A second at-once write of the same disable adds nothing while the first awaits its answer, nor
    // once the drive took it, nor does a kept Disable All's command write again at once what its press
    // told; a try of it again once its turn passed may (Disable All from another thread: the
    // simulated drives answer one after another, each past the wait of a drive not heard late).
    EXPECT_LE(watch.Count(), c.holder == Holder::OtherThread && std::string(c.act) == "Disable All"
                                 ? static_cast<size_t>(SerialComm::kAtOnceTries + 1)
                                 : 2u);
    Calm();
    EXPECT_FALSE(Device(c.node)->IsEnabled());
}

INSTANTIATE_TEST_SUITE_P(Families, DisableAtOnce, testing::ValuesIn(kCases), CaseName());

// The tool bar's Enable reads the drive's state before it enables; Disable All clicked while that
// read waits on the line wins: the drive hears no enable after it, on every family's road.
TEST_F(EveryFamilyLine, AnEnableAskedBeforeDisableAllIsNotWrittenAfterIt) {
    const struct {
        uint8_t node;
        std::string enable;
    } cases[] = {
        {kTarvik, "0106B101"},
        {kFenwa, "02#SVRON"},
        {kZelna, "03#SVRON"},
        {kMerrix, std::string("\x95\x03\x0F\x80\x01", 5)},
    };
    FakeClock lineTime;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.node));
        ZRDevice* device = online->FindDrive(c.node)->GetDevice();
        ASSERT_FALSE(device->IsEnabled());
        // The enable's first read is answered late: it waits on the line, and the click is taken meanwhile.
        line.SetHostile(Hostile::Late, 1, 1, lineTime.LineTime(kLateMs));
        wiresim::LineWatch enables(line, c.enable, online->GetSerialComm());
        {
            OnFirstWait click([&] { ClickDisableAll(*Frame()); });
            device->ToggleEnabled();
            EXPECT_TRUE(click.Ran());
        }
        ASSERT_TRUE(RunEventsUntil([] { return !platform::ui::HasKeptInput(); }, 10s));
        line.Calm();
        EXPECT_EQ(enables.Count(), 0u);
        EXPECT_FALSE(device->IsEnabled());
    }
}

// The Tarvik enable's reads come from the pass, so only its own write waits for the line, which
// another thread holds; Disable All clicked there wins as well: the enable is dropped quietly, and
// never written after the disable.
TEST_F(EveryFamilyLine, ATarvikEnableWaitingForTheLineIsNotWrittenAfterDisableAll) {
    ZRDevice* device = online->FindDrive(kTarvik)->GetDevice();
    auto* storage = dynamic_cast<TarvikStorage*>(device->GetStorage());
    ASSERT_NE(storage, nullptr);
    FakeClock lineTime;
    wiresim::LineWatch enables(line, "0106B101", online->GetSerialComm());
    {
        const ZRStorage::ReadPass pass;
        ASSERT_FALSE(device->IsEnabled());
        int32_t inputs = 0;
        ASSERT_TRUE(
            storage->ReadLong(0, 0, TarvikStorage::Id(tarvik::param::kInputFunctionStates), inputs, 4));
        // Held until the click was taken while the enable's write waited: the line's time goes
        // on meanwhile, as the wait pumps the user's input only every so often of it.
        std::atomic<bool> clicked{false};
        HeldLine held(*online->GetSerialComm(), [&] {
            for (int ms = 0; ms < 5000 && !clicked; ++ms) {
                lineTime.Advance(WireClock::kPulseMs);
                std::this_thread::sleep_for(1ms);
            }
        });
        OnFirstWait click([&] {
            ClickDisableAll(*Frame());
            clicked = true;
        });
        held.Asked();
        device->ToggleEnabled();
        EXPECT_TRUE(click.Ran());
    }
    ASSERT_TRUE(RunEventsUntil([] { return !platform::ui::HasKeptInput(); }, 10s));
    EXPECT_EQ(enables.Count(), 0u);
    EXPECT_FALSE(device->IsEnabled());
    EXPECT_FALSE(storage->IsBroken());
}

} // namespace

// Disable All tells a drive that may be moving (a jog started on it) before the drives ahead of it,
// which may wait their turns on a late or silent line; the others follow.
TEST_F(EveryFamilyLine, DisableAllTellsADriveThatMayBeMovingFirst) {
    for (const uint8_t moving : {kZelna, kMerrix}) {
        SCOPED_TRACE(int(moving));
        auto* storage = dynamic_cast<ZROnLineStorage*>(online->FindDrive(moving)->GetDevice()->GetStorage());
        ASSERT_NE(storage, nullptr);
        storage->MayMove(moving == kZelna ? "JOG0" : "STOP");
        const size_t from = line.Received().size();
        ClickDisableAll(*Frame());
        ASSERT_TRUE(RunEventsUntil([] { return !platform::ui::HasKeptInput(); }, 10s));
        const std::string heard = line.Received().substr(from);
        const size_t movingAt = heard.find(moving == kZelna ? kZelnaDisable : kMerrixDisable);
        ASSERT_NE(movingAt, std::string::npos);
        EXPECT_LT(movingAt, heard.find(kTarvikDisable))
            << "the drive that may be moving waited behind Tarvik";
    }
}

} // namespace unit_DisableAtOnceTest

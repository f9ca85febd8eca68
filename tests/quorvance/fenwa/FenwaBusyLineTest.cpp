// A Fenwa drive while the program waits on the line: a Stop clicked in the velocity panel while the
// drive is lost outlives the lost-link question, and the jog thread sends no further jog; a window
// deleted meanwhile talks to its drive only once the exchange in progress is over.
#include "FenwaScan.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Events.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaNodeMgr.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "support/ModalScript.h"
#include "support/ProgramData.h"
#include "tests/support/family/BusyLine.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace unit_FenwaBusyLineTest {

namespace {

using namespace std::chrono_literals;
using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::IDRETRY;
using platform::core::ModalKind;
using platform::core::ModalRequest;

const std::string kQuestion = "Communications have been lost with the drive, Retry?";

class FenwaBusyLine : public FenwaScan {
protected:
    void SetUp() override {
        FenwaScan::SetUp();
        ZRFamilyRegistry::Instance();
        ASSERT_TRUE(ProgramData::Load());
    }
    void TearDown() override {
        m_Node = nullptr;
        FenwaScan::TearDown();
    }
    // Rescans the line (Tarvik node 1, Fenwa node 2) and opens the Fenwa drive's properties.
    void OpenDrive() {
        ASSERT_NO_FATAL_FAILURE(Scan(2));
        const std::vector<ZRNodeMgr*> nodes = DriveNodes();
        ASSERT_EQ(nodes.size(), 2u);
        m_Node = dynamic_cast<FenwaNodeMgr*>(nodes[1]);
        ASSERT_NE(m_Node, nullptr);
        m_Node->ShowProperties();
        ASSERT_NE(m_Node->GetPropsView(), nullptr);
        platform::ui::ChildFrame::FrameOf(m_Node->GetPropsView())->resize(900, 900);
        QCoreApplication::processEvents();
    }
    // The jog commands the drive took (the jog thread sends them), in order.
    void RecordJogs() {
        fenwa.SetHandler([this](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
            if (r.node == 2 && (r.command.rfind("JOG", 0) == 0 || r.command == "SVROF")) {
                std::lock_guard lock(m_Lock);
                m_Jogs.push_back(r.command);
            }
            return std::nullopt;
        });
    }
    std::vector<std::string> Jogs() {
        std::lock_guard lock(m_Lock);
        return m_Jogs;
    }
    long JogsFrom(size_t from, const std::string& command) {
        const std::vector<std::string> jogs = Jogs();
        return std::count(jogs.begin() + static_cast<long>(std::min(from, jogs.size())), jogs.end(), command);
    }

    FenwaNodeMgr* m_Node = nullptr;

private:
    ProgramData m_Data;
    std::mutex m_Lock;
    std::vector<std::string> m_Jogs;
};

} // namespace

// Jog Forward, the cable pulled, Stop clicked while a read waits: after Retry the drive takes no
// forward jog again and holds; after Cancel nothing more reaches it, not even once the cable is
// back. Without a Stop, Retry holds the motor too: the jog thread ended on the loss while the
// read's question was up.
TEST_F(FenwaBusyLine, AStopClickedWhileTheDriveIsLostHoldsTheJogAndNoJogFollowsIt) {
    for (const auto& [retryCase, stop] : {std::pair{true, true}, std::pair{true, false}, std::pair{false, true}}) {
        const bool retry = retryCase;
        SCOPED_TRACE(std::string(retry ? "Retry" : "Cancel") + (stop ? ", Stop" : ""));
        ASSERT_NO_FATAL_FAILURE(OpenDrive());
        RecordJogs();
        fenwa.SetEnabled(2, true);
        m_Node->OpenVelocityPanel();
        ZRPropertiesView* panel = m_Node->GetPanelView();
        ASSERT_NE(panel, nullptr);
        ZRServicesGrid* services = panel->m_pServicesGrid;
        ASSERT_NE(services, nullptr);
        ZRCommandRow* forward = ServicesRow(*services, "Jog Forward");
        ASSERT_NE(forward, nullptr);
        forward->OnClickedButton(1);
        ASSERT_TRUE(RunEventsUntil([&] { return JogsFrom(0, "JOG+") >= 2; }, 10s));

        // Right after a forward jog, so the read's wait and the question come between two of them.
        const size_t before = Jogs().size();
        ASSERT_TRUE(RunEventsUntil([&] { return JogsFrom(before, "JOG+") >= 1; }, 10s));
        fenwa.PullCable();
        size_t answered = 0;
        ModalScript script;
        script.Expect(ModalKind::MessageBox, kQuestion, [&](ModalRequest&) {
            platform::ui::ModalScope box;
            answered = Jogs().size();
            if (retry)
                fenwa.PlugCable();
            return retry ? IDRETRY : IDCANCEL;
        });
        if (!retry)
            script.ExpectMessage("Communications have been lost with node 2", IDOK);
        {
            OnFirstWait click([&, stop = stop] {
                if (stop)
                    PostRowClick(*services, "Stop");
            });
            ZRAttribute* units = m_Node->GetDrive()->GetAttribute("Displayed Units");
            ASSERT_NE(units, nullptr);
            EXPECT_EQ(units->Refresh(true), retry);
            EXPECT_TRUE(click.Ran());
        }
        ASSERT_TRUE(RunEventsUntil([] { return !platform::ui::HasKeptInput(); }, 10s));
        if (retry) {
            // The thread holds: two holds in a row, no forward jog since the question.
            ASSERT_TRUE(RunEventsUntil([&] { return JogsFrom(answered, "JOG0") >= 2; }, 10s));
            EXPECT_EQ(JogsFrom(answered, "JOG+"), 0);
            EXPECT_EQ(fenwa.Jog(2), "0");
            EXPECT_EQ(m_Node->GetJogState(), FenwaNodeMgr::JogHold);
            platform::ui::ChildFrame::FrameOf(panel)->close();
            EXPECT_EQ(Jogs().back(), "SVROF");
            continue;
        }
        script.ExpectMessage("Removing drive", IDOK);
        fenwa.PlugCable();
        ASSERT_TRUE(RunIdleUntil([&] { return DriveNodes().size() == 1; }, 20s));
        m_Node = nullptr;
        EXPECT_EQ(Jogs().size(), answered) << "nothing reached the lost drive";
    }
}

// A window whose end talks to its drive is deleted (posted, as a closed window goes) while a read
// of the same drive waits on the line: the read is answered first, then the window's own exchange
// (a write) goes on the line; none starts inside the other, and nothing is reported.
TEST_F(FenwaBusyLine, AWindowDeletedWhileAnExchangeWaitsTalksToItsDriveOnlyAfterIt) {
    ASSERT_NO_FATAL_FAILURE(OpenDrive());
    FenwaDrive* drive = m_Node->GetDrive();
    ZRAttribute* units = drive->GetAttribute("Displayed Units");
    ZRAttribute* polarity = drive->GetAttribute("Command Polarity");
    ASSERT_NE(units, nullptr);
    ASSERT_NE(polarity, nullptr);

    // What the window's end saw, written as it ends.
    struct End {
        size_t heard = 0;
        bool whileBusy = true;
        bool read = false;
    } end;
    struct SavesOnItsWayOut : QWidget {
        ZRAttribute* value = nullptr;
        wiresim::FenwaDriveSim* sim = nullptr;
        End* end = nullptr;
        ~SavesOnItsWayOut() override {
            end->heard = sim->Requests().size();
            end->whileBusy = platform::ui::IsBusyPumping();
            end->read = value->SetAsString("Inverted");
        }
    };
    auto* window = new SavesOnItsWayOut;
    window->value = polarity;
    window->sim = &fenwa;
    window->end = &end;
    window->show();
    QPointer<QWidget> alive(window);

    ModalScript script;
    script.Expect(ModalKind::MessageBox, kQuestion, [&](ModalRequest&) {
        fenwa.PlugCable();
        return IDRETRY;
    });
    fenwa.PullCable();
    bool refreshed = false;
    size_t heardAtReturn = 0;
    bool aliveAtReturn = false;
    // The read runs from the event loop, as the idle refresh does; the deletion is posted by a
    // handler the wait's pump runs, so Qt would hand it to that pump.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            OnFirstWait post([&] {
                QMetaObject::invokeMethod(window, [window] { window->deleteLater(); }, Qt::QueuedConnection);
            });
            refreshed = units->Refresh(true);
            heardAtReturn = fenwa.Requests().size();
            aliveAtReturn = !alive.isNull();
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(RunEventsUntil([&] { return alive.isNull(); }, 10s));
    EXPECT_TRUE(refreshed);
    EXPECT_TRUE(aliveAtReturn) << "the window went inside the read";
    EXPECT_GE(end.heard, heardAtReturn);
    EXPECT_FALSE(end.whileBusy);
    EXPECT_TRUE(end.read);
    EXPECT_GT(fenwa.Requests().size(), end.heard) << "the window's write went on the line after";
    EXPECT_EQ(fenwa.Parameter(2, 0x002).substr(1, 1), "1");
}

} // namespace unit_FenwaBusyLineTest

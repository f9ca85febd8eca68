// Drives of every family on a hostile line (garbled, half or foreign replies, silence, slow bytes,
// late answers) during "Copy to Offline and Save" and a scan: the user is told once and clearly,
// nothing that was not read is saved as read, and the window keeps being served meanwhile.
#include "../shell/ProjectFixture.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRProgress.h"
#include "kitbase/model/ZRScope.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRValAttribute.h"
#include "kitbase/ui/ZRProgressMeter.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Events.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/ZRNoxelScope.h"
#include "tests/support/ui/PostedClicks.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"
#include "wirelink/WireClock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>

namespace unit_HostileDriveTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::IDRETRY;
using platform::core::IDYES;
using platform::core::ModalKind;
using platform::core::ModalRequest;
using wiresim::CommandDriveSim;
using wiresim::MixedLineSim;
using wiresim::NoxelDriveSim;
using wiresim::PtySimulator;
using Hostile = PtySimulator::Hostile;
using namespace std::chrono_literals;

const char* const kCopyQuestion = "The copy is incomplete. Retry?";
const char* const kParameterQuestion = "Do you want to access this parameter in the future?";
const char* const kLostQuestion = "Communications have been lost with the drive, Retry?";
const char* const kMeterQuestion = "Are you sure you want to cancel?";

// One drive of each family on the line, each at its own node.
struct Family {
    const char* name;
    uint8_t node;
    std::function<void(ZRScanSettings&)> scan;
    // The family's own way of framing a reply for another node, the next `times` replies.
    std::function<void(MixedLineSim&, int times)> otherNode;
    // Gives the scope's channel A a signal, where a new drive's has none.
    std::function<void(ZRScope&)> scopeSignal;
    // The gap the protocol allows before and between the bytes of a reply (ms of line time): no
    // stall of the window may be longer. The tests' line clock runs `scale` times as fast as the
    // line, and a drive is late by `late` or slow by `byteDelay` a byte on that line.
    uint32_t gap;
    double scale;
    std::chrono::microseconds late;
    std::chrono::microseconds byteDelay;
};

const Family kFamilies[] = {
    {"Tarvik", 1,
     [](ZRScanSettings& s) {
         s.scanTarvik = 1;
         s.tarvikFrom = s.tarvikTo = 1;
     },
     [](MixedLineSim& line, int times) { line.Misbehave(NoxelDriveSim::Fault::OtherNode, times); },
     [](ZRScope& scope) {
         if (auto* noxel = dynamic_cast<ZRNoxelScope*>(&scope))
             noxel->GetInputSignal(0)->SetValue(22); // velocity feedback
     },
     // 1.5 s late, 30 ms a byte.
     2000, 100, 15ms, 300us},
    {"Fenwa", 2,
     [](ZRScanSettings& s) {
         s.scanFenwa = 1;
         s.fenwaFrom = s.fenwaTo = 2;
     },
     [](MixedLineSim& line, int times) { line.Fenwa().Misbehave(CommandDriveSim::Fault::OtherNode, times); },
     [](ZRScope&) {},
     // 100 ms late, 10 ms a byte.
     200, 20, 5ms, 500us},
    {"Zelna", 4,
     [](ZRScanSettings& s) {
         s.scanZelna = 1;
         s.zelnaFrom = s.zelnaTo = 4;
     },
     [](MixedLineSim& line, int times) { line.Zelna().Misbehave(CommandDriveSim::Fault::OtherNode, times); },
     [](ZRScope&) {}, 200, 20, 5ms, 500us},
};

// A user at the keyboard: answers every box by a rule and keeps what was shown.
class User : public platform::core::ModalHook {
public:
    explicit User(std::function<int(const ModalRequest&)> rule)
        : m_rule(std::move(rule)), m_previous(platform::core::SetModalHook(this)) {}
    ~User() override { platform::core::SetModalHook(m_previous); }

    int Run(ModalRequest& request) override {
        if (request.kind == ModalKind::MessageBox)
            boxes.push_back(request.text);
        if (request.kind == ModalKind::SaveFile)
            ++saves;
        return m_rule(request);
    }
    int Count(const std::string& part) const {
        return static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [&](const std::string& text) {
            return text.find(part) != std::string::npos;
        }));
    }
    std::string Shown() const {
        std::string all;
        for (const std::string& box : boxes)
            all += "[" + box + "] ";
        return all;
    }

    std::vector<std::string> boxes;
    int saves = 0;

private:
    std::function<int(const ModalRequest&)> m_rule;
    platform::core::ModalHook* m_previous;
};

// Gives up at every question; a save would be answered with a file, so that one would show.
int GivesUp(const ModalRequest& request, const std::string& file) {
    if (request.kind == ModalKind::SaveFile) {
        const_cast<ModalRequest&>(request).value = file;
        return IDOK;
    }
    switch (request.flags & platform::core::MB_TYPEMASK) {
    case platform::core::MB_RETRYCANCEL:
    case platform::core::MB_OKCANCEL:
        return IDCANCEL;
    case platform::core::MB_YESNO:
        return request.text.find(kMeterQuestion) != std::string::npos ? IDYES : platform::core::IDNO;
    default:
        return IDOK;
    }
}

// The event loop's turns while the code under test runs. A stall is the line time the thread
// spends waiting on the line between the end of one pump and the start of the next, on the tests'
// line clock; the time the thread works meanwhile is the machine's, and a pump is the window at
// work. Each pump must deliver an event posted just before it. Without pumps, all the waits of an
// operation add up to one stall.
class PumpWatch : public WireClock {
public:
    PumpWatch() : m_clock(&WireClock::Get()) {
        s_watch = this;
        m_inner = WireClock::GetWaitHook();
        WireClock::SetWaitHook(&Hook);
        WireClock::Install(this);
    }
    ~PumpWatch() override {
        WireClock::Install(m_clock);
        WireClock::SetWaitHook(m_inner);
        s_watch = nullptr;
    }
    uint32_t Now() override { return m_clock->Now(); }
    void Sleep(uint32_t ms) override {
        Waited(ms, [&] { m_clock->Sleep(ms); });
    }
    void WaitReadable(int fd, uint32_t ms) override {
        Waited(ms, [&] { m_clock->WaitReadable(fd, ms); });
    }

    void Start() {
        m_sincePump = m_longest = 0;
        m_pumps = m_undelivered = 0;
    }
    // The longest stall up to now.
    uint32_t LongestGap() const { return static_cast<uint32_t>(std::max(m_longest, m_sincePump)); }
    int Pumps() const { return m_pumps; }
    // Pumps that did not deliver the event posted before them.
    int Undelivered() const { return m_undelivered; }
    // Runs once, from the first wait on the line after it is set.
    std::function<void()> onWait;

private:
    // A wait lasts at most what it asked for on a real line; longer on the tests' clock only when
    // the machine kept this thread from running while the drives talked on.
    template <class Wait> void Waited(uint32_t ms, Wait&& wait) {
        const uint32_t begin = m_clock->Now();
        wait();
        m_sincePump += std::clamp(static_cast<int32_t>(m_clock->Now() - begin), 0, static_cast<int32_t>(ms));
    }
    static void Hook() {
        PumpWatch* watch = s_watch;
        if (!watch)
            return;
        if (watch->onWait) {
            auto once = std::move(watch->onWait);
            watch->onWait = nullptr;
            once();
        }
        watch->m_longest = std::max(watch->m_longest, watch->m_sincePump);
        auto delivered = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(
            qApp, [delivered] { *delivered = true; }, Qt::QueuedConnection);
        if (watch->m_inner)
            watch->m_inner();
        ++watch->m_pumps;
        if (!*delivered)
            ++watch->m_undelivered;
        watch->m_sincePump = 0;
    }

    static inline PumpWatch* s_watch = nullptr;
    WireClock* m_clock;
    WireClock::WaitHook m_inner = nullptr;
    int64_t m_sincePump = 0;
    int64_t m_longest = 0;
    int m_pumps = 0;
    int m_undelivered = 0;
};

// How the line misbehaves from a moment on.
struct Way {
    const char* name;
    std::function<void(MixedLineSim&, const Family&)> start;
};

void Late(MixedLineSim& line, const Family& family) {
    line.SetHostile(Hostile::Late, -1, 1, family.late);
}

const Way kGarbling[] = {
    {"BadChecksums", [](MixedLineSim& line, const Family&) { line.SetHostile(Hostile::Corrupt); }},
    {"HalfFrames", [](MixedLineSim& line, const Family&) { line.SetHostile(Hostile::HalfFrame); }},
    {"OtherNode", [](MixedLineSim& line, const Family& family) { family.otherNode(line, 100000); }},
    {"Silence", [](MixedLineSim& line, const Family&) { line.SetHostile(Hostile::Silent); }},
};
const Way kSlow[] = {
    {"LateReplies", Late},
    {"SlowBytes", [](MixedLineSim& line, const Family& family) { line.SetByteDelay(family.byteDelay); }},
};

void PrintTo(const Family& family, std::ostream* out) {
    *out << family.name;
}
void PrintTo(const Way& way, std::ostream* out) {
    *out << way.name;
}

// What a copy carries; the live commands of a Tarvik drive exist on line only.
DriveValues Copied(ZRObject& drive) {
    DriveValues values = CopiedValues(drive);
    std::erase_if(values, [](const auto& entry) {
        return entry.first.starts_with("drive/Velocity Command#") ||
               entry.first.starts_with("drive/Current Command#");
    });
    return values;
}

class HostileDrive : public ProjectFixture {
protected:
    ZRObject* Scan(MixedLineSim& line, const Family& family) {
        // A Tarvik drive found is announced.
        User user([](const ModalRequest&) { return int(IDOK); });
        return ScanNode(line.Path(), family.node, family.scan);
    }
    // A user who gives up at every question and would save the project as "copied".
    User GivingUp() {
        return User([this](const ModalRequest& r) { return GivesUp(r, WorkFile("copied")); });
    }
    ZRNodeMgr* OnLineNode(ZRObject* drive) { return NodeUnder(App().GetOnLineItem(), drive); }
    std::string Project() { return WorkFile("copied.qdb"); }
    bool Saved() { return std::filesystem::exists(Project()); }
    // Every value copied off line, on line and read again from the file.
    void ExpectWholeCopySaved(const DriveValues& onLine) {
        ZRObject* copy = OnlyOffLineChild();
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->GetDevice()->IsOffLine());
        EXPECT_TRUE(SameValues(onLine, Copied(*copy)));
        ASSERT_TRUE(Saved());
        // Opening the project adds no drive: nothing is announced.
        ASSERT_NO_FATAL_FAILURE(Reopen(Project()));
        ZRObject* reopened = OnlyOffLineChild();
        ASSERT_NE(reopened, nullptr);
        EXPECT_TRUE(SameValues(onLine, Copied(*reopened)));
    }
    std::unique_ptr<wiresim::Started<MixedLineSim>> Line(const Family& family) {
        auto nodes = [&](const char* name) {
            return family.name == std::string(name) ? std::set<uint8_t>{family.node} : std::set<uint8_t>{};
        };
        return std::make_unique<wiresim::Started<MixedLineSim>>(nodes("Tarvik"), nodes("Fenwa"),
                                                                nodes("Zelna"));
    }
};

class FamilyOnHostileLine : public HostileDrive, public testing::WithParamInterface<std::tuple<Family, Way>> {
protected:
    const Family& Drive() const { return std::get<0>(GetParam()); }
    const Way& Hostility() const { return std::get<1>(GetParam()); }
};
class GarblingDrive : public FamilyOnHostileLine {};
class SlowDrive : public FamilyOnHostileLine {};
class FamilyDrive : public HostileDrive, public testing::WithParamInterface<Family> {};

// A drive that keeps garbling its replies, or falls silent: one question for the whole copy (the
// copy's own, or the storage's about the lost link), nothing added to the project, nothing saved.
TEST_P(GarblingDrive, StopsTheCopyWithOneQuestionAndNothingIsSaved) {
    auto line = Line(Drive());
    FakeClock fast{50};
    ZRObject* drive = Scan(*line, Drive());
    ASSERT_NE(drive, nullptr);
    ZRNodeMgr* node = OnLineNode(drive);
    ASSERT_NE(node, nullptr);

    Hostility().start(*line, Drive());
    User user = GivingUp();
    node->OnCommand(ID_COPY_TO_OFFLINE);
    EXPECT_EQ(user.Count(kParameterQuestion), 0) << user.Shown();
    EXPECT_EQ(user.Count(kCopyQuestion) + user.Count(kLostQuestion), 1) << user.Shown();
    // After a lost link's question, the storage's word that it is gone.
    EXPECT_LE(user.boxes.size(), 2u) << user.Shown();
    EXPECT_EQ(user.saves, 0);
    EXPECT_TRUE(App().GetOffLineRoot()->GetChildren().empty());
    EXPECT_FALSE(Saved());
}

// A drive that answers late, or a byte at a time: the copy is whole, and the window's events are
// served all along, never left waiting as long as an exchange may take.
TEST_P(SlowDrive, NeverStallsTheWindowAndTheCopyIsWhole) {
    auto line = Line(Drive());
    FakeClock fast{Drive().scale};
    ZRObject* drive = Scan(*line, Drive());
    ASSERT_NE(drive, nullptr);
    const DriveValues onLine = Copied(*drive);
    ZRNodeMgr* node = OnLineNode(drive);
    ASSERT_NE(node, nullptr);

    Hostility().start(*line, Drive());
    PumpWatch watch;
    watch.Start();
    {
        User user = GivingUp();
        node->OnCommand(ID_COPY_TO_OFFLINE);
        EXPECT_EQ(user.boxes.size(), 0u) << user.Shown();
        EXPECT_EQ(user.saves, 1);
    }
    EXPECT_LE(watch.LongestGap(), Drive().gap);
    EXPECT_GT(watch.Pumps(), 0);
    EXPECT_EQ(watch.Undelivered(), 0);
    line->Calm();
    line->SetByteDelay(0us);
    ExpectWholeCopySaved(onLine);
}

// A drive that garbles now and then: the user retries, and the saved copy is the drive's.
TEST_P(FamilyDrive, RetryingAfterGarbledRepliesSavesAWholeCopy) {
    auto line = Line(GetParam());
    FakeClock fast{50};
    ZRObject* drive = Scan(*line, GetParam());
    ASSERT_NE(drive, nullptr);
    const DriveValues onLine = Copied(*drive);
    ZRNodeMgr* node = OnLineNode(drive);
    ASSERT_NE(node, nullptr);

    line->SetHostile(Hostile::Corrupt, 6, 23);
    {
        User user([this](const ModalRequest& r) {
            if (r.kind == ModalKind::MessageBox &&
                (r.flags & platform::core::MB_TYPEMASK) == platform::core::MB_RETRYCANCEL)
                return int(IDRETRY);
            return GivesUp(r, WorkFile("copied"));
        });
        node->OnCommand(ID_COPY_TO_OFFLINE);
        EXPECT_GT(line->HostileCount(), 0);
        EXPECT_EQ(user.Count(kParameterQuestion), 0) << user.Shown();
        EXPECT_LE(user.Count(kCopyQuestion), 6) << user.Shown();
        EXPECT_EQ(user.saves, 1);
    }
    ExpectWholeCopySaved(onLine);
}

// The Save command with no project copies every drive first: after a copy the user cancelled,
// it saves nothing.
TEST_P(FamilyDrive, TheSaveCommandSavesNothingAfterAnIncompleteCopy) {
    auto line = Line(GetParam());
    FakeClock fast{50};
    ASSERT_NE(Scan(*line, GetParam()), nullptr);
    line->SetHostile(Hostile::Corrupt);
    User user([this](const ModalRequest& r) {
        if (r.text.find("All online drives will be copied") != std::string::npos)
            return int(IDOK);
        return GivesUp(r, WorkFile("copied"));
    });
    EXPECT_FALSE(App().OnFileSave());
    EXPECT_EQ(user.saves, 0) << user.Shown();
    EXPECT_TRUE(App().GetOffLineRoot()->GetChildren().empty());
    EXPECT_FALSE(Saved());
}

// A drive silent once, or garbling one reply: the protocol's own retries take it, nobody is asked,
// and the saved copy is the drive's.
TEST_P(FamilyDrive, ASilenceOnceIsRetriedUnseenAndTheCopyIsWhole) {
    auto line = Line(GetParam());
    FakeClock fast{50};
    ZRObject* drive = Scan(*line, GetParam());
    ASSERT_NE(drive, nullptr);
    const DriveValues onLine = Copied(*drive);
    ZRNodeMgr* node = OnLineNode(drive);
    ASSERT_NE(node, nullptr);

    line->SetHostile(Hostile::Silent, 1, 1);
    {
        User user = GivingUp();
        node->OnCommand(ID_COPY_TO_OFFLINE);
        EXPECT_EQ(line->HostileCount(), 1);
        EXPECT_EQ(user.boxes.size(), 0u) << user.Shown();
        EXPECT_EQ(user.saves, 1);
    }
    ExpectWholeCopySaved(onLine);
}

// Identifying a drive that talks a byte at a time takes many exchanges in one idle tick; the
// window is served throughout and the scan still finds the drive.
TEST_P(FamilyDrive, AScanOfASlowDriveKeepsTheWindowServed) {
    auto line = Line(GetParam());
    FakeClock fast{GetParam().scale};
    line->SetByteDelay(GetParam().byteDelay);
    StartFrame(false, true);
    ZROnLine* online = OnLineAt(line->Path());
    ZRScanSettings& scan = online->GetScanSettings();
    scan.scanTarvik = scan.scanFenwa = scan.scanZelna = scan.scanMerrix = 0;
    GetParam().scan(scan);
    PumpWatch watch;
    watch.Start();
    User user = GivingUp();
    RunScan(*online);
    EXPECT_NE(online->FindDrive(GetParam().node), nullptr);
    EXPECT_LE(watch.LongestGap(), GetParam().gap);
    EXPECT_GT(watch.Pumps(), 0);
    EXPECT_EQ(watch.Undelivered(), 0);
}

// Cancel on the progress meter is clicked while an exchange waits for a late drive: the click
// gets through, its question comes once the line is free, and the cancelled copy is not saved.
// A click on the main window meanwhile is not taken.
TEST_P(FamilyDrive, TheMeterCancelGetsThroughWhileTheDriveIsLate) {
    auto line = Line(GetParam());
    FakeClock fast{GetParam().scale};
    ZRObject* drive = Scan(*line, GetParam());
    ASSERT_NE(drive, nullptr);
    ZRNodeMgr* node = OnLineNode(drive);
    ASSERT_NE(node, nullptr);

    Late(*line, GetParam());
    PumpWatch watch;
    bool clicked = false;
    bool meterShown = false;
    PressCounter frameClicks;
    watch.onWait = [&] {
        ZRProgressMeter* meter = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* open = dynamic_cast<ZRProgressMeter*>(widget); open && open->isVisible())
                meter = open;
        if (!meter)
            return;
        meterShown = true;
        auto* cancel = qobject_cast<QAbstractButton*>(meter->Item(IDCANCEL));
        if (!cancel)
            return;
        QObject::connect(cancel, &QAbstractButton::clicked, [&] { clicked = true; });
        PostClick(cancel);
        Frame()->installEventFilter(&frameClicks);
        PostClick(Frame());
    };
    User user = GivingUp();
    watch.Start();
    node->OnCommand(ID_COPY_TO_OFFLINE);
    Frame()->removeEventFilter(&frameClicks);
    EXPECT_TRUE(meterShown);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(frameClicks.presses, 0);
    EXPECT_EQ(user.Count(kMeterQuestion), 1) << user.Shown();
    EXPECT_EQ(user.saves, 0);
    EXPECT_TRUE(App().GetOffLineRoot()->GetChildren().empty());
    EXPECT_FALSE(Saved());
    EXPECT_LE(watch.LongestGap(), GetParam().gap);
    EXPECT_GT(watch.Pumps(), 0);
    EXPECT_EQ(watch.Undelivered(), 0);
}

// The drive's first number it holds as a setting, for a single read and write.
ZRValAttribute* FirstSetting(ZRObject& drive) {
    for (ZRAttribute* attribute : drive.GetProperties())
        if (auto* number = dynamic_cast<ZRValAttribute*>(attribute);
            number && number->GetAttribute() != -1 && number->IsReadable() && number->IsWritable() &&
            number->GetEnabled())
            return number;
    return nullptr;
}

// A single read or write of a drive that garbles: told once (the parameter's own question or the
// lost link), and the attribute keeps the value it had; the window is served meanwhile.
TEST_P(GarblingDrive, ASingleReadOrWriteTellsOnceAndKeepsTheValue) {
    auto line = Line(Drive());
    FakeClock fast{Drive().scale};
    ZRObject* drive = Scan(*line, Drive());
    ASSERT_NE(drive, nullptr);
    ZRValAttribute* setting = FirstSetting(*drive);
    ASSERT_NE(setting, nullptr);
    ASSERT_TRUE(setting->Refresh(true));
    const std::string before = setting->GetAsString();

    Hostility().start(*line, Drive());
    PumpWatch watch;
    watch.Start();
    {
        User user = GivingUp();
        EXPECT_FALSE(setting->Refresh(true));
        EXPECT_EQ(setting->GetAsString(), before);
        EXPECT_GE(user.boxes.size(), 1u);
        EXPECT_LE(user.boxes.size(), 2u) << user.Shown();
    }
    {
        User user = GivingUp();
        setting->SetInternalAsString(setting->GetInternalAsString() == "1" ? "2" : "1");
        // Replies a spoilt line leaves whole (a status byte is no frame) let the write through.
        if (!user.boxes.empty()) {
            EXPECT_EQ(setting->GetAsString(), before);
        }
        // A storage that lost its drive already said so and asks nothing more.
        EXPECT_LE(user.boxes.size(), 2u) << user.Shown();
    }
    EXPECT_LE(watch.LongestGap(), Drive().gap);
    EXPECT_EQ(watch.Undelivered(), 0);
}

ZRScope* ScopeOf(ZRObject& object) {
    for (ZRObject* child : object.GetChildren()) {
        if (auto* scope = dynamic_cast<ZRScope*>(child))
            return scope;
        if (ZRScope* below = ScopeOf(*child))
            return below;
    }
    return nullptr;
}

// A capture uploaded from a drive that garbles: the upload fails with at most the usual word, and
// the channel shows no samples of the failed upload.
TEST_P(GarblingDrive, AScopeUploadFailsWithoutPlottingWhatItCouldNotRead) {
    auto line = Line(Drive());
    FakeClock fast{Drive().scale};
    ZRObject* drive = Scan(*line, Drive());
    ASSERT_NE(drive, nullptr);
    ZRScope* scope = ScopeOf(*drive);
    ASSERT_NE(scope, nullptr);
    Drive().scopeSignal(*scope);
    User user = GivingUp();
    auto capture = [&] {
        scope->ArmTrigger();
        for (int poll = 0; poll < 50; ++poll)
            if (scope->IsDataReady())
                return true;
        return false;
    };
    ASSERT_TRUE(capture());
    ASSERT_TRUE(scope->ReadChannel(0)) << user.Shown();
    std::vector<float> before;
    scope->GetChannelData(0, before);
    ASSERT_TRUE(capture());

    Hostility().start(*line, Drive());
    PumpWatch watch;
    watch.Start();
    user.boxes.clear();
    EXPECT_FALSE(scope->ReadChannel(0));
    EXPECT_LE(user.boxes.size(), 2u) << user.Shown();
    std::vector<float> after;
    scope->GetChannelData(0, after);
    // Either nothing valid to plot, or still the last capture: never part of the failed one.
    EXPECT_FALSE(scope->ChannelValid(0) && after != before);
    EXPECT_LE(watch.LongestGap(), Drive().gap);
    EXPECT_EQ(watch.Undelivered(), 0);
}

std::string FamilyName(const testing::TestParamInfo<Family>& info) {
    return info.param.name;
}
std::string FamilyAndWay(const testing::TestParamInfo<std::tuple<Family, Way>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Families, GarblingDrive,
                         testing::Combine(testing::ValuesIn(kFamilies), testing::ValuesIn(kGarbling)),
                         FamilyAndWay);
INSTANTIATE_TEST_SUITE_P(Families, SlowDrive,
                         testing::Combine(testing::ValuesIn(kFamilies), testing::ValuesIn(kSlow)),
                         FamilyAndWay);
INSTANTIATE_TEST_SUITE_P(Families, FamilyDrive, testing::ValuesIn(kFamilies), FamilyName);

} // namespace

} // namespace unit_HostileDriveTest

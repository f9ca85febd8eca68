// Ctrl+S on a new project that copies a drive of every family off line first, on a line whose drives
// now and then answer past the 200 ms a Fenwa or Zelna drive may stay silent: a try is sent again
// while its late answer is still coming. The project stores what a calm line stores, and the user is
// asked nothing more.
#include "quorvance/fenwa/FenwaIds.h"
#include "tests/support/family/EveryFamilyLine.h"
#include "quorvance/zelna/ZelnaStorage.h"

#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <atomic>
#include <chrono>
#include <map>
#include <set>

namespace unit_LateLineTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDRETRY;
using platform::core::ModalKind;
using platform::core::ModalRequest;
using Hostile = wiresim::PtySimulator::Hostile;

constexpr uint8_t kTarvik = 1, kFenwa = 2, kZelna = 3, kMerrix = 4;
// The line clock runs this many times as fast as the simulated line.
constexpr double kScale = 50;
const char* const kLostQuestion = "Communications have been lost with the drive, Retry?";

// Milliseconds of the line clock as the simulator's line time.
std::chrono::microseconds LineTime(double ms) {
    return std::chrono::microseconds(static_cast<int64_t>(ms * 1000 / kScale));
}

// Every `every`-th answer `ms` late. The lateness passes only as the link waits, so however long the
// window it serves meanwhile keeps it, the link has timed out and sent its next try before the late
// answer comes.
void LateAnswers(wiresim::PtySimulator& line, int every, int ms) {
    line.SetHostile(Hostile::LateWhileWaited, -1, every, LineTime(ms));
}

// A user at the keyboard: copies first, saves where told, retries a lost link, gives up at any other
// question, and keeps every box shown other than the lost link's question.
class User : public platform::core::ModalHook {
public:
    User() : m_previous(platform::core::SetModalHook(this)) {}
    ~User() override { platform::core::SetModalHook(m_previous); }

    int Run(ModalRequest& request) override {
        if (request.kind == ModalKind::MessageBox && request.text == kLostQuestion) {
            ++lostLinks;
            return IDRETRY;
        }
        shown.push_back(request.caption + ": " + request.text);
        if (request.kind == ModalKind::SaveFile) {
            request.value = file;
            return IDOK;
        }
        if (request.kind == ModalKind::Dialog && request.dialog) {
            // "Do you want to copy on-line data to offline before saving?"
            auto* dialog = static_cast<platform::ui::Dialog*>(request.dialog);
            dialog->ClickButton(IDOK);
            return dialog->Result();
        }
        switch (request.flags & platform::core::MB_TYPEMASK) {
        case platform::core::MB_RETRYCANCEL:
        case platform::core::MB_OKCANCEL:
            return IDCANCEL;
        case platform::core::MB_YESNO:
        case platform::core::MB_YESNOCANCEL:
            return IDNO;
        default:
            return IDOK;
        }
    }

    std::string file;
    std::vector<std::string> shown;
    int lostLinks = 0;

private:
    platform::core::ModalHook* m_previous;
};

// Drives of several families may share a name.
std::string KeyOf(ZRObject& drive) {
    return drive.GetName().GetValue() + " (class " + std::to_string(drive.GetClass()) + ")";
}

using ProjectValues = std::map<std::string, DriveValues>;

// What a copy carries of the drive. A Tarvik drive's live commands exist on line only, and an
// on-line Merrix scope's channels are named only once copied.
DriveValues Copied(const DriveValues& all) {
    DriveValues values;
    for (const auto& [key, value] : all)
        if (!key.starts_with("drive/ServiceInfo/") && !key.starts_with("drive/Velocity Command#") &&
            !key.starts_with("drive/Current Command#") && !key.starts_with("drive/Oscilloscope//") &&
            !key.starts_with("drive/Oscilloscope/Channel "))
            values.emplace(key, value);
    return values;
}

// Every 13th answer 250 ms late, or every 3rd 210 ms late: past a Fenwa or Zelna drive's gap, within
// a Tarvik or Merrix drive's. Every 7th 350 ms late: past a Merrix drive's too.
struct Lateness {
    const char* name;
    int every;
    int ms;
};
const Lateness kLateness[] = {
    {"Every13th250ms", 13, 250}, {"Every3rd210ms", 3, 210}, {"Every7th350ms", 7, 350}};

void PrintTo(const Lateness& late, std::ostream* out) {
    *out << late.name;
}

class LateLineCopy : public EveryFamilyLine, public testing::WithParamInterface<Lateness> {
protected:
    void SetUp() override {
        EveryFamilyLine::SetUp();
        if (HasFatalFailure())
            return;
        // Drives answer a moment after a request, as real ones do: the next request of a link that
        // does not wait for the answer its retry is still owed goes out before that answer comes.
        line.SetTurnaround(LineTime(2));
    }

    // Ctrl+S on a new project, copying the on-line drives first, saved under the stem: the boxes the
    // user saw.
    std::vector<std::string> SaveNewProjectWithCopy(const std::string& stem) {
        App().NewDatabase();
        user.file = WorkFile(stem);
        user.shown.clear();
        EXPECT_TRUE(App().OnFileSave());
        return user.shown;
    }
    ProjectValues ProjectDrives() {
        ProjectValues drives;
        for (ZRObject* drive : App().GetOffLineRoot()->GetChildren())
            drives[KeyOf(*drive)] = ValuesBelowDrive(*drive, Which::Properties);
        return drives;
    }

    FakeClock fast{kScale};
    User user;
};

} // namespace

TEST_P(LateLineCopy, StoresWhatACalmLineStores) {
    // The drives' own values, read on the calm line.
    ProjectValues own;
    for (ZRObject* drive : online->GetChildren())
        own[KeyOf(*drive)] = Copied(ValuesBelowDrive(*drive, Which::Properties));

    const std::vector<std::string> calmBoxes = SaveNewProjectWithCopy("calm");
    ASSERT_EQ(user.lostLinks, 0);
    const ProjectValues calm = ProjectDrives();
    ASSERT_EQ(calm.size(), 4u);
    for (const auto& [name, values] : calm) {
        SCOPED_TRACE(name);
        ASSERT_EQ(own.count(name), 1u);
        EXPECT_TRUE(SameValues(own[name], Copied(values)));
    }
    ASSERT_TRUE(App().CloseDatabase());

    LateAnswers(line, GetParam().every, GetParam().ms);
    const std::vector<std::string> lateBoxes = SaveNewProjectWithCopy("late");
    line.Calm();
    EXPECT_GT(line.HostileCount(), 0);
    EXPECT_EQ(lateBoxes, calmBoxes);
    // No exchange runs out of tries: the try after a late answer is answered in time.
    EXPECT_EQ(user.lostLinks, 0);
    ASSERT_NO_FATAL_FAILURE(Reopen(WorkFile("late.qdb")));
    const ProjectValues late = ProjectDrives();
    ASSERT_EQ(late.size(), 4u);
    for (const auto& [name, values] : calm) {
        SCOPED_TRACE(name);
        ASSERT_EQ(late.count(name), 1u);
        EXPECT_TRUE(SameValues(values, late.at(name)));
    }
}

// A Fenwa drive the probe both dialects share found is then asked in the Zelna dialect what it does
// not know, and its refusal comes past the gap. That refusal is waited for as any answer a drive
// still owes: the Fenwa version read after it takes its own reply, and the drive is listed as what
// it is, with no box.
class LateLineScan : public ProjectFixture {};

TEST_F(LateLineScan, AFenwaDrivesLateRefusalOfTheZelnaQuestionIsNotTakenForItsVersion) {
    WriteSettings(kQuietStart);
    ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{kFenwa}};
    FakeClock fast{kScale};
    line.SetTurnaround(LineTime(2));
    std::atomic<int> questions{0};
    line.Fenwa().SetHandler([&](const wiresim::CommandRequest& request) {
        if (request.command == ZelnaStorage::ProductCodeRequest() && questions++ == 0)
            line.SetHostile(Hostile::LateWhileWaited, 1, 1, LineTime(250));
        return std::optional<wiresim::CommandAnswer>();
    });
    User user;
    ZROnLine* online = OnLineAt(line.Path());
    ZRScanSettings& scan = online->GetScanSettings();
    scan.scanTarvik = scan.scanMerrix = 0;
    scan.fenwaFrom = scan.fenwaTo = scan.zelnaFrom = scan.zelnaTo = kFenwa;
    RunScan(*online, 40);
    EXPECT_EQ(line.HostileCount(), 1);
    EXPECT_EQ(user.shown, std::vector<std::string>{});
    ZRObject* drive = online->FindDrive(kFenwa);
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->GetClass(), fenwa::kDriveType) << drive->GetName().GetValue();
}

// A scan on a line whose drives answer late now and then lists no drive that is not there, and no
// placeholder for a drive it found. A drive whose one probe was answered late may be missed: a node
// not yet found gets one try.
class LateLineRescan : public ProjectFixture, public testing::WithParamInterface<Lateness> {};

TEST_P(LateLineRescan, ListsNoDriveACalmLineDoesNot) {
    WriteSettings(kQuietStart);
    ASSERT_NO_FATAL_FAILURE(StartFrame(false, true));
    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{kTarvik}, std::set<uint8_t>{kFenwa},
                                                 std::set<uint8_t>{kZelna}, std::set<uint8_t>{kMerrix}};
    FakeClock fast{kScale};
    line.SetTurnaround(LineTime(2));
    User user;
    LateAnswers(line, GetParam().every, GetParam().ms);
    ZROnLine* online = OnLineAt(line.Path());
    // Which answers come late shifts with each scan: Rescan three times.
    for (int scan = 1; scan <= 3; ++scan) {
        SCOPED_TRACE("scan " + std::to_string(scan));
        RunScan(*online, 4000);
        EXPECT_FALSE(online->IsScanning());
        for (ZRObject* drive : online->GetChildren()) {
            const int node = ZROnLine::NodeOf(drive);
            EXPECT_TRUE(node >= kTarvik && node <= kMerrix) << KeyOf(*drive) << " at node " << node;
            EXPECT_FALSE(ZROnLine::IsPlaceholder(drive->GetClass())) << KeyOf(*drive) << " at node " << node;
        }
    }
    line.Calm();
    EXPECT_GT(line.HostileCount(), 0);
    EXPECT_EQ(user.shown, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Lines, LateLineRescan, testing::ValuesIn(kLateness),
                         [](const testing::TestParamInfo<Lateness>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Lines, LateLineCopy, testing::ValuesIn(kLateness),
                         [](const testing::TestParamInfo<Lateness>& info) { return info.param.name; });

} // namespace unit_LateLineTest

// The oscilloscope window: the capture cycle over idle ticks, what a plot puts on the chart and the
// legend, saving the samples as text, the property grid's harness queries, and its panes.
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/model/FakeStorage.h"
#include "support/model/ReasonRecorder.h"
#include "support/model/ScopeScaleTypes.h"
#include "support/model/ScopedPage.h"
#include "support/model/TestDevice.h"
#include "support/ui/UiTestApp.h"

#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRScope.h"
#include "kitbase/model/ZRTest.h"
#include "kitbase/ui/CGridControlFactory.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRGraph.h"
#include "kitbase/ui/ZRGraphControl.h"
#include "kitbase/ui/ZRGraphDisplay.h"
#include "kitbase/ui/ZRLabelRow.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZROscilloscopeScale.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRScopeServicesView.h"
#include "kitbase/ui/ZRScopeView.h"
#include "kitbase/ui/ZRStaticHeader.h"
#include "kitbase/ui/ZRSwatchButton.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Text.h"
#include "platform/ui/CellControl.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Splitter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace unit_ZRScopeViewTest {

using namespace platform::ui::ids;

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::core::ModalKind;
using platform::core::ModalRequest;

namespace {

// A family scope in miniature: the samples of each channel are set by the test, a signal of 0
// leaves the channel unused, and a capture completes when the test says so.
class FakeScope : public ZRScope {
public:
    static constexpr int32_t kClass = 300;

    FakeScope() { SetClass(kClass); }

    void Init() override {
        ZRScope::Init();
        DefineTestScope(*this, 21);
    }

    void ArmTrigger() override {
        ++arms;
        ZRScope::ArmTrigger();
    }
    bool ChannelEnabled(int c) override { return signal.at(size_t(c)) != 0; }
    bool ChannelValid(int c) override { return valid.at(size_t(c)); }
    void GetChannelData(int c, std::vector<float>& data) override {
        ++dataCalls;
        // Grows the buffer but does not shrink it, so a caller must go by GetNumDataPoints and not
        // by the size of the vector.
        if (data.size() < size_t(points))
            data.resize(size_t(points));
        for (int i = 0; i < points; ++i)
            data[size_t(i)] = Sample(c, i);
    }
    ZRChannelOptionList* GetChannelOptionList() override { return nullptr; }
    double GetChannelOffset(int c) override { return offset.at(size_t(c)); }
    double GetChannelScale(int c) override { return scale.at(size_t(c)); }
    std::string GetChannelUnits(int) override { return "rpm"; }
    double GetMsecPerSample() override { return msPerSample; }
    int GetNumDataPoints() override { return points; }
    void Idle() override { ++idles; }
    bool IsDataReady() override {
        // Every poll counts, even one that finds nothing. A finished capture is reported once: the
        // flag is cleared and the scope disarmed, so the next poll is false until the test arms it
        // and sets captureComplete again.
        ++polls;
        if (!IsArmed() || !captureComplete)
            return false;
        captureComplete = false;
        SetArmed(false);
        return true;
    }
    bool ReadChannel(int c) override {
        ++reads.at(size_t(c));
        // Reading a channel is what makes it valid here, so a tick that skips ReadChannel leaves
        // nothing new to plot.
        valid.at(size_t(c)) = true;
        return true;
    }
    int GetTimeDivision() override { return 16; }
    double GetTriggerPercent() override { return triggerPercent; }

    // Channel c runs from low to high over the capture, or stays at low.
    float Sample(int c, int i) const {
        // With 128 points and a range of 0 to 127, sample i is simply i: 0 + 127 * 5 / 127 = 5. A
        // single point takes the low value, which avoids dividing by points - 1 = 0.
        const auto& [low, high] = range.at(size_t(c));
        return points > 1 ? float(low + (high - low) * i / (points - 1)) : float(low);
    }
    void SetScaleType(int c, int index) { ASSERT_TRUE(GetChnScaleType(c)->SetValue(index)); }

    using ZRScope::SetChannelsNum;

    std::array<uint32_t, 4> signal{};
    std::array<bool, 4> valid{};
    std::array<int, 4> reads{};
    std::array<std::pair<double, double>, 4> range{};
    std::array<double, 4> offset{};
    std::array<double, 4> scale{};
    int points = 128;
    double msPerSample = 0.5;
    double triggerPercent = 0;
    bool captureComplete = false;
    int arms = 0, idles = 0, polls = 0, dataCalls = 0;
};

// Receives the capture commands of the services pane.
class CommandNode : public ZRNodeMgr {
public:
    explicit CommandNode(ZRObject* object) : ZRNodeMgr(nullptr, object, nullptr) {}
    void Initialize() override {}
    void DoCommand(unsigned int id) override { ids.push_back(id); }
    std::vector<unsigned> ids;
};

// Builds a scope view and a FakeScope but does not connect them, so a test can set signals and
// ranges before SetObject shows the scope to the view. Captures finish when the test sets a flag
// and idle rounds run when it calls Tick, so nothing waits on real time.
class ZRScopeViewTest : public testing::Test {
protected:
    void SetUp() override {
        // The application object has to exist before the first widget is built.
        TestApp();
        scope.SetDevice(&device);
        scope.SetInstance(1);
        scope.Init();
        view = std::make_unique<ZRScopeView>();
        view->resize(900, 600);
    }
    void TearDown() override { view.reset(); }

    // Runs one idle round at once through the shared controller; a view subscribed to it polls its
    // scope in here.
    static void Tick() { ZRIdleController::Instance()->DoIdle(); }
    ZRScopeServicesView& Services() { return *view->GetScopeServicesView(); }
    ZRGraph& Graph() { return *view->GetGraphControl()->GetGraph(); }
    // Channels with a signal and samples, as after a capture.
    void Capture(std::initializer_list<int> channels) {
        for (int c : channels) {
            scope.signal.at(size_t(c)) = uint32_t(c + 1);
            scope.valid.at(size_t(c)) = true;
        }
    }
    // Draws the chart, so the displays lay out their labels.
    void Draw() {
        ASSERT_TRUE(ShowActive(*view));
        // Replots on both sides of the pending events, so that the final labels match the size the
        // window settled at.
        Graph().replot();
        QApplication::processEvents();
        Graph().replot();
    }

    FakeStorage storage;
    TestDevice device{&storage, false};
    FakeScope scope;
    std::unique_ptr<ZRScopeView> view;
};

TEST_F(ZRScopeViewTest, IdleTicksPlotEachCompletedCaptureOnce) {
    scope.signal = {1, 0, 3, 0};
    scope.range = {{{0, 127}, {0, 0}, {-50, 50}, {0, 0}}};
    view->SetObject(&scope);

    Tick();
    EXPECT_EQ(scope.polls, 1);
    scope.ArmTrigger();
    Tick();
    EXPECT_EQ(scope.reads, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_FALSE(Services().IsLabelShown(0));

    scope.captureComplete = true;
    Tick();
    // Enabled channels are read, then a single capture returns the drive to idle.
    EXPECT_EQ(scope.reads, (std::array<int, 4>{1, 0, 1, 0}));
    EXPECT_EQ(scope.idles, 1);
    EXPECT_EQ(scope.arms, 1);
    // Displays are packed: channels 0 and 2 take displays 0 and 1, and the data groups are
    // numbered by display, not by channel.
    ASSERT_EQ(Graph().GetDisplayCount(), 2);
    for (int k : {0, 1}) {
        const int channel = k * 2;
        ZRGraphDisplay& display = *Graph().GetDisplay(k);
        EXPECT_EQ(display.GetChannel(), channel);
        EXPECT_EQ(display.GetDataGroup(), k);
        const ZRGraph::Group& group = Graph().GetGroup(k);
        ASSERT_EQ(group.size(), 128u);
        // Sample 5 at 0.5 ms per sample lies at 2.5 ms. For channel C its value is -50 + 100 * 5 /
        // 127, about -46.06.
        EXPECT_DOUBLE_EQ(group[5].x, 2.5);
        EXPECT_FLOAT_EQ(float(group[5].y), scope.Sample(channel, 5));
        EXPECT_EQ(QColor(group[5].colour), Services().GetLabelColorCtrl(channel)->GetColour());
    }
    EXPECT_EQ(QColor(Graph().GetGroup(0)[0].colour), QColor(255, 0, 0));
    EXPECT_EQ(QColor(Graph().GetGroup(1)[0].colour), QColor(128, 0, 0));
    // Four grid steps cover the data: 4 * 50 = 200 for A's span of 127, and 4 * 30 = 120 for C's
    // span of 100.
    EXPECT_EQ(Services().GetLabelText(0), "Channel A: 50 rpm/grid");
    EXPECT_EQ(Services().GetLabelText(2), "Channel C: 30 rpm/grid");
    EXPECT_TRUE(Services().IsLabelShown(0));
    // isVisibleTo asks whether the swatch would show if the pane did, so the window need not be on
    // screen.
    EXPECT_TRUE(Services().GetLabelColorCtrl(2)->isVisibleTo(&Services()));
    EXPECT_FALSE(Services().IsLabelShown(1));
    EXPECT_FALSE(Services().GetLabelColorCtrl(1)->isVisibleTo(&Services()));

    // The capture was taken: later ticks only poll.
    Tick();
    // IsDataReady cleared its flag when it reported the capture, so nothing is read twice.
    EXPECT_EQ(scope.reads[0], 1);

    // Running continuously re-arms right after each capture; a pass with fewer channels drops
    // the displays it no longer needs.
    scope.SetRunContinuous(true);
    // Channel C still counts as valid from the first read, so dropping it depends on
    // ChannelEnabled.
    scope.signal[2] = 0;
    scope.ArmTrigger();
    scope.captureComplete = true;
    Tick();
    // Two calls from this test and one from the view's re-arming. The idle count stays at 1
    // because a continuous run does not send the scope back to idle.
    EXPECT_EQ(scope.arms, 3);
    EXPECT_EQ(scope.idles, 1);
    EXPECT_EQ(Graph().GetDisplayCount(), 1);
    EXPECT_FALSE(Services().IsLabelShown(2));
}

TEST_F(ZRScopeViewTest, EachChannelGetsTheAxisOfItsScaleType) {
    // A fits to -3.7..33; B copies A's axis; C is manual around 100; D is a flat line at 5.
    Capture({0, 1, 2, 3});
    scope.range = {{{-3.7, 33}, {5, 5}, {0, 1}, {5, 5}}};
    // B holds the same flat line as D, so a label of 11 instead of 0.5 can only come from A's
    // axis.
    scope.SetScaleType(1, 2);
    scope.SetScaleType(2, 1);
    // The manual axis runs two steps either way from its offset: 100 - 2 * 50 = 0 up to 100 + 2 *
    // 50 = 200.
    scope.offset[2] = 100;
    scope.scale[2] = 50;
    view->SetObject(&scope);
    view->PlotData(false);
    // Lines at -11, 0, 11, 22 and 33 enclose -3.7 to 33; steps of 10 from -10 would end at 30 and
    // cut off the top.
    EXPECT_EQ(Services().GetLabelText(0), "Channel A: 11 rpm/grid");
    EXPECT_EQ(Services().GetLabelText(1), "Channel B: 11 rpm/grid");
    EXPECT_EQ(Services().GetLabelText(2), "Channel C: 50 rpm/grid");
    // A flat line has no span to divide, so it gets a step of 0.5 and sits in the middle of 4 to
    // 6.
    EXPECT_EQ(Services().GetLabelText(3), "Channel D: 0.5 rpm/grid");

    Draw();
    const double lowest[] = {-11, -11, 0, 4};
    const double step[] = {11, 11, 50, 0.5};
    for (int k = 0; k < 4; ++k) {
        ZRGraphDisplay& display = *Graph().GetDisplay(k);
        ASSERT_NE(display.GetYScale(), nullptr);
        std::vector<double> values;
        for (const auto& label : display.GetYScale()->GetLabels())
            values.push_back(label.value);
        ASSERT_EQ(values.size(), 5u) << k;
        std::sort(values.begin(), values.end());
        EXPECT_DOUBLE_EQ(values[0], lowest[k]) << k;
        EXPECT_DOUBLE_EQ(values[4], lowest[k] + 4 * step[k]) << k;
        // Time lines every 16 samples of 0.5 ms, to the end of the capture.
        const auto& times = display.GetTimeLabels();
        ASSERT_GE(times.size(), 2u);
        EXPECT_DOUBLE_EQ(times[1].value, 8.0);
        EXPECT_DOUBLE_EQ(times.back().value, 64.0);
    }
}

TEST_F(ZRScopeViewTest, TheTimeAxisPutsZeroAtTheTriggerAndTheValuesCarryTheUnits) {
    Capture({0});
    scope.range = {{{-3.7, 33}, {0, 0}, {0, 0}, {0, 0}}};
    // A quarter of the 128 samples (0.5 ms apart) come before the trigger.
    scope.triggerPercent = 25;
    view->SetObject(&scope);
    view->PlotData(false);
    Draw();
    ZRGraphDisplay& display = *Graph().GetDisplay(0);
    // 25% of 128 samples is 32, or 16 ms, so the first point lies at -16. The last is sample 127:
    // 127 * 0.5 - 16 = 47.5.
    EXPECT_DOUBLE_EQ(Graph().GetGroup(0).front().x, -16.0);
    EXPECT_DOUBLE_EQ(Graph().GetGroup(0).back().x, 47.5);
    std::vector<double> times;
    for (const auto& label : display.GetTimeLabels())
        times.push_back(label.value);
    // The last line marks the end of the capture, 128 * 0.5 - 16 = 48, half a millisecond after
    // the last sample.
    EXPECT_EQ(times, (std::vector<double>{-16, -8, 0, 8, 16, 24, 32, 40, 48}));
    std::vector<std::string> texts;
    for (const auto& label : display.GetYScale()->GetLabels())
        texts.push_back(label.text);
    // With the default label choice only the lowest and highest lines print a value, with the
    // units and a space on each side.
    EXPECT_EQ(texts, (std::vector<std::string>{" -11 rpm ", "", "", "", " 33 rpm "}));

    // Without a trigger position the capture starts at zero.
    scope.triggerPercent = 0;
    view->PlotData(false);
    EXPECT_DOUBLE_EQ(Graph().GetGroup(0).front().x, 0.0);
}

TEST_F(ZRScopeViewTest, ValueChangesReplotButAnOffLineScopeIsNeverPolled) {
    device.SetOffLine(true);
    Capture({1});
    scope.range[1] = {5, 5};
    view->SetObject(&scope);
    // Neither SetObject nor the tick may plot here, even though channel B already has valid
    // samples.
    Tick();
    EXPECT_EQ(scope.polls, 0);
    EXPECT_FALSE(Services().IsLabelShown(1));

    // A change of the scope's settings plots what it holds.
    scope.Notify(ZRUpdate::ValueChanged);
    EXPECT_EQ(scope.polls, 0);
    EXPECT_EQ(Services().GetLabelText(1), "Channel B: 0.5 rpm/grid");
    EXPECT_EQ(Graph().GetGroup(0).size(), 128u);
}

TEST_F(ZRScopeViewTest, GoingAwayLetsGoOfTheIdleTicksAndTellsItsObservers) {
    view->SetObject(&scope);
    ReasonRecorder observer(*view);
    // Taken while the view is alive, so its own subscription is included; the controller is
    // shared, so only the difference counts.
    const size_t subscribers = ZRIdleController::Instance()->GetObservers().size();
    view.reset();
    EXPECT_EQ(observer.reasons, std::vector<int>{ZRUpdate::Destroying});
    EXPECT_EQ(ZRIdleController::Instance()->GetObservers().size(), subscribers - 1);
    scope.Notify(ZRUpdate::ValueChanged); // nobody left to hear it

    // A scope that goes first leaves a view with nothing to poll.
    auto other = std::make_unique<FakeScope>();
    other->SetDevice(&device);
    other->Init();
    ZRScopeView survivor;
    survivor.SetObject(other.get());
    other.reset();
    // The view must have cleared its pointer when the scope went; the tick and the plot below
    // would otherwise reach a destroyed object.
    EXPECT_EQ(survivor.GetScope(), nullptr);
    Tick();
    survivor.PlotData(true);
}

// ---- saving

std::string ReadFile(const std::string& path) {
    // Binary mode keeps each carriage return, which the expected text spells out. A file that
    // cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ZRScopeViewTest, SaveWritesTimeAndThePlottedChannelsAsTabSeparatedText) {
    Capture({0, 2});
    scope.points = 4;
    scope.msPerSample = 0.25;
    scope.range[0] = {0, 1.5};
    // The two ends bring out both exponent forms. Sample 1 comes to just under 1000000 and is
    // written as 1e+06.
    scope.range[2] = {-1e-5, 3e6};
    view->SetObject(&scope);
    view->PlotData(false);

    TempDir dir;
    const std::string path = dir.File("capture.txt");
    ModalRequest seen;
    ModalScript script;
    script.Expect(ModalKind::SaveFile, "Save To:", [&](ModalRequest& r) {
        seen = r;
        r.value = path;
        return IDOK;
    });
    view->Item(IDC_SAVE_DATA)->click();
    EXPECT_EQ(seen.value, "ScopeData.txt");
    EXPECT_EQ(seen.defaultExt, "txt");
    EXPECT_EQ(seen.filter, "Scope data file (*.txt)|*.txt|All Files (*.*)|*.*||");
    EXPECT_EQ(seen.flags, 0x8006u);
    EXPECT_EQ(ReadFile(path), "Time (ms)\tChannel A (rpm)\tChannel C (rpm)\r\n"
                              "0\t0\t-1e-05\r\n"
                              "0.25\t0.5\t1e+06\r\n"
                              "0.5\t1\t2e+06\r\n"
                              "0.75\t1.5\t3e+06\r\n");

    // Cancel writes nothing; a scope without plotted channels has nothing to save.
    std::filesystem::remove(path);
    // The file was removed first, so finding it again would mean that a cancelled dialog still
    // wrote.
    script.ExpectFile(ModalKind::SaveFile, path, IDCANCEL);
    view->OnSaveData();
    EXPECT_FALSE(std::filesystem::exists(path));
    // The channels are still enabled but none is valid, which counts as nothing to save.
    scope.valid = {};
    script.ExpectMessage("No data to save", IDOK);
    view->OnSaveData();
    scope.SetChannelsNum(0);
    script.ExpectMessage("No data to save", IDOK);
    view->OnSaveData();
}

TEST_F(ZRScopeViewTest, SaveBeforeAnyPlotWritesEveryPointTheScopeHas) {
    Capture({1});
    scope.points = 130;
    // Each value equals its index, so a missing or shifted row shows up in the text.
    scope.range[1] = {0, 129};
    view->SetObject(&scope);
    // Nothing is plotted yet, so the save has to fetch the samples itself.
    ASSERT_TRUE(view->GetSamples().empty());

    TempDir dir;
    const std::string path = dir.File("early.txt");
    ModalScript script;
    script.ExpectFile(ModalKind::SaveFile, path);
    view->OnSaveData();
    const std::string text = ReadFile(path);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 131);
    // The last row is sample 129, at 129 * 0.5 = 64.5 ms.
    EXPECT_NE(text.find("\r\n64.5\t129\r\n"), std::string::npos);

    // A file that cannot be written says so.
    script.ExpectFile(ModalKind::SaveFile, dir.File("no/such/dir/x.txt"));
    script.ExpectMessage("Unable to write", IDOK);
    view->OnSaveData();
}

// A save that fails (a full disk) leaves the data saved before whole, and says so.
TEST_F(ZRScopeViewTest, ASaveThatFailsKeepsTheFileSavedBefore) {
    Capture({1});
    view->SetObject(&scope);
    TempDir dir;
    const std::string path = dir.File("data.txt");
    // Far longer than the new data, so a file that was emptied, cut short or partly overwritten
    // cannot compare equal.
    const std::string before(100000, 'd');
    // The temporary stream closes at the end of the statement, so the old data is written before
    // writes start to fail.
    std::ofstream(path) << before;
    platform::core::FileSystem::SetWriteFault(dir.Path().string(), ENOSPC);
    {
        ModalScript script;
        script.ExpectFile(ModalKind::SaveFile, path);
        script.ExpectMessage("Unable to write " + path, IDOK);
        view->OnSaveData();
    }
    // The fault is set through a static function and would otherwise outlast this test.
    platform::core::FileSystem::SetWriteFault({}, 0);
    EXPECT_EQ(ReadFile(path), before);
}

// ---- the services pane

TEST_F(ZRScopeViewTest, CaptureButtonsGoToTheNodeManager) {
    CommandNode node(&scope);
    view->SetCmdNodeMgr(&node);
    view->SetObject(&scope);
    for (int id : {IDC_ARM_TRIGGER, IDC_RUN_CONTINUOUS, IDC_STOP_TRIGGERING, IDC_SNAPSHOT})
        static_cast<QPushButton*>(Services().Item(id))->click();
    EXPECT_EQ(node.ids, (std::vector<unsigned>{19826, 19827, 19828, 19838}));

    QWidget* snapShot = Services().Item(IDC_SNAPSHOT);
    Services().ShowSnapShotButton(false);
    EXPECT_FALSE(snapShot->isVisibleTo(&Services()));
    Services().ShowSnapShotButton(true);
    EXPECT_TRUE(snapShot->isVisibleTo(&Services()));
}

TEST_F(ZRScopeViewTest, TwoChannelScopeLabelsTheAxisWithTheChosenChannel) {
    scope.SetChannelsNum(2);
    Capture({0, 1});
    scope.range = {{{0, 10}, {0, 20}, {0, 0}, {0, 0}}};
    view->SetObject(&scope);
    QComboBox& combo = *Services().GetYLabelCombo();
    // Called directly in place of opening the list; the handler fills it from the scope's two
    // channels.
    Services().OnCbnDropdownCboYlabel();
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "Default");
    EXPECT_EQ(combo.itemText(1), "Channel A");
    EXPECT_EQ(combo.itemText(2), "Channel B");

    // setCurrentIndex does not emit activated, which Qt keeps for user choices, so the signal is
    // sent by hand.
    combo.setCurrentIndex(2);
    emit combo.activated(2);
    // Entry 0 is Default, so entry 2 stands for channel index 1.
    EXPECT_EQ(view->GetYLabels(), 1);
    Draw();
    // Only channel B's display prints its values, on every grid line.
    for (int k : {0, 1}) {
        const auto& labels = Graph().GetDisplay(k)->GetYScale()->GetLabels();
        ASSERT_EQ(labels.size(), 5u);
        for (const auto& label : labels)
            EXPECT_EQ(label.text.empty(), k == 0);
    }
}

TEST_F(ZRScopeViewTest, ShowBoxesHideAndRestoreTheirPanes) {
    ASSERT_TRUE(ShowActive(*view));
    QApplication::processEvents();
    platform::ui::Splitter& rows = *view->GetInnerSplitter();
    platform::ui::Splitter& columns = *view->GetOuterSplitter();
    const int services = rows.PaneSize(1);
    const int properties = columns.PaneSize(1);
    ASSERT_GT(services, 0);
    ASSERT_GT(properties, 0);

    view->Item(IDC_SHOW_COMMANDS)->click();
    view->Item(IDC_SHOW_PROPERTIES)->click();
    QApplication::processEvents();
    EXPECT_EQ(rows.PaneSize(1), 0);
    EXPECT_EQ(columns.PaneSize(1), 0);

    view->Item(IDC_SHOW_COMMANDS)->click();
    view->Item(IDC_SHOW_PROPERTIES)->click();
    QApplication::processEvents();
    EXPECT_NEAR(rows.PaneSize(1), services, 12);
    EXPECT_NEAR(columns.PaneSize(1), properties, 12);
    EXPECT_TRUE(view->Item(IDC_SHOW_COMMANDS)->isChecked());
}

TEST_F(ZRScopeViewTest, PaneCommandsMoveTheFocusAroundThePanes) {
    // A grid with nothing to show passes the focus on, so this one gets a row.
    CGridControlFactory factory;
    // The factory is installed globally while it lives on this stack, so it has to be taken out
    // again before the test ends.
    platform::ui::SetControlFactory(&factory);
    ZRPropertiesGrid& grid = *view->GetPropertyGrid();
    grid.SetOffLine(true);
    grid.OnInitialUpdate();
    grid.GetRows().emplace_back(new ZRLabelRow(std::make_unique<ZRStaticHeader>("Sampling")));
    grid.UpdateRows();
    // hasFocus is true only in the active window, so merely showing the view is not enough.
    ASSERT_TRUE(ShowActive(*view));

    QWidget* arm = Services().GetArmTriggerCtrl();
    // The outcome depends on which object gets the command: ID_NEXT_PANE leads from the view to
    // the grid, but from the services pane to the Show Properties box.
    view->OnCommand(ID_NEXT_PANE);
    EXPECT_TRUE(grid.hasFocus());
    view->OnCommand(ID_PREV_PANE);
    EXPECT_TRUE(arm->hasFocus());
    Services().OnCommand(ID_NEXT_PANE);
    EXPECT_TRUE(view->Item(IDC_SHOW_PROPERTIES)->hasFocus());
    Services().OnCommand(ID_PREV_PANE);
    EXPECT_TRUE(grid.hasFocus());
    // The view and its grid go while the factory is still installed and alive.
    view.reset();
    platform::ui::SetControlFactory(nullptr);
}

// ---- the test harness

TEST_F(ZRScopeViewTest, HarnessQueriesReachThePropertyGridThroughTheBoundedPage) {
    ZRPropertiesGrid& grid = *view->GetPropertyGrid();
    grid.SetRowCount(3);
    grid.SetColCount(3);
    // The process id keeps test runs side by side from sharing one page.
    ScopedPage page("/qv-scope-" + std::to_string(getpid()));
    ASSERT_TRUE(page.Page().HasPage());

    // Longer than a reply may be: 254 characters are kept and a zero follows at index 254.
    grid.SetValue(1, 2, std::string(400, 'x'));
    // The second argument packs the cell, row in the high 16 bits and column in the low:
    // 0x00010002 is row 1, column 2.
    EXPECT_EQ(view->OnVtMessage(1, 0x00010002L), 0);
    std::string text;
    ASSERT_TRUE(page.Page().ReadText(text));
    EXPECT_EQ(text, std::string(254, 'x'));
    EXPECT_EQ(page.Page().GetBaseFileAddress()[254], 0);

    ASSERT_TRUE(page.Page().WriteText("0.5"));
    view->OnVtMessage(2, 0x00020002L);
    EXPECT_EQ(grid.Value(2, 2), "0.5");

    view->OnVtMessage(3, 0x00020001L);
    // CellRect is relative to the viewport, and the reply to the grid widget, hence the shift.
    QRect r = grid.CellRect(2, 1).translated(grid.viewport()->pos());
    EXPECT_EQ(page.IntAt(0), r.left());
    EXPECT_EQ(page.IntAt(16), r.left() + r.width());
    EXPECT_EQ(page.IntAt(32), r.top());
    EXPECT_EQ(page.IntAt(48), r.top() + r.height());

    // No type 4 here: the page keeps what it had.
    ASSERT_TRUE(page.Page().WriteText("kept"));
    view->OnVtMessage(4, 0x00010001L);
    ASSERT_TRUE(page.Page().ReadText(text));
    EXPECT_EQ(text, "kept");
}

TEST_F(ZRScopeViewTest, HarnessQueriesWithoutAPageDoNothing) {
    ZRPropertiesGrid& grid = *view->GetPropertyGrid();
    grid.SetRowCount(2);
    grid.SetColCount(3);
    grid.SetValue(1, 2, "kept");
    ModalScript script;
    // Must be in place before ScopedPage, whose failed creation raises the message.
    script.ExpectMessage("Memory Mapped File could not be created.", IDOK);
    ScopedPage page("/no/such/page");
    ASSERT_FALSE(page.Page().HasPage());
    // Type 2 matters most: without a page it must not clear or change the cell.
    for (unsigned type : {1u, 2u, 3u})
        EXPECT_EQ(view->OnVtMessage(type, 0x00010002L), 0);
    EXPECT_EQ(grid.Value(1, 2), "kept");
}

} // namespace

// A window first laid out at a sliver of a size (a frame before it is placed) keeps a chart, its
// services and its property grid once it is given room.
TEST_F(ZRScopeViewTest, AFirstLayoutTooSmallStillGivesEveryPaneRoomLater) {
    for (QSize first : {QSize(0, 0), QSize(100, 30), QSize(3, 600)}) {
        // Replaces the view from SetUp, because only a new one has its first layout still to come.
        view = std::make_unique<ZRScopeView>();
        view->resize(first);
        view->show();
        // Lets the small layout really happen before the window grows; without it the two sizes
        // could merge into one.
        QApplication::processEvents();
        view->resize(900, 600);
        QApplication::processEvents();
        EXPECT_GT(view->GetInnerSplitter()->PaneSize(0), 100) << first.width() << "x" << first.height();
        EXPECT_GT(view->GetInnerSplitter()->PaneSize(1), 0) << first.width() << "x" << first.height();
        EXPECT_GT(view->GetOuterSplitter()->PaneSize(0), 100) << first.width() << "x" << first.height();
        EXPECT_GT(view->GetOuterSplitter()->PaneSize(1), 0) << first.width() << "x" << first.height();
    }
}

} // namespace unit_ZRScopeViewTest

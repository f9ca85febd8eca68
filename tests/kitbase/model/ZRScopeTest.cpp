// The oscilloscope model: the base scope, its capture cycle over idle ticks, and the vertical axes
// and labels of a plotting pass.
#include "kitbase/model/ZRScope.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRIndexSelection.h"

#include "platform/core/Text.h"
#include "support/ModalScript.h"
#include "support/model/FakeStorage.h"
#include "support/model/ScopeScaleTypes.h"
#include "support/model/TestDevice.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace unit_ZRScopeTest {

namespace {

// A family scope in miniature. The "drive" is a few fields: the signal chosen per channel (0 for
// none) and whether the capture it was armed for has completed.
class TestScope : public ZRScope {
public:
    static constexpr int32_t kClass = 300;
    static constexpr int32_t kArmService = 21;

    // The class number is set here so that the arm command, when it reaches the storage, carries
    // it along with the instance.
    TestScope() { SetClass(kClass); }

    void Init() override {
        ZRScope::Init();
        DefineTestScope(*this, kArmService);
    }

    // Counts the call and then forwards it, so the real arm command still runs and the storage
    // sees it.
    void ArmTrigger() override {
        ++arms;
        ZRScope::ArmTrigger();
    }
    // A channel counts as enabled when its signal is not 0. Using at() makes a channel number
    // outside 0 to 3 throw instead of reading past the array.
    bool ChannelEnabled(int c) override { return signal.at(size_t(c)) != 0; }
    bool ChannelValid(int c) override { return valid.at(size_t(c)); }
    void GetChannelData(int c, std::vector<float>& data) override {
        // Grows a short buffer but never shrinks a longer one. Sample 5 of channel 2 is 2005; with
        // 128 points the ranges of the channels do not overlap, so a value tells its channel.
        if (data.size() < size_t(GetNumDataPoints()))
            data.resize(size_t(GetNumDataPoints()));
        for (int i = 0; i < GetNumDataPoints(); ++i)
            data[size_t(i)] = float(c * 1000 + i);
    }
    ZRChannelOptionList* GetChannelOptionList() override { return nullptr; }
    std::string GetChannelUnits(int) override { return "rpm"; }
    double GetMsecPerSample() override { return 0.5; }
    void Idle() override { ++idles; }
    // Answers true once per armed capture: it needs both the armed state and the completion flag,
    // and clears both before returning. The scope is therefore already disarmed when the capture
    // is collected, which leaves the collection free to arm it again.
    bool IsDataReady() override {
        ++polls;
        if (!IsArmed() || !captureComplete)
            return false;
        captureComplete = false;
        SetArmed(false);
        return true;
    }
    // Marks the channel valid as well as counting the read, so ChannelValid turns true only after
    // a first read.
    bool ReadChannel(int c) override {
        ++reads.at(size_t(c));
        valid.at(size_t(c)) = true;
        return true;
    }
    int GetTimeDivision() override { return 16; }

    using ZRScope::IsArmed;
    using ZRScope::SetArmed;

    std::array<uint32_t, 4> signal{};
    std::array<bool, 4> valid{};
    std::array<int, 4> reads{};
    bool captureComplete = false;
    int arms = 0, idles = 0, polls = 0;
};

struct ScopeFixture {
    FakeStorage storage;
    TestDevice device{&storage, false};
    TestScope scope;

    ScopeFixture() {
        // The device and instance are set before Init, so the scope is already attached when its
        // definitions are made.
        scope.SetDevice(&device);
        scope.SetInstance(1);
        scope.Init();
    }
    // One idle tick of an on-line scope view; true when a capture was collected for plotting.
    bool Tick() {
        // The readiness check comes first and consumes the capture; collecting without it would
        // read channels before the drive has finished.
        if (!scope.IsDataReady())
            return false;
        CollectScopeCapture(scope);
        return true;
    }
};

} // namespace

TEST(ZRScope, BaseAnswersWhatFamiliesDoNotOverride) {
    ScopeFixture f;
    EXPECT_EQ(f.scope.GetNumDataPoints(), 128);
    EXPECT_EQ(f.scope.GetChannelsNum(), 4);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(f.scope.GetChannelLegend(c), std::string("Channel ") + char('A' + c));
        EXPECT_EQ(f.scope.GetChannelOffset(c), 0.0);
        EXPECT_EQ(f.scope.GetChannelScale(c), 0.0);
        EXPECT_EQ(f.scope.GetScaleType(c), "Auto");
        EXPECT_EQ(f.scope.GetChnScaleType(c)->GetName(), "Scale Type");
    }
    // Channels run from 0 to 3. Outside that range the scale type object is null and the scale
    // type text is empty, so callers of the former must check before using it.
    EXPECT_EQ(f.scope.GetChnScaleType(-1), nullptr);
    EXPECT_EQ(f.scope.GetChnScaleType(4), nullptr);
    EXPECT_EQ(f.scope.GetScaleType(4), "");
    // The value of a "Same As" choice is the source channel plus 2, after Auto at 0 and Manual at
    // 1. Channel C is number 2, hence 4.
    ASSERT_TRUE(f.scope.GetChnScaleType(3)->SetValue(4));
    EXPECT_EQ(f.scope.GetScaleType(3), "Same As ChC");
}

TEST(ZRScope, InitReturnsToIdle) {
    ScopeFixture f;
    f.scope.SetRunContinuous(true);
    f.scope.ArmTrigger();
    ASSERT_TRUE(f.scope.IsArmed());
    // A second Init on a running scope has to drop both the armed state and continuous running.
    f.scope.Init();
    EXPECT_FALSE(f.scope.IsArmed());
    EXPECT_FALSE(f.scope.GetRunContinuous());
}

TEST(ZRScope, ArmTriggerRunsTheCommandOnTheScope) {
    ScopeFixture f;
    f.scope.ArmTrigger();
    EXPECT_TRUE(f.scope.IsArmed());
    ASSERT_EQ(f.storage.serviceCalls.size(), 1u);
    EXPECT_EQ(f.storage.serviceCalls[0].cls, TestScope::kClass);
    EXPECT_EQ(f.storage.serviceCalls[0].instance, 1);
    EXPECT_EQ(f.storage.serviceCalls[0].service, TestScope::kArmService);
}

TEST(ZRScope, FailedArmShowsTheErrorAndStaysArmed) {
    {
        ScopeFixture f;
        f.storage.FailNext(ZRError(5, "Scope busy"), "InvokeService");
        // The script is in place before the trigger because the message box opens inside
        // ArmTrigger and needs its answer there.
        ModalScript script;
        script.ExpectMessage("Scope busy (error #5)", platform::core::IDOK);
        f.scope.ArmTrigger();
        // The armed state is kept even though the command failed, so it does not prove that the
        // drive accepted the arm.
        EXPECT_TRUE(f.scope.IsArmed());
    }
    {
        ScopeFixture f;
        f.device.SetOffLine(true);
        ModalScript script;
        script.ExpectMessage("The Drive is Offline.", platform::core::IDOK);
        f.scope.ArmTrigger();
        EXPECT_TRUE(f.scope.IsArmed());
        // Off line, the command stops at the message and never reaches the storage.
        EXPECT_TRUE(f.storage.serviceCalls.empty());
    }
}

TEST(ZRScope, OneShotCaptureIsCollectedOnceThenTheScopeIdles) {
    ScopeFixture f;
    // Channels 0 and 2 carry a signal, so one collection reads just those two, giving the counts
    // 1, 0, 1, 0.
    f.scope.signal = {5, 0, 7, 0};
    EXPECT_FALSE(f.Tick()); // not armed: nothing to wait for
    f.scope.ArmTrigger();
    EXPECT_FALSE(f.Tick());
    EXPECT_FALSE(f.Tick());
    f.scope.captureComplete = true;
    EXPECT_TRUE(f.Tick());
    EXPECT_EQ(f.scope.reads, (std::array<int, 4>{1, 0, 1, 0}));
    EXPECT_EQ(f.scope.idles, 1);
    EXPECT_EQ(f.scope.arms, 1);
    EXPECT_FALSE(f.scope.IsArmed());
    // The drive reporting completion again without a new arm reaches the screen no more.
    f.scope.captureComplete = true;
    EXPECT_FALSE(f.Tick());
    EXPECT_EQ(f.scope.reads, (std::array<int, 4>{1, 0, 1, 0}));
}

TEST(ZRScope, ContinuousCaptureReArmsAfterEachCollection) {
    ScopeFixture f;
    f.scope.signal = {0, 3, 0, 0};
    f.scope.SetRunContinuous(true);
    f.scope.ArmTrigger();
    for (int capture = 1; capture <= 3; ++capture) {
        EXPECT_FALSE(f.Tick());
        f.scope.captureComplete = true;
        EXPECT_TRUE(f.Tick());
        EXPECT_EQ(f.scope.reads[1], capture);
        // IsDataReady has just disarmed the scope, so being armed here shows that the collection
        // armed it again.
        EXPECT_TRUE(f.scope.IsArmed());
    }
    // One arm by the test and one after each of the three captures. The scope is not idled in
    // between, since idling belongs to the end of a run.
    EXPECT_EQ(f.scope.arms, 4);
    EXPECT_EQ(f.storage.serviceCalls.size(), 4u);
    EXPECT_EQ(f.scope.idles, 0);
    // Stopping: run continuous cleared and the scope idled; the pending capture is collected once.
    f.scope.SetRunContinuous(false);
    f.scope.captureComplete = true;
    EXPECT_TRUE(f.Tick());
    // With continuous running off, the last collection idles the scope instead of arming it, so
    // the next tick finds nothing to wait for.
    EXPECT_EQ(f.scope.idles, 1);
    EXPECT_FALSE(f.Tick());
}

TEST(ZRScopeAxes, FitsAxesByScaleType) {
    struct Case {
        const char* what;
        const char* type;
        int value;
        double scale, offset, lowest, highest;
        ZRScopeAxis axis;
    } cases[] = {
        {"flat line", "Auto", 0, 0, 0, 5, 5, {4, 6, 0.5}},
        {"flat below float resolution", "Auto", 0, 0, 0, 2, 2 + 1e-8, {1, 3, 0.5}},
        {"mixed signs", "Auto", 0, 0, 0, -3.7, 33, {-11, 33, 11}},
        {"grid must clear the lowest value", "Auto", 0, 0, 0, -3.2, 7.9, {-8, 8, 4}},
        {"all negative", "Auto", 0, 0, 0, -250, -10, {-280, 0, 70}},
        {"small values", "Auto", 0, 0, 0, 0.0012, 0.0047, {0.001, 0.005, 0.001}},
        {"manual", "Manual", 1, 50, 100, -3, 3, {0, 200, 50}},
        {"manual without a scale fits", "Manual", 1, 0, 100, 5, 5, {4, 6, 0.5}},
        {"placeholder text fits", "Unexpected Value", -1, 50, 100, 5, 5, {4, 6, 0.5}},
    };
    for (const Case& c : cases) {
        ZRScopeAxes pass;
        // An automatic axis starts on a multiple of its step. For -3.2 to 7.9 a step of 3 would
        // run from -6 to 6 and miss the top, while 4 gives -8 to 8. A manual axis is centred on
        // the offset with two divisions on each side: 100 - 2 * 50 = 0 and 100 + 2 * 50 = 200.
        ZRScopeAxis got = pass.Fit(0, c.type, c.value, c.scale, c.offset, c.lowest, c.highest);
        EXPECT_NEAR(got.minimum, c.axis.minimum, 1e-9) << c.what;
        EXPECT_NEAR(got.maximum, c.axis.maximum, 1e-9) << c.what;
        EXPECT_NEAR(got.step, c.axis.step, 1e-12) << c.what;
        // Four divisions that hold every value.
        EXPECT_NEAR(got.maximum - got.minimum, 4 * got.step, 1e-9) << c.what;
        // Only automatic axes are held to containing the data; the manual one from 0 to 200 leaves
        // out -3. The lower bound must be strictly below the data, while the top may touch it, as
        // 33 does.
        if (std::string(c.type) == "Auto") {
            EXPECT_LT(got.minimum, c.lowest) << c.what;
            EXPECT_GE(got.maximum, c.highest - 1e-9) << c.what;
        }
    }
}

TEST(ZRScopeAxes, SameAsCopiesAnAxisPlottedEarlierInThePassElseFits) {
    const ZRScopeAxis a{-11, 33, 11};
    const ZRScopeAxis ownFit{4, 6, 0.5}; // values all 5
    {
        ZRScopeAxes pass;
        EXPECT_EQ(pass.Fit(0, "Auto", 0, 0, 0, -3.7, 33), a);
        // The values are all 5, which alone would fit 4 to 6, so getting -11 to 33 proves the
        // copy.
        EXPECT_EQ(pass.Fit(1, "Same As ChA", 2, 0, 0, 5, 5), a);
        // A copy is itself kept: D follows B, which followed A.
        EXPECT_EQ(pass.Fit(3, "Same As ChB", 3, 0, 0, 5, 5), a);
    }
    {
        // A was not plotted in this pass.
        ZRScopeAxes pass;
        EXPECT_EQ(pass.Fit(1, "Same As ChA", 2, 0, 0, 5, 5), ownFit);
    }
    {
        // B is plotted after C, so C has nothing to copy yet.
        ZRScopeAxes pass;
        pass.Fit(0, "Auto", 0, 0, 0, -3.7, 33);
        // Plotting order decides, not channel order: B is fitted only on the next line. B then
        // names C, whose kept axis equals B's own fit, so copying and fitting give the same result
        // there.
        EXPECT_EQ(pass.Fit(2, "Same As ChB", 3, 0, 0, 5, 5), ownFit);
        EXPECT_EQ(pass.Fit(1, "Same As ChC", 4, 0, 0, 5, 5), ownFit);
    }
    {
        // Axes of the previous pass are gone.
        ZRScopeAxes pass;
        pass.Fit(0, "Auto", 0, 0, 0, -3.7, 33);
        // Without this, the object reused for the next pass would still hold A's axis, and B would
        // copy -11 to 33.
        pass.Clear();
        EXPECT_EQ(pass.Fit(1, "Same As ChA", 2, 0, 0, 5, 5), ownFit);
    }
}

TEST(ZRScopeAxes, ChannelLabelNamesTheGridStep) {
    // The number is written in general format with six significant digits, so 1234567 becomes
    // 1.23457e+06. An empty unit still leaves the space before "/grid".
    EXPECT_EQ(FormatScopeLabel("Channel A", 250, "rpm"), "Channel A: 250 rpm/grid");
    EXPECT_EQ(FormatScopeLabel("Unassigned", 0.5, ""), "Unassigned: 0.5 /grid");
    EXPECT_EQ(FormatScopeLabel("Current", 1e-05, "A"), "Current: 1e-05 A/grid");
    EXPECT_EQ(FormatScopeLabel("Position", 1234567, "counts"), "Position: 1.23457e+06 counts/grid");
}

} // namespace unit_ZRScopeTest

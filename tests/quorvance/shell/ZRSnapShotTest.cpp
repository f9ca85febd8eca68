/*
 * Loads two-channel captures into a ZRSnapShot and checks the stored samples, then the chart its
 * dialog draws from them. Data goes in as interleaved pairs with a size in bytes, and SetData
 * derives a minimum and maximum per channel that the axis ranges are built on. The dialog test
 * sets time step, names and data before DoModal; its checks run inside the open dialog and then
 * press OK. Channels, axes and cursors are numbered from 1, the plot's graphs from 0.
 */
#include "support/ModalScript.h"
#include "support/ui/UiTestApp.h"

#include "kitbase/ui/ZRGraph.h"
#include "quorvance/shell/ZRSnapShot.h"

#include <gtest/gtest.h>

#include <vector>

namespace unit_ZRSnapShotTest {

using platform::core::IDOK;
using platform::core::ModalKind;
using platform::ui::Dialog;
using platform::ui::PressDialogButton;

namespace {
// Pairs (channel 1, channel 2) for n samples.
std::vector<double> Samples(int n, double first, double second) {
    std::vector<double> pairs;
    // Channel 1 climbs by 1 per sample while channel 2 stays constant, so an expected value
    // follows from its index: Samples(200, 10, -3) holds 10 + 127 = 137 at index 127.
    for (int i = 0; i < n; ++i) {
        pairs.push_back(first + i);
        pairs.push_back(second);
    }
    return pairs;
}
// SetData wants bytes, not pairs: 200 pairs are 400 doubles, or 3200 bytes with 8-byte doubles.
unsigned Bytes(const std::vector<double>& v) {
    return static_cast<unsigned>(v.size() * sizeof(double));
}
} // namespace

TEST(ZRSnapShot, DataIsCappedAt128PairsAndExtremesIncludeZero) {
    ZRSnapShot snap;
    std::vector<double> many = Samples(200, 10.0, -3.0);
    snap.SetData(many.data(), Bytes(many));
    EXPECT_EQ(snap.GetSample(127, 1), 137.0);
    EXPECT_EQ(snap.GetSample(127, 2), -3.0);
    EXPECT_EQ(snap.GetMin(1), 0.0); // all positive, still from 0
    EXPECT_EQ(snap.GetMax(1), 137.0);
    // Channel 2 is -3 throughout, so here zero is pulled in as the maximum.
    EXPECT_EQ(snap.GetMin(2), -3.0);
    EXPECT_EQ(snap.GetMax(2), 0.0);

    // A shorter capture leaves no sample of the previous one behind.
    std::vector<double> few = Samples(4, 1.0, 2.0);
    snap.SetData(few.data(), Bytes(few));
    EXPECT_EQ(snap.GetSample(3, 1), 4.0);
    // Index 4 held 14 from the first capture; it must read 0 now that four pairs were loaded.
    EXPECT_EQ(snap.GetSample(4, 1), 0.0);
    EXPECT_EQ(snap.GetMax(1), 4.0);
    EXPECT_EQ(snap.GetMin(2), 0.0);
}

TEST(ZRSnapShot, ChartAxesScalesColoursAndCursorReadOut) {
    // The application object has to exist before a dialog with widgets can be opened.
    TestApp();
    ZRSnapShot snap;
    snap.SetMsecPerSample(0.5);
    snap.SetChannelName(1, "Velocity");
    snap.SetChannelName(2, "Current");
    std::vector<double> data = Samples(128, -20.0, 5.0);
    snap.SetData(data.data(), Bytes(data));
    ModalScript script;
    // The lambda runs while DoModal is waiting, so snap and its plot are live in it. A failed
    // ASSERT inside leaves the lambda alone, not the whole test.
    script.Expect(ModalKind::Dialog, "Scope Snap Shot", PressDialogButton(IDOK, [&](Dialog& d) {
                      ZRGraph* plot = snap.GetPlot();
                      ASSERT_EQ(plot->graphCount(), 2);
                      EXPECT_EQ(plot->graph(0)->name().toStdString(), "Velocity");
                      EXPECT_EQ(plot->graph(1)->data()->size(), 128);
                      // The time axis starts half a sample before 0, at -0.5 / 2, and covers 128
                      // samples x 0.5 ms = 64 ms.
                      EXPECT_DOUBLE_EQ(plot->xAxis->range().lower, -0.25);
                      EXPECT_DOUBLE_EQ(plot->xAxis->range().size(), 64.0);
                      // Channel 1 spans -20 to 107: minimum - |maximum x 0.1|, span x 1.2.
                      EXPECT_DOUBLE_EQ(snap.GetAxisMin(1), -20.0 - 10.7);
                      EXPECT_DOUBLE_EQ(snap.GetAxisSpan(1), 127.0 * 1.2);
                      // Channel 2 is 5 throughout, so its extremes are 0 and 5: the axis starts at
                      // 0 - 0.5 and spans 5 x 1.2 = 6.
                      EXPECT_DOUBLE_EQ(snap.GetAxisMin(2), -0.5); // its extremes start from 0
                      EXPECT_DOUBLE_EQ(snap.GetAxisSpan(2), 6.0);
                      EXPECT_EQ(snap.GetAxisTitle(2), "Y-Axis 2");

                      // Both axes to channel 2: the first axis takes its range and title and is switched off.
                      d.SetSelection(ZRSnapShot::IDC_Y_SCALE, 2);
                      // The selection is set from code, so the test calls the change handler
                      // itself to have the axes rebuilt.
                      snap.OnSelChangeYScale();
                      EXPECT_EQ(snap.GetAxisTitle(1), "Y-Axis 2");
                      EXPECT_DOUBLE_EQ(snap.GetAxisMin(1), -0.5);
                      EXPECT_DOUBLE_EQ(snap.GetAxisSpan(1), 6.0);
                      EXPECT_FALSE(snap.IsAxisOn(1));
                      EXPECT_TRUE(snap.IsAxisOn(2));
                      // Selection 0 gives each channel its own axis again, so axis 1 must get back
                      // its title and be switched on.
                      d.SetSelection(ZRSnapShot::IDC_Y_SCALE, 0);
                      snap.OnSelChangeYScale();
                      EXPECT_TRUE(snap.IsAxisOn(1));
                      EXPECT_EQ(snap.GetAxisTitle(1), "Y-Axis 1");

                      EXPECT_EQ(plot->xAxis->basePen().color(), QColor(255, 255, 255));
                      EXPECT_EQ(plot->graph(0)->pen().color(), QColor(255, 0, 255));
                      // Two colour sets alternate, so a second click has to restore the first set
                      // completely.
                      d.ClickButton(ZRSnapShot::IDC_TOGGLE_COLOR);
                      EXPECT_EQ(snap.GetColorSet(), 1);
                      EXPECT_EQ(plot->xAxis->basePen().color(), QColor(0, 0, 0));
                      // Colours are given with red in the low byte, the Windows COLORREF order,
                      // whereas QColor takes red first.
                      EXPECT_EQ(plot->graph(1)->pen().color(), QColor(0, 0, 255)); // 0xFF0000 is blue
                      EXPECT_EQ(plot->yAxis2->tickLabelColor(), QColor(0, 0, 255));
                      d.ClickButton(ZRSnapShot::IDC_TOGGLE_COLOR);
                      EXPECT_EQ(snap.GetColorSet(), 0);
                      EXPECT_EQ(plot->xAxis->basePen().color(), QColor(255, 255, 255));

                      // Cursor 1 reads channel 1 (at 10 ms, sample 20: 0), cursor 2 channel 2 (5 everywhere).
                      snap.SetCursorTime(1, 10.0);
                      snap.SetCursorTime(2, 30.0);
                      // The read-out is refreshed on the timer; calling the handler directly
                      // avoids waiting for a tick.
                      snap.OnTimer(ZRSnapShot::kTimerId);
                      EXPECT_EQ(d.GetItemText(ZRSnapShot::IDC_READOUT), "Diff. time = 20.00, Diff. Y = 5.00");
                      // 15 ms / 0.5 is sample 30, where channel 1 is -20 + 30 = 10. Both
                      // differences are cursor 2 minus cursor 1: 30 - 15 = 15 and 5 - 10 = -5.
                      snap.SetCursorTime(1, 15.0);
                      snap.OnTimer(ZRSnapShot::kTimerId);
                      EXPECT_EQ(d.GetItemText(ZRSnapShot::IDC_READOUT),
                                "Diff. time = 15.00, Diff. Y = -5.00");
                  }));
    EXPECT_EQ(snap.DoModal(), IDOK);
}

} // namespace unit_ZRSnapShotTest

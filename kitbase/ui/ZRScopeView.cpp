/*
 * Binds one scope at a time to the plot and turns observer messages into redraws. SetObject swaps
 * the scope and its idle-tick subscription; OnUpdate sends ticks and value changes to PlotData,
 * which reads each channel into a shared buffer, draws it, fits its axis and writes its legend
 * label. m_pScope and m_bObservingIdle record what is still subscribed, so the close, the
 * destructor and the scope's own end can each detach the view in whatever order they come.
 */
#include "kitbase/ui/ZRScopeView.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRScope.h"
#include "kitbase/model/ZRTest.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRGraph.h"
#include "kitbase/ui/ZRGraphControl.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRScopeServicesView.h"
#include "kitbase/ui/ZRViewControls.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Splitter.h"

#include <algorithm>

using namespace platform::ui::ids;

namespace {

constexpr const char* kNoData = "No data to save";
constexpr const char* kSaveFilter = "Scope data file (*.txt)|*.txt|All Files (*.*)|*.*||";

// The stored value of the channel's scale-type choice; options without values count by index.
int ScaleTypeValue(ZRScope& scope, int channel) {
    ZRIndexSelection* selection = scope.GetChnScaleType(channel);
    // A channel without a scale-type choice yields -1 instead of a stored value or index.
    if (!selection)
        return -1;
    if (auto* options = dynamic_cast<ZRLongOptions*>(selection->GetOptions()))
        return options->GetData(selection->GetValue());
    return selection->GetValue();
}

} // namespace

ZRScopeView::ZRScopeView(QWidget* parent) : ZRChartWindow(parent, "scope view control", true) {
    m_pServicesView = new ZRScopeServicesView(GetInnerSplitter());
    SetServices(m_pServicesView);
    m_pServicesView->SetScopeView(this);
    m_pServicesView->SetShowButton(Item(IDC_SHOW_COMMANDS));
    // The panes for Tab and the pane commands.
    m_pPropertyGrid->SetPanes(m_pServicesView->GetArmTriggerCtrl(), m_pHelp);
    m_pServicesView->SetPanes(m_pShowProperties, m_pPropertyGrid);
}

ZRScopeView::~ZRScopeView() {
    // The ticks stop first, so none can start a plot during teardown. m_pScope is still set while
    // the observers are notified, so GetScope still answers them.
    StopObservingIdle();
    Notify(ZRUpdate::Destroying);
    m_Samples.clear();
    m_Samples.shrink_to_fit();
    if (m_pScope)
        m_pScope->RemoveObserver(this);
    m_pScope = nullptr;
}

void ZRScopeView::SetCmdNodeMgr(ZRNodeMgr* manager) {
    m_pServicesView->SetCmdNodeMgr(manager);
}

// ---- the scope

void ZRScopeView::SetObject(ZRScope* scope) {
    // Binding the same scope again does nothing, which keeps this view from being added to it as
    // an observer twice.
    if (m_pScope == scope)
        return;
    // The old tick subscription ends whatever comes next, because the new scope's device may be
    // off line. With a null scope the view ends up fully detached.
    StopObservingIdle();
    if (m_pScope)
        m_pScope->RemoveObserver(this);
    m_pScope = scope;
    if (!scope)
        return;
    scope->AddObserver(this);
    // An off-line scope has no drive to poll.
    ZRDevice* device = scope->GetDevice();
    if (device && !device->IsOffLine()) {
        ZRIdleController::Instance()->AddObserver(this);
        m_bObservingIdle = true;
    }
}

void ZRScopeView::StopObservingIdle() {
    if (!m_bObservingIdle)
        return;
    m_bObservingIdle = false;
    ZRIdleController::Instance()->RemoveObserver(this);
}

void ZRScopeView::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    switch (ReasonOf(message)) {
    case ZRUpdate::IdleTick:
        // The flag is checked as well, so a tick that arrives after polling stopped plots nothing.
        if (m_bObservingIdle && m_pScope && m_pScope->IsDataReady())
            PlotData(true);
        break;
    case ZRUpdate::ValueChanged:
        if (m_pScope && subject == m_pScope)
            PlotData(false);
        break;
    case ZRUpdate::Destroying:
        // The scope is going: nothing is left to poll or plot.
        if (m_pScope && subject == m_pScope) {
            StopObservingIdle();
            // Cleared without RemoveObserver, since the scope itself is the sender and is going
            // away; the destructor and SetObject then skip it too.
            m_pScope = nullptr;
        }
        break;
    default:
        break;
    }
}

void ZRScopeView::PlotData(bool collect) {
    if (!m_pScope)
        return;
    ZRScope& scope = *m_pScope;
    const double dt = scope.GetMsecPerSample();
    m_pChart->GetGraph()->ClearData();
    if (collect)
        CollectScopeCapture(scope);

    // Counted after the collect, so it matches what the scope holds now. A negative count becomes
    // 0, as the cast to size_t would turn it into a huge size.
    const int n = std::max(scope.GetNumDataPoints(), 0);
    m_Samples.resize(static_cast<size_t>(n));
    ZRScopeAxes axes;
    const int channels = scope.GetChannelsNum();
    int plotted = 0;
    for (int c = 0; c < channels; ++c) {
        if (!scope.ChannelEnabled(c) || !scope.ChannelValid(c)) {
            // The empty text removes the label that an earlier plot may have left for this
            // channel.
            m_pServicesView->SetLabelText(c, {});
            continue;
        }
        // c is the scope's channel number and k the trace number, counted over plotted channels
        // alone. With channels 0 and 2 of three shown, c is 0 and 2, k is 0 and 1, and FinishPlot
        // gets 2 and 3.
        const int k = plotted++;
        // One buffer serves all channels and is overwritten on each pass, so channel c has to be
        // drawn before the next one is read.
        scope.GetChannelData(c, m_Samples);
        const TraceRange range = PlotTrace(k, c, n, dt, m_pServicesView->GetLabelColorCtrl(c),
                                           ScopeFirstSampleTime(scope.GetTriggerPercent(), n, dt));
        const ZRScopeAxis axis =
            axes.Fit(c, scope.GetScaleType(c), ScaleTypeValue(scope, c), scope.GetChannelScale(c),
                     scope.GetChannelOffset(c), range.lowest, range.highest);
        PlaceAxis(k, dt, scope.GetTimeDivision(), range, axis, scope.GetChannelUnits(c));
        m_pServicesView->SetLabelText(
            c, FormatScopeLabel(scope.GetChannelLegend(c), axis.step, scope.GetChannelUnits(c)));
    }
    FinishPlot(plotted, channels);
}

// ---- saving

void ZRScopeView::OnSaveData() {
    if (!m_pScope || m_pScope->GetChannelsNum() < 1) {
        platform::core::MessageBox(kNoData);
        return;
    }
    ZRScope& scope = *m_pScope;
    // Sized to what the scope writes, so a save before the first plot cannot overrun.
    const int lines = std::max(scope.GetNumDataPoints(), 0);
    std::vector<std::vector<float>> columns;
    std::vector<std::string> titles;
    for (int c = 0; c < scope.GetChannelsNum(); ++c) {
        // The same test as in PlotData, so the file holds the channels that a plot would show.
        if (!scope.ChannelEnabled(c) || !scope.ChannelValid(c))
            continue;
        std::vector<float> column(static_cast<size_t>(lines));
        scope.GetChannelData(c, column);
        // Brings the column back to the common line count whatever size the read left it with, so
        // all columns match the count given to SaveColumns.
        column.resize(static_cast<size_t>(lines));
        columns.push_back(std::move(column));
        titles.push_back(platform::core::Format("%s (%s)", scope.GetChannelLegend(c).c_str(),
                                                scope.GetChannelUnits(c).c_str()));
    }
    SaveColumns("ScopeData.txt", kSaveFilter, titles, columns, lines, scope.GetMsecPerSample());
}

// ---- commands

void ZRScopeView::OnPrevPaneCmd() {
    QWidget* arm = m_pServicesView->GetArmTriggerCtrl();
    arm->setFocus(Qt::OtherFocusReason);
    // Setting the focus can fail, for instance on a disabled button, so the view is activated only
    // if the button really got it.
    if (arm->hasFocus())
        platform::ui::ActivateViewOfFocus(arm);
}

// ---- the test harness

long ZRScopeView::OnVtMessage(unsigned int type, long cell) {
    if (ZRTest* test = ZRTest::Instance(); test && test->HasPage())
        ZRViewControls::AnswerGridQuery(*test, *m_pPropertyGrid, type, cell);
    return 0;
}

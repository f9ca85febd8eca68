#pragma once

#include "kitbase/ui/ZRChartWindow.h"

class ZRNodeMgr;
class ZRScope;
class ZRScopeServicesView;

// A drive's oscilloscope window: the plot above the capture commands on the left, the scope's
// settings in a property grid on the right, and a row of buttons. On line it polls the scope on
// every idle tick and plots each completed capture; any value change of the scope replots what the
// scope holds. Its observers (the node manager) hear reason Destroying when it goes away.
class ZRScopeView : public ZRChartWindow {
public:
    explicit ZRScopeView(QWidget* parent = nullptr);
    // Stops listening to the idle ticks, tells its observers (reason Destroying), lets go of the scope.
    ~ZRScopeView() override;

    // Observes the scope, and the idle ticks when its device is on line. Bound once.
    void SetObject(ZRScope* scope);
    ZRScope* GetScope() const { return m_pScope; }
    // Passed on to the services view.
    void SetCmdNodeMgr(ZRNodeMgr* manager);
    ZRScopeServicesView* GetScopeServicesView() const { return m_pServicesView; }

    // Plots every enabled channel that holds valid samples, after reading a completed capture
    // first when collect is set.
    void PlotData(bool collect);
    // Reason IdleTick: plots a completed capture; reason ValueChanged from the scope: plots again.
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;
    void Replot() override { PlotData(false); }
    // Lets go of the scope and the idle ticks: the scope may go before the window.
    void OnCloseFrame() override { SetObject(nullptr); }

    // Saves the samples of the plotted channels as tab-separated text.
    void OnSaveData() override;
    void OnPrevPaneCmd() override;
    // The harness query on the property grid: 1 cell text to the page, 2 page text to the cell,
    // 3 the cell's rectangle. Always 0.
    long OnVtMessage(unsigned int type, long cell);

private:
    void StopObservingIdle();

    ZRScope* m_pScope = nullptr;
    ZRScopeServicesView* m_pServicesView = nullptr;
    bool m_bObservingIdle = false;
};

#pragma once

#include "kitbase/ui/ZRChartWindow.h"

class StxFaultDetailServicesView;
class StxFaults;

// The fault-detail window of an STX/ETX drive: the four capture channels the drive recorded around
// its last fault plotted against time above the window's commands, the capture set-up in a
// property grid at the right, and "Save...", "Close" and "Help". Every value change of the faults
// block replots; its observers (the faults node) hear reason Destroying when it goes away.
class StxFaultDetailView : public ZRChartWindow {
public:
    ~StxFaultDetailView() override;

    // Observes the block (not owned).
    void SetObject(StxFaults* faults);
    StxFaults* GetFaults() const { return m_pFaults; }

    // Plots every captured, visible channel, one display and y scale each.
    void PlotData();
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;
    void Replot() override { PlotData(); }
    // Lets go of the block, which may go before the window.
    void OnCloseFrame() override { SetObject(nullptr); }

    // Writes every captured channel as tab-separated text; a file that cannot be written is reported.
    void OnSaveData() override;
    void OnPrevPaneCmd() override;

    StxFaultDetailServicesView* GetServicesView() const { return m_pServicesView; }

protected:
    explicit StxFaultDetailView(QWidget* parent);
    // The family's command pane, made with the inner splitter as its parent; once, from the
    // derived constructor.
    void SetServicesView(StxFaultDetailServicesView* services);

private:
    StxFaults* m_pFaults = nullptr;
    StxFaultDetailServicesView* m_pServicesView = nullptr;
};

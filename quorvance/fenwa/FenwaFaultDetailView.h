#pragma once

#include "kitbase/ui/ZRChartWindow.h"

class FenwaFaultDetailServicesView;
class FenwaFaults;

// The fault-detail window of a Fenwa drive: the four capture channels the drive recorded around
// its last fault plotted against time above the window's commands, the capture set-up in a
// property grid at the right, and "Save...", "Close" and "Help". Every value change of the faults
// block replots; its observers (the faults node) hear reason Destroying when it goes away.
class FenwaFaultDetailView : public ZRChartWindow {
public:
    explicit FenwaFaultDetailView(QWidget* parent = nullptr);
    ~FenwaFaultDetailView() override;

    // Observes the block (not owned).
    void SetObject(FenwaFaults* faults);
    FenwaFaults* GetFaults() const { return m_pFaults; }

    // Plots every captured, visible channel, one display and y scale each.
    void PlotData();
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;
    void Replot() override { PlotData(); }

    // Writes every captured channel as tab-separated text; a file that cannot be written is reported.
    void OnSaveData() override;
    void OnPrevPaneCmd() override;

    FenwaFaultDetailServicesView* GetServicesView() const { return m_pServicesView; }

private:
    FenwaFaults* m_pFaults = nullptr;
    FenwaFaultDetailServicesView* m_pServicesView = nullptr;
};

#pragma once

#include "kitbase/ui/ZRChartServices.h"

#include <memory>

class StxFaultDetailView;

// The pane under the fault-detail plot: "Refresh Data", the "y-axis Labels:" choice and a legend
// with a colour swatch per capture channel. The family gives the ids and the channels' colours.
class StxFaultDetailServicesView : public ZRChartServices {
public:
    ~StxFaultDetailServicesView() override;

    void SetFaultDetailView(StxFaultDetailView* view);
    QPushButton* GetRefreshCtrl() const { return m_pRefresh; }
    QWidget* Item(int id) const override;

    // Uploads the four channels again and replots.
    void OnRefreshData();

    const platform::ui::CommandTable* Commands() const override;

protected:
    StxFaultDetailServicesView(QWidget* parent, const Legend& legend, unsigned refreshId);

private:
    StxFaultDetailView* m_pView = nullptr;
    QPushButton* m_pRefresh = nullptr;
    unsigned m_RefreshId;
    std::unique_ptr<platform::ui::CommandTable> m_pCommands;
};

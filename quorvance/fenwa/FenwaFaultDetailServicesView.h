#pragma once

#include "kitbase/ui/ZRChartServices.h"

class FenwaFaultDetailView;

// The pane under the fault-detail plot: "Refresh Data", the "y-axis Labels:" choice and a legend
// with a colour swatch per capture channel.
class FenwaFaultDetailServicesView : public ZRChartServices {
public:
    static constexpr int kFirstLabelId = 33103;  // channel labels 33103 to 33106
    static constexpr int kFirstSwatchId = 33107; // swatches 33107 to 33110
    static constexpr int kYLabelComboId = 33111;

    explicit FenwaFaultDetailServicesView(QWidget* parent = nullptr);
    ~FenwaFaultDetailServicesView() override;

    void SetFaultDetailView(FenwaFaultDetailView* view);
    QPushButton* GetRefreshCtrl() const { return m_pRefresh; }
    QWidget* Item(int id) const override;

    // Uploads the four channels again and replots.
    void OnRefreshData();

    const platform::ui::CommandTable* Commands() const override;

private:
    FenwaFaultDetailView* m_pView = nullptr;
    QPushButton* m_pRefresh = nullptr;
};

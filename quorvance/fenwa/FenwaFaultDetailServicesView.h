#pragma once

#include "quorvance/stx/StxFaultDetailServicesView.h"

// The fault-detail command pane of a Fenwa drive: its ids and colours.
class FenwaFaultDetailServicesView : public StxFaultDetailServicesView {
public:
    static constexpr int kFirstLabelId = 33103;  // channel labels 33103 to 33106
    static constexpr int kFirstSwatchId = 33107; // swatches 33107 to 33110
    static constexpr int kYLabelComboId = 33111;

    explicit FenwaFaultDetailServicesView(QWidget* parent = nullptr);
    ~FenwaFaultDetailServicesView() override;
};

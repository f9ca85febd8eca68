#pragma once

#include "quorvance/stx/StxFaultDetailServicesView.h"

// The fault-detail command pane of a Zelna drive: its ids and colours.
class ZelnaFaultDetailServicesView : public StxFaultDetailServicesView {
public:
    static constexpr int kFirstLabelId = 1141;  // channel labels 1141 to 1144
    static constexpr int kFirstSwatchId = 1137; // swatches 1137 to 1140
    static constexpr int kYLabelComboId = 1136;
    static constexpr unsigned kRefreshId = 1135;

    explicit ZelnaFaultDetailServicesView(QWidget* parent = nullptr);
    ~ZelnaFaultDetailServicesView() override;
};

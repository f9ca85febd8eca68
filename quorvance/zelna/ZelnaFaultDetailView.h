#pragma once

#include "quorvance/stx/StxFaultDetailView.h"

// The fault-detail window of a Zelna drive, with the Zelna command pane.
class ZelnaFaultDetailView : public StxFaultDetailView {
public:
    explicit ZelnaFaultDetailView(QWidget* parent = nullptr);
    ~ZelnaFaultDetailView() override;
};

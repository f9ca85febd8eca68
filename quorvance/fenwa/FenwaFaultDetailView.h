#pragma once

#include "quorvance/stx/StxFaultDetailView.h"

class FenwaFaultDetailServicesView;

// The fault-detail window of a Fenwa drive, with the Fenwa command pane.
class FenwaFaultDetailView : public StxFaultDetailView {
public:
    explicit FenwaFaultDetailView(QWidget* parent = nullptr);
    ~FenwaFaultDetailView() override;

    FenwaFaultDetailServicesView* GetServicesView() const;
};

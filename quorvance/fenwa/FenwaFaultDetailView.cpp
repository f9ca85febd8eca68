/*
 * Puts the Fenwa command pane into the shared fault-detail window.
 */
#include "quorvance/fenwa/FenwaFaultDetailView.h"

#include "platform/ui/Splitter.h"
#include "quorvance/fenwa/FenwaFaultDetailServicesView.h"

FenwaFaultDetailView::FenwaFaultDetailView(QWidget* parent) : StxFaultDetailView(parent) {
    SetServicesView(new FenwaFaultDetailServicesView(GetInnerSplitter()));
}

FenwaFaultDetailView::~FenwaFaultDetailView() = default;

// The downcast relies on the constructor having installed a FenwaFaultDetailServicesView;
// installing another pane type would make it undefined.
FenwaFaultDetailServicesView* FenwaFaultDetailView::GetServicesView() const {
    return static_cast<FenwaFaultDetailServicesView*>(StxFaultDetailView::GetServicesView());
}

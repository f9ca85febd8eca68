/*
 * Builds the shared fault-detail window and puts the Zelna command pane into its inner splitter.
 */
#include "quorvance/zelna/ZelnaFaultDetailView.h"

#include "platform/ui/Splitter.h"
#include "quorvance/zelna/ZelnaFaultDetailServicesView.h"

ZelnaFaultDetailView::ZelnaFaultDetailView(QWidget* parent) : StxFaultDetailView(parent) {
    // This runs after the base constructor, because the inner splitter it uses as the pane's
    // parent belongs to the base.
    SetServicesView(new ZelnaFaultDetailServicesView(GetInnerSplitter()));
}

ZelnaFaultDetailView::~ZelnaFaultDetailView() = default;

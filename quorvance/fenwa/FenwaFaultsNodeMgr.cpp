/*
 * Fits the shared faults node to a Fenwa drive by passing its menu, command ids, help topics and
 * detail-window factory in one constant spec. The typed getters narrow what the base class
 * returns.
 */
#include "quorvance/fenwa/FenwaFaultsNodeMgr.h"

#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaFaultDetailView.h"
#include "quorvance/fenwa/FenwaFaults.h"
#include "quorvance/fenwa/FenwaIds.h"

namespace {

constexpr StxFaultsNodeMgr::Spec kFenwaFaultsNodeMgrSpec{
    .menuId = IDR_FENWA_NODE_MENU,
    .menuPosition = kFenwaFaultsMenu,
    .faultDetailId = ID_FENWA_FAULT_DETAIL,
    .saveParametersId = ID_FENWA_SAVE_PARAMETERS,
    .helpTopic = fenwa::kHelpNodeFaults,
    .propsHelpTopic = fenwa::kHelpPropsFaults,
    .faultHistoryHelpId = fenwa::kHelpViewFaultHistory,
    .faultDetailHelpId = fenwa::kHelpViewFaultDetail,
    .makeFaultDetailView = &StxFaultsNodeMgr::MakeFaultDetailView<FenwaFaultDetailView>,
};

} // namespace

FenwaFaultsNodeMgr::FenwaFaultsNodeMgr(FenwaFaults* faults, ZRTreeItem* item, ZRWorkspaceView* view)
    : StxFaultsNodeMgr(faults, item, view, kFenwaFaultsNodeMgrSpec) {}

// Valid because the constructor accepts nothing but a FenwaFaults.
FenwaFaults* FenwaFaultsNodeMgr::GetFaults() const {
    return static_cast<FenwaFaults*>(StxFaultsNodeMgr::GetFaults());
}

// Relies on makeFaultDetailView in the spec creating this same type, so change the two together. A
// null pointer stays null through the cast.
FenwaFaultDetailView* FenwaFaultsNodeMgr::GetFaultDetailView() const {
    return static_cast<FenwaFaultDetailView*>(StxFaultsNodeMgr::GetFaultDetailView());
}

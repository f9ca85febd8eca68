#include "quorvance/zelna/ZelnaFaultsNodeMgr.h"

#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaFaultDetailView.h"
#include "quorvance/zelna/ZelnaFaults.h"
#include "quorvance/zelna/ZelnaIds.h"

namespace {

constexpr StxFaultsNodeMgr::Spec kZelnaFaultsNodeMgrSpec{
    .menuId = IDR_ZELNA_NODE_MENU,
    .menuPosition = kZelnaFaultsMenu,
    // "Fault Detail..." is the number of the host terminal's accelerator too; the application opens
    // the terminal itself, so on this node the command stays the node's.
    .faultDetailId = ID_ZELNA_FAULT_DETAIL,
    .saveParametersId = ID_ZELNA_SAVE_PARAMETERS,
    .helpTopic = zelna::kHelpNodeFaults,
    .propsHelpTopic = zelna::kHelpPropsFaults,
    .faultHistoryHelpId = zelna::kHelpViewFaultHistory,
    .faultDetailHelpId = zelna::kHelpViewFaultDetail,
    .makeFaultDetailView = &StxFaultsNodeMgr::MakeFaultDetailView<ZelnaFaultDetailView>,
};

} // namespace

ZelnaFaultsNodeMgr::ZelnaFaultsNodeMgr(ZelnaFaults* faults, ZRTreeItem* item, ZRWorkspaceView* view)
    : StxFaultsNodeMgr(faults, item, view, kZelnaFaultsNodeMgrSpec) {}

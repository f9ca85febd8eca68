/*
 * Sets up the shared service info node for a Zelna drive. Tables of parameter ids, menus, help
 * topics and switches are gathered in one constant Spec, which the constructor passes to
 * StxServiceInfoNodeMgr; the class itself adds only the checked creation in Make. The ids must
 * agree with those in the row table of ZelnaServiceInfo.
 */
#include "quorvance/zelna/ZelnaServiceInfoNodeMgr.h"

#include "quorvance/stx/StxIds.h"
#include "quorvance/zelna/ZelnaCommand.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaServiceInfo.h"

using namespace zelna::attr;

namespace {

// Parameter numbers of the factory data.
constexpr int32_t kUPhase = 602, kWPhase = 603, kBusVoltage = 701, kOut1Offset = 703, kOut1Scale = 704,
                  kOut2Offset = 705, kOut2Scale = 706, kBusAdc = 707, kCpldVersion = 0x4001F;

// Holds the same twelve ids as the read order. Only the U phase offset moves: here it follows the
// two bus values, there it comes straight after the drive model. The firmware and CPLD versions
// are in neither, being read-only rows.
constexpr int32_t kZelnaServiceInfoNodeMgrCopyOrder[] = {
    kDriveModel,
    kBusVoltage,
    kBusAdc,
    kUPhase,
    kWPhase,
    kOut1Offset,
    kOut2Offset,
    kOut1Scale,
    kOut2Scale,
    kAqbSwap,
    kDynamicBrakeCircuitProtection,
    kProductCode,
};
constexpr int32_t kZelnaServiceInfoNodeMgrReadOrder[] = {
    kDriveModel,
    kUPhase,
    kBusVoltage,
    kBusAdc,
    kWPhase,
    kOut1Offset,
    kOut2Offset,
    kOut1Scale,
    kOut2Scale,
    kAqbSwap,
    kDynamicBrakeCircuitProtection,
    kProductCode,
};
// The drive model is a property of the block but is listed here with the versions. These three and
// the eleven calibration ids together cover the fourteen rows of the block once each.
constexpr int32_t kZelnaServiceInfoNodeMgrStatuses[] = {kDriveModel, stx::attr::kFirmwareVersion,
                                                        kCpldVersion};
constexpr int32_t kZelnaServiceInfoNodeMgrCalibration[] = {
    kUPhase,      kWPhase,     kBusVoltage, kBusAdc,  kOut1Offset,
    kOut1Scale,   kOut2Offset, kOut2Scale,  kAqbSwap, kDynamicBrakeCircuitProtection,
    kProductCode,
};

// Stands at namespace scope, like the arrays it names, so it stays valid for as long as a node
// manager may use it.
constexpr StxServiceInfoNodeMgr::Spec kZelnaServiceInfoNodeMgrSpec{
    .menuId = IDR_ZELNA_NODE_MENU,
    .manufacturingMenu = kZelnaServiceInfoMfgMenu,
    .plainMenu = kZelnaServiceInfoMenu,
    .helpTopic = zelna::kHelpNodeServiceInfo,
    .propsHelpTopic = zelna::kHelpPropsServiceInfo,
    .movesToMarker = false,
    .copyOrder = kZelnaServiceInfoNodeMgrCopyOrder,
    .readOrder = kZelnaServiceInfoNodeMgrReadOrder,
    .statuses = kZelnaServiceInfoNodeMgrStatuses,
    .calibration = kZelnaServiceInfoNodeMgrCalibration,
    .kvlOnly = kProductCode,
    .serviceWriteStops = true,
    .requestsReset = true,
    .command = &ServiceCommandOf<ZelnaServiceInfo>,
};

} // namespace

ZelnaServiceInfoNodeMgr::ZelnaServiceInfoNodeMgr(ZelnaServiceInfo* info, ZRTreeItem* item,
                                                 ZRWorkspaceView* view)
    : StxServiceInfoNodeMgr(info, item, view, kZelnaServiceInfoNodeMgrSpec) {}

ZelnaServiceInfoNodeMgr::~ZelnaServiceInfoNodeMgr() = default;

// The cast also gives null for a null object, so a caller has to test the result before using it.
std::unique_ptr<ZRNodeMgr> ZelnaServiceInfoNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                         ZRWorkspaceView* view) {
    auto* info = dynamic_cast<ZelnaServiceInfo*>(object);
    return info ? std::make_unique<ZelnaServiceInfoNodeMgr>(info, item, view) : nullptr;
}

/*
 * Describes the service information node to its shared base class as data: the orders for copying
 * and reading, the statuses, the calibration values, the menus and the help topics. The class
 * itself adds only a typed pointer to its block and a maker that accepts no other kind of object.
 * Behaviour is therefore changed by editing the tables and the spec.
 */
#include "quorvance/fenwa/FenwaServiceInfoNodeMgr.h"

#include "quorvance/fenwa/FenwaCommand.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaServiceInfo.h"

using namespace fenwa::attr;

namespace {

// Holds the same eleven ids as the read order but in another sequence: the U phase offset is
// fourth here and second there. A new id has to be entered in each list that needs it.
constexpr int32_t kFenwaServiceInfoNodeMgrCopyOrder[] = {
    kDriveModel,          kDcBusVoltageOffset,   kDcBusAdcCalibration,       kUPhaseCurrentOffset,
    kWPhaseCurrentOffset, kErrorFilterBandwidth, kRegenerativeCurrentOffset, kAnalogOutput1Offset,
    kAnalogOutput2Offset, kAnalogOutput1Scale,   kAnalogOutput2Scale,
};
constexpr int32_t kFenwaServiceInfoNodeMgrReadOrder[] = {
    kDriveModel,          kUPhaseCurrentOffset,  kDcBusVoltageOffset,        kDcBusAdcCalibration,
    kWPhaseCurrentOffset, kErrorFilterBandwidth, kRegenerativeCurrentOffset, kAnalogOutput1Offset,
    kAnalogOutput2Offset, kAnalogOutput1Scale,   kAnalogOutput2Scale,
};
constexpr int32_t kFenwaServiceInfoNodeMgrStatuses[] = {kDriveModel, kFirmwareVersion};
// These are the ids of the copy order without the drive model, which is listed with the firmware
// version as a status instead.
constexpr int32_t kFenwaServiceInfoNodeMgrCalibration[] = {
    kUPhaseCurrentOffset, kWPhaseCurrentOffset,       kErrorFilterBandwidth, kDcBusVoltageOffset,
    kDcBusAdcCalibration, kRegenerativeCurrentOffset, kAnalogOutput1Offset,  kAnalogOutput1Scale,
    kAnalogOutput2Offset, kAnalogOutput2Scale,
};

// The lists above have static storage, so they outlive each node that is built from this spec.
constexpr StxServiceInfoNodeMgr::Spec kFenwaServiceInfoNodeMgrSpec{
    .menuId = IDR_FENWA_NODE_MENU,
    .manufacturingMenu = kFenwaServiceInfoMfgMenu,
    .plainMenu = kFenwaServiceInfoMenu,
    .helpTopic = fenwa::kHelpTopicServiceInfo,
    .propsHelpTopic = fenwa::kHelpTopicServiceInfoProps,
    .movesToMarker = true,
    .copyOrder = kFenwaServiceInfoNodeMgrCopyOrder,
    .readOrder = kFenwaServiceInfoNodeMgrReadOrder,
    .statuses = kFenwaServiceInfoNodeMgrStatuses,
    .calibration = kFenwaServiceInfoNodeMgrCalibration,
    .kvlOnly = 0,
    .serviceWriteStops = false,
    .requestsReset = false,
    .command = &ServiceCommandOf<FenwaServiceInfo>,
};

} // namespace

FenwaServiceInfoNodeMgr::FenwaServiceInfoNodeMgr(FenwaServiceInfo* info, ZRTreeItem* item,
                                                 ZRWorkspaceView* view)
    : StxServiceInfoNodeMgr(info, item, view, kFenwaServiceInfoNodeMgrSpec), m_pServiceInfo(info) {}

FenwaServiceInfoNodeMgr::~FenwaServiceInfoNodeMgr() = default;

std::unique_ptr<ZRNodeMgr> FenwaServiceInfoNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                         ZRWorkspaceView* view) {
    // The cast gives null both for a null object and for one of another type, so the caller gets
    // an empty pointer and no node is made.
    auto* info = dynamic_cast<FenwaServiceInfo*>(object);
    return info ? std::make_unique<FenwaServiceInfoNodeMgr>(info, item, view) : nullptr;
}

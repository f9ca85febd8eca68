#include "quorvance/merrix/ZRTestMerrixVerifyDefaults.h"

#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRTestEx.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "platform/core/Modal.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/ZRPyrraNodeMgr.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <QCoreApplication>

ZRTestMerrixVerifyDefaults::ZRTestMerrixVerifyDefaults()
    : ZRTestVerifyDefaults("Merrix Verify Defaults", "Merrix", ID_INSERT_MERRIX) {}

bool ZRTestMerrixVerifyDefaults::IsDriveNode(ZRNodeMgr& node) const {
    return dynamic_cast<ZRPyrraNodeMgr*>(&node) != nullptr;
}

void ZRTestMerrixVerifyDefaults::ResetOnLine(ZRNodeMgr& node, ZRObject&) {
    ZRTestEx::Instance()->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDYES);
    node.OnCommand(ID_MERRIX_FACTORY_RESET);
    // The drive restarts: the program notices, and the scan that would find it anew is cancelled
    // so the node and drive are taken again as they stand.
    QCoreApplication::processEvents();
    ZRIdleController::Instance()->DoIdle();
    ZRIdleController::Instance()->DoIdle();
    if (ZROnLine* online = ZRQuorvanceApp::Instance()->GetOnLine())
        online->CancelScan();
    ZRIdleController::Instance()->DoIdle();
}

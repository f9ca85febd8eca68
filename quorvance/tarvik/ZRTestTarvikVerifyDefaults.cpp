#include "quorvance/tarvik/ZRTestTarvikVerifyDefaults.h"

#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRTestEx.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "platform/core/Modal.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/tarvik/TarvikCommands.h"
#include "quorvance/tarvik/ZRDrive.h"

ZRTestTarvikVerifyDefaults::ZRTestTarvikVerifyDefaults()
    : ZRTestVerifyDefaults("Tarvik Verify Defaults", "Tarvik", ID_INSERT_TARVIK) {}

void ZRTestTarvikVerifyDefaults::ResetOnLine(ZRNodeMgr& node, ZRObject& drive) {
    // The reset asks twice: whether to reset, and whether to restart the drive.
    ZRTestEx* tests = ZRTestEx::Instance();
    tests->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDYES);
    tests->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDYES);
    node.OnCommand(ID_FACTORY_RESET);
    drive.Attach(drive.GetDevice(), 1);
}

const char* ZRTestTarvikVerifyDefaults::ResetRefusal(ZRObject& drive) {
    // The drive's own check, read from the drive: it refuses while its enable input is on.
    auto* tarvik = dynamic_cast<ZRDrive*>(&drive);
    return tarvik && tarvik->IsEnableActive() ? "its enable input is on" : nullptr;
}

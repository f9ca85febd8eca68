/*
 * Makes a drive in a new database, adds a global variable through the dialog's queued answers,
 * then deletes it. After each step it looks under the drive for the "Device Net" child, which must
 * be there first and gone afterwards. The selection left by the insertion supplies the node to
 * delete.
 */
#include "quorvance/merrix/ZRTestMerrixVerifyDeviceNet.h"

#include "kitbase/model/ZRTestEx.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRVariableNodeMgr.h"
#include "quorvance/selftest/ZRTestSteps.h"

#include <ostream>

namespace {

constexpr const char* kDeviceNet = "Device Net";

} // namespace

bool ZRTestMerrixVerifyDeviceNet::Run(std::ostream& log) {
    ZRNodeMgr* drive = ZRTestSteps::NewDatabaseWithDrive(ID_INSERT_MERRIX);
    ZRTreeItem* globals = drive ? drive->FindChild("Global Variables", merrix::kVariablesListType) : nullptr;
    ZRWorkspaceView* tree = drive ? drive->GetTree() : nullptr;
    // A null drive, list or tree carries through to a null here, so the one check below covers
    // them all.
    ZRNodeMgr* variables = globals && tree ? tree->NodeOf(globals) : nullptr;
    if (!variables) {
        log << "Error: Unable to find Global Variables.\n";
        return false;
    }
    ZRTestEx* tests = ZRTestEx::Instance();
    // The new-variable dialog takes its size, name and type from the queue.
    tests->AddResponseToQue(ZRTestEx::NumberResponse, 10);
    tests->AddResponseToQue("DNetConfigData");
    tests->AddResponseToQue(ZRTestEx::NumberResponse, 0);
    variables->OnCommand(ID_INSERT_VARIABLE);
    if (!drive->FindChild(kDeviceNet, merrix::kDeviceNetType)) {
        log << "Error: Unable to find Device Net.\n";
        return false;
    }
    auto* variable = dynamic_cast<ZRVariableNodeMgr*>(ZRTestSteps::SelectedNode());
    if (!variable) {
        log << "Error: The new variable is not selected.\n";
        return false;
    }
    tests->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDOK);
    variable->OnCommand(platform::ui::ids::ID_EDIT_CLEAR);
    // The same lookup as before, but now a found node is the failure.
    if (drive->FindChild(kDeviceNet, merrix::kDeviceNetType)) {
        log << "Error: Device Net found when it should not have been.\n";
        return false;
    }
    return true;
}

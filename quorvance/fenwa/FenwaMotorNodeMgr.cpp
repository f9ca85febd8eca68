/*
 * Connects a motor's tree node to the shared motor node manager, giving it this family's menus,
 * help topics and save command. Saving is handed to the drive that is the motor's parent.
 */
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaMotorNodeMgr.h"

#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaMotor.h"

namespace {
constexpr StxMotorNodeMgr::Setup kFenwaMotorNodeMgrSetup{IDR_FENWA_NODE_MENU, kFenwaMotorMenu,
                                                         fenwa::kHelpNodeMotor, fenwa::kHelpPropsMotor,
                                                         ID_FENWA_SAVE_PARAMETERS};
}

FenwaMotorNodeMgr::FenwaMotorNodeMgr(FenwaMotor* motor, ZRTreeItem* item, ZRWorkspaceView* view)
    : StxMotorNodeMgr(motor, item, view, kFenwaMotorNodeMgrSetup), m_pFenwaMotor(motor) {}

// Gives null for an object that is not a FenwaMotor, so the caller must check the result.
std::unique_ptr<ZRNodeMgr> FenwaMotorNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                   ZRWorkspaceView* view) {
    auto* motor = dynamic_cast<FenwaMotor*>(object);
    return motor ? std::make_unique<FenwaMotorNodeMgr>(motor, item, view) : nullptr;
}

// Does nothing when the parent is not a FenwaDrive.
void FenwaMotorNodeMgr::SaveParameters() {
    if (auto* drive = dynamic_cast<FenwaDrive*>(m_pFenwaMotor->GetParent()))
        drive->SaveParameters();
}

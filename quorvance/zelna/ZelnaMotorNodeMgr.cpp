/*
 * Gives the motor block of a Zelna drive its tree node, adding the Zelna menu, help topics, motor
 * code row and save path to what StxMotorNodeMgr does.
 */
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaMotorNodeMgr.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaMotor.h"

namespace {
constexpr StxMotorNodeMgr::Setup kZelnaMotorNodeMgrSetup{IDR_ZELNA_NODE_MENU, kZelnaMotorMenu,
                                                         zelna::kHelpNodeMotor, zelna::kHelpPropsMotor,
                                                         ID_ZELNA_SAVE_PARAMETERS};
}

ZelnaMotorNodeMgr::ZelnaMotorNodeMgr(ZelnaMotor* motor, ZRTreeItem* item, ZRWorkspaceView* view)
    : StxMotorNodeMgr(motor, item, view, kZelnaMotorNodeMgrSetup), m_pZelnaMotor(motor) {}

std::unique_ptr<ZRNodeMgr> ZelnaMotorNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                   ZRWorkspaceView* view) {
    auto* motor = dynamic_cast<ZelnaMotor*>(object);
    return motor ? std::make_unique<ZelnaMotorNodeMgr>(motor, item, view) : nullptr;
}

void ZelnaMotorNodeMgr::Initialize() {
    StxMotorNodeMgr::Initialize();
    // Added after the base has filled the group, so the motor code comes last.
    GetProperties().AddProperty(m_pZelnaMotor->GetKvzMotorModel());
}

void ZelnaMotorNodeMgr::SaveParameters() {
    // The save belongs to the whole drive, found through the motor's parent; without one nothing
    // happens.
    if (ZelnaDrive* drive = zelna::DriveOf(m_pZelnaMotor->GetParent()))
        drive->SaveParameters();
}

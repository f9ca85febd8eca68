#pragma once

#include "quorvance/stx/StxMotorNodeMgr.h"

class FenwaMotor;

// The "Motor" node of a Fenwa drive.
class FenwaMotorNodeMgr : public StxMotorNodeMgr {
public:
    FenwaMotorNodeMgr(FenwaMotor* motor, ZRTreeItem* item, ZRWorkspaceView* view);

    // The family registry's maker for the motor block.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    FenwaMotor* GetMotor() const { return m_pFenwaMotor; }

protected:
    void SaveParameters() override;

private:
    FenwaMotor* m_pFenwaMotor;
};

#pragma once

#include "quorvance/stx/StxMotorNodeMgr.h"

class ZelnaMotor;

// The "Motor" node of a Zelna drive; its property group ends with the drive's motor code.
class ZelnaMotorNodeMgr : public StxMotorNodeMgr {
public:
    ZelnaMotorNodeMgr(ZelnaMotor* motor, ZRTreeItem* item, ZRWorkspaceView* view);

    // The family registry's maker for the motor block.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;

    ZelnaMotor* GetMotor() const { return m_pZelnaMotor; }

protected:
    void SaveParameters() override;

private:
    ZelnaMotor* m_pZelnaMotor;
};

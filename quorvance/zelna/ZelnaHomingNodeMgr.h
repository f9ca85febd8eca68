#pragma once

#include "quorvance/zelna/ZelnaBlockNodeMgr.h"

#include <memory>

class ZelnaHoming;

// The "Homing" node under a Zelna drive's mode configuration: the homing settings in one group, the
// motion status bits and "Save Parameters".
class ZelnaHomingNodeMgr : public ZelnaBlockNodeMgr {
public:
    ZelnaHomingNodeMgr(ZelnaHoming* homing, ZRTreeItem* item, ZRWorkspaceView* view);

    // The node of a Zelna homing block, null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;

    ZelnaHoming* GetHoming() const { return m_pHoming; }

private:
    ZelnaHoming* m_pHoming; // not owned
};

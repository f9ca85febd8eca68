#pragma once

#include "quorvance/zelna/ZelnaBlockNodeMgr.h"

// The "Analog Outputs" node under a Zelna drive: each output's signal and scale, and a report that
// names the signals.
class ZelnaAnalogOutNodeMgr : public ZelnaBlockNodeMgr {
public:
    ZelnaAnalogOutNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view);

    // The node of a Zelna analog-output block, null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;

protected:
    void Report(std::string& text) override;
};

#pragma once

#include "quorvance/zelna/ZelnaBlockNodeMgr.h"

// The "Analog" node under a Zelna drive's mode configuration: the analog command inputs' scales and
// offsets, their live readings, and the two offset removals. The four offset steps are offered
// nowhere but still run when sent to the node.
class ZelnaAnalogNodeMgr : public ZelnaBlockNodeMgr {
public:
    ZelnaAnalogNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view);

    // The node of a Zelna analog block, null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
    // The offset commands, then what every block node runs.
    void DoCommand(unsigned int id) override;

protected:
    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
};

#pragma once

#include "quorvance/merrix/programming/ZRDriveFolderNodeMgr.h"

#include <memory>

class ZRObject;

// The node of a drive's programs folder: one item per program, and Paste or a drop of a program
// (its download into the drive) or of a whole programs folder; the drive then keeps its power-up
// values so that the new programs survive a power cycle.
class ZRProgramsNodeMgr : public ZRDriveFolderNodeMgr {
public:
    // The node's sub-menu: its position in the on-line menu resource.
    static constexpr int kMenuPosition = 13;

    ZRProgramsNodeMgr(ZRObject* folder, ZRTreeItem* item, ZRWorkspaceView* view);
    ~ZRProgramsNodeMgr() override;

    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
    void CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain, bool& copyWithCtrl) override;

protected:
    const platform::ui::CommandTable* Commands() const override;

private:
    ZRTreeItem* AddChildItems() override;
};

#pragma once

#include "quorvance/merrix/programming/ZRDriveFolderNodeMgr.h"

#include <memory>

class ZRObject;

// The "Global Variables" node of a drive: one item per variable (none for a variable without
// elements), "Insert Variable...", and Paste or a drop of a variable or of a whole variables list.
// A variable that arrives in an on-line drive is kept across a power cycle.
class ZRVariablesNodeMgr : public ZRDriveFolderNodeMgr {
public:
    // The node's sub-menu: its position in the on-line menu resource.
    static constexpr int kMenuPosition = 18;
    // The bounds of "Number of Elements" in the new-variable dialog.
    static constexpr int kMaxNewSize = 200;

    ZRVariablesNodeMgr(ZRObject* list, ZRTreeItem* item, ZRWorkspaceView* view);
    ~ZRVariablesNodeMgr() override;

    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
    void CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain, bool& copyWithCtrl) override;

    void OnNewVariable();

protected:
    const platform::ui::CommandTable* Commands() const override;

private:
    ZRTreeItem* AddChildItems() override;
};

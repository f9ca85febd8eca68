#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <memory>

class ZRMotion;

// The "Motion" node of a Merrix drive: the jog, move, cam and gear nodes below it (the cam's only when
// the drive has the cam object), and a cam object pasted or dropped onto it replaces the drive's cam.
class ZRMotionNodeMgr : public ZRNodeMgr {
public:
    ZRMotionNodeMgr(ZRMotion* motion, ZRTreeItem* item, ZRWorkspaceView* view);
    ~ZRMotionNodeMgr() override;

    // The family registry's node maker for the motion folder.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    // Takes a dragged cam object, onto this node's own item, to copy or to move.
    void CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain, bool& copyWithCtrl) override;
    void DragCopy(ZRTreeItem* dragged) override;
    void Initialize() override;
    // A cam object (null: the clipboard's) goes to the "Cam" node, which asks before it replaces the
    // drive's cam; anything else is refused.
    bool Overwrite(ZRObject* source) override;

    void OnEditPaste();

protected:
    const platform::ui::CommandTable* Commands() const override;
    void Report(std::string& text) override;

private:
    void AddChildNodes();
    void OnUpdateEditPaste(platform::ui::CommandState& state);

    ZRMotion* m_pMotion; // not owned
};

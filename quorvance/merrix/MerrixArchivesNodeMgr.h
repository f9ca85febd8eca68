#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <cstdint>
#include <memory>

// The node of a drive's archive: its projects and loose sources and headers as child items, and
// Paste or a drop of a project, source or header into it.
class MerrixArchivesNodeMgr : public ZRNodeMgr {
public:
    // The node's sub-menu: its position in the on-line menu resource.
    static constexpr int kMenuPosition = 15;

    MerrixArchivesNodeMgr(ZRObject* archive, ZRTreeItem* item, ZRWorkspaceView* view);
    ~MerrixArchivesNodeMgr() override;

    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);
    // Whether an object of the type may be kept in an archive.
    static bool IsArchived(int32_t type);

    void Initialize() override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;
    void CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain, bool& copyWithCtrl) override;
    void DragCopy(ZRTreeItem* dragged) override;
    // A reset passed down the tree takes every child, with its object, off the drive.
    void Reset() override;

    void OnPaste();
    void OnUpdatePaste(platform::ui::CommandState& state);

protected:
    const platform::ui::CommandTable* Commands() const override;

private:
    // Items for the children that have none yet; answers the last made.
    ZRTreeItem* AddChildItems();
};

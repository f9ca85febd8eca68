#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

// The node of a source or header file kept in a drive's archive: Copy, Cut and Delete.
class MerrixArchivesFileNodeMgr : public ZRNodeMgr {
public:
    static constexpr int kMenuPosition = 17;

    MerrixArchivesFileNodeMgr(ZRObject* file, ZRTreeItem* item, ZRWorkspaceView* view);
    ~MerrixArchivesFileNodeMgr() override;

    void Initialize() override;

    void OnCopy();
    void OnCut();
    void OnDelete();

protected:
    const platform::ui::CommandTable* Commands() const override;
};

#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

// The node of a project kept in a drive's archive: its sources and headers as child items, and
// Copy, Cut and Delete. A built program found in it is dropped: an archive keeps sources only.
class MerrixArchivesProjectNodeMgr : public ZRNodeMgr {
public:
    static constexpr int kMenuPosition = 16;

    MerrixArchivesProjectNodeMgr(ZRObject* project, ZRTreeItem* item, ZRWorkspaceView* view);
    ~MerrixArchivesProjectNodeMgr() override;

    void Initialize() override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    void OnCopy();
    void OnCut();
    void OnDelete();

protected:
    const platform::ui::CommandTable* Commands() const override;

private:
    void AddChildItems();
};

#pragma once

#include "quorvance/stx/StxScopeNodeMgr.h"

class ZelnaScope;

// The "Oscilloscope" node under a Zelna drive; it adds "Snap Shot" and the channels' I/O
// monitoring rows, and shows the drive's four gain sets.
class ZelnaScopeNodeMgr : public StxScopeNodeMgr {
public:
    ZelnaScopeNodeMgr(ZelnaScope* scope, ZRTreeItem* item, ZRWorkspaceView* view);
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

protected:
    std::unique_ptr<ZRGridRow> MakeChannelRow(ZRAttribute* attribute, ZRChannelOptionList* list) override;
    void AddChannelRows(ZRGroupRowBuilder& group, int channel) override;
    void BuildTuningRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    void OnSnapShot() override;

private:
    ZelnaScope* m_pZelnaScope; // not owned
};

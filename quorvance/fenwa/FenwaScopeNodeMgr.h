/*
 * Declares the oscilloscope node of a Fenwa drive, which overrides how the shared scope node makes
 * its channel rows and tuning rows.
 */
#pragma once

#include "quorvance/stx/StxScopeNodeMgr.h"

class FenwaScope;

// The "Oscilloscope" node under a Fenwa drive.
class FenwaScopeNodeMgr : public StxScopeNodeMgr {
public:
    FenwaScopeNodeMgr(FenwaScope* scope, ZRTreeItem* item, ZRWorkspaceView* view);
    // Returns null when the object is not a FenwaScope.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

protected:
    std::unique_ptr<ZRGridRow> MakeChannelRow(ZRAttribute* attribute, ZRChannelOptionList* list) override;
    void BuildTuningRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
};

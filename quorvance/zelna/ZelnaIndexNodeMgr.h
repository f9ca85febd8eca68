#pragma once

#include "quorvance/shell/ZRStartedMotion.h"
#include "quorvance/zelna/ZelnaBlockNodeMgr.h"

#include <memory>

class ZelnaDrive;
class ZelnaIndex;

// The "Indexing" node under a Zelna drive's mode configuration: the block-wide settings and one
// collapsed group per index, the motion status bits, "Save Parameters" and the Indexing Control
// Panel, from which the user starts an index, starts and stops homing, enables and disables the
// drive and clears its faults. Closing any of the node's windows disables the drive.
class ZelnaIndexNodeMgr : public ZelnaBlockNodeMgr {
public:
    ZelnaIndexNodeMgr(ZelnaIndex* index, ZRTreeItem* item, ZRWorkspaceView* view);

    // The node of a Zelna indexing block, null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
    void DoCommand(unsigned int id) override;
    bool CanClose(CSizableChildFrame* frame) override;

    // Opens the panel, or brings the open one up.
    void OnIndexingPanel();
    // "XCE" with "<Index Number>&2".
    void OnStartIndex();
    void OnStartHoming();
    void OnStopHoming();
    void OnEnableDrive();
    void OnDisableDrive();
    // The faults block's "RST".
    void OnClearFaults();
    void OnSaveParameters();

    ZelnaIndex* GetIndex() const { return m_pIndex; }
    // The open panel's frame, or null.
    CSizableChildFrame* GetPanelFrame() const;

protected:
    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;

private:
    // The drive when it is there and on line; nothing is sent otherwise.
    ZelnaDrive* OnLineDrive() const;
    // "SVROF", told nothing.
    void SendDisable();

    ZelnaIndex* m_pIndex; // not owned
    // The drive enabled (an index or homing started) from the node, not disabled since.
    ZRStartedMotion m_Enabled;
};

#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <memory>

class MerrixAxis;
class PyrraStorage;
class ZRCancelDlg;
class ZRDevice;

// The "Tuning" node of a Merrix drive (its axis): the regulator gains and tuning set-ups, the start
// and stop of the drive's velocity and position tuning, and the "Autotuning" window, whose "Start
// Autotune" runs the drive's autotune behind a modeless cancel box.
class MerrixAxisNodeMgr : public ZRNodeMgr {
public:
    // The node's sub-menu: its position in the on-line menu resource.
    static constexpr int kMenuPosition = 7;
    static constexpr const char* kAutotuneAborted = "Autotuning aborted";

    MerrixAxisNodeMgr(MerrixAxis* axis, ZRTreeItem* item, ZRWorkspaceView* view);
    ~MerrixAxisNodeMgr() override;

    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
    // Stops a velocity or position tuning the program started and offers to stop one it did not; a
    // running autotune stops in any case.
    bool CanClose(CSizableChildFrame* frame) override;
    void DoCommand(unsigned int id) override;

    // Opens the "Autotuning" window, or brings the open one to the front.
    void OpenAutotuningWindow();
    // The autotune procedure of the window's "Start Autotune".
    void StartAutotune();
    bool IsAutotuning() const { return m_pRun != nullptr; }
    // The open "Autotuning" window's view and frame, or null.
    ZRPropertiesView* GetAutotuningView() const;
    CSizableChildFrame* GetAutotuningFrame() const;

    // The loop groups the drive node shows too.
    ZRPropertyGroup* GetVelocityLoopGroup() const { return m_pVelocityLoop; }
    ZRPropertyGroup* GetPositionLoopGroup() const { return m_pPositionLoop; }
    ZRPropertyGroup* GetCurrentLoopGroup() const { return m_pCurrentLoop.get(); }

    MerrixAxis* GetAxis() const { return m_pAxis; }

protected:
    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    std::unique_ptr<ZRPropertyGroup> BuildMonitorGroup() override;
    void BuildPropertyRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    ZRModelDoc* BuildPropsDoc() override;
    void DefaultAction() override;

private:
    // One autotune in progress. It outlives the node, so that a node that went during the run's
    // pumping is not touched again.
    struct Run {
        bool cancelled = false; // a window of the node closed meanwhile
        bool nodeGone = false;
    };

    void BuildGroups();
    bool IsOnLine() const;
    // Runs the regulator's service; whether the drive took it.
    bool RunRegulatorCommand(ZRObject* regulator, int32_t service);
    // The on-line drive's storage, which owns whether the drive may be moving; null off line.
    PyrraStorage* Storage() const;
    // A tuning runs until its stop: marked as it goes out, cleared once the drive took the stop.
    void StartTuning(ZRObject* regulator, int32_t start, int32_t stop);
    bool StopTuning(ZRObject* regulator, int32_t stop);
    // Steps after the start question, as the run's box is up: false when a service failed.
    static bool RunAutotune(MerrixAxis& axis, ZRDevice& device, ZRCancelDlg& box, const Run& run);
    void OnUpdateOnLine(platform::ui::CommandState& state);

    MerrixAxis* m_pAxis;
    // The monitor group: the autotune results.
    ZRPropertyGroup m_Autotuning;
    std::unique_ptr<ZRPropertyGroup> m_pCurrentLoop;
    // Sub-groups of the node's status group.
    ZRPropertyGroup* m_pVelocityLoop = nullptr;
    ZRPropertyGroup* m_pPositionLoop = nullptr;
    std::shared_ptr<Run> m_pRun;
};

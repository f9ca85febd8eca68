#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <cstdint>
#include <memory>

class ZRProgram;

// The node of one program: below a drive's programs folder it runs, stops and kills the program
// and animates its image while it runs; below a project it is the built program.
class ZRProgramNodeMgr : public ZRNodeMgr {
public:
    // The node's sub-menu: its position in the on-line menu resource.
    static constexpr int kMenuPosition = 14;
    // Timer ticks between two reads of the state while the image animates.
    static constexpr uint16_t kTicksPerRead = 5;
    // Milliseconds between two state reads while a started program reports starting.
    static constexpr uint32_t kStartPollMs = 10;
    // State reads after which a program still starting is given up on (a drive may report
    // starting for good); a test may lower it.
    static int s_MaxStartReads;

    ZRProgramNodeMgr(ZRProgram* program, ZRTreeItem* item, ZRWorkspaceView* view);
    // Off the workspace timer first.
    ~ZRProgramNodeMgr() override;

    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
    // The properties window, titled with the program's path from its outermost ancestor.
    ZRModelDoc* BuildPropsDoc() override;
    void DefaultAction() override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;
    // Both keep the drive's power-up values in step with its programs.
    bool Cut() override;
    bool Delete() override;

    void OnRun();
    void OnStop();
    void OnKill();
    void OnCut();
    void OnDelete();
    // A project's built program is neither cut nor deleted through its node.
    bool InProject() const;

protected:
    const platform::ui::CommandTable* Commands() const override;

private:
    // The state read from the drive; false when the read failed.
    bool ReadState(int32_t& state);
    // After a run: waits while the program starts and tells how it ended.
    void WatchStart();
    void Tick();
    // The drive of an on-line program, else null.
    ZRObject* OnLineDrive() const;
    void SavePowerUpValues(ZRObject* drive);
    void LeaveTimer();

    ZRProgram* m_pProgram;
    uint16_t m_Counter = 0;
    bool m_bOnTimer = false;
};

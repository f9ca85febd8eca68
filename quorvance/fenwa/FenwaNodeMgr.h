#pragma once

#include "quorvance/shell/ZRStartedMotion.h"
#include "quorvance/stx/StxNodeMgr.h"

#include <memory>

class FenwaDrive;
class FenwaJog;
class QObject;

// The node of one Fenwa drive, on line or off line: its block nodes, its property, status and
// command rows, its monitor tree, the drive's menu commands, what may be pasted or dropped onto
// it, and its velocity control panel. While the panel is open on an on-line drive a jog thread
// (FenwaJog) sends "JOG" every 450 ms; closing the panel, or the node's cleanup, stops it with JOG0
// and "SVROF" and waits for it. A failure of the jog thread ends the jogging and is told here, on
// the user-interface thread.
class FenwaNodeMgr : public StxNodeMgr {
public:
    // The jog state: 0 stopped, 1 hold ("0"), 2 forward ("+"), 3 reverse ("-").
    enum JogState : int { JogStopped = 0, JogHold = 1, JogForward = 2, JogReverse = 3 };

    FenwaNodeMgr(FenwaDrive* drive, ZRTreeItem* item, ZRWorkspaceView* view);
    // Stops the jog thread.
    ~FenwaNodeMgr() override;

    void Cleanup() override;
    void DoCommand(unsigned int id) override;

    void OnResetToFactorySettings();
    // Runs the setup wizard on the drive, modally.
    void RunSetupWizard() override;
    // Factory settings ("ETC" "0C", whatever it answers), the values read again, "HWR", and the
    // time the drive takes to restart.
    static void FactoryReset(FenwaDrive& drive);
    FenwaDrive* GetDrive() const { return m_pDrive; }
    int GetJogState() const;
    bool IsJogging() const;

protected:
    const platform::ui::CommandTable* Commands() const override;
    void RegisterDriveMenu() override;
    ZRObject* GetMonitorObject() const override;
    std::vector<CommandRowSpec> PanelRows() const override;
    std::vector<unsigned> PanelStops() const override;
    // On line the panel jogs through its thread until it closes.
    void OnPanelOpened() override;
    void OnPanelClosing() override;

private:
    void SetJogState(int state);
    void StartJog();
    // Ends the jogging and waits for the thread; with report, tells the user what failed.
    // True when the jog ended on the lost link.
    bool StopJog(bool report);
    void OnJogFailed();

    FenwaDrive* m_pDrive;
    int m_JogState = JogStopped;
    // The last jog the drive took, when its thread ended, was forward or reverse: the motor may still
    // run, and a lost drive's panel says on its close that its stop was not sent.
    ZRStartedMotion m_Jogged;
    std::unique_ptr<FenwaJog> m_pJog;
    // Where the jog thread's failure is posted; it lives on the user-interface thread.
    std::unique_ptr<QObject> m_pPost;
};

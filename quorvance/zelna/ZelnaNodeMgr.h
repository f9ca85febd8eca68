#pragma once

#include "quorvance/stx/StxNodeMgr.h"

#include <memory>

class ZelnaDrive;

// The node of one Zelna drive, on line or off line: the STX drive node with the
// Zelna blocks, rows and monitor tree. Its velocity control panel has no
// thread: each press and release of a panel button sets the jog state and sends
// its one drive command at once, on the user-interface thread.
class ZelnaNodeMgr : public StxNodeMgr {
public:
    // 0 disabled ("SVROF"), 1 hold (JOG0), 2 forward (JOG+), 3 reverse (JOG-), 4
    // test run ("ETC" "13").
    enum JogState : int { JogDisabled = 0, JogHold = 1, JogForward = 2, JogReverse = 3, JogTestRun = 4 };

    ZelnaNodeMgr(ZelnaDrive* drive, ZRTreeItem* item, ZRWorkspaceView* view);

    // The command rows act on press and release (phase 0 and 1) only.
    void DoCommand(unsigned int id) override;
    void DoCommand2(unsigned int id, unsigned int phase) override;

    void OnResetToFactorySettings();
    // Factory settings ("ETC" "12"); only when the drive took them: the values
    // read again, "ETC16" and the time the drive takes to restart.
    static void FactoryReset(ZelnaDrive& drive);

    // The setup wizard, modal; offered when the drive connects.
    void RunSetupWizard() override;

    ZelnaDrive* GetDrive() const { return m_pDrive; }
    int GetJogState() const { return m_JogState; }

protected:
    const platform::ui::CommandTable* Commands() const override;
    void RegisterDriveMenu() override;
    ZRObject* GetMonitorObject() const override;
    std::vector<CommandRowSpec> PanelRows() const override;
    std::vector<unsigned> PanelStops() const override;
    std::vector<unsigned> PanelHolds() const override;
    // The panel's Jog Disable, kept while the line is busy, writes "SVROF" at once.
    void OnPanelOpened() override;
    // JOG0 when the drive is enabled, then "SVROF"; nothing off line.
    void OnPanelClosing() override;
    ZRAttribute* GroupMember(ZRObject* drive, const char* name) const override;

private:
    bool IsDriveEnabled() const;
    void SetJogState(int state);
    // The start of a held jog (forward or reverse), its stop JOG0; asked is the storage's question
    // count when the press began (StxStorage::HoldStart), hold the hold that pressed it
    // (Hold::Current, 0 for none): the start goes out only while that hold lasts.
    void StartHold(int state, unsigned asked, unsigned long hold);
    // A stop of the panel (the state it sets): sent, or, when the drive was lost, told by its caption.
    void StopJog(int state, const char* caption);
    // Sends the state's one command; nothing off line.
    void JogStep();
    void OnJogForward();
    void OnJogReverse();
    void OnSaveParameters();
    void OnResetDrive();

    ZelnaDrive* m_pDrive;
    int m_JogState = JogDisabled;
};

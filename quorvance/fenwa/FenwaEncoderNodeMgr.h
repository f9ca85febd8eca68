#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <list>
#include <memory>

class FenwaEncoder;
class ZRGridRow;

// The "Encoders" node of a Fenwa drive: the encoder settings in its property window, the absolute
// encoder reset, and (with the "Blob" start switch) the "Program Encoder" window whose "Start"
// writes a ".tef" file into the motor encoder.
class FenwaEncoderNodeMgr : public ZRNodeMgr {
public:
    FenwaEncoderNodeMgr(FenwaEncoder* encoder, ZRTreeItem* item, ZRWorkspaceView* view);
    // The family's maker for the block's type id; null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
    void DoCommand(unsigned int id) override;

    void OnAbsoluteEncoderReset();
    // Opens the "Program Encoder" window, or brings the open one forward.
    void OnProgramEncoder();
    // "Start" of that window: checks the drive and the file choice, asks, then programs.
    void OnStartProgramming();

    FenwaEncoder* GetEncoder() const { return m_pEncoder; }
    ZRPropertyGroup& GetProperties() { return m_Properties; }
    ZRPropertyGroup& GetProgramSettings() { return m_ProgramSettings; }
    ZRPropertyGroup& GetProgramStatus() { return m_ProgramStatus; }

protected:
    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    ZRModelDoc* BuildPropsDoc() override;
    void DefaultAction() override;

private:
    void OnUpdateAbsoluteEncoderReset(platform::ui::CommandState& state);
    void OnUpdateProgramEncoder(platform::ui::CommandState& state);
    bool IsOnLine() const;

    FenwaEncoder* m_pEncoder; // not owned
    // The "Program Encoder" window's settings and its status.
    ZRPropertyGroup m_ProgramSettings;
    ZRPropertyGroup m_ProgramStatus;
};

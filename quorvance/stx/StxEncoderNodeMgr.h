#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <list>
#include <memory>

class StxEncoder;
class ZRGridRow;

// The "Encoders" node of an STX drive: the encoder settings in its property window, the absolute
// encoder reset, and (with the "Blob" start switch) the "Program Encoder" window whose "Start"
// writes a ".tef" file into the motor encoder. A family gives its menu, ids and help topics.
class StxEncoderNodeMgr : public ZRNodeMgr {
public:
    struct Shape {
        unsigned menuId;
        int menuPosition;
        bool menuHasProgram; // "Program Encoder..." in the pop-up too
        unsigned resetCommand;
        unsigned saveCommand;
        unsigned short icon;
        unsigned long helpTopic;
        unsigned long propsHelpTopic;
        unsigned long programHelpTopic;
    };

    ~StxEncoderNodeMgr() override;

    void Initialize() override;
    void DoCommand(unsigned int id) override;

    void OnAbsoluteEncoderReset();
    // Opens the "Program Encoder" window, or brings the open one forward.
    void OnProgramEncoder();
    // "Start" of that window: checks the drive and the file choice, asks, then programs.
    void OnStartProgramming();

    StxEncoder* GetEncoder() const { return m_pEncoder; }
    ZRPropertyGroup& GetProperties() { return m_Properties; }
    ZRPropertyGroup& GetProgramSettings() { return m_ProgramSettings; }
    ZRPropertyGroup& GetProgramStatus() { return m_ProgramStatus; }

protected:
    StxEncoderNodeMgr(StxEncoder* encoder, ZRTreeItem* item, ZRWorkspaceView* view, const Shape& shape);

    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    ZRModelDoc* BuildPropsDoc() override;
    void DefaultAction() override;

private:
    void OnUpdateAbsoluteEncoderReset(platform::ui::CommandState& state);
    void OnUpdateProgramEncoder(platform::ui::CommandState& state);
    bool IsOnLine() const;
    void SaveParameters();

    StxEncoder* m_pEncoder; // not owned
    const Shape& m_Shape;
    std::unique_ptr<platform::ui::CommandTable> m_pCommands;
    // The "Program Encoder" window's settings and its status.
    ZRPropertyGroup m_ProgramSettings;
    ZRPropertyGroup m_ProgramStatus;
};

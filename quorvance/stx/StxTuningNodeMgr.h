#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <initializer_list>
#include <span>
#include <utility>

class StxTuning;

// The "Tuning" node both STX families share: the gains in its property sheet, the loop values in
// its status pane, autotuning on line and the gain copies. The family gives its menu, help topics,
// groups, command rows and the commands themselves.
class StxTuningNodeMgr : public ZRNodeMgr {
public:
    // A command of the node's "Tuning" pop-up.
    struct MenuCommand {
        unsigned id;
        const char* text;
    };
    struct Setup {
        unsigned menu;
        int menuPosition;
        unsigned long helpTopic;
        unsigned long propsHelpTopic;
        std::span<const MenuCommand> menuCommands;
    };
    StxTuningNodeMgr(StxTuning* tuning, ZRTreeItem* item, ZRWorkspaceView* view, const Setup& setup);
    ~StxTuningNodeMgr() override;

    void Initialize() override;

protected:
    ZRModelDoc* BuildPropsDoc() override;
    void DefaultAction() override;

    // The family's property groups; the loop groups follow.
    virtual void AddPropertyGroups() = 0;
    // Runs the family's autotune command with its error display.
    virtual void RunAutotune() = 0;

    // Off line: says so. On line: asks first (the motor moves even with the drive disabled).
    void OnStartAutotuning();
    void OnUpdateStartAutotuning(platform::ui::CommandState& state);
    void OnUpdateAlwaysEnabled(platform::ui::CommandState& state);
    bool IsOnLine() const;
    // A sub-group of the property group that starts collapsed.
    ZRPropertyGroup& AddGroup(const char* name, std::initializer_list<ZRAttribute*> members);

private:
    StxTuning* m_pTuning;
    Setup m_Setup;
};

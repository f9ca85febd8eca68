#pragma once

#include "kitbase/ui/ZRNodeMgr.h"
#include "quorvance/shell/ZRStartedMotion.h"

#include <cstdint>
#include <initializer_list>
#include <list>
#include <memory>
#include <span>

class MerrixBlock;
class PyrraStorage;

namespace merrix {

// What a command of a motion node does to the motion the node started.
enum class MotionEffect { None, Starts, Ends };

// One command of a motion node: its id, the caption of its command row (null: no row), the service it
// runs and a second one that runs only when the first succeeded (0: none).
struct MotionCommand {
    unsigned id;
    const char* caption;
    int32_t service;
    int32_t then = 0;
    MotionEffect effect = MotionEffect::None;
};

// How a motion node is set up: its name (its groups' and its window title's), icon, sub-menu, help
// topics, commands, and the service that ends what it started.
struct MotionNodeSetup {
    const char* name;
    unsigned short icon;
    int subMenu;
    unsigned long helpTopic;
    unsigned long propsHelpTopic;
    std::span<const MotionCommand> commands;
    int32_t stopService;
};

} // namespace merrix

// The node of a Merrix block that moves the motor (the jog, the move, the gearing): its property,
// status and command pages and its "Commands" menu, enabled while the drive is on line. Motion the
// node started is stopped when its property window closes, however it closes, and when the node goes
// (the drive leaving the workspace, the program ending).
class MerrixMotionBlockNodeMgr : public ZRNodeMgr {
public:
    MerrixMotionBlockNodeMgr(MerrixBlock* block, ZRTreeItem* item, ZRWorkspaceView* view,
                             const merrix::MotionNodeSetup& setup);
    ~MerrixMotionBlockNodeMgr() override;

    bool CanClose(CSizableChildFrame* frame) override;
    void Cleanup() override;
    // Runs the command's services, each with its errors shown; other ids do nothing.
    void DoCommand(unsigned int id) override;

    MerrixBlock* GetBlock() const { return m_pBlock; }
    // Whether motion this node started has not been ended by it since.
    bool HasStartedMotion() const { return m_Motion.IsStarted(); }

protected:
    // The setup's commands before the shared tail; each subclass keeps one table.
    static platform::ui::CommandTable MakeCommands(std::span<const merrix::MotionCommand> commands);

    // Title, menu, icon, help topics and the command page; the groups are named and left empty.
    void SetUp();
    // Adds the block's attributes of these ids to the group, in this order.
    void AddMembers(ZRPropertyGroup& group, std::initializer_list<int32_t> ids) const;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    ZRModelDoc* BuildPropsDoc() override;
    void DefaultAction() override;

private:
    // The block while it lives.
    MerrixBlock* Block() const { return GetModel() ? m_pBlock : nullptr; }
    // The on-line drive's storage, which owns whether the drive may be moving; null off line.
    PyrraStorage* Storage() const;
    void OnUpdateOnLine(platform::ui::CommandState& state);
    // Stops what the node started, once; nothing is sent to a drive that is not on line.
    void StopStarted();

    MerrixBlock* m_pBlock; // not owned
    const merrix::MotionNodeSetup& m_Setup;
    ZRStartedMotion m_Motion;
};

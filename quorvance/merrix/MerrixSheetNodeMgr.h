#pragma once

#include "kitbase/ui/ZRNodeMgr.h"
#include "platform/ui/Menu.h"

#include <vector>

// What the nodes of a Merrix drive's I/O, encoders, faults and DeviceNet share: a sub-menu of the
// on-line menu resource, a window title bound to the drive's name, icon and help topics, and the
// property window as default action.
class MerrixSheetNodeMgr : public ZRNodeMgr {
public:
    MerrixSheetNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view);

    // The drive the block hangs under, or null.
    ZRObject* GetDrive() const;
    bool IsOnLine() const;

protected:
    struct Shape {
        int subMenu;
        const char* menuText;
        const char* titleFormat; // filled with the drive's name
        unsigned short icon;     // 0: none of its own
        unsigned long helpTopic;
        unsigned long propsHelpTopic;
    };
    // Registers the sub-menu once (items after "Properties...") and sets the node up by the shape.
    void SetUp(const Shape& shape, std::vector<platform::ui::MenuItem> commands = {});

    const platform::ui::CommandTable* Commands() const override;
    ZRModelDoc* BuildPropsDoc() override;
    void DefaultAction() override;

    // An update rule: enabled while the drive is on line.
    void OnUpdateOnLine(platform::ui::CommandState& state);
};

#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <cstdint>
#include <span>

// The "Mode Configuration" node under an STX drive: a folder of the nodes of the operation-modes
// block's children, in the family's order. It has no menu, no property window and no commands.
class StxOperModeNodeMgr : public ZRNodeMgr {
public:
    struct Child {
        int32_t type;
        const char* text;
        int image;
    };

    void Initialize() override;

protected:
    StxOperModeNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view,
                       std::span<const Child> children, unsigned long helpTopic);

    const platform::ui::CommandTable* Commands() const override;
    void Report(std::string& text) override;

private:
    void AddChildNode(ZRObject* block, const char* text, int image);

    std::span<const Child> m_Children;
    unsigned long m_HelpTopic;
};

#pragma once

#include "quorvance/stx/StxBlockNodeMgr.h"

#include <memory>

// A node of a Zelna block: its pop-up of the Zelna node menu ("Properties..."), its titled property
// window with the block's properties and statuses, and "Save Parameters" where the block has it.
// The preset and the blocks without a node of their own yet get this one, by their type.
class ZelnaBlockNodeMgr : public StxBlockNodeMgr {
public:
    // What a block's node shows.
    struct Kind {
        int32_t type;
        unsigned menuId;
        const char* label;
        int position;
        const char* popup;
        const char* titleFormat;
        unsigned short icon;
        unsigned long helpTopic;
        unsigned long propsHelpTopic;
        bool saves;
    };

    ZelnaBlockNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view, const Kind& kind);

    // The node of a block of a listed type, null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);
    // The kind of a block type, or null.
    static const Kind* KindOf(int32_t type);

    void Initialize() override;

    ZRPropertyGroup& GetProperties() { return m_Properties; }

protected:
    // The pop-up, title, icon and help topics of the node's kind; the pop-up is the kind's with
    // "Properties..." alone unless one is given.
    void SetUpKind(const platform::ui::MenuItem* popup = nullptr);
    const Kind& GetKind() const { return m_Kind; }

private:
    const Kind& m_Kind;
};

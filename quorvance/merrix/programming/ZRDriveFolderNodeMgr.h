#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <cstdint>

class ZRObject;

// A drive folder node holding one kind of element: Paste or a drop of an element adds it, of a whole
// folder of that kind overwrites this folder; an element that arrives in an on-line drive is kept
// across a power cycle.
class ZRDriveFolderNodeMgr : public ZRNodeMgr {
public:
    struct Kind {
        int32_t element;
        int32_t folder;
        const char* name; // the node's sheets and its report line
    };

    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;
    void DragCopy(ZRTreeItem* dragged) override;
    // Every element node goes through its own Delete first.
    void Reset() override;

    void OnPaste();
    bool CanPaste() const;

protected:
    ZRDriveFolderNodeMgr(ZRObject* folder, ZRTreeItem* item, ZRWorkspaceView* view, const Kind& kind);

    // The menu and help topic, the sheets' names and the items of the elements there are.
    void InitializeFolder(int menuPosition, int helpTopic);
    void Report(std::string& text) override;
    // Whether the object is an element or a folder of this node's kind.
    bool IsPastable(const ZRObject* object) const;
    // Items for the elements that have none yet; answers the last made.
    virtual ZRTreeItem* AddChildItems() = 0;

private:
    const Kind& m_Kind;
};

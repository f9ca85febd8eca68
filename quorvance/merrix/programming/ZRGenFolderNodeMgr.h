#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZRFile;

// The node of a drive's "Files" folder: a node per file in it, and files pasted, dropped or loaded
// from disk into it. A file of the same name is replaced only once the new bytes are stored.
class ZRGenFolderNodeMgr : public ZRNodeMgr {
public:
    // The node's sub-menu: its position in the on-line menu resource.
    static constexpr int kMenuPosition = 25;
    // The largest disk file "Add New" takes.
    static constexpr uint64_t kMaxAddedBytes = 400000;

    ZRGenFolderNodeMgr(ZRObject* folder, ZRTreeItem* item, ZRWorkspaceView* view);

    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);
    // Whether an object of the type may be pasted or dropped here.
    static bool TakesType(int32_t type);

    void Initialize() override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;
    void CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain, bool& copyWithCtrl) override;
    void DragCopy(ZRTreeItem* dragged) override;
    bool Paste() override;
    void DoReport(std::string& text) override;
    // A reset passed down the tree takes every child, with its object, off the drive.
    void Reset() override;

    void OnPaste();
    void OnUpdatePaste(platform::ui::CommandState& state);
    void OnAddNew();

protected:
    const platform::ui::CommandTable* Commands() const override;

private:
    ZRTreeItem* AddChildItems();
    // The source's bytes as a new file of the name, or in place of the namesake the user agreed to.
    bool CopyIn(const std::string& name, ZRObject* source, bool cancellable);
    // Stores the bytes as the existing file's: first under a free name beside it, then swapped in,
    // so a failed write leaves the old file whole.
    bool ReplaceContents(ZRFile& old, const std::vector<uint8_t>& bytes);
    // A name no file of the folder has, from the stem and extension.
    std::string FreeName(const char* stem, const char* extension) const;
    ZRFile* Namesake(const std::string& name, ZRTreeItem** item = nullptr) const;
};

#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

class ZRFile;

// The node of a file in a drive's "Files" folder: cut, copy, delete, and export of its bytes to disk.
class ZRGenFileNodeMgr : public ZRNodeMgr {
public:
    // The node's sub-menu: its position in the on-line menu resource.
    static constexpr int kMenuPosition = 26;

    ZRGenFileNodeMgr(ZRFile* file, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;

    void OnCopy();
    void OnCut();
    void OnDelete();
    // Reads the file afresh from the drive and writes its bytes to a disk file the user picks.
    void OnExport();

protected:
    const platform::ui::CommandTable* Commands() const override;

private:
    ZRFile* m_pFile;
};

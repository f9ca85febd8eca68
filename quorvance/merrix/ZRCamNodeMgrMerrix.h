#pragma once

#include "kitbase/ui/ZRNodeMgr.h"
#include "quorvance/shell/ZRStartedMotion.h"

#include <memory>
#include <string>

class PyrraStorage;
class ZRCamMerrix;
class ZRCommand;

// The node of the drive's cam object: one item per cam file, a new table, ".cam" and CSV imports,
// paste and drop of cam files and whole cam objects, enabling and disabling the cam, and loading
// and unloading through the cam table. A cam the node enabled is disabled when its property window
// closes, however it closes, and when the node goes.
class ZRCamNodeMgrMerrix : public ZRNodeMgr {
public:
    // The node's sub-menu: its position in the on-line menu resource.
    static constexpr int kMenuPosition = 10;
    // Larger ".cam" files are refused.
    static constexpr uint64_t kMaxCamFileBytes = 400000;

    ZRCamNodeMgrMerrix(ZRCamMerrix* cam, ZRTreeItem* item, ZRWorkspaceView* view);
    ~ZRCamNodeMgrMerrix() override;

    // The node of a cam object; null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    bool CanClose(CSizableChildFrame* frame) override;
    void Cleanup() override;
    void Initialize() override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;
    void CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain, bool& copyWithCtrl) override;
    void DoCommand(unsigned int id) override;
    void DragCopy(ZRTreeItem* dragged) override;
    // Names with an extension keep it: the counter goes before the dot.
    void MakeUnique(std::string& name, int32_t typeId, int maxLength) override;
    // Every cam file node goes through its own Delete, asking nothing.
    void Reset() override;

    void OnInsertTable();
    void OnImportCamFile();
    void OnImportCsvFile();
    // The imports from these files, without the file dialog.
    void ImportCamFile(const std::string& path);
    void ImportCsvFile(const std::string& path);
    void OnPaste();
    bool CanPaste() const;
    bool IsOnLine() const;
    // Whether the cam this node enabled has not been disabled by it since.
    bool HasEnabledCam() const { return m_Enabled.IsStarted(); }

protected:
    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    ZRModelDoc* BuildPropsDoc() override;
    void DefaultAction() override;

private:
    void BuildGroups();
    bool RunCommand(ZRCommand* command);
    // The on-line drive's storage, which owns whether the drive may be moving; null off line.
    PyrraStorage* Storage() const;
    // Disables the cam this node enabled, once.
    void DisableEnabled();
    // Items for the cam files that have none yet; answers the last made.
    ZRTreeItem* AddChildItems();
    // "Table.cam", unique among the cam files.
    std::string NewTableName(int maxLength);

    ZRCamMerrix* m_pCam;
    ZRStartedMotion m_Enabled;
};

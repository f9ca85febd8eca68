#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <cstdint>
#include <memory>
#include <string>

class ZRFile;
class ZRProject;

// The node of a program project: its sources, headers and built program as child items, new source
// and header files with unique names, dropped files copied in, the project's settings in a property
// view, and Build while the project lies in the open project.
class ZRProjectNodeMgr : public ZRNodeMgr {
public:
    // The node's sub-menu: its position in the on-line menu resource.
    static constexpr int kMenuPosition = 20;

    ZRProjectNodeMgr(ZRProject* project, ZRTreeItem* item, ZRWorkspaceView* view);
    // Clears the latest-built reference when it names this node.
    ~ZRProjectNodeMgr() override;

    // The node of a project, null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;
    void CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain, bool& copyWithCtrl) override;
    void DragCopy(ZRTreeItem* dragged) override;
    bool CanEditLabel() override { return true; }
    bool CanImport(int32_t typeId) override;
    // Numbers go between the base and the extension ("Source1.c").
    void MakeUnique(std::string& name, int32_t typeId, int maxLength) override;

    void OnBuild();
    void OnUpdateBuild(platform::ui::CommandState& state);
    void OnCopy();
    void OnCut();
    void OnDelete();
    void OnPaste();
    void OnUpdatePaste(platform::ui::CommandState& state);
    void OnExport();
    void OnImport();
    void OnNewSourceFile();
    void OnNewHeaderFile();

    // The project's source or header of that name; null when it has none.
    ZRFile* FindFile(const std::string& name) const;
    // Whether Build may run: the node lies below the off-line root's item.
    bool IsBelowOffLineRoot() const;

    ZRProject* GetProject() const { return m_pProject; }
    // The node of the latest build, for the Output window's lines; null when none.
    static ZRProjectNodeMgr* GetLatestBuilt() { return s_pLatestBuilt; }
    static void SetLatestBuilt(ZRProjectNodeMgr* node) { s_pLatestBuilt = node; }

protected:
    const platform::ui::CommandTable* Commands() const override;
    ZRModelDoc* BuildPropsDoc() override;
    void DefaultAction() override;

private:
    // Items for the children that have none yet; answers the last made.
    ZRTreeItem* AddChildItems();
    void NewFile(int32_t type, const std::string& stem);

    ZRProject* m_pProject;
    static ZRProjectNodeMgr* s_pLatestBuilt;
};

#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <memory>
#include <string>

class ZRFile;
class ZREditFrame;

// The node of a project's source or header file: "Edit..." (and a double click) opens it in the
// program editor, Build runs the project's build, and closing its windows asks about unsaved edits.
class ZRFileNodeMgr : public ZRNodeMgr {
public:
    // The node's sub-menu: its position in the on-line menu resource.
    static constexpr int kMenuPosition = 21;

    ZRFileNodeMgr(ZRFile* file, ZRTreeItem* item, ZRWorkspaceView* view);
    // The editor closes with the node, without asking, unless the whole tree is closing.
    ~ZRFileNodeMgr() override;

    // The node of a source or header file, null for any other object.
    static std::unique_ptr<ZRNodeMgr> Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);

    void Initialize() override;
    bool CloseWindows() override;
    bool IsWindowOpen() override;
    bool DoSave() override;
    // The editor's question about unsaved edits, the editor left open.
    bool SaveModifiedWindows() override;
    // A source file's name gets ".c", a header's ".h" unless it has it; other files refuse.
    bool EditName(std::string& name) override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    // Opens the editor, or brings it to the front.
    void OnEdit();
    bool CanEdit() const;
    // The editor at the line (from 1).
    void GoToLine(int line);
    void OnBuild();
    // Whether the parent node shows a project.
    bool CanBuild() const;
    void OnCut();
    void OnDelete();
    // Renames the file through a name dialog, asking again while a sibling has the new name.
    void OnProperties();
    void UpdateEditorTitle();
    ZREditFrame* GetEditor() const;

protected:
    const platform::ui::CommandTable* Commands() const override;
    void DefaultAction() override;

private:
    ZRFile* m_pFile;
};

#pragma once

#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRNodeMgr.h"

#include <QPointer>

#include <memory>
#include <string>

class ZRCamFile;
class ZRStringAttribute;

// The node of one cam file under the drive's cam node: a double click opens the cam editor; the
// file is exported to the PC disk, loaded into the drive's cam memory, copied, cut, deleted and
// renamed, its unsaved edits saved or dropped on the way.
class ZRCamFileNodeMgr : public ZRNodeMgr {
public:
    // The node's sub-menu: its position in the on-line menu resource.
    static constexpr int kMenuPosition = 29;

    ZRCamFileNodeMgr(ZRCamFile* file, ZRTreeItem* item, ZRWorkspaceView* view);
    // Stops observing the names; the editor goes with the node without a question.
    ~ZRCamFileNodeMgr() override;

    void Initialize() override;
    // Asks about unsaved edits first: a Yes whose save failed keeps the editor, and the caller stops.
    bool CloseWindows() override;
    // The user's close of the editor asks about its edits; a Yes whose save failed keeps it open.
    bool CanClose(CSizableChildFrame* frame) override;
    bool IsWindowOpen() override;
    // The editor's question about unsaved edits, the editor left open.
    bool SaveModifiedWindows() override;
    // A label without the "cam" extension gets ".cam".
    bool EditName(std::string& name) override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    void OnExport();
    // Export to this path without the file dialog (null: ask).
    void ExportTo(const char* path);
    void OnLoadInMemory();
    bool CanLoadInMemory() const;
    void OnDelete();
    void OnCopy();
    void OnCut();

    ZRCamFile* GetCamFile() const { return m_pFile; }
    CSizableChildFrame* GetEditorFrame() const { return m_pFrame.data(); }

protected:
    const platform::ui::CommandTable* Commands() const override;
    // Opens the cam editor, or brings the open one up.
    void DefaultAction() override;

private:
    // Builds the contents from the table and stores them; false when the table could not be written
    // or the storage did not take it.
    bool SaveTable();
    // Asks whether to save the editor's unsaved edits: Yes saves them, No (or no question, while
    // s_AskToSave is false) drops them. False only when a Yes could not save: the edits stay, and the
    // editor with them unless the close is forced (the node or the editor going whatever the answer),
    // whose failed save says the edits are not saved.
    bool SettleEdits(bool forced);
    // A table the reader refused is copied byte for byte; the user hears once why it is not shown.
    void TellRefusal();
    void UpdateTitle();
    void ForgetEditor();
    void ForgetDriveName();

    ZRCamFile* m_pFile;
    ZRStringAttribute* m_pDriveName = nullptr;
    QPointer<CSizableChildFrame> m_pFrame;
    platform::core::Subject* m_pView = nullptr;
    // The open editor's edits have been asked about on its way out.
    bool m_bSettled = false;
};

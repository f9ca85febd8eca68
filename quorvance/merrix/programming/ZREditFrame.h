#pragma once

#include "kitbase/ui/CSizableChildFrame.h"

#include <memory>
#include <vector>

class QSplitter;
class ZREditDoc;
class ZREditView;
class ZRFile;
class ZRNodeMgr;

// The program editor's window: it owns the document and shows it in up to 2 x 2 panes that share
// one text. Closing it with unsaved edits asks first; a refusal or a failed save keeps it open.
class ZREditFrame : public CSizableChildFrame {
public:
    static constexpr int kMaxPanes = 2;
    static constexpr int kMinPaneSize = 10;

    ZREditFrame(QWidget* parent = nullptr);
    ~ZREditFrame() override;

    // A new editor of the disk file, or null (shown) when it cannot be read. The file object (not
    // owned) takes every save back.
    static ZREditFrame* Open(const std::string& path, ZRFile* file);

    ZREditDoc* GetDocument() const { return m_pDocument.get(); }
    // The first pane, which holds the text.
    ZREditView* GetView() const { return m_Panes.front(); }
    ZREditView* GetActiveEditView() const;
    const std::vector<ZREditView*>& GetPanes() const { return m_Panes; }

    // Binds the frame and its panes to the file's node (the node's commands and Locate).
    void SetNodeMgr(ZRNodeMgr* node);
    void SetHelpTopic(unsigned long topic);
    // Rows and columns of panes, 1 or 2 each.
    void Split(int rows, int columns);
    int PaneRows() const { return m_Rows; }
    int PaneColumns() const { return m_Columns; }

    const platform::ui::CommandTable* Commands() const override;

protected:
    bool CanClose() override;

private:
    ZREditView* MakePane();

    std::unique_ptr<ZREditDoc> m_pDocument;
    std::vector<ZREditView*> m_Panes;
    QSplitter* m_pRows = nullptr;
    int m_Rows = 1;
    int m_Columns = 1;
};

#pragma once

#include "kitbase/model/ZRMvcModel.h"
#include "platform/ui/SourceEditor.h"
#include "platform/ui/View.h"

#include <string>

class QTimer;
class ZREditDoc;
class ZRNodeMgr;

// A pane of the program editor. Its file node observes it (the view says Destroying before it
// goes). It keeps the line-number margin in step with the setting all program editors share, shows
// the caret's line and column in the main window's status pane and runs the editor's commands: save,
// print, find and replace, go to line, the corresponding bracket, build and help.
class ZREditView : public platform::ui::SourceEditor, public platform::ui::View, public ZRMvcModel {
public:
    // Find and replace: the controls keep the classic ids of the common find dialog.
    enum : int {
        IDD_FIND = 1540,
        IDD_REPLACE = 1541,
        IDC_FIND_WHAT = 1152,
        IDC_REPLACE_WITH = 1153,
        IDC_WHOLE_WORD = 1040,
        IDC_MATCH_CASE = 1041,
        IDC_REPLACE = 1024,
        IDC_REPLACE_ALL = 1025,
    };

    // The document (not owned) lives as long as the frame.
    explicit ZREditView(ZREditDoc* document, QWidget* parent = nullptr);
    ~ZREditView() override;

    ZREditDoc* GetDocument() const { return m_pDocument; }
    // The file's node, or null for an editor bound to none.
    void SetNodeMgr(ZRNodeMgr* node) { m_pNodeMgr = node; }
    ZRNodeMgr* GetNodeMgr() const { return m_pNodeMgr; }
    void SetHelpTopic(unsigned long topic) { m_HelpTopic = topic; }
    unsigned long GetHelpTopic() const { return m_HelpTopic; }

    // The setting shared by all program editors, kept between runs by the application.
    static bool GetShowLineNumbers();
    static void SetShowLineNumbers(bool show);
    // Toggles the shared setting and this pane's margin; the other panes follow on their upkeep.
    void OnToggleLineNumbers();
    // The margin follows the shared setting and the line count (every 2 seconds).
    void OnMarginUpkeep();

    // Asks for a line number until it is one, or Cancel.
    void OnGoToLine();
    void OnFindReplace(bool replace);
    void OnFindNext();
    // Print and print direct print, print preview previews: through the print page when the
    // program has its print view, else by the editor itself.
    void OnPrint(unsigned id);
    // Whether the file's node lies in a project, whose build the editor may run.
    bool CanBuild() const;
    void OnBuild();
    // The caret's text in the main window's line pane.
    void UpdateLinePane();

    const platform::ui::CommandTable* Commands() const override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ZREditDoc* m_pDocument;
    ZRNodeMgr* m_pNodeMgr = nullptr;
    unsigned long m_HelpTopic = 0;
    QTimer* m_pTimer;
    std::string m_LastFind;
    bool m_bMatchCase = false;
    bool m_bWholeWord = false;
};

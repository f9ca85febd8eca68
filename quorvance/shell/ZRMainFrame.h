#pragma once

#include "platform/ui/MainWindow.h"

#include <QColor>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractItemView;
class QLabel;
class QTabBar;
class QMenu;
class QTimer;
class QToolBar;
class ZREyeView;
namespace platform::ui {
class ChildFrame;
class DockBar;
struct MenuItem;
} // namespace platform::ui

// The program's main window: the menus, the four tool bars, the status bar with the activity
// indicator, the docked motion-library bar and the document area in workbook form, whose tabs show
// on-line windows in green. Closing it asks to save the project and keeps the bar layout and the
// window placement in the settings.
class ZRMainFrame : public platform::ui::MainWindow {
public:
    static constexpr const char* kBarStateSection = "Toolbar03";

    // A frame after its creation steps, or null when they failed.
    static std::unique_ptr<ZRMainFrame> Create();

    explicit ZRMainFrame(QWidget* parent = nullptr);
    ~ZRMainFrame() override;

    // Menus, tool bars, status bar and indicator, motion-library bar, the saved bar layout and
    // workbook mode; -1 when a part cannot be made.
    int OnCreate();
    // The closing steps: the project's windows, the save question, the bar layout and the window
    // placement. False keeps the frame open.
    bool OnClose();
    // The session manager asks for the program's data, before the session ends or at a checkpoint:
    // the close's questions about unsaved edits, the project and the drives whose software enable is
    // active, with nothing closed, stopped or disabled; a later Quit of the session manager's closes
    // without asking them again and acts on the answers (QuitAsAgreed). False: the user keeps the
    // session.
    bool CommitSession();

    // The layout of the bars under "Toolbar03" in the user settings; the motion library bar starts
    // hidden whatever it says.
    void LoadToolbarState();
    void SaveToolbarState();
    // Button and shortcut states follow the command chain on idle; the tabs get their colours.
    void UpdateCommandStates() override;
    // Program > Stop and Kill act on the node selected in the workspace tree: one given while the
    // line is busy acts on the node selected when it was given, or the Output window says it was
    // not sent (platform::ui::StopActsOnCurrentRow).
    void StopsActOnWorkspace(QAbstractItemView* workspace);

protected:
    // The node selected in the tree takes the Commands menu back.
    void OnLastFrameClosed() override;

public:
    void OnShowWorkspace();
    void OnCustomize();
    void OnToolbars();
    void OnWorkbookMode();
    void OnMotionLibrary();
    // The user showed or hid the motion library bar: the choice is kept for later runs, unless the
    // one-shot flag says the program did it.
    void OnMotionBarShown(bool show);
    bool IsMotionBarHiddenByUser() const { return m_bMotionHiddenByUser; }

    QToolBar* GetToolBar(int barId) const;
    std::vector<QToolBar*> GetToolBars() const;
    ZREyeView* GetEye() const { return m_pEye; }
    platform::ui::DockBar* GetMotionBar() const { return m_pMotionBar; }
    // The program editor writes its line and column here and enables it.
    QLabel* GetLinePane() const { return m_pLinePane; }
    bool IsWorkbookModeOn() const { return m_bWorkbookMode; }

    // The tab colour of a child frame: green for a window of an on-line drive, else the button face.
    static QColor TabColour(platform::ui::ChildFrame* frame);
    // The menu bar's table.
    static const std::vector<platform::ui::MenuItem>& MainMenu();

protected:
    const platform::ui::CommandTable* Commands() const override;
    bool CanClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TabStyle;

    void CreateMenus();
    // The families' keys that run a command directly (ZRShortcutEntry).
    void AddFamilyShortcuts();
    void CreateToolBars();
    bool CreateStatusBar();
    bool CreateMotionBar();
    // Marks the actions of the commands that stop motion (platform::ui::MarkStopControl).
    void MarkStopCommands();
    // The application's Quit after the user agreed to the session's end and did nothing on the
    // program since: the frame closes without asking to save again. False when no end stands agreed
    // or a window keeps the program.
    bool QuitAsAgreed();
    // CommitSession's questions: each window's about its unsaved edits, then the project's.
    bool AskToSaveAll();
    // What the user answered for the session's end.
    struct SessionEnd {
        // The project as it stood then (ProjectStamp).
        uint64_t stamp = 0;
        // The nodes of the software-enabled drives the user wants disabled.
        std::vector<int> disable;
    };
    // OnClose's steps; with `answered` the user has answered already, and nothing asks.
    bool CloseSteps(const SessionEnd* answered);
    // The open project's ContentStamp; 0 when none is open.
    static uint64_t ProjectStamp();
    // The document area's tab bar gets the tab colours.
    void StyleTabs();
    // Help on the item of an open menu (F1 while the menu is tracked).

    std::vector<QToolBar*> m_ToolBars;
    QLabel* m_pLinePane = nullptr;
    platform::ui::DockBar* m_pMotionBar = nullptr;
    bool m_bMotionHiddenByUser = false;
    ZREyeView* m_pEye = nullptr;
    bool m_bWorkbookMode = true;
    // The answers for the session's data, until the user acts on the program again; its Quit is
    // still to come. An end called off or a checkpoint also leaves them: what the user works on
    // after, or the project changing, ends them.
    std::optional<SessionEnd> m_SessionEndAgreed;
    // The document area makes a new tab bar each time it turns to tabs.
    QPointer<QTabBar> m_pStyledTabs;
    std::unique_ptr<TabStyle> m_pTabStyle;
};

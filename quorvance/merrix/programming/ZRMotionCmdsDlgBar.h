#pragma once

#include "quorvance/merrix/programming/ZRMotionCmds.h"

#include <QWidget>

#include <string>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;
class ZREditFrame;

// The motion library bar's content: a group box, the group's commands, the selected command's help
// and "Paste", which puts the command's text into the active program editor.
class ZRMotionCmdsDlgBar : public QWidget {
public:
    enum : int {
        IDD = 302,
        IDC_GROUP = 1078,
        IDC_COMMANDS = 1079,
        IDC_PASTE = 1080,
        IDC_HELP = 1081,
        IDC_LABEL = 1082
    };

    explicit ZRMotionCmdsDlgBar(QWidget* parent = nullptr);
    ~ZRMotionCmdsDlgBar() override;

    // Reads "MotionCmds.dat" of the install directory; its messages are shown. Once per run.
    void LoadMotionCmds();
    void LoadMotionCmds(const std::string& path);
    // Fills the group box and shows the first group.
    void OnInitDialog();
    void OnSelEndOkGroup();
    void OnSelChangeCommand();
    // Into the active program editor; nothing without a selected command or without one.
    void OnPaste();
    // Into the frame's active pane: the selection is replaced, else the text goes in at the caret.
    bool Paste(ZREditFrame* frame);

    const ZRMotionCmdGroups& GetGroups() const { return m_Groups; }
    const std::string& GetHelp() const { return m_Help; }
    QComboBox* GroupBox() const { return m_pGroupBox; }
    QListWidget* CommandList() const { return m_pCommandList; }
    QPushButton* PasteButton() const { return m_pPasteButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const ZRMotionCmd* SelectedCommand() const;

    ZRMotionCmdGroups m_Groups;
    QLabel* m_pLabel;
    QPushButton* m_pPasteButton;
    QComboBox* m_pGroupBox;
    std::string m_Help;
    QTextEdit* m_pHelpBox;
    QListWidget* m_pCommandList;
};

/*
 * Asks at start-up which project file to use and leaves the answer in m_Choice. The caller sets
 * m_LastFile before the dialog is shown, because OnInitDialog derives the state of the first radio
 * button from it.
 */
#include "quorvance/shell/ZRInitFileDlg.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Text.h"
#include "platform/ui/HelpRequest.h"
#include "quorvance/shell/QuorvanceIds.h"

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::ui::ControlSpec;

// The radio buttons must stay in the order of OpenLast, OpenExisting and CreateNew, because
// m_Choice is an index into them.
ZRInitFileDlg::ZRInitFileDlg(QWidget* parent)
    : platform::ui::Dialog(IDD, "Quorvance",
                           {ControlSpec::Static(IDC_EXPLANATION, {}),
                            ControlSpec::Radio(IDC_OPEN_LAST, "Open the last file opened"),
                            ControlSpec::Radio(IDC_OPEN_EXISTING, "Open existing file..."),
                            ControlSpec::Radio(IDC_CREATE_NEW, "Create new file"),
                            ControlSpec::DefaultButton(IDOK, "OK"), ControlSpec::Button(IDCANCEL, "Cancel"),
                            ControlSpec::Button(IDC_HELP, "&Help")},
                           parent) {}

bool ZRInitFileDlg::OnInitDialog() {
    m_Explanation =
        platform::core::Format("%s requires a \".qdb\" file to store off-line data.", "Quorvance");
    bool haveLast = !m_LastFile.empty();
    // The first button is disabled below when there is no last file, so it must not stay the
    // preset choice. Other values, -1 included, are kept.
    if (!haveLast && m_Choice == OpenLast)
        m_Choice = OpenExisting;
    platform::ui::Dialog::OnInitDialog();
    if (haveLast)
        SetItemText(IDC_OPEN_LAST, "Open Last File: " + platform::core::FileSystem::FileName(m_LastFile));
    else
        EnableItem(IDC_OPEN_LAST, false);
    return true;
}

void ZRInitFileDlg::DoDataExchange(platform::ui::DataExchange& dx) {
    dx.Text(IDC_EXPLANATION, m_Explanation);
    // The first button's id stands for the whole group.
    dx.Radio(IDC_OPEN_LAST, m_Choice);
}

// Help is answered here and not passed on; OK and Cancel go to the base class.
void ZRInitFileDlg::OnButton(int id) {
    if (id == IDC_HELP)
        platform::ui::ShowHelp(kHelpTopicOpenProject, platform::ui::HELP_CONTEXT);
    else
        platform::ui::Dialog::OnButton(id);
}

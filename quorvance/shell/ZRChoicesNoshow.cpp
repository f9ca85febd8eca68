/*
 * Asks a yes/no question that the user can silence for its settings section. DoModal reads the
 * stored choice, shows the dialog only if it is not silenced, and then writes the check box's
 * state back.
 */
#include "quorvance/shell/ZRChoicesNoshow.h"

#include "quorvance/shell/ZRGlobalDataMgr.h"

#include "platform/ui/QtModalHook.h"

using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDOK;
using platform::core::IDYES;
using platform::ui::ControlSpec;

ZRChoicesNoshow::ZRChoicesNoshow(const std::string& section, const std::string& message, unsigned long helpId,
                                 QWidget* parent)
    : platform::ui::Question(
          IDD, "Quorvance",
          {ControlSpec::Static(IDC_MESSAGE, message), ControlSpec::Static(IDC_NOTE, {}),
           ControlSpec::Check(IDC_NOSHOW, "Don't show this message again. (Default will be "
                                          "\"No\" in the future)"),
           ControlSpec::DefaultButton(IDOK, "&Yes"), ControlSpec::Button(IDCANCEL, "&No")},
          parent),
      m_Message(message), m_Section(section), m_HelpId(helpId) {}

int ZRChoicesNoshow::DoModal() {
    ZRGlobalDataMgr* data = ZRGlobalDataMgr::Instance();
    // Without the settings section the question is not shown and counts as No.
    if (!data || !data->OpenUserSection(m_Section, true, true))
        return IDNO;
    uint32_t show = 1;
    // The stored value is the reverse of the check box: 0 means silenced. If it cannot be read,
    // m_NoShow keeps the value it had.
    if (data->GetUserKey().GetDwordValue("ShowMessage", show))
        m_NoShow = show == 0 ? 1 : 0;
    if (m_NoShow)
        return IDNO;
    data->m_HelpTopicOverride = m_HelpId;
    // The Yes button carries IDOK and the No button IDCANCEL, so the result is translated for the
    // caller.
    int result = platform::ui::Question::DoModal() == IDOK ? IDYES : IDNO;
    // The dialog may have used the shared key meanwhile.
    if (data->OpenUserSection(m_Section, true, true))
        data->GetUserKey().SetDwordValue("ShowMessage", m_NoShow ? 0 : 1);
    data->m_HelpTopicOverride = 0;
    return result;
}

bool ZRChoicesNoshow::OnInitDialog() {
    platform::ui::Question::OnInitDialog();
    // No is a button here: Escape and the close button do not answer it.
    platform::ui::AnswerOnlyByButtons(this);
    return true;
}

void ZRChoicesNoshow::OnCancel() {
    // Reads the controls before the dialog closes, so a tick in the check box is kept when the
    // answer is No as well.
    UpdateData(true);
    platform::ui::Question::OnCancel();
}

void ZRChoicesNoshow::DoDataExchange(platform::ui::DataExchange& dx) {
    dx.Text(IDC_MESSAGE, m_Message);
    dx.Text(IDC_NOTE, m_Note);
    dx.Check(IDC_NOSHOW, m_NoShow);
}

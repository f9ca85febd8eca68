/*
 * Runs a small dialog around one edit field. DoDataExchange moves the text between m_strValue and
 * the field, and OnOK fetches it, has the attribute check it if one is set, and closes only when
 * both steps succeed.
 */
#include "kitbase/ui/ZRStringEntry.h"

#include "kitbase/model/ZRAttribute.h"
#include "platform/core/Modal.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/HelpRequest.h"

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::ui::ControlSpec;

ZRStringEntry::ZRStringEntry(const std::string& label, const std::string& title, QWidget* parent)
    : Dialog(IDD, "Properties",
             {ControlSpec::Edit(IDC_VALUE), ControlSpec::Static(IDC_LABEL, {}),
              ControlSpec::DefaultButton(IDOK, "OK"), ControlSpec::Button(IDCANCEL, "Cancel"),
              ControlSpec::Button(platform::ui::ids::ID_HELP, "Help")},
             parent),
      m_Title(title), m_Label(label) {}

bool ZRStringEntry::OnInitDialog() {
    SetTitle(m_Title);
    return Dialog::OnInitDialog();
}

void ZRStringEntry::DoDataExchange(platform::ui::DataExchange& dx) {
    dx.Text(IDC_VALUE, m_strValue);
    // The label control is created empty and gets its text through this exchange.
    dx.Text(IDC_LABEL, m_Label);
}

void ZRStringEntry::OnOK() {
    if (!UpdateData(true))
        return;
    // m_strValue already holds the new text here, so a refused text stays in it even if the user
    // then cancels. Callers must go by the dialog's result.
    if (m_pAttribute && !m_pAttribute->Validate(m_strValue))
        return;
    EndDialog(IDOK);
}

void ZRStringEntry::OnButton(int id) {
    if (id == static_cast<int>(platform::ui::ids::ID_HELP))
        OnHelp();
    else
        Dialog::OnButton(id);
}

void ZRStringEntry::OnHelp() {
    platform::ui::ShowHelpTopic(HelpTopic());
}

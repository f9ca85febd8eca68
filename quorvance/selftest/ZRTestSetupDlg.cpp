/*
 * Lists the registered tests and runs the chosen one, round after round, until the dialog ends
 * with anything but OK. The dialog only records the choice through SetSelection; RunCommand starts
 * the test after DoModal has returned, so no test runs beneath the open dialog. The tree must be
 * set and the catalogue built before the first round, since the list is filled from the registry.
 */
#include "quorvance/selftest/ZRTestSetupDlg.h"

#include "kitbase/model/ZRBaseTest.h"
#include "kitbase/model/ZRTestEx.h"
#include "platform/core/Modal.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/selftest/ZRTestCatalogue.h"
#include "quorvance/selftest/ZRTestQuorvance.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::ui::ControlSpec;

ZRTestSetupDlg::ZRTestSetupDlg(QWidget* parent)
    : platform::ui::Dialog(IDD, "Test Scripts and Suites",
                           {ControlSpec::List(IDC_TESTS), ControlSpec::DefaultButton(IDOK, "Run"),
                            ControlSpec::Button(IDCANCEL, "Close")},
                           parent) {}

bool ZRTestSetupDlg::OnInitDialog() {
    platform::ui::Dialog::OnInitDialog();
    std::vector<std::string> names;
    for (const auto& test : ZRTestEx::Instance()->GetTests())
        names.push_back(test->GetName());
    SetItems(IDC_TESTS, names);
    if (!names.empty())
        SetSelection(IDC_TESTS, 0);
    return true;
}

void ZRTestSetupDlg::OnOK() {
    const std::vector<std::string> names = GetItems(IDC_TESTS);
    const int selected = GetSelection(IDC_TESTS);
    // With nothing selected the index fails the range check and the registry keeps its earlier
    // selection, yet the dialog still ends with OK and RunSelection follows.
    if (selected >= 0 && selected < static_cast<int>(names.size()))
        ZRTestEx::Instance()->SetSelection(names[static_cast<size_t>(selected)]);
    EndDialog(IDOK);
}

void ZRTestSetupDlg::RunCommand(ZRQuorvanceApp& app) {
    platform::ui::WaitCursor wait;
    ZRTestQuorvance::SetWorkspaceTree(app.GetWorkspaceView());
    // The registry owns the tests until the instance goes.
    ZRTestCatalogue::Build();
    for (;;) {
        // A new dialog each round fills the list again and puts the selection back on the first
        // test.
        ZRTestSetupDlg dialog(app.GetMainWindow());
        if (dialog.DoModal() != IDOK)
            break;
        ZRTestEx::Instance()->RunSelection();
    }
    ZRTestEx::DestroyInstance();
}

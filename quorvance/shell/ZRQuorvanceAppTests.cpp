// The application's "Test" command: the self tests a service engineer runs in test mode.
#include "quorvance/shell/ZRQuorvanceApp.h"

#include "kitbase/model/ZRTestEx.h"
#include "platform/core/Modal.h"
#include "platform/ui/Command.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/shell/ZRTestCatalogue.h"
#include "quorvance/shell/ZRTestQuorvance.h"
#include "quorvance/shell/ZRTestSetupDlg.h"

void ZRQuorvanceApp::OnRunTests() {
    platform::ui::WaitCursor wait;
    ZRTestQuorvance::SetWorkspaceTree(m_pWorkspaceView);
    // The catalogue is made afresh for each command; the registry owns the tests until it goes.
    ZRTestCatalogue::Build();
    for (;;) {
        ZRTestSetupDlg dialog(GetMainWindow());
        if (dialog.DoModal() != platform::core::IDOK)
            break;
        ZRTestEx::Instance()->RunSelection();
    }
    ZRTestEx::DestroyInstance();
}

void ZRQuorvanceApp::OnUpdateRunTests(platform::ui::CommandState& state) const {
    state.visible = m_bTestMode;
}

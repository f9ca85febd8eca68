#include "quorvance/merrix/ZRTestMerrixLineNumStart1.h"

#include "platform/core/Modal.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/ZRTestMerrixProject.h"
#include "quorvance/merrix/programming/ZREditFrame.h"
#include "quorvance/merrix/programming/ZREditView.h"
#include "quorvance/merrix/programming/ZRProjectNodeMgr.h"
#include "quorvance/selftest/ZRTestSteps.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <ostream>

bool ZRTestMerrixLineNumStart1::Run(std::ostream& log) {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    app->NewDatabase();
    app->OnCommand(ID_INSERT_PROJECT);
    auto* project = dynamic_cast<ZRProjectNodeMgr*>(ZRTestSteps::SelectedNode());
    // Without the install directory's project template a new project has no source yet: the first
    // one the project makes is "Source.c".
    if (project && !project->FindFile("Source.c"))
        project->OnCommand(ID_INSERT_SOURCE_FILE);
    ZREditFrame* editor = ZRTestMerrixProject::EditSource(project);
    if (!editor) {
        log << "Error: Unable to open Source.c.\n";
        return false;
    }
    if (!ZREditView::GetShowLineNumbers())
        editor->GetActiveEditView()->OnToggleLineNumbers();
    // Only the operator sees the numbers: the box is a plain one that no queued answer meets.
    if (platform::core::MessageBox("If line numbers start with 1 press YES button, press NO otherwise. ", {},
                                   platform::core::MB_YESNO) != platform::core::IDYES) {
        log << "Error: Line numbers do not start with 1.\n";
        return false;
    }
    return true;
}

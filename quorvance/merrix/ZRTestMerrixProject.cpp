/*
 * Takes one program project through a chain of stages, each ending in a build that must succeed,
 * and closes with a build that must fail. Build, Remove and EditSource find nodes in the tree by
 * name and type, so a stage works on whatever stands there now. Questions are answered from the
 * ZRTestEx queue, which is why each answer is queued before the command that asks. The first stage
 * that goes wrong logs its error and ends the run.
 */
#include "quorvance/merrix/ZRTestMerrixProject.h"

#include "kitbase/model/ZRTestEx.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZREditFrame.h"
#include "quorvance/merrix/programming/ZREditView.h"
#include "quorvance/merrix/programming/ZRFileNodeMgr.h"
#include "quorvance/merrix/programming/ZRProjectNodeMgr.h"
#include "quorvance/selftest/ZRTestSteps.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <ostream>

namespace {

constexpr const char* kProject = "Project";
constexpr const char* kTestMerrixProjectProgram = "Project.exe";
constexpr const char* kSource = "Source.c";

// Null when the parent has no such child or no tree, so callers check only the result.
ZRNodeMgr* NodeOf(ZRNodeMgr& parent, const char* name, int32_t type) {
    ZRTreeItem* item = parent.FindChild(name, type);
    ZRWorkspaceView* tree = parent.GetTree();
    return item && tree ? tree->NodeOf(item) : nullptr;
}

// Searches afresh on each call, because paste, delete and import replace the node and a kept
// pointer would go stale.
ZRProjectNodeMgr* FindProject() {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    ZRNodeMgr* root = app ? app->GetOffLineNodeMgr() : nullptr;
    return root ? dynamic_cast<ZRProjectNodeMgr*>(NodeOf(*root, kProject, merrix::kProjectType)) : nullptr;
}

// Builds "Project" of the open project; true when it then holds its program.
bool Build() {
    ZRProjectNodeMgr* project = FindProject();
    if (!project)
        return false;
    project->OnCommand(ID_BUILD);
    // A failed build leaves no program behind, not even an earlier one.
    return project->FindChild(kTestMerrixProjectProgram, merrix::kProgramType) != nullptr;
}

// Deletes "Project" as the user does, confirming the question; true when it is gone.
bool Remove() {
    ZRProjectNodeMgr* project = FindProject();
    if (!project)
        return false;
    ZRTestEx::Instance()->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDOK);
    project->OnCommand(platform::ui::ids::ID_EDIT_CLEAR);
    // Success is read from the tree: if the project was not deleted, the lookup still finds it and
    // the result is false.
    return FindProject() == nullptr;
}

} // namespace

ZREditFrame* ZRTestMerrixProject::EditSource(ZRNodeMgr* project) {
    // A null node, or one that is no project, gives a null source here, so callers can pass a
    // lookup's result unchecked.
    auto* source = project && dynamic_cast<ZRProjectNodeMgr*>(project)
                       ? dynamic_cast<ZRFileNodeMgr*>(NodeOf(*project, kSource, merrix::kSourceFileType))
                       : nullptr;
    if (!source)
        return nullptr;
    source->OnEdit();
    return source->GetEditor();
}

bool ZRTestMerrixProject::Run(std::ostream& log) {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    ZRTestEx* tests = ZRTestEx::Instance();
    app->NewDatabase();
    app->OnCommand(ID_INSERT_PROJECT);
    if (ZRNodeMgr* made = dynamic_cast<ZRProjectNodeMgr*>(ZRTestSteps::SelectedNode()))
        made->OnCommand(ID_INSERT_HEADER_FILE);
    // Build is also false when no "Project" is found, so this message covers a failed insertion
    // too.
    if (!Build()) {
        log << "Error: Project failed to compile.\n";
        return false;
    }
    // The new project is discarded.
    tests->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDNO);
    app->CloseDatabase();

    if (!ZRTestSteps::OpenEditedDatabase(*this, log))
        return false;
    ZRProjectNodeMgr* project = FindProject();
    if (!project) {
        log << "Error: Unable to find Project in TestEdited.qdb.\n";
        return false;
    }
    project->OnCommand(platform::ui::ids::ID_EDIT_COPY);
    // The paste replaces its namesake after asking.
    tests->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDOK);
    app->GetOffLineNodeMgr()->OnCommand(platform::ui::ids::ID_EDIT_PASTE);
    // Taken from the selection because the paste replaced the node that "project" points to, which
    // must not be used from here on.
    auto* pasted = dynamic_cast<ZRProjectNodeMgr*>(ZRTestSteps::SelectedNode());
    if (!pasted) {
        log << "Error: The pasted project is not selected.\n";
        return false;
    }
    if (!Build()) {
        log << "Error: Project failed to compile after copy and paste.\n";
        return false;
    }
    const std::string exchange = WorkFile("Project.uxf");
    pasted->Export(exchange.c_str());
    // The project has to be gone before the import, or the build that follows could pass on the
    // old one.
    if (!Remove()) {
        log << "Error: Failed to delete the project.\n";
        return false;
    }
    // The import's question for a file is answered with the path just exported to.
    tests->AddResponseToQue(exchange);
    app->GetOffLineNodeMgr()->OnCommand(ID_IMPORT);
    if (!Build()) {
        log << "Error: Project failed to compile after import.\n";
        return false;
    }
    ZREditFrame* editor = EditSource(FindProject());
    if (!editor) {
        log << "Error: Unable to open Source.c.\n";
        return false;
    }
    // Two opening braces with nothing to close them unbalance the source.
    editor->GetActiveEditView()->InsertAtCaret("{{");
    // The sense is reversed here: the program left by the build after the import must be gone for
    // the test to pass.
    if (Build()) {
        log << "Error: Syntax error was not recognized during compilation.\n";
        return false;
    }
    return true;
}

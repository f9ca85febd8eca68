/*
 * Connects the build of a program project to the application's windows. BuildFromNode gathers the
 * project's settings and passes them to the four-argument Build, which saves the editors, shows
 * the output bar and runs ZRProjectBuild while events are pumped without user input. Build, Forget
 * and GoToSourceLine share one pointer to the latest built project, and an observer clears it when
 * that project is destroyed.
 */
#include "quorvance/merrix/programming/ZRProjectBuilder.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Observer.h"
#include "platform/core/Text.h"
#include "platform/ui/DockBar.h"
#include "platform/ui/Events.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRProject.h"
#include "quorvance/merrix/programming/ZRProjectBuildHook.h"
#include "quorvance/merrix/programming/ZRProjectNodeMgr.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZROutputView.h"
#include "quorvance/shell/ZRProgramEditorHooks.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <strings.h>

namespace {
ZRObject* s_pLatest = nullptr;

// Forgets the latest built project when it goes, whoever deletes it.
class LatestWatch : public platform::core::Observer {
public:
    // Keeps the observer on one project at a time by leaving the old one before joining the new
    // one. Building the same project again returns early, so the observer is not added twice. Null
    // just ends the watching.
    void Watch(ZRObject* project) {
        if (s_pLatest == project)
            return;
        if (s_pLatest)
            s_pLatest->RemoveObserver(this);
        s_pLatest = project;
        if (project)
            project->AddObserver(this);
    }
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override {
        // The subject is going away by itself, so the pointer is dropped without a RemoveObserver
        // call.
        if (subject == s_pLatest && ReasonOf(message) == ZRUpdate::Destroying)
            s_pLatest = nullptr;
    }
};
LatestWatch s_Watch;

// Null when there is no application or its output view is of another type; the build then runs
// without showing its output.
ZROutputView* OutputView() {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    return app ? dynamic_cast<ZROutputView*>(app->GetOutputView()) : nullptr;
}

std::string SelectionText(ZRIndexSelection* selection) {
    if (!selection)
        return {};
    selection->Refresh(false);
    return selection->GetAsString();
}
} // namespace

void ZRProjectBuilder::Register() {
    SetProjectBuild(&BuildFromNode);
}

void ZRProjectBuilder::BuildFromNode(ZRProjectNodeMgr& node) {
    ZRProject* project = node.GetProject();
    if (!project)
        return;
    Build(*project, &node);
}

// Without a data manager the install directory and compile options are empty texts and the build
// still goes on. A project named "Axis" gets the program name "Axis.exe".
bool ZRProjectBuilder::Build(ZRProject& project, ZRNodeMgr* node) {
    ZRGlobalDataMgr* data = ZRGlobalDataMgr::Instance();
    ZRProjectBuild::Settings settings;
    settings.installDir = data ? data->GetInstallDir() : std::string();
    settings.compileOptions = data ? data->m_CompileOptions : std::string();
    settings.compiler = SelectionText(project.GetCompilerVersion());
    settings.firmware = SelectionText(project.GetTargetFirmware());
    settings.programName = platform::core::Format("%s.exe", project.GetName().GetValue().c_str());
    return Build(project, node, settings, OutputView());
}

bool ZRProjectBuilder::Build(ZRObject& project, ZRNodeMgr* node, const ZRProjectBuild::Settings& settings,
                             ZROutputView* view) {
    if (view) {
        view->Clear();
        // The handler holds no project: each click looks up the latest one anew, so a click after
        // that project is gone finds none.
        view->SetSourceLineHandler([](const std::string& file, int line) { GoToSourceLine(file, line); });
    }
    // What the editors hold is what gets built: the file nodes below the project's node save theirs.
    if (node)
        node->DoSave();
    if (ZRQuorvanceApp* app = ZRQuorvanceApp::Instance(); app && app->GetOutputBar())
        app->GetOutputBar()->ShowBar(true);
    // Set before the tools run, so the messages of a failed build lead to their source lines too.
    s_Watch.Watch(&project);
    // With no node, or one of another kind, the node of an earlier build stays registered.
    // GoToSourceLine therefore compares that node's model with the latest project before using it.
    if (auto* projectNode = dynamic_cast<ZRProjectNodeMgr*>(node))
        ZRProjectNodeMgr::SetLatestBuilt(projectNode);
    // The window shows before the first tool runs.
    platform::ui::PumpEvents(platform::ui::PumpMode::ExcludeUserInput);

    // User input waits until the build is over: nothing may change or close the project meanwhile.
    ZRProjectBuild build(
        project, settings,
        [view](const std::string& text) {
            if (view)
                view->AppendText(text);
            platform::ui::PumpEvents(platform::ui::PumpMode::ExcludeUserInput);
        },
        [] { platform::ui::PumpEvents(platform::ui::PumpMode::ExcludeUserInput); });
    return build.Run();
}

// Goes through Watch instead of just clearing the pointer, so the observer is taken off the
// project as well. A project other than the latest one changes nothing.
void ZRProjectBuilder::Forget(const ZRObject* project) {
    if (project && project == s_pLatest)
        s_Watch.Watch(nullptr);
}

ZRObject* ZRProjectBuilder::GetLatestProject() {
    return s_pLatest;
}

bool ZRProjectBuilder::GoToSourceLine(const std::string& file, int line) {
    if (!s_pLatest)
        return false;
    for (ZRObject* child : s_pLatest->GetChildren()) {
        const int32_t type = child->GetClass();
        if (type != merrix::kSourceFileType && type != merrix::kHeaderFileType)
            continue;
        const std::string name = child->GetName().GetValue();
        // "MAIN.C" in a message finds the child "main.c"; the first match in child order is the
        // one opened.
        if (strcasecmp(name.c_str(), file.c_str()) != 0)
            continue;
        // The file's node, when the project's node (which forgets itself when it goes) is there.
        ZRNodeMgr* fileNode = nullptr;
        // When the node is gone or belongs to another project, fileNode stays null and opening the
        // file is still tried.
        ZRProjectNodeMgr* projectNode = ZRProjectNodeMgr::GetLatestBuilt();
        if (projectNode && projectNode->GetModel() == s_pLatest && projectNode->GetTree())
            if (ZRTreeItem* item = projectNode->FindChild(child))
                fileNode = projectNode->GetTree()->NodeOf(item);
        return ZROpenSourceAt(*child, fileNode, line);
    }
    return false;
}

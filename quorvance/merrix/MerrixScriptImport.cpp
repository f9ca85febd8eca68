/*
 * Converts a script file into the model of the off-line root and shows the log gathered on the way
 * in a report window.
 */
#include "quorvance/merrix/MerrixScriptImport.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Text.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/programming/DrimoScriptConversion.h"
#include "quorvance/shell/ZROffLineDBNodeMgr.h"
#include "quorvance/shell/ZRReportView.h"

namespace merrix {

void ImportDrimoScript(ZROffLineDBNodeMgr& root, const std::string& path) {
    ZRObject* project = root.GetModel();
    if (!project)
        return;
    // Opened before the conversion; without a window the conversion still runs and only its log
    // goes unseen.
    ZRReportView* view = ZRReportView::Open(
        &root,
        platform::core::Format("%s - Conversion Results", platform::core::FileSystem::FileName(path).c_str()),
        kHelpTopicScriptConversion);
    std::string log;
    {
        // The block ends the wait cursor before the report is shown.
        platform::ui::WaitCursor wait;
        ConvertDrimoScript(path, log, project);
    }
    if (view) {
        view->SetText(log);
        view->ShowFrame();
    }
}

} // namespace merrix

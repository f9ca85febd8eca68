/*
 * Registers the chart's context menu and hands MakeCamEditor to the hook, through which an editor
 * can be opened without depending on this code. Each call builds a new frame and view.
 */
#include "quorvance/merrix/programming/ZRCamEditor.h"

#include "kitbase/ui/CSizableChildFrame.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Menu.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/programming/ZRCamView.h"

void RegisterCamEditor() {
    platform::ui::RegisterMenu(
        merrix::kCamChartMenu,
        {platform::ui::MenuItem("Cam", {{ID_CAM_ADD_POINT, "Add Point"},
                                        {ID_CAM_DELETE_POINT, "Delete Point"},
                                        {ID_CAM_DWELL_SEGMENT, "Dwell Segment"},
                                        {ID_CAM_CONSTANT_VELOCITY, "Constant Velocity Segment"}})});
    SetCamEditorOpener(&MakeCamEditor);
}

ZRCamEditorWindow MakeCamEditor(ZRCamFile& file) {
    auto* frame = new CSizableChildFrame;
    auto* view = new ZRCamView;
    frame->SetView(view);
    if (auto* main = dynamic_cast<platform::ui::MainWindow*>(platform::ui::GetMainWindow()))
        main->AddChildFrame(frame);
    // Binding comes after the view is in its frame, and happens even when there is no main window
    // to hold that frame.
    view->SetCamFile(&file);
    return {frame, static_cast<ZRMvcModel*>(view)};
}

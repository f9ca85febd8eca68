#include "quorvance/shell/ZRMonitorNodeMgr.h"

#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRMonitorView.h"
#include "platform/ui/Events.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRMonitor.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <QCoreApplication>

#include <algorithm>

ZRMonitorNodeMgr::ZRMonitorNodeMgr(ZRObject* monitor, ZRTreeItem* item, ZRWorkspaceView* view,
                                   std::string setupName)
    : ZRNodeMgr(item, monitor, view), m_SetupName(std::move(setupName)) {}

namespace {

// The view and its frame no longer reach the node.
void Detach(ZRMonitorView* view, platform::core::Observer* node) {
    view->RemoveObserver(node);
    view->SetController(nullptr);
    if (auto* frame = dynamic_cast<CSizableChildFrame*>(platform::ui::ChildFrame::FrameOf(view)))
        frame->SetController(nullptr);
}

} // namespace

ZRMonitorNodeMgr::~ZRMonitorNodeMgr() {
    for (ZRMonitorView* view : m_MonitorViews)
        Detach(view, this);
}

void ZRMonitorNodeMgr::Initialize() {
    SetHelpTopic(kHelpTopicMonitor);
    SetPropsHelpTopic(kHelpTopicMonitorProps);
}

// No Properties command: the node has no property sheet.
const platform::ui::CommandTable* ZRMonitorNodeMgr::Commands() const {
    return &BaseCommands();
}

void ZRMonitorNodeMgr::DefaultAction() {
    ZRObject* monitor = GetModel();
    ZRObject* drive = monitor ? monitor->GetParent() : nullptr;
    if (!drive)
        return;
    platform::ui::WaitCursor wait;
    auto* view = new ZRMonitorView;
    auto frame = std::make_unique<CSizableChildFrame>();
    frame->SetView(view);
    const ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    if (platform::ui::MainWindow* main = app ? app->GetMainWindow() : nullptr)
        main->AddChildFrame(frame.get());
    // The main window's document area holds the frame (and with it the view) from here on.
    CSizableChildFrame* held = frame.release();

    view->SetObject(drive);
    view->SetHelpTopic(GetHelpTopic());
    auto* kept = dynamic_cast<ZRMonitor*>(monitor);
    view->SetResetPeaks(kept ? kept->GetResetPeaks() : nullptr);
    view->SetDataMgr(ZRGlobalDataMgr::Instance());
    view->SetRegistryValueName(m_SetupName);
    view->SetController(this);
    held->setWindowIcon(platform::ui::Resources::Icon(ZRImages::IDI_MONITOR));
    held->SetHelpTopic(GetHelpTopic());
    // The frame sends the view its initial update.
    held->SetController(this);
    view->SetMonitorTitle();
    held->ActivateFrame(platform::ui::ChildFrame::ShowKeep);

    m_MonitorViews.push_back(view);
    view->AddObserver(this);

    // The window shows before the default set-up fills it.
    QCoreApplication::sendPostedEvents();
    // The rows read the drive: never inside an exchange that waits.
    platform::ui::PostLater(view, [view] {
        platform::ui::Guard("monitor rows", [&] { view->OnCommand(ID_DISPLAY_ROWS); });
    });
}

bool ZRMonitorNodeMgr::IsWindowOpen() {
    return !m_MonitorViews.empty() || ZRNodeMgr::IsWindowOpen();
}

bool ZRMonitorNodeMgr::CloseWindows() {
    // Emptied first: the frames go after the current event, and nothing may reach this node then.
    const std::vector<ZRMonitorView*> views = std::exchange(m_MonitorViews, {});
    for (ZRMonitorView* view : views) {
        Detach(view, this);
        if (platform::ui::ChildFrame* frame = platform::ui::ChildFrame::FrameOf(view))
            frame->Destroy();
        else
            view->deleteLater();
    }
    return ZRNodeMgr::CloseWindows();
}

void ZRMonitorNodeMgr::Forget(ZRMonitorView* view) {
    const auto at = std::find(m_MonitorViews.begin(), m_MonitorViews.end(), view);
    if (at == m_MonitorViews.end())
        return;
    m_MonitorViews.erase(at);
    view->RemoveObserver(this);
}

void ZRMonitorNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (ReasonOf(message) == ZRUpdate::Destroying)
        for (ZRMonitorView* view : m_MonitorViews)
            if (subject == static_cast<platform::core::Subject*>(view)) {
                Forget(view);
                return;
            }
    ZRNodeMgr::OnUpdate(subject, message);
}

/*
 * Keeps the one chart window of a tree node and follows its life. OpenChart puts the view into a
 * new child frame, observes the view and hands the frame to the main window; ActivateChart brings
 * that frame forward and CloseWindows destroys it. The frame and view pointers own nothing: when
 * the view reports that it is being destroyed, OnUpdate clears both and tells the derived class
 * through OnChartClosed.
 */
#include "quorvance/shell/ZRChartNodeMgr.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRChartWindow.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "platform/core/Text.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Resources.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <memory>

ZRChartNodeMgr::ZRChartNodeMgr(ZRTreeItem* item, ZRObject* object, ZRWorkspaceView* view)
    : ZRNodeMgr(item, object, view) {}

ZRChartNodeMgr::~ZRChartNodeMgr() {
    // The view may outlive this object, and would then notify a dead observer if the entry stayed.
    if (m_pView)
        m_pView->RemoveObserver(this);
}

void ZRChartNodeMgr::RegisterScopeMenu(unsigned resource, size_t position, bool snapShot) {
    using platform::ui::MenuItem;
    const std::vector<MenuItem>* menu = platform::ui::FindMenu(resource);
    // The title at this position shows that an earlier call has done the work, so that call also
    // decided whether "Snap Shot" is there. The size test must come first, as at() throws past the
    // end.
    if (menu && menu->size() > position && menu->at(position).text == "Oscilloscope")
        return;
    std::vector<MenuItem> commands{MenuItem(IDC_ARM_TRIGGER, "Arm Trigger"),
                                   MenuItem(IDC_RUN_CONTINUOUS, "Run Continuous"),
                                   MenuItem(IDC_STOP_TRIGGERING, "Stop Triggering")};
    if (snapShot)
        commands.push_back(MenuItem(IDC_SNAPSHOT, "Snap Shot"));
    platform::ui::RegisterSubMenu(resource, position,
                                  MenuItem("Oscilloscope", {MenuItem(ID_PROPERTIES, "Properties..."),
                                                            MenuItem("Commands", std::move(commands))}));
}

bool ZRChartNodeMgr::IsWindowOpen() {
    return m_pFrame != nullptr || ZRNodeMgr::IsWindowOpen();
}

bool ZRChartNodeMgr::CloseWindows() {
    if (CSizableChildFrame* frame = m_pFrame) {
        // Cleared before Destroy, so updates that arrive while the frame goes find no window to
        // retitle. The view pointer stays until the view's own Destroying update clears it.
        m_pFrame = nullptr;
        frame->Destroy();
    }
    return ZRNodeMgr::CloseWindows();
}

void ZRChartNodeMgr::Retitle() {
    if (!m_pFrame)
        return;
    // Without a name attribute the title is built with an empty name. The format has to take
    // exactly one string argument.
    ZRStringAttribute* name = GetTitleName();
    const std::string drive = name ? name->GetValue() : std::string();
    m_pFrame->setWindowTitle(
        QString::fromStdString(platform::core::Format(GetTitleFormat().c_str(), drive.c_str())));
}

void ZRChartNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    const int reason = ReasonOf(message);
    // Both pointers are cleared before OnChartClosed, so a derived class already finds no window
    // there. The base class does not get this update, whereas a rename below is passed on to it.
    if (m_pView && subject == static_cast<platform::core::Subject*>(m_pView) &&
        reason == ZRUpdate::Destroying) {
        m_pView->RemoveObserver(this);
        m_pView = nullptr;
        m_pFrame = nullptr;
        OnChartClosed();
        return;
    }
    if (m_pFrame && subject == GetTitleName() && reason == ZRUpdate::ValueChanged)
        Retitle();
    ZRNodeMgr::OnUpdate(subject, message);
}

bool ZRChartNodeMgr::ActivateChart() {
    if (!m_pFrame)
        return false;
    m_pFrame->ActivateFrame(m_pFrame->isMinimized() ? platform::ui::ChildFrame::ShowRestore
                                                    : platform::ui::ChildFrame::ShowKeep);
    if (m_pView)
        m_pView->setFocus();
    return true;
}

// Call this only after ActivateChart has returned false: the pointers are overwritten without a
// look at a window that is still open.
void ZRChartNodeMgr::OpenChart(ZRChartWindow* view, int icon, unsigned long helpTopic) {
    auto frame = std::make_unique<CSizableChildFrame>();
    frame->SetView(view);
    m_pView = view;
    m_pView->AddObserver(this);
    const ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    if (platform::ui::MainWindow* main = app ? app->GetMainWindow() : nullptr)
        main->AddChildFrame(frame.get());
    // The main window's document area holds the frame (and with it the view) from here on.
    m_pFrame = frame.release();

    GettingFocus(true);
    // This has to follow the assignment of m_pFrame, because Retitle does nothing while it is
    // null.
    Retitle();
    m_pFrame->setWindowIcon(platform::ui::Resources::Icon(icon));
    m_pFrame->SetHelpTopic(helpTopic);
    m_pFrame->SetController(this);
}

// Needs a frame from OpenChart, since the pointer is used without a test.
void ZRChartNodeMgr::ShowChart() {
    // A one-pixel nudge makes the frame lay its panes out at their final size.
    if (!m_pFrame->isMaximized() && !m_pFrame->isMinimized())
        m_pFrame->resize(m_pFrame->width() - 1, m_pFrame->height());
    m_pFrame->ActivateFrame(platform::ui::ChildFrame::ShowKeep);
}

void ZRChartNodeMgr::FoldGroupsAfter(std::list<std::unique_ptr<ZRGridRow>>& rows, int openGroups) {
    // The position moves on for group rows only, because the cast is tested before the increment.
    // With openGroups 2 the groups at 0 and 1 are left alone and those from 2 on are clicked.
    int position = 0;
    for (const std::unique_ptr<ZRGridRow>& row : rows)
        if (auto* group = dynamic_cast<ZRGroupRow*>(row.get()); group && position++ >= openGroups)
            group->OnClicked(0);
}

void ZRChartNodeMgr::FoldGroups(std::list<std::unique_ptr<ZRGridRow>>& rows, bool (*open)(int position)) {
    int position = 0;
    for (const std::unique_ptr<ZRGridRow>& row : rows) {
        auto* group = dynamic_cast<ZRGroupRow*>(row.get());
        if (!group)
            continue;
        // The callback decides by position, so the groups left open need not be the first ones:
        // true for 0 and 2 folds 1. Open and folded groups both advance the count.
        if (!open(position))
            group->OnClicked(0);
        ++position;
    }
}

/*
 * Builds the property windows, control panels and tree nodes that the nodes of the drive families
 * share. A window starts with the static pane switches that the next property view reads, then
 * goes through NewPropsDoc and TakePropsView, is registered with its node under an icon and has
 * its grids filled from attributes and command ids. The icon is also the key by which a node's
 * open window is found again. Frames pass to the main window, documents go with their view, and
 * tree items hold their nodes.
 */
#include "quorvance/shell/ZRNodeKit.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRAttributeHeader.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZREditRow.h"
#include "kitbase/ui/ZRModelDoc.h"
#include "kitbase/ui/ZRMonitorRowFactory.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRPropertyGroup.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/ui/Events.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <QObject>

#include <algorithm>
#include <memory>

namespace nodekit {

ZRModelDoc* NewPropsDoc() {
    auto document = std::make_unique<ZRModelDoc>();
    auto frame = std::make_unique<CSizableChildFrame>();
    auto* view = new ZRPropertiesView;
    frame->SetView(view);
    document->AddView(view);
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    if (platform::ui::MainWindow* main = app ? app->GetMainWindow() : nullptr)
        main->AddChildFrame(frame.get());
    // The main window's document area holds the frame (and with it the view) from here on.
    frame.release();
    // The caller gets an owning raw pointer and should hand it straight to TakePropsView, which
    // ties it to the view's life.
    return document.release();
}

ZRPropertiesView* TakePropsView(ZRModelDoc* document) {
    ZRPropertiesView* view = nullptr;
    if (document && !document->GetViews().empty())
        view = dynamic_cast<ZRPropertiesView*>(document->GetViews().front());
    if (!view) {
        ResetPaneSwitches();
        delete document;
        return nullptr;
    }
    // The document has no other owner.
    QObject::connect(view, &QObject::destroyed, [document] { delete document; });
    return view;
}

int ActivatePropsWindow(ZRNodeMgr& node, unsigned short icon) {
    int index = -1;
    if (!node.FindIcon(icon, index))
        return -1;
    if (CSizableChildFrame* frame = node.GetPropsFrame(index))
        frame->ActivateFrame(frame->isMinimized() ? platform::ui::ChildFrame::ShowRestore
                                                  : platform::ui::ChildFrame::ShowKeep);
    if (ZRPropertiesView* view = node.GetPropsView(index))
        view->setFocus();
    return index;
}

// A null object or one without a device counts as off line.
bool IsOnLine(ZRObject* object) {
    ZRDevice* device = object ? object->GetDevice() : nullptr;
    return device && !device->IsOffLine();
}

bool PreparePanes(ZRObject* object) {
    const bool panes = IsOnLine(object) || ZRGlobalDataMgr::IsStartUpComplete();
    // The switches are cleared here but not set: an on-line object leaves them as they are, while
    // an off-line one during start-up clears both, so the next view has neither pane.
    if (!panes)
        ZRPropertiesView::s_bCreateStatusPane = ZRPropertiesView::s_bCreateServicesPane = false;
    return panes;
}

void ResetPaneSwitches() {
    ZRPropertiesView::s_bCreateStatusPane = ZRPropertiesView::s_bCreateServicesPane = true;
}

ZRPropertyGroup& AddSubGroup(ZRPropertyGroup& parent, std::string name,
                             std::initializer_list<ZRAttribute*> members) {
    auto group = std::make_unique<ZRPropertyGroup>();
    // Taken before the move below, which hands over the pointer but leaves the group at the same
    // address.
    ZRPropertyGroup& added = *group;
    group->SetName(std::move(name));
    for (ZRAttribute* member : members)
        if (member)
            group->AddProperty(member);
    parent.AddGroup(std::move(group));
    return added;
}

namespace {

void AddRows(std::list<std::unique_ptr<ZRGridRow>>& rows, const std::vector<ZRAttribute*>& attributes,
             bool status) {
    // Without a row factory the grid just gets no rows, and an attribute the factory makes no row
    // for is skipped.
    if (!ZRNodeMgr::s_pRowFactory)
        return;
    for (ZRAttribute* attribute : attributes)
        if (auto row = attribute ? ZRNodeMgr::s_pRowFactory->CreateRow(attribute, status) : nullptr)
            rows.push_back(std::move(row));
}

} // namespace

ZRPropertiesView* OpenEncoderProgrammingWindow(ZRNodeMgr& node, ZRObject& block,
                                               const EncoderProgrammingWindow& window) {
    constexpr unsigned short kIcon = ZRImages::IDI_PROGRAM_ENCODER;
    // An open window is reused as it is: its rows, status text and backup are not touched.
    if (int open = ActivatePropsWindow(node, kIcon); open >= 0)
        return node.GetPropsView(open);
    PreparePanes(&block);
    ZRPropertiesView* view = TakePropsView(NewPropsDoc());
    if (!view)
        return nullptr;
    ZRObject* drive = block.GetParent();
    node.AddPropsView(view, kIcon, "%s - Program Encoder", drive ? &drive->GetName() : nullptr);

    platform::ui::WaitCursor wait;
    int index = -1;
    // The window just added is found by its icon; without a frame the panes are still filled but
    // nothing is activated.
    CSizableChildFrame* frame = node.FindIcon(kIcon, index) ? node.GetPropsFrame(index) : nullptr;
    if (frame) {
        frame->SetController(&node);
        frame->SetHelpTopic(window.helpTopic);
    }
    const bool offLine = !IsOnLine(&block);
    if (ZRPropertiesGrid* grid = view->m_pPropertiesGrid) {
        grid->SetOffLine(offLine);
        AddRows(grid->GetRows(), window.settings, false);
        grid->UpdateRows();
        grid->Backup();
    }
    // Set before the status row is made, so the row starts out with this text.
    if (window.status)
        window.status->SetValue("Waiting for Start. . . . . . . . .");
    if (ZRPropertiesGrid* grid = view->m_pStatusGrid) {
        grid->SetOffLine(offLine);
        AddRows(grid->GetRows(), {window.status}, true);
        grid->UpdateRows();
    }
    if (ZRServicesGrid* grid = view->m_pServicesGrid) {
        grid->GetRows().push_back(std::make_unique<ZRCommandRow>("Start", window.startCommand, &node));
        grid->UpdateRows();
    }
    view->SetDefaultSizing(0.7f, 0.7f);
    view->LayOutFromContents();
    if (frame)
        frame->ActivateFrame(platform::ui::ChildFrame::ShowKeep);
    return view;
}

ZRPropertiesView* OpenControlPanel(ZRNodeMgr& node, ZRObject& drive, const ControlPanelWindow& panel) {
    // Set outright rather than through PreparePanes: the panel gets its command pane even off line
    // during start-up, and no status pane in either state. Both must be set before NewPropsDoc
    // makes the view.
    ZRPropertiesView::s_bCreateStatusPane = false;
    ZRPropertiesView::s_bCreateServicesPane = true;
    ZRPropertiesView* view = TakePropsView(NewPropsDoc());
    if (!view)
        return nullptr;
    // For a drive named Axis 1 and the title Jog the window is called Axis 1 - Jog.
    node.AddPropsView(view, panel.icon, "%s - " + panel.title, &drive.GetName());
    int index = -1;
    CSizableChildFrame* frame = node.FindIcon(panel.icon, index) ? node.GetPropsFrame(index) : nullptr;
    if (frame) {
        frame->SetController(&node);
        if (panel.helpTopic)
            frame->SetHelpTopic(panel.helpTopic);
    }
    const bool onLine = IsOnLine(&drive);
    if (ZRPropertiesGrid* grid = view->m_pPropertiesGrid) {
        grid->SetOffLine(!onLine);
        for (ZRAttribute* setting : panel.settings)
            if (setting)
                grid->GetRows().push_back(
                    std::make_unique<ZREditRow>(setting, std::make_unique<ZRAttributeHeader>(setting)));
        grid->UpdateRows();
        grid->Backup();
    }
    // With commandsOnLineOnly set and the drive off line the services pane gets no command rows;
    // with it clear the commands are listed in either state.
    if (ZRServicesGrid* services = view->m_pServicesGrid; services && (onLine || !panel.commandsOnLineOnly)) {
        for (const auto& [caption, id] : panel.commands) {
            // The id is captured as a copy of its own because a lambda cannot capture a structured
            // binding directly before C++20.
            const auto listed = [id = id](const std::vector<unsigned>& ids) {
                return std::find(ids.begin(), ids.end(), id) != ids.end();
            };
            // Stop is tested first, so a command listed as both stop and hold becomes a Stop row.
            const ZRCommandRow::Kind kind = listed(panel.stopCommands)   ? ZRCommandRow::Kind::Stop
                                            : listed(panel.holdCommands) ? ZRCommandRow::Kind::HoldToRun
                                                                         : ZRCommandRow::Kind::Plain;
            services->GetRows().push_back(std::make_unique<ZRCommandRow>(caption, id, &node, kind));
        }
        services->UpdateRows();
        // Runs after UpdateRows because it skips rows that have no stop control at that point.
        DisablesAtOnce(*services, panel.disableCommands);
    }
    return view;
}

void DisablesAtOnce(ZRServicesGrid& services, const std::vector<unsigned>& commands) {
    for (const auto& row : services.GetRows()) {
        auto* command = dynamic_cast<ZRCommandRow*>(row.get());
        if (!command || !command->GetStopControl() ||
            std::find(commands.begin(), commands.end(), command->GetCommand()) == commands.end())
            continue;
        // The row owns the control: the mark goes with it.
        platform::ui::MarkStopControl(command->GetStopControl(), [command] {
            // The device is looked up when the callback runs, so a node without a model or a drive
            // that has gone off line since is passed over.
            ZRObject* model = command->GetOwner() ? command->GetOwner()->GetModel() : nullptr;
            if (ZRDevice* device = model ? model->GetDevice() : nullptr; device && !device->IsOffLine())
                device->DisableAtOnce();
        });
    }
}

void DeleteChildNodes(ZRNodeMgr& node) {
    ZRWorkspaceView* tree = node.GetTree();
    if (!tree || !node.GetNode())
        return;
    // A manager whose Delete answers false is not freed, and the loop goes on with the next child.
    for (ZRTreeItem* child : tree->Children(node.GetNode()))
        if (ZRNodeMgr* manager = tree->NodeOf(child); manager && manager->Delete())
            delete manager;
}

ZRNodeMgr* AddBlockNode(ZRWorkspaceView& tree, ZRTreeItem* parent, const char* text, int image,
                        const std::function<std::unique_ptr<ZRNodeMgr>(ZRTreeItem* item)>& make) {
    ZRTreeItem* item = tree.InsertItem(text, parent);
    tree.SetItemImage(item, image);
    std::unique_ptr<ZRNodeMgr> node = make(item);
    if (!node) {
        tree.DeleteItem(item);
        return nullptr;
    }
    // The tree item holds the node from here on.
    ZRNodeMgr* held = node.release();
    // The node is hung on its item before Initialize, so that code run from there can already find
    // it through the tree.
    tree.SetItemData(item, held);
    held->Initialize();
    return held;
}

} // namespace nodekit

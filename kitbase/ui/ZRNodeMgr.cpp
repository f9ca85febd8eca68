/*
 * Ties one item of the workspace tree to a model object, and opens, titles and closes the windows
 * that show the object. A node reaches its children through the data of the tree items below its
 * own, and the recursive operations go down that way. Change messages drive the rest: a new name
 * or title goes to the label and the windows, and a Destroying message drops the entry of whatever
 * ended. The added property windows live in five parallel vectors and the simple views in two, so
 * an index must mean the same window in each of them.
 */
#include "kitbase/ui/ZRNodeMgr.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRModelDoc.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Events.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HelpRequest.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Text.h"
#include "platform/ui/WaitCursor.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using namespace platform::ui::ids;

namespace {

platform::core::FileSystem s_FileSystem;

// The node whose items follow the first two of the main window's "&Commands" menu, and those items.
ZRNodeMgr* s_pCommandMenuNode = nullptr;
// Guarded pointers: an action deleted with its menu reads as null here, so the node's destructor
// does not touch it.
std::vector<QPointer<QAction>> s_CommandMenuItems;
constexpr const char* kRoutedToNode = "routedToNode";

// The road of every item of the "&Commands" menu: the node that filled it first, as its pop-up
// menu's items go, wherever the focus is when one is picked; then the main window's road.
const platform::ui::CommandRouter& NodeRouter() {
    static const platform::ui::CommandRouter router([] {
        std::vector<platform::ui::CommandTarget*> chain;
        if (s_pCommandMenuNode)
            chain.push_back(s_pCommandMenuNode);
        // The node already stands at the front of the chain, so it is left out where the main
        // window's chain names it again.
        if (auto* window = dynamic_cast<platform::ui::MainWindow*>(platform::ui::GetMainWindow()))
            for (platform::ui::CommandTarget* target : window->CommandChain())
                if (target != s_pCommandMenuNode)
                    chain.push_back(target);
        return chain;
    });
    return router;
}

constexpr unsigned kEnterKey = 13;

// Fills a title format's one %s with the attribute's value.
std::string FillTitle(const std::string& format, ZRStringAttribute* attribute) {
    return platform::core::Format(format.c_str(), attribute->GetValue().c_str());
}

} // namespace

ZRMonitorRowFactory* ZRNodeMgr::s_pRowFactory = nullptr;
short ZRNodeMgr::s_Indent = 0;
// Shared by all nodes. ZRNoSaveQuestion clears it for its lifetime and puts back the value it
// found, so nested scopes work.
bool ZRNodeMgr::s_AskToSave = true;
platform::core::FileSystem* ZRNodeMgr::pFS = &s_FileSystem;

// The object is observed for its end and for lost children, its name for renames that must reach
// the tree label. With a null object nothing is observed and both model pointers stay null.
ZRNodeMgr::ZRNodeMgr(ZRTreeItem* item, ZRObject* object, ZRWorkspaceView* view)
    : m_pNode(item), m_pTree(view), m_pTreeName(object ? &object->GetName() : nullptr), m_pModel(object) {
    if (object) {
        object->AddObserver(this);
        object->GetName().AddObserver(this);
    }
}

ZRNodeMgr::~ZRNodeMgr() {
    // The main window's command items must not lead to a node that is gone; the window itself may
    // be going, so only the items are touched.
    if (s_pCommandMenuNode == this) {
        s_pCommandMenuNode = nullptr;
        // Deletion is deferred to the event loop, since one of these actions may be the one being
        // carried out.
        for (QPointer<QAction>& item : s_CommandMenuItems)
            if (item)
                item->deleteLater();
        s_CommandMenuItems.clear();
    }
    // Everything still held is alive: each of them announces its end, and the node lets go then.
    if (m_pModel) {
        ForgetAll(m_pModel);
        ForgetAll(&m_pModel->GetName());
    }
    // The title attribute may be the object's name, which was cleared just above; ForgetAll then
    // finds no registration and returns.
    if (m_pTitleName)
        ForgetAll(m_pTitleName);
    for (ZRStringAttribute* title : m_TitleNames)
        if (title)
            ForgetAll(title);
    if (m_pPropsView)
        ForgetAll(m_pPropsView);
    for (ZRPropertiesView* view : m_PropsViews)
        ForgetAll(view);
    for (ZRMvcModel* model : m_ViewModels)
        if (model)
            ForgetAll(model);
}

// ---- Commands and window messages

const platform::ui::CommandTable& ZRNodeMgr::BaseCommands() {
    using Row = platform::ui::CommandRow<ZRNodeMgr>;
    static const platform::ui::CommandTable table{
        Row(ID_ENABLE_DRIVE, &ZRNodeMgr::OnEnableDrive, &ZRNodeMgr::OnUpdateEnableDrive),
        Row(ID_HELP, &ZRNodeMgr::OnHelp),
    };
    return table;
}

const platform::ui::CommandTable& ZRNodeMgr::TailCommands() {
    using Row = platform::ui::CommandRow<ZRNodeMgr>;
    // The second argument chains the base table, so a node class that returns this table offers
    // Properties together with enabling and help.
    static const platform::ui::CommandTable table{{Row(ID_PROPERTIES, &ZRNodeMgr::ShowProperties)},
                                                  &BaseCommands()};
    return table;
}

// Properties is not in this table; a node class that has a property window returns TailCommands
// instead.
const platform::ui::CommandTable* ZRNodeMgr::Commands() const {
    return &BaseCommands();
}

bool ZRNodeMgr::OnChar(unsigned ch, unsigned, unsigned) {
    if (ch != kEnterKey)
        return false;
    DefaultAction();
    return true;
}

// A pending label edit is cancelled first, so that a double-click which runs the default action
// does not also start renaming the item.
bool ZRNodeMgr::OnLButtonDblClk(unsigned, const QPoint&) {
    if (m_pTree)
        m_pTree->CancelPendingEdit();
    DefaultAction();
    return true;
}

void ZRNodeMgr::OnEnableDrive() {
    ZRDevice* device = m_pModel ? m_pModel->GetDevice() : nullptr;
    if (!device)
        return;
    // The toggle makes the enabled state kept by the device stale. It is forgotten afterwards,
    // because OnUpdateEnableDrive shows the kept state whenever no menu is being opened.
    device->ToggleEnabled();
    device->ForgetEnabled();
}

void ZRNodeMgr::OnUpdateEnableDrive(platform::ui::CommandState& state) {
    ZRDevice* device = m_pModel ? m_pModel->GetDevice() : nullptr;
    // Returning here also keeps ReadEnabled from being called for a drive that is off line.
    if (!device || device->IsOffLine()) {
        state.enabled = false;
        state.checked = false;
        return;
    }
    state.enabled = true;
    // An opened menu shows the drive's state now; the many other updates take the kept one.
    state.checked = state.opening ? device->ReadEnabled() : device->GetKnownEnabled();
}

void ZRNodeMgr::OnHelp() {
    platform::ui::ShowHelpTopic(m_HelpTopic);
}

void ZRNodeMgr::DefaultAction() {
    if (m_pTree && m_pNode)
        m_pTree->Expand(m_pNode, platform::ui::TreeExpand::Toggle);
}

// ---- Simple virtual operations

bool ZRNodeMgr::CanClose(CSizableChildFrame*) {
    return true;
}

// No drop by default: the null item is the refusal, and the two flags stay as the caller set them.
void ZRNodeMgr::CanDrop(ZRTreeItem*, ZRTreeItem*& dropItem, bool&, bool&) {
    dropItem = nullptr;
}

bool ZRNodeMgr::CanEditLabel() {
    return m_bLabelEdit;
}

bool ZRNodeMgr::CanImport(int32_t) {
    return false;
}

void ZRNodeMgr::DoCommand(unsigned int) {}

void ZRNodeMgr::DoCommand2(unsigned int, unsigned int) {}

// The first child that returns false ends the walk. Children before it have been saved by then and
// those after it are not asked; a node without children returns true.
bool ZRNodeMgr::DoSave() {
    for (ZRNodeMgr* child : ChildManagers())
        if (!child->DoSave())
            return false;
    return true;
}

void ZRNodeMgr::Reset() {
    for (ZRNodeMgr* child : ChildManagers())
        child->Reset();
}

bool ZRNodeMgr::SaveModifiedWindows() {
    for (ZRNodeMgr* child : ChildManagers())
        if (!child->SaveModifiedWindows())
            return false;
    return true;
}

// On success the caller's text is replaced by the value the attribute now holds, so the label
// shows the stored form even if it differs from what was typed. Failed validation and a false from
// the setter refuse silently here; a thrown ZRError is reported with the old name first.
bool ZRNodeMgr::EditName(std::string& name) {
    if (!m_pModel)
        return false;
    ZRStringAttribute& attribute = m_pModel->GetName();
    if (!attribute.Validate(name))
        return false;
    // A name the storage refused must not show as the label.
    try {
        if (!attribute.SetAsStringOrThrow(name))
            return false;
    } catch (const ZRError& error) {
        platform::core::MessageBox(platform::core::Format(
            "%s was not renamed: %s", attribute.GetValue().c_str(), error.GetComboMessage().c_str()));
        return false;
    }
    name = attribute.GetValue();
    return true;
}

// The node's own group wins; otherwise the question climbs to the nearest ancestor that has one. A
// node two levels below the holder gets its answer through two calls upward. The result is null
// when the climb ends at the top or at an item without a manager, and the group stays owned by the
// node that holds it.
ZRPropertyGroup* ZRNodeMgr::GetMonitorTree() {
    if (m_pMonitorGroup)
        return m_pMonitorGroup.get();
    if (!m_pTree || !m_pNode)
        return nullptr;
    ZRTreeItem* parent = m_pTree->ParentItem(m_pNode);
    ZRNodeMgr* parentMgr = parent ? m_pTree->ItemDataAs<ZRNodeMgr>(parent) : nullptr;
    return parentMgr ? parentMgr->GetMonitorTree() : nullptr;
}

// The main window counts through its frame, while added and simple views count by being listed,
// even when their frame is null.
bool ZRNodeMgr::IsWindowOpen() {
    return m_pPropsFrame || !m_PropsFrames.empty() || !m_Views.empty();
}

ZRModelDoc* ZRNodeMgr::BuildPropsDoc() {
    return nullptr;
}

bool ZRNodeMgr::HasCommands() {
    return m_bHasCommands;
}

// A menu id of 0 means the node has no menu: GettingFocus then adds no items and CreateContextMenu
// returns null.
void ZRNodeMgr::SetMenu(unsigned int menuId, int subMenuPosition) {
    m_MenuId = menuId;
    m_SubMenu = subMenuPosition;
}

// Format and attribute are also kept for a window opened later, to which SetPropsView applies
// them. Passing the object's name registers this node with it a second time, besides the
// constructor's registration.
void ZRNodeMgr::SetViewTitle(std::string format, ZRStringAttribute* titleAttribute) {
    m_TitleFormat = std::move(format);
    m_pTitleName = titleAttribute;
    if (titleAttribute)
        titleAttribute->AddObserver(this);
}

// ---- Tree

std::vector<ZRNodeMgr*> ZRNodeMgr::ChildManagers() const {
    // Items without a manager are skipped. They do occur: AddChildNodes inserts an item before its
    // manager exists, and Cleanup clears the data of items that stay in the tree.
    std::vector<ZRNodeMgr*> managers;
    if (!m_pTree || !m_pNode)
        return managers;
    for (ZRTreeItem* child : m_pTree->Children(m_pNode))
        if (auto* manager = m_pTree->ItemDataAs<ZRNodeMgr>(child))
            managers.push_back(manager);
    return managers;
}

ZRTreeItem* ZRNodeMgr::FindChild(ZRMvcModel* model) const {
    if (!m_pTree || !m_pNode)
        return nullptr;
    for (ZRTreeItem* child : m_pTree->Children(m_pNode)) {
        auto* manager = m_pTree->ItemDataAs<ZRNodeMgr>(child);
        // The cast brings both sides to the same base class before the addresses are compared. A
        // manager without an object is passed over, so a null model finds nothing.
        if (manager && manager->GetModel() && static_cast<ZRMvcModel*>(manager->GetModel()) == model)
            return child;
    }
    return nullptr;
}

bool ZRNodeMgr::FindChild(ZRTreeItem* item) const {
    return item && m_pTree && m_pNode && m_pTree->ParentItem(item) == m_pNode;
}

// Both class and name must match, so a sibling of another class with the same name is passed over.
ZRTreeItem* ZRNodeMgr::FindChild(const std::string& name, int32_t typeId) const {
    if (!m_pTree || !m_pNode)
        return nullptr;
    for (ZRTreeItem* child : m_pTree->Children(m_pNode)) {
        auto* manager = m_pTree->ItemDataAs<ZRNodeMgr>(child);
        ZRObject* object = manager ? manager->GetModel() : nullptr;
        if (object && object->GetClass() == typeId && object->GetName().GetValue() == name)
            return child;
    }
    return nullptr;
}

bool ZRNodeMgr::FindAncestor(ZRTreeItem* item) const {
    if (!item || !m_pTree || !m_pNode)
        return false;
    // The climb starts at the parent, so the node's own item does not count as its ancestor.
    for (ZRTreeItem* up = m_pTree->ParentItem(m_pNode); up; up = m_pTree->ParentItem(up))
        if (up == item)
            return true;
    return false;
}

// Searches backwards, so of several windows with the same icon the last added is found: with ids
// 5, 7, 5 a search for 5 gives index 2. The index fits GetPropsView and GetPropsFrame, which
// answer the -1 of a failed search with null. The main window's icon is not in this list.
bool ZRNodeMgr::FindIcon(unsigned short id, int& index) const {
    for (int i = int(m_IconIds.size()) - 1; i >= 0; --i) {
        if (m_IconIds[size_t(i)] == id) {
            index = i;
            return true;
        }
    }
    index = -1;
    return false;
}

// Can be called again after objects were added: a child that already has an item is skipped, and a
// child for which the maker returns null loses its new item again.
void ZRNodeMgr::AddChildNodes(const NodeMaker& make) {
    if (!m_pModel || !m_pTree || !m_pNode)
        return;
    // A copy: a child's set-up may add objects of its own below it, never here, but stay safe.
    const ZRObject::ObjectList children = m_pModel->GetChildren();
    for (ZRObject* child : children) {
        if (FindChild(static_cast<ZRMvcModel*>(child)))
            continue;
        ZRTreeItem* item = m_pTree->InsertItem(child->GetName().GetValue(), m_pNode);
        ZRNodeMgr* manager = make(item, child);
        if (!manager) {
            m_pTree->DeleteItem(item);
            continue;
        }
        // The data must be set before Initialize, because other nodes, and the child's own
        // children, find this manager only through its item.
        m_pTree->SetItemData(item, manager);
        manager->Initialize();
    }
}

void ZRNodeMgr::Cleanup() {
    // The whole subtree's windows close before any of its managers goes, and each is asked once:
    // the children's Cleanup below finds theirs closed here. A refusal stops nothing; the window it
    // kept goes with its node.
    if (!m_bClosedForCleanup)
        CloseWindowsForCleanup();
    m_bClosedForCleanup = false;
    if (m_pTitleName) {
        // One removal and not ForgetAll: when the title attribute is the object's name, the
        // constructor's registration must stay, as it keeps the tree label current.
        m_pTitleName->RemoveObserver(this);
        // Not observed any more, so its end would go unheard.
        m_pTitleName = nullptr;
    }
    if (!m_pTree || !m_pNode)
        return;
    for (ZRTreeItem* child : m_pTree->Children(m_pNode)) {
        auto* manager = m_pTree->ItemDataAs<ZRNodeMgr>(child);
        if (!manager)
            continue;
        // The child cleans up its own subtree before it is deleted, so managers go from the leaves
        // upwards. Clearing the item's data afterwards keeps a dead pointer out of ChildManagers;
        // the item itself stays in the tree.
        manager->Cleanup();
        delete manager;
        m_pTree->SetItemData(child, nullptr);
    }
}

bool ZRNodeMgr::AreWindowsOpen() {
    if (IsWindowOpen())
        return true;
    for (ZRNodeMgr* child : ChildManagers())
        if (child->AreWindowsOpen())
            return true;
    return false;
}

// Marks every node of the subtree, so that the Cleanup calls that follow skip the closing step and
// no window is asked twice.
void ZRNodeMgr::CloseWindowsForCleanup() {
    m_bClosedForCleanup = true;
    CloseWindows();
    for (ZRNodeMgr* child : ChildManagers())
        child->CloseWindowsForCleanup();
}

// Needed when the nodes stay after their windows were closed for a cleanup: a mark left behind
// would make a later Cleanup skip windows opened in the meantime.
void ZRNodeMgr::ForgetClosedForCleanup() {
    m_bClosedForCleanup = false;
    for (ZRNodeMgr* child : ChildManagers())
        child->ForgetClosedForCleanup();
}

// Unlike CloseWindowsForCleanup this stops at the first refusal. The node's own windows go before
// those of its children, and what was closed before the refusal stays closed.
bool ZRNodeMgr::DoCloseWindows() {
    if (!CloseWindows())
        return false;
    for (ZRNodeMgr* child : CloseOrder())
        if (!child->DoCloseWindows())
            return false;
    return true;
}

// ---- Menus

void ZRNodeMgr::GettingFocus(bool gaining) {
    // Rebuilds the node part of the "&Commands" menu. Everything after its first two items is
    // removed, whichever node put it there, and this node's items are added only when it gains the
    // focus and has a menu.
    QWidget* main = platform::ui::GetMainWindow();
    QMenuBar* bar = main ? main->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!bar)
        return;
    const QList<QAction*> top = bar->actions();
    QMenu* commands = nullptr;
    for (qsizetype i = top.size(); i-- > 0;) {
        if (top[i]->text() == QStringLiteral("&Commands") && top[i]->menu()) {
            commands = top[i]->menu();
            break;
        }
    }
    if (!commands)
        return;
    // This list is a copy that removeAction does not change, so the indexes hold: with two fixed
    // items and three of an earlier node, 2, 3 and 4 are removed.
    const QList<QAction*> items = commands->actions();
    for (qsizetype i = 2; i < items.size(); ++i) {
        commands->removeAction(items[i]);
        // Later: the command being run may be one of these items.
        items[i]->deleteLater();
    }
    // Cleared before the early return below, so that after a loss of focus, or for a node without
    // a menu, commands take the main window's road alone.
    s_pCommandMenuNode = nullptr;
    s_CommandMenuItems.clear();
    // The menu's own items (Properties) go the same road as the node's.
    for (qsizetype i = 0; i < std::min<qsizetype>(items.size(), 2); ++i)
        RouteToNode(*commands, *items[i]);
    if (!gaining || !m_MenuId)
        return;
    PopulateCommandMenu(commands, m_MenuId, m_SubMenu);
    s_pCommandMenuNode = this;
    // The node's menu table marks its stops (MenuItem::Stop).
    const QList<QAction*> added = commands->actions();
    for (qsizetype i = 2; i < added.size(); ++i) {
        s_CommandMenuItems.emplace_back(added[i]);
        RouteToNode(*commands, *added[i]);
    }
}

// Goes down into sub-menus and connects the items that carry a command id; an action without one,
// such as a separator, is left alone.
void ZRNodeMgr::RouteToNode(QMenu& menu, QAction& action) {
    if (QMenu* sub = action.menu()) {
        for (QAction* item : sub->actions())
            RouteToNode(*sub, *item);
        return;
    }
    // The mark prevents a second connection. The menu's first two items outlive each rebuild and
    // come through here on every change of focus, and a doubled connection would run their command
    // twice.
    if (platform::ui::CommandId(action) == 0 || action.property(kRoutedToNode).toBool())
        return;
    action.setProperty(kRoutedToNode, true);
    // Instead of the main window's road, which it may have been given.
    QObject::disconnect(&action, &QAction::triggered, nullptr, nullptr);
    // The action is also the context object, so the connection ends with it and the captured
    // pointer cannot be used after its deletion.
    QObject::connect(&action, &QAction::triggered, &action, [a = &action] {
        platform::ui::Guard("command", [&] { NodeRouter().Execute(platform::ui::CommandId(*a)); });
    });
    // After the main window's own update of the menu.
    platform::ui::UpdateOnceOpen(menu, &action, [a = &action] {
        platform::ui::Guard("menu update", [&] { NodeRouter().UpdateAction(*a, true); });
    });
}

// Looks inside the pop-up at the given position for the last entry named "Commands" and copies
// that entry's items to the target. An unknown menu, a position out of range or no such entry
// leaves the target as it was.
void ZRNodeMgr::PopulateCommandMenu(QMenu* target, unsigned int menuId, int position) {
    const std::vector<platform::ui::MenuItem>* menu = platform::ui::FindMenu(menuId);
    if (!target || !menu || position < 0 || size_t(position) >= menu->size())
        return;
    const std::vector<platform::ui::MenuItem>& sub = (*menu)[size_t(position)].items;
    for (size_t i = sub.size(); i-- > 0;) {
        if (sub[i].text == "Commands") {
            platform::ui::FillMenu(*target, sub[i].items);
            return;
        }
    }
}

// The returned menu is a sub-menu inside the one that holder owns, so holder must live as long as
// the result is used. The result can be null although holder was filled, when the position is out
// of range or that item has no sub-menu.
QMenu* ZRNodeMgr::CreateContextMenu(std::unique_ptr<QMenu>& holder) {
    if (!m_MenuId)
        return nullptr;
    const std::vector<platform::ui::MenuItem>* menu = platform::ui::FindMenu(m_MenuId);
    if (!menu)
        return nullptr;
    holder = std::make_unique<QMenu>();
    platform::ui::FillMenu(*holder, *menu);
    const QList<QAction*> items = holder->actions();
    if (m_SubMenu < 0 || m_SubMenu >= items.size())
        return nullptr;
    return items[m_SubMenu]->menu();
}

// ---- Views and frames

namespace {

// A view has several base classes, so its address as a model can differ from its address as a
// widget. Registering and comparing through this one conversion keeps the two consistent.
ZRMvcModel* ModelOf(ZRPropertiesView* view) {
    return view;
}

// Closes the view's document: its frame goes without asking the node, or the view alone when it
// has no frame.
void CloseView(QWidget* view) {
    if (!view)
        return;
    if (platform::ui::ChildFrame* frame = platform::ui::ChildFrame::FrameOf(view))
        frame->Destroy();
    else
        view->deleteLater();
}

CSizableChildFrame* FrameOfView(QWidget* view) {
    return dynamic_cast<CSizableChildFrame*>(platform::ui::ChildFrame::FrameOf(view));
}

void SetIcon(CSizableChildFrame* frame, unsigned short iconId) {
    if (!frame || !iconId)
        return;
    // The document area's tab shows the frame's icon as well.
    frame->setWindowIcon(platform::ui::Resources::Icon(iconId));
}

// The new frame draws at once.
void DispatchPaints() {
    // Only posted update requests are delivered; deferred deletions and other posted events wait,
    // so they cannot run while a window is half set up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void SetTitle(QWidget* view, const std::string& title) {
    QWidget* window = platform::ui::ChildFrame::FrameOf(view);
    (window ? window : view)->setWindowTitle(platform::ui::ToQString(title));
}

// The kind of a node's window, under which its layout is kept: the node's class, and the title of a
// window the node adds.
std::string LayoutKind(const ZRNodeMgr& node, const std::string& titleFormat = {}) {
    // Through the reference typeid gives the node's actual class, so each class keeps a layout of
    // its own. The unfilled format is appended, not the finished title: ZRNodeMgr with "%s -
    // Monitor" gives "ZRNodeMgr %s - Monitor" whatever the object is called, and a rename does not
    // lose the layout.
    const char* mangled = typeid(node).name();
    int status = 0;
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string kind = status == 0 && name ? name : mangled;
    // The demangled text is allocated with malloc and so must be released with free, which accepts
    // the null of a failed call.
    std::free(name);
    if (!titleFormat.empty())
        kind += " " + titleFormat;
    return kind;
}

// Makes the frame lay itself out again: one pixel narrower, as long as it is not maximized or minimized.
void NudgeFrame(CSizableChildFrame* frame) {
    // The frame must not be null; both callers test it first.
    if (frame->isMaximized() || frame->isMinimized())
        return;
    frame->resize(frame->width() - 1, frame->height());
}

} // namespace

ZRPropertiesView* ZRNodeMgr::GetPropsView(int index) const {
    return index >= 0 && size_t(index) < m_PropsViews.size() ? m_PropsViews[size_t(index)] : nullptr;
}

CSizableChildFrame* ZRNodeMgr::GetPropsFrame(int index) const {
    return index >= 0 && size_t(index) < m_PropsFrames.size() ? m_PropsFrames[size_t(index)] : nullptr;
}

// Brings an open window forward, or else builds one. The pane switches must be set before
// BuildPropsDoc, because the view reads them while it is created. SetPropsView then records view
// and frame, the rows are filled in, and sizing comes last, when the contents to lay out are
// there.
void ZRNodeMgr::ShowProperties() {
    if (ShowProps())
        return;
    platform::ui::WaitCursor wait;
    const bool withStatus = !m_Statuses.GetProperties().empty() || !m_Statuses.GetGroups().empty();
    if (!withStatus)
        ZRPropertiesView::s_bCreateStatusPane = false;
    if (!HasCommands())
        ZRPropertiesView::s_bCreateServicesPane = false;
    ZRModelDoc* document = BuildPropsDoc();
    ZRPropertiesView* view = nullptr;
    if (document && !document->GetViews().empty())
        view = dynamic_cast<ZRPropertiesView*>(document->GetViews().front());
    if (!view) {
        // No view read the one-shot switches: they must not strip the panes of the next one.
        ZRPropertiesView::s_bCreateStatusPane = true;
        ZRPropertiesView::s_bCreateServicesPane = true;
        return;
    }
    // The document has no other owner: it goes with its view.
    QObject::connect(view, &QObject::destroyed, [document] { delete document; });
    SetPropsView(view);

    ZRDevice* device = m_pModel ? m_pModel->GetDevice() : nullptr;
    // Without a device there is nothing to re-read on the idle tick.
    const bool offLine = !device || device->IsOffLine();
    if (view->m_pPropertiesGrid)
        view->m_pPropertiesGrid->SetOffLine(offLine);
    if (view->m_pStatusGrid)
        view->m_pStatusGrid->SetOffLine(offLine);
    if (m_pPropsFrame)
        m_pPropsFrame->SetController(this);

    if (ZRPropertiesGrid* grid = view->m_pPropertiesGrid) {
        BuildPropertyRows(grid->GetRows());
        grid->UpdateRows();
        grid->Backup();
        CollapseGroups(&m_Properties);
    }
    if (withStatus && view->m_pStatusGrid) {
        BuildStatusRows(view->m_pStatusGrid->GetRows());
        view->m_pStatusGrid->UpdateRows();
        CollapseGroups(&m_Statuses);
    }
    if (HasCommands() && view->m_pServicesGrid) {
        BuildCommandRows(view->m_pServicesGrid->GetRows());
        view->m_pServicesGrid->UpdateRows();
    }
    if (m_pPropsFrame)
        m_pPropsFrame->SetHelpTopic(m_PropsHelpTopic);
    SizeAndShowProps(m_PropsHeight, m_PropsWidth);
}

void ZRNodeMgr::SetPropsView(ZRPropertiesView* view) {
    m_pPropsView = view;
    ModelOf(view)->AddObserver(this);
    m_pPropsFrame = FrameOfView(view);
    if (m_pPropsFrame)
        m_pPropsFrame->SetPrimary(true);
    GettingFocus(true);
    // The title is set by replaying the attribute's own change message, so opening and renaming
    // share one path. Both view and frame must be recorded by now, as TitleChanged ignores a main
    // view that is not set.
    if (m_pTitleName) {
        ZRUpdate update(ZRUpdate::ValueChanged);
        OnUpdate(m_pTitleName, &update);
    }
    SetIcon(m_pPropsFrame, m_IconId);
    view->SetObject(m_pModel);
    view->SetLayoutKind(LayoutKind(*this));
    DispatchPaints();
}

// All five vectors grow together, with a null frame or title where there is none, and before the
// title message below, since TitleChanged walks them by index. The format is moved into its
// vector, so later steps read it from there.
void ZRNodeMgr::AddPropsView(ZRPropertiesView* view, unsigned short iconId, std::string titleFormat,
                             ZRStringAttribute* titleAttribute) {
    CSizableChildFrame* frame = FrameOfView(view);
    m_PropsViews.push_back(view);
    m_PropsFrames.push_back(frame);
    m_IconIds.push_back(iconId);
    m_TitleFormats.push_back(std::move(titleFormat));
    m_TitleNames.push_back(titleAttribute);
    ModelOf(view)->AddObserver(this);
    if (titleAttribute)
        titleAttribute->AddObserver(this);
    GettingFocus(false);
    if (titleAttribute) {
        ZRUpdate update(ZRUpdate::ValueChanged);
        OnUpdate(titleAttribute, &update);
    }
    SetIcon(frame, iconId);
    view->SetObject(m_pModel);
    view->SetLayoutKind(LayoutKind(*this, m_TitleFormats.back()));
    DispatchPaints();
}

// With a null model no Destroying message can announce the view's end, so its entry stays until
// CloseWindows drops it.
void ZRNodeMgr::AddSimpleView(QWidget* view, ZRMvcModel* model) {
    m_Views.push_back(view);
    m_ViewModels.push_back(model);
    if (model)
        model->AddObserver(this);
}

// False means there is no window yet, which is the signal for ShowProperties to build one. A
// minimized frame is restored; otherwise its state is kept.
bool ZRNodeMgr::ShowProps() {
    if (!m_pPropsFrame)
        return false;
    m_pPropsFrame->ActivateFrame(m_pPropsFrame->isMinimized() ? platform::ui::ChildFrame::ShowRestore
                                                              : platform::ui::ChildFrame::ShowKeep);
    if (m_pPropsView)
        m_pPropsView->setFocus();
    return true;
}

// Height comes before width, here and in SizeAndShowView.
void ZRNodeMgr::SizeAndShowProps(float height, float width) {
    if (m_pPropsView) {
        m_pPropsView->SetDefaultSizing(height, width);
        m_pPropsView->LayOutFromContents();
    }
    if (!m_pPropsFrame)
        return;
    NudgeFrame(m_pPropsFrame);
    m_pPropsFrame->ActivateFrame(platform::ui::ChildFrame::ShowKeep);
}

// Nothing happens for a view that was not added through AddPropsView, or for one without a frame.
void ZRNodeMgr::SizeAndShowView(ZRPropertiesView* view, float height, float width) {
    for (size_t i = m_PropsViews.size(); i-- > 0;) {
        if (m_PropsViews[i] != view)
            continue;
        CSizableChildFrame* frame = m_PropsFrames[i];
        if (!frame)
            return;
        view->SetDefaultSizing(height, width);
        view->LayOutFromContents();
        NudgeFrame(frame);
        frame->ActivateFrame(platform::ui::ChildFrame::ShowKeep);
        return;
    }
}

bool ZRNodeMgr::CloseWindows() {
    // A frame goes after the current event, and with it its view's end (reason Destroying): too late
    // for a node or a drive that goes now. So the node hears of each view's end as its frame closes;
    // that drops the entry, and the loops end now.
    // The node's other windows (its control panels) first: what they started stops, and the drive is
    // disabled, before the main window's close stores what a drive refuses to store while enabled.
    while (!m_PropsViews.empty()) {
        // The entry can leave the list in three ways: while the frame closes, through ViewClosed,
        // or by the direct drop if an overriding OnUpdate did not remove it. The front is compared
        // again before each step because the entry may be gone already, and the last step
        // guarantees that the loop ends.
        ZRPropertiesView* view = m_PropsViews.front();
        CloseView(view);
        if (!m_PropsViews.empty() && m_PropsViews.front() == view)
            ViewClosed(ModelOf(view));
        if (!m_PropsViews.empty() && m_PropsViews.front() == view)
            DropPropsView(0);
    }
    if (m_pPropsFrame || m_pPropsView) {
        ZRPropertiesView* view = m_pPropsView;
        CloseView(view);
        if (view && view == m_pPropsView)
            ViewClosed(ModelOf(view));
        // Also true when both pointers are null because just the frame was set; DropMainView then
        // returns at once and the line after it clears the frame.
        if (view == m_pPropsView)
            DropMainView();
        m_pPropsFrame = nullptr;
    }
    while (!m_Views.empty()) {
        QWidget* view = m_Views.front();
        ZRMvcModel* model = m_ViewModels.front();
        CloseView(view);
        if (model && !m_Views.empty() && m_Views.front() == view)
            ViewClosed(model);
        if (!m_Views.empty() && m_Views.front() == view)
            DropSimpleView(0);
    }
    return true;
}

// Gives the node early the same message the view sends at its real end. Dropping the entry also
// removes the node from the view's observers, so the later message does not reach it a second
// time.
void ZRNodeMgr::ViewClosed(ZRMvcModel* model) {
    ZRUpdate update(ZRUpdate::Destroying);
    OnUpdate(model, &update);
}

// Runs whenever a property window is dropped, main or added, but not for simple views.
void ZRNodeMgr::SavePowerUpValues() {
    ZRDevice* device = m_pModel ? m_pModel->GetDevice() : nullptr;
    if (device)
        device->SavePowerUpValues();
}

void ZRNodeMgr::DropMainView() {
    // CloseWindows may come here after Destroyed has done the work; this return keeps the power-up
    // values from being stored twice for one window.
    if (!m_pPropsView)
        return;
    SavePowerUpValues();
    ForgetAll(ModelOf(m_pPropsView));
    m_pPropsView = nullptr;
    m_pPropsFrame = nullptr;
}

void ZRNodeMgr::DropPropsView(size_t index) {
    SavePowerUpValues();
    ForgetAll(ModelOf(m_PropsViews[index]));
    // Just one registration goes, the one AddPropsView made for this window: the same attribute
    // may title other windows or be the object's name.
    if (ZRStringAttribute* title = m_TitleNames[index])
        title->RemoveObserver(this);
    // The same index goes from all five vectors. After index 1 of three is dropped, the former
    // entry 2 is entry 1 in each of them.
    const auto at = [index](auto& v) { v.erase(v.begin() + std::ptrdiff_t(index)); };
    at(m_PropsViews);
    at(m_PropsFrames);
    at(m_IconIds);
    at(m_TitleFormats);
    at(m_TitleNames);
}

void ZRNodeMgr::DropSimpleView(size_t index) {
    if (ZRMvcModel* model = m_ViewModels[index])
        ForgetAll(model);
    m_Views.erase(m_Views.begin() + std::ptrdiff_t(index));
    m_ViewModels.erase(m_ViewModels.begin() + std::ptrdiff_t(index));
}

// Repeats the removal because one subject can hold this node several times, as a name that also
// serves as a title does. It ends when the node is in neither of the subject's two lists; the
// model must not be null.
void ZRNodeMgr::ForgetAll(ZRMvcModel* model) {
    const auto has = [this](const std::vector<Observer*>& list) {
        return std::find(list.begin(), list.end(), this) != list.end();
    };
    while (has(model->GetObservers()) || has(model->GetPending()))
        model->RemoveObserver(this);
}

// ---- Change messages

void ZRNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    switch (ReasonOf(message)) {
    case ZRUpdate::ValueChanged:
        TitleChanged(subject);
        break;
    case ZRUpdate::Destroying:
        Destroyed(subject);
        break;
    case ZRUpdate::ChildRemoved:
        if (m_pModel && subject == static_cast<ZRMvcModel*>(m_pModel))
            RemoveLostChildren();
        break;
    default:
        break;
    }
}

// There is no early return after a match, since one attribute can fill several roles. If the
// object's name is also the title with the format "%s - Monitor", a rename to "Axis" sets the
// label to "Axis" and the window title to "Axis - Monitor".
void ZRNodeMgr::TitleChanged(platform::core::Subject* subject) {
    if (!subject)
        return;
    if (m_pTreeName && subject == static_cast<ZRMvcModel*>(m_pTreeName) && m_pTree && m_pNode)
        m_pTree->SetItemText(m_pNode, m_pTreeName->GetValue());
    if (m_pTitleName && subject == static_cast<ZRMvcModel*>(m_pTitleName) && m_pPropsView)
        SetTitle(m_pPropsView, FillTitle(m_TitleFormat, m_pTitleName));
    for (size_t i = m_PropsViews.size(); i-- > 0;) {
        ZRStringAttribute* title = m_TitleNames[i];
        if (title && subject == static_cast<ZRMvcModel*>(title))
            SetTitle(m_PropsViews[i], FillTitle(m_TitleFormats[i], title));
    }
}

void ZRNodeMgr::Destroyed(platform::core::Subject* subject) {
    if (m_pPropsView && subject == ModelOf(m_pPropsView)) {
        DropMainView();
        return;
    }
    if (m_pModel && subject == static_cast<ZRMvcModel*>(m_pModel)) {
        ZRStringAttribute* name = &m_pModel->GetName();
        ForgetAll(m_pModel);
        name->RemoveObserver(this);
        // The name goes with the object; a second registration (as a title) still tells us.
        if (m_pTreeName == name)
            m_pTreeName = nullptr;
        // Node and tree item outlive the object. The parent removes them in RemoveLostChildren,
        // where a manager without an object counts as lost.
        SetModel(nullptr);
        return;
    }
    for (size_t i = m_PropsViews.size(); i-- > 0;) {
        if (subject == ModelOf(m_PropsViews[i])) {
            DropPropsView(i);
            return;
        }
    }
    for (size_t i = m_ViewModels.size(); i-- > 0;) {
        if (m_ViewModels[i] && subject == m_ViewModels[i]) {
            DropSimpleView(i);
            return;
        }
    }
    // A title attribute that goes before the node must not be touched again.
    if (m_pTitleName && subject == static_cast<ZRMvcModel*>(m_pTitleName))
        m_pTitleName = nullptr;
    // The same attribute may title several windows and be the tree name too, so every place that
    // holds it is cleared.
    for (ZRStringAttribute*& title : m_TitleNames)
        if (title && subject == static_cast<ZRMvcModel*>(title))
            title = nullptr;
    if (m_pTreeName && subject == static_cast<ZRMvcModel*>(m_pTreeName))
        m_pTreeName = nullptr;
}

void ZRNodeMgr::RemoveLostChildren() {
    if (!m_pTree || !m_pNode)
        return;
    // OnUpdate has checked that the node's object is there, which this line relies on.
    const ZRObject::ObjectList& children = m_pModel->GetChildren();
    for (ZRTreeItem* item : m_pTree->Children(m_pNode)) {
        auto* manager = m_pTree->ItemDataAs<ZRNodeMgr>(item);
        if (!manager)
            continue;
        ZRObject* object = manager->GetModel();
        if (object && std::find(children.begin(), children.end(), object) != children.end())
            continue;
        // Cleanup closes the windows and deletes the managers below while the item still leads to
        // this one. The data is cleared before the delete and the item goes last, so the tree
        // holds no pointer to a deleted manager.
        manager->Cleanup();
        m_pTree->SetItemData(item, nullptr);
        delete manager;
        m_pTree->DeleteItem(item);
    }
    m_pTree->viewport()->update();
}

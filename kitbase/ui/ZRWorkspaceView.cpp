/*
 * Routes user actions on a tree to the node managers stored as item data, and owns the managers of
 * the top-level items until tear-down. A handler looks up its manager through SelectedTarget,
 * TargetAt or NodeOf, offers it the event and falls back to the view when the manager declines.
 * m_bClosing gates these handlers: once OnDestroy sets it, events no longer reach a manager.
 * OnInitialUpdate must run before ticks can start, since UpdateTick waits for m_bReady. Managers
 * handed over during an event wait in m_Disposed until the event loop calls DisposePending.
 */
#include "kitbase/ui/ZRWorkspaceView.h"

#include "kitbase/model/ZRTest.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/ZRModelDoc.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "platform/core/FlagScope.h"
#include "platform/core/Modal.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Command.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Events.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Text.h"

#include <QApplication>
#include <QMenu>

#include <algorithm>
#include <ostream>

using namespace platform::ui::ids;

namespace {

using platform::ui::TreeItem;

// Query types of the test harness.
enum : unsigned { kQueryRect = 3, kQueryFound = 9, kQuerySelect = 10 };

} // namespace

ZRWorkspaceView::ZRWorkspaceView(ZRModelDoc* document, QWidget* parent)
    : platform::ui::TreeView(parent), m_pDocument(document) {
    SetImageList(kImageList);
    if (m_pDocument)
        m_pDocument->AddView(this);
}

ZRWorkspaceView::~ZRWorkspaceView() {
    // m_bClosing doubles as the mark that OnDestroy already ran, so the managers are deleted only
    // once.
    if (!m_bClosing)
        OnDestroy();
    // Comes after the managers are gone, so during their clean-up the view is still registered
    // with the document.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

ZRNodeMgr* ZRWorkspaceView::NodeOf(TreeItem item) const {
    return ItemDataAs<ZRNodeMgr>(item);
}

void ZRWorkspaceView::DisposeLater(std::unique_ptr<ZRNodeMgr> node) {
    if (!node)
        return;
    // Only the first manager of a batch posts a call; later ones join the same list. If
    // DisposePending runs sooner, as from OnDestroy, the posted call finds an empty list and does
    // nothing.
    if (m_Disposed.empty())
        // Never inside an exchange: a manager's windows may stop a motion on their way out.
        platform::ui::PostLater(this, [this] { DisposePending(); });
    m_Disposed.push_back(std::move(node));
}

void ZRWorkspaceView::DisposePending() {
    // A manager's destructor may hand over another one.
    while (!m_Disposed.empty()) {
        std::vector<std::unique_ptr<ZRNodeMgr>> gone;
        // Swapped out first, so a destructor that calls DisposeLater appends to m_Disposed and not
        // to the vector being destroyed.
        gone.swap(m_Disposed);
    }
}

ZRNodeMgr* ZRWorkspaceView::SelectedTarget() const {
    return m_bClosing ? nullptr : NodeOf(SelectedItem());
}

ZRNodeMgr* ZRWorkspaceView::TargetAt(const QPoint& point) const {
    return m_bClosing ? nullptr : NodeOf(HitTest(point));
}

// ---- Set-up and tear-down

void ZRWorkspaceView::OnInitialUpdate() {
    platform::ui::View::OnInitialUpdate();
    setRootIsDecorated(true);
    SetLabelEditing(true);
    // Rows of one height keep large trees quick to lay out.
    setUniformRowHeights(true);
    // Managers may register before this point; they are only listed until this flag lets
    // UpdateTick start the timer.
    m_bReady = true;
    UpdateTick();
}

// The tick runs only while a node asks for it, so an idle workspace does not wake the program.
void ZRWorkspaceView::UpdateTick() {
    const bool wanted = m_bReady && !m_bClosing && !m_TimerNodes.empty();
    // Nothing to do when the timer is already in the wanted state, so this may be called after any
    // change. With two timer nodes, removing one leaves the timer running and removing the second
    // stops it.
    if (wanted == (m_TimerId != 0))
        return;
    if (!wanted) {
        KillTimer(m_TimerId);
        m_TimerId = 0;
    } else if (SetTimer(kTimerId, kTimerPeriod)) {
        m_TimerId = kTimerId;
    } else {
        // m_TimerId stays 0 here, so the next call that wants ticks tries again and may show this
        // message again.
        platform::core::MessageBox("Unable to allocate a timer to update workspace information.\n"
                                   "State information will be unavailable.");
    }
}

void ZRWorkspaceView::OnDestroy() {
    if (m_TimerId)
        KillTimer(m_TimerId);
    m_TimerId = 0;
    // Set before any manager is destroyed: events and commands raised by Cleanup or a destructor
    // then find no target, and UpdateTick cannot start the timer again.
    m_bClosing = true;
    m_pDropTarget = nullptr;
    m_pContextMenu.reset();
    DisposePending();
    for (TreeItem item : Children(nullptr)) {
        ZRNodeMgr* node = NodeOf(item);
        // Cleared before the manager goes, so a look-up by item during Cleanup or the destructor
        // gets null and not a dying manager.
        SetItemData(item, nullptr);
        if (node) {
            node->Cleanup();
            delete node;
        }
    }
}

// ---- Timer nodes

void ZRWorkspaceView::AddTimerNode(ZRNodeMgr* node) {
    m_TimerNodes.push_back(node);
    UpdateTick();
}

void ZRWorkspaceView::RemoveTimerNode(ZRNodeMgr* node) {
    auto it = std::find(m_TimerNodes.begin(), m_TimerNodes.end(), node);
    if (it != m_TimerNodes.end())
        m_TimerNodes.erase(it);
    UpdateTick();
}

void ZRWorkspaceView::OnTimer(int id) {
    // A node that pumps messages in its tick must not get a nested one.
    if (m_bInTimer)
        return;
    platform::core::FlagScope inTimer(m_bInTimer);
    // A late message for a timer killed meanwhile finds m_TimerId 0 and ticks no node; the base
    // class still gets it.
    if (id != 0 && id == m_TimerId && !m_bClosing) {
        ZRUpdate tick(ZRUpdate::RefreshTick);
        // By index: the list is read afresh on every step.
        for (size_t i = 0; i < m_TimerNodes.size(); ++i) {
            ZRNodeMgr* node = m_TimerNodes[i];
            // A node whose item is not displayed misses its tick but stays registered, so it goes
            // on once the item shows again.
            if (node && IsItemDisplayed(node->GetNode()))
                node->OnUpdate(static_cast<ZRMvcModel*>(this), &tick);
        }
    }
    TimerOwner::OnTimer(id);
}

// ---- Paths and the test harness

TreeItem ZRWorkspaceView::FindPath(const std::string& path) const {
    if (path.empty())
        return nullptr;
    // Walks down one tree level per label. For "Tests?Unit" the first pass finds '?' at 5, matches
    // "Tests" among the top-level items and goes on from index 6 among its children; the second
    // finds no further '?' and returns its match.
    TreeItem current = FirstChild(nullptr);
    TreeItem match = nullptr;
    size_t start = 0;
    for (;;) {
        size_t end = path.find('?', start);
        std::string label = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        match = nullptr;
        for (TreeItem item = current; item; item = NextSibling(item)) {
            if (ItemText(item) == label) {
                // Among siblings with equal labels the first wins; a later one is not tried if the
                // rest of the path fails below it.
                match = item;
                break;
            }
        }
        if (!match || end == std::string::npos)
            return match;
        current = FirstChild(match);
        start = end + 1;
    }
}

ZRNodeMgr* ZRWorkspaceView::GetNodeMgr(const std::string& path) const {
    return NodeOf(FindPath(path));
}

long ZRWorkspaceView::OnVtMessage(unsigned type, long /*cell*/) {
    if (type != kQueryRect && type != kQueryFound && type != kQuerySelect)
        return 0;
    ZRTest* page = ZRTest::Instance();
    std::string path;
    if (!page || !page->ReadText(path))
        return 0;
    // A path that leads nowhere is still answered: a zero rectangle, or 0 for found, while a
    // select request changes nothing.
    TreeItem item = FindPath(path);
    switch (type) {
    case kQueryRect: {
        QRect rect = item ? ItemRect(item, true) : QRect();
        // The edges are written as left, right, top, bottom, with right and bottom exclusive: left
        // 10 and width 20 give 30, where QRect::right() would give 29.
        if (rect.isEmpty())
            page->WriteRect(0, 0, 0, 0);
        else
            page->WriteRect(rect.left(), rect.left() + rect.width(), rect.top(), rect.top() + rect.height());
        break;
    }
    case kQueryFound:
        page->WriteInt32(0, item ? 1 : 0);
        break;
    case kQuerySelect:
        if (item)
            SelectItem(item);
        break;
    }
    return 0;
}

void ZRWorkspaceView::TestCopy(std::ostream& out) {
    for (TreeItem item : Children(nullptr)) {
        // A fresh state for each item, so one manager's answer does not carry over to the next.
        platform::ui::CommandState state;
        ZRNodeMgr* node = NodeOf(item);
        bool enabled = node && node->OnUpdateCommand(ID_EDIT_COPY, state);
        out << ItemText(item) << (enabled ? " is enabled\n" : " is not enabled\n");
    }
}

// ---- Commands

// The selected node first, then the view's own table.
const platform::ui::CommandTable* ZRWorkspaceView::Commands() const {
    using Row = platform::ui::CommandRow<ZRWorkspaceView>;
    // Rows without a handler, marked disabled. A selected manager can still take these commands,
    // since OnCommand and OnUpdateCommand ask it before the view. The table is static, so the
    // returned pointer stays valid.
    static const platform::ui::CommandTable table{
        Row(ID_FILE_CLOSE, nullptr, platform::ui::kCommandDisabled),
        Row(ID_FILE_SAVE, nullptr, platform::ui::kCommandDisabled),
        Row(ID_FILE_PRINT, nullptr, platform::ui::kCommandDisabled),
        Row(ID_FILE_PRINT_PREVIEW, nullptr, platform::ui::kCommandDisabled),
    };
    return &table;
}

bool ZRWorkspaceView::OnCommand(unsigned id) {
    if (ZRNodeMgr* node = SelectedTarget(); node && node->OnCommand(id))
        return true;
    return platform::ui::View::OnCommand(id);
}

bool ZRWorkspaceView::OnUpdateCommand(unsigned id, platform::ui::CommandState& state) {
    if (ZRNodeMgr* node = SelectedTarget(); node && node->OnUpdateCommand(id, state))
        return true;
    return platform::ui::View::OnUpdateCommand(id, state);
}

bool ZRWorkspaceView::HasCommand(unsigned id) const {
    if (ZRNodeMgr* node = SelectedTarget(); node && node->HasCommand(id))
        return true;
    return platform::ui::View::HasCommand(id);
}

// ---- Window messages

bool ZRWorkspaceView::OnKeyDown(unsigned key, unsigned repeat, unsigned flags) {
    if (ZRNodeMgr* node = SelectedTarget(); node && node->OnKeyDown(key, repeat, flags))
        return true;
    // A Delete key the manager left becomes its Edit Clear command. The manager is looked up again
    // because its OnKeyDown may have changed the selection. The result stays false whether or not
    // the command was taken.
    if (key == platform::ui::VK_DELETE) {
        if (ZRNodeMgr* node = SelectedTarget())
            node->OnCommand(ID_EDIT_CLEAR);
    }
    // The tree itself follows Ctrl during a drag and sets the drag cursor.
    return false;
}

bool ZRWorkspaceView::OnKeyUp(unsigned key, unsigned repeat, unsigned flags) {
    if (ZRNodeMgr* node = SelectedTarget(); node && node->OnKeyUp(key, repeat, flags))
        return true;
    return false;
}

bool ZRWorkspaceView::OnChar(unsigned ch, unsigned repeat, unsigned flags) {
    if (ZRNodeMgr* node = SelectedTarget(); node && node->OnChar(ch, repeat, flags))
        return true;
    return false;
}

bool ZRWorkspaceView::OnLButtonDown(unsigned flags, const QPoint& point) {
    // Goes by position and not by selection, so a press can reach a manager whose item is not
    // selected yet.
    if (ZRNodeMgr* node = TargetAt(point); node && node->OnLButtonDown(flags, point))
        return true;
    return false;
}

bool ZRWorkspaceView::OnLButtonUp(unsigned flags, const QPoint& point) {
    if (ZRNodeMgr* node = TargetAt(point); node && node->OnLButtonUp(flags, point))
        return true;
    return false;
}

bool ZRWorkspaceView::OnLButtonDblClk(unsigned flags, const QPoint& point) {
    if (ZRNodeMgr* node = TargetAt(point); node && node->OnLButtonDblClk(flags, point))
        return true;
    return false;
}

bool ZRWorkspaceView::OnMouseMove(unsigned flags, const QPoint& point) {
    if (ZRNodeMgr* node = TargetAt(point); node && node->OnMouseMove(flags, point))
        return true;
    return false;
}

bool ZRWorkspaceView::OnSetFocus() {
    if (ZRNodeMgr* node = SelectedTarget(); node && node->OnSetFocus())
        return true;
    // Looked up again, as the manager's OnSetFocus may have moved the selection. A manager that
    // left the message still learns that it gains the focus, as in OnSelChanged.
    if (ZRNodeMgr* node = SelectedTarget())
        node->GettingFocus(true);
    return true;
}

bool ZRWorkspaceView::OnSize(unsigned type, int cx, int cy) {
    if (ZRNodeMgr* node = SelectedTarget(); node && node->OnSize(type, cx, cy))
        return true;
    return false;
}

bool ZRWorkspaceView::OnContextMenu(const QPoint& screenPoint) {
    if (ZRNodeMgr* node = SelectedTarget(); node && node->OnContextMenu(screenPoint))
        return true;
    return platform::ui::TreeView::OnContextMenu(screenPoint);
}

void ZRWorkspaceView::OnItemContextMenu(TreeItem item, const QPoint& screenPoint) {
    ZRNodeMgr* node = m_bClosing ? nullptr : NodeOf(item);
    if (!node)
        return;
    // The previous menu goes first, so the manager is handed an empty holder.
    m_pContextMenu.reset();
    QMenu* menu = node->CreateContextMenu(m_pContextMenu);
    if (!menu)
        return;
    // The chosen command goes to the node the menu is for, wherever the focus is; what the tree does
    // not take goes the main window's road, as one from its menu bar would.
    auto* mainWindow = dynamic_cast<platform::ui::MainWindow*>(platform::ui::GetMainWindow());
    platform::ui::CommandRouter router([this, mainWindow] {
        // This view leads the chain, and through its OnCommand the selected manager does. It is
        // skipped in the main window's chain so that it is not asked twice.
        std::vector<platform::ui::CommandTarget*> chain{this};
        if (mainWindow)
            for (platform::ui::CommandTarget* target : mainWindow->CommandChain())
                if (target != this)
                    chain.push_back(target);
        return chain;
    });
    // The items take their states from the same road, as the menu bar's do when they open.
    UpdateMenu(*menu, router);
    // Copied now, because the item may be gone when the menu returns.
    const QString chosenNode = platform::ui::ToQString(ItemText(item));
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const unsigned id = platform::ui::TrackPopupMenu(*menu, screenPoint);
    QApplication::restoreOverrideCursor();
    // A question may have come while the menu waited and taken its node away; what was chosen
    // then (a stop is kept) is never run on the node selected in its place.
    if (id && SelectedTarget() != node) {
        if (QAction* chosen = platform::ui::FindCommand(*menu, id);
            chosen && platform::ui::IsStopControl(chosen))
            platform::ui::TellStopNotPressed(QString(chosen->text()).remove(QLatin1Char('&')), chosenNode);
        m_pContextMenu.reset();
        return;
    }
    // Just the command id is needed from here on, so the menu is gone before the command runs.
    m_pContextMenu.reset();
    // A disabled item cannot be picked.
    if (id && router.Query(id).enabled)
        router.Execute(id);
}

// Descends into submenus; an entry that opens one gets no state here, only the actions inside it
// do.
void ZRWorkspaceView::UpdateMenu(QMenu& menu, const platform::ui::CommandRouter& router) {
    for (QAction* action : menu.actions()) {
        if (QMenu* sub = action->menu())
            UpdateMenu(*sub, router);
        else
            router.UpdateAction(*action, true);
    }
}

// ---- Tree notifications

void ZRWorkspaceView::OnSelChanged(TreeItem selected, TreeItem /*previous*/) {
    if (ZRNodeMgr* node = m_bClosing ? nullptr : NodeOf(selected))
        node->GettingFocus(true);
}

bool ZRWorkspaceView::OnBeginLabelEdit(TreeItem item) {
    ZRNodeMgr* node = m_bClosing ? nullptr : NodeOf(item);
    return node && node->CanEditLabel();
}

bool ZRWorkspaceView::OnEndLabelEdit(TreeItem item, std::string& text) {
    ZRNodeMgr* node = m_bClosing ? nullptr : NodeOf(item);
    return node && node->EditName(text);
}

bool ZRWorkspaceView::OnBeginDrag(TreeItem item) {
    // Forgets an offer left over from an earlier drag.
    m_pDropTarget = nullptr;
    return !m_bClosing && NodeOf(item);
}

platform::ui::DropTarget ZRWorkspaceView::OnDragOver(TreeItem dragged, TreeItem underCursor) {
    // Worked out afresh on each call, so after a move to a place that takes no drop OnDrop finds
    // no manager.
    m_pDropTarget = nullptr;
    if (m_bClosing)
        return {};
    // The node under the cursor first, then its ancestors: the first that names a target wins.
    for (TreeItem item = underCursor; item; item = ParentItem(item)) {
        ZRNodeMgr* node = NodeOf(item);
        if (!node)
            continue;
        TreeItem dropItem = nullptr;
        bool copyPlain = false;
        bool copyWithCtrl = false;
        node->CanDrop(dragged, dropItem, copyPlain, copyWithCtrl);
        if (dropItem) {
            // Remembered because dropItem may be another item than this manager's own, and the
            // drop must go to the manager that offered it.
            m_pDropTarget = node;
            return {dropItem, copyPlain, copyWithCtrl};
        }
    }
    return {};
}

void ZRWorkspaceView::OnDrop(TreeItem dragged, const platform::ui::DropTarget& /*target*/, bool copy) {
    ZRNodeMgr* node = m_pDropTarget;
    // Cleared before the manager runs, so one offer serves one drop.
    m_pDropTarget = nullptr;
    if (!node || m_bClosing)
        return;
    if (copy)
        node->DragCopy(dragged);
    else
        node->DragMove(dragged);
}

/*
 * Shows a one-column tree and turns toolkit events into overridable hooks for selection changes,
 * label edits, drags and context menus. DeliverMessage sees mouse and key events before the base
 * widget does. A press records an item; a move past the drag distance offers it for dragging,
 * while a release on the label of an item that was already selected starts the timer for a label
 * edit. The view holds raw item pointers between events, so a dying item reports to ItemGone,
 * which clears the ones that point into its subtree.
 */
#include "platform/ui/TreeView.h"

#include "platform/ui/Guard.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Text.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace platform::ui {

namespace {
// Marks the items this view makes, so that Cast can tell them from other QTreeWidgetItems before
// its static_cast. Custom types have to start at UserType.
constexpr int kItemType = QTreeWidgetItem::UserType + 0x5154;
}

class TreeViewItem : public QTreeWidgetItem {
public:
    TreeViewItem() : QTreeWidgetItem(kItemType) {
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    }
    ~TreeViewItem() override {
        // Children are unlinked from the view before they go, so the tree hears of the whole
        // subtree here, while it is still linked.
        if (auto* tree = dynamic_cast<TreeView*>(treeWidget()))
            tree->ItemGone(this);
    }
    void* data = nullptr;
    int image = -1;
    int stateImage = STATE_NONE;
};

// Draws the drop target highlighted, and hands a finished label edit to the tree.
class TreeView::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TreeView& tree) : QStyledItemDelegate(&tree), m_tree(tree) {}

    // Opens the protected initStyleOption to the tree, so ItemOption measures with the same option
    // that painting uses.
    void Prepare(QStyleOptionViewItem* option, const QModelIndex& index) const {
        initStyleOption(option, index);
    }

    // The base version is not called, so the editor's text reaches the item only through
    // CommitLabel, where OnEndLabelEdit can refuse or change it.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            m_tree.CommitLabel(index, line->text());
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // A null target has to be ruled out first, because Cast answers null for foreign items and
        // the two would compare equal.
        if (m_tree.m_target.item && Cast(m_tree.itemFromIndex(index)) == m_tree.m_target.item)
            option->state |= QStyle::State_Selected;
    }

private:
    TreeView& m_tree;
};

TreeView::TreeView(QWidget* parent)
    : QTreeWidget(parent), m_delegate(new Delegate(*this)), m_editTimer(new QTimer(this)) {
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers); // edits start from EditLabel only, so the veto always runs
    setDragEnabled(false);           // dragging is our own, see BeginDrag
    setAcceptDrops(false);
    setExpandsOnDoubleClick(true);
    setItemDelegate(m_delegate);
    m_editTimer->setSingleShot(true);
    connect(m_editTimer, &QTimer::timeout, this, [this] {
        // Copied and cleared before the edit starts, because edit() calls CancelPendingEdit, which
        // resets m_pendingEdit.
        TreeItem item = m_pendingEdit;
        m_pendingEdit = nullptr;
        if (item)
            Guard("label edit", [&] { EditLabel(item); });
    });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
}

TreeView::~TreeView() {
    // Items go while the tree is whole, so their farewells reach a complete object.
    DeleteAllItems();
    // The base destructor still runs after this one; the slot must not reach SelectionChanged once
    // the TreeView part is gone.
    disconnect(this, &QTreeWidget::itemSelectionChanged, this, nullptr);
}

// Answers null for a null item and for items of another type, so callers can pass toolkit results
// straight in.
TreeItem TreeView::Cast(QTreeWidgetItem* item) {
    return item && item->type() == kItemType ? static_cast<TreeItem>(item) : nullptr;
}

// ---- Items

TreeItem TreeView::InsertItem(const std::string& label, TreeItem parent) {
    auto* item = new TreeViewItem;
    item->setText(0, ToQString(label));
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

TreeItem TreeView::InsertItem(const std::string& label, TreeItem parent, TreeItem after) {
    auto* item = new TreeViewItem;
    item->setText(0, ToQString(label));
    // Without a sibling the new item goes first. After the third child, index 2, it goes to index
    // 3.
    int index = 0;
    if (after) {
        // A sibling that is not found gives -1, so the sum is 0, which a found sibling can't
        // produce.
        index = (parent ? parent->indexOfChild(after) : indexOfTopLevelItem(after)) + 1;
        // A sibling that is not under parent: the new item goes last.
        if (index == 0)
            index = parent ? parent->childCount() : topLevelItemCount();
    }
    if (parent)
        parent->insertChild(index, item);
    else
        insertTopLevelItem(index, item);
    return item;
}

// The item's destructor calls ItemGone and the toolkit then unlinks it together with its children;
// null is allowed.
void TreeView::DeleteItem(TreeItem item) {
    delete item;
}

void TreeView::DeleteAllItems() {
    // With m_selected already null, the selection that clear() empties is no change to
    // SelectionChanged, so OnSelChanged is not called. The second ForgetAll drops whatever was
    // recorded while clear() ran.
    ForgetAll();
    clear();
    ForgetAll();
}

TreeItem TreeView::FirstChild(TreeItem parent) const {
    if (!parent)
        return Cast(topLevelItem(0));
    return Cast(parent->child(0));
}

// Past the last sibling the toolkit answers null for the index, which ends loops such as the one
// in Children. Top-level items have no parent item and are looked up in the tree itself.
TreeItem TreeView::NextSibling(TreeItem item) const {
    if (!item)
        return nullptr;
    if (QTreeWidgetItem* parent = item->parent())
        return Cast(parent->child(parent->indexOfChild(item) + 1));
    return Cast(topLevelItem(indexOfTopLevelItem(item) + 1));
}

TreeItem TreeView::ParentItem(TreeItem item) const {
    return item ? Cast(item->parent()) : nullptr;
}

std::vector<TreeItem> TreeView::Children(TreeItem parent) const {
    std::vector<TreeItem> children;
    for (TreeItem child = FirstChild(parent); child; child = NextSibling(child))
        children.push_back(child);
    return children;
}

void TreeView::SetItemText(TreeItem item, const std::string& text) {
    if (item)
        item->setText(0, ToQString(text));
}

std::string TreeView::ItemText(TreeItem item) const {
    return item ? FromQString(item->text(0)) : std::string();
}

void TreeView::SetItemData(TreeItem item, void* data) {
    if (item)
        item->data = data;
}

void* TreeView::ItemData(TreeItem item) const {
    return item ? item->data : nullptr;
}

void TreeView::SetItemImage(TreeItem item, int image) {
    if (!item)
        return;
    // Any negative image is stored as -1 and leaves the icon empty, which removes an earlier one.
    item->image = image < 0 ? -1 : image;
    QIcon icon;
    if (image >= 0)
        icon = m_imageList ? Resources::ListIcon(m_imageList, image) : Resources::Icon(image);
    item->setIcon(0, icon);
}

int TreeView::ItemImage(TreeItem item) const {
    return item ? item->image : -1;
}

void TreeView::SetItemState(TreeItem item, int stateImage) {
    if (!item)
        return;
    // Kept as given, so ItemState answers the same number even for a state that shows no box.
    item->stateImage = stateImage;
    // The item is not user-checkable: the box shows the state, clicks on it are the caller's to read.
    switch (stateImage) {
    case STATE_UNCHECKED:
        item->setData(0, Qt::CheckStateRole, Qt::Unchecked);
        break;
    case STATE_CHECKED:
        item->setData(0, Qt::CheckStateRole, Qt::Checked);
        break;
    case STATE_PARTIAL:
        item->setData(0, Qt::CheckStateRole, Qt::PartiallyChecked);
        break;
    default:
        // An empty variant takes the check box away; Qt::Unchecked would still draw one.
        item->setData(0, Qt::CheckStateRole, QVariant());
        break;
    }
}

int TreeView::ItemState(TreeItem item) const {
    return item ? item->stateImage : STATE_NONE;
}

// ---- Selection, expansion and display

void TreeView::SelectItem(TreeItem item) {
    // The current item is cleared as well as the selection, so that keyboard focus does not stay
    // on the old item.
    if (!item) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
}

TreeItem TreeView::SelectedItem() const {
    QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? nullptr : Cast(items.first());
}

void TreeView::SelectionChanged() {
    TreeItem now = SelectedItem();
    // The toolkit may signal without a real change, so the hook runs only when the item differs
    // from the last one reported.
    if (now == m_selected)
        return;
    TreeItem previous = m_selected;
    // Updated before the hook, so that a selection made inside it is compared with the new item.
    // Going from A to B calls OnSelChanged(B, A); if A was deleted, ItemGone has cleared it and
    // the previous item is null.
    m_selected = now;
    Guard("OnSelChanged", [&] { OnSelChanged(now, previous); });
}

void TreeView::Expand(TreeItem item, TreeExpand code) {
    if (!item)
        return;
    switch (code) {
    case TreeExpand::Collapse:
        item->setExpanded(false);
        break;
    case TreeExpand::Expand:
        item->setExpanded(true);
        break;
    case TreeExpand::Toggle:
        item->setExpanded(!item->isExpanded());
        break;
    }
}

bool TreeView::IsExpanded(TreeItem item) const {
    return item && item->isExpanded();
}

void TreeView::SetItemHidden(TreeItem item, bool hidden) {
    if (item)
        item->setHidden(hidden);
}

bool TreeView::IsItemHidden(TreeItem item) const {
    return item && item->isHidden();
}

// True when no ancestor is hidden or collapsed and the item itself is not hidden. Scrolling does
// not count: an item outside the viewport can still be displayed in this sense.
bool TreeView::IsItemDisplayed(TreeItem item) const {
    if (!item || item->isHidden())
        return false;
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
        if (up->isHidden() || !up->isExpanded())
            return false;
    return true;
}

// ---- Geometry

QStyleOptionViewItem TreeView::ItemOption(TreeItem item) const {
    QModelIndex index = indexFromItem(item);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    m_delegate->Prepare(&option, index);
    return option;
}

// Tests the check box, then the icon, then the label; a point elsewhere on the item's line counts
// as Row. The item is answered for all four, so callers that need a precise hit must look at
// where.
TreeItem TreeView::HitTest(const QPoint& point, TreeHit* where) const {
    TreeItem item = Cast(itemAt(point));
    TreeHit hit = TreeHit::Nowhere;
    if (item) {
        hit = TreeHit::Row;
        QStyleOptionViewItem option = ItemOption(item);
        QStyle* s = option.widget ? option.widget->style() : style();
        if ((option.features & QStyleOptionViewItem::HasCheckIndicator) &&
            s->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this).contains(point))
            hit = TreeHit::StateImage;
        else if ((option.features & QStyleOptionViewItem::HasDecoration) &&
                 s->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this).contains(point))
            hit = TreeHit::Icon;
        else if (ItemRect(item, true).contains(point))
            hit = TreeHit::Label;
    }
    if (where)
        *where = hit;
    return item;
}

QRect TreeView::ItemRect(TreeItem item, bool labelOnly) const {
    // Items without a place on the screen get an empty rectangle, which contains no point.
    if (!IsItemDisplayed(item))
        return {};
    QRect row = visualItemRect(item);
    // The full row starts at the viewport's left edge and ignores the indentation.
    if (!labelOnly)
        return QRect(0, row.top(), viewport()->width(), row.height());
    QStyleOptionViewItem option = ItemOption(item);
    QStyle* s = option.widget ? option.widget->style() : style();
    QRect text = s->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    // The text area runs to the column's end; the label is only as wide as its text.
    int margin = s->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // With a focus margin of 2, margin is 3, so a text 60 pixels wide gives a label of 66. The
    // next line caps it at the text area.
    int width = QFontMetrics(option.font).horizontalAdvance(option.text) + 2 * margin;
    text.setWidth(std::min(text.width(), width));
    return text;
}

// ---- Label editing

bool TreeView::EditLabel(TreeItem item) {
    if (!item)
        return false;
    // AllEditTriggers gets past the NoEditTriggers setting and into the checks of the override
    // below.
    return edit(indexFromItem(item), AllEditTriggers, nullptr);
}

// Every edit passes here, whether it comes from EditLabel or from the toolkit. OnBeginLabelEdit is
// asked last, so it is not called for an edit that the other checks refuse.
bool TreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Calls without an edit trigger only pass events to the delegate.
    bool wantsEdit = trigger == AllEditTriggers || (editTriggers() & trigger);
    if (!wantsEdit)
        return QTreeWidget::edit(index, trigger, event);
    if (state() == EditingState) // one label at a time
        return false;
    TreeItem item = Cast(itemFromIndex(index));
    if (!m_labelEditing || !item)
        return false;
    // The timer must not fire for another label once this edit is on its way.
    CancelPendingEdit();
    if (!GuardResult("OnBeginLabelEdit", false, [&] { return OnBeginLabelEdit(item); }))
        return false;
    return QTreeWidget::edit(index, trigger, event);
}

void TreeView::CommitLabel(const QModelIndex& index, const QString& text) {
    // A persistent index turns invalid when its row is removed, so it shows whether the item
    // outlived the hook without touching a pointer that may be freed.
    QPersistentModelIndex still(index);
    TreeItem item = Cast(itemFromIndex(index));
    if (!item)
        return;
    std::string label = FromQString(text);
    // The label goes in by reference: the text the hook leaves in it is the one stored. As it has
    // been through code page 1252, characters outside that page are already replaced.
    bool accepted = GuardResult("OnEndLabelEdit", false, [&] { return OnEndLabelEdit(item, label); });
    // The handler may have removed the item meanwhile.
    if (accepted && still.isValid() && Cast(itemFromIndex(still)) == item)
        item->setText(0, ToQString(label));
}

void TreeView::CancelPendingEdit() {
    m_editTimer->stop();
    m_pendingEdit = nullptr;
}

bool TreeView::IsEditPending() const {
    return m_editTimer->isActive();
}

// ---- Dragging

bool TreeView::BeginDrag(TreeItem item) {
    // Only one drag at a time, since each one puts its own override cursor on the application's
    // stack.
    if (m_dragging || !item)
        return false;
    // Asked before any state changes, so a refusal leaves nothing to undo.
    if (!GuardResult("OnBeginDrag", false, [&] { return OnBeginDrag(item); }))
        return false;
    CancelPendingEdit();
    m_dragging = true;
    m_dragged = item;
    m_target = {};
    m_ctrl = false;
    // Must match the override cursor set next, because UpdateDragCursor skips a cursor equal to
    // m_cursor.
    m_cursor = DragCursor::NoDrop;
    QApplication::setOverrideCursor(Qt::ForbiddenCursor);
    return true;
}

// Asks OnDragOver about the item under the point. Over empty space the target stays empty, which
// removes the highlight and shows the no-drop cursor.
void TreeView::DragOver(const QPoint& point, bool ctrl) {
    if (!m_dragging)
        return;
    m_ctrl = ctrl;
    TreeItem under = Cast(itemAt(point));
    DropTarget target;
    if (under)
        target = GuardResult("OnDragOver", DropTarget{}, [&] { return OnDragOver(m_dragged, under); });
    // The handler's drag may have ended meanwhile (an item went away).
    if (m_dragging)
        SetTarget(target);
}

void TreeView::SetTarget(const DropTarget& target) {
    TreeItem old = m_target.item;
    m_target = target;
    // Only the rows that lose or gain the highlight are repainted.
    if (old != target.item) {
        if (old)
            viewport()->update(visualItemRect(old));
        if (target.item)
            viewport()->update(visualItemRect(target.item));
    }
    // Needed even when the item is the same, as the copy flags of the target may have changed.
    UpdateDragCursor();
}

void TreeView::UpdateDragCursor() {
    if (!m_dragging)
        return;
    DragCursor cursor = DragCursor::NoDrop;
    // With copyPlain false and copyWithCtrl true, a plain drag shows Move and holding Ctrl turns
    // it into Copy.
    if (m_target.item)
        cursor = (m_ctrl ? m_target.copyWithCtrl : m_target.copyPlain) ? DragCursor::Copy : DragCursor::Move;
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    // Changes the cursor BeginDrag pushed instead of pushing another, so the single restore in
    // EndDrag is enough.
    QApplication::changeOverrideCursor(cursor == DragCursor::Copy   ? Qt::DragCopyCursor
                                       : cursor == DragCursor::Move ? Qt::DragMoveCursor
                                                                    : Qt::ForbiddenCursor);
}

void TreeView::Drop() {
    if (!m_dragging)
        return;
    // Taken before EndDrag, which clears the dragged item and the target. OnDrop therefore runs
    // with the drag over and may delete items or start something new.
    TreeItem dragged = m_dragged;
    DropTarget target = m_target;
    bool copy = m_ctrl ? target.copyWithCtrl : target.copyPlain;
    EndDrag();
    if (target.item)
        Guard("OnDrop", [&] { OnDrop(dragged, target, copy); });
}

void TreeView::CancelDrag() {
    EndDrag();
}

void TreeView::EndDrag() {
    // Makes a second call harmless: without the check it would pop an override cursor that this
    // drag did not push.
    if (!m_dragging)
        return;
    SetTarget({});
    m_dragging = false;
    m_dragged = nullptr;
    m_cursor = DragCursor::None;
    QApplication::restoreOverrideCursor();
}

// ---- Items going away

namespace {
// An item counts as within itself, so deleting the very item that is held is caught along with
// deleting one of its ancestors.
bool Within(QTreeWidgetItem* item, QTreeWidgetItem* top) {
    for (QTreeWidgetItem* up = item; up; up = up->parent())
        if (up == top)
            return true;
    return false;
}
} // namespace

// Runs from the item's destructor while it is still linked, so the parent chains can be walked.
// Losing the dragged item ends the drag; losing only the target leaves the drag running with no
// place to drop.
void TreeView::ItemGone(TreeItem item) {
    if (m_dragged && Within(m_dragged, item))
        EndDrag();
    if (m_target.item && Within(m_target.item, item)) {
        m_target = {};
        UpdateDragCursor();
    }
    if (m_pressItem && Within(m_pressItem, item))
        m_pressItem = nullptr;
    if (m_pendingEdit && Within(m_pendingEdit, item))
        CancelPendingEdit();
    if (m_selected && Within(m_selected, item))
        m_selected = nullptr;
}

// Unlike ItemGone this does not look at the items, so it also works after they have been deleted.
void TreeView::ForgetAll() {
    EndDrag();
    CancelPendingEdit();
    m_pressItem = nullptr;
    m_selected = nullptr;
}

// ---- Notifications (the base does nothing or refuses)

void TreeView::OnSelChanged(TreeItem, TreeItem) {}
// Agrees by default, because edit() has already checked m_labelEditing, the general switch for
// label edits.
bool TreeView::OnBeginLabelEdit(TreeItem) {
    return true;
}
bool TreeView::OnEndLabelEdit(TreeItem, std::string&) {
    return true;
}
// Dragging is off until a derived class agrees here; it must override OnDragOver too, since an
// empty target accepts no drop.
bool TreeView::OnBeginDrag(TreeItem) {
    return false;
}
DropTarget TreeView::OnDragOver(TreeItem, TreeItem) {
    return {};
}
void TreeView::OnDrop(TreeItem, const DropTarget&, bool) {}
void TreeView::OnItemContextMenu(TreeItem, const QPoint&) {}

bool TreeView::OnContextMenu(const QPoint& screenPoint) {
    TreeItem item;
    QPoint at = screenPoint;
    // A menu asked for by key carries no mouse position and comes with this point.
    if (screenPoint == QPoint(-1, -1)) {
        // The keyboard's menu opens on the node it is for, brought into view first.
        item = SelectedItem();
        // Used when nothing is selected or the selected item is not displayed: the menu then opens
        // at the viewport's top left corner.
        QPoint local(1, 1);
        if (item && IsItemDisplayed(item)) {
            scrollToItem(item);
            // A label wider than the viewport could have its centre outside it, so only the
            // visible part counts.
            if (QRect label = ItemRect(item, true).intersected(viewport()->rect()); !label.isEmpty())
                local = label.center();
        }
        at = viewport()->mapToGlobal(local);
    } else {
        item = HitTest(viewport()->mapFromGlobal(screenPoint));
    }
    if (item)
        OnItemContextMenu(item, at);
    return true;
}

// ---- Toolkit events

void TreeView::keyPressEvent(QKeyEvent* event) {
    // Keys the label editor passes on (Enter ends the edit) are not the tree's.
    if (IsEditingLabel()) {
        event->ignore();
        return;
    }
    // Tracked by key as well as by mouse, so the cursor switches between move and copy while the
    // mouse stands still.
    if (m_dragging && event->key() == Qt::Key_Control) {
        m_ctrl = true;
        UpdateDragCursor();
    }
    if (!DeliverMessage(*this, *event, this))
        QTreeWidget::keyPressEvent(event);
}

void TreeView::keyReleaseEvent(QKeyEvent* event) {
    if (IsEditingLabel()) {
        event->ignore();
        return;
    }
    if (m_dragging && event->key() == Qt::Key_Control) {
        // The event is the release of Ctrl itself, so the flag is cleared outright.
        m_ctrl = false;
        UpdateDragCursor();
    }
    if (!DeliverMessage(*this, *event, this))
        QTreeWidget::keyReleaseEvent(event);
}

void TreeView::mousePressEvent(QMouseEvent* event) {
    m_pressPoint = event->position().toPoint();
    m_pressItem = nullptr;
    // Every press cancels a waiting edit, before anyone else gets to see the event.
    CancelPendingEdit();
    if (DeliverMessage(*this, *event, this))
        return;
    // Read before the base class handles the press, which may select the item under the mouse.
    // Afterwards a first click could not be told from a click on an item already selected.
    TreeItem before = SelectedItem();
    QTreeWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    TreeHit hit;
    TreeItem item = HitTest(m_pressPoint, &hit);
    // Presses on the check box or the empty part of the row start neither a drag nor an edit.
    if (item && (hit == TreeHit::Label || hit == TreeHit::Icon)) {
        m_pressItem = item;
        m_pressWasSelected = item == before;
    }
}

void TreeView::mouseMoveEvent(QMouseEvent* event) {
    if (DeliverMessage(*this, *event, this))
        return;
    QPoint point = event->position().toPoint();
    bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (m_dragging) {
        DragOver(point, ctrl);
        return;
    }
    if (m_pressItem && (event->buttons() & Qt::LeftButton) && !IsEditingLabel() &&
        (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        TreeItem item = m_pressItem;
        // Cleared before asking, so a refused drag is not offered again until the next press and
        // the release that follows starts no edit.
        m_pressItem = nullptr;
        if (BeginDrag(item)) {
            // Finds the first target at once instead of waiting for the next move.
            DragOver(point, ctrl);
            return;
        }
    }
    QTreeWidget::mouseMoveEvent(event);
}

void TreeView::mouseReleaseEvent(QMouseEvent* event) {
    if (DeliverMessage(*this, *event, this)) {
        // A release handled elsewhere must still end the drag, or the override cursor would stay.
        CancelDrag();
        return;
    }
    if (m_dragging && event->button() == Qt::LeftButton) {
        // The modifiers of the release itself decide between move and copy, whatever the key
        // events left in m_ctrl.
        m_ctrl = event->modifiers() & Qt::ControlModifier;
        Drop();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
    TreeItem pressed = m_pressItem;
    // Forgotten on every release that gets here, so that later moves can't start a drag from an
    // old press.
    m_pressItem = nullptr;
    if (event->button() != Qt::LeftButton || !pressed || !m_pressWasSelected || !m_labelEditing)
        return;
    TreeHit hit;
    // The release must hit the label of the same item; one on the icon starts no edit.
    if (HitTest(event->position().toPoint(), &hit) == pressed && hit == TreeHit::Label) {
        // A slow second click edits; a double click cancels it first.
        m_pendingEdit = pressed;
        // Waits one double-click interval, so a second click in that time arrives before the timer
        // fires and cancels it.
        m_editTimer->start(QApplication::doubleClickInterval());
    }
}

void TreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    CancelPendingEdit();
    if (DeliverMessage(*this, *event, this))
        return;
    QTreeWidget::mouseDoubleClickEvent(event);
}

void TreeView::contextMenuEvent(QContextMenuEvent* event) {
    DeliverMessage(*this, *event, this);
    // Accepted whatever the answer, so the event does not travel on to the parent widget.
    event->accept();
}

void TreeView::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    DeliverMessage(*this, *event, this);
}

void TreeView::resizeEvent(QResizeEvent* event) {
    // The base class lays out first, so whoever gets the message sees the new geometry.
    QTreeWidget::resizeEvent(event);
    DeliverMessage(*this, *event, this);
}

} // namespace platform::ui

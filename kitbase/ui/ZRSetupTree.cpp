/*
 * Puts a tree view in the place of a dialog's control and offers static helpers that work on any
 * TreeView. The helpers name an item by its path, the item texts from the root down joined with
 * '?'; PathOf builds such a path, FindPath resolves it and WriteStrings prints one per leaf.
 */
#include "kitbase/ui/ZRSetupTree.h"

#include "kitbase/model/ZRTest.h"
#include "kitbase/ui/ZRKitImages.h"

#include "platform/ui/Dialog.h"

#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>

#include <algorithm>

#include <ostream>
#include <utility>

namespace {
// Beyond this the tree scrolls sideways rather than making the dialog wider than a screen.
constexpr int kMaxFittedWidth = 640;
} // namespace

ZRSetupTree::ZRSetupTree(QWidget* parent, std::function<void(const QPoint&)> onClick)
    : TreeView(parent), m_onClick(std::move(onClick)) {
    SetImageList(ZRKitImages::kSetupTreeImages);
    // Names are never cut: the column is as wide as its widest item, and the tree scrolls.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTextElideMode(Qt::ElideNone);
}

void ZRSetupTree::Replace(QWidget* control) {
    if (!control)
        return;
    // replaceWidget hands the old layout item to the caller, who must delete it; it returns null
    // when the control is not in the layout, and deleting null is harmless.
    if (QLayout* layout = parentWidget() ? parentWidget()->layout() : nullptr)
        delete layout->replaceWidget(control, this);
    control->hide();
    if (auto* dialog = dynamic_cast<platform::ui::Dialog*>(parentWidget()))
        dialog->SetGrowing(this);
}

void ZRSetupTree::FitWidthToItems() {
    // The first call stores the original minimum. Without it, a width fitted to long names could
    // never shrink again.
    if (m_BaseWidth < 0)
        m_BaseWidth = minimumWidth();
    const int needed = sizeHintForColumn(0) + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    // With a base of 300, a need of 500 gives 500 and a need of 800 gives 640. A base above 640 is
    // kept.
    setMinimumWidth(std::max(m_BaseWidth, std::min(needed, kMaxFittedWidth)));
}

bool ZRSetupTree::OnLButtonDown(unsigned, const QPoint& point) {
    // The callback must be set, as calling an empty std::function throws.
    m_onClick(point);
    return false;
}

ZRSetupTree::Item ZRSetupTree::StateBoxAt(const TreeView& tree, const QPoint& point) {
    platform::ui::TreeHit hit = platform::ui::TreeHit::Nowhere;
    Item item = tree.HitTest(point, &hit);
    return hit == platform::ui::TreeHit::StateImage ? item : nullptr;
}

std::string ZRSetupTree::PathOf(const TreeView& tree, Item item) {
    std::string path = tree.ItemText(item);
    for (Item up = tree.ParentItem(item); up; up = tree.ParentItem(up))
        path = tree.ItemText(up) + "?" + path;
    return path;
}

// "A?B" looks for A among the top items, then for B among A's children. The first sibling with a
// matching text is followed without going back, and a text that itself contains '?' cannot match.
ZRSetupTree::Item ZRSetupTree::FindPath(const TreeView& tree, const std::string& path) {
    Item item = tree.FirstChild(nullptr);
    size_t start = 0;
    while (item) {
        const size_t end = path.find('?', start);
        const std::string part =
            path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (item && tree.ItemText(item) != part)
            item = tree.NextSibling(item);
        if (!item || end == std::string::npos)
            return item;
        item = tree.FirstChild(item);
        start = end + 1;
    }
    return nullptr;
}

void ZRSetupTree::WriteItemRect(ZRTest& page, const TreeView& tree, Item item) {
    const QRect rect = item ? tree.ItemRect(item, true) : QRect();
    if (rect.isEmpty())
        page.WriteRect(0, 0, 0, 0);
    else
        page.WriteRect(rect.left(), rect.left() + rect.width(), rect.top(), rect.top() + rect.height());
}

void ZRSetupTree::WriteStrings(const TreeView& tree, Item item, std::ostream& out,
                               const std::string& arrayName, int& entry, const char* lineEnd) {
    for (Item child = tree.FirstChild(item); child; child = tree.NextSibling(child)) {
        // Only leaves are written. entry is shared by reference through the recursion, so
        // numbering runs on across branches: leaves B and C under A become entries 0 and 1 when it
        // starts at 0.
        if (tree.FirstChild(child)) {
            WriteStrings(tree, child, out, arrayName, entry, lineEnd);
            continue;
        }
        out << arrayName << '(' << entry++ << ") = \"" << PathOf(tree, child) << '"' << lineEnd;
    }
}

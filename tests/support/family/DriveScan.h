// The fixture ladder, third rung: drives of the family found the way the user finds them, by a scan
// of the on-line root under an "On-Line Drives" item of a workspace view.
#pragma once

#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/online/ZROnLineNodeMgr.h"
#include "tests/support/family/OnLineFixture.h"

#include <memory>
#include <string>
#include <vector>

// Puts the root under a new "On-Line Drives" item of the view and starts its scan of the family's
// nodes from..to of the line at the path; idle ticks run the scan. Answers the item.
template <class Traits>
ZRTreeItem* StartScan(ZROnLine& root, ZRLinkSettings& link, ZRWorkspaceView& view, const std::string& path,
                      int from, int to) {
    ZRTreeItem* rootItem = view.InsertItem("On-Line Drives");
    auto* rootNode = new ZROnLineNodeMgr(rootItem, &root, &view);
    view.SetItemData(rootItem, rootNode);
    rootNode->Initialize();
    link.port = path;
    Traits::ScanNodes(root.GetScanSettings(), from, to);
    root.Refresh();
    return rootItem;
}

// The nodes of the item's children in order, each as Node (null when of another kind).
template <class Node = ZRNodeMgr> std::vector<Node*> NodesUnder(ZRWorkspaceView& view, ZRTreeItem* item) {
    std::vector<Node*> nodes;
    for (ZRTreeItem* child : view.Children(item))
        nodes.push_back(dynamic_cast<Node*>(view.NodeOf(child)));
    return nodes;
}

// The first child node of the parent that is a Node; null without one.
template <class Node> Node* ChildNodeOf(ZRWorkspaceView& view, ZRNodeMgr& parent) {
    for (ZRTreeItem* item : view.Children(parent.GetNode()))
        if (auto* node = dynamic_cast<Node*>(view.NodeOf(item)))
            return node;
    return nullptr;
}

// An on-line root that scans the family's drives into a workspace view of its own.
template <class Traits> class DriveScan : public OnLineFixture {
protected:
    void TearDown() override {
        if (m_View) {
            m_View->OnDestroy();
            m_View.reset();
        }
        OnLineFixture::TearDown();
    }

    // Starts the scan; the test runs the idle ticks.
    void StartScan(const std::string& path, int from, int to) {
        m_RootItem = ::StartScan<Traits>(*m_Root, m_Link, *m_View, path, from, to);
    }
    // Scans to the end.
    void Scan(const std::string& path, int from, int to) {
        StartScan(path, from, to);
        ASSERT_TRUE(ScanToEnd());
    }
    // The nodes found so far, in node order.
    template <class Node = ZRNodeMgr> std::vector<Node*> DriveNodes() {
        return NodesUnder<Node>(*m_View, m_RootItem);
    }
    // The drive node when the scan found exactly one drive, else null.
    template <class Node> Node* OnlyDrive() {
        const std::vector<Node*> nodes = DriveNodes<Node>();
        return nodes.size() == 1 ? nodes[0] : nullptr;
    }
    template <class Node> Node* ChildOf(ZRNodeMgr& parent) { return ChildNodeOf<Node>(*m_View, parent); }
    std::vector<std::string> ChildTexts(ZRNodeMgr& node) {
        std::vector<std::string> texts;
        for (ZRTreeItem* item : m_View->Children(node.GetNode()))
            texts.push_back(m_View->ItemText(item));
        return texts;
    }

    std::unique_ptr<ZRWorkspaceView> m_View = std::make_unique<ZRWorkspaceView>();
    ZRTreeItem* m_RootItem = nullptr;
};

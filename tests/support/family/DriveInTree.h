// The fixture ladder, second rung: a drive of the family on its line, the drive's node and the nodes
// it hangs in a workspace tree of the test's own.
#pragma once

#include "DriveLine.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRMasterRowFactory.h"

#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

// A drive made and named, off line until the test attaches it, without nodes until it makes them.
template <class Traits> class DriveInTree : public DriveLineTest<Traits> {
protected:
    void SetUp() override {
        DriveLineTest<Traits>::SetUp();
        ZRNodeMgr::SetFactory(ZRMasterRowFactory::Instance());
        drive = std::make_unique<typename Traits::Drive>();
        drive->Init();
        drive->GetName().SetValue(DriveName());
    }
    void TearDown() override {
        if (driveNode)
            driveNode->DoCloseWindows();
        for (ZRNodeMgr* node : m_added)
            node->DoCloseWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view.reset();
        drive.reset();
        ZRNodeMgr::SetFactory(nullptr);
        DriveLineTest<Traits>::TearDown();
    }
    virtual std::string DriveName() const { return "Axis 1"; }

    void AttachOnLine() { drive->Attach(&this->device, DriveLine<Traits>::kLineNode); }
    // The drive's node, made by the family, on a new item at the top of a new tree.
    void MakeNodes() {
        view = std::make_unique<ZRWorkspaceView>();
        ZRTreeItem* item = view->InsertItem(DriveName(), nullptr);
        ZRNodeMaker make = ZRFamilyRegistry::Instance().FindNode(Traits::kDriveType);
        ASSERT_NE(make, nullptr);
        driveNode = make(drive.get(), item, view.get()).release();
        ASSERT_NE(driveNode, nullptr);
        view->SetItemData(item, driveNode);
        driveNode->Initialize();
    }
    // A node of the test's own for the model on a new item at the top of the tree, which holds it;
    // set up.
    template <class Node, class Model> Node* AddNode(Model* model, const std::string& text) {
        if (!view)
            view = std::make_unique<ZRWorkspaceView>();
        ZRTreeItem* item = view->InsertItem(text, nullptr);
        auto* node = new Node(model, item, view.get());
        view->SetItemData(item, node);
        node->Initialize();
        m_added.push_back(node);
        return node;
    }
    // The item with the text under the parent's (the drive node's without one), one level down or
    // two (as under the mode configuration); null without one.
    ZRTreeItem* ItemNamed(const std::string& text, ZRNodeMgr* parent = nullptr) {
        for (ZRTreeItem* child : view->Children((parent ? parent : driveNode)->GetNode())) {
            if (view->ItemText(child) == text)
                return child;
            for (ZRTreeItem* grandchild : view->Children(child))
                if (view->ItemText(grandchild) == text)
                    return grandchild;
        }
        return nullptr;
    }
    template <class Node> Node* NodeNamed(const std::string& text, ZRNodeMgr* parent = nullptr) {
        ZRTreeItem* item = ItemNamed(text, parent);
        return item ? dynamic_cast<Node*>(view->NodeOf(item)) : nullptr;
    }

    std::unique_ptr<typename Traits::Drive> drive;
    std::unique_ptr<ZRWorkspaceView> view;
    ZRNodeMgr* driveNode = nullptr;

private:
    std::vector<ZRNodeMgr*> m_added;
};

// The drive on line from the start, its nodes made and what they read on the way forgotten.
template <class Traits> class DriveOnLine : public DriveInTree<Traits> {
protected:
    void SetUp() override {
        DriveInTree<Traits>::SetUp();
        this->AttachOnLine();
        ASSERT_NO_FATAL_FAILURE(this->MakeNodes());
        this->Sent();
    }
};

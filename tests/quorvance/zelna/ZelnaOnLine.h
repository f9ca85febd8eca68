// A Zelna drive on line at node 1 of the simulated line, and the nodes the drive node hangs.
#pragma once

#include "ZelnaLine.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRMasterRowFactory.h"
#include "quorvance/zelna/ZelnaDevice.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaIds.h"

#include <memory>
#include <string>

class ZelnaOnLine : public ZelnaLine {
protected:
    void SetUp() override {
        ZelnaLine::SetUp();
        // The factory is shared by all nodes, not held by this fixture, so TearDown has to set it
        // back to nullptr or it would carry over into later tests.
        ZRNodeMgr::SetFactory(ZRMasterRowFactory::Instance());
        drive = std::make_unique<ZelnaDrive>();
        drive->Init();
        drive->GetName().SetValue("Axis Z");
        device.SetStorage(storage.get());
        // The device has its storage and is on line before the drive is attached to it as node 1,
        // so the attaching already meets a working device.
        device.SetOffLine(false);
        drive->Attach(&device, 1);
        view = std::make_unique<ZRWorkspaceView>();
        ZRTreeItem* item = view->InsertItem("Axis Z", nullptr);
        driveNode =
            ZRFamilyRegistry::Instance().FindNode(zelna::kDriveType)(drive.get(), item, view.get()).release();
        // If this fails, SetUp stops here but TearDown still runs, which is why TearDown tests
        // driveNode before using it.
        ASSERT_NE(driveNode, nullptr);
        view->SetItemData(item, driveNode);
        driveNode->Initialize();
        Sent();
    }
    void TearDown() override {
        if (driveNode)
            driveNode->DoCloseWindows();
        // The windows are closed first, while the node still exists; then the view goes before the
        // drive that its nodes refer to.
        view.reset();
        drive.reset();
        ZRNodeMgr::SetFactory(nullptr);
        ZelnaLine::TearDown();
    }
    // The node of the tree item with this text under the drive (one level down, or under the mode
    // configuration).
    template <class Node> Node* NodeNamed(const std::string& text) {
        // An item's own text is compared before its children's, and the first match ends the
        // search. "Preset", for example, is found below "Mode Configuration". If the match has a
        // node of another class the answer is nullptr, with no further search.
        for (ZRTreeItem* child : view->Children(driveNode->GetNode())) {
            if (view->ItemText(child) == text)
                return dynamic_cast<Node*>(view->NodeOf(child));
            for (ZRTreeItem* grandchild : view->Children(child))
                if (view->ItemText(grandchild) == text)
                    return dynamic_cast<Node*>(view->NodeOf(grandchild));
        }
        return nullptr;
    }

    ZelnaDevice device;
    std::unique_ptr<ZelnaDrive> drive;
    std::unique_ptr<ZRWorkspaceView> view;
    ZRNodeMgr* driveNode = nullptr;
};

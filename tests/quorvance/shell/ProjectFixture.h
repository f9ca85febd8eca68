// The main frame with a project of drives: inserted by their menu command, the tree below a node,
// saved under a new name and reopened, and the values of a drive below one fixed root.
#pragma once

#include "../DriveValues.h"
#include "FrameFixture.h"

#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "quorvance/online/ZROnLine.h"

#include <functional>
#include <string>
#include <vector>

// The drive's own values and its blocks', keyed below one fixed root so that drives of other names
// compare too.
inline DriveValues ValuesBelowDrive(ZRObject& drive, Which which = Which::All) {
    DriveValues values;
    CollectValues(drive, "drive", which, values);
    values.erase("drive/Name#" + std::to_string(drive.GetName().GetAttribute()));
    return values;
}

// What a copy of a drive carries: the settings of the drive and its blocks. Readings stay with the
// drive, and so does its service information (model and calibration belong to the unit).
inline DriveValues CopiedValues(ZRObject& from) {
    DriveValues values = ValuesBelowDrive(from, Which::Properties);
    std::erase_if(values, [](const auto& entry) { return entry.first.starts_with("drive/ServiceInfo/"); });
    return values;
}

// The first attribute of the name among the object's lists.
inline ZRAttribute* FindAttribute(ZRObject& object, const std::string& name) {
    for (ZRObject::AttributeList* list :
         {&object.GetProperties(), &object.GetStatus(), &object.GetMiscAttributes()})
        for (ZRAttribute* attribute : *list)
            if (attribute && attribute->GetName() == name)
                return attribute;
    return nullptr;
}

// The object's block of the class at any depth (presets and the like are under the mode block).
inline ZRObject* BlockOf(ZRObject& object, int32_t cls) {
    for (ZRObject* child : object.GetChildren()) {
        if (child->GetClass() == cls)
            return child;
        if (ZRObject* found = BlockOf(*child, cls))
            return found;
    }
    return nullptr;
}

class ProjectFixture : public FrameFixture {
protected:
    // The names of the project's drives of the type, in order.
    std::vector<std::string> DriveNames(int32_t type) {
        std::vector<std::string> names;
        for (ZRObject* child : App().GetOffLineRoot()->GetChildren())
            if (child->GetClass() == type)
                names.push_back(child->GetName().GetValue());
        return names;
    }
    // Runs the Insert command of the menu bar; the project's last child.
    ZRObject* InsertDrive(unsigned command) {
        MenuAction(command)->trigger();
        const auto& children = App().GetOffLineRoot()->GetChildren();
        return children.empty() ? nullptr : children.back();
    }
    // The labels of the tree below the node, depth first, each with its parent's path.
    std::vector<std::string> TreeBelow(ZRNodeMgr& node, const std::string& path = "") {
        std::vector<std::string> labels;
        ZRWorkspaceView* view = App().GetWorkspaceView();
        for (ZRTreeItem* item : view->Children(node.GetNode())) {
            const std::string label = path + view->ItemText(item);
            labels.push_back(label);
            if (ZRNodeMgr* child = view->NodeOf(item))
                for (const std::string& below : TreeBelow(*child, label + "/"))
                    labels.push_back(below);
        }
        return labels;
    }
    std::vector<ZRNodeMgr*> NodesBelow(ZRNodeMgr& node) {
        std::vector<ZRNodeMgr*> nodes;
        ZRWorkspaceView* view = App().GetWorkspaceView();
        for (ZRTreeItem* item : view->Children(node.GetNode()))
            if (ZRNodeMgr* child = view->NodeOf(item)) {
                nodes.push_back(child);
                for (ZRNodeMgr* below : NodesBelow(*child))
                    nodes.push_back(below);
            }
        return nodes;
    }
    void SaveAs(const std::string& stem) {
        ModalScript script;
        script.ExpectFile(platform::core::ModalKind::SaveFile, WorkFile(stem), platform::core::IDOK);
        ASSERT_TRUE(App().SaveAsDatabase());
    }
    void Reopen(const std::string& project, const std::function<void(ModalScript&)>& expect = {}) {
        ASSERT_TRUE(App().CloseDatabase());
        ModalScript script;
        script.ExpectFile(platform::core::ModalKind::OpenFile, project, platform::core::IDOK);
        if (expect)
            expect(script);
        App().OpenDatabase();
        ASSERT_TRUE(App().IsDatabaseOpen());
    }
    // The frame started without a project, then a scan of one node on the port, with the scan
    // settings the family's function chooses (every family is off before it); the drive found there.
    ZRObject* ScanNode(const std::string& port, uint8_t node,
                       const std::function<void(ZRScanSettings&)>& family) {
        StartFrame(false, true);
        ZROnLine* online = OnLineAt(port);
        ZRScanSettings& scan = online->GetScanSettings();
        scan.scanTarvik = scan.scanFenwa = scan.scanZelna = scan.scanMerrix = 0;
        family(scan);
        RunScan(*online);
        return online->FindDrive(node);
    }
    // A scan of the port for one drive of each family, at the nodes given.
    ZROnLine* ScanEveryFamily(const std::string& port, uint8_t tarvik, uint8_t fenwa, uint8_t zelna,
                              uint8_t merrix) {
        ZROnLine* online = OnLineAt(port);
        ZRScanSettings& scan = online->GetScanSettings();
        scan.scanTarvik = scan.scanFenwa = scan.scanZelna = scan.scanMerrix = 1;
        scan.tarvikFrom = scan.tarvikTo = tarvik;
        scan.fenwaFrom = scan.fenwaTo = fenwa;
        scan.zelnaFrom = scan.zelnaTo = zelna;
        scan.merrixFrom = scan.merrixTo = merrix;
        RunScan(*online, 40);
        return online;
    }
    // The on-line drive of the node, whose link was lost, leaves the workspace with its windows as
    // the program idles: the user gives up the retry and is told of the loss and the removal
    // (`removing`). `meanwhile` runs first, under the same questions.
    void LostDriveLeaves(uint8_t node, const std::string& removing,
                         const std::function<void()>& meanwhile = {}) {
        {
            ModalScript script;
            script
                .ExpectMessage("Communications have been lost with the drive, Retry?",
                               platform::core::IDCANCEL)
                .ExpectMessage("Communications have been lost with node " + std::to_string(node),
                               platform::core::IDOK)
                .ExpectMessage(removing, platform::core::IDOK);
            if (meanwhile)
                meanwhile();
            for (int tick = 0; tick < 20 && !App().GetOnLine()->GetChildren().empty(); ++tick)
                ZRIdleController::Instance()->DoIdle();
        }
        EXPECT_TRUE(App().GetOnLine()->GetChildren().empty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(Frame()->ChildFrames().empty());
    }
    ZRObject* DriveNamed(const std::string& name) {
        for (ZRObject* child : App().GetOffLineRoot()->GetChildren())
            if (child->GetName().GetValue() == name)
                return child;
        return nullptr;
    }
};

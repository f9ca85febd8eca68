// A Merrix drive found on the line by a scan of the program, with its motion nodes; the simulated
// drive's motion play tells what moves and which motion services it took.
#pragma once

#include "../shell/ProjectFixture.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "quorvance/merrix/MerrixBlock.h"
#include "quorvance/merrix/ZRGearNodeMgrMerrix.h"
#include "quorvance/merrix/ZRJogNodeMgrMerrix.h"
#include "quorvance/merrix/ZRMotionNodeMgr.h"
#include "quorvance/merrix/ZRMoveNodeMgrMerrix.h"
#include "quorvance/merrix/ZRPyrraNodeMgr.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MerrixMotionPlay.h"
#include "tests/support/wire/MixedLineSim.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

class MerrixMotionFixture : public ProjectFixture {
protected:
    static constexpr uint8_t kNode = 2;
    using Bytes = std::vector<uint8_t>;

    // Scans node 2; its drive node, or null.
    ZRPyrraNodeMgr* ScanDrive() {
        ZRObject* drive = ScanNode(line.Path(), kNode, [](ZRScanSettings& scan) {
            scan.scanMerrix = 1;
            scan.merrixFrom = scan.merrixTo = kNode;
        });
        return drive ? dynamic_cast<ZRPyrraNodeMgr*>(NodeUnder(App().GetOnLineItem(), drive)) : nullptr;
    }
    // The first node of the class below the node, at any depth.
    template <class Node> Node* Below(ZRNodeMgr& parent) {
        for (ZRNodeMgr* node : NodesBelow(parent))
            if (auto* found = dynamic_cast<Node*>(node))
                return found;
        return nullptr;
    }
    // The drive's motion nodes, after a scan.
    bool FindNodes() { return TakeNodes(ScanDrive()); }
    // The motion nodes below the drive's node.
    bool TakeNodes(ZRPyrraNodeMgr* drive) {
        if (!drive)
            return false;
        driveNode = drive;
        motion = Below<ZRMotionNodeMgr>(*drive);
        jog = Below<ZRJogNodeMgrMerrix>(*drive);
        move = Below<ZRMoveNodeMgrMerrix>(*drive);
        gear = Below<ZRGearNodeMgrMerrix>(*drive);
        return motion && jog && move && gear;
    }
    wiresim::MerrixMotionPlay& Play() { return *line.Merrix().FindPlay<wiresim::MerrixMotionPlay>(); }
    // The motion services the drive took since the last call, as [class, service, instance].
    std::vector<Bytes> Motion() {
        const std::vector<Bytes> all = Play().Requests(kNode);
        std::vector<Bytes> taken(all.begin() + std::ptrdiff_t(std::min(m_Seen, all.size())), all.end());
        m_Seen = all.size();
        return taken;
    }
    // Writes the block's value as a user enters it.
    static void Enter(MerrixMotionBlockNodeMgr& node, int32_t id, const std::string& text) {
        ZRAttribute* attribute = node.GetBlock()->GetAttribute(id);
        ASSERT_NE(attribute, nullptr) << id;
        ASSERT_TRUE(attribute->SetAsString(text)) << id << " " << text;
    }
    // The block's value as the drive reports it now.
    static std::string Read(MerrixMotionBlockNodeMgr& node, int32_t id) {
        ZRAttribute* attribute = node.GetBlock()->GetAttribute(id);
        if (!attribute)
            return "<no attribute>";
        attribute->Refresh(false);
        return attribute->GetAsString();
    }
    // The command row of the node's open property window with the caption, or null.
    static ZRCommandRow* CommandRow(ZRNodeMgr& node, const std::string& caption) {
        ZRPropertiesView* view = node.GetPropsView();
        if (!view || !view->m_pServicesGrid)
            return nullptr;
        for (const auto& row : view->m_pServicesGrid->GetRows())
            if (auto* command = dynamic_cast<ZRCommandRow*>(row.get());
                command && command->GetCaption() == caption)
                return command;
        return nullptr;
    }
    // Opens the node's property window and presses its command row, as a user does.
    static void Press(ZRNodeMgr& node, const std::string& caption) {
        node.ShowProperties();
        ZRCommandRow* row = CommandRow(node, caption);
        ASSERT_NE(row, nullptr) << caption;
        row->OnClickedButton(1);
    }

    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{},
                                                 std::set<uint8_t>{}, std::set<uint8_t>{kNode}};
    FakeClock fast{20};
    ZRPyrraNodeMgr* driveNode = nullptr;
    ZRMotionNodeMgr* motion = nullptr;
    ZRJogNodeMgrMerrix* jog = nullptr;
    ZRMoveNodeMgrMerrix* move = nullptr;
    ZRGearNodeMgrMerrix* gear = nullptr;

private:
    size_t m_Seen = 0;
};

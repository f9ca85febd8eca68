// A drive's monitor window opened from its "Monitor" node as a double click does, filled by a
// default set-up of the drive's own signals that the test writes first.
#pragma once

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRIdleController.h"
#include "kitbase/ui/ZRMonitorView.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertyGroup.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Directories.h"
#include "platform/core/FileSystem.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZRMonitorNodeMgr.h"

#include <QCoreApplication>
#include <QPoint>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

// The names of the group's own members, in order.
inline std::vector<std::string> NamesOf(ZRPropertyGroup& group) {
    std::vector<std::string> names;
    for (ZRAttribute* attribute : group.GetProperties())
        names.push_back(attribute->GetName());
    return names;
}

// The sub-group of the name, or null.
inline ZRPropertyGroup* GroupNamed(ZRPropertyGroup& tree, const std::string& name) {
    for (ZRPropertyGroup* group : tree.GetGroups())
        if (group->GetName() == name)
            return group;
    return nullptr;
}

// The drive node's "Monitor" child, or null.
inline ZRMonitorNodeMgr* MonitorNodeOf(ZRNodeMgr& drive) {
    ZRWorkspaceView* tree = drive.GetTree();
    for (ZRTreeItem* item : tree->Children(drive.GetNode()))
        if (tree->ItemText(item) == "Monitor")
            return dynamic_cast<ZRMonitorNodeMgr*>(tree->NodeOf(item));
    return nullptr;
}

// Makes the set-up of the named members (group of the drive's monitor tree, member) the default of
// the node's family, under the name given.
inline void StoreDefaultSetup(ZRMonitorNodeMgr& node, const std::string& name,
                              const std::vector<std::pair<std::string, std::string>>& members) {
    const std::string dir = platform::core::JoinPath(platform::core::UserDataDir(), node.GetSetupName());
    platform::core::FileSystem::MakeDirectories(dir);
    std::ofstream file(platform::core::JoinPath(dir, name + ZRMonitorView::kExtension), std::ios::binary);
    file << ZRMonitorView::kFileVersionLine << "\nFormat:0\n";
    for (const auto& [group, member] : members)
        file << "Drive*" << group << "*" << member << "\n";
    file.close();
    ZRGlobalDataMgr* data = ZRGlobalDataMgr::Instance();
    ASSERT_TRUE(data->OpenUserSection("Monitor", true, true));
    ASSERT_TRUE(data->GetUserKey().SetStringValue(node.GetSetupName(), name));
}

// A double click on the node; the new window once its first fill ran.
inline ZRMonitorView* OpenMonitorWindow(ZRMonitorNodeMgr& node) {
    const size_t before = node.GetMonitorViews().size();
    node.OnLButtonDblClk(0, QPoint());
    QCoreApplication::processEvents();
    EXPECT_EQ(node.GetMonitorViews().size(), before + 1);
    return node.GetMonitorViews().size() > before ? node.GetMonitorViews().back() : nullptr;
}

// The value column of the monitor row whose caption is given; empty when there is none.
inline std::string MonitorValue(ZRMonitorView& view, const std::string& caption) {
    ZRPropertiesGrid* grid = view.GetGrid();
    for (int row = 1; row <= grid->RowCount(); ++row)
        if (grid->Value(row, 1) == caption)
            return grid->Value(row, 2);
    return {};
}

// Idle rounds, as the program runs them, until the row shows the text; false after many.
inline bool IdleUntilMonitorShows(ZRMonitorView& view, const std::string& caption, const std::string& text) {
    for (int round = 0; round < 200; ++round) {
        if (MonitorValue(view, caption) == text)
            return true;
        ZRIdleController::Instance()->DoIdle();
        QCoreApplication::processEvents();
    }
    return MonitorValue(view, caption) == text;
}

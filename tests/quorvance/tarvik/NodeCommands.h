// A node's commands and windows as the user meets them: whether a command is enabled, the ids of its
// menu, the captions of its command rows, a window's caption, and closing a Tarvik drive's windows.
#pragma once

#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRGridRow.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "tests/support/ModalScript.h"

#include <QCoreApplication>
#include <QMenu>

#include <list>
#include <memory>
#include <string>
#include <vector>

inline bool Enabled(ZRNodeMgr& node, unsigned id) {
    platform::ui::CommandState state;
    node.OnUpdateCommand(id, state);
    return state.enabled;
}

// The command ids of the node's context menu, with those of its sub-menus.
inline std::vector<unsigned> MenuIds(ZRNodeMgr& node) {
    std::unique_ptr<QMenu> holder;
    std::vector<QMenu*> menus{node.CreateContextMenu(holder)};
    std::vector<unsigned> ids;
    while (!menus.empty() && menus.back()) {
        QMenu* next = menus.back();
        menus.pop_back();
        for (QAction* action : next->actions()) {
            if (action->menu())
                menus.push_back(action->menu());
            else if (!action->isSeparator())
                ids.push_back(platform::ui::CommandId(*action));
        }
    }
    return ids;
}

// The captions of the command rows a node of the kind builds (a protected step of the node).
template <class Node> struct CommandRowsOf : Node {
    static std::vector<std::string> Captions(Node& node) {
        std::list<std::unique_ptr<ZRGridRow>> rows;
        (node.*(&CommandRowsOf::BuildCommandRows))(rows);
        std::vector<std::string> captions;
        for (const auto& row : rows)
            if (auto* command = dynamic_cast<ZRCommandRow*>(row.get()))
                captions.push_back(command->GetCaption());
        return captions;
    }
};

// The caption of the frame around the view; empty without a view or a frame.
inline std::string Caption(ZRPropertiesView* view) {
    platform::ui::ChildFrame* frame = view ? platform::ui::ChildFrame::FrameOf(view) : nullptr;
    return frame ? frame->windowTitle().toStdString() : std::string();
}

// Closes a Tarvik drive's windows as Close All does, while the line still answers: a window that
// holds the drive in a mode disables it and puts it back to normal, and says so.
inline void CloseTarvikWindows(ZRNodeMgr& drive) {
    ModalScript script;
    script.ExpectMessage("The drive will be software disabled.", platform::core::IDOK);
    drive.DoCloseWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

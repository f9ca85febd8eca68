/*
 * Builds Qt menus from item tables, keeps such tables in one registry by resource id, and runs a
 * pop-up menu as a modal request. FillMenu stores each command's id on its action, and FindCommand
 * reads it back from the finished menu. Filling copies the texts and ids, so a table registered
 * later does not alter a menu already built.
 */
#include "platform/ui/Menu.h"

#include "platform/core/Modal.h"
#include "platform/ui/Command.h"
#include "platform/ui/CommandPrompt.h"
#include "platform/ui/Events.h"
#include "platform/ui/Text.h"

#include <QMenu>
#include <QMenuBar>

#include <map>

namespace platform::ui {

void FillMenu(QMenu& menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.IsSeparator()) {
            menu.addSeparator();
        } else if (item.IsSubMenu()) {
            QMenu* sub = menu.addMenu(ToQString(item.text));
            FillMenu(*sub, item.items);
        } else {
            QAction* action = menu.addAction(ToQString(item.text));
            SetCommandId(*action, item.id);
            if (item.stops)
                MarkStopControl(action);
        }
    }
}

QAction* FindCommand(const QMenu& menu, unsigned commandId) {
    for (QAction* action : menu.actions()) {
        // An action that opens a sub-menu is searched through, depth first, and never matched
        // itself.
        if (QMenu* sub = action->menu()) {
            if (QAction* found = FindCommand(*sub, commandId))
                return found;
        } else if (CommandId(*action) == commandId) {
            return action;
        }
    }
    return nullptr;
}

void FillMenuBar(QMenuBar& bar, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.IsSubMenu()) {
            QMenu* sub = bar.addMenu(ToQString(item.text));
            FillMenu(*sub, item.items);
        } else if (!item.IsSeparator()) {
            QAction* action = bar.addAction(ToQString(item.text));
            SetCommandId(*action, item.id);
        }
    }
}

namespace {
// Created on first use, so a registration made during static initialisation finds it ready.
std::map<unsigned, std::vector<MenuItem>>& Registry() {
    static std::map<unsigned, std::vector<MenuItem>> menus;
    return menus;
}
} // namespace

// Replaces the whole table, sub-menus put there by RegisterSubMenu included.
void RegisterMenu(unsigned resourceId, std::vector<MenuItem> items) {
    Registry()[resourceId] = std::move(items);
}

void RegisterSubMenu(unsigned resourceId, size_t position, MenuItem subMenu) {
    std::vector<MenuItem>& items = Registry()[resourceId];
    // Position 2 of an empty table grows it to three items; 0 and 1 are default items, which count
    // as separators.
    if (items.size() <= position)
        items.resize(position + 1);
    items[position] = std::move(subMenu);
}

bool HasSubMenu(unsigned resourceId, size_t position) {
    // Looks up through FindMenu because the map's operator[] would register an empty menu just by
    // asking.
    const std::vector<MenuItem>* menu = FindMenu(resourceId);
    return menu && menu->size() > position && menu->at(position).IsSubMenu();
}

// The pointer stays good as other ids are added, since map nodes do not move, but registering
// under the same id changes the items behind it.
const std::vector<MenuItem>* FindMenu(unsigned resourceId) {
    auto it = Registry().find(resourceId);
    return it == Registry().end() ? nullptr : &it->second;
}

unsigned TrackPopupMenu(QMenu& menu, const QPoint& screenPos) {
    platform::core::ModalRequest request;
    request.kind = platform::core::ModalKind::PopupMenu;
    request.caption = FromQString(menu.title());
    // The item texts, so a script can check what was offered.
    for (QAction* action : menu.actions())
        if (!action->isSeparator())
            request.text += FromQString(action->text()) + "\n";
    request.x = screenPos.x();
    request.y = screenPos.y();
    // The request only borrows the menu, which must live until RunModal returns.
    request.dialog = &menu;
    ShowPromptsInMainWindow(menu);
    int id = platform::core::RunModal(request);
    // Zero and negative results both become 0, the answer for a dismissed menu.
    return id > 0 ? static_cast<unsigned>(id) : 0u;
}

} // namespace platform::ui

// The prompt of a command: what the status bar shows while one of its menu items or tool-bar buttons
// is highlighted, then, after a line break, the short text its button shows as a tool tip
// ("Disable all connected drives\nDisable All"). Each layer and family keeps the prompts of its ids in
// a table beside them and registers it before the menus and bars are made; an action takes its
// command's prompt when it is given its id.
#pragma once

#include <span>
#include <string>

class QAction;
class QMenu;

namespace platform::ui {

struct CommandPrompt {
    unsigned id;
    const char* text;
};

// The same table may come again; another text for an id that has one is a programming error
// (std::logic_error).
void RegisterPrompts(std::span<const CommandPrompt> prompts);
// The status-bar text and the tool tip of a command; empty when it has none.
std::string StatusText(unsigned id);
std::string ToolTipText(unsigned id);

// Gives the action the prompt of its command id, if there is one.
void ApplyPrompt(QAction& action);
// A pop-up menu with no parent window shows its items' prompts in the main window's status bar.
void ShowPromptsInMainWindow(QMenu& menu);

} // namespace platform::ui

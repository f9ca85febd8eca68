/*
 * Keeps one table of prompts by command id and hands out their two halves, as the status-bar text
 * and the tool tip. Registration fills the table, and actions copy their texts from it when
 * ApplyPrompt runs, so a prompt registered later does not reach an action already set up.
 * Parentless pop-up menus send their status texts to the main window as status tip events.
 */
#include "platform/ui/CommandPrompt.h"

#include "platform/ui/AppWindow.h"
#include "platform/ui/Command.h"
#include "platform/ui/Text.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QStatusTipEvent>

#include <map>
#include <stdexcept>

namespace platform::ui {

namespace {
std::map<unsigned, std::string>& Prompts() {
    static std::map<unsigned, std::string> prompts;
    return prompts;
}

// Splits at the first line break: "Save the file\nSave" gives "Save the file" as status text and
// "Save" as tip. Without a break the whole text is the status text and the tip is empty.
std::string Part(unsigned id, bool tip) {
    auto it = Prompts().find(id);
    if (it == Prompts().end())
        return {};
    const std::string& text = it->second;
    const size_t split = text.find('\n');
    if (split == std::string::npos)
        return tip ? std::string() : text;
    return tip ? text.substr(split + 1) : text.substr(0, split);
}

void SendStatusTip(const QString& text) {
    if (QWidget* window = GetMainWindow()) {
        QStatusTipEvent tip(text);
        QCoreApplication::sendEvent(window, &tip);
    }
}
} // namespace

void RegisterPrompts(std::span<const CommandPrompt> prompts) {
    for (const CommandPrompt& prompt : prompts) {
        // emplace leaves an existing entry alone, so a repeated id is only compared with it.
        auto [it, added] = Prompts().emplace(prompt.id, prompt.text);
        if (!added && it->second != prompt.text)
            throw std::logic_error("command " + std::to_string(prompt.id) + " has two prompts");
    }
}

std::string StatusText(unsigned id) {
    return Part(id, false);
}

std::string ToolTipText(unsigned id) {
    return Part(id, true);
}

void ApplyPrompt(QAction& action) {
    const unsigned id = CommandId(action);
    if (id == 0)
        return;
    action.setStatusTip(ToQString(StatusText(id)));
    // Without a short text the button keeps its own text as its tip.
    if (const std::string tip = ToolTipText(id); !tip.empty())
        action.setToolTip(ToQString(tip));
}

void ShowPromptsInMainWindow(QMenu& menu) {
    // Tracked again: connected already.
    if (menu.parentWidget() || menu.property("promptsShown").toBool())
        return;
    menu.setProperty("promptsShown", true);
    QObject::connect(&menu, &QMenu::hovered, &menu,
                     [](QAction* action) { SendStatusTip(action->statusTip()); });
    // An empty tip clears the last item's prompt once the menu closes.
    QObject::connect(&menu, &QMenu::aboutToHide, &menu, [] { SendStatusTip(QString()); });
}

} // namespace platform::ui

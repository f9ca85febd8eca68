/*
 * Finds who runs a command id and who decides its state, then carries the answers to menu and
 * toolbar actions. A target looks the id up in its class's table and then in the base tables; the
 * router asks the targets of its chain in order until one answers. The chain is fetched anew for
 * each command or query, so it follows whatever is active at that moment. Attached actions carry
 * their id in their data, and triggering one sends that id through the router.
 */
#include "platform/ui/Command.h"

#include "platform/ui/CommandPrompt.h"
#include "platform/ui/Events.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <memory>

namespace platform::ui {

bool CommandTarget::OnCommand(unsigned id) {
    const CommandTable* table = Commands();
    return table && table->Execute(*this, id);
}
bool CommandTarget::OnUpdateCommand(unsigned id, CommandState& state) {
    const CommandTable* table = Commands();
    return table && table->Update(*this, id, state);
}
bool CommandTarget::HasCommand(unsigned id) const {
    const CommandTable* table = Commands();
    return table && table->Has(id);
}

// The first matching row with a handler wins, own rows before the base table's. A row that only
// decides a state is passed over, so it cannot swallow a command that a later row or the base
// runs.
bool CommandTable::Execute(CommandTarget& target, unsigned id) const {
    for (const CommandTable* table = this; table; table = table->m_base)
        for (const Row& row : table->m_rows)
            if (row.run && id >= row.first && id <= row.last) {
                row.run(target, id);
                return true;
            }
    return false;
}

// Searches independently of Execute: the rule may come from a different row, or a different table,
// than the handler of the same id.
bool CommandTable::Update(CommandTarget& target, unsigned id, CommandState& state) const {
    for (const CommandTable* table = this; table; table = table->m_base)
        for (const Row& row : table->m_rows)
            if (row.update && id >= row.first && id <= row.last) {
                row.update(target, id, state);
                return true;
            }
    return false;
}

// Must keep the same row test as Execute, because the router enables items on the strength of this
// answer.
bool CommandTable::Has(unsigned id) const {
    for (const CommandTable* table = this; table; table = table->m_base)
        for (const Row& row : table->m_rows)
            if (row.run && id >= row.first && id <= row.last)
                return true;
    return false;
}

std::vector<CommandTarget*> CommandRouter::Targets() const {
    return m_chain ? m_chain() : std::vector<CommandTarget*>{};
}

bool CommandRouter::Execute(unsigned id) const {
    for (CommandTarget* target : Targets())
        if (target && target->OnCommand(id))
            return true;
    return false;
}

CommandState CommandRouter::Query(unsigned id, bool opening) const {
    CommandState state;
    state.opening = opening;
    std::vector<CommandTarget*> targets = Targets();
    bool handled = false;
    // Looked up apart from the state, as the target that decides the state need not be the one
    // that runs the command. With a rule that enables the id but no handler in the chain, enabled
    // ends as true && false, so the item is greyed.
    for (CommandTarget* target : targets)
        if (target && target->HasCommand(id)) {
            handled = true;
            break;
        }
    for (CommandTarget* target : targets)
        if (target && target->OnUpdateCommand(id, state))
            break;
    // Nothing runs it: never enabled and silent, whatever an update rule said.
    state.enabled = state.enabled && handled;
    return state;
}

void CommandRouter::UpdateAction(QAction& action, bool opening) const {
    unsigned id = CommandId(action);
    if (id == 0 || action.menu())
        return;
    CommandState state = Query(id, opening);
    action.setEnabled(state.enabled);
    // A non-checkable action ignores setChecked, so it is made checkable the first time its state
    // is checked. It stays so afterwards, which lets a later unchecked state clear the mark.
    if (state.checked && !action.isCheckable())
        action.setCheckable(true);
    if (action.isCheckable())
        action.setChecked(state.checked);
    action.setVisible(state.visible);
    if (state.text)
        action.setText(ToQString(*state.text));
}

void CommandRouter::Attach(QMenu& menu) const {
    for (QAction* action : menu.actions()) {
        if (QMenu* sub = action->menu()) {
            Attach(*sub);
            continue;
        }
        AttachAction(*action);
    }
    // The recursion above gives each sub-menu its own connection, so a sub-menu's items are
    // updated when that sub-menu opens, not with its parent.
    UpdateOnceOpen(menu, &menu, [this, m = &menu] {
        Guard("menu update", [&] {
            const QList<QAction*> actions = m->actions();
            for (const QPointer<QAction> action : actions) {
                // An item's update may have closed the menu (a box) or dropped the item.
                if (!m->isVisible())
                    break;
                if (action)
                    UpdateAction(*action, true);
            }
        });
    });
}

void UpdateOnceOpen(QMenu& menu, QObject* context, std::function<void()> update) {
    auto shared = std::make_shared<std::function<void()>>(std::move(update));
    QObject::connect(&menu, &QMenu::aboutToShow, context, [m = QPointer<QMenu>(&menu), context, shared] {
        // The menu may be closed or deleted before the posted call runs, hence the guarded pointer
        // and the visibility test.
        PostLater(context, [m, shared] {
            if (m && m->isVisible())
                (*shared)();
        });
    });
}

void CommandRouter::AttachAction(QAction& action) const {
    if (CommandId(action) == 0)
        return;
    // The id is read when the action fires, so a later change of id is followed. A second call for
    // the same action would connect it twice and run its command twice.
    QObject::connect(&action, &QAction::triggered, &action,
                     [this, a = &action] { Guard("command", [&] { Execute(CommandId(*a)); }); });
}

unsigned CommandId(const QAction& action) {
    bool ok = false;
    unsigned id = action.data().toUInt(&ok);
    return ok ? id : 0;
}

// The id must be stored first, since ApplyPrompt reads it back from the action.
void SetCommandId(QAction& action, unsigned id) {
    action.setData(id);
    ApplyPrompt(action);
}

} // namespace platform::ui

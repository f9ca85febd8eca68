/*
 * Collects what each drive family offers, such as object makers, row rules, menu items, commands
 * and line protocols, and answers lookups by type, id or number. Everything is registered while
 * Instance builds the one registry, which is const from then on, so the pointers and references
 * that the lookups return stay valid. Most clashes throw std::logic_error during that build, while
 * help rows shared by families are merged quietly. Entries are copied in, but the texts and spans
 * inside them still point to the families' own data, which must live as long as the registry.
 */
#include "quorvance/shell/ZRFamilyRegistry.h"

#include "quorvance/shell/QuorvanceTypeIds.h"
#include "quorvance/shell/ZRNoxelFolder.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {
// The shell's own kinds.
constexpr ZRObjectEntry kShellObjects[] = {
    {kOffLineRootType, &ZRMakeRetyped<ZRNoxelFolder>},
};
} // namespace

// The static local is built once, on the first call, even with several threads. Code that runs
// during registration must use the `families` argument: calling Instance from there would enter
// the same initialisation again.
const ZRFamilyRegistry& ZRFamilyRegistry::Instance() {
    static const ZRFamilyRegistry registry = [] {
        ZRFamilyRegistry families;
        // The shell goes first, so a family that reuses one of its types is the one that throws,
        // and the shell's help rows lead the table.
        families.AddObjects(kShellObjects);
        families.AddHelpTags(ZRHelpTags::ShellTags());
        // The self test and the families, named only by the composition file.
        RegisterFamilies(families);
        return families;
    }();
    return registry;
}

void ZRFamilyRegistry::AddObjects(std::span<const ZRObjectEntry> entries) {
    for (const ZRObjectEntry& entry : entries)
        if (!m_Objects.emplace(entry.type, entry.make).second)
            throw std::logic_error("object type " + std::to_string(entry.type) + " registered twice");
}

void ZRFamilyRegistry::AddRowRules(std::span<const ZRRowRule> rules) {
    for (const ZRRowRule& rule : rules)
        if (!m_Rows.emplace(rule.owner, rule).second)
            throw std::logic_error("row rule of type " + std::to_string(rule.owner) + " registered twice");
}

void ZRFamilyRegistry::SetUnlistedRule(ZRRowRuleFn select, ZRRowMaker make) {
    // A non-null `select` marks the slot as taken. The owner 0 stored below is only a filler, as
    // this rule is never looked up by owner.
    if (m_Unlisted.select)
        throw std::logic_error("unlisted row rule registered twice");
    m_Unlisted = ZRRowRule{0, select, make};
}

ZRObjectMaker ZRFamilyRegistry::FindObject(int32_t type) const {
    auto found = m_Objects.find(type);
    return found == m_Objects.end() ? nullptr : found->second;
}

const ZRRowRule& ZRFamilyRegistry::FindRowRule(int32_t owner) const {
    auto found = m_Rows.find(owner);
    // The fallback may have a null `select` if no unlisted rule was set, so a caller has to test
    // it before calling.
    return found == m_Rows.end() ? m_Unlisted : found->second;
}

void ZRFamilyRegistry::AddNodes(std::span<const ZRNodeEntry> entries) {
    for (const ZRNodeEntry& entry : entries)
        if (!m_Nodes.emplace(entry.type, entry.make).second)
            throw std::logic_error("node of type " + std::to_string(entry.type) + " registered twice");
}

void ZRFamilyRegistry::AddConnectedHooks(std::span<const ZRConnectedEntry> entries) {
    for (const ZRConnectedEntry& entry : entries)
        if (!m_Connected.emplace(entry.type, entry.run).second)
            throw std::logic_error("connect hook of type " + std::to_string(entry.type) +
                                   " registered twice");
}

void ZRFamilyRegistry::AddMenuEntries(std::span<const ZRMenuEntry> entries) {
    for (const ZRMenuEntry& entry : entries) {
        // The id has to be unique only within one menu; the same command may stand in two. Entries
        // are kept one by one, so the check also covers earlier ones of the same span.
        for (const ZRMenuEntry& known : m_Menus)
            if (known.menu == entry.menu && known.id == entry.id)
                throw std::logic_error("menu entry " + std::to_string(entry.id) + " registered twice");
        m_Menus.push_back(entry);
    }
}

void ZRFamilyRegistry::AddRootCommands(std::span<const ZRRootCommandEntry> commands) {
    for (const ZRRootCommandEntry& command : commands) {
        // Checked before the entry is kept, or the command would clash with itself.
        CheckNewCommand(command.id);
        m_RootCommands.push_back(command);
    }
}

void ZRFamilyRegistry::AddAppCommands(std::span<const ZRAppCommandEntry> commands) {
    for (const ZRAppCommandEntry& command : commands) {
        CheckNewCommand(command.id);
        m_AppCommands.push_back(command);
    }
}

// One family command per id, whichever kind it is.
void ZRFamilyRegistry::CheckNewCommand(unsigned id) const {
    // Root and application commands share one set of ids: an id used in AddRootCommands is refused
    // in AddAppCommands too, so an id alone tells which command to run.
    const bool known =
        std::any_of(m_RootCommands.begin(), m_RootCommands.end(),
                    [id](const auto& c) { return c.id == id; }) ||
        std::any_of(m_AppCommands.begin(), m_AppCommands.end(), [id](const auto& c) { return c.id == id; });
    if (known)
        throw std::logic_error("command " + std::to_string(id) + " registered twice");
}

void ZRFamilyRegistry::AddBatchModes(std::span<const ZRBatchModeEntry> modes) {
    // None is refused with the same exception and never stored, so FindBatchMode(None) gives null.
    for (const ZRBatchModeEntry& entry : modes)
        if (entry.mode == ZRBatchMode::None || !m_BatchModes.emplace(entry.mode, entry.run).second)
            throw std::logic_error("batch mode " + std::to_string(static_cast<int>(entry.mode)) +
                                   " registered twice");
}

ZRBatchModeRun ZRFamilyRegistry::FindBatchMode(ZRBatchMode mode) const {
    auto found = m_BatchModes.find(mode);
    return found == m_BatchModes.end() ? nullptr : found->second;
}

void ZRFamilyRegistry::AddSelfTests(std::span<const ZRSelfTestEntry> tests) {
    for (const ZRSelfTestEntry& entry : tests)
        if (!m_SelfTests.emplace(entry.number, entry.make).second)
            throw std::logic_error("self test " + std::to_string(entry.number) + " registered twice");
}

void ZRFamilyRegistry::AddHelpTags(std::span<const ZRHelpTag> rows) {
    for (const ZRHelpTag& row : rows) {
        // Rows are the same when topic and tag text match; string_view compares the characters,
        // not the pointers. The first row is kept and a later match is dropped whole.
        const bool known = std::any_of(m_HelpTags.begin(), m_HelpTags.end(), [&row](const ZRHelpTag& kept) {
            return kept.topic == row.topic && std::string_view(kept.tag) == row.tag;
        });
        if (!known)
            m_HelpTags.push_back(row);
    }
}

void ZRFamilyRegistry::AddCommandHelp(std::span<const ZRCommandHelp> notes) {
    for (const ZRCommandHelp& note : notes) {
        const bool known =
            std::any_of(m_CommandHelp.begin(), m_CommandHelp.end(), [&note](const ZRCommandHelp& kept) {
                // Here the key is topic and family text, so two families can each have a note on
                // one topic.
                return kept.topic == note.topic && std::string_view(kept.family) == note.family;
            });
        if (!known)
            m_CommandHelp.push_back(note);
    }
}

void ZRFamilyRegistry::AddHelpSamples(std::span<const ZRHelpSampleFn> samples) {
    m_HelpSamples.insert(m_HelpSamples.end(), samples.begin(), samples.end());
}

void ZRFamilyRegistry::SetSelfTestCommand(const ZRSelfTestCommand& command) {
    // As with the unlisted rule, a non-null `run` means that the command is already set.
    if (m_SelfTestCommand.run)
        throw std::logic_error("self-test command registered twice");
    m_SelfTestCommand = command;
}

ZRSelfTestMaker ZRFamilyRegistry::FindSelfTest(int number) const {
    auto found = m_SelfTests.find(number);
    return found == m_SelfTests.end() ? nullptr : found->second;
}

void ZRFamilyRegistry::AddPropertyScriptDrives(std::span<const ZRPropertyScriptDrive> drives) {
    m_PropertyScriptDrives.insert(m_PropertyScriptDrives.end(), drives.begin(), drives.end());
}

// The first entry that claims the node wins, in registration order. `isDrive` is called without a
// null test, so every entry must supply it.
const ZRPropertyScriptDrive* ZRFamilyRegistry::FindPropertyScriptDrive(ZRNodeMgr& node) const {
    for (const ZRPropertyScriptDrive& drive : m_PropertyScriptDrives)
        if (drive.isDrive(node))
            return &drive;
    return nullptr;
}

void ZRFamilyRegistry::AddFileConverters(std::span<const ZRFileConverterEntry> converters) {
    for (const ZRFileConverterEntry& entry : converters)
        if (!m_FileConverters.emplace(entry.extension, entry.convert).second)
            throw std::logic_error(std::string("converter of .") + entry.extension + " registered twice");
}

void ZRFamilyRegistry::AddShortcuts(std::span<const ZRShortcutEntry> shortcuts) {
    for (const ZRShortcutEntry& entry : shortcuts)
        for (const ZRShortcutEntry& known : m_Shortcuts)
            if (known.id == entry.id || std::string(known.keys) == entry.keys)
                throw std::logic_error(std::string("shortcut ") + entry.keys + " registered twice");
    m_Shortcuts.insert(m_Shortcuts.end(), shortcuts.begin(), shortcuts.end());
}

ZRFileConverter ZRFamilyRegistry::FindFileConverter(const std::string& extension) const {
    auto found = m_FileConverters.find(extension);
    return found == m_FileConverters.end() ? nullptr : found->second;
}

ZRNodeMaker ZRFamilyRegistry::FindNode(int32_t type) const {
    auto found = m_Nodes.find(type);
    return found == m_Nodes.end() ? nullptr : found->second;
}

ZRConnectedHook ZRFamilyRegistry::FindConnectedHook(int32_t type) const {
    auto found = m_Connected.find(type);
    return found == m_Connected.end() ? nullptr : found->second;
}

std::vector<ZRMenuEntry> ZRFamilyRegistry::MenuEntries(ZRFamilyMenu menu) const {
    std::vector<ZRMenuEntry> entries;
    std::copy_if(m_Menus.begin(), m_Menus.end(), std::back_inserter(entries),
                 [menu](const ZRMenuEntry& entry) { return entry.menu == menu; });
    // The sort is stable, so items of equal order keep their registration order: A, B and C with
    // orders 20, 10 and 20 come out as B, A, C.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ZRMenuEntry& a, const ZRMenuEntry& b) { return a.order < b.order; });
    return entries;
}

void ZRFamilyRegistry::AddLineFamily(const ZRLineFamilyEntry& family) {
    // Filter and probe order must each be unique, as the filter names one family in FindLineFilter
    // and equal orders would leave the probe sequence undecided.
    for (const ZRLineFamilyEntry& known : m_LineFamilies)
        if (known.filter == family.filter || known.probe.order == family.probe.order)
            throw std::logic_error("line family " + std::to_string(family.filter) + " registered twice");
    // Inserting before the first family of higher order keeps the vector sorted: with orders 10
    // and 30 present, 20 goes between them, and the highest goes to the end.
    const auto at =
        std::find_if(m_LineFamilies.begin(), m_LineFamilies.end(),
                     [&](const ZRLineFamilyEntry& known) { return known.probe.order > family.probe.order; });
    m_LineFamilies.insert(at, family);
}

const ZRLineFamilyEntry* ZRFamilyRegistry::FindLineFamily(int32_t type) const {
    for (const ZRLineFamilyEntry& family : m_LineFamilies) {
        // A placeholder type of 0 means that the family has none. Without this test a lookup of
        // type 0 would match the first such family.
        if (family.placeholderType != 0 && family.placeholderType == type)
            return &family;
        if (std::find(family.driveTypes.begin(), family.driveTypes.end(), type) != family.driveTypes.end())
            return &family;
    }
    return nullptr;
}

const ZRLineFamilyEntry* ZRFamilyRegistry::FindLineFilter(int filter) const {
    for (const ZRLineFamilyEntry& family : m_LineFamilies)
        if (family.filter == filter)
            return &family;
    return nullptr;
}

const ZROffLineKind* ZRFamilyRegistry::FindOffLineKind(int32_t type) const {
    for (const ZRLineFamilyEntry& family : m_LineFamilies)
        for (const ZROffLineKind& kind : family.offLine)
            if (kind.type == type)
                return &kind;
    return nullptr;
}

const ZROffLineKind* ZRFamilyRegistry::FindOffLineRole(ZROffLineRole role) const {
    for (const ZRLineFamilyEntry& family : m_LineFamilies)
        for (const ZROffLineKind& kind : family.offLine)
            if (kind.role == role)
                return &kind;
    return nullptr;
}

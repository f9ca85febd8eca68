#pragma once

#include "quorvance/shell/ZRBatchMode.h"
#include "quorvance/shell/ZRRowRules.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class ZRAttribute;
class ZRBaseTest;
class ZRGridRow;
class ZRNodeMgr;
class ZRObject;
class ZROffLineDBNodeMgr;
class ZRWorkspaceView;
namespace platform::ui {
class TreeViewItem;
}
using ZRTreeItem = platform::ui::TreeViewItem;

// A new, uninitialised object for a type id.
using ZRObjectMaker = std::unique_ptr<ZRObject> (*)(int32_t type);
struct ZRObjectEntry {
    int32_t type;
    ZRObjectMaker make;
};

// Makes the rows only the family can build (motor model, channel, Tarvik version, variable value);
// null for a rule that picks none of them.
using ZRRowMaker = std::unique_ptr<ZRGridRow> (*)(ZRAttribute* attribute, const ZRRowChoice& choice);
struct ZRRowRule {
    int32_t owner;
    ZRRowRuleFn select;
    ZRRowMaker make = nullptr;
};

// The node manager of an object of the family shown in the workspace tree.
using ZRNodeMaker = std::unique_ptr<ZRNodeMgr> (*)(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view);
struct ZRNodeEntry {
    int32_t type;
    ZRNodeMaker make;
};

// What a family does once the node of a drive it just connected on line is made (offer its setup).
using ZRConnectedHook = void (*)(ZRNodeMgr& node);
struct ZRConnectedEntry {
    int32_t type;
    ZRConnectedHook run;
};

// The shell's menus that list the families' entries.
enum class ZRFamilyMenu { Insert, Tools, OffLineRoot };
// A family's item in a shell menu. A menu lists its family items together, by order.
struct ZRMenuEntry {
    ZRFamilyMenu menu;
    int order;
    unsigned id;
    const char* text;
};

// A family command that the application runs on the off-line root while a project is open (Insert a
// drive). A menu entry whose command is not registered stays disabled.
using ZRRootCommand = void (*)(ZROffLineDBNodeMgr& root);
struct ZRRootCommandEntry {
    unsigned id;
    ZRRootCommand run;
};

// A family command the application runs whether or not a project is open (its Tools entries: host
// terminals and the like); always enabled.
using ZRAppCommand = void (*)();
struct ZRAppCommandEntry {
    unsigned id;
    ZRAppCommand run;
};

// A family command that a key of the main window runs directly, whatever has the focus; its menu
// items run it directly too, never through a node that uses the same id for something else.
struct ZRShortcutEntry {
    unsigned id;
    const char* keys; // "Ctrl+Shift+F12"
    ZRAppCommand run;
};

// A family's conversion of another program's file into the open project, which the off-line
// root's Import runs for files of the extension (lower case, without the dot).
using ZRFileConverter = void (*)(ZROffLineDBNodeMgr& root, const std::string& path);
struct ZRFileConverterEntry {
    const char* extension;
    ZRFileConverter convert;
};

// Runs a batch mode on the full path of the command-line file; false when it failed.
using ZRBatchModeRun = bool (*)(const std::string& path);
struct ZRBatchModeEntry {
    ZRBatchMode mode;
    ZRBatchModeRun run;
};

// Makes the self test or suite of a number of the self-test selection; null when it cannot.
using ZRSelfTestMaker = std::unique_ptr<ZRBaseTest> (*)();
struct ZRSelfTestEntry {
    int number;
    ZRSelfTestMaker make;
};

// Class T made with no arguments for its one id.
template <class T> std::unique_ptr<ZRObject> ZRMakeObject(int32_t) {
    return std::make_unique<T>();
}
// Class T serving several ids: made as it is, then given the id asked for.
template <class T> std::unique_ptr<ZRObject> ZRMakeRetyped(int32_t type) {
    auto object = std::make_unique<T>();
    object->SetClass(type);
    return object;
}
// Class T whose constructor takes the type id.
template <class T> std::unique_ptr<ZRObject> ZRMakeForType(int32_t type) {
    return std::make_unique<T>(type);
}

// What the object factory and the row factory dispatch over: each family's object kinds and row
// rules, registered from its own folder. An id registered twice is a programming error.
class ZRFamilyRegistry {
public:
    // The program's registry: the shell's own kinds, then what the composition file registers, on
    // first use.
    static const ZRFamilyRegistry& Instance();

    void AddObjects(std::span<const ZRObjectEntry> entries);
    void AddRowRules(std::span<const ZRRowRule> rules);
    // The rule of every owner no family lists.
    void SetUnlistedRule(ZRRowRuleFn select, ZRRowMaker make);
    void AddNodes(std::span<const ZRNodeEntry> entries);
    void AddConnectedHooks(std::span<const ZRConnectedEntry> entries);
    void AddMenuEntries(std::span<const ZRMenuEntry> entries);
    void AddRootCommands(std::span<const ZRRootCommandEntry> commands);
    void AddAppCommands(std::span<const ZRAppCommandEntry> commands);
    void AddFileConverters(std::span<const ZRFileConverterEntry> converters);
    void AddShortcuts(std::span<const ZRShortcutEntry> shortcuts);
    void AddBatchModes(std::span<const ZRBatchModeEntry> modes);
    void AddSelfTests(std::span<const ZRSelfTestEntry> tests);

    // Null for an id no family registered.
    ZRObjectMaker FindObject(int32_t type) const;
    // The owner's rule, else the unlisted rule (which may be empty).
    const ZRRowRule& FindRowRule(int32_t owner) const;
    // Null for a type no family shows with a node of its own.
    ZRNodeMaker FindNode(int32_t type) const;
    // Null for a type whose family does nothing when it connects.
    ZRConnectedHook FindConnectedHook(int32_t type) const;
    // The families' items of the menu, in menu order.
    std::vector<ZRMenuEntry> MenuEntries(ZRFamilyMenu menu) const;
    const std::vector<ZRRootCommandEntry>& RootCommands() const { return m_RootCommands; }
    const std::vector<ZRAppCommandEntry>& AppCommands() const { return m_AppCommands; }
    const std::vector<ZRShortcutEntry>& Shortcuts() const { return m_Shortcuts; }
    // Null for an extension no family converts.
    ZRFileConverter FindFileConverter(const std::string& extension) const;
    // Null for a batch mode no family runs.
    ZRBatchModeRun FindBatchMode(ZRBatchMode mode) const;
    // Null for a self-test number nobody registered.
    ZRSelfTestMaker FindSelfTest(int number) const;

private:
    void CheckNewCommand(unsigned id) const;

    std::unordered_map<int32_t, ZRObjectMaker> m_Objects;
    std::unordered_map<int32_t, ZRRowRule> m_Rows;
    ZRRowRule m_Unlisted{0, nullptr, nullptr};
    std::unordered_map<int32_t, ZRNodeMaker> m_Nodes;
    std::unordered_map<int32_t, ZRConnectedHook> m_Connected;
    std::vector<ZRMenuEntry> m_Menus;
    std::vector<ZRRootCommandEntry> m_RootCommands;
    std::vector<ZRAppCommandEntry> m_AppCommands;
    std::unordered_map<std::string, ZRFileConverter> m_FileConverters;
    std::vector<ZRShortcutEntry> m_Shortcuts;
    std::unordered_map<ZRBatchMode, ZRBatchModeRun> m_BatchModes;
    std::unordered_map<int, ZRSelfTestMaker> m_SelfTests;
};

// Registers the drive families and the suites of the program and the rule of owners no family lists.
// Defined by the composition file (quorvance/Families.cpp), the one place that names the families.
void RegisterFamilies(ZRFamilyRegistry& families);

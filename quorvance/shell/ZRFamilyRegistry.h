#pragma once

#include "quorvance/shell/ZRBatchMode.h"
#include "quorvance/shell/ZRHelpTags.h"
#include "quorvance/shell/ZRRowRules.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class SerialComm;
class ZRAttribute;
class ZRBaseTest;
class ZRBoolAttribute;
class ZRDevice;
class ZRGridRow;
class ZRNodeMgr;
class ZRObject;
class ZROffLineDBNodeMgr;
class ZROnLine;
class ZROnLineStorage;
class ZRWorkspaceView;
struct ZRScanSettings;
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

// The self test's two ways into the program: the "Test" command (the selection dialog until Close)
// and the unattended run that starts with the program.
class ZRQuorvanceApp;
struct ZRSelfTestCommand {
    void (*run)(ZRQuorvanceApp& app);
    void (*startUnattended)(ZRQuorvanceApp& app);
};

// What the property-script self test asks of a family's drive on line: whether a node is the
// family's drive, its reset to factory settings with the questions answered from the test's queue,
// and the value a terminal command reads back (a ZRCommError when the line fails).
struct ZRPropertyScriptDrive {
    bool (*isDrive)(ZRNodeMgr& node);
    bool (*reset)(ZRNodeMgr& node); // false when the drive was not reset
    std::string (*terminal)(ZRNodeMgr& node, const std::string& command);
};

// A protocol on the shared serial line, as the on-line root drives it.
struct ZRLineProtocol {
    // Hands the open link, or none, to the protocol.
    void (*share)(SerialComm* link);
    void (*init)(SerialComm* link);
    // Null for a protocol that outlives the root.
    void (*release)();
    // Asks the node; a ZRCommError when the line fails.
    void (*refresh)(int node);
    bool (*isActive)(int node);
    // Marks the node silent without asking; null for a protocol never told.
    void (*noteSilent)(int node);
};

// Probes of families that send the same bytes: a node silent to the first is silent to the next,
// and either probe hears a drive of either family.
enum class ZRSharedSilence { None, Records, Reuses };

// How the on-line root probes a node for a family.
struct ZRNodeProbe {
    // The family's place among IdentifyNode's probes.
    int order;
    int firstNode;
    int lastNode;
    const ZRLineProtocol* protocol;
    // 0: a probe of its own; else the group of families whose probes share their bytes.
    int sharedGroup = 0;
    ZRSharedSilence silence = ZRSharedSilence::None;
    // In a shared group: whether the drive that answered is this family's; null for the family a
    // drive is when no other claims it.
    bool (*claims)(int node) = nullptr;
    // Probed only when no family answered yet; its line errors end the identification under any
    // filter.
    bool lastResort = false;
};

// The versions of a family's firmware the program takes: a major and the minors that need no word.
struct ZRVersionWindow {
    int major;
    int minorLow;
    int minorHigh;
    int lastMajor = 0; // a later major accepted as well
};

// A family's own identification of a node that answered its probe; IdentifyNode's status.
using ZRIdentifyStep = int (*)(ZROnLine& root, int node, ZRObject*& drive, std::string& message);

// A drive's own serial settings, which the communications recovery shows and writes.
struct ZRDriveCommSettings {
    ZRAttribute* baudRate;
    ZRAttribute* frameFormat;
    ZRAttribute* driveAddress;
    ZRAttribute* broadcastAddress;
    ZRBoolAttribute* driveEnabled;
};

// A kind of object the off-line root shows as its child.
enum class ZROffLineRole { Drive, Project };
struct ZROffLineKind {
    int32_t type;
    int image;
    // A new child goes after the kinds of lower order and its own kind; 0: always last.
    int order;
    // Whether an object may come in by a drop or a paste; null: always.
    bool (*accepts)(ZRObject& object) = nullptr;
    ZROffLineRole role = ZROffLineRole::Drive;
};

// A drive family on the serial line and in the project: what the two workspace roots dispatch over.
struct ZRLineFamilyEntry {
    // IdentifyNode's filter that names the family.
    int filter;
    ZRNodeProbe probe;

    // The makers of what an identified drive is made of; null where nothing is made. The storage
    // may talk through a layer the root holds.
    std::unique_ptr<ZROnLineStorage> (*storage)(ZROnLine& root, uint8_t node);
    std::unique_ptr<ZRDevice> (*device)();
    // The drive object of the root's rule. Null with no identification step of the family's own: a
    // drive of the family that answers is not served, and nothing is made.
    std::unique_ptr<ZRObject> (*drive)();
    // Made with its type, not initialised; null for a family without one.
    std::unique_ptr<ZRObject> (*placeholder)();
    int32_t placeholderType;
    // The placeholder is attached to its device, or only given it.
    bool attachPlaceholder;
    // Null: the root's rule of a versioned drive (window, accepts, serve).
    ZRIdentifyStep identify = nullptr;
    ZRVersionWindow window{};
    // Whether the drive is one the program serves; null when every drive is.
    bool (*accepts)(ZROnLineStorage& storage, bool kvl) = nullptr;
    // Ties the device to the drive object it serves; null when it needs none.
    void (*serve)(ZRDevice& device, ZRObject& drive) = nullptr;

    // The drive types of the family on line.
    std::span<const int32_t> driveTypes;
    // The tree image of an on-line drive.
    int image;
    int (*imageOf)(ZRObject& drive) = nullptr;
    // A drive without a node of its own shows its properties; its arrival is announced.
    bool plainNode = false;
    bool announced = false;

    // The scan: the family's place, its switch and node range in the settings, the baud rate its
    // drives do not talk at (0: none), and what is told of a drive found.
    int scanOrder;
    int32_t ZRScanSettings::*scanOn;
    int32_t ZRScanSettings::*scanFrom;
    int32_t ZRScanSettings::*scanTo;
    int silentBaud = 0;
    void (*found)(int node, ZRObject& drive) = nullptr;

    // The filter a drive is identified with again after a firmware upgrade, and whether a firmware
    // file fits the drive's version (null: any).
    int upgradeFilter = 0;
    bool (*imageFits)(uint32_t version, uint64_t fileSize) = nullptr;
    // A software-enabled drive is offered a disable when the program closes.
    bool softEnable = false;
    // The serial settings of a drive the communications recovery found; false for a drive without.
    bool (*commSettings)(ZRObject& drive, ZRDriveCommSettings& settings) = nullptr;

    // Off line: the Insert command's drive and the kinds the root shows.
    ZRRootCommand insert = nullptr;
    std::span<const ZROffLineKind> offLine;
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

// What the object and row factories and the two workspace roots dispatch over: each family's object
// kinds, row rules and line entry, registered from its own folder. An id registered twice is a
// programming error.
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
    void SetSelfTestCommand(const ZRSelfTestCommand& command);
    // Rows of the help-tag table; a row that is already there (Fenwa and Zelna share some) is kept once.
    void AddHelpTags(std::span<const ZRHelpTag> rows);
    // A family's paragraphs on the menu commands its drives carry; Fenwa and Zelna share some.
    void AddCommandHelp(std::span<const ZRCommandHelp> notes);
    // What the help pages' project gets from a family once its drives are in: the objects no Insert
    // item makes with its defaults (a built program, a variable), so that their sheets are listed.
    void AddHelpSamples(std::span<const ZRHelpSampleFn> samples);
    void AddPropertyScriptDrives(std::span<const ZRPropertyScriptDrive> drives);
    void AddLineFamily(const ZRLineFamilyEntry& family);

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
    // Empty (null members) when no self test registered.
    const ZRSelfTestCommand& SelfTestCommand() const { return m_SelfTestCommand; }
    // The help-tag table: the shell's rows, then the families' in registration order.
    std::span<const ZRHelpTag> HelpTags() const { return m_HelpTags; }
    std::span<const ZRCommandHelp> CommandHelp() const { return m_CommandHelp; }
    std::span<const ZRHelpSampleFn> HelpSamples() const { return m_HelpSamples; }
    // The entry of the family whose drive the node is; null for none.
    const ZRPropertyScriptDrive* FindPropertyScriptDrive(ZRNodeMgr& node) const;
    // The line families in IdentifyNode's probe order.
    const std::vector<ZRLineFamilyEntry>& LineFamilies() const { return m_LineFamilies; }
    // The family of a drive or placeholder type; null for none.
    const ZRLineFamilyEntry* FindLineFamily(int32_t type) const;
    // The family of an IdentifyNode filter; null for none.
    const ZRLineFamilyEntry* FindLineFilter(int filter) const;
    // The kind the off-line root shows for a type; null for none.
    const ZROffLineKind* FindOffLineKind(int32_t type) const;
    const ZROffLineKind* FindOffLineRole(ZROffLineRole role) const;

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
    ZRSelfTestCommand m_SelfTestCommand{nullptr, nullptr};
    std::vector<ZRHelpTag> m_HelpTags;
    std::vector<ZRCommandHelp> m_CommandHelp;
    std::vector<ZRHelpSampleFn> m_HelpSamples;
    std::vector<ZRPropertyScriptDrive> m_PropertyScriptDrives;
    std::vector<ZRLineFamilyEntry> m_LineFamilies;
};

// Registers the drive families and the suites of the program and the rule of owners no family lists.
// Defined by the composition file (quorvance/Families.cpp), the one place that names the families.
void RegisterFamilies(ZRFamilyRegistry& families);

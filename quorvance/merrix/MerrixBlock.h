#pragma once

#include "kitbase/model/ZRObject.h"

#include <cfloat>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class ZRCommand;

// Merrix drive objects define their attributes and services from tables: one row per value, in the
// order the object lists them. Every value is addressed by the object's class and instance and the
// row's attribute id; "first version" is compared with the object version the drive reports.
namespace merrix {

enum class AttrKind { Float, Long, Ulong, Bool, Selection, String, Fixed3232 };
// Where the object keeps the value: its property list, its status list, its other attributes, or in
// no list (a node shows it in groups of its own).
enum class AttrList { Property, Status, Other, None };

enum AttrFlag : unsigned {
    kReadOnly = 1,
    kHidden = 2,       // hidden at start
    kDisabled = 4,     // shown read-only at start
    kExclusiveMin = 8, // the minimum itself is refused
    kKeptEnable = 16,  // a boolean that is the drive's enable state: refreshed as the device keeps it
};

// A firmware version no drive has: an option of that version is never offered.
inline constexpr uint32_t kNeverVersion = 0xFFFFFFFF;

struct AttrOption {
    int32_t value;
    const char* text;
    uint32_t firstVersion = 0;
    bool backup = false; // an older drive falls back to backupValue
    int32_t backupValue = 0;
};

struct AttrRow {
    const char* name;
    AttrKind kind;
    int32_t id; // attr::kNone: kept in the object only
    AttrList list = AttrList::Property;
    const char* units = nullptr;
    double initial = 0; // numbers, booleans (0/1) and selection indexes
    uint32_t firstVersion = 0;
    unsigned flags = 0;
    int dataSize = 4;
    int bit = -1; // booleans: the bit of the value (-1: the whole value)
    const char* falseText = nullptr;
    const char* trueText = nullptr;
    std::span<const AttrOption> options{};
    double min = -DBL_MAX; // a range is set when either bound is given
    double max = DBL_MAX;
};

struct CommandRow {
    int32_t service;
    uint32_t firstVersion = 0;
    bool enabled = true;
};

// The attributes of the rows, bound to the owner and its device, each added to its list in row order.
std::vector<std::unique_ptr<ZRAttribute>> DefineRows(ZRObject& owner, std::span<const AttrRow> rows);
// The services of the rows, bound to the owner, each added to its command list in row order.
std::vector<std::unique_ptr<ZRCommand>> DefineCommands(ZRObject& owner, std::span<const CommandRow> rows);

// The shown message when a stored child link of a block cannot be read.
inline constexpr const char* kCorruptedProject = "Corrupted project database. Data may have been lost.";

// Attaches the fixed children of a block from the project database: for each stored child link in
// order, attach(type, instance, position of the link) binds the matching member child, if any. A link that
// cannot be resolved is shown and removed; one whose object another object holds already is skipped as
// damage. Does nothing unless the block's device is off line on a project database. The unreadable
// link is shown with the text given.
void AttachStoredChildren(ZRObject& block,
                          const std::function<void(int32_t type, int32_t instance, size_t position)>& attach,
                          const char* corrupted = kCorruptedProject);

} // namespace merrix

// A Merrix drive object whose attributes and services are rows of tables. Its Init names it (under
// attribute id 2), sets its type and object version and defines the rows.
class MerrixBlock : public ZRObject {
public:
    ~MerrixBlock() override;

    void Init() override;

    // The attribute of a row of the table, or null.
    ZRAttribute* At(size_t row) const {
        return row < m_Attributes.size() ? m_Attributes[row].get() : nullptr;
    }
    // The first attribute with the name, or null.
    ZRAttribute* Find(const std::string& name) const;
    // The attribute of the first row with the id, or null.
    ZRAttribute* GetAttribute(int32_t id) const;
    // The service of that code, or null.
    ZRCommand* FindCommand(int32_t service) const;

protected:
    MerrixBlock(int32_t type, uint32_t version, const char* name, std::span<const merrix::AttrRow> rows,
                std::span<const merrix::CommandRow> commands = {});

private:
    const char* m_BlockName;
    std::span<const merrix::AttrRow> m_Rows;
    std::span<const merrix::CommandRow> m_CommandRows;
    std::vector<std::unique_ptr<ZRAttribute>> m_Attributes;
    std::vector<std::unique_ptr<ZRCommand>> m_Commands;
};

#pragma once

#include <cfloat>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class ZRAttribute;
class ZRCommand;
class ZRObject;

// What every Merrix object shares when it defines itself: its name under the attribute id 2, and
// its attributes and commands as rows of a table, defined in row order.
namespace merrix {

enum class AttrKind { Long, Ulong, Float, Bool, Fixed3232, Selection, Text };
// Property: writable, on the property list. Status: read-only, on the status list. Misc: on the
// object's other list, writable. None: kept by the object only.
enum class AttrList { Property, Status, Misc, None };

// A choice of a selection: its stored (signed) value, its text and the first object version that
// offers it.
struct AttrOption {
    int32_t value;
    const char* text;
    uint32_t firstVersion = 0;
};

struct AttrRow {
    int32_t id; // -1: kept in the object only
    const char* name;
    AttrKind kind;
    AttrList list;
    const char* units = "";
    uint32_t firstVersion = 0; // the first object version that has the value
    int size = 4;              // stored bytes of integers, booleans and selection values
    int bit = -1;              // booleans: the bit of the value (-1: the whole value)
    const char* falseText = nullptr;
    const char* trueText = nullptr;
    std::span<const AttrOption> options{};
    const char* initial = nullptr; // set as display text; null: left as constructed
    // An inclusive range on the value as shown; the defaults leave a side open.
    bool ranged = false;
    double min = -DBL_MAX;
    double max = DBL_MAX;
    int maxLength = 0; // texts: at most this many characters (0: no limit)
};

// A drive service of the object.
struct CommandRow {
    int32_t service;
    uint32_t firstVersion = 0;
    bool enabled = true;
    bool listed = true; // on the object's command list
};

// After ZRObject::Init: the type id, the object version and the name under id 2.
void InitObject(ZRObject& object, int32_t type, uint32_t version, const std::string& name);

// The attributes of the rows, bound to the owner and added to its lists in row order.
std::vector<std::unique_ptr<ZRAttribute>> DefineAttributes(ZRObject& owner, std::span<const AttrRow> rows);
// The commands of the rows, bound to the owner, listed ones added to its command list in row order.
std::vector<std::unique_ptr<ZRCommand>> DefineCommands(ZRObject& owner, std::span<const CommandRow> rows);

// The attribute made for the row with the id (the first one), or null.
ZRAttribute* AttributeOf(const std::vector<std::unique_ptr<ZRAttribute>>& made, std::span<const AttrRow> rows,
                         int32_t id);
// The command of the service, or null.
ZRCommand* CommandOf(const std::vector<std::unique_ptr<ZRCommand>>& made, int32_t service);

// Whether the device of the object is there and on line.
bool IsOnLine(ZRObject& object);

} // namespace merrix

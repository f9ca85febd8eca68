#pragma once

#include <array>
#include <cstdint>
#include <span>

// A drive-level parameter as data, for the drives that speak the STX/ETX command protocols: each
// family keeps its own table of these rows and the drive defines its attributes from them in order.
namespace stx {

enum class ParamKind { Ulong, Long, Bool, Float, String, Composite, Selection };
// The drive's scale object (and units object) of the value, if any.
enum class ParamScale { None, Velocity, Acceleration, Position, Current, AnalogVelocity };
// A range tested on the shown value (Plain) or on the stored value, reported in shown units (Scaled).
enum class ParamRange { None, Plain, Scaled };
enum class ParamList { None, Property, Status };

enum ParamFlag : unsigned {
    kHidden = 1,    // hidden when defined
    kObserved = 2,  // the drive reacts to its changes
    kReadOnly = 4,  // never written
    kStored = 8,    // initial value is a stored (unscaled) number
    kDisabled = 16, // shown read-only in the grid
};

// A value option of a selection: value and text.
struct ParamOption {
    int32_t value;
    const char* text;
};
// A text option: the characters the drive uses and the text shown.
struct ParamTextOption {
    const char* code;
    const char* text;
};

struct DriveParam {
    const char* name; // null for the unnamed values kept in the object
    ParamKind kind;
    int32_t id;       // -1: no id
    int dataSize = 4; // selections: the size of their option values (0: text options)
    bool signedOptions = false;
    const char* units = nullptr; // null: the scale object's units (or none)
    ParamScale scale = ParamScale::None;
    // Units from the drive's user-units object of that kind; units is then the text set before it.
    ParamScale userUnits = ParamScale::None;
    double factor = 1; // stored = shown * factor
    int precision = 0;
    ParamRange range = ParamRange::None;
    double min = 0, max = 0;
    double initial = 0;                // numbers, booleans (0/1) and selection indexes
    const char* initialText = nullptr; // texts and selections chosen by text
    ParamList list = ParamList::None;
    unsigned flags = 0;
    const char* composite = nullptr; // the composite the value is a field of
    int start = 0, length = 0;       // the field's characters
    std::span<const ParamOption> options{};
    std::span<const ParamTextOption> textOptions{};
    const char* falseText = nullptr; // booleans
    const char* trueText = nullptr;
    int paddedLength = 0; // strings
    int bit = -1;         // booleans: the bit of the value (-1: the whole value)
};

// Values each refreshed when a named value is refreshed (unused slots null).
struct ParamRefresh {
    const char* name;
    std::array<const char*, 4> refreshes;
};

// A family's drive table and lists, kept by the drive for its Init.
struct DriveTable {
    std::span<const DriveParam> rows;
    std::span<const char* const> properties;
    std::span<const char* const> statuses;
    std::span<const ParamRefresh> refreshes;
    // The options of "Fault/Warning".
    std::span<const ParamTextOption> faultOptions = {};
    // The status flag renamed after "Current Operating Mode", and its names by mode.
    const char* renamedFlag = nullptr;
    std::span<const char* const> flagNames;
    // Refreshed after the base attach, in order.
    std::span<const char* const> attachRefreshes;
    // The digital-input block's assignment that names the override input.
    const char* overrideLink = nullptr;
};

} // namespace stx

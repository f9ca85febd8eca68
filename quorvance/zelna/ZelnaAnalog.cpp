/*
 * Describes the analog command input as a constant table of parameter rows and pairs it with a
 * fixed set of drive commands. The base block receives the table in the constructor, where the
 * command objects are also made; Init then binds each command to this block and gives it its text.
 * The two readings are later found again by their row names.
 */
#include "quorvance/zelna/ZelnaAnalog.h"

#include "quorvance/stx/StxAnalogCommands.h"
#include "quorvance/stx/StxIds.h"
#include "quorvance/zelna/ZelnaCommand.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaStorage.h"

#include <iterator>

namespace {

using namespace stx;
using K = ParamKind;
using S = ParamScale;
using R = ParamRange;
using L = ParamList;

using namespace stx::attr;

// The two stored offsets differ only in name and id, so range, factor and unit are kept in one
// place.
constexpr DriveParam ZelnaAnalogOffset(const char* name, int32_t id) {
    return {.name = name,
            .kind = K::Long,
            .id = id,
            .units = "mV",
            .factor = 10,
            .precision = 1,
            .range = R::Scaled,
            .min = -10000,
            .max = 10000,
            .list = L::Property,
            .flags = kStored};
}

// Rows the user can't edit: they carry no range or initial value, and the list decides where each
// one appears.
constexpr DriveParam Measured(const char* name, int32_t id, const char* units, double factor, int precision,
                              L list) {
    return {.name = name,
            .kind = K::Long,
            .id = id,
            .units = units,
            .factor = factor,
            .precision = precision,
            .list = list,
            .flags = kReadOnly};
}

// The scales and offsets of the analog command input, the offsets the drive measured and the
// command it reads.
constexpr DriveParam kZelnaAnalogRows[] = {
    {.name = "Velocity Scale",
     .kind = K::Long,
     .id = kAnalogVelocityScale,
     .scale = S::AnalogVelocity,
     .precision = 1,
     .range = R::Scaled,
     .min = 100,
     .max = 20000,
     // Given in the drive's analog velocity units.
     .initial = 500,
     .list = L::Property},
    {.name = "Current Scale",
     .kind = K::Long,
     .id = kAnalogCurrentScale,
     .units = "% motor rated cont. current/Volt",
     .factor = 10,
     .precision = 1,
     .range = R::Scaled,
     .min = 0,
     .max = 1000,
     .initial = 33.3,
     .list = L::Property},
    ZelnaAnalogOffset("Velocity Command Offset", kVelocityCommandOffset),
    ZelnaAnalogOffset("Current Command Offset", kCurrentCommandOffset),
    Measured("Current Command Offset", kMeasuredCurrentOffset, "millivolts", 10, 0, L::Status),
    Measured("Velocity Command Offset", kMeasuredVelocityOffset, "millivolts", 10, 0, L::Status),
    Measured("Analog Command - Velocity", kAnalogCommandVelocity, "Volts", 100, 2, L::None),
    Measured("Analog Command - Current", kAnalogCommandCurrent, "Volts", 100, 2, L::None),
};

} // namespace

// Init walks the text table and m_Commands with one index, so a command added to only one of them
// must stop the build.
static_assert(std::size(stx::kAnalogCommandTexts) == ZelnaAnalog::kCommandCount);

// The commands exist from construction on but have neither object nor text until Init has run.
ZelnaAnalog::ZelnaAnalog() : ZelnaTableBlock(zelna::kAnalogInType, "Analog", kZelnaAnalogRows) {
    for (auto& command : m_Commands)
        command = std::make_unique<ZelnaCommand>(GetDevice());
}

// Defined here because the header only forward-declares ZelnaCommand, and destroying the
// unique_ptr array needs the complete type.
ZelnaAnalog::~ZelnaAnalog() = default;

void ZelnaAnalog::Init() {
    ZelnaTableBlock::Init();
    for (int i = 0; i < kCommandCount; ++i) {
        ZelnaCommand& command = *m_Commands[static_cast<size_t>(i)];
        command.SetObject(this);
        command.SetCommand(stx::kAnalogCommandTexts[i].command, stx::kAnalogCommandTexts[i].data,
                           ZelnaStorage::UntilTok);
        // The list gets a plain pointer; m_Commands keeps ownership, so the commands live exactly
        // as long as this block's member array.
        AddCommand(&command);
    }
}

// The lookup is by text: the string must match the row's name in kZelnaAnalogRows, so rename both
// together.
ZRAttribute* ZelnaAnalog::GetVelocityCommand() const {
    return GetAttribute("Analog Command - Velocity");
}

ZRAttribute* ZelnaAnalog::GetCurrentCommand() const {
    return GetAttribute("Analog Command - Current");
}

/*
 * Builds the homing block from one constant table. The three rows that choose between texts are
 * written out with ids from ZelnaIds.h, the numeric rows go through ZelnaHomingValue, and the
 * status bits come from Motion. The constructor passes the finished table to ZelnaTableBlock with
 * the type id and the block name, so a setting is added or changed in its row. The row names also
 * serve as lookup keys for the homing node, which finds its settings by text.
 */
#include "quorvance/zelna/ZelnaHoming.h"

#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaMotionRows.h"

namespace {

using namespace stx;
using K = ParamKind;
using S = ParamScale;
using R = ParamRange;
using L = ParamList;

using namespace zelna::attr;

// Puts class 6 in the upper 16 bits and the parameter number in the lower 16, so Extended(102) is
// 0x60066. The number has to stay below 65536 or it would run into the class bits.
constexpr int32_t Extended(int number) {
    return 6 << 16 | number;
}

// Listed by text, not by value; the number in front is what identifies the option. The row's
// default names its option by text, here value 3, so a reworded option needs the same change in
// initialText.
constexpr ParamOption kHomingTypes[] = {
    {5, "Home to Current Value"},
    {6, "Home to Current Value/Back to Marker"},
    {8, "Home to Marker"},
    {0, "Home to Present Position"},
    {1, "To Home sensor/Back to Marker"},
    {3, "To Home sensor/Fwd to Marker"},
    {7, "To Home sensor/Move/Fwd to Marker"},
    {2, "To Limit/Back to Marker"},
    {4, "To Limit/Fwd to Marker"},
};
constexpr ParamOption kAutoStartOptions[] = {{0, "Active"}, {1, "Active After Reset Only"}, {2, "Inactive"}};

// Takes the bare parameter number and adds the class itself. Rows with a scale leave the units
// null; rows with S::None name theirs, such as "ms". The numbers 102 to 112 skip 106, which is
// kHomeSensorPolarity (0x6006A).
constexpr DriveParam ZelnaHomingValue(const char* name, int number, ParamKind kind, int size, S scale,
                                      int precision, double min, double max, double initial,
                                      const char* zelnaHomingUnits = nullptr) {
    return zelna::rows::Stored(name, Extended(number), kind, size, scale, precision, min, max, initial,
                               zelnaHomingUnits);
}

using zelna::rows::Motion;
// Also used negated, which gives the signed position rows a range symmetric about zero.
constexpr double kZelnaHomingMax = zelna::rows::kMaxStored;

// The homing parameters (extended parameters), then the motion status bits.
constexpr DriveParam kZelnaHomingRows[] = {
    {.name = "Homing Type",
     .kind = K::Selection,
     .id = kHomingTypeSelection,
     .dataSize = 2,
     .initialText = "To Home sensor/Fwd to Marker",
     .list = L::Property,
     .options = kHomingTypes},
    {.name = "Auto Start Homing on Enable",
     .kind = K::Selection,
     .id = kAutoStartHomingOnEnable,
     .dataSize = 1,
     .signedOptions = true,
     .initialText = "Inactive",
     .list = L::Property,
     .options = kAutoStartOptions},
    {.name = "Home Sensor Polarity",
     .kind = K::Bool,
     .id = kHomeSensorPolarity,
     .dataSize = 1,
     .list = L::Property,
     .falseText = "Active-Going Transition",
     .trueText = "Inactive-Going Transition"},
    ZelnaHomingValue("Homing Velocity", 102, K::Long, 4, S::Velocity, 1, -6000, 6000, 100),
    ZelnaHomingValue("Homing Accel/Decel", 104, K::Ulong, 4, S::Acceleration, 2, 1, kZelnaHomingMax, 6250),
    ZelnaHomingValue("Offset Move Distance", 105, K::Long, 4, S::Position, 0, -kZelnaHomingMax,
                     kZelnaHomingMax, 0),
    ZelnaHomingValue("Home Position", 107, K::Long, 4, S::Position, 0, -kZelnaHomingMax, kZelnaHomingMax, 0),
    ZelnaHomingValue("Creep Velocity", 103, K::Long, 4, S::Velocity, 1, 0, 6000, 20),
    ZelnaHomingValue("Home Current", 109, K::Ulong, 2, S::None, 0, 1, 250, 100, "%"),
    ZelnaHomingValue("Moving Distance After Home Sensor", 108, K::Long, 4, S::Position, 0, 0, kZelnaHomingMax,
                     0),
    ZelnaHomingValue("Home Current Time", 110, K::Ulong, 4, S::None, 0, 0, 1000, 0, "ms"),
    ZelnaHomingValue("Homing Timeout", 111, K::Ulong, 4, S::None, 0, 0, 65535, 60, "sec"),
    ZelnaHomingValue("Stop Home Decel", 112, K::Ulong, 4, S::Acceleration, 2, 1, kZelnaHomingMax, 6250),
    Motion("In Motion", 0),
    Motion("In Dwell", 1),
    Motion("Axis Homed", 2),
};

} // namespace

ZelnaHoming::ZelnaHoming() : ZelnaTableBlock(zelna::kHomingType, "Homing", kZelnaHomingRows) {}

ZelnaHoming::~ZelnaHoming() = default;

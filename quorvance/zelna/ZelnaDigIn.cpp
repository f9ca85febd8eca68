/*
 * Describes the digital input block as tables of rows that ZelnaDigIn hands to ZelnaAssignedBlock.
 * Two views of the same assignment live here: nine four-digit texts that name an input for each
 * function, and ten selections that name a function for each input. A function's code gives its
 * digit: code c sits in text (c - 1) / 4 at position (c - 1) % 4, both from 0. The live states are
 * no separate parameters but single bits of one status word, where input n is bit n - 1 and the
 * fault flag is bit 14.
 */
#include "quorvance/zelna/ZelnaDigIn.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Text.h"
#include "quorvance/stx/StxIds.h"
#include "quorvance/zelna/ZelnaIOUpdateMgr.h"
#include "quorvance/zelna/ZelnaIds.h"

namespace {

using namespace stx;
using K = ParamKind;
using S = ParamScale;
using R = ParamRange;
using L = ParamList;

using zelna::attr::kNone;

// The input functions, by their codes in the assignment text.
constexpr ParamOption kZelnaDigInInputFunctions[] = {
    {0, "Unassigned"},
    {14, "Alternate Gain Select"},
    {7, "Current Limit - Negative"},
    {6, "Current Limit - Positive"},
    {4, "Drive Enable"},
    {8, "Fault Reset"},
    {1, "Integrator Inhibit"},
    {5, "Operation Mode Override"},
    {2, "Overtravel - Negative"},
    {3, "Overtravel - Positive"},
    {15, "Pause Follower"},
    {20, "Position Strobe"},
    {12, "Velocity Direction"},
    {11, "Preset Select 1"},
    {10, "Preset Select 2"},
    {9, "Preset Select 3"},
    {24, "Reset Multiturn Data"},
    {16, "Zero Speed Clamp Enable"},
    {13, "Position Clear"},
    {19, "Moving Enable"},
    {18, "Analog Speed Command Enable"},
    {17, "2nd Electronic Gear Bank Selection"},
    {28, "Home Sensor"},
    {27, "Start Homing"},
    {26, "Stop Indexing"},
    {25, "Pause Indexing"},
    {32, "Index Select 0 Input"},
    {31, "Index Select 1 Input"},
    {30, "Index Select 2 Input"},
    {29, "Index Select 3 Input"},
    {36, "Index Select 4 Input"},
    {35, "Index Select 5 Input"},
    {34, "Stop Homing"},
    {33, "Start Indexing"},
    {23, "Gain Bank Select"},
};

// The fault flag, the nine assignment parameters (36 hexadecimal input numbers, one per function),
// the ten input selections and the ten input states.
constexpr DriveParam kZelnaDigInRows[] = {
    {.name = "Fault State",
     .kind = K::Bool,
     .id = stx::attr::kIoStatus,
     .dataSize = 2,
     .initial = 1,
     .flags = kReadOnly,
     .bit = 14},
    {.name = "AllocInputSignal01", .kind = K::String, .id = 10, .initialText = "4BB1", .list = L::Property},
    {.name = "AllocInputSignal02", .kind = K::String, .id = 11, .initialText = "0765", .list = L::Property},
    {.name = "AllocInputSignal03", .kind = K::String, .id = 12, .initialText = "0000", .list = L::Property},
    {.name = "AllocInputSignal04", .kind = K::String, .id = 13, .initialText = "0000", .list = L::Property},
    {.name = "AllocInputSignal05", .kind = K::String, .id = 14, .initialText = "0000", .list = L::Property},
    {.name = "AllocInputSignal06", .kind = K::String, .id = 15, .initialText = "0000", .list = L::Property},
    {.name = "AllocInputSignal07", .kind = K::String, .id = 16, .initialText = "0000", .list = L::Property},
    {.name = "AllocInputSignal08", .kind = K::String, .id = 17, .initialText = "0000", .list = L::Property},
    {.name = "AllocInputSignal09", .kind = K::String, .id = 18, .initialText = "0000", .list = L::Property},
    {.name = "Input 1",
     .kind = K::Selection,
     .id = kNone,
     .dataSize = 2,
     .signedOptions = true,
     .initialText = "Drive Enable",
     .options = kZelnaDigInInputFunctions},
    {.name = "Input 2",
     .kind = K::Selection,
     .id = kNone,
     .dataSize = 2,
     .signedOptions = true,
     .initialText = "Unassigned",
     .options = kZelnaDigInInputFunctions},
    {.name = "Input 3",
     .kind = K::Selection,
     .id = kNone,
     .dataSize = 2,
     .signedOptions = true,
     .initialText = "Unassigned",
     .options = kZelnaDigInInputFunctions},
    {.name = "Input 4",
     .kind = K::Selection,
     .id = kNone,
     .dataSize = 2,
     .signedOptions = true,
     .initialText = "Integrator Inhibit",
     .options = kZelnaDigInInputFunctions},
    {.name = "Input 5",
     .kind = K::Selection,
     .id = kNone,
     .dataSize = 2,
     .signedOptions = true,
     .initialText = "Fault Reset",
     .options = kZelnaDigInInputFunctions},
    {.name = "Input 6",
     .kind = K::Selection,
     .id = kNone,
     .dataSize = 2,
     .signedOptions = true,
     .initialText = "Current Limit - Negative",
     .options = kZelnaDigInInputFunctions},
    {.name = "Input 7",
     .kind = K::Selection,
     .id = kNone,
     .dataSize = 2,
     .signedOptions = true,
     .initialText = "Current Limit - Positive",
     .options = kZelnaDigInInputFunctions},
    {.name = "Input 8",
     .kind = K::Selection,
     .id = kNone,
     .dataSize = 2,
     .signedOptions = true,
     .initialText = "Unassigned",
     .options = kZelnaDigInInputFunctions},
    {.name = "Input 9",
     .kind = K::Selection,
     .id = kNone,
     .dataSize = 2,
     .signedOptions = true,
     .initialText = "Unassigned",
     .options = kZelnaDigInInputFunctions},
    {.name = "Input 10",
     .kind = K::Selection,
     .id = kNone,
     .dataSize = 2,
     .signedOptions = true,
     .initialText = "Unassigned",
     .options = kZelnaDigInInputFunctions},
    {.name = "Input 1 State",
     .kind = K::Bool,
     .id = stx::attr::kIoStatus,
     .dataSize = 2,
     .list = L::Status,
     .flags = kReadOnly,
     .bit = 0},
    {.name = "Input 2 State",
     .kind = K::Bool,
     .id = stx::attr::kIoStatus,
     .dataSize = 2,
     .list = L::Status,
     .flags = kReadOnly,
     .bit = 1},
    {.name = "Input 3 State",
     .kind = K::Bool,
     .id = stx::attr::kIoStatus,
     .dataSize = 2,
     .list = L::Status,
     .flags = kReadOnly,
     .bit = 2},
    {.name = "Input 4 State",
     .kind = K::Bool,
     .id = stx::attr::kIoStatus,
     .dataSize = 2,
     .list = L::Status,
     .flags = kReadOnly,
     .bit = 3},
    {.name = "Input 5 State",
     .kind = K::Bool,
     .id = stx::attr::kIoStatus,
     .dataSize = 2,
     .list = L::Status,
     .flags = kReadOnly,
     .bit = 4},
    {.name = "Input 6 State",
     .kind = K::Bool,
     .id = stx::attr::kIoStatus,
     .dataSize = 2,
     .list = L::Status,
     .flags = kReadOnly,
     .bit = 5},
    {.name = "Input 7 State",
     .kind = K::Bool,
     .id = stx::attr::kIoStatus,
     .dataSize = 2,
     .list = L::Status,
     .flags = kReadOnly,
     .bit = 6},
    {.name = "Input 8 State",
     .kind = K::Bool,
     .id = stx::attr::kIoStatus,
     .dataSize = 2,
     .list = L::Status,
     .flags = kReadOnly,
     .bit = 7},
    {.name = "Input 9 State",
     .kind = K::Bool,
     .id = stx::attr::kIoStatus,
     .dataSize = 2,
     .list = L::Status,
     .flags = kReadOnly,
     .bit = 8},
    {.name = "Input 10 State",
     .kind = K::Bool,
     .id = stx::attr::kIoStatus,
     .dataSize = 2,
     .list = L::Status,
     .flags = kReadOnly,
     .bit = 9},
};

// Where no input drives them, the overtravel functions are always on ('B'), the others off.
constexpr const char* kDefaults[ZelnaDigIn::kAssignments] = {"0BB0", "0000", "0000", "0000", "0000",
                                                             "0000", "0000", "0000", "0000"};

// The patterns spell the row names, so "%02d" turns 1 into "AllocInputSignal01"; rename rows and
// patterns together. The initial texts and the initial selections must agree as well. "4BB1" holds
// codes 1 to 4: input 4 drives Integrator Inhibit, both overtravels are always on, input 1 drives
// Drive Enable. "0765" holds codes 5 to 8: no override, then inputs 7, 6 and 5 for the positive
// limit, the negative limit and Fault Reset. The ten selections start with just these functions,
// the rest "Unassigned".
constexpr ZelnaAssignedBlock::Layout kZelnaDigInLayout{
    "Input %d", ZelnaDigIn::kInputs, "AllocInputSignal%02d", ZelnaDigIn::kAssignments, kDefaults};

} // namespace

// The row table and the layout are constants of static storage, so they outlast every block built
// from them. A new input needs a selection row, a state row with its bit and a higher kInputs,
// which the node manager's loop follows. An assignment digit is a single character and 'B' already
// means always on, so 'A', input 10, is the last number before that mark.
ZelnaDigIn::ZelnaDigIn()
    : ZelnaAssignedBlock(zelna::kDigInType, "Digital Inputs", kZelnaDigInRows, kZelnaDigInLayout) {}

ZelnaDigIn::~ZelnaDigIn() = default;

// Code 5, Operation Mode Override, is the first digit of the second text: (5 - 1) / 4 is 1, which
// is "AllocInputSignal02", and (5 - 1) % 4 is 0. A text of "3765" therefore means that input 3
// overrides the mode. The other digits belong to codes 6 to 8, so a reader after the override must
// look at the first digit alone.
ZRAttribute* ZelnaDigIn::GetOverrideAssignment() const {
    return GetAttribute("AllocInputSignal02");
}

std::vector<ZRAttribute*> ZelnaDigIn::GetInputStates() const {
    std::vector<ZRAttribute*> states = Named("Input ", " State");
    // "Fault State" lacks the "Input " prefix, so the search by name can't bring it in. It is
    // appended by hand and comes last, though its row is the first of the table.
    states.push_back(GetFaultState());
    return states;
}

// The flag shares the status word with the inputs, at bit 14. Its row starts it at 1, while the
// input states name no initial value.
ZRAttribute* ZelnaDigIn::GetFaultState() const {
    return GetAttribute("Fault State");
}

/*
 * Describes the digital output block much like the input block: six four-digit assignment texts,
 * six selections that mirror them, two brake delays and six state bits. Code c has digit (c - 1) %
 * 4 of text (c - 1) / 4, both from 0, so the texts have room for codes 1 to 24; 9, 10, 21 and 22
 * have no entry in the option list. ZelnaDigOut passes the table and its name patterns to
 * ZelnaAssignedBlock. The live states come from the status word that the inputs use too, at bits
 * 11 to 13 and 15 to 17.
 */
#include "quorvance/zelna/ZelnaDigOut.h"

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

// The output functions, by their codes in the assignment text.
constexpr ParamOption kZelnaDigOutOutputFunctions[] = {
    {0, "Unassigned"},
    {4, "Within Position Window"},
    {3, "Up to Speed"},
    {2, "Brake"},
    {1, "Within Speed Window"},
    {8, "Current Limited"},
    {7, "Velocity Limited"},
    {6, "Within Near Window"},
    {5, "Warning"},
    {12, "Absolute Position Valid"},
    {11, "Ready"},
    {16, "In Motion"},
    {15, "In Dwell"},
    {14, "Axis Homed"},
    {13, "Index Select 0 Output"},
    {20, "Index Select 1 Output"},
    {19, "Index Select 2 Output"},
    {18, "Index Select 3 Output"},
    {17, "Index Select 4 Output"},
    {24, "Index Select 5 Output"},
    {23, "End of Sequence"},
};

// The six assignment parameters, the brake delays, the six output selections and their states.
constexpr DriveParam kZelnaDigOutRows[] = {
    {.name = "m_AllocOutputSignal01",
     .kind = K::String,
     .id = 22,
     .initialText = "0321",
     .list = L::Property},
    {.name = "m_AllocOutputSignal02",
     .kind = K::String,
     .id = 23,
     .initialText = "0000",
     .list = L::Property},
    {.name = "m_AllocOutputSignal03",
     .kind = K::String,
     .id = 24,
     .initialText = "0000",
     .list = L::Property},
    {.name = "m_AllocOutputSignal04",
     .kind = K::String,
     .id = 25,
     .initialText = "0000",
     .list = L::Property},
    {.name = "m_AllocOutputSignal05",
     .kind = K::String,
     .id = 26,
     .initialText = "0000",
     .list = L::Property},
    {.name = "m_AllocOutputSignal06",
     .kind = K::String,
     .id = 27,
     .initialText = "0000",
     .list = L::Property},
    {.name = "Brake Active Delay",
     .kind = K::Ulong,
     .id = 508,
     .units = "ms",
     .range = R::Scaled,
     .min = 0,
     .max = 10000,
     .initial = 500,
     .list = L::Property},
    {.name = "Brake Inactive Delay",
     .kind = K::Ulong,
     .id = 506,
     .units = "ms",
     .range = R::Scaled,
     .min = 0,
     .max = 10000,
     .initial = 0,
     .list = L::Property},
    {.name = "Output 1",
     .kind = K::Selection,
     .id = kNone,
     .dataSize = 2,
     .signedOptions = true,
     .initialText = "Within Position Window",
     .options = kZelnaDigOutOutputFunctions},
    {.name = "Output 2",
     .kind = K::Selection,
     .id = kNone,
     .dataSize = 2,
     .signedOptions = true,
     .initialText = "Up to Speed",
     .options = kZelnaDigOutOutputFunctions},
    {.name = "Output 3",
     .kind = K::Selection,
     .id = kNone,
     .dataSize = 2,
     .signedOptions = true,
     .initialText = "Brake",
     .options = kZelnaDigOutOutputFunctions},
    {.name = "Output 4",
     .kind = K::Selection,
     .id = kNone,
     .dataSize = 2,
     .signedOptions = true,
     .initialText = "Unassigned",
     .options = kZelnaDigOutOutputFunctions},
    {.name = "Output 5",
     .kind = K::Selection,
     .id = kNone,
     .dataSize = 2,
     .signedOptions = true,
     .initialText = "Unassigned",
     .options = kZelnaDigOutOutputFunctions},
    {.name = "Output 6",
     .kind = K::Selection,
     .id = kNone,
     .dataSize = 2,
     .signedOptions = true,
     .initialText = "Unassigned",
     .options = kZelnaDigOutOutputFunctions},
    {.name = "Output 1 State",
     .kind = K::Bool,
     .id = stx::attr::kIoStatus,
     .dataSize = 4,
     .list = L::Status,
     .flags = kReadOnly,
     .bit = 11},
    {.name = "Output 2 State",
     .kind = K::Bool,
     .id = stx::attr::kIoStatus,
     .dataSize = 4,
     .list = L::Status,
     .flags = kReadOnly,
     .bit = 12},
    {.name = "Output 3 State",
     .kind = K::Bool,
     .id = stx::attr::kIoStatus,
     .dataSize = 4,
     .list = L::Status,
     .flags = kReadOnly,
     .bit = 13},
    {.name = "Output 4 State",
     .kind = K::Bool,
     .id = stx::attr::kIoStatus,
     .dataSize = 4,
     .list = L::Status,
     .flags = kReadOnly,
     .bit = 15},
    {.name = "Output 5 State",
     .kind = K::Bool,
     .id = stx::attr::kIoStatus,
     .dataSize = 4,
     .list = L::Status,
     .flags = kReadOnly,
     .bit = 16},
    {.name = "Output 6 State",
     .kind = K::Bool,
     .id = stx::attr::kIoStatus,
     .dataSize = 4,
     .list = L::Status,
     .flags = kReadOnly,
     .bit = 17},
};

// No output function is always on: every position's default is '0'.
constexpr ZelnaAssignedBlock::Layout kZelnaDigOutLayout{
    "Output %d", ZelnaDigOut::kOutputs, "m_AllocOutputSignal%02d", ZelnaDigOut::kAssignments, {}};

} // namespace

// The initial texts and selections have to agree. "0321" covers codes 1 to 4: Within Speed Window
// has no output, Brake is on output 3, Up to Speed on output 2 and Within Position Window on
// output 1, as the first three selections say. State bits don't run on with the output number: bit
// 14 is the fault flag in the input block's table, so output 3 is bit 13 but output 4 is bit 15.
// Outputs 5 and 6 lie above the low 16 bits; the state rows give a data size of 4, the input rows
// 2.
ZelnaDigOut::ZelnaDigOut()
    : ZelnaAssignedBlock(zelna::kDigOutType, "Digital Outputs", kZelnaDigOutRows, kZelnaDigOutLayout) {}

ZelnaDigOut::~ZelnaDigOut() = default;

// Prefix and suffix together pick out the states: "Output 1" lacks the " State" ending, while the
// brake delays and "m_AllocOutputSignal01" lack the "Output " beginning. A new row named in this
// form would match too, so keep such names for states.
std::vector<ZRAttribute*> ZelnaDigOut::GetOutputStates() const {
    return Named("Output ", " State");
}

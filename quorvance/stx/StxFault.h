#pragma once

#include "quorvance/stx/StxDriveParam.h"

#include <span>
#include <vector>

// A row of a family fault table: what the drive shows in characters 7 to 9 of its "Statuses", the
// fault number of the drive's own list (for warnings its display mnemonic), the text and, where the
// family has one, a five-letter mnemonic.
struct StxFault {
    const char* code;
    const char* number;
    const char* text;
    const char* mnemonic = nullptr;
};

namespace stx {

// The row of a status code in the table, or null.
const StxFault* FindFault(std::span<const StxFault> table, const char* code);
// The options of "Fault/Warning": "RDY" for no error, then the table's codes and texts.
std::vector<ParamTextOption> FaultWarningOptions(std::span<const StxFault> table);

} // namespace stx

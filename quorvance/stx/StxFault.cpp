/*
 * Looks up a status code in a family's fault table and turns such a table into the options of a
 * text parameter.
 */
#include "quorvance/stx/StxFault.h"

#include <cstring>

namespace stx {

const StxFault* FindFault(std::span<const StxFault> table, const char* code) {
    // Compares exactly, case included; with duplicate codes the first row wins.
    for (const StxFault& fault : table)
        if (std::strcmp(fault.code, code) == 0)
            return &fault;
    return nullptr;
}

std::vector<ParamTextOption> FaultWarningOptions(std::span<const StxFault> table) {
    std::vector<ParamTextOption> options;
    options.reserve(table.size() + 1);
    options.push_back({"RDY", "No Error"});
    for (const StxFault& fault : table)
        options.push_back({fault.code, fault.text});
    return options;
}

} // namespace stx

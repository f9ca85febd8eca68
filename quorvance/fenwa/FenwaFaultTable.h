#pragma once

#include "quorvance/stx/StxFault.h"

#include <array>

// The Fenwa family fault table (no mnemonics): the options of "Fault/Warning" and the faults
// block's flags and history.
using FenwaFault = StxFault;

inline constexpr int kFenwaFaultCount = 40;
extern const std::array<FenwaFault, kFenwaFaultCount> kFenwaFaults;

// The row of a status code, or null.
const FenwaFault* FindFenwaFault(const char* code);

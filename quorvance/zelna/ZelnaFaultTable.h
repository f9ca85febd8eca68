#pragma once

#include "quorvance/stx/StxFault.h"

#include <array>

// The Zelna family fault table, with the drive's five-letter mnemonics: the options of
// "Fault/Warning" and the faults block's flags and history.
inline constexpr int kZelnaFaultCount = 45;
extern const std::array<StxFault, kZelnaFaultCount> kZelnaFaults;

// The row of a status code, or null.
const StxFault* FindZelnaFault(const char* code);

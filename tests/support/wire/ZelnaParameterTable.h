// What a simulated Zelna drive holds: the Fenwa drive's parameters and monitor values with the Zelna
// differences, numbers and values in decimal (floats stay hexadecimal bit patterns), and the
// extended parameters ("XET"/"XHP"/"XTR"). The tables are sorted by number; rows may be added
// where the drive object reads more.
#pragma once

#include "tests/support/wire/StxParameter.h"

#include <string>
#include <vector>

namespace wiresim {

// A row and its power-up text in the drive's notation.
struct ZelnaParameter {
    StxParameter row;
    std::string initial;
};

struct ZelnaMonitor {
    int number;
    std::string initial;
};

inline constexpr int kZelnaProductCodeParameter = 702;

const std::vector<ZelnaParameter>& ZelnaParameters();
const ZelnaParameter* FindZelnaParameter(int number);
const std::vector<ZelnaParameter>& ZelnaExtendedParameters();
const ZelnaParameter* FindZelnaExtendedParameter(int number);
const std::vector<ZelnaMonitor>& ZelnaMonitors();

// The text the drive keeps for a written value text, or nothing when it refuses the value as out
// of range. Numbers are decimal, words also as their unsigned 16 bits and longs as their signed 32
// bits; floats are up to eight hexadecimal digits.
bool ZelnaAccept(const StxParameter& parameter, const std::string& value, std::string& kept);

} // namespace wiresim

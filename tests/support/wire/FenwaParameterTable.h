// What a simulated Fenwa drive holds: its parameters ("SET"/"CHP"/"STR") and monitor values
// ("MDM"), each with the text it answers at power-up. The tables are sorted by number (a test
// says so).
#pragma once

#include "tests/support/wire/StxParameter.h"

#include <string>
#include <vector>

namespace wiresim {

using FenwaParameter = StxParameter;
using FenwaMonitor = StxMonitor;

const std::vector<FenwaParameter>& FenwaParameters();
const FenwaParameter* FindFenwaParameter(int number);
const std::vector<FenwaMonitor>& FenwaMonitors();
const FenwaMonitor* FindFenwaMonitor(int number);

// The text the drive keeps for a written value text, or nothing when it refuses the value as out
// of range. Numbers come in any width from one to eight digits: one or two digits are a byte and
// four a word (signed where the parameter is), eight a long.
bool FenwaAccept(const FenwaParameter& parameter, const std::string& value, std::string& kept);

} // namespace wiresim

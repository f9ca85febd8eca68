/*
 * Builds, on first use, the tables of a simulated drive's parameters, extended parameters and
 * monitor values, and judges the values written to them. The main and monitor tables start from
 * the Fenwa ones, whose hexadecimal power-up texts are turned into decimal, and the rows listed
 * here are then laid over them by number. The extended table comes from this code's own rows
 * alone, some of them repeated for each index. The lookups are binary searches, so they depend on
 * every table being left in ascending order of number. ZelnaAccept uses none of the tables: it
 * works from the row its caller passes in and holds no state.
 */
#include "tests/support/wire/ZelnaParameterTable.h"

#include "platform/core/HexDigit.h"
#include "tests/support/wire/FenwaParameterTable.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <map>

namespace wiresim {

namespace {

using Kind = StxParameter::Kind;

// The drive's own rows: what differs from the Fenwa drive, and what only this drive has.
const StxParameter kZelnaRows[] = {
    {0, "Operation Modes (Main/Override)", Kind::Word, 1, 12, "1", true},
    {1, "KVZ Motor Model", Kind::Long, 0, 2147483647, "589824", true},
    {2, "Selection of 4 Basic Modes", Kind::Text, 4, 4, "0000", true},
    {5, "Auxiliary Funcion Selection 1", Kind::Text, 4, 4, "0000", true},
    {6, "Auxiliary Funcion Selection 2", Kind::Text, 4, 4, "0000", true},
    {7, "Drive Address", Kind::Word, 1, 247, "1", true},
    {9, "Serial Port Cfg", Kind::Text, 4, 4, "0005", false},
    {32, "Io Control Authority", Kind::Text, 4, 4, "0000", false},
    {201, "Velocity Command", Kind::Word, 0, 6000, "50", false},
    {202, "Acceleration", Kind::Long, 1, 2147483647, "41667", false},
    {203, "Deceleration", Kind::Long, 1, 2147483647, "41667", false},
    {212, "Manual Velocity limit", Kind::Word, 1, 6000, "5000", false},
    {401, "Positive Internal", Kind::Word, 0, 500, "300", false},
    {402, "Negative Internal", Kind::Word, 0, 500, "300", false},
    {405, "Maximum Stopping Current", Kind::Word, 0, 500, "300", false},
    {507, "Disable Delay", Kind::Word, 0, 10000, "0", false},
    {kZelnaProductCodeParameter, "Product Code", Kind::Word, 0, 65535, "100", false},
    // The tuning block: the loop settings, filters and gain switching; the scope window's gains follow below.
    {101, "System Gain", Kind::Word, 0, 65535, "50", false},
    {102, "P", Kind::Word, 0, 65535, "60", false},
    {103, "Integrator Gain", Kind::Word, 0, 65535, "26", false},
    {104, "D", Kind::Word, 0, 65535, "0", false},
    {105, "Error Filter Bandwidth", Kind::Word, 0, 65535, "30", false},
    {107, "Current Low Pass Filter Bandwidth", Kind::Word, 0, 65535, "300", false},
    {108, "Velocity Low Pass Filter Bandwidth", Kind::Word, 0, 65535, "1000", false},
    {109, "Position Low Pass Filter Bandwidth", Kind::Word, 0, 65535, "0", false},
    {110, "1st Resonant Frequency Suppression Filter", Kind::Word, 0, 65535, "10000", false},
    {111, "1st Resonant Frequency Suppression Filter Width", Kind::Word, 0, 65535, "10", false},
    {112, "2nd Resonant Frequency Suppression Filter", Kind::Word, 0, 65535, "10000", false},
    {113, "2nd Resonant Frequency Suppression Filter Width", Kind::Word, 0, 65535, "10", false},
    {114, "2nd Resonant Frequency Suppression Filter Depth", Kind::Word, 0, 65535, "100", false},
    {121, "Gain", Kind::Word, 0, 65535, "1", false},
    {124, "Delay Time of Gain Switching", Kind::Word, 0, 65535, "0", false},
    {125, "Level of Gain Switching", Kind::Word, 0, 65535, "0", false},
    {126, "Hysteresis of Gain Switching", Kind::Word, 0, 65535, "0", false},
    {127, "Position Gain Switching Time", Kind::Word, 0, 65535, "0", false},
    {122, "OVS Mode", Kind::Text, 4, 4, "0000", false},
    {123, "Velocity Regulator Configuration", Kind::Text, 4, 4, "0000", false},
    // The input and output assignments, the follower, the brake delays and the analog outputs.
    {10, "AllocInputSignal01", Kind::Text, 4, 4, "4BB1", false},
    {11, "AllocInputSignal02", Kind::Text, 4, 4, "0765", false},
    {12, "AllocInputSignal03", Kind::Text, 4, 4, "0000", false},
    {13, "AllocInputSignal04", Kind::Text, 4, 4, "0000", false},
    {14, "AllocInputSignal05", Kind::Text, 4, 4, "0000", false},
    {15, "AllocInputSignal06", Kind::Text, 4, 4, "0000", false},
    {16, "AllocInputSignal07", Kind::Text, 4, 4, "0000", false},
    {17, "AllocInputSignal08", Kind::Text, 4, 4, "0000", false},
    {18, "AllocInputSignal09", Kind::Text, 4, 4, "0000", false},
    {22, "AllocOutputSignal01", Kind::Text, 4, 4, "0321", false},
    {23, "AllocOutputSignal02", Kind::Text, 4, 4, "0000", false},
    {24, "AllocOutputSignal03", Kind::Text, 4, 4, "0000", false},
    {25, "AllocOutputSignal04", Kind::Text, 4, 4, "0000", false},
    {26, "AllocOutputSignal05", Kind::Text, 4, 4, "0000", false},
    {27, "AllocOutputSignal06", Kind::Text, 4, 4, "0000", false},
    {300, "Pr-3.00", Kind::Text, 4, 4, "0000", true},
    {301, "Gear Ratio Follower Counts", Kind::Word, 1, 65535, "4", false},
    {302, "Gear Ratio Master Counts", Kind::Word, 1, 65535, "1", false},
    {305, "2nd Gear Ratio Follower Counts", Kind::Word, 1, 65535, "4", false},
    {306, "2nd Gear Ratio Master Counts", Kind::Word, 1, 65535, "1", false},
    {308, "Digital Filter", Kind::Text, 4, 4, "0051", false},
    {506, "Brake Inactive Delay", Kind::Word, 0, 10000, "0", false},
    {508, "Brake Active Delay", Kind::Word, 0, 10000, "500", false},
    {513, "Analog Output 1 Signal", Kind::Word, 0, 30, "0", false},
    {514, "Analog Output 2 Signal", Kind::Word, 0, 30, "1", false},
    {515, "Analog Output 1 Scale", Kind::Long, 1, 99999, "500", false},
    {516, "Analog Output 2 Scale", Kind::Long, 1, 99999, "500", false},
    // The service information's switches.
    {307, "AQB Swap", Kind::Word, 0, 1, "0", false},
    {605, "Dynamic Brake Circuit Protection", Kind::Word, 0, 1, "0", false},
    // The fault capture's sample period reaches 20.0 ms (stored 100) here, and starts at 1.0 ms.
    {606, "Fault Capture Sample Period", Kind::Word, 1, 100, "5", false},
    // The tuning parameters the scope window shows beside its traces.
    {100, "Velocity Regulator Response Level", Kind::Word, 1, 150, "50", false},
    {106, "Kp", Kind::Word, 0, 700, "20", false},
    {115, "Kff", Kind::Word, 0, 100, "0", false},
    {116, "Kff Low Pass Filter Bandwidth", Kind::Word, 0, 800, "200", false},
    {117, "Integrator Mode", Kind::Word, 0, 3, "0", false},
    {118, "I Gain Disable Threshold", Kind::Word, 0, 3000, "100", false},
    {119, "High Error Output Offset", Kind::Word, 0, 65535, "0", false},
    {120, "High Error Output Threshold", Kind::Word, 0, 65535, "1000", false},
    {128, "2nd P", Kind::Word, 0, 10000, "60", false},
    {129, "2nd Integrator Gain", Kind::Word, 0, 60000, "26", false},
    {130, "2nd Kp", Kind::Word, 0, 700, "20", false},
    {131, "2nd Low Pass Filter Bandwidth (IReg)", Kind::Word, 0, 10000, "300", false},
    {132, "2nd Low Pass Filter Bandwidth (VReg)", Kind::Word, 0, 10000, "1000", false},
    {133, "3rd P", Kind::Word, 0, 10000, "60", false},
    {134, "3rd Integrator Gain", Kind::Word, 0, 60000, "26", false},
    {135, "3rd Kp", Kind::Word, 0, 700, "20", false},
    {136, "3rd Low Pass Filter Bandwidth (IReg)", Kind::Word, 0, 10000, "300", false},
    {137, "3rd Low Pass Filter Bandwidth (VReg)", Kind::Word, 0, 10000, "1000", false},
    {138, "4th P", Kind::Word, 0, 10000, "60", false},
    {139, "4th Integrator Gain", Kind::Word, 0, 60000, "26", false},
    {140, "4th Kp", Kind::Word, 0, 700, "20", false},
    {141, "4th Low Pass Filter Bandwidth (IReg)", Kind::Word, 0, 10000, "300", false},
    {142, "4th Low Pass Filter Bandwidth (VReg)", Kind::Word, 0, 10000, "1000", false},
};

// Fenwa rows that have no place on this drive.
constexpr int kDropped[] = {13};

// The parameters from Near Position Size to the analog output scales sit one number higher.
constexpr int kShiftedFirst = 501, kShiftedLast = 515;

// These numbers are a space of their own: 100 is a homing setting here and a velocity regulator
// setting in kZelnaRows, so a number means nothing without its table. The texts are already
// decimal and are stored as written. The order of the rows is free, since Sorted arranges them,
// but a number may stand only once.
const StxParameter kExtendedRows[] = {
    {0, "Auto Start Indexing", Kind::Long, 0, 1, "0", false},
    {2, "Positive Decel Distance", Kind::Long, 0, 2147483647, "0", false},
    {3, "Negative Decel Distance", Kind::Long, 0, 2147483647, "0", false},
    {4, "Enable Software Limits", Kind::Long, 0, 1, "0", false},
    {5, "Positive Software Limit", Kind::Long, -2147483647, 2147483647, "2147483647", false},
    {6, "Negative Software Limit", Kind::Long, -2147483647, 2147483647, "-2147483647", false},
    {100, "Homing Type Selection", Kind::Word, 0, 65535, "0", false},
    {101, "Auto Start Homing on Enable", Kind::Word, 0, 2, "2", false},
    {106, "Home Sensor Polarity", Kind::Word, 0, 1, "0", false},
    // The rest of the homing settings and the abort deceleration of indexing.
    {1, "Abort Index Decel", Kind::Long, 1, 2147483647, "6250", false},
    {102, "Homing Velocity", Kind::Long, -6000, 6000, "100", false},
    {103, "Creep Velocity", Kind::Long, 0, 6000, "20", false},
    {104, "Homing Accel/Decel", Kind::Long, 1, 2147483647, "6250", false},
    {105, "Offset Move Distance", Kind::Long, -2147483647, 2147483647, "0", false},
    {107, "Home Position", Kind::Long, -2147483647, 2147483647, "0", false},
    {108, "Moving Distance After Home Sensor", Kind::Long, 0, 2147483647, "0", false},
    {109, "Home Current", Kind::Word, 1, 250, "100", false},
    {110, "Home Current Time", Kind::Long, 0, 1000, "0", false},
    {111, "Homing Timeout", Kind::Long, 0, 65535, "60", false},
    {112, "Stop Home Decel", Kind::Long, 1, 2147483647, "6250", false},
};

// The 64 indexes: each row's number is that of index 0; index i adds i.
constexpr int kIndexes = 64;
// Each row covers its base number and the 63 after it: "Distance or Position" runs from 400 to
// 463. Bases must lie at least kIndexes apart, and so clear of kExtendedRows too. The closest are
// 100 apart (700 and 800, for example), so with more than 100 indexes the dwell of index 100 would
// land on the velocity of index 0. The upper limit 63 of "Next Index" is the last index and has to
// change together with kIndexes.
const StxParameter kIndexRows[] = {
    {200, "Index Options", Kind::Text, 4, 4, "0001", false},
    {400, "Distance or Position", Kind::Long, -2147483647, 2147483647, "1000", false},
    {700, "Dwell", Kind::Word, 0, 65535, "0", false},
    {800, "Velocity", Kind::Long, 0, 6000, "750", false},
    {1000, "Acceleration", Kind::Long, 1, 2147483647, "6250", false},
    {1100, "Deceleration", Kind::Long, 1, 2147483647, "6250", false},
    {1200, "Next Index", Kind::Long, 0, 63, "0", false},
};

// Status-bit words and the longer IO status of this drive.
const std::map<int, std::string> kZelnaMonitors = {
    {15, "000000000000000000"}, {25, "0"}, {26, "0"}, {29, "0"}, {30, "0"}, {31, "0"}};

// A Fenwa power-up text in decimal: words as unsigned, signed words and monitor words as signed.
std::string Decimal(const std::string& hex, bool isSigned) {
    // The digits gather in an unsigned 32-bit value, which is given a sign only when printed. An
    // empty text leaves it at 0 and so yields "0".
    uint32_t bits = 0;
    for (char c : hex) {
        const int digit = platform::core::HexDigitValue(c);
        // A text that is not wholly hexadecimal is handed back unchanged, even when its first
        // characters were digits.
        if (digit < 0)
            return hex;
        // Each digit moves the earlier ones up by four bits, so only the last eight digits of a
        // longer text count.
        bits = bits << 4 | static_cast<uint32_t>(digit);
    }
    // Room for the longest result, "-2147483648", which takes 12 characters with its terminator.
    char text[16];
    // For signed values the length of the text sets the width: four digits are a 16-bit word, any
    // other length is read as 32 bits. "FFFF" thus gives "-1" when signed and "65535" when not,
    // while a signed "0FFFF" would give "65535".
    if (!isSigned)
        std::snprintf(text, sizeof text, "%u", bits);
    else if (hex.size() == 4)
        std::snprintf(text, sizeof text, "%d", static_cast<int16_t>(bits));
    else
        std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(bits));
    return text;
}

// Only the outer initial text is converted. The copied row keeps the Fenwa text in its own initial
// field, so the power-up value of this drive has to be read from ZelnaParameter::initial. Kinds
// other than the three numeric ones tested here keep their text as it is.
ZelnaParameter FromFenwa(const StxParameter& row) {
    ZelnaParameter zelna{row, row.initial};
    if (row.kind == Kind::Word || row.kind == Kind::SignedWord || row.kind == Kind::Long)
        zelna.initial = Decimal(row.initial, row.kind == Kind::SignedWord);
    // The range is tested on the Fenwa number: 501 becomes 502 and 515 becomes 516, while 500 and
    // 516 stay where they are.
    if (row.number >= kShiftedFirst && row.number <= kShiftedLast)
        ++zelna.row.number;
    return zelna;
}

// The sort does not keep the order of equal numbers, so the rows passed in must have distinct
// ones: nothing here replaces an earlier row as the map in ZelnaParameters does.
template <class Rows> std::vector<ZelnaParameter> Sorted(const Rows& rows) {
    std::vector<ZelnaParameter> table;
    for (const StxParameter& row : rows)
        table.push_back({row, row.initial});
    std::sort(table.begin(), table.end(),
              [](const ZelnaParameter& a, const ZelnaParameter& b) { return a.row.number < b.row.number; });
    return table;
}

// The table must be in ascending order of number. The pointer leads into the table itself and
// stays good only as long as the table is neither changed nor destroyed, which holds for the
// static tables used here.
const ZelnaParameter* Find(const std::vector<ZelnaParameter>& table, int number) {
    auto it = std::lower_bound(table.begin(), table.end(), number,
                               [](const ZelnaParameter& p, int n) { return p.row.number < n; });
    // The search stops at the first row not below the number, which may be a later one: 7 in the
    // extended table stops at row 100, and the comparison turns that into nullptr.
    return it != table.end() && it->row.number == number ? &*it : nullptr;
}

} // namespace

// The table is made by the first call, once even when several threads make it together, and is
// never changed afterwards, so references and row pointers taken from it stay good while the
// program runs.
const std::vector<ZelnaParameter>& ZelnaParameters() {
    static const std::vector<ZelnaParameter> table = [] {
        // The map holds one row for each number and hands them back in ascending order, which Find
        // needs.
        std::map<int, ZelnaParameter> rows;
        for (const StxParameter& row : FenwaParameters())
            if (std::find(std::begin(kDropped), std::end(kDropped), row.number) == std::end(kDropped)) {
                ZelnaParameter zelna = FromFenwa(row);
                // Keyed by the number after the shift, so that a moved row meets the rows of
                // kZelnaRows under this drive's numbering.
                rows.insert_or_assign(zelna.row.number, zelna);
            }
        // This must come after the Fenwa rows, since the later entry wins. The numbers in
        // kZelnaRows are already this drive's own and are not shifted: its row 516 replaces what
        // was Fenwa row 515.
        for (const StxParameter& row : kZelnaRows)
            rows.insert_or_assign(row.number, ZelnaParameter{row, row.initial});
        std::vector<ZelnaParameter> sorted;
        for (auto& [number, row] : rows)
            sorted.push_back(row);
        return sorted;
    }();
    return table;
}

const ZelnaParameter* FindZelnaParameter(int number) {
    return Find(ZelnaParameters(), number);
}

const std::vector<ZelnaParameter>& ZelnaExtendedParameters() {
    static const std::vector<ZelnaParameter> table = [] {
        std::vector<StxParameter> rows(std::begin(kExtendedRows), std::end(kExtendedRows));
        for (const StxParameter& row : kIndexRows)
            for (int index = 0; index < kIndexes; ++index) {
                // A copy of the whole row, name and limits included; only the number differs. For
                // base 400 and index 5 it becomes 405.
                rows.push_back(row);
                rows.back().number += index;
            }
        return Sorted(rows);
    }();
    return table;
}

const ZelnaParameter* FindZelnaExtendedParameter(int number) {
    return Find(ZelnaExtendedParameters(), number);
}

const std::vector<ZelnaMonitor>& ZelnaMonitors() {
    static const std::vector<ZelnaMonitor> table = [] {
        std::map<int, std::string> monitors;
        // Monitor words are signed, so a four-digit "FFFF" powers up as "-1".
        for (const StxMonitor& monitor : FenwaMonitors())
            monitors[monitor.number] = Decimal(monitor.initial, true);
        // Laid over the Fenwa values, so these win where a number is in both. They are stored
        // without passing through Decimal, which would shorten the 18 characters of monitor 15 to
        // a single "0".
        for (const auto& [number, initial] : kZelnaMonitors)
            monitors[number] = initial;
        std::vector<ZelnaMonitor> sorted;
        for (auto& [number, initial] : monitors)
            sorted.push_back({number, initial});
        return sorted;
    }();
    return table;
}

// On refusal kept is left as it was; it is written only just before true is returned.
bool ZelnaAccept(const StxParameter& parameter, const std::string& value, std::string& kept) {
    if (parameter.kind == Kind::Text) {
        // For text the limits are lengths, not values: 4 and 4 mean exactly four characters. Which
        // characters they are is not checked.
        if (value.size() < parameter.min || value.size() > parameter.max)
            return false;
        kept = value;
        return true;
    }
    char text[16];
    if (parameter.kind == Kind::Float) {
        // Eight digits fill the 32 bits of a float, so no digit can be shifted out below.
        if (value.empty() || value.size() > 8)
            return false;
        uint32_t bits = 0;
        for (char c : value) {
            const int digit = platform::core::HexDigitValue(c);
            if (digit < 0)
                return false;
            bits = bits << 4 | static_cast<uint32_t>(digit);
        }
        const float number = std::bit_cast<float>(bits);
        // Written as a negated test so that a bit pattern that is not a number is refused too:
        // each comparison with it is false.
        if (!(number >= parameter.min && number <= parameter.max))
            return false;
        // The kept text is normalised to capitals without leading zeros: "3f800000", which is 1.0,
        // is kept as "3F800000", and "0000000a" as "A".
        std::snprintf(text, sizeof text, "%X", bits);
        kept = text;
        return true;
    }
    const bool negative = !value.empty() && value[0] == '-';
    const size_t first = negative ? 1 : 0;
    // At least one digit and at most ten, the sign not counted. An empty text, a lone "-" and a
    // leading "+" are refused here, and std::stoll below can neither throw nor overflow.
    if (value.size() <= first || value.size() - first > 10 ||
        value.find_first_not_of("0123456789", first) != std::string::npos)
        return false;
    int64_t number = std::stoll(value.substr(first));
    if (negative)
        number = -number;
    // Words travel as their unsigned 16 bits, longs as their signed 32 bits.
    if (parameter.kind == Kind::SignedWord && number > 32767 && number <= 65535)
        number -= 65536;
    // A row whose lower limit is not negative takes the value as unsigned: -1 becomes 4294967295,
    // which an upper limit of 2147483647 then refuses. A row with a negative lower limit keeps the
    // sign.
    if (parameter.kind == Kind::Long && number < 0 && parameter.min >= 0)
        number += 4294967296;
    // Checked after the conversions, because the limits are in the converted form: for a signed
    // word 65535 is tested as -1, and 32768 as -32768.
    if (number < parameter.min || number > parameter.max)
        return false;
    // Printed anew from the number, so leading zeros go: "0050" is kept as "50" and "-0" as "0".
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(number));
    kept = text;
    return true;
}

} // namespace wiresim

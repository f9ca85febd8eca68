// A parameter or monitor value that a simulated Fenwa or Zelna drive holds, with the text it
// answers at power-up.
#pragma once

namespace wiresim {

struct StxParameter {
    enum class Kind {
        Word,       // 16 bits
        SignedWord, // the same, taken as signed
        Long,       // 32 bits
        Float,      // the hexadecimal digits of the value's single-precision bits
        Text,       // characters; min and max are lengths
    };
    int number;
    const char* name;
    Kind kind;
    double min, max;     // inclusive
    const char* initial; // the answer at power-up (and after a factory reset)
    bool disabledOnly;   // a write while the drive is enabled is refused (GS)
};

struct StxMonitor {
    int number;
    const char* name;
    const char* initial;
};

} // namespace wiresim

// Hex digits as the simulated drives read them: upper case only, as real drives send them.
#pragma once

#include <cstdint>
#include <string_view>

namespace wiresim {

inline int UpperHexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The whole text as one number; false when it is empty or a character is not an upper-case hex digit.
inline bool ParseUpperHex(std::string_view text, uint32_t& value) {
    value = 0;
    for (char c : text) {
        const int digit = UpperHexValue(c);
        if (digit < 0)
            return false;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return !text.empty();
}

} // namespace wiresim

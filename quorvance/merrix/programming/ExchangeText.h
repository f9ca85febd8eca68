// Small text steps the file objects' exchange-file blocks and names share.
#pragma once

#include <cctype>
#include <cstdint>
#include <string>

namespace exchangetext {

// Base name and extension, split at the last dot.
inline void SplitName(const std::string& name, std::string& base, std::string& extension) {
    const size_t dot = name.rfind('.');
    base = name.substr(0, dot);
    extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

inline int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// One byte of one or two characters: blanks in front, then at least one hexadecimal digit.
inline bool ParseHexByte(const std::string& text, uint8_t& byte) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i == text.size())
        return false;
    int value = 0;
    for (; i < text.size(); ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0)
            return false;
        value = value * 16 + digit;
    }
    byte = static_cast<uint8_t>(value);
    return true;
}

} // namespace exchangetext

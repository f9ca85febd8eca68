// Merrix firmware files as the tests write them: extended-hex records and the "VERSION" trailer.
#pragma once

#include "platform/core/HexDigit.h"
#include "platform/core/Text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace merrixfile {

// One record line: "%", length, type, checksum, address length "8", the address and the words.
inline std::string Record(char type, uint32_t address, const std::vector<uint32_t>& words) {
    std::string body = platform::core::Format("%02X%c00%c%08X", static_cast<unsigned>(14 + 8 * words.size()),
                                              type, '8', address);
    for (uint32_t word : words)
        body += platform::core::Format("%08X", word);
    unsigned sum = 0;
    for (size_t i = 0; i < body.size(); ++i)
        if (i != 3 && i != 4)
            sum += static_cast<unsigned>(platform::core::HexDigitValue(body[i]));
    const std::string checksum = platform::core::Format("%02X", sum & 0xFF);
    body[3] = checksum[0];
    body[4] = checksum[1];
    return "%" + body;
}

inline std::string Data(uint32_t address, const std::vector<uint32_t>& words) {
    return Record('6', address, words);
}

inline std::string End() {
    return Record('8', 0, {});
}

// The lines, each with its line break, then the trailer line.
inline std::string File(const std::vector<std::string>& lines,
                        const std::string& trailer = "VERSION MAIN 10A01") {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    if (!trailer.empty())
        text += trailer + "\n";
    return text;
}

} // namespace merrixfile

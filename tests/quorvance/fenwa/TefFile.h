// Encoder images for the ".tef" programming tests of both STX families.
#pragma once

#include <cstdint>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

namespace teffile {

using Bytes = std::vector<uint8_t>;

// An encoder image of the size asked for; its byte 79 (when there is one) the checksum of 0 to 78.
inline Bytes TefBytes(size_t size = 80) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    bytes[5] = 0x3F;
    if (size >= 80)
        bytes[79] = static_cast<uint8_t>(std::accumulate(bytes.begin(), bytes.begin() + 79, 0u));
    return bytes;
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace teffile

#pragma once

#include "kitbase/model/ZRError.h"

#include <cstdint>
#include <string>
#include <vector>

// Reads the fields of a drive's object-service reply in order, never past its last byte: a field
// the reply is too short for is bad data. Also writes request fields the same way round.
class PyrraReply {
public:
    using Bytes = std::vector<uint8_t>;
    static constexpr const char* kBadData = "Drive returned bad data";

    explicit PyrraReply(const Bytes& bytes) : m_Bytes(bytes) {}

    uint8_t Byte() {
        Need(1);
        return m_Bytes[m_At++];
    }
    // Four bytes, least significant first.
    int32_t Long() {
        Need(4);
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t{m_Bytes[m_At++]} << (8 * i);
        return static_cast<int32_t>(value);
    }
    // A text and its zero byte; a text without one is bad data.
    std::string Text() {
        for (size_t end = m_At; end < m_Bytes.size(); ++end) {
            if (m_Bytes[end] == 0) {
                std::string text(m_Bytes.begin() + static_cast<std::ptrdiff_t>(m_At),
                                 m_Bytes.begin() + static_cast<std::ptrdiff_t>(end));
                m_At = end + 1;
                return text;
            }
        }
        throw ZRError(0, kBadData);
    }
    size_t Left() const { return m_Bytes.size() - m_At; }

    static void PutLong(Bytes& out, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    static void PutText(Bytes& out, const std::string& text) {
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
    }

private:
    void Need(size_t count) const {
        if (Left() < count)
            throw ZRError(0, kBadData);
    }

    const Bytes& m_Bytes;
    size_t m_At = 0;
};

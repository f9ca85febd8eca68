// The arrays of a simulated Merrix drive (class 24, the programs' global variables): allocate (128)
// takes the element type (1 integer, 2 float) and the count (one byte, or 255 and 32 bits) and
// sets the array's "Type" (128) and "Size" (129); read element (130) and write element (131) take
// the index (one byte, or 255 and 32 bits) and the type, and a write its four value bytes. An index
// past the array is refused "Invalid Index", another type or a count of 0 "Invalid Argument", and an
// array that was never allocated has no elements. Deleting the array forgets its elements.
#pragma once

#include "tests/support/wire/MerrixSimPlay.h"

#include <map>
#include <mutex>
#include <utility>

namespace wiresim {

class MerrixArraysPlay : public MerrixSimPlay {
public:
    std::optional<Bytes> Take(uint8_t node, MerrixSimValues& drive, const Bytes& request) override;

    // An element's four bytes as the drive holds them; empty for no such element.
    Bytes Element(uint8_t node, uint8_t instance, uint32_t index) const;
    // Changes an element as a running program does; false for no such element.
    bool SetElement(uint8_t node, uint8_t instance, uint32_t index, Bytes value);
    // The element type and count of an allocated array; {0, 0} for none.
    std::pair<uint8_t, uint32_t> Array(uint8_t node, uint8_t instance) const;
    // Element reads and writes taken since the start.
    int Reads() const;
    int Writes() const;

private:
    struct Held {
        uint8_t type = 0;
        std::vector<Bytes> elements;
    };
    std::optional<Bytes> Allocate(uint8_t node, MerrixSimValues& drive, uint8_t instance, const Bytes& data);
    std::optional<Bytes> Access(uint8_t node, uint8_t instance, uint8_t service, const Bytes& data);

    mutable std::mutex m_mutex;
    std::map<std::pair<uint8_t, uint8_t>, Held> m_arrays; // by node and instance
    int m_reads = 0;
    int m_writes = 0;
};

} // namespace wiresim

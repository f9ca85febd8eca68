/*
 * Plays the array services of a simulated drive by keeping each array's elements under its node
 * and instance. Take splits a request into class, service, instance and data, answers allocation
 * and element access itself, and returns nullopt to leave the rest to the drive's own objects.
 * Allocate creates the entry that Access then reads and writes. The remaining methods let a test
 * look at or change the same elements under the same mutex.
 */
#include "tests/support/wire/MerrixArraysPlay.h"

#include "quorvance/merrix/MerrixIds.h"

namespace wiresim {

namespace {

constexpr uint8_t kArraysClass = static_cast<uint8_t>(merrix::kVariableType);
constexpr uint8_t kArraysDelete = 2;
constexpr uint8_t kArraysAllocate = static_cast<uint8_t>(merrix::variable::svc::kAllocate);
constexpr uint8_t kArraysRead = static_cast<uint8_t>(merrix::variable::svc::kReadElement);
constexpr uint8_t kArraysWrite = static_cast<uint8_t>(merrix::variable::svc::kWriteElement);
constexpr uint8_t kArraysLongMark = 255;
constexpr int32_t kArraysInvalidArgument = 10;
constexpr int32_t kArraysInvalidIndex = 47;
// What a drive has room for.
constexpr uint32_t kArraysMaxElements = 16384;

// Lowest byte first: 2C 01 00 00 gives 300. The caller makes sure that four bytes follow the
// position.
uint32_t ArrayLongAt(const Bytes& data, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= uint32_t{data[at + i]} << (8 * i);
    return value;
}

// A count or an index: one byte, or 255 and 32 bits. False when the data is too short.
bool ArrayNumber(const Bytes& data, size_t& at, uint32_t& value) {
    if (at >= data.size())
        return false;
    if (data[at] != kArraysLongMark) {
        value = data[at++];
        return true;
    }
    // The mark and its four bytes must all be there. Since 255 is the mark, it cannot be sent as
    // one byte: 254 is FE, but 255 is FF FF 00 00 00. The position moves on only when a number was
    // read.
    if (at + 5 > data.size())
        return false;
    value = ArrayLongAt(data, at + 1);
    at += 5;
    return true;
}

} // namespace

std::optional<Bytes> MerrixArraysPlay::Take(uint8_t node, MerrixSimValues& drive, const Bytes& request) {
    if (request.size() < 3 || request[0] != kArraysClass)
        return std::nullopt;
    const uint8_t service = request[1];
    const uint8_t instance = request[2];
    const Bytes data(request.begin() + 3, request.end());
    // Held through Allocate and Access, which rely on it and must not lock again: the mutex is not
    // recursive.
    std::lock_guard lock(m_mutex);
    if (service == kArraysDelete) {
        // The drive's own objects delete the array object itself.
        m_arrays.erase({node, instance});
        return std::nullopt;
    }
    if (service == kArraysAllocate)
        return Allocate(node, drive, instance, data);
    if (service == kArraysRead || service == kArraysWrite)
        return Access(node, instance, service, data);
    return std::nullopt;
}

std::optional<Bytes> MerrixArraysPlay::Allocate(uint8_t node, MerrixSimValues& drive, uint8_t instance,
                                                const Bytes& data) {
    // The array object itself belongs to the drive, so it must exist there before it can be given
    // elements.
    if (!drive.Instances(kArraysClass).count(instance))
        return MerrixSimFailure(2); // no such instance
    // The count starts after the type byte. The checks below depend on their order: the data is
    // known not to be empty before its type is read, and the count is read before it is compared.
    // A count of 16384 is accepted, 16385 refused.
    size_t at = 1;
    uint32_t count = 0;
    if (data.empty() || (data[0] != merrix::variable::kLongType && data[0] != merrix::variable::kFloatType) ||
        !ArrayNumber(data, at, count) || count == 0 || count > kArraysMaxElements)
        return MerrixSimFailure(kArraysInvalidArgument);
    // Reached only once the request is accepted, so a refused allocation leaves an earlier array
    // as it was. An accepted one replaces it, and every element starts as four zero bytes.
    Held& held = m_arrays[{node, instance}];
    held.type = data[0];
    held.elements.assign(count, Bytes(4, 0));
    // Type and size are also put in the drive's attributes, so that they agree with the elements
    // held here.
    drive.SetLong(kArraysClass, instance, static_cast<uint8_t>(merrix::variable::kType), held.type);
    drive.SetLong(kArraysClass, instance, static_cast<uint8_t>(merrix::variable::kSize), count);
    return MerrixSimSuccess();
}

std::optional<Bytes> MerrixArraysPlay::Access(uint8_t node, uint8_t instance, uint8_t service,
                                              const Bytes& data) {
    const auto it = m_arrays.find({node, instance});
    size_t at = 0;
    uint32_t index = 0;
    // After the index there must be at least the type byte. A read of element 5 as type 1 has the
    // data 05 01, and a write adds four value bytes.
    if (!ArrayNumber(data, at, index) || at >= data.size())
        return MerrixSimFailure(kArraysInvalidArgument);
    const uint8_t type = data[at++];
    // The index is judged before the type, because without an array there is no type to compare
    // with.
    if (it == m_arrays.end() || index >= it->second.elements.size())
        return MerrixSimFailure(kArraysInvalidIndex);
    if (type != it->second.type)
        return MerrixSimFailure(kArraysInvalidArgument);
    Bytes& element = it->second.elements[index];
    if (service == kArraysRead) {
        // Counted after the checks, so refused requests do not show in Reads; Writes likewise.
        ++m_reads;
        return MerrixSimSuccess(element);
    }
    // A write needs exactly four bytes after the type: with a one-byte index the position is 2 and
    // the data must be 6 long. This keeps every element at four bytes.
    if (at + 4 != data.size())
        return MerrixSimFailure(kArraysInvalidArgument);
    ++m_writes;
    element.assign(data.begin() + static_cast<long>(at), data.end());
    return MerrixSimSuccess();
}

Bytes MerrixArraysPlay::Element(uint8_t node, uint8_t instance, uint32_t index) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_arrays.find({node, instance});
    if (it == m_arrays.end() || index >= it->second.elements.size())
        return {};
    // A copy, so it stays valid after the lock is released. A held element has four bytes, so an
    // empty result can only mean that there is none.
    return it->second.elements[index];
}

bool MerrixArraysPlay::SetElement(uint8_t node, uint8_t instance, uint32_t index, Bytes value) {
    std::lock_guard lock(m_mutex);
    const auto it = m_arrays.find({node, instance});
    // The length check keeps the four-byte rule that Access also keeps. A change made here is not
    // counted in Writes.
    if (it == m_arrays.end() || index >= it->second.elements.size() || value.size() != 4)
        return false;
    it->second.elements[index] = std::move(value);
    return true;
}

std::pair<uint8_t, uint32_t> MerrixArraysPlay::Array(uint8_t node, uint8_t instance) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_arrays.find({node, instance});
    if (it == m_arrays.end())
        return {0, 0};
    return {it->second.type, static_cast<uint32_t>(it->second.elements.size())};
}

int MerrixArraysPlay::Reads() const {
    std::lock_guard lock(m_mutex);
    return m_reads;
}

int MerrixArraysPlay::Writes() const {
    std::lock_guard lock(m_mutex);
    return m_writes;
}

} // namespace wiresim

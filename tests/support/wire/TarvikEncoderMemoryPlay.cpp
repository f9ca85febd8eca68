/*
 * Keeps each node's encoder state beside the drive's parameter values. Take stores the byte of an
 * accepted memory write and counts a start-up down on reads of the operating mode; returning
 * nothing leaves the answer to the table. After marks the memory areas as set up, which a write
 * depends on, and starts or drops a start-up with the enable state. One mutex guards what these
 * share with the accessors.
 */
#include "tests/support/wire/TarvikEncoderMemoryPlay.h"
#include "tests/support/wire/TarvikParameters.h"

#include "tests/support/wire/TarvikDriveSim.h"

#include <cstdlib>

namespace wiresim {

using namespace tarvikparam;

namespace {

constexpr int kWriteMemory = 389;
constexpr int kMemoryState = 391;
constexpr int kConfigureMemory = 393;
constexpr int kCommutationOffset = 396;
constexpr uint32_t kStartupMode = 36;
constexpr uint32_t kVelocityPanelMode = 16;
constexpr uint32_t kVelocityPanelHost = 1;
constexpr uint32_t kDataArea = 0x81; // in use, data

} // namespace

std::optional<NoxelAnswer> TarvikEncoderMemoryPlay::Take(uint8_t node, TarvikSimValues& drive, int parameter,
                                                         int function, const std::string& rest) {
    std::lock_guard lock(m_mutex);
    Encoder& encoder = m_encoders[node];
    // Counted before any check, so refused requests are included.
    ++encoder.requests;
    if (parameter == kWriteMemory && function == 1) {
        // Address (4 hex digits), block (2) and the byte (2).
        char* end = nullptr;
        const unsigned long fields = rest.size() == 8 ? std::strtoul(rest.c_str(), &end, 16) : 0;
        if (rest.size() != 8 || !end || *end)
            return TarvikRefusal(TarvikDriveSim::kInvalidData);
        // The text 00050241 gives address 5, block 2 and byte 0x41, which is stored at index 2 *
        // 32 + 5 = 69.
        const unsigned address = fields >> 16, block = (fields >> 8) & 0xFF;
        if (address >= 32 || block >= 4)
            return TarvikRefusal(TarvikDriveSim::kInvalidIndex);
        // An encoder whose memory areas are not set up takes nothing.
        if (drive.Get(kMemoryState, static_cast<int>(block)) != kDataArea)
            return TarvikRefusal(TarvikDriveSim::kInvalidState);
        encoder.memory[block * 32 + address] = static_cast<uint8_t>(fields & 0xFF);
        ++encoder.writes;
        return std::nullopt; // the table records the service
    }
    if (parameter == kOperatingMode && function == 0 && encoder.inStartup) {
        // With 3 reads set, the third brings the count to 0 and changes the mode before the table
        // answers, so that read already sees the end. A count of -1 fails the first test and never
        // runs out.
        if (encoder.startupLeft > 0 && --encoder.startupLeft == 0) {
            encoder.inStartup = false;
            drive.Set(kCommutationOffset, 0, m_measured);
            drive.Set(kOperatingMode, 0, kVelocityPanelMode);
        }
    }
    return std::nullopt;
}

void TarvikEncoderMemoryPlay::After(uint8_t node, TarvikSimValues& drive, int parameter, int, const std::string&) {
    std::lock_guard lock(m_mutex);
    Encoder& encoder = m_encoders[node];
    if (parameter == kConfigureMemory) {
        for (int i = 0; i < 4; ++i)
            drive.Set(kMemoryState, i, kDataArea);
        drive.Set(kMemoryState, 4, 0);
    } else if (parameter == kEnableState) {
        // Enabling again while a start-up runs begins the count afresh; disabling drops it with no
        // offset stored.
        if (drive.IsEnabled() && drive.Get(kHostControlMode) == kVelocityPanelHost)
            StartStartup(encoder, drive);
        else if (!drive.IsEnabled() && encoder.inStartup)
            encoder.inStartup = false;
    }
}

// Called with m_mutex held, so it must not lock it again: std::mutex is not recursive.
void TarvikEncoderMemoryPlay::StartStartup(Encoder& encoder, TarvikSimValues& drive) {
    encoder.inStartup = true;
    encoder.startupLeft = m_startupReads;
    drive.Set(kOperatingMode, 0, kStartupMode);
}

void TarvikEncoderMemoryPlay::Reset(uint8_t node) {
    std::lock_guard lock(m_mutex);
    // The start-up settings are shared by all nodes and survive this.
    m_encoders[node] = Encoder();
}

void TarvikEncoderMemoryPlay::SetStartup(uint32_t measuredOffset, int reads) {
    std::lock_guard lock(m_mutex);
    // The offset is read when a start-up ends but the read count when it begins, so a call in
    // between changes just the offset of the one running.
    m_measured = measuredOffset;
    m_startupReads = reads;
}

TarvikEncoderMemoryPlay::Memory TarvikEncoderMemoryPlay::Contents(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    auto found = m_encoders.find(node);
    return found == m_encoders.end() ? Memory{} : found->second.memory;
}

int TarvikEncoderMemoryPlay::MemoryWrites(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    auto found = m_encoders.find(node);
    return found == m_encoders.end() ? 0 : found->second.writes;
}

int TarvikEncoderMemoryPlay::Requests(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    auto found = m_encoders.find(node);
    return found == m_encoders.end() ? 0 : found->second.requests;
}

} // namespace wiresim

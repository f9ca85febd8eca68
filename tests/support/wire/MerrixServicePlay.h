// The simulated Merrix drive's service information: once the flash holds a service-information
// block (layout version 3 at word 0x2000), the drive reports that block's identity, model and
// calibration in place of its stored values, as a drive does after the restart that follows a
// rewrite. Every converter channel (analog inputs 1 to 8) exists. The sequencer frames' service
// clears a frame's peak load to its present load, and the drive's "reset service clock" command
// clears the clock.
#pragma once

#include "tests/support/wire/MerrixSimPlay.h"

#include <map>
#include <mutex>

namespace wiresim {

class MerrixServicePlay : public MerrixSimPlay {
public:
    std::optional<Bytes> Take(uint8_t node, MerrixSimValues& drive, const Bytes& request) override;

    // Peak-load resets taken on the node, frame by frame (frames 1 to 4).
    std::map<uint8_t, int> PeakResets(uint8_t node) const;

private:
    // The block's value of the attribute, when the flash holds a block and the attribute is in it.
    static std::optional<Bytes> FromBlock(const std::map<uint32_t, uint32_t>& flash, uint8_t cls,
                                          uint8_t instance, uint8_t attribute);

    mutable std::mutex m_mutex;
    std::map<uint8_t, bool> m_Started;
    std::map<uint8_t, std::map<uint8_t, int>> m_PeakResets;
};

} // namespace wiresim

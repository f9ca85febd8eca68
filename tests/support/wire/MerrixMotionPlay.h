// Jog, move and gearing of simulated Merrix drives. The jog runs forward or in reverse until stopped
// or aborted; the move applies a profile (refused "Invalid Argument" without a positive velocity and
// ramps) and, once started, profiles for kMoveReads reads of its state or position before it is idle
// at the target; gearing follows at the ratio, seeking for one read of its state when slewing. One
// motion at a time: starting one while another runs is refused "Invalid State". Each read of a
// current position while moving steps it on, so a window that polls sees the motor move.
#pragma once

#include "tests/support/wire/MerrixSimPlay.h"

#include <map>
#include <mutex>
#include <vector>

namespace wiresim {

class MerrixMotionPlay : public MerrixSimPlay {
public:
    static constexpr int kMoveReads = 3;

    std::optional<Bytes> Take(uint8_t node, MerrixSimValues& drive, const Bytes& request) override;

    // The jog, move and gear services taken, as [class, service, instance], in order.
    std::vector<Bytes> Requests(uint8_t node) const;
    // What moves the motor now.
    bool Jogging(uint8_t node) const;
    bool Profiling(uint8_t node) const;
    bool Geared(uint8_t node) const;
    // Whether any of the three moves the motor.
    bool Moving(uint8_t node) const { return Jogging(node) || Profiling(node) || Geared(node); }

private:
    struct Node {
        std::vector<Bytes> requests;
        int jog = 0; // 1 forward, -1 reverse
        bool applied = false;
        int moveReads = 0; // left while profiling
        int32_t target = 0;
        bool geared = false;
        bool seeking = false;
    };

    std::optional<Bytes> Service(Node& n, MerrixSimValues& drive, const Bytes& request);
    std::optional<Bytes> Read(Node& n, MerrixSimValues& drive, const Bytes& request);

    mutable std::mutex m_mutex;
    std::map<uint8_t, Node> m_nodes;
};

} // namespace wiresim

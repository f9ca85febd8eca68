// The digital and analog I/O, encoders and faults of simulated Merrix drives. An output's on and off
// services switch its state and the drive's output word (Control attribute 177, bits 0-7); a write of
// that word switches the eight outputs; Clear Faults clears the fault words and the drive's fault.
// An analog input's "Output" reads its input voltage times its scale plus its offset, an analog
// output in manual mode its manual value the same way; an encoder set turning advances its count at
// each read. The helpers below change a drive as wiring, a turning shaft or a fault would; they lock
// the simulator and so are never called from inside a play.
#pragma once

#include "tests/support/wire/MerrixSimPlay.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace wiresim {

class MerrixDriveSim;

class MerrixIoPlay final : public MerrixSimPlay {
public:
    explicit MerrixIoPlay(MerrixDriveSim& sim);

    // Input 1 to 16 of the node on or off.
    void SetInput(uint8_t node, int input, bool on);
    // Whether output 1 to 8 of the node is on.
    bool Output(uint8_t node, int output) const;
    // The voltage at analog input 1 or 2 of the node.
    void SetAnalogInput(uint8_t node, int input, float volts);
    // Encoder 1 (motor) or 2 (master) of the node moves by this many counts at each read of its count.
    void SetEncoderTurning(uint8_t node, int encoder, int32_t countsPerRead);
    // Fault 1 to 64 strikes: its flag (fault words 151 and 153), the drive's fault (132), the fault
    // count (152), and a log entry at the front at the time given (seconds in service).
    void Raise(uint8_t node, uint32_t fault, int32_t seconds);

    std::optional<Bytes> Take(uint8_t node, MerrixSimValues& values, const Bytes& request) override;

private:
    MerrixDriveSim& m_sim;
    mutable std::mutex m_mutex;
    std::map<std::pair<uint8_t, uint8_t>, int32_t> m_turning; // (node, encoder instance)
    std::map<uint8_t, std::vector<std::pair<int32_t, uint32_t>>> m_log;
};

} // namespace wiresim

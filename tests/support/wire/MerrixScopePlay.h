// The simulated Merrix drive's oscilloscope: an arm (from idle) or an arm again starts a capture
// whose trigger-status reads play out (awaiting the trigger, collecting, then displaying data with
// the samples held); a stop returns it to idle. The upload service answers blocks of the held
// capture: each channel a known waveform (Sample), four blocks of 32 samples.
#pragma once

#include "tests/support/wire/MerrixSimPlay.h"

#include <map>
#include <mutex>

namespace wiresim {

class MerrixScopePlay : public MerrixSimPlay {
public:
    static constexpr int kSamples = 128;
    static constexpr int kBlockSamples = 32;
    // The sweep a drive starts with: 0.125 ms a sample, 32 samples a division.
    static constexpr float kSamplePeriod = 0.125f;
    static constexpr uint32_t kSamplesPerDivision = 32;

    std::optional<Bytes> Take(uint8_t node, MerrixSimValues& drive, const Bytes& request) override;

    // Status reads an armed capture spends awaiting its trigger, and then collecting (at least 1).
    void SetPollsPerState(int polls);
    // Samples each upload block answers from now on (its count byte says so); kBlockSamples: whole.
    void SetBlockSamples(int samples);
    // Arms (first and again), stops, completed captures, upload blocks and trigger-status reads
    // answered on the node.
    int Arms(uint8_t node) const;
    int Stops(uint8_t node) const;
    int Captures(uint8_t node) const;
    int Blocks(uint8_t node) const;
    int StatusReads(uint8_t node) const;
    // Sample i of a channel (0 to 3), in the signal's units: A a sine of amplitude 1000, B a ramp
    // through zero, C a square wave of ±250, D a triangle between 0 and 400.
    static float Sample(int channel, int i);

private:
    enum Status : uint32_t { kIdle = 0, kAwaiting = 1, kCollecting = 2, kDisplaying = 3 };
    struct Scope {
        bool started = false; // the sweep defaults were set
        uint32_t status = kIdle;
        int pollsLeft = 0;
        int arms = 0;
        int stops = 0;
        int captures = 0;
        int blocks = 0;
        int statusReads = 0;
    };

    mutable std::mutex m_mutex;
    int m_PollsPerState = 1;
    int m_BlockSamples = kBlockSamples;
    std::map<uint8_t, Scope> m_Scopes;
};

} // namespace wiresim

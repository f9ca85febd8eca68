/*
 * Plays a capture by counting status reads rather than time. Take sets the sweep defaults on a
 * node's first scope request, then answers trigger-status reads, arms, stops and uploads; other
 * requests go to the drive's own objects. An arm starts the count, each status read uses it up,
 * and an upload computes its values with Sample, so no samples are stored. The setters and
 * counters share m_mutex with Take.
 */
#include "tests/support/wire/MerrixScopePlay.h"

#include "quorvance/merrix/MerrixIds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace wiresim {

namespace scopeplay {

using namespace merrix;

constexpr uint8_t kGet = 3;
constexpr uint8_t kScope = static_cast<uint8_t>(kScopeType);

void PutLong(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t LongAt(const Bytes& in, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4 && at + i < in.size(); ++i)
        value |= uint32_t{in[at + i]} << (8 * i);
    return value;
}

} // namespace scopeplay

// Sine and triangle repeat every 64 samples, the square wave every 32: sample 16 is 1000, -480,
// -250 and 200 on channels 0 to 3.
float MerrixScopePlay::Sample(int channel, int i) {
    switch (channel) {
    case 0:
        return static_cast<float>(1000.0 * std::sin(2.0 * std::numbers::pi * i / 64.0));
    case 1:
        return static_cast<float>(10 * (i - kSamples / 2));
    case 2:
        return (i / 16) % 2 == 0 ? 250.0f : -250.0f;
    default:
        return static_cast<float>(i % 64 < 32 ? (i % 32) * 12.5 : 400 - (i % 32) * 12.5);
    }
}

std::optional<Bytes> MerrixScopePlay::Take(uint8_t node, MerrixSimValues& drive, const Bytes& request) {
    using namespace scopeplay;
    if (request.size() < 3 || request[0] != kScope)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    Scope& scope = m_Scopes[node];
    if (!scope.started) {
        scope.started = true;
        // Zero counts as not set, so a sweep stored before the first scope request is kept.
        if (drive.Long(kScope, 1, scope::kSamplePeriod) == 0)
            drive.SetLong(kScope, 1, scope::kSamplePeriod, std::bit_cast<uint32_t>(kSamplePeriod));
        if (drive.Long(kScope, 1, scope::kSamplesPerDivision) == 0)
            drive.SetLong(kScope, 1, scope::kSamplesPerDivision, kSamplesPerDivision);
    }
    const uint8_t service = request[1];
    if (service == kGet && request.size() >= 4 && request[3] == scope::kTriggerStatus) {
        // Encoded before the state moves on, so a read answers what held before it: with one poll
        // per state, the reads after an arm give 1, 2, 3.
        Bytes status;
        PutLong(status, scope.status);
        ++scope.statusReads;
        // Each read moves an armed capture on.
        if ((scope.status == kAwaiting || scope.status == kCollecting) && --scope.pollsLeft <= 0) {
            // The status values follow each other in order, so adding one goes from awaiting to
            // collecting to displaying, where the count ends.
            ++scope.status;
            scope.pollsLeft = m_PollsPerState;
            if (scope.status == kDisplaying)
                ++scope.captures;
        }
        return MerrixSimSuccess(status);
    }
    if (service == scope::kArm || service == scope::kRearm) {
        ++scope.arms;
        // Also starts a capture under way over again.
        scope.status = kAwaiting;
        scope.pollsLeft = m_PollsPerState;
        return MerrixSimSuccess();
    }
    if (service == scope::kStop) {
        ++scope.stops;
        scope.status = kIdle;
        return MerrixSimSuccess();
    }
    if (service == scope::kUpload) {
        // [channel, first sample (4 bytes), count]
        if (request.size() != 9 || request[3] > 3)
            return MerrixSimFailure(10);
        const int channel = request[3];
        const auto first = static_cast<int>(LongAt(request, 4));
        // The count asked for, the block size and the samples left all limit a block. From sample
        // 120 a request for 32 gets 8; from 128 it gets a lone zero count byte. The inner max
        // keeps clamp's upper bound from falling below its lower one, which clamp does not allow.
        const int count =
            std::clamp(std::min<int>(request[8], m_BlockSamples), 0, std::max(kSamples - first, 0));
        ++scope.blocks;
        Bytes block{static_cast<uint8_t>(count)};
        for (int j = 0; j < count; ++j)
            PutLong(block, std::bit_cast<uint32_t>(Sample(channel, first + j)));
        return MerrixSimSuccess(block);
    }
    return std::nullopt;
}

void MerrixScopePlay::SetPollsPerState(int polls) {
    std::lock_guard lock(m_mutex);
    // A state already running keeps its count; the new one applies from the next arm or change of
    // state.
    m_PollsPerState = std::max(polls, 1);
}

void MerrixScopePlay::SetBlockSamples(int samples) {
    std::lock_guard lock(m_mutex);
    m_BlockSamples = std::clamp(samples, 0, kBlockSamples);
}

int MerrixScopePlay::Arms(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_Scopes.find(node);
    return it == m_Scopes.end() ? 0 : it->second.arms;
}

int MerrixScopePlay::Stops(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_Scopes.find(node);
    return it == m_Scopes.end() ? 0 : it->second.stops;
}

int MerrixScopePlay::Captures(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_Scopes.find(node);
    return it == m_Scopes.end() ? 0 : it->second.captures;
}

int MerrixScopePlay::Blocks(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_Scopes.find(node);
    return it == m_Scopes.end() ? 0 : it->second.blocks;
}

int MerrixScopePlay::StatusReads(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_Scopes.find(node);
    return it == m_Scopes.end() ? 0 : it->second.statusReads;
}

} // namespace wiresim

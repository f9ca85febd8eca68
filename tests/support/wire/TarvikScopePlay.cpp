/*
 * Plays a scope capture as a countdown of status reads. After starts it once an arm command was
 * taken, and Take counts one poll down with each trigger-status read, storing the status for the
 * table to answer. Samples are not kept: a data read computes them from the number of completed
 * captures, so repeated reads of one capture agree.
 */
#include "tests/support/wire/TarvikScopePlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wiresim {

namespace {

constexpr int kArmTrigger = 164;
constexpr int kTriggerStatus = 165;
constexpr int kData16 = 166;
constexpr int kData32 = 265;
constexpr int kBlocks = 8;
constexpr int kPerBlock = TarvikScopePlay::kSamples / kBlocks;
constexpr int kRefusedIndex = 7;
enum Status : uint32_t { kAwaiting = 0, kCollecting = 1, kIdle = 2 };

} // namespace

int32_t TarvikScopePlay::Sample(int capture, int channel, int i, bool is16Bit) {
    if (capture <= 0)
        return 0;
    // Each capture starts 4 samples later. The ramp wraps at 128, so in capture 2 sample 124 of
    // channel 0 is back at -400000.
    const int shifted = i + 4 * (capture - 1);
    if (is16Bit) {
        // One period is 64 samples and each channel leads the one before by a quarter of it: in
        // capture 1, sample 0 is 0 on channel 0 and 12000 on channel 1.
        const double phase = 2.0 * M_PI * shifted / 64.0 + channel * M_PI / 2.0;
        return static_cast<int32_t>(std::lround(12000.0 * std::sin(phase)));
    }
    // From well below zero to well above it, so that both signs travel the line.
    return -400000 + (shifted % kSamples) * 6250 + channel * 1000;
}

std::optional<NoxelAnswer> TarvikScopePlay::Take(uint8_t node, TarvikSimValues& drive, int parameter,
                                                 int function, const std::string& rest) {
    if (function != 0)
        return std::nullopt;
    Scope& scope = m_Scopes[node];
    if (parameter == kTriggerStatus) {
        ++scope.statusReads;
        // With the default of 2 polls, the first read leaves 1 and reports collecting, the second
        // leaves 0, reports idle and counts the capture. Further reads change nothing until the
        // next arm.
        if (scope.pollsLeft > 0) {
            --scope.pollsLeft;
            if (scope.pollsLeft == 0)
                ++scope.captures;
            const uint32_t status =
                scope.pollsLeft == 0 ? kIdle : (scope.pollsLeft == 1 ? kCollecting : kAwaiting);
            drive.Set(kTriggerStatus, 0, status);
        }
        return std::nullopt; // the table answers the status just set
    }
    if (parameter != kData16 && parameter != kData32)
        return std::nullopt;
    unsigned index = 0;
    // The index is exactly two hex digits, 00 to 1F: eight blocks for each of four channels.
    if (rest.size() != 2 || std::sscanf(rest.c_str(), "%2X", &index) != 1 || index >= 4 * kBlocks)
        return TarvikRefusal(kRefusedIndex);
    const bool is16Bit = parameter == kData16;
    const int channel = static_cast<int>(index) / kBlocks;
    // Index 0B is 11, which is channel 1, block 3, and so samples 48 to 63.
    const int first = static_cast<int>(index) % kBlocks * kPerBlock;
    std::string data;
    for (int j = 0; j < kPerBlock; ++j) {
        const auto raw = static_cast<uint32_t>(Sample(scope.captures, channel, first + j, is16Bit));
        // The mask drops the sign extension, so that a negative 16-bit sample fits its four
        // digits: -12000 goes out as D120.
        data += TarvikHex(is16Bit ? raw & 0xFFFF : raw, is16Bit ? 4 : 8);
    }
    return NoxelAnswer{data, false, false};
}

void TarvikScopePlay::After(uint8_t node, TarvikSimValues& drive, int parameter, int function,
                            const std::string&) {
    if (parameter != kArmTrigger || function != 1)
        return;
    // Arming again during a capture restarts the countdown, and the unfinished capture is not
    // counted.
    m_Scopes[node].pollsLeft = m_PollsPerCapture;
    ++m_Scopes[node].arms;
    drive.Set(kTriggerStatus, 0, kAwaiting);
}

void TarvikScopePlay::Reset(uint8_t node) {
    m_Scopes.erase(node);
}

void TarvikScopePlay::SetPollsPerCapture(int polls) {
    // A count of 0 means not armed, so an arm with 0 polls would never complete a capture.
    m_PollsPerCapture = std::max(polls, 1);
}

int TarvikScopePlay::Captures(uint8_t node) const {
    auto found = m_Scopes.find(node);
    return found == m_Scopes.end() ? 0 : found->second.captures;
}

int TarvikScopePlay::StatusReads(uint8_t node) const {
    auto found = m_Scopes.find(node);
    return found == m_Scopes.end() ? 0 : found->second.statusReads;
}

int TarvikScopePlay::Arms(uint8_t node) const {
    auto found = m_Scopes.find(node);
    return found == m_Scopes.end() ? 0 : found->second.arms;
}

} // namespace wiresim

/*
 * Plays an autotune run out over reads of the status parameter instead of over time. After starts
 * a run once the table has accepted the service, Take counts the status reads down, and End writes
 * the outcome into the drive's values, where the table finds it. Runs are kept per node, while the
 * run length, the gains and the planned failure are shared by all nodes.
 */
#include "tests/support/wire/TarvikAutotunePlay.h"
#include "tests/support/wire/TarvikParameters.h"

namespace wiresim {

using namespace tarvikparam;

namespace {
constexpr int kP = 31, kI = 32, kD = 33;
constexpr uint32_t kAutotuningMode = 19;
} // namespace

void TarvikAutotunePlay::SetRunReads(int reads) {
    std::lock_guard lock(m_mutex);
    m_runReads = reads < 1 ? 1 : reads;
}

void TarvikAutotunePlay::FailNextRun() {
    std::lock_guard lock(m_mutex);
    m_failNext = true;
}

void TarvikAutotunePlay::SetGains(const Gains& gains) {
    std::lock_guard lock(m_mutex);
    m_gains = gains;
}

bool TarvikAutotunePlay::IsRunning(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    auto run = m_runs.find(node);
    return run != m_runs.end() && run->second.readsLeft > 0;
}

int TarvikAutotunePlay::Runs(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    auto run = m_runs.find(node);
    return run == m_runs.end() ? 0 : run->second.runs;
}

std::optional<NoxelAnswer> TarvikAutotunePlay::Take(uint8_t node, TarvikSimValues& drive, int parameter,
                                                    int function, const std::string&) {
    if (parameter != kAutotuneStatus || function != 0)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    Run& run = m_runs[node];
    // With a run length of 3, the first two reads still see 0; the third ends the run before the
    // table answers, so that same read already returns the result bit.
    if (run.readsLeft > 0 && --run.readsLeft == 0) {
        End(drive, run, m_failNext);
        m_failNext = false;
    }
    return std::nullopt; // the table reads out what the run left
}

void TarvikAutotunePlay::After(uint8_t node, TarvikSimValues& drive, int parameter, int function,
                               const std::string& rest) {
    if (function != 1)
        return;
    std::lock_guard lock(m_mutex);
    Run& run = m_runs[node];
    if (parameter == kAutotune) {
        // The table let it through, so the drive is enabled.
        run.readsLeft = m_runReads;
        ++run.runs;
        // Saved before the mode is overwritten, because End puts it back.
        run.modeBefore = drive.Get(kOperatingMode, 0);
        drive.Set(kOperatingMode, 0, kAutotuningMode);
        drive.Set(kAutotuneStatus, 0, 0);
    } else if (parameter == kEnableState && rest == "00" && run.readsLeft > 0) {
        // Disabled in the middle of the run.
        run.readsLeft = 0;
        End(drive, run, true);
    }
}

void TarvikAutotunePlay::Reset(uint8_t node) {
    std::lock_guard lock(m_mutex);
    m_runs.erase(node);
}

// Called with m_mutex held. It changes the drive directly, so disabling here does not come back
// through After, which would lock m_mutex again.
void TarvikAutotunePlay::End(TarvikSimValues& drive, Run& run, bool failed) {
    if (!failed) {
        drive.Set(kP, 0, m_gains.p);
        drive.Set(kI, 0, m_gains.i);
        // Only the low 16 bits are kept, so -12 is stored as FFF4.
        drive.Set(kD, 0, static_cast<uint32_t>(m_gains.d) & 0xFFFF);
    }
    drive.Set(kAutotuneStatus, 0, failed ? kFailed : kComplete);
    drive.Set(kOperatingMode, 0, run.modeBefore);
    drive.SetEnabled(false);
}

} // namespace wiresim

/*
 * Holds input changes and option cards per node and brings them into the drive's values when a
 * request arrives. SetInput and AddSercosCard just note what is wanted; Take writes it before the
 * table answers, and After decides at a reset service whether the card runs. Take answers nothing
 * itself.
 */
#include "tests/support/wire/TarvikInputsPlay.h"
#include "tests/support/wire/TarvikParameters.h"

namespace wiresim {

using namespace tarvikparam;

namespace {

constexpr int kResetService = 106;
constexpr int kInputStates = 118;
constexpr int kDisableOptionCard = 260;
constexpr uint32_t kSercosDrive = 0x20;

} // namespace

void TarvikInputsPlay::SetInput(uint8_t node, int input, bool on) {
    if (input < 1 || input > 8)
        return;
    const uint32_t bit = 1u << (input - 1);
    std::lock_guard lock(m_mutex);
    // The bit is set in one mask and cleared in the other, so the last call for an input wins when
    // several come before a request.
    Pending& pending = m_Inputs[node];
    (on ? pending.on : pending.off) |= bit;
    (on ? pending.off : pending.on) &= ~bit;
}

void TarvikInputsPlay::AddSercosCard(uint8_t node) {
    std::lock_guard lock(m_mutex);
    m_Cards.insert(node);
    m_Sercos.insert(node);
}

bool TarvikInputsPlay::IsSercos(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    return m_Sercos.count(node) != 0;
}

std::optional<NoxelAnswer> TarvikInputsPlay::Take(uint8_t node, TarvikSimValues& drive, int, int,
                                                  const std::string&) {
    std::lock_guard lock(m_mutex);
    if (auto pending = m_Inputs.find(node); pending != m_Inputs.end()) {
        // Inputs without a pending change keep their state, and the entry is erased so that it
        // applies once.
        drive.Set(kInputStates, 0, (drive.Get(kInputStates) | pending->second.on) & ~pending->second.off);
        m_Inputs.erase(pending);
    }
    // Written anew at every request, so the values hold even after the table has been reset.
    if (m_Cards.count(node)) {
        drive.Set(kSercosCapable, 0, 1);
        const uint32_t type = drive.Get(kProductType) & ~kSercosDrive;
        drive.Set(kProductType, 0, m_Sercos.count(node) ? type | kSercosDrive : type);
    }
    return std::nullopt;
}

void TarvikInputsPlay::After(uint8_t node, TarvikSimValues& drive, int parameter, int function,
                             const std::string&) {
    // Changing the disable parameter has no effect until this service runs.
    if (parameter != kResetService || function != 1)
        return;
    std::lock_guard lock(m_mutex);
    if (!m_Cards.count(node))
        return;
    // The card comes up with the drive, unless it was disabled.
    if (drive.Get(kDisableOptionCard) == 0)
        m_Sercos.insert(node);
    else
        m_Sercos.erase(node);
}

void TarvikInputsPlay::Reset(uint8_t node) {
    std::lock_guard lock(m_mutex);
    // Input changes not yet applied are dropped, while the card itself stays fitted.
    m_Inputs.erase(node);
    // Factory settings enable the card again.
    if (m_Cards.count(node))
        m_Sercos.insert(node);
}

} // namespace wiresim

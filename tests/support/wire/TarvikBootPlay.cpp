/*
 * Simulates a firmware download on top of the parameter table. Take checks erase and program
 * commands against the node's state before the table sees them: upgrade mode must be on, and
 * programming also needs an earlier erase. The bytes collect in a flash image per node. After acts
 * on a reset that the table has accepted, and Restart then ends boot mode and writes the new
 * version into the drive. That version in turn decides which upgrade-mode parameter applies.
 */
#include "tests/support/wire/TarvikBootPlay.h"
#include "tests/support/wire/TarvikParameters.h"

#include "tests/support/wire/SimHex.h"

#include "tests/support/wire/TarvikDriveSim.h"

namespace wiresim {

using namespace tarvikparam;

namespace {

constexpr int kFirmwareVersion = 2;
constexpr int kResetDrive = 106;
constexpr int kUpgradeModeOld = 212;
constexpr int kEraseFlash = 213;
constexpr int kProgramFlash = 214;
constexpr int kFirmwareBuild = 377;
constexpr int kUpgradeModeNew = 471;
constexpr uint32_t kMainFirmwareValid = 0x08;
constexpr uint32_t kFirstNewVersion = 0x12B01; // 1.43.1

// The running firmware as the program reads it: parameter 2 (major, minor) and the build of 377.
uint32_t Version(const TarvikSimValues& drive) {
    const uint32_t word = drive.Get(kFirmwareVersion);
    // Word 0x012B with build 1 gives 0x12B01. A word below 257 is returned without the build,
    // which leaves it far below kFirstNewVersion, so such a drive uses parameter 212.
    return word < 257 ? word : word << 8 | drive.Get(kFirmwareBuild);
}

int UpgradeParameter(const TarvikSimValues& drive) {
    return Version(drive) >= kFirstNewVersion ? kUpgradeModeNew : kUpgradeModeOld;
}


} // namespace

std::optional<NoxelAnswer> TarvikBootPlay::Take(uint8_t node, TarvikSimValues& drive, int parameter,
                                                int function, const std::string& rest) {
    std::lock_guard lock(m_mutex);
    Node& state = m_nodes[node];
    const int upgradeParameter = UpgradeParameter(drive);
    // The boot firmware knows only its own upgrade-mode parameter.
    if (state.boot && (parameter == kUpgradeModeOld || parameter == kUpgradeModeNew) &&
        parameter != upgradeParameter)
        return TarvikRefusal(TarvikDriveSim::kInvalidParameter);
    // Only the reply is masked. The stored product type keeps its bit, so it reads in full again
    // once boot mode ends.
    if (parameter == kProductType && function == 0 && state.boot)
        return NoxelAnswer{TarvikHex(drive.Get(kProductType) & ~kMainFirmwareValid, 8), false, false};
    const bool upgrading = drive.Get(upgradeParameter) == 1;
    if (parameter == kEraseFlash && function == 1) {
        if (!upgrading)
            return TarvikRefusal(TarvikDriveSim::kInvalidState);
        if (rest != "0000" && rest != "0001")
            return TarvikRefusal(TarvikDriveSim::kInvalidData);
        // Either area clears the whole image; the area is only remembered for EraseArea.
        state.flash.clear();
        ++state.erases;
        state.eraseArea = rest == "0001" ? 1 : 0;
        return std::nullopt; // the table records the service
    }
    if (parameter == kProgramFlash && function == 1) {
        if (!upgrading || state.erases == 0)
            return TarvikRefusal(TarvikDriveSim::kInvalidState);
        // Address (8 digits), byte count (2) and the data.
        uint32_t address = 0, count = 0;
        // The smallest accepted command carries one data byte. "00000100" "03" "012B01" has 16
        // characters, 10 + 2 * 3, and puts the version 1.43.1 at kVersionAddress.
        if (rest.size() < 12 || !ParseUpperHex(rest.substr(0, 8), address) ||
            !ParseUpperHex(rest.substr(8, 2), count) || rest.size() != 10 + 2 * count)
            return TarvikRefusal(TarvikDriveSim::kInvalidData);
        // The bytes are gathered aside first, so a bad digit late in the data leaves the flash
        // image and the program count untouched.
        Image bytes;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t byte = 0;
            if (!ParseUpperHex(rest.substr(10 + 2 * i, 2), byte))
                return TarvikRefusal(TarvikDriveSim::kInvalidData);
            bytes[address + i] = static_cast<uint8_t>(byte);
        }
        // merge moves over only the addresses that the new bytes lack, so where both hold a byte
        // the new one wins; the swap then makes the union the flash image.
        bytes.merge(state.flash);
        state.flash.swap(bytes);
        ++state.programs;
        return std::nullopt;
    }
    return std::nullopt;
}

void TarvikBootPlay::After(uint8_t node, TarvikSimValues& drive, int parameter, int function,
                           const std::string&) {
    if (parameter != kResetDrive || function != 1)
        return;
    std::lock_guard lock(m_mutex);
    Node& state = m_nodes[node];
    ++state.resets;
    // Upgrade mode must have been left before the reset. While its parameter still reads 1, the
    // reset is counted but the node stays in boot mode.
    if (state.boot && !state.flash.empty() && drive.Get(UpgradeParameter(drive)) != 1)
        Restart(state, drive);
}

void TarvikBootPlay::Restart(Node& state, TarvikSimValues& drive) {
    uint32_t version = state.nextFirmware;
    auto at = [&state](uint32_t offset) -> int {
        auto found = state.flash.find(kVersionAddress + offset);
        return found == state.flash.end() ? -1 : found->second;
    };
    // A version set by the test wins. The image's version counts only when all three of its bytes
    // were programmed.
    if (version == 0 && at(0) >= 0 && at(1) >= 0 && at(2) >= 0)
        version = static_cast<uint32_t>(at(0) << 16 | at(1) << 8 | at(2));
    // 0x12B01 is split into word 0x012B and build 0x01, the reverse of Version. With no version
    // known the old numbers stay, yet the node still leaves boot mode.
    if (version != 0) {
        drive.Set(kFirmwareVersion, 0, version >> 8 & 0xFFFF);
        drive.Set(kFirmwareBuild, 0, version & 0xFF);
    }
    state.boot = false;
}

void TarvikBootPlay::SetBootMode(uint8_t node, bool boot) {
    std::lock_guard lock(m_mutex);
    m_nodes[node].boot = boot;
}

bool TarvikBootPlay::IsBootMode(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const Node* state = Find(node);
    return state && state->boot;
}

void TarvikBootPlay::SetNextFirmware(uint8_t node, uint32_t version) {
    std::lock_guard lock(m_mutex);
    m_nodes[node].nextFirmware = version;
}

int TarvikBootPlay::Erases(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const Node* state = Find(node);
    return state ? state->erases : 0;
}

int TarvikBootPlay::EraseArea(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const Node* state = Find(node);
    return state ? state->eraseArea : -1;
}

int TarvikBootPlay::Programs(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const Node* state = Find(node);
    return state ? state->programs : 0;
}

int TarvikBootPlay::Resets(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const Node* state = Find(node);
    return state ? state->resets : 0;
}

TarvikBootPlay::Image TarvikBootPlay::Flash(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const Node* state = Find(node);
    return state ? state->flash : Image();
}

// Callers hold m_mutex. Unlike operator[], this lookup adds no entry, so the const queries can
// tell a node never touched from one with zero counts.
const TarvikBootPlay::Node* TarvikBootPlay::Find(uint8_t node) const {
    auto found = m_nodes.find(node);
    return found == m_nodes.end() ? nullptr : &found->second;
}

} // namespace wiresim

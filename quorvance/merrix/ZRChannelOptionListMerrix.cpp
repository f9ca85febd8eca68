#include "quorvance/merrix/ZRChannelOptionListMerrix.h"

#include "kitbase/model/ZRChannelOption.h"
#include "kitbase/model/ZRChannelScale.h"
#include "kitbase/model/ZRUnits.h"
#include "quorvance/merrix/MerrixIds.h"

#include <cstdint>
#include <span>

namespace {

using namespace merrix;

enum Unit : int { kCounts, kCountsPerSec, kCountsPerSec2, kAmps, kVolts, kNoUnit };
constexpr const char* kUnitTexts[] = {"counts", "counts/sec", "counts/sec^2", "amps", "volts"};

constexpr uint32_t kRegulatorInstance = 1;

constexpr uint32_t Signal(int32_t attribute, int32_t type) {
    return (static_cast<uint32_t>(attribute) << 16) | (kRegulatorInstance << 8) | static_cast<uint32_t>(type);
}

struct SignalRow {
    uint32_t id;
    const char* name;
    Unit unit;
};

constexpr int32_t P = kPositionRegulatorType;
constexpr int32_t V = kVelocityRegulatorType;
constexpr int32_t I = kCurrentRegulatorType;

// Regulator values the drive records besides those the regulator objects show.
constexpr int32_t kTuneCommand = 0xA4;
constexpr int32_t kTuneFeedback = 0xA5;

constexpr SignalRow kPositionSignals[] = {
    {Signal(preg::kCommandPosition, P), "Command Position (PReg)", kCounts},
    {Signal(preg::kCommandVelocity, P), "Command Velocity (PReg)", kCountsPerSec},
    {Signal(preg::kFeedbackPosition, P), "Feedback Position (PReg)", kCounts},
    {Signal(preg::kError, P), "Error (PReg)", kCounts},
    {Signal(preg::kOutput, P), "Output (PReg)", kCountsPerSec},
    {Signal(kTuneCommand, P), "Tune Command (PReg)", kCounts},
    {Signal(kTuneFeedback, P), "Tune Feedback (PReg)", kCounts},
};
constexpr SignalRow kVelocitySignals[] = {
    {Signal(vreg::kCommandVelocity, V), "Command Velocity (VReg)", kCountsPerSec},
    {Signal(vreg::kCommandAcceleration, V), "Command Acceleration (VReg)", kCountsPerSec2},
    {Signal(vreg::kFeedbackVelocity, V), "Feedback Velocity (VReg)", kCountsPerSec},
    {Signal(vreg::kError, V), "Error (VReg)", kCountsPerSec},
    {Signal(vreg::kOutput, V), "Output (VReg)", kAmps},
    {Signal(kTuneCommand, V), "Tune Command (VReg)", kCountsPerSec},
    {Signal(kTuneFeedback, V), "Tune Feedback (VReg)", kCountsPerSec},
};
constexpr SignalRow kCurrentSignals[] = {
    {Signal(0x80, I), "Shaft Position (IReg)", kCounts},
    {Signal(0x81, I), "Shaft Angle (IReg)", kCounts},
    {Signal(0x82, I), "Sine (IReg)", kNoUnit},
    {Signal(0x83, I), "Cosine (IReg)", kNoUnit},
    {Signal(0x84, I), "Loop Gain (IReg)", kNoUnit},
    {Signal(creg::kAverageCurrent, I), "Average Current (IReg)", kAmps},
    {Signal(0x88, I), "U Phase Current (IReg)", kAmps},
    {Signal(0x89, I), "W Phase Current (IReg)", kAmps},
    {Signal(0x8A, I), "U Phase Voltage (IReg)", kVolts},
    {Signal(0x8B, I), "V Phase Voltage (IReg)", kVolts},
    {Signal(0x8C, I), "W Phase Voltage (IReg)", kVolts},
    {Signal(creg::kTorqueCommand, I), "Torque Command (IReg)", kAmps},
    {Signal(creg::kTorqueFeedback, I), "Torque Feedback (IReg)", kAmps},
    {Signal(creg::kTorqueError, I), "Torque Error (IReg)", kAmps},
    {Signal(creg::kTorqueOutput, I), "Torque Output (IReg)", kVolts},
    {Signal(0x99, I), "Field Feedback (IReg)", kAmps},
    {Signal(0x9A, I), "Field Error (IReg)", kAmps},
    {Signal(0x9B, I), "Field Output (IReg)", kVolts},
};

struct SubList {
    const char* name;
    std::span<const SignalRow> rows;
};
constexpr SubList kSubLists[] = {
    {"Position Regulator", kPositionSignals},
    {"Velocity Regulator", kVelocitySignals},
    {"Current Regulator", kCurrentSignals},
};

} // namespace

ZRChannelOptionListMerrix::ZRChannelOptionListMerrix() : m_pScale(std::make_unique<ZRChannelScale>()) {
    m_pScale->SetBaseScaleFactor(1.0);
    m_pScale->SetPrecision(3);
    for (auto& units : m_Units)
        units = std::make_unique<ZRUnits>();
    size_t n = 0;
    for (const SubList& list : kSubLists)
        for (const SignalRow& row : list.rows) {
            ZRUnits* units = row.unit == kNoUnit ? nullptr : m_Units[static_cast<size_t>(row.unit)].get();
            m_Options[n++] = std::make_unique<ZRChannelOption>(row.id, m_pScale.get(), units, true, false);
        }
}

ZRChannelOptionListMerrix::~ZRChannelOptionListMerrix() = default;

void ZRChannelOptionListMerrix::Build() {
    for (size_t u = 0; u < m_Units.size(); ++u)
        m_Units[u]->SetBaseUnits(kUnitTexts[u]);
    SetName("Channel Options");
    size_t n = 0;
    for (const SubList& list : kSubLists) {
        auto sub = std::make_unique<ZRChannelOptionList>();
        sub->SetName(list.name);
        ZRChannelOptionList* kept = sub.get();
        AddChild(std::move(sub));
        for (const SignalRow& row : list.rows) {
            ZRChannelOption* option = m_Options[n++].get();
            option->SetName(row.name);
            kept->AddOption(option);
        }
    }
}

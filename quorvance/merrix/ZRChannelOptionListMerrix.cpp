/*
 * Builds the catalogue of signals a scope channel can record, grouped by regulator. The
 * constructor makes one option per row, with its id, the shared scale and its units; Build later
 * adds the texts and sorts the options into sub-lists. Both walk kSubLists in the same order with
 * a running index, which is all that ties an option to its row.
 */
#include "quorvance/merrix/ZRChannelOptionListMerrix.h"

#include "kitbase/model/ZRChannelOption.h"
#include "kitbase/model/ZRChannelScale.h"
#include "kitbase/model/ZRUnits.h"
#include "quorvance/merrix/MerrixIds.h"

#include <cstdint>
#include <span>

namespace {

using namespace merrix;

// The values index both the unit texts and m_Units, so their order must match the texts. kNoUnit
// stays last because it has no text.
enum Unit : int { kCounts, kCountsPerSec, kCountsPerSec2, kAmps, kVolts, kNoUnit };
constexpr const char* kChannelOptionListMerrixUnitTexts[] = {"counts", "counts/sec", "counts/sec^2", "amps",
                                                             "volts"};

constexpr uint32_t kRegulatorInstance = 1;

// Packs the attribute from bit 16 up, the instance into bits 8 to 15 and the object type into the
// low byte. Attribute 0xA4 gives 0x00A40100 with the type added in the low byte; a type above 0xFF
// would spill into the instance.
constexpr uint32_t ChannelOptionListMerrixSignal(int32_t attribute, int32_t type) {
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

// Each regulator's output carries the unit of the next one's command: counts/sec here, amps for
// velocity and volts at the end of the chain.
constexpr SignalRow kPositionSignals[] = {
    {ChannelOptionListMerrixSignal(preg::kCommandPosition, P), "Command Position (PReg)", kCounts},
    {ChannelOptionListMerrixSignal(preg::kCommandVelocity, P), "Command Velocity (PReg)", kCountsPerSec},
    {ChannelOptionListMerrixSignal(preg::kFeedbackPosition, P), "Feedback Position (PReg)", kCounts},
    {ChannelOptionListMerrixSignal(preg::kError, P), "Error (PReg)", kCounts},
    {ChannelOptionListMerrixSignal(preg::kOutput, P), "Output (PReg)", kCountsPerSec},
    {ChannelOptionListMerrixSignal(kTuneCommand, P), "Tune Command (PReg)", kCounts},
    {ChannelOptionListMerrixSignal(kTuneFeedback, P), "Tune Feedback (PReg)", kCounts},
};
// The tune rows reuse the attribute numbers of the position table. The type in the low byte keeps
// the ids apart, and the unit is a speed here.
constexpr SignalRow kVelocitySignals[] = {
    {ChannelOptionListMerrixSignal(vreg::kCommandVelocity, V), "Command Velocity (VReg)", kCountsPerSec},
    {ChannelOptionListMerrixSignal(vreg::kCommandAcceleration, V), "Command Acceleration (VReg)",
     kCountsPerSec2},
    {ChannelOptionListMerrixSignal(vreg::kFeedbackVelocity, V), "Feedback Velocity (VReg)", kCountsPerSec},
    {ChannelOptionListMerrixSignal(vreg::kError, V), "Error (VReg)", kCountsPerSec},
    {ChannelOptionListMerrixSignal(vreg::kOutput, V), "Output (VReg)", kAmps},
    {ChannelOptionListMerrixSignal(kTuneCommand, V), "Tune Command (VReg)", kCountsPerSec},
    {ChannelOptionListMerrixSignal(kTuneFeedback, V), "Tune Feedback (VReg)", kCountsPerSec},
};
constexpr SignalRow kCurrentSignals[] = {
    {ChannelOptionListMerrixSignal(0x80, I), "Shaft Position (IReg)", kCounts},
    {ChannelOptionListMerrixSignal(0x81, I), "Shaft Angle (IReg)", kCounts},
    {ChannelOptionListMerrixSignal(0x82, I), "Sine (IReg)", kNoUnit},
    {ChannelOptionListMerrixSignal(0x83, I), "Cosine (IReg)", kNoUnit},
    {ChannelOptionListMerrixSignal(0x84, I), "Loop Gain (IReg)", kNoUnit},
    {ChannelOptionListMerrixSignal(creg::kAverageCurrent, I), "Average Current (IReg)", kAmps},
    {ChannelOptionListMerrixSignal(0x88, I), "U Phase Current (IReg)", kAmps},
    {ChannelOptionListMerrixSignal(0x89, I), "W Phase Current (IReg)", kAmps},
    {ChannelOptionListMerrixSignal(0x8A, I), "U Phase Voltage (IReg)", kVolts},
    {ChannelOptionListMerrixSignal(0x8B, I), "V Phase Voltage (IReg)", kVolts},
    {ChannelOptionListMerrixSignal(0x8C, I), "W Phase Voltage (IReg)", kVolts},
    {ChannelOptionListMerrixSignal(creg::kTorqueCommand, I), "Torque Command (IReg)", kAmps},
    {ChannelOptionListMerrixSignal(creg::kTorqueFeedback, I), "Torque Feedback (IReg)", kAmps},
    {ChannelOptionListMerrixSignal(creg::kTorqueError, I), "Torque Error (IReg)", kAmps},
    {ChannelOptionListMerrixSignal(creg::kTorqueOutput, I), "Torque Output (IReg)", kVolts},
    {ChannelOptionListMerrixSignal(0x99, I), "Field Feedback (IReg)", kAmps},
    {ChannelOptionListMerrixSignal(0x9A, I), "Field Error (IReg)", kAmps},
    {ChannelOptionListMerrixSignal(0x9B, I), "Field Output (IReg)", kVolts},
};

struct SubList {
    const char* name;
    std::span<const SignalRow> rows;
};
// The order fixes each option's index: 7 position rows take 0 to 6, 7 velocity rows 7 to 13 and 18
// current rows 14 to 31. m_Options needs a slot for each of these 32.
constexpr SubList kSubLists[] = {
    {"Position Regulator", kPositionSignals},
    {"Velocity Regulator", kVelocitySignals},
    {"Current Regulator", kCurrentSignals},
};

} // namespace

// One scale object serves all options, so a change to it reaches every signal.
ZRChannelOptionListMerrix::ZRChannelOptionListMerrix() : m_pScale(std::make_unique<ZRChannelScale>()) {
    m_pScale->SetBaseScaleFactor(1.0);
    m_pScale->SetPrecision(3);
    for (auto& units : m_Units)
        units = std::make_unique<ZRUnits>();
    size_t n = 0;
    for (const SubList& list : kSubLists)
        for (const SignalRow& row : list.rows) {
            // kNoUnit is 5, one past the last unit with a text, so it is sorted out before the
            // value is used as an index. Such options get null units.
            ZRUnits* units = row.unit == kNoUnit ? nullptr : m_Units[static_cast<size_t>(row.unit)].get();
            m_Options[n++] = std::make_unique<ZRChannelOption>(row.id, m_pScale.get(), units, true, false);
        }
}

ZRChannelOptionListMerrix::~ZRChannelOptionListMerrix() = default;

// Every call creates and adds new sub-lists, so a second call would add them again.
void ZRChannelOptionListMerrix::Build() {
    // Runs over m_Units but reads the text array, so there must be a text for each unit object.
    for (size_t u = 0; u < m_Units.size(); ++u)
        m_Units[u]->SetBaseUnits(kChannelOptionListMerrixUnitTexts[u]);
    SetName("Channel Options");
    size_t n = 0;
    for (const SubList& list : kSubLists) {
        auto sub = std::make_unique<ZRChannelOptionList>();
        sub->SetName(list.name);
        // Taken before the move, because sub is empty once AddChild has received it.
        ZRChannelOptionList* kept = sub.get();
        AddChild(std::move(sub));
        for (const SignalRow& row : list.rows) {
            ZRChannelOption* option = m_Options[n++].get();
            option->SetName(row.name);
            // The sub-list gets a plain pointer; the option still belongs to m_Options.
            kept->AddOption(option);
        }
    }
}

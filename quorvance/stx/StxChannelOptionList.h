#pragma once

#include "kitbase/model/ZRChannelOptionList.h"
#include "kitbase/model/ZRChannelScale.h"
#include "kitbase/model/ZRUnits.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class StxDrive;
class ZRChannelOption;

// The signals an STX drive can route to its scope, its analog outputs and its fault-detail capture:
// "Channel Options", filled from the family's table of entries chosen by a 32-bit mask (bit n: the
// n-th signal of the family). The list owns every option, the fixed scales and the unit texts; the
// motion signals take the drive's own scales and units, and stay plain without a drive.
class StxChannelOptionList : public ZRChannelOptionList {
public:
    enum class Scale : uint8_t {
        None,
        Tenths,
        Hundredths,
        Thousandths,
        DriveVelocity,
        DrivePosition,
        DriveCurrent
    };
    enum class Units : uint8_t {
        None,
        CommandAmps,
        Amps,
        Degrees,
        Kilocounts,
        Counts,
        Volts,
        MilliVolts,
        Percent,
        Revs,
        Watts,
        DriveVelocity,
        DrivePosition,
    };
    enum class Kind : uint8_t { Analog, Digital, SubList };

    // One entry of a family's table, in the order the list offers them: a signal (a digital one has
    // neither scale nor units) or a sub-list of signals. A detail entry belongs to the general form
    // only, not to the scope-channel form.
    struct Entry {
        int bit;
        uint32_t id;
        const char* name;
        Scale scale = Scale::None;
        Units units = Units::None;
        Kind kind = Kind::Analog;
        std::span<const Entry> children = {};
        bool detail = false;
    };

    // Where a family numbers a signal: its bit of the mask and its id.
    struct Numbering {
        int bit;
        uint32_t id;
    };
    // What tells the families' motion and power signals apart: the numbering of three of them and
    // how two are scaled.
    struct MotionSignalSpec {
        Numbering motorFeedback;
        Scale masterScale;
        Units masterUnits;
        Scale currentCommandScale;
        Numbering currentFeedback;
        Numbering shuntPower;
    };
    // The signals both families offer first, in this order: positions, velocities, currents,
    // angles and power; the others are numbered alike, each signal's bit being its id.
    static constexpr std::array<Entry, 17> MotionSignals(const MotionSignalSpec& spec) {
        auto same = [](int n) { return Numbering{n, static_cast<uint32_t>(n)}; };
        auto at = [](Numbering n, const char* name, Scale scale, Units units) {
            return Entry{n.bit, n.id, name, scale, units};
        };
        return {
            {at(spec.motorFeedback, "Motor Feedback Position", Scale::DrivePosition, Units::DrivePosition),
             at(same(5), "Master Position", spec.masterScale, spec.masterUnits),
             at(same(4), "Follower Position", Scale::DrivePosition, Units::DrivePosition),
             at(same(6), "Position Error", Scale::DrivePosition, Units::DrivePosition),
             at(same(7), "Position Command Count Frequency", Scale::Tenths, Units::Kilocounts),
             at(same(1), "Velocity Command", Scale::DriveVelocity, Units::DriveVelocity),
             at(same(0), "Velocity Feedback", Scale::DriveVelocity, Units::DriveVelocity),
             at(same(2), "Velocity Error", Scale::DriveVelocity, Units::DriveVelocity),
             at(same(3), "Current Command", spec.currentCommandScale, Units::CommandAmps),
             at(spec.currentFeedback, "Current Feedback", Scale::Thousandths, Units::Amps),
             at(same(16), "U Phase Current", Scale::Thousandths, Units::Amps),
             at(same(17), "V Phase Current", Scale::Thousandths, Units::Amps),
             at(same(18), "W Phase Current", Scale::Thousandths, Units::Amps),
             at(same(8), "Commutation Angle", Scale::Tenths, Units::Degrees),
             at(same(9), "Mechanical Angle", Scale::Tenths, Units::Degrees),
             at(same(10), "Shunt Power Limit Ratio", Scale::None, Units::Percent),
             at(spec.shuntPower, "Instantaneous Shunt Power", Scale::None, Units::Watts)}};
    }
    // The digital inputs or outputs #1 to #N on one bit of the mask, with their ids.
    template <size_t N>
    static constexpr std::array<Entry, N> DigitalInputs(int bit, const uint32_t (&ids)[N]) {
        return Numbered(bit, ids, kInputNames);
    }
    template <size_t N>
    static constexpr std::array<Entry, N> DigitalOutputs(int bit, const uint32_t (&ids)[N]) {
        return Numbered(bit, ids, kOutputNames);
    }

    ~StxChannelOptionList() override;

    uint32_t GetMask() const { return m_Mask; }
    // Fills the list with the signals of the mask; run once, right after construction. The scope's
    // channels take the form without the detail entries.
    void Init() { Fill(true); }
    void InitScopeChannels() { Fill(false); }

protected:
    StxChannelOptionList(StxDrive* drive, uint32_t mask, std::span<const Entry> table);

    // Fills the list with the entries of the mask, the detail entries too when asked; run once, right
    // after construction.
    void Fill(bool detail);

private:
    static constexpr const char* kInputNames[] = {
        "Digital Input #1", "Digital Input #2", "Digital Input #3", "Digital Input #4", "Digital Input #5",
        "Digital Input #6", "Digital Input #7", "Digital Input #8", "Digital Input #9", "Digital Input #10"};
    static constexpr const char* kOutputNames[] = {"Digital Output #1", "Digital Output #2",
                                                   "Digital Output #3", "Digital Output #4",
                                                   "Digital Output #5", "Digital Output #6"};
    template <size_t N, size_t M>
    static constexpr std::array<Entry, N> Numbered(int bit, const uint32_t (&ids)[N],
                                                   const char* const (&names)[M]) {
        static_assert(N <= M);
        std::array<Entry, N> entries{};
        for (size_t i = 0; i < N; ++i)
            entries[i] = {bit, ids[i], names[i], Scale::None, Units::None, Kind::Digital};
        return entries;
    }

    ZRChannelScale* ScaleOf(Scale scale);
    ZRUnits* UnitsOf(Units units);
    ZRChannelOption* Make(const Entry& entry);

    StxDrive* m_pDrive;
    uint32_t m_Mask;
    std::span<const Entry> m_Table;
    ZRChannelScale m_Tenths;
    ZRChannelScale m_Hundredths;
    ZRChannelScale m_Thousandths;
    // "Amps" (commanded), "Amps" (measured), "Degrees", "killocounts/sec", "Counts", "Volts",
    // "mVolts", "%", "Revs", "Watts".
    std::array<ZRUnits, 10> m_Units;
    std::vector<std::unique_ptr<ZRChannelOption>> m_Options;
};

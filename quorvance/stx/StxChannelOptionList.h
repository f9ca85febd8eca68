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

/*
 * Builds a list of channel options from a table, keeping the entries whose bit is set in the mask.
 * Fill sets up the list's own scales and units first; Make then turns entries into options, with
 * ScaleOf and UnitsOf choosing between those members and the drive's models. The options are given
 * pointers into this object, which also owns the options shown in its sub-lists.
 */
#include "quorvance/stx/StxChannelOptionList.h"

#include "kitbase/model/ZRChannelOption.h"
#include "quorvance/stx/StxDrive.h"

namespace {

// Indexed by the distance of a Units value from CommandAmps, so the order must match that
// enumeration: distance 2 is "Degrees".
const char* const kStxChannelOptionListUnitTexts[] = {
    "Amps", "Amps", "Degrees", "killocounts/sec", "Counts", "Volts", "mVolts", "%", "Revs", "Watts"};

bool Has(uint32_t mask, int bit) {
    // A mask of 5 has bits 0 and 2 set: 5 >> 2 & 1 is 1, while 5 >> 1 & 1 is 0. The bit must lie
    // between 0 and 31.
    return (mask >> bit & 1u) != 0;
}

} // namespace

StxChannelOptionList::StxChannelOptionList(StxDrive* drive, uint32_t mask, std::span<const Entry> table)
    : m_pDrive(drive), m_Mask(mask), m_Table(table) {}

StxChannelOptionList::~StxChannelOptionList() = default;

ZRChannelScale* StxChannelOptionList::ScaleOf(Scale scale) {
    stx::Model model = stx::Model::Velocity;
    switch (scale) {
    case Scale::None:
        return nullptr;
    case Scale::Tenths:
        return &m_Tenths;
    case Scale::Hundredths:
        return &m_Hundredths;
    case Scale::Thousandths:
        return &m_Thousandths;
    case Scale::DriveVelocity:
        break;
    case Scale::DrivePosition:
        model = stx::Model::Position;
        break;
    case Scale::DriveCurrent:
        model = stx::Model::Current;
        break;
    }
    // Null without a drive, and also when the drive's scale is not a ZRChannelScale.
    return m_pDrive ? dynamic_cast<ZRChannelScale*>(m_pDrive->GetModels(model).scale) : nullptr;
}

ZRUnits* StxChannelOptionList::UnitsOf(Units units) {
    switch (units) {
    case Units::None:
        return nullptr;
    case Units::DriveVelocity:
        return m_pDrive ? m_pDrive->GetModels(stx::Model::Velocity).units : nullptr;
    case Units::DrivePosition:
        return m_pDrive ? m_pDrive->GetModels(stx::Model::Position).units : nullptr;
    default:
        return &m_Units[static_cast<size_t>(units) - static_cast<size_t>(Units::CommandAmps)];
    }
}

ZRChannelOption* StxChannelOptionList::Make(const Entry& entry) {
    auto option = std::make_unique<ZRChannelOption>(entry.id, ScaleOf(entry.scale), UnitsOf(entry.units),
                                                    entry.kind == Kind::Analog, true);
    option->SetName(entry.name);
    // Ownership moves but the option's address does not change, so pointers handed out earlier
    // stay valid as m_Options grows.
    m_Options.push_back(std::move(option));
    return m_Options.back().get();
}

void StxChannelOptionList::Fill(bool detail) {
    SetName("Channel Options");
    // Each factor is ten to the power of its precision, so the two must change together.
    m_Tenths.SetBaseScaleFactor(10);
    m_Tenths.SetPrecision(1);
    m_Hundredths.SetBaseScaleFactor(100);
    m_Hundredths.SetPrecision(2);
    m_Thousandths.SetBaseScaleFactor(1000);
    m_Thousandths.SetPrecision(3);
    for (size_t i = 0; i < m_Units.size(); ++i)
        m_Units[i].SetBaseUnits(kStxChannelOptionListUnitTexts[i]);

    for (const Entry& entry : m_Table) {
        if (!Has(m_Mask, entry.bit) || (entry.detail && !detail))
            continue;
        if (entry.kind != Kind::SubList) {
            AddOption(Make(entry));
            continue;
        }
        auto list = std::make_unique<ZRChannelOptionList>();
        list->SetName(entry.name);
        // Only the sub-list's own bit and detail flag are tested; its children all go in.
        for (const Entry& signal : entry.children)
            list->AddOption(Make(signal));
        AddChild(std::move(list));
    }
}

#pragma once

#include "kitbase/model/ZRChannelOptionList.h"

#include <array>
#include <memory>

class ZRChannelOption;
class ZRChannelScale;
class ZRUnits;

// The signals a Merrix drive's oscilloscope records, in three sub-lists by regulator. An option id
// is (attribute id << 16) | (instance << 8) | object class of the regulator value it records.
class ZRChannelOptionListMerrix : public ZRChannelOptionList {
public:
    static constexpr size_t kOptionCount = 32;

    // Makes the scale, the units and the options.
    ZRChannelOptionListMerrix();
    ~ZRChannelOptionListMerrix() override;

    // Names everything and links it into the tree; run once, right after construction.
    void Build();

private:
    std::unique_ptr<ZRChannelScale> m_pScale;
    std::array<std::unique_ptr<ZRUnits>, 5> m_Units;
    std::array<std::unique_ptr<ZRChannelOption>, kOptionCount> m_Options;
};

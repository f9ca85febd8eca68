#pragma once

#include "kitbase/model/ZRObject.h"

#include <array>
#include <memory>

class ZRLongAttribute;

// The preset block of the STX/ETX drives: seven preset velocities in the drive's velocity units.
class StxPreset : public ZRObject {
public:
    static constexpr int kPresetCount = 7;

    ~StxPreset() override;

    void Init() override;

    // Preset index + 1 (0 to 6); null outside.
    ZRLongAttribute* GetPresetAttribute(int index) const;

protected:
    // The first preset's attribute id; the others follow.
    StxPreset(int32_t type, uint32_t version, int32_t firstId);

private:
    uint32_t m_Version;
    int32_t m_FirstId;
    std::array<std::unique_ptr<ZRLongAttribute>, kPresetCount> m_Presets;
};

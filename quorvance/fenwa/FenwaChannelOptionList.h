#pragma once

#include "quorvance/stx/StxChannelOptionList.h"

class FenwaDrive;

// The Fenwa signals, with the sub-lists "Digital Inputs" and "Digital Outputs" and "Fault" on bits of
// their own.
class FenwaChannelOptionList : public StxChannelOptionList {
public:
    // Masks of the owners.
    static constexpr uint32_t kScopeChannelMask = 0x7F8F7FFF;
    static constexpr uint32_t kScopeTriggerMask = 0x7FFF7FFF;
    static constexpr uint32_t kAnalogOutputMask = 0x7F8F7FFF;
    static constexpr uint32_t kFaultCaptureMask = 0x7F8FFFFF;

    FenwaChannelOptionList(FenwaDrive* drive, uint32_t mask);
};

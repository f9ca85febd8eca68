#pragma once

#include "quorvance/stx/StxChannelOptionList.h"

class ZelnaDrive;

// The Zelna signals. Every digital signal hangs on the bit of "Digital I/O": the sub-lists "Digital
// Inputs" and "Digital Outputs" and "Fault", which shares its id with "Alram Output" (a lookup finds
// the output, the sub-lists being searched first).
class ZelnaChannelOptionList : public StxChannelOptionList {
public:
    // Masks of the owners.
    static constexpr uint32_t kScopeChannelMask = 0x19FFFFFF;
    static constexpr uint32_t kScopeTriggerMask = 0x19FFFFFF;
    static constexpr uint32_t kAnalogOutputMask = 0x997F7FFF;
    static constexpr uint32_t kFaultCaptureMask = 0x997F7FFF;

    // The scope's channels take the form without the single digital signals (InitScopeChannels).
    ZelnaChannelOptionList(ZelnaDrive* drive, uint32_t mask);
};

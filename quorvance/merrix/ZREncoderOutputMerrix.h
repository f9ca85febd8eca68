#pragma once

#include "platform/core/Observer.h"
#include "quorvance/merrix/MerrixBlock.h"

class ZRIndexSelection;

// The drive's encoder output: repeats an encoder signal in hardware, or in software with a frequency
// limit and a divider, which are open only in software mode.
class ZREncoderOutputMerrix : public platform::core::Observer, public MerrixBlock {
public:
    // Drives with older firmware have no encoder output.
    static constexpr uint32_t kFirstFirmware = 0x10304;

    ZREncoderOutputMerrix();
    ~ZREncoderOutputMerrix() override;

    void Init() override;
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;

    ZRIndexSelection* GetMode() const;
    ZRIndexSelection* GetLimit() const;
    ZRIndexSelection* GetDivider() const;
};

#pragma once

#include "quorvance/merrix/MerrixBlock.h"

#include <array>
#include <memory>

// The two analog inputs or outputs of a Merrix drive, a folder under the drive. On line the
// channels sit at fixed instances; off line the first two stored links name them by position.
class MerrixAnaBank : public MerrixBlock {
public:
    static constexpr size_t kChannels = 2;

    ~MerrixAnaBank() override;

    void Init() override;
    // For the channel type, hands out the first channel, then the second, then nothing (an imported
    // bank fills its channels in order).
    ZRObject* GetChild(int32_t type) override;
    void AttachOnLineChildren() override;
    void AttachDBChildren() override;
    void Copy(ZRObject* source, bool withChildren) override;

    ZRObject* GetChannel(size_t i) const { return i < kChannels ? m_Channels[i] : nullptr; }

protected:
    MerrixAnaBank(int32_t type, const char* name, int32_t channelType, int32_t firstInstance,
                  std::unique_ptr<ZRObject> first, std::unique_ptr<ZRObject> second);

private:
    int32_t m_ChannelType;
    int32_t m_FirstInstance;
    std::array<std::unique_ptr<ZRObject>, kChannels> m_Owned;
    std::array<ZRObject*, kChannels> m_Channels;
    size_t m_HandedOut = 0;
};

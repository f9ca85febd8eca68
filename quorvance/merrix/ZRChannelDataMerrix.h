#pragma once

#include "kitbase/model/ZRCommand.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class ZRChannelOption;

// Uploads one channel of a Merrix oscilloscope: four blocks of 32 samples through the scope's
// upload service, each sample an IEEE single-precision float, little-endian.
class ZRChannelDataMerrix : public ZRCommand {
public:
    static constexpr size_t kSamples = 128;
    static constexpr size_t kBlockSamples = 32;

    ZRChannelDataMerrix(ZRDevice*& device, int channel);
    ~ZRChannelDataMerrix() override;

    // A channel's data has no text form.
    virtual std::string GetAsString() const { return "No string represention of channel data"; }
    virtual bool Test() const { return false; }
    virtual bool SetAsString(const std::string&) { return false; }

    // The signal the channel records (not owned; null: unassigned).
    void SetOption(ZRChannelOption* option) { m_pOption = option; }
    ZRChannelOption* GetOption() const { return m_pOption; }

    // Uploads the four blocks; false when an exchange fails or a reply is not a block of exactly 32
    // whole samples (the blocks read before stay, and the channel's capture counts as not read).
    bool ReadData();
    // The 128 samples into the array's first 128 elements (grown when shorter), while a signal is
    // selected.
    void CopyData(std::vector<float>& data) const;

    int GetChannel() const { return m_Channel; }

private:
    int m_Channel;
    std::array<float, kSamples> m_Samples{};
    ZRChannelOption* m_pOption = nullptr;
};

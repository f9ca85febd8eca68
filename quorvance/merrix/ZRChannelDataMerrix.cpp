#include "quorvance/merrix/ZRChannelDataMerrix.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/Modal.h"
#include "quorvance/merrix/MerrixIds.h"

namespace {
constexpr size_t kChannelDataMerrixBlocks =
    ZRChannelDataMerrix::kSamples / ZRChannelDataMerrix::kBlockSamples;
constexpr size_t kSampleBytes = 4;
} // namespace

ZRChannelDataMerrix::ZRChannelDataMerrix(ZRDevice*& device, int channel)
    : ZRCommand(device), m_Channel(channel) {
    Define(merrix::scope::kUpload);
}

ZRChannelDataMerrix::~ZRChannelDataMerrix() = default;

bool ZRChannelDataMerrix::ReadData() {
    try {
        for (size_t block = 0; block < kChannelDataMerrixBlocks; ++block) {
            const auto first = static_cast<uint32_t>(block * kBlockSamples);
            const std::vector<uint8_t> request = {
                static_cast<uint8_t>(m_Channel),   static_cast<uint8_t>(first),
                static_cast<uint8_t>(first >> 8),  static_cast<uint8_t>(first >> 16),
                static_cast<uint8_t>(first >> 24), static_cast<uint8_t>(kBlockSamples)};
            // A service without a reply leaves the last one: it must not pass for this block's.
            GetResponse().clear();
            if (!Execute(request, false))
                return false;
            const std::vector<uint8_t>& reply = GetResponse();
            // The count byte is the drive's word: a count other than the reply carries, or more samples
            // than the block holds, is no block of this channel; fewer than asked would leave part of the
            // block to an older capture, which must not pass for this one.
            const size_t count = reply.empty() ? 0 : reply[0];
            if (reply.empty() || count != kBlockSamples || reply.size() != 1 + count * kSampleBytes)
                return false;
            for (size_t j = 0; j < count; ++j)
                m_Samples[block * kBlockSamples + j] = ZRStorage::ExtractFloat(&reply[1 + j * kSampleBytes]);
        }
    } catch (const ZRError& error) {
        platform::core::MessageBox(error.GetMessage());
        return false;
    }
    Notify(ZRUpdate::ValueChanged);
    return true;
}

void ZRChannelDataMerrix::CopyData(std::vector<float>& data) const {
    if (!m_pOption)
        return;
    if (data.size() < kSamples)
        data.resize(kSamples);
    for (size_t i = 0; i < kSamples; ++i)
        data[i] = m_Samples[i];
}

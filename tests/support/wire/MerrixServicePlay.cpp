/*
 * Answers gets from the service block in the flash and takes two clearing services. Take adds the
 * converter channels on a node's first request, then lets FromBlock look the attribute up; where
 * the block has no answer, the request goes on to the two services and at last to the drive's own
 * objects. The flash is read afresh at each get, so only the started flags and reset counts are
 * kept here, under m_mutex.
 */
#include "tests/support/wire/MerrixServicePlay.h"

#include "quorvance/merrix/MerrixIds.h"

namespace wiresim {

namespace serviceplay {

using namespace merrix;

constexpr uint8_t kGet = 3;
constexpr uint8_t kAdcChannels = 8;
constexpr uint32_t kBlock = 0x2000;
constexpr uint32_t kLayoutVersion = 3;

constexpr uint8_t U8(int32_t value) {
    return static_cast<uint8_t>(value);
}

Bytes LongBytes(uint32_t value) {
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

// A word absent from the map reads as 0, which also ends a text.
uint32_t WordAt(const std::map<uint32_t, uint32_t>& flash, uint32_t address) {
    const auto it = flash.find(address);
    return it == flash.end() ? 0 : it->second;
}

// A text of the block: one character a word up to a zero word, at most `limit` words from here.
std::string TextAt(const std::map<uint32_t, uint32_t>& flash, uint32_t address, uint32_t limit) {
    std::string text;
    for (uint32_t i = 0; i < limit; ++i) {
        const uint32_t word = WordAt(flash, address + i);
        if (word == 0)
            break;
        text.push_back(static_cast<char>(word));
    }
    return text;
}

Bytes TextBytes(const std::string& text) {
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

} // namespace serviceplay

std::optional<Bytes> MerrixServicePlay::FromBlock(const std::map<uint32_t, uint32_t>& flash, uint8_t cls,
                                                  uint8_t instance, uint8_t attribute) {
    using namespace serviceplay;
    // With another version, or no block at all, the attributes fall back to the drive's stored
    // values.
    if (WordAt(flash, kBlock) != kLayoutVersion)
        return std::nullopt;
    if (cls == U8(kDriveType) && instance == 1) {
        switch (attribute) {
        case U8(drive::kServiceInfoVersion):
            return LongBytes(kLayoutVersion);
        case U8(drive::kDateCode):
            return LongBytes(WordAt(flash, kBlock + 1));
        case U8(drive::kCreateVersion):
            return LongBytes(WordAt(flash, kBlock + 2));
        case U8(drive::kAsaVendorId):
            return LongBytes(WordAt(flash, kBlock + 3));
        case U8(drive::kAsaSerialNumber):
            return LongBytes(WordAt(flash, kBlock + 4));
        case U8(drive::kAssemblyRev):
            return TextBytes(TextAt(flash, 0x2010, 16));
        case U8(drive::kPicsNumber):
            return TextBytes(TextAt(flash, 0x2020, 32));
        case U8(drive::kDriveTypeSelection):
            return LongBytes(WordAt(flash, 0x2040));
        case U8(drive::kDriveModel): {
            std::string model = TextAt(flash, 0x2050, 16);
            // A first part of 16 characters met no zero word, so the text goes on at 0x2060: a
            // model of 20 characters takes 16 from 0x2050 and 4 from there. A shorter one has
            // ended, and the words at 0x2060 are ignored.
            if (model.size() == 16)
                model += TextAt(flash, 0x2060, 32);
            return TextBytes(model);
        }
        default:
            return std::nullopt;
        }
    }
    if (cls == U8(kDriveSettingsType) && instance == 1 && attribute == U8(settings::kSeries))
        return Bytes{static_cast<uint8_t>(WordAt(flash, 0x2041))};
    const bool trim = attribute == U8(anaout::kTrimGain) || attribute == U8(anaout::kTrimOffset);
    // Gains come first and offsets 0x10 words later, for outputs and inputs alike. Instances count
    // from 1: the offset of output 2 is at 0x2080 + 0x10 + 1 = 0x2091, the gain of input 8 at
    // 0x20A0 + 7 = 0x20A7.
    const uint32_t offset = attribute == U8(anaout::kTrimGain) ? 0 : 0x10;
    if (trim && cls == U8(kAnalogOutType) && instance >= 1 && instance <= 2)
        return LongBytes(WordAt(flash, 0x2080 + offset + instance - 1u));
    if (trim && cls == U8(kAnalogInType) && instance >= 1 && instance <= kAdcChannels)
        return LongBytes(WordAt(flash, 0x20A0 + offset + instance - 1u));
    return std::nullopt;
}

std::optional<Bytes> MerrixServicePlay::Take(uint8_t node, MerrixSimValues& drive, const Bytes& request) {
    using namespace serviceplay;
    if (request.size() < 3)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    // Done once per node, whatever the request's class, so an instance removed later is not put
    // back.
    if (!m_Started[node]) {
        m_Started[node] = true;
        for (uint8_t i = 1; i <= kAdcChannels; ++i)
            drive.Instances(U8(kAnalogInType)).insert(i);
    }
    const uint8_t cls = request[0];
    const uint8_t service = request[1];
    const uint8_t instance = request[2];
    // An attribute outside the block is no error: the request falls through to the tests below.
    if (service == kGet && request.size() >= 4)
        if (std::optional<Bytes> value = FromBlock(drive.FlashWords(), cls, instance, request[3]))
            return MerrixSimSuccess(*value);
    if (cls == U8(kSequencerFrameType) && service == U8(frame::svc::kFrame)) {
        // Counted by instance, so PeakResets has entries only for frames reset at least once.
        ++m_PeakResets[node][instance];
        drive.Set(cls, instance, U8(frame::kPeakLoad), drive.Get(cls, instance, U8(frame::kLoad)));
        return MerrixSimSuccess();
    }
    if (cls == U8(kDriveType) && service == U8(drive::svc::kReservedA)) {
        drive.SetLong(cls, instance, U8(drive::kServiceClock), 0);
        return MerrixSimSuccess();
    }
    return std::nullopt;
}

std::map<uint8_t, int> MerrixServicePlay::PeakResets(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_PeakResets.find(node);
    return it == m_PeakResets.end() ? std::map<uint8_t, int>{} : it->second;
}

} // namespace wiresim

/*
 * Simulates a drive's digital and analog points, encoders and faults on top of the simulator's
 * attribute store. Tests set inputs, read outputs and raise faults through m_sim, while Take sees
 * each request it is handed and works on the values passed with it. Take either builds the full
 * reply itself, as for converter outputs, or updates stored values and returns nothing so that the
 * normal handling still runs. Encoder steps and fault logs are the play's own state, kept per node
 * under m_mutex.
 */
#include "tests/support/wire/MerrixIoPlay.h"

#include "quorvance/merrix/MerrixIds.h"
#include "tests/support/wire/MerrixDriveSim.h"

#include <cstring>

namespace wiresim {

// Named, as the library's files compile in unity batches.
namespace ioplay {

using namespace merrix;

constexpr uint8_t kGet = 3;
constexpr uint8_t kSet = 4;
constexpr uint8_t kControl = static_cast<uint8_t>(kDriveType);
constexpr uint8_t kOutputWord = static_cast<uint8_t>(drive::kDigitalOutputState);
constexpr int kOutputs = 8;
constexpr int kLogSize = static_cast<int>(drive::kFaultLogEntries);

uint8_t U8(int32_t value) {
    return static_cast<uint8_t>(value);
}

// Reads the bytes as a little-endian IEEE float; missing high bytes count as zero and bytes past
// the fourth are ignored. The memcpy reinterprets the bits without breaking aliasing rules.
float FloatOf(const Bytes& bytes) {
    uint32_t raw = 0;
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i)
        raw |= uint32_t{bytes[i]} << (8 * i);
    float value = 0;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

// Inverse of FloatOf, low byte first: 1.0f is 0x3F800000 and gives 00 00 80 3F.
Bytes BytesOf(float value) {
    uint32_t raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    return Bytes{uint8_t(raw), uint8_t(raw >> 8), uint8_t(raw >> 16), uint8_t(raw >> 24)};
}

// Each output's state follows its bit of the word.
void SwitchOutputs(MerrixSimValues& values, uint32_t word) {
    // Bit k belongs to instance k + 1, so word 0x05 turns outputs 1 and 3 on and the other six
    // off.
    for (int k = 0; k < kOutputs; ++k)
        values.SetLong(U8(kDigOutType), U8(k + 1), U8(point::kState), (word >> k) & 1u);
}

} // namespace ioplay

MerrixIoPlay::MerrixIoPlay(MerrixDriveSim& sim) : m_sim(sim) {}

void MerrixIoPlay::SetInput(uint8_t node, int input, bool on) {
    using namespace ioplay;
    m_sim.SetLong(node, U8(kDigInType), U8(input), U8(point::kState), on ? 1 : 0);
}

bool MerrixIoPlay::Output(uint8_t node, int output) const {
    using namespace ioplay;
    return m_sim.Long(node, U8(kDigOutType), U8(output), U8(point::kState)) != 0;
}

void MerrixIoPlay::SetAnalogInput(uint8_t node, int input, float volts) {
    using namespace ioplay;
    // Inputs count from 1 here, so input 1 lands on kFirstInstance itself.
    m_sim.SetAttribute(node, U8(kAnalogInType), U8(anain::kFirstInstance + input - 1), U8(anain::kInput),
                       BytesOf(volts));
}

void MerrixIoPlay::SetEncoderTurning(uint8_t node, int encoder, int32_t countsPerRead) {
    using namespace ioplay;
    std::lock_guard lock(m_mutex);
    // Replaces any earlier step for this encoder; 0 stops it and a negative step turns it
    // backwards.
    m_turning[{node, U8(encoder)}] = countsPerRead;
}

void MerrixIoPlay::Raise(uint8_t node, uint32_t fault, int32_t seconds) {
    using namespace ioplay;
    // Two 32-bit words hold faults 1 to 64: fault 32 is bit 31 of the first, fault 33 bit 0 of the
    // second. A number outside that range sets no bit but is still counted and logged.
    if (fault >= 1 && fault <= 64) {
        const uint8_t word = U8(fault <= 32 ? drive::kFaultBits : drive::kMoreFaultBits);
        const uint32_t bit = (fault - 1) % 32;
        m_sim.SetLong(node, kControl, 1, word, m_sim.Long(node, kControl, 1, word) | 1u << bit);
    }
    m_sim.SetLong(node, kControl, 1, U8(drive::kFault), fault);
    m_sim.SetLong(node, kControl, 1, U8(drive::kFaultCount),
                  m_sim.Long(node, kControl, 1, U8(drive::kFaultCount)) + 1);
    std::vector<std::pair<int32_t, uint32_t>> log;
    {
        std::lock_guard lock(m_mutex);
        auto& entries = m_log[node];
        // Newest goes first, as entry 0 is the latest fault; the resize below then drops the
        // oldest.
        entries.insert(entries.begin(), {seconds, fault});
        if (entries.size() > static_cast<size_t>(kLogSize))
            entries.resize(kLogSize);
        log = entries;
    }
    // Works from the copy, so m_mutex is not held during the call into the simulator.
    m_sim.SetFaultLog(node, log);
}

std::optional<Bytes> MerrixIoPlay::Take(uint8_t node, MerrixSimValues& values, const Bytes& request) {
    using namespace ioplay;
    if (request.size() < 3)
        return std::nullopt;
    const uint8_t cls = request[0];
    const uint8_t service = request[1];
    const uint8_t instance = request[2];
    // A get is exactly class, service, instance and attribute.
    const bool get = service == kGet && request.size() == 4;
    const uint8_t attribute = request.size() >= 4 ? request[3] : 0;

    // Outputs: the services switch one, the drive's word all eight. Both are left to the drive to
    // acknowledge (and record) or to store.
    if (cls == kDigOutType && instance >= 1 && instance <= kOutputs &&
        (service == point::svc::kOn || service == point::svc::kOff)) {
        const bool on = service == point::svc::kOn;
        values.SetLong(cls, instance, U8(point::kState), on ? 1 : 0);
        const uint32_t word = values.Long(kControl, 1, kOutputWord);
        const uint32_t bit = 1u << (instance - 1);
        // Keeps the word in step with the single output: for output 3 the bit is 4, so word 0x01
        // becomes 0x05 when switched on and 0x01 again when off.
        values.SetLong(kControl, 1, kOutputWord, on ? word | bit : word & ~bit);
        return std::nullopt;
    }
    // The value's four bytes follow the four header bytes, hence the minimum of 8.
    if (cls == kControl && instance == 1 && service == kSet && attribute == kOutputWord &&
        request.size() >= 8) {
        uint32_t word = 0;
        for (size_t i = 0; i < 4; ++i)
            word |= uint32_t{request[4 + i]} << (8 * i);
        SwitchOutputs(values, word);
        return std::nullopt;
    }
    if (cls == kControl && service == drive::svc::kClearFaults) {
        // The fault count and the log survive a clear.
        for (int32_t id : {drive::kFaultBits, drive::kMoreFaultBits, drive::kFault})
            values.SetLong(kControl, 1, U8(id), 0);
        return std::nullopt;
    }
    // Converters: what the drive's channel makes of its value.
    if (get && cls == kAnalogInType && attribute == anain::kOutput) {
        const float input = FloatOf(values.Get(cls, instance, U8(anain::kInput)));
        const float scale = FloatOf(values.Get(cls, instance, U8(anain::kScale)));
        const float offset = FloatOf(values.Get(cls, instance, U8(anain::kOffset)));
        // Computed on each read and not stored: input 2.5, scale 2 and offset 0.5 read as 5.5.
        return MerrixSimSuccess(BytesOf(input * scale + offset));
    }
    // Only mode 0 takes the manual value; in other modes the get falls through to the stored
    // attribute.
    if (get && cls == kAnalogOutType && attribute == anaout::kOutput &&
        values.Long(cls, instance, U8(anaout::kMode)) == 0) {
        const float manual = FloatOf(values.Get(cls, instance, U8(anaout::kManualValue)));
        const float scale = FloatOf(values.Get(cls, instance, U8(anaout::kScale)));
        const float offset = FloatOf(values.Get(cls, instance, U8(anaout::kOffset)));
        return MerrixSimSuccess(BytesOf(manual * scale + offset));
    }
    if (get && cls == kEncoderType && attribute == encoder::kOutput) {
        int32_t step = 0;
        {
            std::lock_guard lock(m_mutex);
            if (const auto it = m_turning.find({node, instance}); it != m_turning.end())
                step = it->second;
        }
        // Advances the stored count before the get is served, so from 0 with a step of 100 the
        // first read gives 100. The unsigned addition wraps, which lets a negative step subtract.
        if (step)
            values.SetLong(cls, instance, attribute,
                           values.Long(cls, instance, attribute) + static_cast<uint32_t>(step));
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace wiresim

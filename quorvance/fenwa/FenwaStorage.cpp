/*
 * Turns reads and writes of attributes into the drive's command texts and its replies back into
 * numbers. The class part of an attribute id chooses the command, and the number part is written
 * into it in hexadecimal. Exchange sends the result and throws when the link reports an error. The
 * storage also keeps the list of running jogs, so that they can all be held in one call.
 */
#include "quorvance/fenwa/FenwaStorage.h"

#include "kitbase/model/ZRError.h"
#include "platform/core/Text.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaJog.h"
#include "wirelink/FenwaComm.h"
#include "wirelink/LinkTexts.h"

#include <algorithm>
#include <bit>

using platform::core::Format;

namespace {

// Exhausted retries, an unconfirmed command and an unknown code share the number 1, so only the
// text tells them apart.
ZRError FenwaStorageCommandError(int error) {
    switch (error) {
    case FenwaComm::DriveEnabled:
        return ZRError(11, "Command disabled when drive is enabled.");
    case FenwaComm::OutOfRange:
        return ZRError(6, "Data value out of range");
    case FenwaComm::InvalidCommand:
        return ZRError(2, "Command not supported by drive");
    case FenwaComm::UnexpectedAck:
        return ZRError(14, "Data not ready");
    case FenwaComm::RetriesExhausted:
        return ZRError(1, "Communication Error. Check cables.");
    case FenwaComm::NotConfirmed:
        return ZRError(1, linktext::kNotConfirmed);
    default:
        return ZRError(1, "Unexpected (unknown) error");
    }
}

} // namespace

FenwaStorage::FenwaStorage(FenwaComm* comm, uint8_t node) : StxStorage(comm, node), m_pComm(comm) {}

FenwaStorage::~FenwaStorage() = default;

// A jog that registers twice is kept once, so one RemoveJog is enough to take it out.
void FenwaStorage::AddJog(FenwaJog* jog) {
    if (std::find(m_Jogs.begin(), m_Jogs.end(), jog) == m_Jogs.end())
        m_Jogs.push_back(jog);
}

// Removing a jog that is not in the list does nothing.
void FenwaStorage::RemoveJog(FenwaJog* jog) {
    std::erase(m_Jogs, jog);
}

// The loop walks the list itself, so HoldAtOnce must not add or remove a jog while it runs.
void FenwaStorage::HoldJogsAtOnce() {
    for (FenwaJog* jog : m_Jogs)
        jog->HoldAtOnce();
}

void FenwaStorage::Exchange(const std::string& command, const std::string& data, std::string& reply,
                            int mode) {
    auto error = FenwaComm::NoError;
    SendWith(*m_pComm, GetNode(), command, data, reply, mode, error);
    if (error != FenwaComm::NoError)
        throw FenwaStorageCommandError(error);
}

// Parameters and stored values are read the same way: number 0x1F gives "SET01F". NoCommand must
// not return, since the branches that call it have no text to give.
std::string FenwaStorage::ReadCommand(int32_t attribute, ReadKind kind) const {
    const uint16_t cls = ClassOf(attribute);
    switch (cls) {
    case fenwa::cls::kParameter:
    case fenwa::cls::kStored:
        return Format("SET%03X", NumberOf(attribute));
    case fenwa::cls::kMonitor:
        if (kind == ReadKind::Float)
            NoCommand();
        return Format("MDM%02X", NumberOf(attribute));
    case fenwa::cls::kStatus:
    case fenwa::cls::kType:
    case fenwa::cls::kVersion:
        // Texts only: a number read of them has no command.
        if (kind != ReadKind::Text)
            NoCommand();
        return cls == fenwa::cls::kStatus ? "STS" : cls == fenwa::cls::kType ? "TYP" : "VER";
    default:
        NoCommand();
    }
}

// A parameter's value is joined to the command and the data stay empty: number 0x1F with "0064"
// gives "CHP01F0064". A stored value travels as data instead, "STR" with "01F0064", and waits for
// another kind of reply.
FenwaStorage::WriteCommand FenwaStorage::MakeWrite(int32_t attribute, const std::string& value) const {
    const unsigned number = NumberOf(attribute);
    switch (ClassOf(attribute)) {
    case fenwa::cls::kParameter:
        return {Format("CHP%03X", number) + value, {}, Ack};
    case fenwa::cls::kStored:
        return {"STR", Format("%03X", number) + value, UntilTok};
    default:
        // Statuses, texts and monitor values are read-only on the drive.
        NoCommand();
    }
}

// The length of the reply decides the sign: "FF9C" is -100, but "0000FF9C" is 65436.
int32_t FenwaStorage::ParseLong(const std::string& reply) const {
    const uint32_t bits = ParseHex(reply);
    return reply.size() == 4 ? static_cast<int16_t>(bits & 0xFFFF) : static_cast<int32_t>(bits);
}

uint32_t FenwaStorage::ParseUlong(const std::string& reply) const {
    return ParseHex(reply);
}

std::string FenwaStorage::LongText(int32_t value, int size) const {
    const auto bits = static_cast<uint32_t>(value);
    switch (size) {
    case 1:
        if (value < -128 || value > 127)
            Fail(6, "Invalid data value");
        return Format("%01X", bits & 0xFF);
    // The range is tested before the mask, which would otherwise cut a large value without notice.
    // So -100 becomes "FF9C", and 40000 is refused.
    case 2:
        if (value < -32768 || value > 32767)
            Fail(6, "Invalid data value");
        return Format("%04X", bits & 0xFFFF);
    case 4:
        return Format("%08X", bits);
    default:
        Fail(3, "Invalid Data Size");
    }
}

// Two bytes take the full unsigned range here, so 40000 becomes "9C40"; ParseLong would read those
// digits as -25536, and ParseUlong has to be used for them.
std::string FenwaStorage::UlongText(uint32_t value, int size) const {
    switch (size) {
    case 2:
        if (value > 0xFFFF)
            Fail(6, "Invalid data value");
        return Format("%04X", value);
    case 4:
        return Format("%08X", value);
    default:
        Fail(3, "Invalid Data Size");
    }
}

// Sends the bit pattern of the float and not its rounded value: 1.0 becomes "3F800000".
std::string FenwaStorage::FloatText(float value) const {
    return Format("%08X", std::bit_cast<uint32_t>(value));
}

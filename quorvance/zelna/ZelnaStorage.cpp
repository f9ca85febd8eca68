/*
 * Speaks the text protocol of one Zelna drive. ReadCommand and MakeWrite pick a command from the
 * class and number packed in an attribute id, the text and parse methods convert the values, and
 * Exchange sends the command and turns a link error into a thrown ZRError. ReadProductCode differs
 * in that it catches that error, shows it and returns false.
 */
#include "quorvance/zelna/ZelnaStorage.h"

#include "kitbase/model/ZRError.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "wirelink/LinkTexts.h"
#include "wirelink/ZelnaComm.h"

#include <bit>
#include <limits>

using platform::core::Format;

namespace {

// The drive's refusals; CAN sits where Fenwa has "Data not ready".
struct Refusal {
    ZelnaComm::CommandError error;
    // The number the ZRError carries. It is not unique: 1 serves the checksum error, the missing
    // confirmation and the unknown error alike.
    int32_t code;
    const char* text;
};
constexpr Refusal kRefusals[] = {
    {ZelnaComm::DriveEnabled, 11, "Command disabled when drive is enabled."},
    {ZelnaComm::OutOfRange, 6, "Data value out of range"},
    {ZelnaComm::InvalidCommand, 2, "Command not supported by drive"},
    {ZelnaComm::Cancelled, 5, "Command cancelled by drive"},
    {ZelnaComm::UnexpectedAck, 14, "Data not ready"},
    {ZelnaComm::ChecksumError, 1, "Communication Error. Check cables."},
    {ZelnaComm::NotConfirmed, 1, linktext::kNotConfirmed},
};

// Takes the first entry that matches; an error without an entry still becomes a ZRError, so no
// link error passes unreported.
ZRError ZelnaStorageCommandError(int error) {
    for (const Refusal& refusal : kRefusals)
        if (refusal.error == error)
            return ZRError(refusal.code, refusal.text);
    return ZRError(1, "Unexpected (unknown) error");
}

} // namespace

ZelnaStorage::ZelnaStorage(ZelnaComm* comm, uint8_t node) : StxStorage(comm, node), m_pComm(comm) {}

ZelnaStorage::~ZelnaStorage() = default;

void ZelnaStorage::Exchange(const std::string& command, const std::string& data, std::string& reply,
                            int mode) {
    auto error = ZelnaComm::NoError;
    // Raw sends the command alone: data is not used and reply stays as the caller passed it.
    if (mode == Raw)
        m_pComm->SendRawData(GetNode(), command, error);
    else
        SendWith(*m_pComm, GetNode(), command, data, reply, mode, error);
    if (error != ZelnaComm::NoError)
        throw ZelnaStorageCommandError(error);
}

// The widths are minimums filled with zeros: number 7 gives "SET007" as a parameter, "XET0007" as
// an extended one and "MDM07" as a monitor value.
std::string ZelnaStorage::ReadCommand(int32_t attribute, ReadKind kind) const {
    using namespace zelna::cls;
    const uint16_t cls = ClassOf(attribute);
    const unsigned number = NumberOf(attribute);
    switch (cls) {
    // Stored and plain parameters are read with the same command; only MakeWrite tells them apart.
    case kParameter:
    case zelna::cls::kStored:
        return Format("SET%03u", number);
    case kExtended:
    case kExtendedStored:
        return Format("XET%04u", number);
    case kMonitor:
        if (kind == ReadKind::Float)
            NoCommand();
        return Format("MDM%02u", number);
    case kStatus:
    case kType:
    case kVersion:
        // Texts only: a number read of them has no command.
        if (kind != ReadKind::Text)
            NoCommand();
        return cls == kStatus ? "STS" : cls == kType ? "TYP" : "VER";
    default:
        // NoCommand must not return, since no value follows it here.
        NoCommand();
    }
}

// Plain classes join number and value to the command and wait for an Ack; stored ones send them as
// data. Parameter 7 with value "50" is "CHP00750" when plain, and "STR" with data "00750" when
// stored.
ZelnaStorage::WriteCommand ZelnaStorage::MakeWrite(int32_t attribute, const std::string& value) const {
    using namespace zelna::cls;
    const unsigned number = NumberOf(attribute);
    switch (ClassOf(attribute)) {
    case kParameter:
        return {Format("CHP%03u", number) + value, {}, Ack};
    case zelna::cls::kStored:
        return {"STR", Format("%03u", number) + value, UntilTok};
    case kExtended:
        return {Format("XHP%04u", number) + value, {}, Ack};
    case kExtendedStored:
        return {"XTR", Format("%04u", number) + value, UntilTok};
    default:
        // Statuses, texts and monitor values are read-only on the drive.
        NoCommand();
    }
}

// Replies of "4294967295" and "-1" both give -1.
int32_t ZelnaStorage::ParseLong(const std::string& reply) const {
    // Unsigned words and long words come back as the drive holds them; the bits are kept.
    return static_cast<int32_t>(ParseUlong(reply));
}

uint32_t ZelnaStorage::ParseUlong(const std::string& reply) const {
    // Values above the signed range go out negative (UlongText), and may come back either way.
    return static_cast<uint32_t>(
        ParseDecimal(reply, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max()));
}

// One and two byte values are checked as signed but sent as unsigned: -1 goes out as "255" or
// "65535", and 200 in one byte is refused. Four bytes need no check, as the type already bounds
// them.
std::string ZelnaStorage::LongText(int32_t value, int size) const {
    switch (size) {
    case 1:
        if (value < -128 || value > 127)
            Fail(6, "Invalid data value");
        return Format("%u", static_cast<uint32_t>(value) & 0xFF);
    case 2:
        if (value < -32768 || value > 32767)
            Fail(6, "Invalid data value");
        return Format("%u", static_cast<uint32_t>(value) & 0xFFFF);
    case 4:
        return Format("%d", value);
    default:
        Fail(3, "Invalid Data Size");
    }
}

// With four bytes, 4294967295 goes out as "-1", which ParseUlong turns back into the same value.
// One byte is not a size this method takes.
std::string ZelnaStorage::UlongText(uint32_t value, int size) const {
    switch (size) {
    case 2:
        if (value > 0xFFFF)
            Fail(6, "Invalid data value");
        return Format("%u", value);
    case 4:
        return Format("%d", static_cast<int32_t>(value));
    default:
        Fail(3, "Invalid Data Size");
    }
}

// Sends the bits of the float, not its value: 1.0 gives "3F800000". There is no zero padding, so
// 0.0 gives "0".
std::string ZelnaStorage::FloatText(float value) const {
    return Format("%X", std::bit_cast<uint32_t>(value));
}

// Must equal the text ReadCommand makes for the product code, because KeepProductCode files the
// early reply under it for later reads.
std::string ZelnaStorage::ProductCodeRequest() {
    return Format("SET%03d", zelna::attr::kProductCode);
}

// When false comes back, code still holds what the caller put there. A false from ReadString
// brings no message; a ZRError does.
bool ZelnaStorage::ReadProductCode(int32_t cls, int32_t instance, int& code) {
    std::string reply;
    try {
        if (!ReadString(cls, instance, zelna::attr::kProductCode, reply))
            return false;
        // No number is no product code: the old value would pass for the drive's.
        code = static_cast<int>(
            ParseDecimal(reply, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        return true;
    } catch (const ZRError& e) {
        platform::core::MessageBox(
            Format("%s\nUnable to determine version information.", e.GetMessage().c_str()));
        return false;
    }
}

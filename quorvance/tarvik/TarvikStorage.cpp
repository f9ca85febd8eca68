/*
 * Turns typed reads, writes and services into short hexadecimal requests to one drive and its
 * replies back into values. A request is built from a parameter, a function digit and an optional
 * index, then goes through Exchange, which takes the line, sends it and deals with a lost link;
 * only the at-once stop bypasses that path. Numeric reads check the reply's length and digits
 * before a value is handed out. A refusal by the drive surfaces as a ZRError, whereas a lost link
 * ends in a false return and a broken storage that turns down later exchanges.
 */
#include "quorvance/tarvik/TarvikStorage.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZREye.h"
#include "kitbase/model/ZRProgress.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/Text.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "wirelink/LinkTexts.h"
#include "wirelink/NoxelComm.h"
#include "wirelink/SerialComm.h"
#include "wirelink/TriesWhile.h"
#include "wirelink/ZRCommError.h"

#include <bit>

using platform::core::Format;

namespace {

enum TarvikStorageFunction : unsigned { kRead = 0, kCommand = 1, kWrite = 3 };
// The function's digit in a request, after the parameter's three.
constexpr size_t kFunctionAt = 3;

[[noreturn]] void Fail(int32_t code, const char* message) {
    throw ZRError(code, message);
}

void CheckSize(int size) {
    if (size != 1 && size != 2 && size != 4)
        Fail(3, "Invalid Data Size");
}

// Parameter, function and (when the index field is an array index) the index. Writes to an index
// field of 256 and up take the command form: function 1 and the field less 256.
std::string Head(int32_t id, unsigned function, bool write) {
    const unsigned parameter = static_cast<uint32_t>(id) >> 16;
    unsigned index = static_cast<uint32_t>(id) & 0xFFFF;
    // For a write to parameter 16, field 5 gives 010305 and field 0x105 gives 010105. Field 0x200
    // leaves 256, which is above 255, so no index follows and the head is just 0101. 0xFFFF is
    // kept out of this because it means no index, not a command.
    if (write && index >= 256 && index != 0xFFFF) {
        function = kCommand;
        index -= 256;
    }
    std::string head = Format("%03X%01X", parameter, function);
    if (index <= 255)
        head += Format("%02X", index);
    return head;
}

// A service's request: the command form of its parameter, then the data characters as they are.
std::string ServiceRequest(int32_t service, const ZRStorage::Bytes& data) {
    // Passing write as false keeps the index field as it is; the function is the command one
    // already. Service parameter 106 without an index and without data gives 06A1.
    std::string request = Head(service, kCommand, false);
    request.append(data.begin(), data.end());
    return request;
}

std::string HexBytes(const uint8_t* data, size_t length) {
    std::string text;
    text.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        text.push_back(static_cast<char>(NoxelComm::ToAsciiVal(data[i] >> 4)));
        text.push_back(static_cast<char>(NoxelComm::ToAsciiVal(data[i] & 0x0F)));
    }
    return text;
}

// The whole text as one hexadecimal number; a drive never pads or signs its digits.
uint32_t ParseHex(const std::string& text) {
    // Empty text gives 0 and more than eight digits would push the first ones out, so callers go
    // through Read, which has already fixed the length at 2, 4 or 8.
    uint32_t value = 0;
    for (char c : text) {
        int digit = NoxelComm::ToHexVal(c);
        if (digit < 0)
            Fail(2, "Drive returned bad data");
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

// Maps the two hexadecimal digits of a refusal to an error: "06" becomes ZRError 11. Text of
// another length or with a bad digit keeps code 0 and ends in the default. Refusals 1, 4 and 5
// share error 6, which RetryLostComm relies on to recognise a value the drive does not accept.
ZRError DriveError(const std::string& data) {
    int code = 0;
    if (data.size() == 2) {
        int high = NoxelComm::ToHexVal(data[0]), low = NoxelComm::ToHexVal(data[1]);
        if (high >= 0 && low >= 0)
            code = high * 16 + low;
    }
    switch (code) {
    case 1:
        return ZRError(6, "Invalid Data");
    case 2:
        return ZRError(8, "Command Not Available, Invalid Drive State.");
    case 3:
        return ZRError(15, "EEPROM Write Rrror");
    case 4:
        return ZRError(6, "Data Below Minimum");
    case 5:
        return ZRError(6, "Data Above Maximum");
    case 6:
        return ZRError(11, "Command disabled when drive is enabled.");
    case 7:
        return ZRError(15, "Invalid Array Index");
    case 8:
        return ZRError(2, "Invalid Function Code");
    case 9:
        return ZRError(12, "Invalid Parameter Number");
    default:
        return ZRError(1, "Communication Error");
    }
}

} // namespace

TarvikStorage::TarvikStorage(NoxelComm* comm, uint8_t node) : ZROnLineStorage(node), m_pComm(comm) {
    SetBaseDir({});
}

TarvikStorage::~TarvikStorage() = default;

bool TarvikStorage::Create(int32_t, int32_t&) {
    Fail(5, "Create Not Implemented");
}

bool TarvikStorage::Delete(int32_t, int32_t) {
    Fail(5, "Delete Not Implemented");
}

bool TarvikStorage::GetFreeSpace(int32_t& bytes) {
    // A fixed figure; the drive is not asked.
    bytes = 100000;
    return true;
}

bool TarvikStorage::GetInstanceList(int32_t, Ids&) {
    Fail(3, "GetInstanceList Not Implemented");
}

bool TarvikStorage::GetVersion(int32_t cls, int32_t instance, uint32_t& version) {
    try {
        uint32_t word = 0;
        if (!ReadUlong(cls, instance, Id(tarvik::param::kFirmwareVersion), word, 2))
            return false;
        // 257 is 0x0101, that is 1.1. A word of 0x0100 is returned as it is, while 0x0101 with
        // build 5 becomes 0x010105, so versions with a build number compare higher than those
        // without.
        if (word < 257) {
            version = word;
            return true;
        }
        uint32_t build = 0;
        if (!ReadUlong(cls, instance, Id(tarvik::param::kFirmwareBuildNumber), build, 1))
            return false;
        version = word << 8 | build;
        return true;
    } catch (const ZRError&) {
        return false;
    }
}

bool TarvikStorage::InvokeService(int32_t, int32_t, int32_t service, const Bytes& data,
                                  std::optional<Bytes>&) {
    const std::string request = ServiceRequest(service, data);
    // Taken before the request goes out, so that MotionStopped gets the count as it stood before
    // the stop.
    const uint64_t moves = GetMoves();
    if (!Write(request))
        return false;
    // A stop the drive took ends the motion it stops.
    if (OwesStop(request))
        MotionStopped(moves);
    return true;
}

bool TarvikStorage::InvokeAtOnce(int32_t service, const Bytes& data) {
    return WriteStopAtOnce(ServiceRequest(service, data), true, Taken::Undoable);
}

void TarvikStorage::WriteFrameAtOnce(const std::string& frame, std::function<void(bool)> answered) {
    m_pComm->WriteAtOnce(GetNode(), reinterpret_cast<const unsigned char*>(frame.data()),
                         static_cast<unsigned short>(frame.size()), std::move(answered));
}

SerialComm* TarvikStorage::LinePort() const {
    return m_pComm->GetCommObject();
}

bool TarvikStorage::StopWouldWait() const {
    return StopWouldWaitFor(&NoxelComm::AnswerStep);
}

bool TarvikStorage::Read(int32_t attribute, std::string& reply, size_t length) {
    const std::string request = Head(attribute, kRead, false);
    // A reply kept for the current pass spares the exchange. The length check below applies to it
    // too, since the same request may be read with different sizes.
    if (!PassCopy(request, reply)) {
        if (!Exchange(request, reply))
            return false;
        KeepForPass(request, reply);
    }
    if (reply.size() != length)
        Fail(16, "Drive returned wrong number of characters");
    return true;
}

bool TarvikStorage::ReadBool(int32_t cls, int32_t instance, int32_t attribute, bool& value) {
    int32_t number = 0;
    if (!ReadLong(cls, instance, attribute, number, 1))
        return false;
    value = number != 0;
    return true;
}

bool TarvikStorage::ReadFloat(int32_t, int32_t, int32_t attribute, float& value) {
    std::string reply;
    if (!Read(attribute, reply, 8))
        return false;
    // The eight digits are the IEEE bit pattern, not a number to convert: 3F800000 is 1.0.
    value = std::bit_cast<float>(ParseHex(reply));
    return true;
}

bool TarvikStorage::ReadLong(int32_t cls, int32_t instance, int32_t attribute, int32_t& value, int size) {
    uint32_t bits = 0;
    if (!ReadUlong(cls, instance, attribute, bits, size))
        return false;
    // The narrowing cast restores the sign: FF read with size 1 is 255 as unsigned and -1 here,
    // while FF read as 00FF with size 2 stays 255.
    if (size == 1)
        value = static_cast<int8_t>(bits);
    else if (size == 2)
        value = static_cast<int16_t>(bits);
    else
        value = static_cast<int32_t>(bits);
    return true;
}

bool TarvikStorage::ReadUlong(int32_t, int32_t, int32_t attribute, uint32_t& value, int size) {
    CheckSize(size);
    std::string reply;
    if (!Read(attribute, reply, static_cast<size_t>(size) * 2))
        return false;
    value = ParseHex(reply);
    return true;
}

bool TarvikStorage::ReadString(int32_t, int32_t, int32_t attribute, std::string& value) {
    value.clear();
    std::string reply;
    // Goes straight to Exchange, not through Read, because the length of a string is not known
    // beforehand.
    if (!Exchange(Head(attribute, kRead, false), reply))
        return false;
    // Two digits make one character: 4142 gives "AB". A pair with a bad digit becomes '*' instead
    // of failing the read, and a single digit left at the end is ignored.
    for (size_t i = 0; i + 1 < reply.size(); i += 2) {
        int high = NoxelComm::ToHexVal(reply[i]), low = NoxelComm::ToHexVal(reply[i + 1]);
        value.push_back(high < 0 || low < 0 ? '*' : static_cast<char>(high * 16 + low));
    }
    return true;
}

bool TarvikStorage::ReadRaw(int32_t, int32_t, int32_t attribute, std::string& text) {
    std::string reply;
    if (!Exchange(Head(attribute, kRead, false), reply))
        return false;
    if (reply.size() > kMaxRaw)
        Fail(16, "Drive returned too many characters");
    text = std::move(reply);
    return true;
}

bool TarvikStorage::Write(const std::string& request) {
    // Dropped before the exchange, so that even after a failed write the next read asks the drive.
    DropPassCopies();
    std::string reply;
    if (!Exchange(request, reply))
        return false;
    if (!reply.empty())
        Fail(16, "Drive returned wrong number of characters");
    return true;
}

bool TarvikStorage::WriteBool(int32_t cls, int32_t instance, int32_t attribute, bool value) {
    return WriteLong(cls, instance, attribute, value ? 1 : 0, 1);
}

bool TarvikStorage::WriteFloat(int32_t, int32_t, int32_t attribute, float value) {
    return Write(Head(attribute, kWrite, true) + Format("%08X", std::bit_cast<uint32_t>(value)));
}

bool TarvikStorage::WriteLong(int32_t, int32_t, int32_t attribute, int32_t value, int size) {
    CheckSize(size);
    if ((size == 1 && (value < -128 || value > 127)) || (size == 2 && (value < -32768 || value > 32767)))
        Fail(6, "Invalid data value");
    // The mask cuts the sign extension, which the format's width would not: -2 with size 2 is
    // FFFFFFFE and has to go out as FFFE. Size 4 is handled apart because shifting a 32-bit value
    // by 32 is undefined.
    const uint32_t mask = size == 4 ? 0xFFFFFFFFu : (1u << (size * 8)) - 1;
    return Write(Head(attribute, kWrite, true) +
                 Format("%0*X", size * 2, static_cast<uint32_t>(value) & mask));
}

bool TarvikStorage::WriteUlong(int32_t, int32_t, int32_t attribute, uint32_t value, int size) {
    CheckSize(size);
    if ((size == 1 && value > 255) || (size == 2 && value > 65535))
        Fail(6, "Invalid data value");
    return Write(Head(attribute, kWrite, true) + Format("%0*X", size * 2, value));
}

bool TarvikStorage::WriteString(int32_t, int32_t, int32_t attribute, const std::string& value) {
    if (value.size() > kMaxString)
        Fail(6, "Invalid Data Size");
    return Write(Head(attribute, kWrite, true) +
                 HexBytes(reinterpret_cast<const uint8_t*>(value.data()), value.size()));
}

bool TarvikStorage::SendMessage(int32_t id, unsigned function, const Bytes& data, std::string& reply,
                                size_t expected, unsigned long timeout) {
    // The function has one hexadecimal digit in the request; 16 would print as two and shift
    // everything after it.
    if (function > 15)
        Fail(3, "Invalid function code.");
    DropPassCopies();
    std::string answer;
    if (!Exchange(Head(id, function, false) + HexBytes(data.data(), data.size()), answer, timeout))
        return false;
    if (answer.size() != expected)
        Fail(16, "Drive returned wrong number of characters");
    // With no characters expected, the caller's reply keeps its former content.
    if (expected > 0)
        reply = std::move(answer);
    return true;
}

bool TarvikStorage::Exchange(const std::string& request, std::string& reply, unsigned long timeout) {
    if (request.size() > kMaxRequest)
        Fail(3, "Invalid Data Size");
    // Also ends exchanges that are started while RetryLostComm has its question open, since it
    // marks the storage broken first.
    if (IsBroken())
        return false;
    ZREye::Instance()->Increment();
    ZRProgress::Instance()->Increment(1.0);
    // At most two rounds: the first may lead to a retry, the second reports the loss. A refusal
    // thrown as ZRError by Transfer is not caught here and reaches the caller without another try.
    for (int attempt = 1;; ++attempt) {
        try {
            // The line first: its wait takes the user's input, and a start (ZROnLineStorage::Start)
            // a stop given meanwhile overtook is not written after that stop. Let go before any box.
            const SerialComm::LineLock line = SerialComm::Lock(LinePort());
            if (TriesWhile::Over())
                return false;
            // A read or a stop a stop crossed goes again after the stop: hearing it twice does the
            // drive no harm.
            const bool read = request.size() > kFunctionAt && request[kFunctionAt] == '0' + kRead;
            return SendPastStops(read || IsStop(request), [&] { return Transfer(request, reply, timeout); });
        } catch (const ZRCommError& e) {
            // A start that yielded to a stop given since it was asked: the stop is what the drive
            // hears last, and nothing failed, so nobody is asked about the link.
            if (TriesWhile::Over())
                return false;
            int code = e.GetError();
            // A stop crossed it and left its answer unknown: neither sent again nor a lost drive.
            if (e.NotConfirmed())
                Fail(0, linktext::kNotConfirmed);
            // m_bLost is looked at after the retry because the host-link write inside it is an
            // exchange of its own, which may have lost the drive and reported it already.
            if (attempt == 1 && RetryLostComm(code) && !m_bLost)
                continue;
            if (!m_bLost)
                ReportCommError(code);
            return false;
        }
    }
}

bool TarvikStorage::Transfer(const std::string& request, std::string& reply, unsigned long timeout) {
    unsigned char buffer[NoxelReplyParser::kMaxLine + 1];
    unsigned short length = 0;
    int driveError = 0;
    m_pComm->ExchgMessage(GetNode(), reinterpret_cast<const unsigned char*>(request.data()),
                          static_cast<unsigned short>(request.size()), buffer, length, driveError, timeout);
    if (length > kMaxReply)
        Fail(16, "Drive returned too many characters");
    reply.assign(reinterpret_cast<const char*>(buffer), length);
    // On a refusal the reply holds the error digits instead of data, so it must be filled before
    // this.
    if (driveError)
        throw DriveError(reply);
    return true;
}

bool TarvikStorage::RetryLostComm(int& code) {
    if (code != ZRCommError::NodeInactive && code != ZRCommError::NoResponse)
        return false;
    // Stays set on the two failing returns that follow, so nothing else is sent to the drive
    // meanwhile.
    SetBroken(true);
    if (!AskLinkRetry())
        return false;
    try {
        // The drive was found: one late answer to the probe does not lose it.
        m_pComm->RefreshNode(GetNode(), true);
    } catch (const ZRCommError& e) {
        code = e.GetError();
        return false;
    }
    // Must be cleared before the host-link write below, which would otherwise return false in
    // Exchange without being sent.
    SetBroken(false);
    if (!m_pComm->IsNodeActive(GetNode()))
        return false;
    FoundAgain();
    // The drive takes the host back on the link, as after identification.
    const int32_t hostLink = Id(tarvik::param::kHostLink, 0x200);
    try {
        WriteLong(0, 0, hostLink, 2, 1);
    } catch (const ZRError& e) {
        // Error 6 means the drive refused the value 2, so 1 is tried. Other errors, and a refusal
        // of 1 as well, are dropped: the link is back and the interrupted request can still be
        // repeated.
        if (e.GetError() == 6) {
            try {
                WriteLong(0, 0, hostLink, 1, 1);
            } catch (const ZRError&) {
            }
        }
    }
    return true;
}

void TarvikStorage::ReportCommError(int code) {
    // Thrown before the storage is marked broken, so later requests are still sent.
    if (code == ZRCommError::ProtocolError)
        Fail(0, "An improperly formatted message was sent to the drive. \nNotify technical support.");
    // Both flags are set before Notify, so an observer that reads from the drive in response gets
    // false at once and causes no second report.
    SetBroken(true);
    m_bLost = true;
    Notify(ZRUpdate::ValueChanged);
    ShowLinkLost(code);
}

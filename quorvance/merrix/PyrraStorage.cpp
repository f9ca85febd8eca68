/*
 * Carries attribute reads, writes and services to a drive as short byte requests and turns the
 * replies into values or errors. The typed Read and Write methods rest on GetAttribute and
 * SetAttribute; these and InvokeService rest on Request, which goes through Transact and Send to
 * the link. A false result generally means that no usable reply came, while a refusal by the drive
 * or a malformed reply is thrown as ZRError. Create, Delete, ObjectExists and GetVersion turn such
 * errors into a message box and false. Attribute values and versions are kept for a refresh pass
 * and dropped before a request that may change them.
 */
#include "quorvance/merrix/PyrraStorage.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZREye.h"
#include "kitbase/model/ZRProgress.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/PyrraReply.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "wirelink/HalvoMaster.h"
#include "wirelink/Querin.h"
#include "wirelink/SerialComm.h"
#include "wirelink/TriesWhile.h"
#include "wirelink/ZRCommError.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

using platform::core::MessageBox;

namespace {

constexpr const char* kMalformed =
    "An improperly formatted message was sent to the drive. \nNotify technical support.";
constexpr const char* kInvalidReplies = "3 Invalid responses received from drive";

// The position is the magnitude of the drive's error code, so the order is part of the protocol
// and an entry put in the middle would shift every text after it.
constexpr std::array<const char*, 53> kErrorTexts = {
    "No Drive Error",
    "Invalid class",
    "Invalid instance",
    "Invalid service",
    "Invalid attribute",
    "Invalid state",
    "Invalid mode",
    "Invalid pointer",
    "Invalid type",
    "Invalid access",
    "Invalid argument",
    "Not implemented",
    "Already exists",
    "Does not exist",
    "Can not allocate",
    "Packet failure",
    "Command empty",
    "Command full",
    "Response empty",
    "Response full",
    "File system error",
    "Invalid handle",
    "Invalid header",
    "Invalid section",
    "Invalid symbol",
    "Invalid relocation",
    "Load cancelled",
    "Receiver empty",
    "Transmitter full",
    "Invalid timer",
    "Invalid channel",
    "Invalid digit",
    "No event available",
    "Buffer full",
    "Buffer empty",
    "Invalid packet",
    "Invalid block",
    "Invalid offset",
    "Can not initialize",
    "Not initialized",
    "Flash failure",
    "Invalid checksum",
    "Invalid source",
    "Invalid motor, motor not selected",
    "Invalid drive, drive not selected",
    "Cam profile is invalid",
    "Gate array firmware is invalid. It may be old, or you may need to cycle drive power to apply "
    "updated firmware.",
    "Invalid Index",
    "Cam table is invalid",
    "Invalid Command",
    "Drive received an invalid response from intelligent encoder",
    "Drive communication with intelligent encoder: command timeout",
    "Drive communication with intelligent encoder: response timeout",
};

// Class, service, instance and attribute each travel as one byte; higher bits are cut off, so 300
// goes out as 44.
uint8_t Low(int32_t value) {
    return static_cast<uint8_t>(value & 0xFF);
}

std::string TypeName(int32_t cls) {
    return ZRGlobalDataMgr::GetTypeName(cls);
}

} // namespace

PyrraStorage::PyrraStorage(Querin* querin, uint8_t node) : ZROnLineStorage(node), m_pQuerin(querin) {
    SetBaseDir("");
}

PyrraStorage::~PyrraStorage() = default;

namespace {
// A service request without data, as InvokeService sends it.
std::string ServiceRequest(int32_t cls, int32_t instance, int32_t service) {
    // These bytes also identify a stop: MotionStarts, MotionEnded and OwesMotionStop must build
    // the same string for the same motion, or a stop would not be matched with its start.
    return {static_cast<char>(Low(cls)), static_cast<char>(Low(service)), static_cast<char>(Low(instance))};
}

// An attribute read or an object lookup: the drive does nothing when it hears it twice.
bool AskedAgainSafely(const PyrraStorage::Bytes& request) {
    // Byte 1 holds the service in attribute and service requests alike. A request too short to
    // have one counts as not repeatable.
    if (request.size() < 2)
        return false;
    switch (request[1]) {
    case PyrraStorage::kGetAttribute:
    case PyrraStorage::kFirstInstance:
    case PyrraStorage::kNextInstance:
    case PyrraStorage::kExists:
        return true;
    default:
        return false;
    }
}
} // namespace

// Registers the stop that the motion will need. The motion node calls this before it sends the
// start, so the stop is already known if the start's reply is lost.
void PyrraStorage::MotionStarts(int32_t cls, int32_t instance, int32_t stopService) {
    MayMove(ServiceRequest(cls, instance, stopService));
}

// The moves value is what the caller read from GetMoves before it sent the stop, not the count at
// the time of this call.
void PyrraStorage::MotionEnded(int32_t cls, int32_t instance, int32_t stopService, uint64_t moves) {
    const std::string stop = ServiceRequest(cls, instance, stopService);
    MotionStopped(moves, &stop);
}

bool PyrraStorage::OwesMotionStop(int32_t cls, int32_t instance, int32_t stopService) const {
    return OwesStop(ServiceRequest(cls, instance, stopService));
}

void PyrraStorage::WriteFrameAtOnce(const std::string& frame, std::function<void(bool)> answered) {
    // The length is passed as one byte, so a frame must not be longer than 255 bytes.
    m_pQuerin->WriteAtOnce(GetNode(), reinterpret_cast<const unsigned char*>(frame.data()),
                           static_cast<unsigned char>(frame.size()), std::move(answered));
}

std::string PyrraStorage::GetErrorText(int32_t code) {
    // The magnitude picks the text; int32 minimum has none and is unrecognised too.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(code));
    // Codes 7 and -7 both give "Invalid pointer"; 52 is the last code with a text, and 53 is
    // already unrecognised.
    if (magnitude >= static_cast<int64_t>(kErrorTexts.size()))
        return "Unrecognized Error";
    return kErrorTexts[static_cast<size_t>(magnitude)];
}

// One Tries is shared by all calls of Send, so the limit on sends holds for the whole request and
// does not start again after a retry the user agreed to. Unsure means just that: the link was
// found again and the request may go once more.
bool PyrraStorage::Transact(const Bytes& request, Bytes& reply) {
    Tries tries;
    Fate fate = Send(request, reply, tries);
    while (fate == Fate::Unsure)
        fate = Send(request, reply, tries);
    return fate == Fate::Answered;
}

// Sends the request until it is answered, given up or to be decided by the caller. Invalid replies
// are retried in the loop here, while silence leaves through the catch block, where the user is
// asked. Errors that are no loss of the link are thrown.
PyrraStorage::Fate PyrraStorage::Send(const Bytes& request, Bytes& reply, Tries& tries) {
    // A link known to be lost is not tried again, so a run of reads after the loss does not wait
    // for a timeout each time.
    if (IsBroken())
        return Fate::Lost;
    // Refused before anything is built for the link: the data count is one byte.
    if (request.size() > kMaxRequest)
        throw ZRError(0, kMalformed);
    // Owed closes free the drive's handles, which only its files need; a stop or any other
    // request waits for none of them.
    if (!request.empty() && (request[0] == merrix::kFileType || request[0] == merrix::kFileSystemClass))
        PayOwed();
    // A request is one step, however often it is sent.
    if (tries.sends == 0) {
        ZREye::Instance()->Increment();
        ZRProgress::Instance()->Increment(1.0);
    }
    while (tries.sends < kSends) {
        // Counted before the send, so an attempt that ends in an exception uses up a try as well.
        const int send = ++tries.sends;
        unsigned char buffer[HalvoMaster::kMaxMessage];
        unsigned short length = 0;
        unsigned short status = 0;
        try {
            SendPast(request, buffer, length, status);
        } catch (const ZRCommError& e) {
            const int code = e.GetError();
            // A start that yielded to a stop given since it was asked (ZROnLineStorage::Start): the
            // stop is what the drive hears last, and nothing failed.
            if (TriesWhile::Over())
                return Fate::Lost;
            // A stop crossed it and left its answer unknown: it is not sent again, nor is the drive lost.
            if (e.NotConfirmed())
                throw ZRError(0, e.GetMessage());
            // The order of the tests matters: the user is asked only about silence or an inactive
            // node, and not after the last permitted send, when a yes could no longer be followed.
            const bool retryable = code == ZRCommError::NodeInactive || code == ZRCommError::NoResponse;
            if (retryable && send < kSends && AskRetry())
                // A read is asked afresh; what the drive acted on is not done twice where its
                // reply came after all.
                return !AskedAgainSafely(request) && HeldReply(reply) ? Fate::Answered : Fate::Unsure;
            // A protocol error leaves by an exception from this call; the lines below run only for
            // a lost link.
            OnCommError(code);
            if (tries.lost)
                m_pQuerin->OweOnReply(GetNode(), tries.lost);
            return Fate::Lost;
        }
        // A refusal by the drive counts as answered too; TakeResult later turns it into an error.
        // Any other first byte, or an empty reply, is invalid.
        if (length > 0 && (buffer[0] == kSuccess || buffer[0] == kFailure)) {
            reply.assign(buffer, buffer + length);
            return Fate::Answered;
        }
        // The count reaches the limit only if every permitted send drew an invalid reply. If an
        // earlier send met silence and the last one an invalid reply, the loop ends instead and
        // the request is Lost.
        if (++tries.invalid == kSends)
            throw ZRError(0, kInvalidReplies);
    }
    return Fate::Lost;
}

// Looks for an answer that Querin holds for the node from an earlier send. It lets a write or
// service that was carried out count as answered instead of being repeated; the reply stays
// untouched when false is returned.
bool PyrraStorage::HeldReply(Bytes& reply) {
    unsigned char buffer[HalvoMaster::kMaxMessage];
    unsigned short length = 0;
    unsigned short status = 0;
    if (!m_pQuerin->HeldReply(GetNode(), buffer, length, status))
        return false;
    // Anything else is no valid reply: the request goes again.
    if (length == 0 || (buffer[0] != kSuccess && buffer[0] != kFailure))
        return false;
    reply.assign(buffer, buffer + length);
    return true;
}

void PyrraStorage::SendPast(const Bytes& request, unsigned char* buffer, unsigned short& length,
                            unsigned short& status) {
    // The user waits for the value, and the drive, which answers in order, has the stop first. A
    // stop stops as often as the drive hears it.
    const bool safely = AskedAgainSafely(request) || IsStop(std::string(request.begin(), request.end()));
    // The same judgement goes to both calls in opposite sense: SendPastStops learns whether a
    // repeat is harmless, Encapsulate that it is not.
    SendPastStops(safely, [&] {
        // The cast of the size loses nothing, as Send has already refused requests over the limit.
        m_pQuerin->Encapsulate(GetNode(), request.data(), static_cast<unsigned char>(request.size()), buffer,
                               length, status, !safely);
    });
}

// Sends the closes still owed to the node and forgets each one dealt with. It uses Encapsulate
// directly, so these requests neither ask the user for a retry nor call PayOwed again through
// Send.
void PyrraStorage::PayOwed() {
    for (const Querin::Request& owed : m_pQuerin->Owed(GetNode())) {
        unsigned char buffer[HalvoMaster::kMaxMessage];
        unsigned short length = 0;
        unsigned short status = 0;
        try {
            m_pQuerin->Encapsulate(GetNode(), owed.data(), static_cast<unsigned char>(owed.size()), buffer,
                                   length, status);
        } catch (const ZRCommError& e) {
            // Silence ends the whole round, leaving this close and those after it owed. Other link
            // errors fall through to Forget, so such a close is not tried for ever.
            const int code = e.GetError();
            // Not heard: owed still. The request in hand meets the silence itself.
            if (code == ZRCommError::NodeInactive || code == ZRCommError::NoResponse)
                return;
        }
        // Answered, whatever the answer: a drive that refuses the close holds the handle no more.
        m_pQuerin->Forget(GetNode(), owed);
    }
}

// Asks the user whether to try again and, if so, probes the node. True comes only after the node
// is active and FoundAgain has run; Send would otherwise refuse the repeated request as broken.
bool PyrraStorage::AskRetry() {
    // Marked before the question is put, so a request made while it is open returns at once
    // instead of going to the silent link.
    SetBroken(true);
    if (!AskLinkRetry())
        return false;
    HalvoMaster* master = HalvoMaster::Instance();
    try {
        // The drive was found: one late answer to the probe does not lose it.
        master->RefreshNode(GetNode(), true);
    } catch (const ZRCommError&) {
        return false;
    }
    // A probe that raises no error is not enough: the node must also be listed as active.
    if (!master->IsNodeActive(GetNode()))
        return false;
    FoundAgain();
    return true;
}

// A protocol error blames the request and not the link, so it is thrown without marking the
// storage broken. Any other code loses the drive.
void PyrraStorage::OnCommError(int code) {
    if (code == ZRCommError::ProtocolError)
        throw ZRError(0, kMalformed);
    // Broken is set before the observers are told, so a read they make in response ends in Send
    // without touching the link.
    SetBroken(true);
    Notify(ZRUpdate::ValueChanged);
    ShowLinkLost(code);
}

// Returns false without touching the result when no reply came, and throws when the drive refused.
// The prefix, if given, is a format with one %s for the drive's error text.
bool PyrraStorage::Request(const Bytes& request, Bytes& result, const char* prefix, Effect effect) {
    // Anything but a read may change what the pass has kept.
    if (effect == Effect::Changes && (request.size() < 2 || request[1] != kGetAttribute))
        DropPassCopies();
    // Copies are dropped before sending, not after success, because the drive may have acted on a
    // request whose reply was lost.
    Bytes reply;
    if (!Transact(request, reply))
        return false;
    TakeResult(reply, result, prefix);
    return true;
}

// A reply is a status byte followed by data, or by a four-byte error code on failure. A failure
// with 07 00 00 00 throws "Invalid pointer"; a failure too short to hold the code throws the bad
// data error instead.
void PyrraStorage::TakeResult(const Bytes& reply, Bytes& result, const char* prefix) {
    PyrraReply in(reply);
    if (in.Byte() == kFailure) {
        const std::string text = GetErrorText(in.Long());
        throw ZRError(0, prefix ? platform::core::Format(prefix, text.c_str()) : text);
    }
    // The status byte is stripped, so callers see only the data.
    result.assign(reply.begin() + 1, reply.end());
}

bool PyrraStorage::GetAttribute(int32_t cls, int32_t instance, int32_t attribute, Bytes& result) {
    // Rows showing bits of one value read it once in a refresh pass.
    const std::string key =
        platform::core::Format("get %d %d %d", cls & 0xFF, instance & 0xFF, attribute & 0xFF);
    // The key uses the same low bytes that are sent, so two calls producing the same request share
    // one copy.
    std::string kept;
    if (PassCopy(key, kept)) {
        result.assign(kept.begin(), kept.end());
        return true;
    }
    if (!Request({Low(cls), kGetAttribute, Low(instance), Low(attribute)}, result, nullptr))
        return false;
    // Reached only after a successful read; a refusal or lost link is not remembered, and the next
    // row asks the drive again.
    KeepForPass(key, std::string(result.begin(), result.end()));
    return true;
}

// The value follows the four address bytes without a length of its own. Data in a successful reply
// is ignored; a refusal is thrown by Request.
bool PyrraStorage::SetAttribute(int32_t cls, int32_t instance, int32_t attribute, const Bytes& value) {
    Bytes request{Low(cls), kSetAttribute, Low(instance), Low(attribute)};
    request.insert(request.end(), value.begin(), value.end());
    Bytes result;
    return Request(request, result, nullptr);
}

// The order is class, service, instance, then the data. The reply is set only if the drive sent
// data, so the caller must pass an empty optional to tell "no data" from an older value.
bool PyrraStorage::InvokeService(int32_t cls, int32_t instance, int32_t service, const Bytes& data,
                                 std::optional<Bytes>& reply) {
    Bytes request{Low(cls), Low(service), Low(instance)};
    request.insert(request.end(), data.begin(), data.end());
    Bytes result;
    if (!Request(request, result, "Execute Service:  %s"))
        return false;
    if (!result.empty())
        reply = std::move(result);
    return true;
}

// Writes a stop through WriteStopAtOnce instead of Request, so it does not take part in the retry
// loop and no reply data comes back.
bool PyrraStorage::InvokeAtOnce(int32_t cls, int32_t instance, int32_t service) {
    StopGiven();
    // A drive runs several motions, each with a stop of its own.
    return WriteStopAtOnce(ServiceRequest(cls, instance, service), false, Taken::Undoable);
}

SerialComm* PyrraStorage::LinePort() const {
    return m_pQuerin->GetHalvoMaster()->GetCommObject();
}

bool PyrraStorage::StopWouldWait() const {
    return StopWouldWaitFor(&HalvoMaster::AnswerStep);
}

namespace {
// A missing result counts as 0 bytes, because InvokeService leaves the optional empty when the
// drive returns no data.
size_t PyrraStorageCount(const std::optional<ZRStorage::Bytes>& result) {
    return result ? result->size() : 0;
}
} // namespace

// The instance goes out in the request and is replaced by the one-byte number the drive answers
// with; on any failure it keeps its old value. A false from InvokeService shows no message here,
// unlike a refusal or a reply of the wrong length.
bool PyrraStorage::Create(int32_t cls, int32_t& instance) {
    const std::string type = TypeName(cls);
    try {
        std::optional<Bytes> result;
        if (!InvokeService(cls, instance, kCreate, {}, result))
            return false;
        if (PyrraStorageCount(result) != 1) {
            MessageBox(platform::core::Format(
                "Unexpected response length while creating the %s object in the drive.", type.c_str()));
            return false;
        }
        instance = (*result)[0];
        return true;
    } catch (const ZRError& e) {
        MessageBox(platform::core::Format("Failed to create the %s object in the drive.\n %s.", type.c_str(),
                                          e.GetMessage().c_str()));
        return false;
    }
}

bool PyrraStorage::Delete(int32_t cls, int32_t instance) {
    const std::string type = TypeName(cls);
    try {
        std::optional<Bytes> result;
        if (!InvokeService(cls, instance, kDelete, {}, result))
            return false;
        // A successful delete carries no data, so even one byte is taken as a failure.
        if (PyrraStorageCount(result) != 0) {
            MessageBox(platform::core::Format(
                "Unexpected response length while deleting the %s object in the drive.", type.c_str()));
            return false;
        }
        return true;
    } catch (const ZRError& e) {
        MessageBox(platform::core::Format("Failed to delete the %s object in the drive.\n %s.", type.c_str(),
                                          e.GetMessage().c_str()));
        return false;
    }
}

// The question goes to instance 0 of the class with the instance number as its data byte. False
// covers both "does not exist" and "could not be found out", so it is no proof that the number is
// free.
bool PyrraStorage::ObjectExists(int32_t cls, int32_t instance) {
    const std::string type = TypeName(cls);
    try {
        std::optional<Bytes> result;
        if (!InvokeService(cls, 0, kExists, {Low(instance)}, result))
            return false;
        if (PyrraStorageCount(result) != 1) {
            MessageBox(platform::core::Format(
                "Unexpected response length while checking the %s object exists in the drive.",
                type.c_str()));
            return false;
        }
        return (*result)[0] != 0;
    } catch (const ZRError& e) {
        MessageBox(platform::core::Format("Failed to check if the %s object exists in the drive.\n %s.",
                                          type.c_str(), e.GetMessage().c_str()));
        return false;
    }
}

// Follows the drive's chain of instances: the first is asked of instance 0, each next one of the
// instance just found, and 0 ends it. Answers 1, 3 and 0 give the list 1, 3 after three requests.
// Errors are thrown on with their context instead of being shown, and a false return can leave a
// partial list.
bool PyrraStorage::GetInstanceList(int32_t cls, Ids& instances) {
    const std::string type = TypeName(cls);
    instances.clear();
    std::optional<Bytes> result;
    try {
        if (!InvokeService(cls, 0, kFirstInstance, {}, result))
            return false;
    } catch (const ZRError& e) {
        throw ZRError(
            0, platform::core::Format("Failed to get first instance of the %s object in the drive.\n %s.",
                                      type.c_str(), e.GetMessage().c_str()));
    }
    if (PyrraStorageCount(result) != 1)
        throw ZRError(0,
                      platform::core::Format(
                          "Unexpected response length while getting the first instance of the %s object in "
                          "the drive.",
                          type.c_str()));
    uint8_t last = (*result)[0];
    // An instance is one byte: a drive that never answers 0 would list forever.
    while (last != 0 && instances.size() < 255) {
        instances.push_back(last);
        // Needed because InvokeService leaves the optional alone when no data comes: the previous
        // byte would pass the length check below and be listed again.
        result.reset();
        try {
            if (!InvokeService(cls, last, kNextInstance, {}, result))
                return false;
        } catch (const ZRError& e) {
            throw ZRError(
                0, platform::core::Format("Failed to get the %s object's instance list in drive.\n %s.",
                                          type.c_str(), e.GetMessage().c_str()));
        }
        if (PyrraStorageCount(result) != 1)
            throw ZRError(0,
                          platform::core::Format(
                              "Unexpected response length while getting the instance list of the %s object "
                              "in the drive.",
                              type.c_str()));
        last = (*result)[0];
    }
    return true;
}

// The version is written only after a successful read, so a caller's value survives both false
// returns.
bool PyrraStorage::GetVersion(int32_t cls, int32_t instance, uint32_t& version) {
    try {
        int32_t value = 0;
        if (!ReadLong(cls, instance, merrix::object::kVersion, value, 4))
            return false;
        version = static_cast<uint32_t>(value);
        return true;
    } catch (const ZRError& e) {
        MessageBox(
            platform::core::Format("%s\nUnable to determine version information.", e.GetMessage().c_str()));
        return false;
    }
}

// Keeps the version for the refresh pass under a key of its own, apart from the copies of
// GetAttribute.
bool PyrraStorage::GetKeptVersion(int32_t cls, int32_t instance, uint32_t& version) {
    const std::string key = platform::core::Format("version %d %d", cls & 0xFF, instance & 0xFF);
    std::string kept;
    // The length check guards the copy into the integer. The bytes are in the machine's own order,
    // which is fine as they never leave the program.
    if (PassCopy(key, kept) && kept.size() == sizeof version) {
        std::memcpy(&version, kept.data(), sizeof version);
        return true;
    }
    if (!GetVersion(cls, instance, version))
        return false;
    // Only a version really read is kept; after a failure the next call asks again.
    KeepForPass(key, std::string(reinterpret_cast<const char*>(&version), sizeof version));
    return true;
}

// The size argument is ignored: four bytes are always needed, fewer throw the bad data error and
// extra ones are not looked at.
bool PyrraStorage::ReadLong(int32_t cls, int32_t instance, int32_t attribute, int32_t& value, int) {
    Bytes result;
    if (!GetAttribute(cls, instance, attribute, result))
        return false;
    value = PyrraReply(result).Long();
    return true;
}

// Replaces only the low bytes covered by the size and leaves the caller's higher bytes as they
// were. With value 0x11223344, size 2 and reply CD AB the result is 0x1122ABCD, so a caller
// wanting just the read number must start from 0.
bool PyrraStorage::ReadUlong(int32_t cls, int32_t instance, int32_t attribute, uint32_t& value, int size) {
    Bytes result;
    if (!GetAttribute(cls, instance, attribute, result))
        return false;
    const size_t bytes = size <= 0 ? 0 : std::min<size_t>(static_cast<size_t>(size), sizeof value);
    // Checked before the first byte is replaced, so a short reply does not leave a half-changed
    // value.
    if (result.size() < bytes)
        throw ZRError(0, PyrraReply::kBadData);
    for (size_t i = 0; i < bytes; ++i) {
        value &= ~(uint32_t{0xFF} << (8 * i));
        value |= uint32_t{result[i]} << (8 * i);
    }
    return true;
}

bool PyrraStorage::ReadFloat(int32_t cls, int32_t instance, int32_t attribute, float& value) {
    Bytes result;
    if (!GetAttribute(cls, instance, attribute, result))
        return false;
    PyrraReply in(result);
    const uint32_t bits = static_cast<uint32_t>(in.Long());
    // Copies the bit pattern and does not convert the number: the bytes 00 00 80 3F become
    // 0x3F800000, which is 1.0.
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

// Booleans travel as four-byte numbers, and any value other than 0 is true.
bool PyrraStorage::ReadBool(int32_t cls, int32_t instance, int32_t attribute, bool& value) {
    int32_t number = 0;
    if (!ReadLong(cls, instance, attribute, number, 4))
        return false;
    value = number != 0;
    return true;
}

// Takes the text up to its zero byte and ignores what follows; a reply without a zero byte throws.
bool PyrraStorage::ReadString(int32_t cls, int32_t instance, int32_t attribute, std::string& value) {
    Bytes result;
    if (!GetAttribute(cls, instance, attribute, result))
        return false;
    value = PyrraReply(result).Text();
    return true;
}

bool PyrraStorage::ReadBinary(int32_t cls, int32_t instance, int32_t attribute, Bytes& value) {
    Bytes result;
    if (!GetAttribute(cls, instance, attribute, result))
        return false;
    // Appends to what the caller's buffer already holds, unlike the other reads, so pass an empty
    // one to get this value alone.
    value.insert(value.end(), result.begin(), result.end());
    return true;
}

// Always sends four bytes, least significant first, whatever size is given: -2 goes out as FE FF
// FF FF.
bool PyrraStorage::WriteLong(int32_t cls, int32_t instance, int32_t attribute, int32_t value, int) {
    Bytes bytes;
    PyrraReply::PutLong(bytes, static_cast<uint32_t>(value));
    return SetAttribute(cls, instance, attribute, bytes);
}

// Sends the low bytes of the value, at most four: 0x1234 with size 2 goes out as 34 12. Higher
// bytes that do not fit the size are dropped without an error, and a size of 0 or less sends no
// value bytes.
bool PyrraStorage::WriteUlong(int32_t cls, int32_t instance, int32_t attribute, uint32_t value, int size) {
    const size_t count = size <= 0 ? 0 : std::min<size_t>(static_cast<size_t>(size), sizeof value);
    Bytes bytes;
    for (size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return SetAttribute(cls, instance, attribute, bytes);
}

// Mirrors ReadFloat: the bit pattern is sent as a four-byte number, so 1.0 goes out as 00 00 80
// 3F.
bool PyrraStorage::WriteFloat(int32_t cls, int32_t instance, int32_t attribute, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Bytes bytes;
    PyrraReply::PutLong(bytes, bits);
    return SetAttribute(cls, instance, attribute, bytes);
}

bool PyrraStorage::WriteBool(int32_t cls, int32_t instance, int32_t attribute, bool value) {
    return WriteLong(cls, instance, attribute, value ? 1 : 0, 4);
}

// The closing zero byte counts towards the request limit along with the four address bytes. A zero
// inside the text would end it early for ReadString.
bool PyrraStorage::WriteString(int32_t cls, int32_t instance, int32_t attribute, const std::string& value) {
    Bytes bytes;
    PyrraReply::PutText(bytes, value);
    return SetAttribute(cls, instance, attribute, bytes);
}

// The bytes go out as they are, with no length or end mark; a value too long for one request is
// thrown back by Send, not split.
bool PyrraStorage::WriteBinary(int32_t cls, int32_t instance, int32_t attribute, const Bytes& value) {
    return SetAttribute(cls, instance, attribute, value);
}

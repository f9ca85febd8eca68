/*
 * Wraps command data in a numbered packet, sends it through the Halvo master and unpacks the
 * status and data of the reply. Numbers whose replies were not taken are remembered per node, so
 * that a reply arriving behind its time is dropped and not taken for the current one. A request
 * that failed after it may have gone out is also kept in m_failed, where Collect matches the
 * master's held reply to it. That reply then waits for HeldReply, or becomes a request the node is
 * owed. Collect has to run before a new exchange, because a successful exchange discards the
 * failed entry.
 */
#include "wirelink/Querin.h"

#include "wirelink/HalvoMaster.h"
#include "wirelink/LinkTexts.h"
#include "wirelink/TriesWhile.h"
#include "wirelink/ZRCommError.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kHeader = 8;
constexpr unsigned char kCommand = 0x0F;
constexpr unsigned char kFunction = 0x95;
// Offsets in a reply, which differ from those CreateCommandPacket writes: the node is at 1 and not
// 0, the count at 6 and not 7, the data from 7 and not 8.
constexpr int kNodeAt = 1;
constexpr int kStatusAt = 3;
constexpr int kTnsAt = 4;
constexpr int kCountAt = 6;
constexpr int kDataAt = 7;
// Unanswered requests remembered per node.
constexpr size_t kRemembered = 8;

// Refusals the master raises before any byte of the message goes out.
bool NothingSent(const ZRCommError& error) {
    const ZRCommError::CommError code = error.GetError();
    // A protocol error counts as unsent unless its text is kNotConfirmed, so changing how that
    // text is raised changes which numbers are remembered.
    return code == ZRCommError::NodeInactive || code == ZRCommError::NotInitialized ||
           (code == ZRCommError::ProtocolError && error.GetMessage() != linktext::kNotConfirmed);
}

} // namespace

void Querin::CreateCommandPacket(unsigned char node, const unsigned char* data, unsigned char length, uint16_t tns,
                                 unsigned char* packet) const {
    packet[0] = node;
    packet[1] = 0;
    packet[2] = kCommand;
    packet[3] = 0;
    // Low byte first: number 0x1234 goes out as 0x34, 0x12. IsLateReply and Collect put it
    // together in the same order.
    packet[4] = static_cast<unsigned char>(tns & 0xFF);
    packet[5] = static_cast<unsigned char>(tns >> 8);
    packet[6] = kFunction;
    packet[7] = length;
    if (length)
        std::memcpy(packet + kHeader, data, length);
}

bool Querin::IsLateReply(unsigned char node, uint16_t tns, const unsigned char* answer, int count) {
    // A drive may send the reply of an exchange that timed out ahead of this one's. A reply too
    // short to show a node and number is taken, and judged malformed below.
    if (count <= kTnsAt + 1 || answer[kNodeAt] != node)
        return false;
    const auto number = static_cast<uint16_t>(answer[kTnsAt] | answer[kTnsAt + 1] << 8);
    const auto earlier = m_unanswered.find(node);
    // The current number wins even when the same one is still remembered from before the 16-bit
    // count wrapped.
    if (number == tns || earlier == m_unanswered.end())
        return false;
    std::deque<uint16_t>& numbers = earlier->second;
    const auto found = std::find(numbers.begin(), numbers.end(), number);
    if (found == numbers.end())
        return false;
    numbers.erase(found);
    return true;
}

void Querin::Unanswered(unsigned char node, uint16_t tns) {
    std::deque<uint16_t>& numbers = m_unanswered[node];
    numbers.push_back(tns);
    // A ninth number pushes out the oldest, whose reply is then no longer recognised as late.
    if (numbers.size() > kRemembered)
        numbers.pop_front();
}

void Querin::Encapsulate(unsigned char node, const unsigned char* data, unsigned char length,
                         unsigned char* reply, unsigned short& replyLength, unsigned short& status,
                         bool acts) {
    // length is at most 255, so the largest packet just fits.
    unsigned char packet[kHeader + 255];
    unsigned char answer[HalvoMaster::kMaxMessage];
    unsigned short answerLength = 0;
    Collect(node);
    {
        // Taken as the exchange begins: a stop written at once meanwhile takes the next.
        const uint16_t tns = m_tns++;
        CreateCommandPacket(node, data, length, tns, packet);
        try {
            // The check turns away a message IsLateReply knows, and that call also forgets its
            // number, so each remembered number turns away one reply.
            m_master->SendAMessage(node, packet, static_cast<unsigned short>(length + kHeader), answer,
                                   answerLength, [this, node, tns](const unsigned char* message, int count) {
                                       return !IsLateReply(node, tns, message, count);
                                   },
                                   acts);
        } catch (const ZRCommError& error) {
            // A start that yielded to a stop (TriesWhile) before its message went out owes nothing.
            const bool yielded = !m_master->MessageOut() && TriesWhile::Over();
            if (!NothingSent(error) && !yielded) {
                Unanswered(node, tns);
                Failed failed;
                failed.tns = tns;
                failed.taken = m_master->MessageTaken();
                // Replaces what an earlier failure left, its collected reply and its make
                // included: only the node's last failed request is kept.
                m_failed[node] = std::move(failed);
            }
            throw;
        }
        // A reply held for an earlier failed request that did not come by now never will.
        m_failed.erase(node);
        // A drive answers in order: no reply of an earlier request comes after this one. A stop
        // written at once during the exchange went after it, and its reply may still come.
        if (const auto earlier = m_unanswered.find(node); earlier != m_unanswered.end()) {
            // The signed 16-bit difference orders numbers across the wrap: with tns 2, a
            // remembered 0xFFFE gives -4 and is erased, while a stop's 3 gives 1 and stays.
            std::erase_if(earlier->second,
                          [tns](uint16_t number) { return static_cast<int16_t>(number - tns) < 0; });
            if (earlier->second.empty())
                m_unanswered.erase(earlier);
        }
    }
    // Decoded outside the try, as NothingSent would read its protocol error as a message that
    // never went out. By now the reply has come, so a malformed one leaves no failed entry.
    Decode(answer, answerLength, reply, replyLength, status);
}

void Querin::Decode(const unsigned char* answer, unsigned short answerLength, unsigned char* reply,
                    unsigned short& replyLength, unsigned short& status) {
    // A reply too short to hold its status (and count or extended status) is malformed, not
    // a status read from whatever the buffer held before.
    if (answerLength <= kStatusAt)
        throw ZRCommError(ZRCommError::ProtocolError, "Bad response from controller");
    unsigned short sts = answer[kStatusAt];
    replyLength = 0;
    // Data is handed out for status 0 only; with any other status replyLength stays 0.
    if (sts == 0) {
        if (answerLength <= kCountAt)
            throw ZRCommError(ZRCommError::ProtocolError, "Bad response from controller");
        int count = answer[kCountAt];
        int available = answerLength - kDataAt;
        // A count beyond what arrived is cut to the bytes present: a count of 10 in a 12-byte
        // answer copies 12 - 7 = 5.
        if (count > available)
            count = available;
        std::memcpy(reply, answer + kDataAt, static_cast<size_t>(count));
        replyLength = static_cast<unsigned short>(count);
    } else if ((sts & 0xF0) == 0xF0) {
        if (answerLength <= kCountAt)
            throw ZRCommError(ZRCommError::ProtocolError, "Bad response from controller");
        // The extended status becomes the high byte: 0xF0 followed by 0x0A gives 0x0AF0.
        sts = static_cast<unsigned short>(sts + 256 * answer[kCountAt]);
    }
    status = sts;
}

// Wants no reply, so a failure here makes no m_failed entry and leaves an earlier one as it was.
void Querin::Encapsulate(unsigned char node, const unsigned char* data, unsigned char length) {
    Collect(node);
    unsigned char packet[kHeader + 255];
    const uint16_t tns = m_tns++;
    CreateCommandPacket(node, data, length, tns, packet);
    try {
        m_master->SendAMessage(node, packet, static_cast<unsigned short>(length + kHeader));
    } catch (const ZRCommError& error) {
        if (!NothingSent(error))
            Unanswered(node, tns);
        throw;
    }
    // Nothing waits for the reply the drive may send.
    Unanswered(node, tns);
}

// May run in the middle of another exchange, so unlike Encapsulate it neither collects a held
// reply nor touches m_failed. The number is remembered before the write, so that exchange can
// already recognise the reply if it comes first.
void Querin::WriteAtOnce(unsigned char node, const unsigned char* data, unsigned char length,
                         std::function<void(bool)> answered) {
    unsigned char packet[kHeader + 255];
    const uint16_t tns = m_tns++;
    CreateCommandPacket(node, data, length, tns, packet);
    // Nothing waits for its reply.
    Unanswered(node, tns);
    m_master->WriteAtOnce(node, packet, static_cast<unsigned short>(length + kHeader), std::move(answered));
}

void Querin::Owe(unsigned char node, Request request) {
    std::vector<Request>& owed = m_owed[node];
    // The same bytes are owed once, however often they are handed in; the order of first arrival
    // is kept.
    if (std::find(owed.begin(), owed.end(), request) == owed.end())
        owed.push_back(std::move(request));
}

void Querin::Forget(unsigned char node, const Request& request) {
    const auto owed = m_owed.find(node);
    if (owed == m_owed.end())
        return;
    std::erase(owed->second, request);
    if (owed->second.empty())
        m_owed.erase(owed);
}

std::vector<Querin::Request> Querin::Owed(unsigned char node) {
    Collect(node);
    const auto owed = m_owed.find(node);
    // A copy, so the caller may call Forget while going through the list.
    return owed == m_owed.end() ? std::vector<Request>{} : owed->second;
}

void Querin::Collect(unsigned char node) {
    std::vector<unsigned char> message;
    if (!m_master->TakeHeldReply(node, message))
        return;
    const auto failed = m_failed.find(node);
    if (failed == m_failed.end() || message.size() <= kTnsAt + 1 || message[kNodeAt] != node)
        return;
    const auto number = static_cast<uint16_t>(message[kTnsAt] | message[kTnsAt + 1] << 8);
    // Another request's reply is dropped here, and the failed entry goes on waiting for its own.
    if (number != failed->second.tns)
        return;
    // The reply has come, so its number must not turn away a later one that carries it after a
    // wrap.
    if (const auto earlier = m_unanswered.find(node); earlier != m_unanswered.end())
        std::erase(earlier->second, number);
    Failed& held = failed->second;
    unsigned char data[HalvoMaster::kMaxMessage];
    unsigned short length = 0;
    try {
        Decode(message.data(), static_cast<unsigned short>(message.size()), data, length, held.status);
    } catch (const ZRCommError&) {
        // A malformed reply ends the matter: HeldReply then reports none.
        m_failed.erase(failed);
        return;
    }
    if (held.make) {
        // A reply with a nonzero status reaches make with length 0, so make must cope with no
        // data; an empty request means nothing is owed.
        if (Request owed = held.make(data, length); !owed.empty())
            Owe(node, std::move(owed));
        m_failed.erase(failed);
        return;
    }
    // Kept as a copy, since data lives only for this call.
    held.reply.assign(data, data + length);
    held.collected = true;
}

bool Querin::HeldReply(unsigned char node, unsigned char* reply, unsigned short& replyLength,
                       unsigned short& status) {
    Collect(node);
    const auto failed = m_failed.find(node);
    if (failed == m_failed.end() || !failed->second.collected)
        return false;
    const Failed& held = failed->second;
    std::copy(held.reply.begin(), held.reply.end(), reply);
    replyLength = static_cast<unsigned short>(held.reply.size());
    status = held.status;
    // Handed out once: a second call finds no entry and returns false.
    m_failed.erase(failed);
    return true;
}

void Querin::OweOnReply(unsigned char node, FromReply make) {
    const auto failed = m_failed.find(node);
    if (failed == m_failed.end())
        return;
    // Serves both orders: a reply still to come is turned into a request by Collect, one already
    // collected just below.
    failed->second.make = make;
    // Collected already: owed now.
    if (failed->second.collected) {
        // Copied first, because the erase destroys the entry while make still needs the reply's
        // bytes.
        const Failed held = failed->second;
        m_failed.erase(failed);
        if (Request owed = make(held.reply.data(), static_cast<unsigned short>(held.reply.size())); !owed.empty())
            Owe(node, std::move(owed));
    }
}

bool Querin::FailedRequestTaken(unsigned char node) const {
    const auto failed = m_failed.find(node);
    // Also false once the entry is gone, through HeldReply or a later successful exchange, so it
    // has to be asked before either.
    return failed != m_failed.end() && failed->second.taken;
}

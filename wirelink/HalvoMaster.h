// Master side of the Merrix drives' half-duplex link: the master sends a framed message, the
// slave acknowledges it, and the master polls until it has collected the slave's reply.
#pragma once

#include "wirelink/LinkSingleton.h"
#include "wirelink/OwedAnswers.h"
#include "wirelink/SerialComm.h"
#include "wirelink/TimedByteReader.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class SerialComm;

// Waits for DLE and one expected symbol. Ends in Received, Other, TotalTimeout or GapTimeout.
class HalvoSymbolParser {
public:
    enum State { Start = 0, AfterDle = 1, Received = 2, Other = 3, TotalTimeout = 4, GapTimeout = 5 };

    explicit HalvoSymbolParser(TimedByteReader& reader) : m_reader(reader) {}
    State Run(unsigned char symbol);

private:
    TimedByteReader& m_reader;
};

// Collects one slave message (or DLE EOT). The data are capped at kMaxMessage bytes: a longer
// message is a bad frame, so a noisy line cannot overrun the caller's buffer.
class HalvoReplyParser {
public:
    enum State { Good = 8, Bad = 9, TotalTimeout = 10, GapTimeout = 11, EndOfTransmission = 12 };
    static constexpr int kMaxMessage = 256;

    explicit HalvoReplyParser(TimedByteReader& reader) : m_reader(reader) {}
    State Run();
    const unsigned char* Data() const { return m_data; }
    int Count() const { return m_count; }

private:
    TimedByteReader& m_reader;
    unsigned char m_data[kMaxMessage];
    int m_count = 0;
    unsigned char m_sum = 0;
};

class HalvoMaster : public LinkSingleton<HalvoMaster> {
public:
    static constexpr int kMaxMessage = HalvoReplyParser::kMaxMessage;

    virtual ~HalvoMaster();

    // Sets the port and marks all nodes inactive.
    void Init(SerialComm* port);
    void SetSerialComm(SerialComm* port) { m_port = port; }
    SerialComm* GetCommObject() const { return m_port; }
    bool IsNodeActive(short node) const { return node >= 0 && node <= 255 && m_active[node]; }

    // Sends one message and waits for its acknowledgement.
    void SendAMessage(unsigned char node, const unsigned char* data, unsigned short length);
    // Says whether a message the node sent is this exchange's reply. A slave's message carries
    // no address on this link, so only the layer that knows the packet's layout can tell.
    using Accept = std::function<bool(const unsigned char* message, int count)>;
    // Also collects the node's reply; reply must hold kMaxMessage bytes. Messages accept refuses
    // are acknowledged and dropped, and polling goes on for the reply. acts: the slave acts on the
    // message (a write, a start), so it is sent again only once its acknowledgement is later than
    // two of its tries' waits: a late slave's is waited for, not met by a second message it acts on.
    void SendAMessage(unsigned char node, const unsigned char* data, unsigned short length,
                      unsigned char* reply, unsigned short& replyLength, const Accept& accept = {},
                      bool acts = false);
    // found: the drive was found before (a Retry after a lost link), so it has a found drive's polls.
    void RefreshNode(short node, bool found = false);
    // Probes nodes 1 to 254.
    void PollAll();
    // The reply a slave held for the message of an exchange that failed once the message was out
    // (its acknowledgement or reply lost), collected by the node's next probe before its abort
    // drops it: the message was carried out, and its reply says what came of it.
    bool TakeHeldReply(unsigned char node, std::vector<unsigned char>& message);
    // Whether the slave acknowledged the message of the last exchange with a reply (it took it).
    bool MessageTaken() const { return m_messageTaken; }
    // Whether the message of the last exchange went out: a start that yielded to a stop sent none.
    bool MessageOut() const { return m_messageOut; }
    // Writes a message (a stop) at once, from any thread, between the frames of the exchange in
    // progress (SerialComm::WriteAtOnce), and waits for no acknowledgement: the next exchange waits
    // it out, and polls drop the reply the slave may hold for it. A node taken for lost may hear it.
    // answered hears whether the slave acknowledged it (SerialComm::WriteAtOnce).
    void WriteAtOnce(unsigned char node, const unsigned char* data, unsigned short length,
                     std::function<void(bool)> answered = {});
    // Whole answers of a slave in bytes: DLE and a symbol, or a message to its block check.
    static size_t CountAnswers(const std::string& bytes);
    static bool AnswerStep(uint8_t& state, unsigned char byte);

protected:
    HalvoMaster();
    HalvoMaster(const HalvoMaster&) = delete;
    HalvoMaster& operator=(const HalvoMaster&) = delete;

    void Poll(unsigned char node);
    void BuildMessage(unsigned char node, const unsigned char* data, unsigned short length);
    void StuffAndBuildChecksum(unsigned short& position);
    // again: a send of the message sent before; not sent where a stop went out since.
    bool SendHalvoMessage(bool again = false);
    void SendResponse(unsigned char symbol);
    void SendAndGetAck(unsigned char node);
    // After a wait that ended in silence: whether the slave's answer begins within a turn-around (one
    // late by about the wait begins it just then); its first byte is left for the parser. Asked
    // again before it, the slave would meet the retry on a two-wire line.
    bool AnswerBegins();
    void GetResponse(unsigned char node, unsigned char* reply, unsigned short& replyLength,
                     const Accept& accept);
    void ParseResponse(const unsigned char* bytes, int count, unsigned char* reply,
                       unsigned short& replyLength);
    void SetNodeActive(unsigned char node) { m_active[node] = true; }
    void SetNodeInactive(unsigned char node) { m_active[node] = false; }

    friend class LinkSingleton<HalvoMaster>;

private:
    // A message's frame into out ((kMaxMessage + 1) * 2 + 7 bytes); its length.
    static unsigned short Frame(unsigned char* out, unsigned char node, const unsigned char* data,
                                unsigned short length);
    void CheckPort() const;
    // A message to node of length bytes may go out: a valid node, not too long, a port.
    void CheckMessage(unsigned char node, unsigned short length) const;
    // SendAMessage within an exchange's account.
    void Send(unsigned char node, const unsigned char* data, unsigned short length, bool acts = false);
    // A message went out at once while this one waited for its acknowledgement: returns when the
    // acknowledgement read was this message's, else raises ProtocolError (not confirmed), or
    // NoResponse when the slave was silent to both. outstanding: the message's tries unanswered
    // when it was read for.
    void SettleCrossed(unsigned char node, HalvoSymbolParser::State state, int outstanding);
    // Gives up on the node after the total time-out or the last gap time-out it may have.
    void CountTimeout(unsigned char node, bool total, int& tries);
    // One probe: poll until DLE EOT, as RefreshNode and PollAll do.
    void Probe(unsigned char node);
    // Before an abort, which every slave on the line hears: one poll of each node but except for the
    // reply it may hold from a failed exchange (m_held).
    void CollectHeld(int except = -1);
    void CollectHeldOf(unsigned char node);
    // The reader's bound and the try's wait before it is fitted to the slave.
    void Setup(uint32_t total, uint32_t gap);
    // What a frame to node leaves owed on the line; the reader waits as long.
    SerialComm::Due Due(unsigned char node);
    // A slave's longest answer: a whole message, every byte stuffed, with its framing.
    static constexpr uint32_t kLongestAnswer = (kMaxMessage + 1) * 2 + 7;

    SerialComm* m_port = nullptr;
    TimedByteReader m_reader;
    HalvoSymbolParser m_symbols{m_reader};
    HalvoReplyParser m_replies{m_reader};
    bool m_active[256] = {};
    unsigned char m_frame[(kMaxMessage + 1) * 2 + 7];
    unsigned short m_frameLength = 0;
    unsigned char m_frameNode = 0;
    // The try's wait as the exchange set it, and as fitted to the slave at the last write.
    uint32_t m_gap = 0;
    uint32_t m_wait = 0;
    unsigned char m_sum = 0;
    bool m_messageReceived = false;
    // The message in hand is one the slave acts on (SendAMessage).
    bool m_acts = false;
    unsigned char m_pollNode = 0;
    int m_pollRetries = 0;
    // Every poll and message asks the slave one answer. Where a slave answers after the gap, the
    // answer read after it is the late one and the next write's is still coming: once the slave
    // has answered at all, what the writes are still owed is settled before each write as well as
    // at the exchange's end, so the next write waits it out and the answers keep to their polls.
    OwedAnswers m_owed{&AnswerStep};
    // Frames written at once when the last message went out.
    uint64_t m_atOnceSeen = 0;
    // The exchange's message went out (SendHalvoMessage).
    bool m_messageOut = false;
    bool m_messageTaken = false;
    // Per node that may hold the reply of a message whose exchange failed, the polls still to spend
    // on collecting it while it stays silent; and the replies collected.
    uint8_t m_held[256] = {};
    std::map<unsigned char, std::vector<unsigned char>> m_collected;
};

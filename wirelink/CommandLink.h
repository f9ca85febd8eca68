// What the Fenwa and Zelna command protocols share: the command frame
// STX node '#' command ':' checksum ETX, status-byte answers, framed text replies, tries and
// time-outs. FenwaComm and ZelnaComm pick their dialect and name their command errors.
#pragma once

#include "wirelink/OwedAnswers.h"
#include "wirelink/SerialComm.h"
#include "wirelink/TimedByteReader.h"
#include "wirelink/TriesWhile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CommandLink {
public:
    static constexpr int kMaxCommand = 400;

    virtual ~CommandLink();

    // Sets the port and marks every node inactive.
    void Init(SerialComm* port);
    void SetSerialComm(SerialComm* port) { m_port = port; }
    SerialComm* GetCommObject() const { return m_port; }
    bool IsNodeActive(short node) const { return node >= 0 && node <= 255 && m_active[node]; }

    // The checksum digit of frame[1..length).
    static unsigned char CalcChecksum(const unsigned char* frame, int length);
    static unsigned char ToAsciiVal(unsigned char value);
    // Whole answers in bytes from the line: a status byte outside a frame is one, a frame from STX
    // to ETX another; anything else is noise. AnswerStep counts them as the bytes come.
    static size_t CountAnswers(const std::string& bytes);
    static bool AnswerStep(uint8_t& state, unsigned char byte);

    // Probes the node with "LIV"; a silent node becomes inactive without an error. found: the drive
    // was found before (a Retry after a lost link), so it has a found drive's tries and one late
    // answer does not lose it.
    void RefreshNode(short node, bool found = false);
    // The node stayed silent to these very bytes just now, sent by the other family's link: it
    // becomes inactive as its own probe would have left it, without a second wait.
    void NoteSilent(short node) {
        if (node >= 0 && node <= 255)
            SetNodeInactive(node);
    }
    // The node answered these very bytes just now, sent by the other family's link: it is active as
    // its own probe would have left it, so a try of it that goes unanswered is tried again, and an
    // answer that comes late is owed, not taken by the next request.
    void NoteHeard(short node) {
        if (node >= 0 && node <= 255)
            SetNodeActive(node);
    }
    // The host terminal's exchange: the raw reply, framing included.
    void DumbTerminalMsg(short node, std::string_view text, std::string& reply);
    // Writes the command's frame at once and reads nothing: a stop for a drive that may not answer,
    // which must not wait for a quiet line nor for an answer, nor for the exchange in progress
    // (SerialComm::WriteAtOnce). What the drive answers is waited out by the next exchange;
    // answered hears whether that was the stop's own acknowledgement.
    void WriteCommand(short node, std::string_view command, std::function<void(bool)> answered = {});

    // A start's tries end with its hold or a stop given since it was asked (wirelink/TriesWhile.h).
    using TriesWhile = ::TriesWhile;

protected:
    enum class Dialect { Fenwa, Zelna };

    explicit CommandLink(Dialect dialect) : m_dialect(dialect) {}
    CommandLink(const CommandLink&) = delete;
    CommandLink& operator=(const CommandLink&) = delete;

    // The exchanges return the command error, 0 when the drive reported none.
    // repeatable: the drive may hear the command twice (a hold, a stop it was told at once): a stop
    // crossing it, or its answer lost, has it written again with a found drive's tries, so it is
    // never left unconfirmed; a drive silent to all of them is lost.
    int AckExchange(short node, std::string_view command, bool repeatable = false);
    // A stop's exchange. On a line that owes nothing and that no other thread holds it is an Ack
    // exchange. Otherwise the stop goes out at once (SerialComm::WriteAtOnce), between the frames
    // of whatever exchange is in progress and before the answers still owed are read; once those
    // and its own have come, it is asked again for an answer that can only be its own. Either way
    // it has a found drive's tries.
    int StopExchange(short node, std::string_view command);
    // A reply that is a poll's BSY, the whole word, gives the dialect's data-not-ready error; BSY
    // as a value (behind the command letters) is the value.
    int ResponseExchange(short node, std::string_view command, std::string& reply);
    int UntilTokExchange(short node, std::string_view command, std::string_view data);
    void RawExchange(short node, std::string_view text);

    void BuildMessage(short node, std::string_view command, std::string_view data = {});
    // The command's frame into out (kMaxCommand + 7 bytes); its length.
    static unsigned short Frame(unsigned char* out, short node, std::string_view command,
                                std::string_view data = {});
    // again: a try of a request that acts, written before; not written where a stop went out since.
    // afterSilence: the try follows a wait that ended in silence, so an answer to an earlier try may
    // have begun on the line just after it: that answer is the request's and is read on (true, the
    // try not written), never dropped by the purge, which would leave a drive late throughout a
    // last try it cannot answer within its wait.
    bool WriteMessage(bool restartTotal, bool again = false, bool afterSilence = false);
    void SetNodeActive(short node) { m_active[static_cast<uint8_t>(node)] = true; }
    void SetNodeInactive(short node) { m_active[static_cast<uint8_t>(node)] = false; }

private:
    enum Result : uint16_t {
        Ack = 258,
        Bad = 259,
        Total = 260,
        Gap = 261,
        Rs = 262,
        Gs = 263,
        Us = 264,
        SiOrCan = 265,
        NakOrChecksum = 266,
    };
    // What ends a try: an answer to act on, a retry after silence, or a retry after a status
    // that asks for one.
    enum class Try { Done, Silence, RetryStatus };

    uint16_t RunStatus();
    // Reads status answers, trying again as the dialect asks, until one settles the exchange: its
    // command error, 0 for ACK. A total time-out counts as silence only where the caller says so.
    // repeatable: the drive may hear the request twice (a stop), so a frame written at once while
    // it waits makes it ask again; otherwise CrossedStatus settles it. patient: a repeatable request
    // is tried again only past two of its waits, as one the drive acts on is (a stop that went out
    // at once already and is asked again only for its answer).
    int StatusTries(short node, bool totalIsSilence, bool repeatable = false, bool patient = false);
    // The command error a status that settles an exchange gives (0 for ACK), or -1.
    static int Settled(uint16_t status);
    // A frame went out at once (a stop) after the request and before its status came: the request
    // is never written again, so the drive acts on it at most once and nothing follows the stop.
    // A drive answers in the order it took the requests, so the first status read after the
    // crossing is the request's, provided the answers owed after it came too; where fewer came the
    // status may be the stop's, and the request is not confirmed. A drive silent to both is lost.
    // outstanding: the request's tries unanswered when that status was read for.
    int CrossedStatus(short node, uint16_t status, int outstanding);
    // The dialect's error for a request whose answer a stop crossed and left unknown.
    int NotConfirmed() const { return Zelna() ? 7 : 6; }
    // Reads the node's framed reply, or the status that answers instead. A well-formed frame of
    // another node is passed over, and so is one of this node that carries the command letters of
    // an earlier request to it whose answer is still owed, other than `letters` (never a poll's BSY
    // or TOK); any other well-formed frame of the node is the reply. What comes before a frame's
    // STX that is no status byte is no part of it.
    uint16_t RunFrame(short node, std::string_view letters = {});
    bool IsOwedElsewhere(short node, const std::string& frame, std::string_view letters);
    bool IsFrameStatus(unsigned char c) const;
    // A frame went out at once (a stop) since this try was written, so an answer that names no
    // request may be the stop's: the request is asked again, its try not counted. False when none
    // went out, or when stops kept crossing the exchange (then the answer cannot be trusted).
    bool AskedAgain();
    // Before a try that follows silence, once what the line owes from before is taken: whether an
    // answer has begun on the line (its first byte pushed back for the reader). Noise is purged.
    bool AnswerBegun();
    bool Crossed() const;
    // What a frame to node leaves owed on the line.
    static SerialComm::Due Due(short node);
    // The longest frame a drive sends.
    static constexpr size_t kLongestReply = kMaxCommand + 7;
    // Counts the try; true when another one is allowed.
    bool NextTry(short node, int& tries) const;
    // After the last try: silence marks the node inactive and raises; a retried status gives the
    // dialect's exhausted-retries error.
    int OutOfTries(short node, Try why);
    static void CheckNode(short node);
    // The dialect's error for a read the drive has no value for yet (an ACK or a poll's BSY).
    int UnexpectedAck() const { return Zelna() ? 5 : 4; }
    bool Zelna() const { return m_dialect == Dialect::Zelna; }

    // One exchange's account of its answers (OwedAnswers): what it leaves owed at its end is
    // waited out by the next exchange, and its command letters are remembered with it, so a reply
    // that comes later still is known for that request's.
    class Exchange {
    public:
        Exchange(CommandLink& link, short node, std::string_view command);
        ~Exchange();
        Exchange(const Exchange&) = delete;
        Exchange& operator=(const Exchange&) = delete;

    private:
        CommandLink& m_link;
        short m_node;
        std::string m_letters;
        bool m_found;
    };
    struct OwedReply {
        short node;
        std::string letters;
        uint32_t until;
    };

    Dialect m_dialect;
    SerialComm* m_port = nullptr;
    TimedByteReader m_reader;
    bool m_active[256] = {};
    unsigned char m_frame[kMaxCommand + 7];
    unsigned short m_frameLength = 0;
    // The node of the frame, and the wait of its last try (fitted to the drive).
    short m_node = -1;
    uint32_t m_wait = 0;
    // When the first try the drive has not answered left the wire.
    uint32_t m_firstUnansweredEnd = 0;
    std::string m_text;
    OwedAnswers m_owed{&AnswerStep};
    std::vector<OwedReply> m_owedReplies;
    // Frames written at once when this exchange last wrote, and how often it asked again for them.
    uint64_t m_atOnceSeen = 0;
    int m_askedAgain = 0;
};

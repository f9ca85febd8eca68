// The serial port of the drive line: raw mode, reads that never block, whole-buffer writes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// What a request's frame leaves owed on the line: its drive (its node in the request's protocol, -1
// for a frame that names none) and the wait that drive has to begin its answer once the frame has
// left the wire (the try's wait, before it is fitted to the drive: SerialComm::FittedWait). Until
// the answer has ended, or the wait has run out with no answer begun, the line is that drive's: no
// frame of ours begins, as a bare status names no drive and a byte of ours would garble it. An
// answer begun is the drive's until its end, and at most longestBytes long at the baud rate, so a
// line that streams holds no stop for longer.
struct LineDue {
    // The wait of a drive on a line that answers at once.
    static constexpr uint32_t kGapMs = 200;
    // The longest answer of a protocol that names none, in bytes.
    static constexpr uint32_t kLongestAnswerBytes = 512;

    int node = -1;
    uint32_t waitMs = kGapMs;
    uint32_t longestBytes = kLongestAnswerBytes;
};

class SerialComm {
public:
    // One step through a protocol's answers: feeds one byte from the line and says whether it ended a
    // whole answer (a status byte, a frame's last byte). state starts at 0 and is the step's own; it is
    // not 0 while an answer's frame has begun and not ended.
    using AnswerStep = bool (*)(uint8_t& state, unsigned char byte);

    // What a request's frame leaves owed on the line (LineDue).
    using Due = LineDue;

    SerialComm();
    virtual ~SerialComm();

    SerialComm(const SerialComm&) = delete;
    SerialComm& operator=(const SerialComm&) = delete;

    // parity: 0 none, 1 odd, 2 even, 3 mark, 4 space; byteSize 5-8; always one stop bit.
    // Raises ZRCommError 2 when the device cannot be opened (its message tells the user why: a
    // permission the user lacks, another program holding the line, no such device) and 3 when it
    // cannot be set up;
    // either way the port is left closed. Init and Close wait for an exchange in progress.
    void Init(const std::string& name, int baud, unsigned char parity, unsigned char byteSize);
    void Init(const std::string& name, int baud);
    void Close();

    // True and the byte when one was waiting; false after a pause of up to GetSleepTime() ms. With
    // the line's lock held: a frame handed over to WriteAtOnce goes out once the line is the
    // program's, never while a drive answers or turns around to answer.
    bool ReadByte(unsigned char& byte);
    // A byte already waiting, taken without a pause; false when none was. With the line's lock held.
    bool ReadWaiting(unsigned char& byte) { return ReadRaw(byte) == 1; }
    // Frames handed over to WriteAtOnce go first, and their answers are waited out. triedAt: for a
    // request tried before, WrittenAtOnce as that try went out. Where a frame went out at once since
    // (a stop, those just written ahead of this one included), the drive may have taken the earlier
    // try and nothing goes after the stop: the request is not written, and false comes back.
    // step: the form of the answer the request asks for; a frame written at once never goes between
    // that answer's bytes (LineIsOurs).
    // due: whose answer the frame asks for, and how long it may take (Due); a frame without step
    // asks for none.
    bool Write(const unsigned char* data, unsigned long length, uint64_t triedAt = kNotTried,
               AnswerStep step = nullptr, const Due& due = {});
    // The wait a drive of step's form at node has to begin its answer: gapMs, or longer where the
    // drive has been heard answering later than that lately (its own answers tell how late), so no
    // try, poll or stop goes while its late answer may be beginning. With the line's lock held.
    uint32_t FittedWait(AnswerStep step, int node, uint32_t gapMs);
    // The drive of step's form at node has answered by now a try that left the wire at triedUntil,
    // among answers that cannot be told apart (a stop to another drive crossed it): it is at most
    // so late, and is waited for so long from now on. With the line's lock held.
    void AnsweredBy(AnswerStep step, int node, uint32_t triedUntil);
    // Whether the answer owed to the last frame has begun and not ended within its longest form, or
    // what was read of it ahead still waits for the reader: a reader's wait does not end inside it,
    // however long it is.
    bool AnswerInProgress();
    static constexpr uint64_t kNotTried = std::numeric_limits<uint64_t>::max();
    // When the frames written so far will have left the wire, reckoned from the baud rate (now, once
    // they have, or once a drive was heard after them): a drive's wait for an answer starts there,
    // as the drive can answer only then. With the line's lock held.
    uint32_t LeavesWireAt() const;
    // When the last frame of ours (a stop written at once among them) left the wire, or will.
    uint32_t LastFrameEnd() const { return m_sentUntil; }
    // A drive that answers at once begins within this after our frame has left the wire (real
    // drives in a few ms; a USB adapter or a busy machine hands the first byte over some ms later).
    static constexpr uint32_t kTurnaroundMs = 15;
    // Silence that ends an answer: a drive sends its frame's bytes back to back, so a few characters'
    // time (and no less than a byte handed over late by an adapter or a busy machine) is past its end.
    static constexpr uint32_t kMinAnswerGapMs = 10;
    // An answer whose frame has begun and not ended is still in progress after a silence longer than
    // the gap (an adapter that hands bytes over in bursts, a drive that pauses): until its last byte,
    // or until this long without a byte, past which the exchange reading it gives it up too.
    static constexpr uint32_t kAnswerStallMs = 200;
    // Whole answers of step's protocol in bytes.
    static size_t CountAnswers(AnswerStep step, const std::string& bytes);
    // full == false: returns at once unless something is waiting. A purge ends after 500 ms of
    // silence and raises ZRCommError 6 when the line keeps talking for 5 s. Returns the whole answers
    // step finds in what it dropped (none without step). What came unasked after the owed answers
    // were waited out is an answer later than its bound: the line has answered late.
    size_t Purge(bool full, AnswerStep step = nullptr);
    // Drops what the line brought and nobody read, at once: no wait for the line to fall quiet.
    void DiscardInput();
    // Drives still owe the line answers that nobody will read: a frame written without its exchange
    // (a stop that must not wait), or tries of an exchange that took fewer answers than it wrote.
    // The next purge or discard first waits them out and drops them, so that no request takes
    // another's answer for its own: until step finds them all in what came, or kOwedAnswerMs after
    // the later of `since` (the last of the tries they answer, or the drive's last answer) and the
    // last of them that came, as a drive answers one request after another. Called with the line's
    // lock held. The tries went out before the frames written at once after the count atOnceSeen
    // (WrittenAtOnce when the last of them went out): their answers come ahead of those frames'.
    void AnswerOwed(AnswerStep step, int answers, uint32_t since, uint64_t atOnceSeen = kAfterAll);
    static constexpr uint64_t kAfterAll = std::numeric_limits<uint64_t>::max();
    static constexpr uint32_t kOwedAnswerMs = 1000;
    // Waits out and drops the answers owed so far, as the next purge would. A stop written before
    // it reads what is owed, so it never waits for another request's answer to go out. wait ==
    // false: only what has come already is dropped and counted; the rest stays owed. Returns how
    // many answers of missing's form did not come within their bound; came, when given, is told how
    // many did (a drive that answered the stop written again is there, whatever else it left
    // unanswered).
    int TakeOwedAnswers(bool wait = true, AnswerStep missing = nullptr, int* came = nullptr);
    // With the line free, no thread waiting for it and this thread in no exchange: waits out the
    // answers owed to frames written at once, and writes again those whose turn passed without
    // their answer. A box about to open would otherwise leave a stop the line garbled unwritten
    // until it closes.
    void SettleAtOnce();
    // Told once whether the drive answered a frame written at once (true) or stayed silent through
    // its kAtOnceTries writes (false); by the thread that holds the line, with its lock held.
    using Answered = std::function<void(bool answered)>;
    // Writes a frame that must not wait (a stop) at once, its answer owed, from any thread: with the
    // line free or held by the caller, now; while another thread holds it, by that thread at its
    // next look at the line (ReadByte, a purge, a wait for owed answers), so between the frames of
    // the exchange in progress and never behind an exchange begun after it. Raises as Write does.
    // It counts as taken only once its own answer came: answers of one form come in the order of
    // their requests, so it is the answer that comes after those owed ahead of it. One whose answer
    // did not come by its bound is written again, ahead of any other request, as a found drive's
    // try is; after kAtOnceTries writes it is given up.
    void WriteAtOnce(const unsigned char* data, unsigned long length, AnswerStep step, Answered answered = {},
                     const Due& due = {});
    static constexpr int kAtOnceTries = 3;
    // How many frames went out at once so far. An exchange notes it as it writes: where it has
    // grown by the time an answer comes that names no request (a bare acknowledgement), the answer
    // may be the stop's, and the exchange asks again.
    uint64_t WrittenAtOnce() const { return m_writtenAtOnce.load(std::memory_order_acquire); }
    // Whether the last byte taken was heard before every frame written at once after the count
    // since: an answer heard before the stop is its own request's, whenever it is read. With the
    // line's lock held.
    bool HeardBeforeAtOnce(uint64_t since) const;
    // Whether every frame written at once after the count since went to node in step's form: only
    // then do the answers that came after them follow the order of the requests. A bare status
    // names no drive, so answers of two drives are never matched by their order.
    bool AtOnceOnlyTo(AnswerStep step, int node, uint64_t since) const;
    // Stops crossing one exchange more often than this leave its answers untrustworthy.
    static constexpr int kMaxAskedAgain = 8;
    // Whether answers of step's form are owed now, or a frame waits to go out at once: an answer
    // that comes next may then be another request's. With the line's lock held.
    bool Owes(AnswerStep step);
    // Whether a request of step's form made now would wait before it goes out: another thread
    // holds the line, this thread is inside its own exchange's wait, answers are owed, or the line
    // has answered late. Only then does a stop need writing at once ahead of its exchange.
    bool WouldWait(AnswerStep step);
    // An exchange read one of the answers owed in step's form (a stop's, before its own reply).
    void TookOwed(AnswerStep step);
    // An answer came after its wait had ended. For a while after, a try that took no answer may
    // still be answered, a probe's too: it is owed like any other, so a line that answers late
    // throughout never gives a request another's answer. A line that never did pays nothing.
    void HeardLate();
    bool AnswersLate();
    static constexpr uint32_t kLateMemoryMs = 60000;
    // A probe of a node not known active went unanswered: its answer may still come, unasked for,
    // within kOwedAnswerMs. Only on a line that answers late is it owed (OwedAnswers); elsewhere
    // nothing waits for it, so a scan over empty nodes costs only its silences.
    void ProbeUnanswered(AnswerStep step, int node);
    // A probe of a node not known active took an answer of step's form. Such an answer names no
    // node: true when it may be the late one of an unanswered probe of another node, so the node is
    // asked once more at once; that answer comes no second time, and a drive that is there answers
    // again, so a calm line pays one short exchange. False when the answer is the node's: a drive is
    // there, so no probe of the node in another form is owed anything.
    bool ProbeAnswered(AnswerStep step, int node);
    unsigned long GetSleepTime() const { return m_pause; }

    bool IsOpen() const { return m_fd >= 0; }

    // Writes on every port so far: idle work tells a round that used the line from one that did not.
    static unsigned long Writes() { return s_writes.load(std::memory_order_relaxed); }

    // The line's lock. Every protocol and terminal on the port holds it from the first byte of an
    // exchange out to its last byte in, so exchanges of different drives, families and threads never
    // interleave on the one medium. Recursive: an exchange may be built of smaller ones. The thread
    // the wait hook serves (the user-interface thread) runs it while another thread's exchange holds
    // the line, as it does inside its own; other threads block.
    using LineLock = std::unique_lock<std::recursive_mutex>;
    LineLock Lock();
    // The line's lock when it is free or already this thread's; else a lock that owns nothing.
    LineLock TryLock();
    // The port's lock, or none when there is no port (the exchange then fails before any byte).
    static LineLock Lock(SerialComm* port) { return port ? port->Lock() : LineLock(); }
    // With the line's lock held: until no answer is in progress, as a frame written at once waits.
    // A retry after a garbled answer would otherwise meet the rest of that answer on the line.
    void AwaitQuiet() { AwaitOurTurn(); }

private:
    // Whether this thread holds the line's lock already.
    bool OwnsLine();
    // The form of the frame written at once that was the last on the line, when its turn is over,
    // the line quiet and its answer did not come in its turn (noise met it, or silence): it is
    // written again now, not after the owed answers' bound. Null otherwise.
    AnswerStep AtOnceTurnMissed();
    // One read without the pause: 1 byte, or 0 when nothing was waiting. A byte read ahead comes
    // first.
    int ReadRaw(unsigned char& byte);
    // ReadRaw from the line itself, following the answer's frame.
    int ReadLine(unsigned char& byte);
    // While an answer's frame has begun, reads what came of it, kept for ReadRaw: the exchange that
    // reads it may wait below this thread's frame written at once (the wait hook), and the frame's
    // end is seen as it comes, not only after the stall bound.
    void ReadAhead();
    // step: the form of the answer the frame asks for, followed through the bytes read after it.
    void WriteLocked(const unsigned char* data, unsigned long length, AnswerStep step, const Due& due);
    // The turn's state once the clock has moved: an answer owed whose wait ran out, or one begun that
    // stalled or outgrew its longest form, is over.
    void UpdateTurn();
    // The first byte after a frame of ours: how late its drive answered.
    void NoteLatency();
    void NoteLateness(AnswerStep step, int node, uint32_t late, uint32_t now);
    // Writes the frames other threads handed over to WriteAtOnce; with the line's lock held. Only
    // while the line is the program's (LineIsOurs): wait == false leaves them for a later look then.
    void WriteHandedOver(bool wait);
    // Whether a frame of ours may begin now: no frame of ours still going out, no drive turning
    // around after it, no answer in progress. With the line's lock held.
    bool LineIsOurs();
    // Until LineIsOurs, running the wait hook meanwhile; bounded, so a line that keeps talking still
    // gets its stop.
    void AwaitOurTurn();
    // Notes bytes that came since the last look, without taking them.
    void Listen();
    void Heard();
    void Sent(unsigned long length);
    uint32_t AnswerGapMs() const;
    // tries: the answers are owed for tries whose wait ended, so their coming says the line is late.
    void Owe(AnswerStep step, int answers, uint32_t since, bool tries);
    // The next count answers owed in step's form came, or their bound passed without them (came ==
    // false): a frame written at once whose answer that was is taken, written again or given up.
    void Resolve(AnswerStep step, int count, bool came);
    // Writes a frame at once with the line's lock held; its answer is owed.
    void WriteOneAtOnce(std::vector<unsigned char> frame, AnswerStep step, int tries, Answered answered,
                        const Due& due);
    void Configure(int baud, unsigned char parity, unsigned char byteSize);

    // Atomic: the jog thread writes too.
    static std::atomic<unsigned long> s_writes;

    std::recursive_mutex m_line;
    // Threads that block for the line take it in the order they came (Lock).
    std::mutex m_queueLock;
    std::condition_variable m_queueTurn;
    uint64_t m_queueNext = 0;
    uint64_t m_queueServing = 0;
    // The user-interface thread's turn while it waits, pumping, for the line.
    std::optional<uint64_t> m_uiTicket;
    int m_fd = -1;
    unsigned char m_buffer = 0;
    // Bytes ReadAhead took from the line for the exchange reading them.
    struct AheadByte {
        unsigned char byte;
        uint64_t heard;
    };
    std::deque<AheadByte> m_ahead;
    // Bytes read from the line so far, and the number of the last one an exchange took.
    uint64_t m_bytesHeard = 0;
    uint64_t m_lastByteHeard = 0;
    // The frames written at once lately: their number, form and node, and the bytes read before it.
    struct AtOnceFrame {
        uint64_t number;
        AnswerStep step;
        int node;
        uint64_t heard;
    };
    static constexpr size_t kAtOnceFramesKept = 64;
    std::deque<AtOnceFrame> m_atOnceFrames;
    int m_lastCount = 0;
    unsigned long m_pause = 1;
    // The answers owed (AnswerOwed), a record for each protocol; guarded by the line's lock.
    struct Owed {
        AnswerStep step;
        int answers;
        uint32_t until;
        bool tries;
    };
    std::vector<Owed> m_owed;
    // When the line last answered late (HeardLate); guarded by the line's lock.
    bool m_late = false;
    uint32_t m_lateAt = 0;
    // The last unanswered probe of each form of answer (ProbeUnanswered): its node and when it ended.
    struct Unanswered {
        AnswerStep step;
        int node;
        uint32_t at;
    };
    std::vector<Unanswered> m_unanswered;
    // The answers owed in each form, numbered in the order they are due: how many were ever owed
    // and how many came or were given up. Guarded by the line's lock.
    struct Sequence {
        AnswerStep step;
        uint64_t owed = 0;
        uint64_t settled = 0;
    };
    std::vector<Sequence> m_sequences;
    Sequence& SequenceOf(AnswerStep step);
    // Frames written at once whose own answer has not come: the place of that answer among those
    // owed in its form, the frame's place among the frames written at once, and its writes so far.
    struct AwaitingAnswer {
        std::vector<unsigned char> frame;
        AnswerStep step;
        Due due;
        uint64_t answer;
        uint64_t written;
        int tries;
        Answered answered;
    };
    std::vector<AwaitingAnswer> m_awaiting;
    // Frames WriteAtOnce handed over to the thread that holds the line, and how many were written.
    struct HandedOver {
        std::vector<unsigned char> frame;
        AnswerStep step;
        Due due;
        uint64_t number;
        Answered answered;
    };
    std::mutex m_handOverLock;
    std::condition_variable m_handedOver;
    std::vector<HandedOver> m_handOver;
    uint64_t m_handOverNumber = 0;
    // Frames wait in m_handOver: a cheap look for every read of the thread that holds the line.
    std::atomic<bool> m_handOverWaiting{false};
    std::atomic<uint64_t> m_writtenAtOnce{0};
    uint64_t m_handOverWritten = 0;
    // The frames handed over that the port could not take, until their writers have heard so.
    std::vector<uint64_t> m_handOverFailed;
    // The line's turn (guarded by its lock): a character's time in microseconds, when the last frame
    // of ours has left the wire, when a byte was last heard, and how many bytes waited at the last look.
    uint32_t m_charUs = 0;
    bool m_sent = false;
    uint32_t m_sentAt = 0;
    uint32_t m_sentUntil = 0;
    bool m_heardSinceSent = true;
    // The form of the answer the line gives now (that of the last frame written) and the state of its
    // step through the bytes read since: not 0 while an answer's frame is in progress.
    AnswerStep m_answerStep = nullptr;
    uint8_t m_answerState = 0;
    bool m_heard = false;
    uint32_t m_heardAt = 0;
    int m_waitingSeen = 0;
    // The turn of the answer owed to the last frame written (Due), guarded by the line's lock: none
    // asked for (or over: the answer ended, its wait ran out, it stalled), owed and not begun, begun,
    // or outgrown (it went on past its longest form, or noise filled its wait: a stream, not an
    // answer, which keeps no frame of ours waiting).
    enum class Turn { None, Owed, Begun, Outgrown };
    Turn m_turn = Turn::None;
    AnswerStep m_turnStep = nullptr;
    int m_turnNode = -1;
    uint32_t m_turnUntil = 0;
    uint32_t m_turnLongestMs = 0;
    uint32_t m_turnBegunAt = 0;
    // Whether an answer ended within the turn, and the count of the frame written at once that began
    // it (0: a frame of an exchange): a stop whose turn passed without one goes again at once.
    bool m_turnAnswered = false;
    uint64_t m_turnAtOnce = 0;
    // When the first of the tries to the turn's drive that went unanswered left the wire: a late
    // answer after a retry may be the first try's.
    uint32_t m_firstTryUntil = 0;
    // How late each drive answered lately (FittedWait): the form and node, the lateness, and when
    // it was last heard so late.
    struct Lateness {
        AnswerStep step;
        int node;
        uint32_t ms;
        uint32_t at;
    };
    std::vector<Lateness> m_lateness;
};

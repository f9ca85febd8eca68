// What a drive still owes a link within one exchange: the tries written and the answers taken.
// Every try more than the answers the drive gave may still be answered late, after its wait ended:
// the line is told it is owed those answers, so the next request waits them out and never takes
// one for its own.
#pragma once

#include "wirelink/SerialComm.h"

#include <cstdint>

class OwedAnswers {
public:
    // step finds the link's whole answers in bytes from the line.
    explicit OwedAnswers(SerialComm::AnswerStep step) : m_step(step) {}

    void Reset();
    // A try went out; atOnceSeen: the frames written at once so far (SerialComm::WrittenAtOnce).
    void Wrote(uint64_t atOnceSeen = SerialComm::kAfterAll);
    void Took();
    // Tries whose answer has not been taken.
    int Outstanding() const { return m_writes - m_taken; }
    // A read counted an answer that proved to be no answer to this exchange.
    void Untake() { --m_taken; }
    // Purges the line before a write. An answer to an earlier try that came just after the wait
    // for it ended is dropped here, and so owed no longer.
    void Purge(SerialComm& port);
    // Within an exchange, before its next write: once the drive has answered the last write or a try
    // before it, what the writes so far are still owed is told to the port; it is owed no longer here.
    // A write that went unanswered since is tried again, and the retry takes its late answer. The
    // answer taken may be the last try's own, so this says nothing of a late line: only an owed
    // answer that comes does. Where a stop went out at once since the last try, as SettleAll.
    void Settle(SerialComm* port);
    // Before the next write of an exchange that a stop written at once crossed: every try still
    // unanswered is owed to the port, answered or not, so the purge waits for their answers and the
    // stop's together, whichever comes first, and the next try's answer is its own.
    void SettleAll(SerialComm* port);
    // At the exchange's end, also what a drive that took none of the tries is owed: a found drive
    // may answer them late, and so may any drive on a line that has answered late. Elsewhere a drive
    // that never answered is not there: nothing of it is waited for, so a scan over empty nodes
    // costs no more than its silences. Returns how many answers it left owed.
    int SettleEnd(SerialComm* port, bool found);
    // Where the bound of what is owed starts: the later of the last write and the last answer
    // taken. A drive takes one request at a time, so it answers the tries after that answer.
    uint32_t OwedSince() const;

    // One exchange on port: the counts start at nothing, and what its writes are still owed at its
    // end is waited out by the next exchange on the line. found: the drive is known to be there.
    class Exchange {
    public:
        Exchange(OwedAnswers& owed, SerialComm* port, bool found);
        ~Exchange();
        Exchange(const Exchange&) = delete;
        Exchange& operator=(const Exchange&) = delete;
        void Found() { m_found = true; }

    private:
        OwedAnswers& m_owed;
        SerialComm* m_port;
        bool m_found;
    };

private:
    SerialComm::AnswerStep m_step;
    int m_writes = 0;
    int m_taken = 0;
    uint32_t m_lastWrite = 0;
    uint32_t m_lastTaken = 0;
    // Frames written at once before the last try: the answers owed come ahead of any written after.
    uint64_t m_atOnceSeen = SerialComm::kAfterAll;
    // An answer was taken since the last write.
    bool m_answered = false;
};

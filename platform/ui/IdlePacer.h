// When idle rounds run: the first as soon as the event queue is empty after real activity, then
// one per pace interval while the idle handler asks for more. Rounds that did no work (for the
// program: sent nothing on the line) back off: the pause doubles with each such round in a row, up
// to the quiet pace, and the next round that works brings the short pace back. A lone quiet round
// among working ones keeps the short pace, so the rows of a window that read keep theirs. Kept
// free of the toolkit so the rule can be tested on its own.
#pragma once

namespace platform::ui {

class IdlePacer {
public:
    explicit IdlePacer(int paceMs = 5, int quietPaceMs = 50) : m_pace(paceMs), m_quietPace(quietPaceMs) {}

    // A real event (input, timer, queued call) was handled: a fresh sequence starts at count 0.
    void NoteActivity() {
        m_pending = true;
        m_count = 0;
    }
    // The queue is empty. Answers the delay in ms before the next round, or -1 when no round is
    // due or one is already scheduled.
    int OnQueueEmpty() {
        if (!m_pending || m_scheduled)
            return -1;
        m_scheduled = true;
        if (m_count == 0)
            return 0;
        int delay = m_pace;
        for (int run = m_quietRun; run > 1 && delay < m_quietPace; --run)
            delay *= 2;
        return delay < m_quietPace || m_pace > m_quietPace ? delay : m_quietPace;
    }
    // The scheduled round is due. Answers whether to run it now; a round that may not run (inside a
    // modal or a pump) stays pending for the next empty queue.
    bool BeginRound(bool allowed) {
        m_scheduled = false;
        return allowed && m_pending;
    }
    // The idle handler answered: more asks for another round; worked says whether the round did
    // work that idle waits on. Activity does not end a run of quiet rounds: only work does.
    void EndRound(bool more, bool worked = true) {
        m_quietRun = worked ? 0 : m_quietRun + 1;
        if (more) {
            ++m_count;
        } else {
            m_count = 0;
            m_pending = false;
        }
    }

    long Count() const { return m_count; }
    bool Pending() const { return m_pending; }
    bool Scheduled() const { return m_scheduled; }
    int Pace() const { return m_pace; }
    void SetPace(int ms) { m_pace = ms < 1 ? 1 : ms; }
    int QuietPace() const { return m_quietPace; }

private:
    int m_pace;
    int m_quietPace;
    long m_count = 0;
    long m_quietRun = 0;   // rounds in a row that did no work
    bool m_pending = true; // the first empty queue after start-up runs a round
    bool m_scheduled = false;
};

} // namespace platform::ui

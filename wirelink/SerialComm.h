// The serial port of the drive line: raw mode, reads that never block, whole-buffer writes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class SerialComm {
public:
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

    // True and the byte when one was waiting; false after a pause of up to GetSleepTime() ms.
    bool ReadByte(unsigned char& byte);
    void Write(const unsigned char* data, unsigned long length);
    // Whole answers of the drives in bytes, for the protocol that is owed them.
    using AnswerCount = size_t (*)(const std::string& bytes);
    // full == false: returns at once unless something is waiting. A purge ends after 500 ms of
    // silence and raises ZRCommError 6 when the line keeps talking for 5 s. Returns the whole answers
    // count finds in what it dropped (none without count).
    size_t Purge(bool full, AnswerCount count = nullptr);
    // Drops what the line brought and nobody read, at once: no wait for the line to fall quiet.
    void DiscardInput();
    // Drives still owe the line answers that nobody will read: a frame written without its exchange
    // (a stop that must not wait), or tries of an exchange that took one late answer for all. The
    // next purge or discard first waits them out and drops them, so that no request takes another's
    // answer for its own: until count finds them all in what came, or kOwedAnswerMs after this call.
    // Called with the line's lock held, as Purge and DiscardInput are.
    void AnswerOwed(AnswerCount count, int answers = 1);
    static constexpr uint32_t kOwedAnswerMs = 500;
    // A probe of a node not known active went unanswered: its answer may still come, unasked for,
    // within kOwedAnswerMs. Nothing waits for it, so a scan over empty nodes costs only its silences.
    void ProbeUnanswered(AnswerCount count, int node);
    // A probe of a node not known active took an answer of count's form. Such an answer names no
    // node: true when it may be the late one of an unanswered probe of another node, so the node is
    // asked once more at once; that answer comes no second time, and a drive that is there answers
    // again, so a calm line pays one short exchange. False when the answer is the node's: a drive is
    // there, so no probe of the node in another form is owed anything.
    bool ProbeAnswered(AnswerCount count, int node);
    unsigned long GetSleepTime() const { return m_pause; }

    bool IsOpen() const { return m_fd >= 0; }

    // Writes on every port so far: idle work tells a round that used the line from one that did not.
    static unsigned long Writes() { return s_writes.load(std::memory_order_relaxed); }

    // The line's lock. Every protocol and terminal on the port holds it from the first byte of an
    // exchange out to its last byte in, so exchanges of different drives, families and threads never
    // interleave on the one medium. Recursive: an exchange may be built of smaller ones.
    using LineLock = std::unique_lock<std::recursive_mutex>;
    LineLock Lock();
    // The port's lock, or none when there is no port (the exchange then fails before any byte).
    static LineLock Lock(SerialComm* port) { return port ? port->Lock() : LineLock(); }

private:
    // One read without the pause: 1 byte, or 0 when nothing was waiting.
    int ReadRaw(unsigned char& byte);
    void TakeOwedAnswer();
    void Configure(int baud, unsigned char parity, unsigned char byteSize);

    // Atomic: the jog thread writes too.
    static std::atomic<unsigned long> s_writes;

    std::recursive_mutex m_line;
    int m_fd = -1;
    unsigned char m_buffer = 0;
    int m_lastCount = 0;
    unsigned long m_pause = 1;
    // The answers owed (AnswerOwed), since when, and how to count them; guarded by the line's lock.
    int m_owed = 0;
    uint32_t m_owedAt = 0;
    AnswerCount m_owedCount = nullptr;
    // The last unanswered probe of each form of answer (ProbeUnanswered): its node and when it ended.
    struct Unanswered {
        AnswerCount count;
        int node;
        uint32_t at;
    };
    std::vector<Unanswered> m_unanswered;
};

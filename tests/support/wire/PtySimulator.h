// A drive on the far end of a pseudo-terminal. The simulator holds the master side and runs its
// own thread; the code under test opens Path() (the slave device) like any serial port.
//
// Protocol simulators derive from it and feed OnInput; drive-family simulators derive from
// those and override their Answer hooks. Start a simulator with Started<T>, which starts the
// thread once T is built and stops it before any part of T is destroyed.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace wiresim {

// Line time in microseconds: the time the code under test spent waiting on the line while every
// running simulator was idle with nothing on its way to it, plus a slow talker's byte pauses.
// Test clocks count this instead of wall time, so neither a simulator nor the code under test that
// the machine schedules late can make a drive look silent.
int64_t LineTimeUs();
// The steady clock in microseconds.
int64_t RealUs();
// A test clock reports each of its waits: begun at beginUs, asked to last lengthUs, ended early by
// input or not. Only the part that was line time counts.
void CountWait(int64_t beginUs, int64_t lengthUs, bool input);
// A program the test started as a process of its own waited on its line clock from fromUs to toUs
// (SharedLineTime), for input on the lines of the devices reading (none: it slept). Counts as
// CountWait does; a line with input the program has not yet taken counts none, as the program is
// late there, not the line.
void CountProgramWait(int64_t fromUs, int64_t toUs, const std::vector<uint64_t>& reading);

class PtySimulator {
public:
    PtySimulator(const PtySimulator&) = delete;
    PtySimulator& operator=(const PtySimulator&) = delete;
    virtual ~PtySimulator();

    // The slave device to open.
    const std::string& Path() const { return m_path; }

    void Start();
    void Stop();

    // A slow talker: each byte of an answer is preceded by this pause.
    void SetByteDelay(std::chrono::microseconds delay) { m_byteDelayUs = delay.count(); }
    // A line at a real speed: every byte both ways takes its time at the baud rate (10 bits a
    // character), a request's before the drive takes it, an answer's before it arrives. The pauses
    // keep to the clock, so a busy machine does not make the line slower than its speed. 0 is a
    // pseudo-terminal's pace again.
    void SetLineSpeed(int baud) { m_lineByteUs = baud > 0 ? 10'000'000 / baud : 0; }

    // A hostile line, the same for every family: what happens to an answer on its way out.
    enum class Hostile {
        Silent,    // it is lost
        Corrupt,   // one byte in its middle changes, so its checksum no longer adds up
        HalfFrame, // only its first half arrives
        Late,      // it leaves after the late pause (SetHostile's late)
        // As Late, but the pause passes as the turnaround does, only while the code under test waits
        // on the line: however long the machine keeps that code from looking, it never finds the
        // answer there before it has waited the pause out.
        LateWhileWaited,
        // Its first half goes, then the line stays silent for the late pause before the rest: the
        // drive is answering all the while, so on a two-wire line a byte meeting the pause collides.
        Stalled,
    };
    // Every `every`-th answer from now on is treated so, `times` times (-1: until Calm). Answers
    // are counted per simulator, guests' included.
    void SetHostile(Hostile how, int times = -1, int every = 1,
                    std::chrono::microseconds late = std::chrono::microseconds(0));
    // A drive's turnaround: it answers a request once this much line time has passed since it took
    // the request up. The time passes only while the code under test waits on the line (the drive is
    // idle meanwhile), so whatever that code does before it waits again comes first, however fast the
    // machine runs the drive. Needs the tests' line clock. 0, the default, answers at once.
    void SetTurnaround(std::chrono::microseconds turnaround) { m_turnaroundUs = turnaround.count(); }
    // A two-wire line: one pair carries both ways, so a byte of the code under test's while a drive
    // turns around (from a request's last byte for `turnaround`, during which the drive waits before
    // it answers) or answers garbles both frames. The answer's rest goes out spoilt and the drive drops
    // what it heard of the colliding frame. What comes while a late drive is silent is heard, and
    // taken up after its answer. Works at any line speed.
    void SetTwoWire(bool on, std::chrono::microseconds turnaround = std::chrono::milliseconds(2)) {
        m_twoWireTurnaroundUs = turnaround.count();
        m_twoWire = on;
    }
    bool TwoWire() const { return m_twoWire; }
    // Answers the two-wire line garbled so far.
    int Collisions() const { return m_collisions; }
    // Undoes every line fault: the hostile line, the slow talker and the stream. A line speed, a
    // turnaround and a two-wire line are no faults and stay.
    void Calm();
    // Answers the hostile line has spoilt so far.
    int HostileCount() const { return m_hostileDone; }
    // Sends byte every interval of line time, forever, until StopStream (a line that never goes
    // quiet). Line time moves only while the code under test waits on the line, so a reader the
    // machine holds back finds one byte waiting, not a burst.
    void StartStream(uint8_t byte, std::chrono::microseconds interval);
    void StopStream() { m_streamIntervalUs = 0; }
    // Bytes written to the line so far.
    size_t BytesSent() const { return m_bytesSent; }
    // Every byte the code under test wrote, in order.
    std::string Received() const;
    void ClearReceived();

    // The line as the code under test set it up (the pseudo-terminal keeps its termios): baud
    // rate, data bits and parity ('N', 'E' or 'O'). False when they cannot be read.
    struct LineSettings {
        int baud = 0;
        int dataBits = 8;
        char parity = 'N';
    };
    bool ReadLineSettings(LineSettings& line) const;

    // Another family's drives on this line: the guest hears every byte this simulator receives and
    // answers on this line. The guest is never started itself and lives as long as this simulator.
    void AddGuest(PtySimulator& guest);

    // The requests that reached a drive of this line (its guests' included) while another request's
    // exchange was still open, as "<open request> | <request>", other than the open request itself
    // sent again after a time-out. Empty where one exchange at a time ran.
    std::vector<std::string> Overlaps() const;

protected:
    // A request for one of the simulator's nodes: it opens an exchange where the reply is over
    // only once the master acknowledges it (opens), else it is answered at once.
    void RequestArrives(const std::string& request, bool opens);
    // The open exchange is over: its reply was taken, or the master gave it up.
    void ExchangeOver();

protected:
    PtySimulator();

    // Called on the simulator's thread with every chunk the master side receives.
    virtual void OnInput(const uint8_t* data, size_t length) = 0;
    // Writes to the line, honouring the byte delay. Call from OnInput only.
    void Send(const uint8_t* data, size_t length);
    void Send(std::string_view bytes) { Send(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()); }

    // Guards the state that tests read while the thread runs. Taken on any other thread, it
    // first waits until the simulator has taken and answered everything written to it, so a
    // test sees what the code under test sent however late the simulator runs.
    class SettledMutex {
    public:
        explicit SettledMutex(const PtySimulator& sim) : m_sim(sim) {}
        void lock() {
            m_sim.Settle();
            m_mutex.lock();
        }
        bool try_lock() { return m_mutex.try_lock(); }
        void unlock() { m_mutex.unlock(); }

    private:
        const PtySimulator& m_sim;
        std::mutex m_mutex;
    };
    mutable SettledMutex m_mutex{*this};

private:
    friend void CountWait(int64_t, int64_t, bool);
    friend void CountProgramWait(int64_t, int64_t, const std::vector<uint64_t>&);

    void Run();
    bool WaitWritable();
    // Has input not yet taken (bytes still on their way included), is working on some, or owes a
    // byte of its stream.
    bool Busy(int64_t lineUs) const;
    // Has input on the far side that a program reading the line of one of the devices has not taken.
    bool Unread(const std::vector<uint64_t>& devices) const;
    void Settle() const;
    // Lets `us` of line time pass while the drive counts as idle; false when it is stopped meanwhile.
    bool WaitOnLine(int64_t us);
    // Line time that passes with the clock while the drive is busy (LineSpan), listening meanwhile.
    void BusySpan(int64_t us);
    // On a two-wire line while the drive answers: takes up what the code under test wrote meanwhile,
    // stamped with the line time it came at.
    void Listen();
    // Whether what was heard while answering collided with the drive's turnaround or answer so far.
    bool Collided(int64_t answerEndUs);
    // The answer went out: drops what collided, keeps the rest to take up next.
    void AnswerDone(int64_t answerEndUs);
    struct Heard {
        int64_t atUs;
        std::string bytes;
    };
    bool Collides(const Heard& heard, int64_t answerEndUs) const;
    // Waits until what was written has reached the far side, so it is there for the code under
    // test to read before this simulator counts as idle.
    void Landed() const;

    int m_master = -1;
    int m_slave = -1; // kept open so the line survives the code under test closing its side
    int m_wake = -1;
    std::string m_path;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int64_t> m_byteDelayUs{0};
    std::atomic<int64_t> m_lineByteUs{0};
    std::atomic<int64_t> m_turnaroundUs{0};
    // Line time at which the answer the drive waits to send is due; -1 when it waits for none.
    std::atomic<int64_t> m_answerDueUs{-1};
    // The hostile line: its treatment, answers left to spoil, period, pause and counts.
    std::mutex m_hostileMutex;
    Hostile m_hostile = Hostile::Silent;
    int m_hostileLeft = 0;
    int m_hostileEvery = 1;
    int64_t m_lateUs = 0;
    int m_answers = 0;
    std::atomic<int> m_hostileDone{0};
    std::atomic<int64_t> m_streamIntervalUs{0};
    std::atomic<uint8_t> m_streamByte{0};
    std::atomic<size_t> m_bytesSent{0};
    std::atomic<bool> m_working{false};
    std::atomic<bool> m_running{false};
    std::atomic<std::thread::id> m_runner{};
    // When the simulator last finished working.
    std::atomic<int64_t> m_idleSinceUs{0};
    // Line time at which the stream owes its next byte; -1 without a stream.
    std::atomic<int64_t> m_streamDueUs{-1};
    std::string m_received;
    // The exchanges the line's drives took (on the host): the open one, and the overlaps.
    mutable std::mutex m_exchangeMutex;
    std::string m_openRequest;
    bool m_open = false;
    std::vector<std::string> m_overlaps;
    std::vector<PtySimulator*> m_guests;
    PtySimulator* m_host = nullptr;
    // The two-wire line. While an answer goes out (m_answering): when the request ended, when the
    // answer began (-1 before), and what the code under test wrote meanwhile, with the line time it
    // came at; the simulator's thread alone touches these.
    std::atomic<bool> m_twoWire{false};
    std::atomic<int64_t> m_twoWireTurnaroundUs{2000};
    std::atomic<int> m_collisions{0};
    bool m_answering = false;
    int64_t m_requestEndUs = 0;
    int64_t m_answerStartUs = -1;
    std::vector<Heard> m_heard;
    // Heard while a late drive was silent: taken up once its answer is out.
    std::string m_replay;
    std::atomic<bool> m_replayWaiting{false};
};

// A simulator that runs from construction to destruction.
template <class Sim> class Started : public Sim {
public:
    template <class... Args> explicit Started(Args&&... args) : Sim(std::forward<Args>(args)...) {
        this->Start();
    }
    ~Started() override { this->Stop(); }
};

} // namespace wiresim

#pragma once

#include "kitbase/model/ZRStorage.h"
#include "wirelink/TriesWhile.h"

class SerialComm;
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// The storage of a drive on the serial link: a family storage that knows the drive's node number.
// The on-line root keys its drives by it and finds the drive of a storage that lost its link.
class ZROnLineStorage : public ZRStorage {
public:
    explicit ZROnLineStorage(uint8_t node);
    ~ZROnLineStorage() override;

    uint8_t GetNode() const { return m_Node; }

    // The drive may be moving: a start went out and no stop was taken since. Writes the stop at
    // once, needing no answer, between the frames of the exchange in progress: also to a drive
    // taken for lost, which may still hear, but no more once it was given up after its stops' tries.
    // False when none is owed or the port could not take it (it stays owed then).
    // It is the user's stop (a Stop row kept, a let-go, a stop to a lost drive): given whether or not
    // one is owed yet (StopGiven).
    bool StopMotionAtOnce() override;
    bool MayBeMoving() const override;
    // The user gave the drive a stop (a stop button, a let-go, a disable, Disable All): a start of
    // it asked before (platform::core::AskedAt) and not on the line yet never goes after it.
    void StopGiven();
    // Whether a stop was given since a start asked at `asked`. StopGivenAfter asks the same for the
    // start's tries (TriesWhile), which may outlive the storage.
    bool StopGivenSince(uint64_t asked) const;
    std::function<bool()> StopGivenAfter(uint64_t asked) const;
    // A start of motion, asked now (or by the kept input handed over): while it lives, this
    // thread's exchanges write nothing once the user gave the drive a stop since (TriesWhile).
    class Start {
    public:
        explicit Start(const ZROnLineStorage& storage);
        Start(const Start&) = delete;
        Start& operator=(const Start&) = delete;
        // A stop was given since: the start is dropped where it has not gone out, and told as
        // stopped.
        bool Yielded() const { return m_yielded(); }

    private:
        std::function<bool()> m_yielded;
        TriesWhile m_tries;
    };
    // Every drive's on the line (a box is about to show, whatever it is about).
    static void StopAllMotionAtOnce();
    // A start goes out now, or just went: until a stop is taken the drive may be moving, and stop
    // is what stops it (the frame of the family's own form, WriteFrameAtOnce). Any thread.
    void MayMove(const std::string& stop);
    // The drive took a stop (or it was written at once): what started up to the start numbered
    // moves (GetMoves before the stop) moves no more; only what stop stops, when given.
    void MotionStopped(uint64_t moves, const std::string* stop = nullptr);
    uint64_t GetMoves() const;
    // Whether stop is owed: a start it stops went out and no stop was taken since. An exchange of
    // it the drive took ends that motion as a stop written at once does.
    bool OwesStop(const std::string& stop) const;
    // Whether stop was written at once after the last start it stops, and every other stop of the
    // drive as well: the drive was told, and what is left of it is the drive's acknowledgement.
    bool StopWritten(const std::string& stop) const;
    // Whether stop was written at once since the last start, and the drive took it or its
    // acknowledgement is still on its way (its tries not yet given up).
    bool StopTold(const std::string& stop) const;
    // Whether request is a stop the drive is owed or was told at once since the last start: hearing
    // it twice does the drive no harm, so one a stop crossed is sent again.
    bool IsStop(const std::string& request) const { return OwesStop(request) || StopTold(request); }
    // Whether a stop the drive took since the last start is written at once again when asked: a stop
    // of motion is not (Told); a disable is (Undoable).
    enum class Taken { Told, Undoable };

    // What became of the stops written at once since the last start: none was written, one went
    // out and the drive has not acknowledged it (yet, or through all its tries, and took no later
    // write of it), or the drive acknowledged them.
    enum class StopAtOnce { None, Unanswered, Taken };
    StopAtOnce LastStopAtOnce() const;

    // The drive's firmware version, read once per read pass: identifying or attaching a drive asks
    // for it from every block. Outside a pass, and after a failed read, it is read again.
    bool GetKeptVersion(int32_t cls, int32_t instance, uint32_t& version) override;

    // The text of a Tarvik drive fault or power-up error number; 255 is the ready state.
    static std::string GetFaultText(int number);

    // The loss was told and the drive given up for good (ShowLinkLost): it leaves the workspace,
    // its windows first, at the next idle tick, and nothing more is asked of it meanwhile.
    bool IsGivenUp() const;

protected:
    // Writes stop's frame at once (WriteFrameAtOnce), from any thread, between the frames of the
    // exchange in progress, and waits for no answer: also to a drive taken for lost, which may still
    // hear it. What started before it moves no more: everything, or only what stop stops when the
    // drive runs several motions (stopsAll false). False when the port could not take it: that
    // fails the exchanges as well, and the user hears of it there. The same stop since the last
    // start is written once; a disable (undoable) once more after the drive took it, as an enable
    // the program counts as no start, or the drive's own input, may have freed the drive since.
    bool WriteStopAtOnce(const std::string& stop, bool stopsAll, Taken again = Taken::Told);
    // The family's link writes the frame to the drive at once; link failures are thrown as
    // ZRCommError. None without a link. answered is told whether the drive acknowledged it, or
    // stayed silent through its tries (SerialComm::WriteAtOnce).
    virtual void WriteFrameAtOnce(const std::string& frame, std::function<void(bool)> answered);

    // Replies kept for the current read pass (ZRStorage::ReadPass), by request text. Any thread
    // may drop them: a write on the jog thread ends what the user-interface thread kept.
    bool PassCopy(const std::string& request, std::string& reply);
    void KeepForPass(const std::string& request, const std::string& reply);
    // A write may change what any read answers.
    void DropPassCopies();

    // Tells the user that the link to the drive is lost for good, in the words of the link error.
    // A stop the drive is owed is first written, and one whose acknowledgement is still awaited
    // written again, through their tries (the drive may hear again by now, a box having been up), so
    // the drive is given up only once it stayed silent to them, and what the user is told of it is
    // what the drive took. Nothing is written to the drive after.
    void ShowLinkLost(int commErrorCode);
    // The port the drive's frames go out on; none without a link.
    virtual SerialComm* LinePort() const { return nullptr; }
    // Whether a stop now would wait on the line (SerialComm::WouldWait) for answers of the family's
    // form, step (its link's AnswerStep).
    bool StopWouldWaitFor(bool (*step)(uint8_t& state, unsigned char byte)) const;
    // Asks whether to try the silent drive again; true for Retry.
    static bool AskLinkRetry();
    // Retry found the drive again: it is no longer broken, and a stop it did not take through its
    // tries while it was silent goes to it first.
    void FoundAgain();

private:
    // Writes at once the stops owed and not written since their start (a box, a loss, Retry).
    bool WriteOwedStopsAtOnce();
    // Before the drive is given up: writes the stops it is owed and not written yet, and waits, with
    // the line held, until every stop written at once is taken or given up through its tries.
    void SettleStopsBeforeLoss();

    const uint8_t m_Node;
    // The pass the version was read in (0: none).
    uint64_t m_VersionPass = 0;
    uint32_t m_Version = 0;
    std::mutex m_PassMutex;
    // By pass, the latest few: the panes of a window walk their rows side by side.
    std::map<uint64_t, std::map<std::string, std::string>> m_PassCopies;
    // One owner of whether the drive may be moving and whether it was told: the stops it is owed,
    // each with the number of its last start, so a stop taken clears only what went out before it,
    // and the start its last write at once followed (written once it reaches the last start; back
    // to 0 when the drive never acknowledged that write).
    // Shared with the stops written at once, whose answer may come after the storage is gone.
    struct MotionMark {
        uint64_t started = 0;
        uint64_t written = 0;
    };
    struct Motion {
        std::mutex mutex;
        std::map<std::string, MotionMark> stops;
        uint64_t moves = 0;
        StopAtOnce last = StopAtOnce::None;
        // Stops written at once since the last start that the drive never acknowledged through their
        // tries, and that it took no later write of: what was taken of the rest says nothing of them.
        std::set<std::string> givenUp;
        // Stops written at once whose acknowledgement has not come and that are not given up yet.
        int unsettled = 0;
        // Each stop written at once, by the moves it was written after, while it awaits its
        // acknowledgement (false) or once the drive took it (true). On its way, the same stop at the
        // same moves tells the drive nothing new; taken, neither does a stop of motion (a jog starts
        // only by a start, which the moves count), while a disable is written at once again when
        // asked (Taken::Undoable). Its exchange asks only for the answer.
        std::map<std::pair<std::string, uint64_t>, bool> told;
        // The drive was given up once its stops had all their tries: nothing more is written to it.
        bool abandoned = false;
        // The moment (platform::core::AskedAt) of the latest stop the user gave the drive.
        uint64_t stopGivenAt = 0;
    };
    std::shared_ptr<Motion> m_Motion = std::make_shared<Motion>();
    // The storages of the drives on the line, for StopAllMotionAtOnce.
    static std::mutex s_AllMutex;
    static std::vector<ZROnLineStorage*> s_All;
};

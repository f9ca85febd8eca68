#include "quorvance/fenwa/FenwaJog.h"

#include "kitbase/model/ZRError.h"
#include "platform/core/AskedAt.h"
#include "quorvance/fenwa/FenwaStorage.h"

#include <utility>

namespace {

const char* ArgumentOf(int state) {
    switch (state) {
    case FenwaJog::Forward:
        return "+";
    case FenwaJog::Reverse:
        return "-";
    default:
        return "0";
    }
}

} // namespace

FenwaJog::FenwaJog(FenwaStorage& storage, Command jog, Command servoOff, std::function<void()> onFailure)
    : m_Storage(storage), m_Jog(std::move(jog)), m_ServoOff(std::move(servoOff)),
      m_OnFailure(std::move(onFailure)) {}

FenwaJog::~FenwaJog() {
    Stop();
}

void FenwaJog::Start() {
    if (m_Thread.joinable())
        return;
    m_Failure = {};
    m_State = Hold;
    m_Taken = kNoneTaken;
    m_Thread = std::thread(&FenwaJog::Run, this);
    m_Storage.AddJog(this);
}

void FenwaJog::SetState(State state) {
    if (state == Stopped)
        return;
    // A jog asked before a stop the user gave since (both kept while the line was busy) yields to it.
    if ((state == Forward || state == Reverse) && m_Storage.StopGivenSince(platform::core::AskedAt()))
        return;
    // Only a running jog changes direction; a stopped one stays stopped.
    int running = m_State.load();
    while (running != Stopped && !m_State.compare_exchange_weak(running, state)) {
    }
}

void FenwaJog::HoldAtOnce() {
    m_Storage.StopGiven();
    int moving = m_State.load();
    while ((moving == Forward || moving == Reverse) && !m_State.compare_exchange_weak(moving, Hold)) {
    }
    const int taken = m_Taken.load();
    // A Stop set the hold already, but the drive may not have taken it yet.
    if (moving == Forward || moving == Reverse || taken == Forward || taken == Reverse)
        m_Storage.WriteStop(m_Jog.text + ArgumentOf(Hold), FenwaStorage::Taken::Told);
}

FenwaJog::Failure FenwaJog::Stop() {
    {
        std::lock_guard lock(m_WakeLock);
        m_State = Stopped;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable()) {
        m_Thread.join();
        m_Storage.RemoveJog(this);
    }
    Failure failure = std::move(m_Failure);
    m_Failure = {};
    return failure;
}

bool FenwaJog::Send(const Command& command, const std::string& argument) {
    FenwaStorage::QuietThread quiet;
    Failure failure{true, 0, {}, m_Storage.GetQuestionCount()};
    // A jog the drive leaves unanswered may still move the motor: it is told to hold before the
    // user-interface thread asks about the drive.
    const bool moves = &command == &m_Jog && argument != ArgumentOf(Hold);
    // A box held the jog at once: this start, set before, is not sent after the stop written then.
    const FenwaStorage::HoldStart hold{m_Jog.text + ArgumentOf(Hold), failure.questions,
                                       [this, &argument] { return ArgumentOf(m_State.load()) != argument; }};
    try {
        std::string reply;
        // A hold and the servo off stop the motor: they wait for no answer still owed. A hold sent
        // again to a drive that took one stops nothing: it waits its turn on the line, as any
        // exchange, and is never written into another's. Either may be heard twice.
        const bool heldAgain = &command == &m_Jog && m_Taken.load() == Hold;
        const int mode = moves || command.mode != FenwaStorage::Ack ? command.mode
                         : heldAgain                                ? FenwaStorage::Hold
                                                                    : FenwaStorage::Stop;
        if (m_Storage.ExecuteCommand(command.text, command.data, argument, &reply, mode,
                                     moves ? &hold : nullptr))
            return true;
        // Held before it went out: nothing was sent, and nothing failed.
        if (moves && quiet.GetLostCode() == 0 && hold.over())
            return false;
        failure.lostCode = quiet.GetLostCode();
    } catch (const ZRError& error) {
        failure.message = error.GetComboMessage();
    }
    // The first failure is the one to tell.
    if (!m_Failure.failed)
        m_Failure = std::move(failure);
    return false;
}

void FenwaJog::Run() {
    bool failed = false;
    unsigned asked = m_Storage.GetQuestionCount();
    for (int state = m_State.load(); state != Stopped; state = m_State.load()) {
        // A question about the lost drive was answered meanwhile: the user may have given a Stop
        // that is still on its way, or none at all; either way the motor holds.
        if (const unsigned now = m_Storage.GetQuestionCount(); now != asked) {
            asked = now;
            int moving = state;
            if (moving != Hold)
                m_State.compare_exchange_strong(moving, Hold);
            state = m_State.load();
            if (state == Stopped)
                break;
        }
        const int taken = m_Taken.load();
        if (Send(m_Jog, ArgumentOf(state))) {
            m_Taken = state;
        } else {
            // A jog held before it went out: the hold goes at once.
            if (!m_Failure.failed)
                continue;
            // The panel's own hold while nobody jogs, which the user never gave: one that failed on
            // the line, or found the drive already given up by another exchange (which tells the
            // user), disables nothing and is told nowhere; the next period holds again. A drive this
            // hold found lost is reported as ever, and so is a failed let-go.
            const bool idle = state == Hold && taken != Forward && taken != Reverse;
            if (!idle || m_Failure.lostCode != 0) {
                failed = true;
                break;
            }
            m_Failure = {};
        }
        std::unique_lock lock(m_WakeLock);
        m_Wake.wait_for(lock, kPeriod, [this] { return m_State.load() == Stopped; });
    }
    m_State = Stopped;
    // Nothing answers on a lost link: no last words then, and no waiting for them.
    if (m_Failure.lostCode == 0 && Send(m_Jog, "0"))
        m_Taken = Hold;
    if (m_Failure.lostCode == 0 && Send(m_ServoOff, ""))
        m_Taken = Stopped;
    if (failed && m_OnFailure)
        m_OnFailure();
}

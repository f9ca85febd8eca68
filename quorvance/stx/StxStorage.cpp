#include "quorvance/stx/StxStorage.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZREye.h"
#include "kitbase/model/ZRProgress.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/AskedAt.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "wirelink/CommandLink.h"
#include "wirelink/SerialComm.h"
#include "wirelink/ZRCommError.h"

#include <bit>
#include <cstdio>
#include <optional>

using platform::core::Format;

namespace {

// The calls of a quiet thread and the link failure its last call met.
thread_local int t_quiet = 0;
thread_local int t_lostCode = 0;

} // namespace

StxStorage::QuietThread::QuietThread() {
    ++t_quiet;
    t_lostCode = 0;
}

StxStorage::QuietThread::~QuietThread() {
    --t_quiet;
}

int StxStorage::QuietThread::GetLostCode() const {
    return t_lostCode;
}

StxStorage::StxStorage(CommandLink* link, uint8_t node) : ZROnLineStorage(node), m_pLink(link) {
    SetBaseDir({});
}

StxStorage::~StxStorage() = default;

void StxStorage::Fail(int32_t code, const char* message) {
    throw ZRError(code, message);
}

void StxStorage::NoCommand() {
    Fail(2, "Command not supported by drive");
}

std::unique_lock<std::recursive_mutex> StxStorage::HoldLine() const {
    return SerialComm::Lock(m_pLink->GetCommObject());
}

bool StxStorage::SendCommand(const std::string& command, const std::string& data, std::string& reply,
                             int mode) {
    DropPassCopies();
    return Send(command, data, reply, mode);
}

bool StxStorage::ExecuteCommand(const std::string& command, const std::string& data,
                                const std::string& suffix, std::string* reply, int mode,
                                const HoldStart* hold) {
    DropPassCopies();
    std::string local;
    std::string& out = reply ? *reply : local;
    if (mode == UntilTok)
        return Send(command, data, out, mode, hold);
    return Send(command + suffix, {}, out, mode, hold);
}

bool StxStorage::Send(const std::string& command, const std::string& data, std::string& reply, int mode,
                      const HoldStart* hold) {
    if (t_quiet)
        t_lostCode = 0;
    // A start yields to every stop the user gives its drive from the moment it was asked (a kept
    // press's, when the user pressed): wherever it waits, it never goes after that stop.
    const uint64_t askedAt = platform::core::AskedAt();
    // Another request asked as a start (an enable, ZROnLineStorage::Start) yields the same way.
    const auto yielded = [this, hold, askedAt] {
        return hold ? (hold->over && hold->over()) || StopGivenSince(askedAt) : TriesWhile::Over();
    };
    // The drive was told this stop at once since the start it stops, and owes no other (or the frame
    // is still awaiting its answer, or the drive took it): nothing is left to go ahead of, only its
    // acknowledgement. It goes as one acknowledged exchange, not once more at once and then again
    // for an answer that is surely its own; still a stop, written again as often as it takes.
    const bool stop = mode == Stop;
    if (stop && (StopWritten(command) || StopTold(command)))
        mode = Hold;
    for (int attempt = 1;; ++attempt) {
        int code = 0;
        unsigned asked = 0;
        {
            // The drive cannot be marked lost between this check and the exchange. A stop takes the
            // line only once its frame is out (StopExchange), never waiting behind another exchange.
            const auto line = mode == Stop ? std::unique_lock<std::recursive_mutex>() : HoldLine();
            if (IsBroken()) {
                // A drive given up may still hear: a stop needs no answer to reach it.
                if (mode == Stop)
                    WriteStopAtOnce(command, true, Taken::Undoable);
                return false;
            }
            asked = m_Questions.load();
            // A question since the press, or a box that stopped the hold at once, let go of it: its
            // start is over, whatever Retry brought back.
            if ((hold && hold->asked && asked != *hold->asked) || yielded())
                return false;
            if (attempt == 1) {
                ZREye::Instance()->Increment();
                // The progress model belongs to the user-interface thread.
                if (!t_quiet)
                    ZRProgress::Instance()->Increment(1.0);
            }
            if (mode != Stop && mode != Hold && (mode < Ack || mode > LastMode()))
                return true;
            // Checked above under the line's lock: a stop written after it follows this start.
            if (hold)
                MayMove(hold->stop);
            const uint64_t moves = GetMoves();
            try {
                // A start's tries end with its hold or a stop given: none follows the stop.
                std::optional<CommandLink::TriesWhile> tries;
                if (hold)
                    tries.emplace(yielded);
                Exchange(command, data, reply, mode);
                // Any stop the drive took ends what it stops, whatever way it was sent; a start that
                // runs until its exchange ends (UntilTok) is over with it.
                if (stop)
                    MotionStopped(moves);
                else if (OwesStop(command))
                    MotionStopped(moves, &command);
                else if (hold && mode == UntilTok)
                    MotionStopped(moves, &hold->stop);
                return true;
            } catch (const ZRCommError& e) {
                code = e.GetError();
                // The start's own stop, no stop the user gave: Retry repeats a click's start.
                if (hold)
                    WriteStopAtOnce(hold->stop, true, Taken::Told);
            } catch (const ZRError&) {
                // A start its own let-go crossed and left unconfirmed: the stop went after it, so
                // the drive holds still whatever it made of the start, and nothing is left to tell.
                if (yielded())
                    return false;
                throw;
            }
            // Held or stopped while it was tried: nothing failed, and nobody is asked.
            if (yielded())
                return false;
        }
        // The line is free here: the other thread may go on while the user reads. A malformed reply
        // is no lost link, on a quiet thread too: it is raised below as a refusal is, asking nothing.
        if (t_quiet && code != ZRCommError::ProtocolError) {
            t_lostCode = code;
            return false;
        }
        // Asked about while this exchange waited: the user has answered for this loss already.
        if (m_Questions.load() != asked && code != ZRCommError::ProtocolError) {
            if (IsBroken())
                return false;
            if (attempt == 1)
                continue;
        }
        if (attempt == 1 && AskRetry(code))
            continue;
        ReportCommError(code);
        return false;
    }
}

bool StxStorage::WriteStop(const std::string& stop, Taken taken) {
    StopGiven();
    // Not behind the exchange in progress: the line writes it between that exchange's frames.
    return WriteStopAtOnce(stop, true, taken);
}

SerialComm* StxStorage::LinePort() const {
    return m_pLink->GetCommObject();
}

bool StxStorage::StopWouldWait() const {
    return StopWouldWaitFor(&CommandLink::AnswerStep);
}

void StxStorage::WriteFrameAtOnce(const std::string& frame, std::function<void(bool)> answered) {
    m_pLink->WriteCommand(GetNode(), frame, std::move(answered));
}

bool StxStorage::AskRetry(int& code) {
    if (code != ZRCommError::NodeInactive && code != ZRCommError::NoResponse)
        return false;
    SetBroken(true);
    ++m_Questions;
    if (!AskLinkRetry())
        return false;
    // The probe and the node's flag it leaves are read as one.
    const auto line = HoldLine();
    try {
        // The drive was found: a late answer to the probe does not lose it.
        m_pLink->RefreshNode(GetNode(), true);
    } catch (const ZRCommError& e) {
        // The probe's own failure is what the user is told. An answer that was no answer to it
        // says that the line talks: a malformed message is reported, and the drive is not lost.
        code = e.GetError();
        if (code == ZRCommError::ProtocolError)
            SetBroken(false);
        return false;
    }
    if (!m_pLink->IsNodeActive(GetNode()))
        return false;
    FoundAgain();
    return true;
}

void StxStorage::ReportLoss(int code) {
    if (IsBroken())
        return;
    if (AskRetry(code))
        return;
    ReportCommError(code);
}

void StxStorage::ReportCommError(int code) {
    if (code == ZRCommError::ProtocolError)
        Fail(0, "An improperly formatted message was sent to the drive. \nNotify technical support.");
    SetBroken(true);
    Notify(ZRUpdate::ValueChanged);
    ShowLinkLost(code);
}

bool StxStorage::Create(int32_t, int32_t&) {
    Fail(5, "Create Not Implemented");
}

bool StxStorage::Delete(int32_t, int32_t) {
    Fail(5, "Delete Not Implemented");
}

bool StxStorage::GetFreeSpace(int32_t& bytes) {
    bytes = 100000;
    return true;
}

bool StxStorage::GetInstanceList(int32_t, Ids&) {
    Fail(3, "GetInstanceList Not Implemented");
}

bool StxStorage::GetVersion(int32_t, int32_t, uint32_t& version) {
    std::string reply;
    try {
        if (!SendCommand("VER", {}, reply, Response))
            return false;
    } catch (const ZRError& e) {
        platform::core::MessageBox(
            Format("%s\nUnable to determine version information.", e.GetMessage().c_str()));
        return false;
    }
    int major = 0, minor = 0;
    if (std::sscanf(reply.c_str(), "%d.%d", &major, &minor) != 2)
        return false;
    version = (static_cast<uint32_t>(major) & 0xFFFF) * 256 + (static_cast<uint32_t>(minor) & 0xFFFF);
    return true;
}

bool StxStorage::InvokeService(int32_t, int32_t, int32_t, const Bytes&, std::optional<Bytes>&) {
    return false;
}

bool StxStorage::Read(int32_t attribute, ReadKind kind, std::string& reply) {
    const std::string command = ReadCommand(attribute, kind);
    if (PassCopy(command, reply))
        return true;
    if (!Send(command, {}, reply, Response))
        return false;
    KeepForPass(command, reply);
    return true;
}

uint32_t StxStorage::ParseHex(const std::string& reply) {
    // A partly numeric reply is no value, nor is one wider than 32 bits.
    const size_t begin = reply.find_first_not_of(' ');
    const size_t end = reply.find_last_not_of(' ');
    if (begin == std::string::npos)
        Fail(2, "Drive returned bad data");
    uint32_t value = 0;
    for (size_t i = begin; i <= end; ++i) {
        int digit = -1;
        const char c = reply[i];
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0 || value > 0x0FFFFFFFu)
            Fail(2, "Drive returned bad data");
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

int64_t StxStorage::ParseDecimal(const std::string& reply, int64_t low, int64_t high) {
    const size_t begin = reply.find_first_not_of(' ');
    const size_t end = reply.find_last_not_of(' ');
    if (begin == std::string::npos)
        Fail(2, "Drive returned bad data");
    size_t i = begin;
    const bool negative = reply[i] == '-';
    if (negative || reply[i] == '+')
        ++i;
    if (i > end)
        Fail(2, "Drive returned bad data");
    int64_t value = 0;
    for (; i <= end; ++i) {
        const char c = reply[i];
        // Eleven digits already pass any 32-bit value.
        if (c < '0' || c > '9' || value > 99999999999)
            Fail(2, "Drive returned bad data");
        value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    if (value < low || value > high)
        Fail(2, "Drive returned bad data");
    return value;
}

bool StxStorage::ReadBool(int32_t cls, int32_t instance, int32_t attribute, bool& value) {
    if (IsBroken())
        return false;
    int32_t number = 0;
    if (!ReadLong(cls, instance, attribute, number, 1))
        return false;
    value = number != 0;
    return true;
}

bool StxStorage::ReadFloat(int32_t, int32_t, int32_t attribute, float& value) {
    if (IsBroken())
        return false;
    std::string reply;
    if (!Read(attribute, ReadKind::Float, reply))
        return false;
    // Floats travel as the hexadecimal bits of the single-precision value in both families.
    value = std::bit_cast<float>(ParseHex(reply));
    return true;
}

bool StxStorage::ReadLong(int32_t, int32_t, int32_t attribute, int32_t& value, int) {
    if (IsBroken())
        return false;
    std::string reply;
    if (!Read(attribute, ReadKind::Number, reply))
        return false;
    value = 0;
    value = ParseLong(reply);
    return true;
}

bool StxStorage::ReadString(int32_t, int32_t, int32_t attribute, std::string& value) {
    if (IsBroken())
        return false;
    std::string reply;
    if (!Read(attribute, ReadKind::Text, reply))
        return false;
    value = std::move(reply);
    return true;
}

bool StxStorage::ReadUlong(int32_t, int32_t, int32_t attribute, uint32_t& value, int) {
    if (IsBroken())
        return false;
    std::string reply;
    if (!Read(attribute, ReadKind::Number, reply))
        return false;
    value = 0;
    value = ParseUlong(reply);
    return true;
}

bool StxStorage::Write(int32_t attribute, const std::string& value) {
    const WriteCommand write = MakeWrite(attribute, value);
    std::string reply;
    return SendCommand(write.command, write.data, reply, write.mode);
}

bool StxStorage::WriteBool(int32_t cls, int32_t instance, int32_t attribute, bool value) {
    if (IsBroken())
        return false;
    return WriteLong(cls, instance, attribute, value ? 1 : 0, 1);
}

bool StxStorage::WriteFloat(int32_t, int32_t, int32_t attribute, float value) {
    if (IsBroken())
        return false;
    return Write(attribute, FloatText(value));
}

bool StxStorage::WriteLong(int32_t, int32_t, int32_t attribute, int32_t value, int size) {
    if (IsBroken())
        return false;
    return Write(attribute, LongText(value, size));
}

bool StxStorage::WriteString(int32_t, int32_t, int32_t attribute, const std::string& value) {
    if (IsBroken())
        return false;
    // A control character would end or restart the frame on the line, and the drive's reply stops
    // at the first ':': neither could be read back as written.
    for (char c : value) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ':')
            Fail(6, "Invalid data value");
    }
    return Write(attribute, value);
}

bool StxStorage::WriteUlong(int32_t, int32_t, int32_t attribute, uint32_t value, int size) {
    if (IsBroken())
        return false;
    return Write(attribute, UlongText(value, size));
}

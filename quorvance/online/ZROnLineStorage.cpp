#include "quorvance/online/ZROnLineStorage.h"

#include "platform/core/AskedAt.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "wirelink/SerialComm.h"
#include "wirelink/ZRCommError.h"

#include <algorithm>
#include <array>

namespace {

constexpr const char* kUnrecognized = "Unrecognized Error";
constexpr const char* kInterpolatedFrequency = "Excessive Interpolated Feedback Frequency";

// By fault number; null entries are numbers the drives never report. The misspellings are the
// drives' documented texts and stay as they are.
constexpr std::array<const char*, 101> kFaultTexts = [] {
    std::array<const char*, 101> t{};
    t[0] = "No Drive Error";
    t[1] = "Non-Volatile Memory Endurance Exceeded";
    t[2] = "Position Change Exceeds Position Rollover / 2";
    t[3] = "Absolute Feedback Range Exceeded";
    t[4] = "Motor Overtemperature Fault";
    t[5] = "IPM Fault";
    t[6] = "SERCOS Hardware Overtravel";
    t[7] = "Motor Enc Chan B Line Break";
    t[8] = "Motor Enc Chan A Line Break";
    t[9] = "Bus Undervoltage Fault";
    t[10] = "Bus Overvoltage Fault";
    t[11] = "Illegal Hall State Fault";
    t[12] = "Home Search Failed";
    t[13] = "Home Position Outside Limits";
    t[14] = "Option Card Communication Fault";
    t[15] = "Electrical Cycle Length Exceeded";
    t[16] = "Overtravel Fault";
    t[17] = "Excessive Average Current Fault";
    t[18] = "Overspeed Fault";
    t[19] = "Excess Following Error Fault";
    t[20] = "Motor Encoder State Error Fault";
    t[21] = "Auxiliary Encoder State Error Fault";
    t[22] = "Motor Thermal Protection Fault";
    t[23] = "IPM Thermal Protection Fault";
    t[24] = "Excess Velocity Error Fault";
    t[25] = "Sensor unassigned";
    t[26] = "Motor speed limit exceeded";
    t[27] = "Axis Not Homed";
    t[28] = "Motor Parameter Error";
    t[29] = kInterpolatedFrequency;
    t[30] = "Smart Encoder Comm Fault";
    t[31] = "Smart Encoder Data Error";
    t[32] = kInterpolatedFrequency;
    t[33] = "Absolute Position Exceeds Position Rollover";
    t[34] = "Ground Short Error";
    t[35] = "Soft-Starting Error";
    t[36] = "Power Module Overtemperature";
    t[37] = "AC Input Phase Loss";
    t[39] = "Self Sensing Startup Error";
    t[40] = "230V Shunt Protection Error";
    t[41] = "460V Shunt Protection Error";
    t[51] = "Boot Firmware Checksum Error";
    t[52] = "Main Firmware Checksum Error";
    t[53] = "User parameter memory has not been initialized";
    t[54] = "NVRAM Memory Unreadable";
    t[55] = "User Parameter Memory Corrupted";
    t[56] = "Processor Watchdog Error";
    t[57] = "Gate Array Watchdog Error";
    t[58] = "Excessive CPU Load";
    t[60] = "Manufacturing Parameter Area Unitialized";
    t[62] = "Manufacturing Parameter Area Corrupted";
    t[74] = "NVRAM Memory Write Error";
    t[82] = "Processory Bus Error";
    t[87] = "Illegal Event";
    t[88] = "Breakpoint";
    t[89] = "Option board main firmware corrupt";
    t[92] = "Vendor Code Uninitialized";
    t[93] = "DeviceNet(TM) Serial Number Uniitialized";
    t[94] = "Option board NVMEM error";
    t[95] = "Option Board Dual Port Error";
    t[96] = "Processor Unused Interrupt";
    t[97] = "Processor Spurious Interrupt";
    t[98] = "Processor Divide By Zero";
    t[99] = "Processor Illegal Instruction";
    return t;
}();

} // namespace

std::string ZROnLineStorage::GetFaultText(int number) {
    if (number == 255)
        return "Drive Ready";
    if (number < 0 || number >= static_cast<int>(kFaultTexts.size()) || !kFaultTexts[number])
        return kUnrecognized;
    return kFaultTexts[number];
}

void ZROnLineStorage::ShowLinkLost(int commErrorCode) {
    using platform::core::Format;
    SettleStopsBeforeLoss();
    constexpr const char* kProduct = "Quorvance";
    std::string text;
    switch (commErrorCode) {
    case ZRCommError::PurgeTimeout:
        text = "Communication port overflow. \nReboot attached drives and rescan.";
        break;
    case ZRCommError::IoError:
        text =
            Format("Unable to read from communications port. \nTry restarting %s or rebooting your computer.",
                   kProduct);
        break;
    case ZRCommError::NotInitialized:
        text = Format("Communications were not initialized properly. \nTry restarting %s.", kProduct);
        break;
    default:
        text = Format("Communications have been lost with node %d", GetNode());
        break;
    }
    // The line's boxes were not asked for, whatever input the failed exchange served.
    platform::core::UnaskedMessageBox(text);
}

void ZROnLineStorage::SettleStopsBeforeLoss() {
    WriteOwedStopsAtOnce();
    SerialComm* port = LinePort();
    {
        const std::lock_guard motion(m_Motion->mutex);
        m_Motion->abandoned = true;
        if (m_Motion->unsettled == 0 || !port || !port->IsOpen())
            return;
    }
    // A stop's answer is settled by whoever next looks at the line: here, before the drive is given up.
    const auto line = port->Lock();
    try {
        port->TakeOwedAnswers();
    } catch (const ZRCommError&) {
    }
}

bool ZROnLineStorage::IsGivenUp() const {
    const std::lock_guard motion(m_Motion->mutex);
    return m_Motion->abandoned;
}

void ZROnLineStorage::FoundAgain() {
    SetBroken(false);
    WriteOwedStopsAtOnce();
}

bool ZROnLineStorage::AskLinkRetry() {
    return platform::core::UnaskedMessageBox("Communications have been lost with the drive, Retry?",
                                             platform::core::MB_RETRYCANCEL) == platform::core::IDRETRY;
}

bool ZROnLineStorage::GetKeptVersion(int32_t cls, int32_t instance, uint32_t& version) {
    const uint64_t pass = CurrentReadPass();
    if (!pass || pass != m_VersionPass) {
        uint32_t read = 0;
        if (!GetVersion(cls, instance, read))
            return false;
        m_Version = read;
        m_VersionPass = pass;
    }
    version = m_Version;
    return true;
}

bool ZROnLineStorage::PassCopy(const std::string& request, std::string& reply) {
    const uint64_t pass = CurrentReadPass();
    if (!pass)
        return false;
    const std::lock_guard<std::mutex> lock(m_PassMutex);
    const auto copies = m_PassCopies.find(pass);
    if (copies == m_PassCopies.end())
        return false;
    const auto kept = copies->second.find(request);
    if (kept == copies->second.end())
        return false;
    reply = kept->second;
    return true;
}

void ZROnLineStorage::KeepForPass(const std::string& request, const std::string& reply) {
    constexpr size_t kPassesKept = 8;
    const uint64_t pass = CurrentReadPass();
    if (!pass)
        return;
    const std::lock_guard<std::mutex> lock(m_PassMutex);
    m_PassCopies[pass][request] = reply;
    // Pass ids only grow: the first is the oldest.
    while (m_PassCopies.size() > kPassesKept)
        m_PassCopies.erase(m_PassCopies.begin());
}

void ZROnLineStorage::DropPassCopies() {
    const std::lock_guard<std::mutex> lock(m_PassMutex);
    m_PassCopies.clear();
}

std::mutex ZROnLineStorage::s_AllMutex;
std::vector<ZROnLineStorage*> ZROnLineStorage::s_All;

ZROnLineStorage::ZROnLineStorage(uint8_t node) : m_Node(node) {
    const std::lock_guard all(s_AllMutex);
    s_All.push_back(this);
}

ZROnLineStorage::~ZROnLineStorage() {
    const std::lock_guard all(s_AllMutex);
    std::erase(s_All, this);
}

bool ZROnLineStorage::StopMotionAtOnce() {
    StopGiven();
    return WriteOwedStopsAtOnce();
}

void ZROnLineStorage::StopGiven() {
    const uint64_t at = platform::core::AskedAt();
    const std::lock_guard motion(m_Motion->mutex);
    m_Motion->stopGivenAt = std::max(m_Motion->stopGivenAt, at);
}

bool ZROnLineStorage::StopGivenSince(uint64_t asked) const {
    const std::lock_guard motion(m_Motion->mutex);
    return m_Motion->stopGivenAt > asked;
}

std::function<bool()> ZROnLineStorage::StopGivenAfter(uint64_t asked) const {
    return [motion = m_Motion, asked] {
        const std::lock_guard lock(motion->mutex);
        return motion->stopGivenAt > asked;
    };
}

ZROnLineStorage::Start::Start(const ZROnLineStorage& storage)
    : m_yielded(storage.StopGivenAfter(platform::core::AskedAt())), m_tries(m_yielded) {}

bool ZROnLineStorage::WriteOwedStopsAtOnce() {
    std::vector<std::string> stops;
    {
        const std::lock_guard motion(m_Motion->mutex);
        if (m_Motion->abandoned)
            return false;
        // A stop written at once since its last start went out already: the drive was told once.
        for (const auto& [stop, mark] : m_Motion->stops)
            if (mark.written < mark.started)
                stops.push_back(stop);
    }
    bool written = false;
    for (const std::string& stop : stops)
        written = WriteStopAtOnce(stop, false) || written;
    return written;
}

void ZROnLineStorage::StopAllMotionAtOnce() {
    std::vector<ZROnLineStorage*> all;
    {
        const std::lock_guard lock(s_AllMutex);
        all = s_All;
    }
    // Storages come and go on the user-interface thread only, as this runs.
    std::vector<SerialComm*> ports;
    for (ZROnLineStorage* storage : all) {
        storage->WriteOwedStopsAtOnce();
        if (SerialComm* port = storage->LinePort(); port && std::find(ports.begin(), ports.end(), port) == ports.end())
            ports.push_back(port);
    }
    // A box may follow: a stop the line garbled goes again now, not once the box is answered.
    for (SerialComm* port : ports) {
        try {
            port->SettleAtOnce();
        } catch (const ZRCommError&) {
        }
    }
}

void ZROnLineStorage::MayMove(const std::string& stop) {
    const std::lock_guard motion(m_Motion->mutex);
    m_Motion->stops[stop].started = ++m_Motion->moves;
    m_Motion->last = StopAtOnce::None;
    m_Motion->givenUp.clear();
    // What was told before this start says nothing of it; a frame still awaiting its answer finds
    // its entry gone, which is all its answer would do.
    std::erase_if(m_Motion->told, [&](const auto& told) { return told.first.second < m_Motion->moves; });
}

void ZROnLineStorage::MotionStopped(uint64_t moves, const std::string* stop) {
    const std::lock_guard motion(m_Motion->mutex);
    std::erase_if(m_Motion->stops, [&](const auto& entry) {
        return entry.second.started <= moves && (!stop || entry.first == *stop);
    });
}

uint64_t ZROnLineStorage::GetMoves() const {
    const std::lock_guard motion(m_Motion->mutex);
    return m_Motion->moves;
}

bool ZROnLineStorage::MayBeMoving() const {
    const std::lock_guard motion(m_Motion->mutex);
    return !m_Motion->stops.empty();
}

bool ZROnLineStorage::OwesStop(const std::string& stop) const {
    const std::lock_guard motion(m_Motion->mutex);
    return m_Motion->stops.contains(stop);
}

ZROnLineStorage::StopAtOnce ZROnLineStorage::LastStopAtOnce() const {
    const std::lock_guard motion(m_Motion->mutex);
    return m_Motion->givenUp.empty() ? m_Motion->last : StopAtOnce::Unanswered;
}

bool ZROnLineStorage::StopWouldWaitFor(bool (*step)(uint8_t& state, unsigned char byte)) const {
    SerialComm* port = LinePort();
    return port && port->WouldWait(step);
}

bool ZROnLineStorage::StopWritten(const std::string& stop) const {
    const std::lock_guard motion(m_Motion->mutex);
    return m_Motion->stops.contains(stop) &&
           std::all_of(m_Motion->stops.begin(), m_Motion->stops.end(),
                       [](const auto& entry) { return entry.second.written >= entry.second.started; });
}

bool ZROnLineStorage::StopTold(const std::string& stop) const {
    const std::lock_guard motion(m_Motion->mutex);
    return m_Motion->told.contains({stop, m_Motion->moves});
}

bool ZROnLineStorage::WriteStopAtOnce(const std::string& stop, bool stopsAll, Taken again) {
    const uint64_t moves = GetMoves();
    // A write may change what any read answers.
    DropPassCopies();
    // The drive's acknowledgement comes later, to whichever thread then holds the line. One the
    // drive never gave, through the stop's tries, leaves the motion as it was: the stop is owed
    // again, so a later box or close writes it once more.
    const auto answered = [motion = m_Motion, moves, stop, stopsAll](bool took) {
        const std::lock_guard lock(motion->mutex);
        --motion->unsettled;
        if (const auto told = motion->told.find({stop, moves}); told != motion->told.end()) {
            if (took)
                told->second = true;
            else
                motion->told.erase(told);
        }
        const auto stopped = [&](const auto& entry) {
            return entry.second.started <= moves && (stopsAll || entry.first == stop);
        };
        const bool current = motion->moves == moves;
        if (took) {
            std::erase_if(motion->stops, stopped);
            if (current) {
                motion->last = StopAtOnce::Taken;
                if (stopsAll)
                    motion->givenUp.clear();
                else
                    motion->givenUp.erase(stop);
            }
            return;
        }
        if (current)
            motion->givenUp.insert(stop);
        for (auto& entry : motion->stops)
            if (stopped(entry))
                entry.second.written = 0;
    };
    // The drive is told as the frame goes: marked before it is handed over, so a thread that writes
    // it meanwhile (the Fenwa jog thread holding the line) finds it written and writes no second
    // one, and an answer that comes before this thread runs again finds the mark to undo.
    std::map<std::string, uint64_t> before;
    bool taken = false;
    {
        const std::lock_guard motion(m_Motion->mutex);
        // The same stop since the same start is on its way: Disable All's press and its command
        // both tell every drive at once, and the drive hears it once.
        const auto [told, fresh] = m_Motion->told.try_emplace({stop, moves}, false);
        if (!fresh && (!told->second || again != Taken::Undoable))
            return true;
        taken = !fresh;
        told->second = false;
        ++m_Motion->unsettled;
        for (auto& [owed, mark] : m_Motion->stops)
            if (mark.started <= moves && (stopsAll || owed == stop)) {
                before[owed] = mark.written;
                mark.written = std::max(mark.written, moves);
            }
    }
    try {
        WriteFrameAtOnce(stop, answered);
    } catch (const ZRCommError&) {
        const std::lock_guard motion(m_Motion->mutex);
        --m_Motion->unsettled;
        if (taken)
            m_Motion->told[{stop, moves}] = true;
        else
            m_Motion->told.erase({stop, moves});
        for (const auto& [owed, written] : before)
            if (const auto mark = m_Motion->stops.find(owed); mark != m_Motion->stops.end())
                mark->second.written = written;
        return false;
    }
    // Its acknowledgement ends the motion (the answer above, or an exchange of the stop the drive
    // took: MotionStopped).
    const std::lock_guard motion(m_Motion->mutex);
    if (m_Motion->moves == moves && m_Motion->last == StopAtOnce::None)
        m_Motion->last = StopAtOnce::Unanswered;
    return true;
}

void ZROnLineStorage::WriteFrameAtOnce(const std::string&, std::function<void(bool)>) {
    throw ZRCommError(ZRCommError::NotInitialized, {});
}

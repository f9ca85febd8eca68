/*
 * Answers Tarvik commands from a table of parameters and a set of values per node. Answer holds
 * m_mutex for the whole command, applies the cable state and planned refusals, and passes the rest
 * to Handle. Handle asks the plays first, then lets Table check access and call Read, Write or
 * Command, and finally tells the plays about accepted writes and commands. Moves have no clock:
 * each read of the drive status advances them one step. The private methods take no lock and rely
 * on the caller's.
 */
#include "tests/support/wire/TarvikDriveSim.h"
#include "tests/support/wire/TarvikParameters.h"

#include "tests/support/wire/SimHex.h"

#include <algorithm>
#include <bit>
#include <cstdio>

namespace wiresim {

using namespace tarvikparam;

namespace {

using ParamKind = TarvikParameter::Kind;

constexpr int kInputFunctionStates = 186;
constexpr int kDriveStatus = 207;
constexpr size_t kSampleBlock = 128;

// Index and homing moves.
constexpr int kStartIndex = 112;
constexpr int kStartHoming = 205;
constexpr int kStopHoming = 284;
constexpr int kActualPosition = 126;
constexpr int kPositionCommand = 128;
constexpr int kSelectedIndex = 172;
constexpr int kBatchCountDone = 173;
constexpr int kIndexMode = 174;
constexpr int kIndexDistance = 175;
constexpr int kIndexBatchCount = 181;
constexpr int kIndexNumber = 184;
constexpr int kMoveStatus = 187;
constexpr int kHomePosition = 201;
constexpr int kAbsoluteMode = 1;
// Bits of the drive status 207.
constexpr uint32_t kAtHome = 1u << 0;
constexpr uint32_t kSequenceComplete = 1u << 1;
constexpr uint32_t kInMotion = 1u << 2;
constexpr uint32_t kAxisHomed = 1u << 5;
constexpr uint32_t kInPosition = 1u << 16;
constexpr uint32_t kWithinWindow = 1u << 17;
// Bits of the move status 187.
constexpr uint32_t kIndexExecuting = 1u << 0;
constexpr uint32_t kAccelOrConstant = 1u << 2;
constexpr uint32_t kDecel = 1u << 3;

// What a factory reset gives that differs from the table's initial values (the state the simulator
// starts in): the values a new drive of the model holds, so a reset drive matches a new off-line one.
struct FactoryValue {
    // The bits are stored as they are, without the table's range check.
    int parameter, index;
    uint32_t bits;
};
constexpr FactoryValue kFactoryValues[] = {
    {64, 0, 2},            // Commutation: Sinusoidal
    {105, 0, 0x80000000u}, // Input 1: Drive Enable
    {170, 0, 1},           // Software Protection
    {224, 0, 1},           // Sinusoidal Startup: Hall Inputs
    {232, 0, 0x7FFFFFFFu}, // Rth(w-e)
};

// Set-up a drive takes only while it is disabled.
constexpr int kLockedWhileEnabled[] = {44, 67, 80, 81, 90, 235, 256, 259};
// Motion that needs an enabled drive.
constexpr int kNeedsEnable[] = {72, 112, 205};

bool Contains(std::span<const int> list, int n) {
    for (int x : list)
        if (x == n)
            return true;
    return false;
}

// Pads with zeros but does not shorten: 0xFFFFFFF4 asked for in 4 digits still gives 8. Values
// must therefore be cut to the parameter's size before they are stored.
std::string HexDigits(uint32_t value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
    return buffer;
}

NoxelAnswer Refusal(int code) {
    return TarvikRefusal(code);
}

// The index takes the low byte, so parameter 175 (0xAF) at index 3 becomes 0xAF03. Indexes from
// 256 up would fall onto lower ones.
uint32_t Key(int parameter, int index) {
    return static_cast<uint32_t>(parameter) << 8 | static_cast<uint32_t>(index & 0xFF);
}

// Size 2 gives 0xFFFF. Size 4 is handled apart because shifting a 32-bit value by 32 is undefined.
uint32_t Mask(int size) {
    return size >= 4 ? 0xFFFFFFFFu : (1u << (size * 8)) - 1;
}

// Negative numbers go through int64_t, since converting a negative double straight to an unsigned
// type is undefined. A signed -1 of size 2 becomes 0xFFFF, the form in which Write stores it too.
uint32_t InitialBits(const TarvikParameter& p) {
    if (p.kind == ParamKind::Float)
        return std::bit_cast<uint32_t>(static_cast<float>(p.initial));
    if (p.kind == ParamKind::Signed)
        return static_cast<uint32_t>(static_cast<int64_t>(p.initial)) & Mask(p.size);
    return static_cast<uint32_t>(static_cast<int64_t>(p.initial));
}

// The value of a number's bits, for the range check.
double Decode(const TarvikParameter& p, uint32_t bits) {
    switch (p.kind) {
    case ParamKind::Float:
        return std::bit_cast<float>(bits);
    case ParamKind::Signed: {
        // Moves the value's sign bit up to bit 31, so that the shift back down copies it: FFF4 of
        // size 2 becomes FFF40000 and then -12.
        const int shift = 32 - p.size * 8;
        return static_cast<int32_t>(bits << shift) >> shift;
    }
    default:
        return bits;
    }
}

} // namespace

NoxelAnswer TarvikRefusal(int code) {
    return {HexDigits(static_cast<uint32_t>(code) & 0xFF, 2), true, false};
}

std::string TarvikHex(uint32_t value, int digits) {
    return HexDigits(value, digits);
}

// The view of a drive that the plays work on. It takes no lock, because Handle builds it while
// Answer holds m_mutex. Set and SetText skip the table's access and range checks and do not notify
// other plays.
class TarvikDriveSim::Values final : public TarvikSimValues {
public:
    Values(TarvikDriveSim& sim, Drive& drive) : m_sim(sim), m_drive(drive) {}
    uint32_t Get(int parameter, int index) const override {
        auto found = m_drive.numbers.find(Key(parameter, index));
        return found == m_drive.numbers.end() ? 0 : found->second;
    }
    void Set(int parameter, int index, uint32_t bits) override {
        m_drive.numbers[Key(parameter, index)] = bits;
    }
    std::string GetText(int parameter) const override {
        auto found = m_drive.texts.find(parameter);
        return found == m_drive.texts.end() ? std::string() : found->second;
    }
    void SetText(int parameter, const std::string& text) override { m_drive.texts[parameter] = text; }
    bool IsEnabled() const override { return m_sim.IsEnabled(m_drive); }
    // Goes through the simulator rather than writing the parameter, so the enable input is
    // respected and the status bit follows.
    void SetEnabled(bool enabled) override { m_sim.SetEnabled(m_drive, enabled); }

private:
    TarvikDriveSim& m_sim;
    Drive& m_drive;
};

// The values are filled in before the plays are installed, so no play gets a Reset call during
// construction.
TarvikDriveSim::TarvikDriveSim(std::set<uint8_t> nodes) : NoxelDriveSim(nodes) {
    for (uint8_t node : nodes)
        Initialise(node, m_drives[node]);
    InstallStandardPlays(*this);
}

TarvikDriveSim::~TarvikDriveSim() {
    // Called here because the base destructor runs only after the members that Answer uses have
    // been destroyed.
    Stop();
}

// Gives every numeric parameter all of its entries, which Read and IsEnabled rely on when they use
// at(). Services and sample blocks hold no stored value. Planned refusals and the recorded
// services are left as they are.
void TarvikDriveSim::Initialise(uint8_t node, Drive& drive) {
    drive.numbers.clear();
    drive.texts.clear();
    for (const TarvikParameter& p : TarvikParameters()) {
        if (p.kind == ParamKind::Text)
            drive.texts[p.number] = p.text;
        else if (p.kind != ParamKind::Service && p.kind != ParamKind::Samples)
            for (int i = 0; i < p.entries; ++i)
                drive.numbers[Key(p.number, i)] = InitialBits(p);
    }
    // Must follow the loop, which may have put the table's own text here. Node 3 becomes "Drive
    // 3".
    drive.texts[kDriveName] = "Drive " + std::to_string(node);
    for (const auto& play : m_plays)
        play->Reset(node);
}

uint32_t TarvikDriveSim::Value(uint8_t node, int parameter, int index) const {
    std::lock_guard lock(m_mutex);
    auto drive = m_drives.find(node);
    if (drive == m_drives.end())
        return 0;
    auto found = drive->second.numbers.find(Key(parameter, index));
    return found == drive->second.numbers.end() ? 0 : found->second;
}

std::string TarvikDriveSim::Text(uint8_t node, int parameter) const {
    std::lock_guard lock(m_mutex);
    auto drive = m_drives.find(node);
    if (drive == m_drives.end())
        return {};
    auto found = drive->second.texts.find(parameter);
    return found == drive->second.texts.end() ? std::string() : found->second;
}

// Stores the bits without access, range or enable checks, so a test can set up states that a write
// would be refused. The plays are told of the change, while the enabled bit of the drive status is
// not adjusted.
void TarvikDriveSim::SetValue(uint8_t node, int parameter, int index, uint32_t bits) {
    std::lock_guard lock(m_mutex);
    m_drives[node].numbers[Key(parameter, index)] = bits;
    for (const auto& play : m_plays)
        play->SetByHand(node, parameter);
}

void TarvikDriveSim::SetText(uint8_t node, int parameter, const std::string& text) {
    std::lock_guard lock(m_mutex);
    m_drives[node].texts[parameter] = text;
}

void TarvikDriveSim::Reset(uint8_t node) {
    std::lock_guard lock(m_mutex);
    FactoryReset(node, m_drives[node]);
}

// The order matters: Initialise clears all the numbers, so the factory values have to go on top of
// the table's afterwards.
void TarvikDriveSim::FactoryReset(uint8_t node, Drive& drive) {
    Initialise(node, drive);
    for (const FactoryValue& v : kFactoryValues)
        drive.numbers[Key(v.parameter, v.index)] = v.bits;
}

// Queues one entry per refusal, and each is used up by a single command. A negative parameter
// matches any command.
void TarvikDriveSim::Refuse(uint8_t node, int code, int times, int parameter) {
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < times; ++i)
        m_drives[node].refusals.emplace_back(code, parameter);
}

void TarvikDriveSim::PullCable(int replies) {
    std::lock_guard lock(m_mutex);
    // With 2, two more commands are answered and the third finds the count at 0 and gets silence.
    // With 0 or less the silence begins at once.
    m_repliesLeft = replies;
    m_unplugged = replies <= 0;
}

void TarvikDriveSim::PullCableMidReply() {
    std::lock_guard lock(m_mutex);
    m_cutMidReply = true;
}

void TarvikDriveSim::PlugCable() {
    std::lock_guard lock(m_mutex);
    // -1 means that no countdown is running; 0 would unplug the line again at the next command.
    m_repliesLeft = -1;
    m_cutMidReply = false;
    m_unplugged = false;
}

std::vector<std::string> TarvikDriveSim::Services(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    auto drive = m_drives.find(node);
    return drive == m_drives.end() ? std::vector<std::string>() : drive->second.services;
}

NoxelAnswer TarvikDriveSim::Answer(uint8_t node, const std::string& text) {
    std::lock_guard lock(m_mutex);
    NoxelAnswer silence{{}, false, true};
    if (m_unplugged)
        return silence;
    if (m_repliesLeft == 0) {
        m_unplugged = true;
        return silence;
    }
    Drive& drive = m_drives[node];
    NoxelAnswer answer;
    uint32_t parameter = 0;
    const bool known = text.size() >= 3 && ParseUpperHex(std::string_view(text).substr(0, 3), parameter);
    // Takes the oldest entry that fits this command. Entries for other parameters stay queued, and
    // a text too short to name a parameter can only meet an entry that fits any command.
    auto refusal = std::find_if(drive.refusals.begin(), drive.refusals.end(), [&](const auto& r) {
        return r.second < 0 || (known && static_cast<uint32_t>(r.second) == parameter);
    });
    // A planned refusal replaces Handle altogether, so the command changes nothing and no play
    // hears of it.
    if (refusal != drive.refusals.end()) {
        answer = Refusal(refusal->first);
        drive.refusals.erase(refusal);
    } else {
        answer = Handle(node, drive, text);
    }
    if (m_repliesLeft > 0)
        --m_repliesLeft;
    // A reply with 4 data characters takes 14 on the line and is cut after 7. The line counts as
    // unplugged only from here on, so this half reply still goes out.
    if (m_cutMidReply) {
        // ':', the echo (node and four characters), the data, the checksum and CR.
        answer.cut = (1 + 6 + answer.data.size() + 3) / 2;
        m_cutMidReply = false;
        m_unplugged = true;
    }
    return answer;
}

// "0CF0" is parameter 207 with function 0; whatever follows the fourth character is the index or
// data.
NoxelAnswer TarvikDriveSim::Handle(uint8_t node, Drive& drive, const std::string& text) {
    uint32_t number = 0, function = 0;
    if (text.size() < 4 || !ParseUpperHex(std::string_view(text).substr(0, 3), number) ||
        !ParseUpperHex(std::string_view(text).substr(3, 1), function))
        return Refusal(kInvalidData);
    const TarvikParameter* p = FindTarvikParameter(static_cast<int>(number));
    if (!p)
        return Refusal(kInvalidParameter);
    const std::string rest = text.substr(4);
    Values values(*this, drive);
    // The first play that returns an answer ends the command: later plays, the table and the After
    // calls are all skipped.
    for (const auto& play : m_plays)
        if (auto answer = play->Take(node, values, p->number, static_cast<int>(function), rest))
            return *answer;
    NoxelAnswer answer = Table(node, drive, *p, static_cast<int>(function), text);
    // Plays hear only of writes and commands that the table accepted, so in After they can take
    // the new value as already stored.
    if (function != 0 && !answer.driveError)
        for (const auto& play : m_plays)
            play->After(node, values, p->number, static_cast<int>(function), rest);
    return answer;
}

NoxelAnswer TarvikDriveSim::Table(uint8_t node, Drive& drive, const TarvikParameter& parameter, int function,
                                  const std::string& text) {
    const TarvikParameter* p = &parameter;
    const std::string rest = text.substr(4);
    switch (function) {
    case 0:
        if (!(p->access & TarvikParameter::kRead))
            return Refusal(kInvalidFunction);
        // The step comes before the read, so the reply already shows the move's new state,
        // including its end on the last step.
        if (p->number == kDriveStatus)
            StepMove(drive);
        return Read(drive, *p, rest);
    case 1:
        if (!(p->access & TarvikParameter::kCommand))
            return Refusal(kInvalidFunction);
        // Command gets the whole text, not just the data, because it records services with their
        // parameter and function.
        return Command(node, drive, *p, text);
    case 3:
        if (!(p->access & TarvikParameter::kWrite))
            return Refusal(kInvalidFunction);
        if (IsEnabled(drive) && Contains(kLockedWhileEnabled, p->number))
            return Refusal(kDisabledWhenEnabled);
        return Write(drive, *p, rest);
    default:
        return Refusal(kInvalidFunction);
    }
}

NoxelAnswer TarvikDriveSim::Read(const Drive& drive, const TarvikParameter& p,
                                 const std::string& rest) const {
    // An empty rest reads index 0; otherwise the index must be exactly two hexadecimal digits.
    uint32_t index = 0;
    if (!rest.empty() && (rest.size() != 2 || !ParseUpperHex(rest, index)))
        return Refusal(kInvalidData);
    if (p.kind == ParamKind::Samples) {
        // Eight blocks a channel, each 128 characters of a slow ramp.
        if (index >= p.entries)
            return Refusal(kInvalidIndex);
        // With size 2, a block has 32 samples of 4 digits; block 0 starts at 0000 and block 1 at
        // 0040.
        std::string data;
        const int digits = p.size * 2;
        for (uint32_t i = 0; data.size() < kSampleBlock; ++i)
            data += HexDigits((index * 64 + i) & Mask(p.size), digits);
        return {data, false, false};
    }
    if (index >= p.entries)
        return Refusal(kInvalidIndex);
    if (p.kind == ParamKind::Text) {
        std::string data;
        // unsigned char matters here: a negative char would widen to a 32-bit value and print as
        // eight digits instead of two.
        for (unsigned char c : drive.texts.at(p.number))
            data += HexDigits(c, 2);
        return {data, false, false};
    }
    return {HexDigits(drive.numbers.at(Key(p.number, static_cast<int>(index))), p.size * 2), false, false};
}

NoxelAnswer TarvikDriveSim::Write(Drive& drive, const TarvikParameter& p, const std::string& rest) {
    if (p.kind == ParamKind::Text) {
        // Two digits make one character, and the size is the longest text allowed. An empty text
        // is accepted and clears the old one.
        if (rest.size() % 2 || rest.size() > static_cast<size_t>(p.size) * 2)
            return Refusal(kInvalidData);
        std::string value;
        // The text is decoded in full before it is stored, so a bad pair of digits leaves the old
        // text in place.
        for (size_t i = 0; i < rest.size(); i += 2) {
            uint32_t c = 0;
            if (!ParseUpperHex(std::string_view(rest).substr(i, 2), c))
                return Refusal(kInvalidData);
            value.push_back(static_cast<char>(c));
        }
        drive.texts[p.number] = value;
        return {};
    }
    const size_t digits = static_cast<size_t>(p.size) * 2;
    uint32_t index = 0, bits = 0;
    std::string_view data = rest;
    // The index is optional and recognised by length alone. For size 2, "012B" writes index 0 and
    // "03012B" writes index 3.
    if (rest.size() == digits + 2) {
        if (!ParseUpperHex(data.substr(0, 2), index))
            return Refusal(kInvalidData);
        data.remove_prefix(2);
    }
    if (data.size() != digits || !ParseUpperHex(data, bits))
        return Refusal(kInvalidData);
    if (index >= p.entries)
        return Refusal(kInvalidIndex);
    // The limits apply to the decoded number, so a signed FFF4 is compared as -12 and not as
    // 65524.
    const double value = Decode(p, bits);
    if (value < p.min)
        return Refusal(kBelowMinimum);
    if (value > p.max)
        return Refusal(kAboveMaximum);
    drive.numbers[Key(p.number, static_cast<int>(index))] = bits;
    return {};
}

NoxelAnswer TarvikDriveSim::Command(uint8_t node, Drive& drive, const TarvikParameter& p,
                                    const std::string& text) {
    const std::string rest = text.substr(4);
    if (p.kind != ParamKind::Service) {
        // A command on a parameter that is no service works as a write, with the same format and
        // range checks.
        NoxelAnswer answer = Write(drive, p, rest);
        // Write has already stored the requested state. SetEnabled then settles it: a request to
        // enable without the enable input falls back to 0.
        if (!answer.driveError && p.number == kEnableState)
            SetEnabled(drive, drive.numbers[Key(kEnableState, 0)] == 1);
        return answer;
    }
    // Checked before the service is recorded, so Services lists no motion that was refused for a
    // disabled drive.
    if (Contains(kNeedsEnable, p.number) && !IsEnabled(drive))
        return Refusal(kInvalidState);
    drive.services.push_back(text);
    switch (p.number) {
    case 4: { // factory settings: the parameters, not what the inputs read
        // Copied out first because the factory reset clears the map that holds it.
        const uint32_t inputs = drive.numbers[Key(kInputFunctionStates, 0)];
        FactoryReset(node, drive);
        drive.numbers[Key(kInputFunctionStates, 0)] = inputs;
        break;
    }
    case 106: // reset: the drive comes back disabled
        SetEnabled(drive, false);
        break;
    case 111: // clear faults
        drive.numbers[Key(kFaultStatus, 0)] = 0;
        drive.numbers[Key(kFaultState, 0)] = 255;
        break;
    case kStartIndex:
        StartIndex(drive);
        break;
    case kStartHoming:
        StartHoming(drive);
        break;
    case kStopHoming:
        StopHoming(drive);
        break;
    default:
        break;
    }
    return {};
}

bool TarvikDriveSim::IsEnabled(const Drive& drive) const {
    return drive.numbers.at(Key(kEnableState, 0)) == 1;
}

void TarvikDriveSim::SetEnabled(Drive& drive, bool enabled) {
    // Without its enable input the drive stays disabled (it enables once the input comes).
    enabled = enabled && (drive.numbers[Key(kInputFunctionStates, 0)] & kEnableInput);
    // The enable state and the enabled bit of the drive status are changed together, so a program
    // sees the same answer whichever it reads.
    drive.numbers[Key(kEnableState, 0)] = enabled ? 1 : 0;
    uint32_t& status = drive.numbers[Key(kDriveStatus, 0)];
    status = enabled ? status | kEnabledBit : status & ~kEnabledBit;
}

void TarvikDriveSim::SetMoveReads(int reads) {
    std::lock_guard lock(m_mutex);
    // At least 1, because StepMove divides by this number and a move with no reads left would
    // never settle.
    m_moveReads = std::max(reads, 1);
}

bool TarvikDriveSim::IsMoving(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    auto drive = m_drives.find(node);
    return drive != m_drives.end() && drive->second.moveReadsLeft > 0;
}

void TarvikDriveSim::StartIndex(Drive& drive) {
    // Keeps the index within 0 to 63.
    const int index = static_cast<int>(drive.numbers[Key(kIndexNumber, 0)] & 0x3F);
    const auto from = static_cast<int32_t>(drive.numbers[Key(kPositionCommand, 0)]);
    const auto distance = static_cast<int32_t>(drive.numbers[Key(kIndexDistance, index)]);
    const bool absolute = drive.numbers[Key(kIndexMode, index)] == kAbsoluteMode;
    drive.homing = false;
    drive.index = index;
    drive.moveFrom = from;
    // From 1000 with a distance of -250, a relative index ends at 750 and an absolute one at -250.
    // The sum is formed in 64 bits because signed 32-bit overflow would be undefined.
    drive.moveTo = absolute ? distance : static_cast<int32_t>(static_cast<int64_t>(from) + distance);
    drive.moveReadsLeft = m_moveReads;
    drive.numbers[Key(kSelectedIndex, 0)] = static_cast<uint32_t>(index);
    uint32_t& status = drive.numbers[Key(kDriveStatus, 0)];
    // The at-home and homed bits are left alone; the bits for a finished move are cleared so that
    // a program cannot take the last move's end for this one's.
    status = (status | kInMotion) & ~(kSequenceComplete | kInPosition | kWithinWindow);
    drive.numbers[Key(kMoveStatus, 0)] = kIndexExecuting | kAccelOrConstant;
}

void TarvikDriveSim::StartHoming(Drive& drive) {
    drive.homing = true;
    drive.moveFrom = static_cast<int32_t>(drive.numbers[Key(kPositionCommand, 0)]);
    drive.moveTo = static_cast<int32_t>(drive.numbers[Key(kHomePosition, 0)]);
    drive.moveReadsLeft = m_moveReads;
    uint32_t& status = drive.numbers[Key(kDriveStatus, 0)];
    // Clears the homed bits until SettleMove sets them again, so a homing that is stopped halfway
    // leaves the axis not homed.
    status = (status | kInMotion) & ~(kAtHome | kAxisHomed | kInPosition | kWithinWindow);
    drive.numbers[Key(kMoveStatus, 0)] = kAccelOrConstant;
}

void TarvikDriveSim::StopHoming(Drive& drive) {
    // Does nothing during an index move or when no homing is under way.
    if (!drive.homing || drive.moveReadsLeft == 0)
        return;
    // Stopped where it is: not at home, not homed.
    drive.moveReadsLeft = 0;
    drive.numbers[Key(kDriveStatus, 0)] &= ~kInMotion;
    drive.numbers[Key(kMoveStatus, 0)] = 0;
}

void TarvikDriveSim::StepMove(Drive& drive) {
    if (drive.moveReadsLeft == 0)
        return;
    // With 4 reads from 0 to 1000, the reads give 250, 500, 750 and 1000. On the last one done
    // equals m_moveReads, so the move lands exactly on its target.
    const int done = m_moveReads - --drive.moveReadsLeft;
    // 64 bits, because the distance between two 32-bit positions, and its product with done, may
    // not fit in 32.
    const int64_t span = static_cast<int64_t>(drive.moveTo) - drive.moveFrom;
    const auto at = static_cast<uint32_t>(static_cast<int32_t>(drive.moveFrom + span * done / m_moveReads));
    drive.numbers[Key(kPositionCommand, 0)] = at;
    drive.numbers[Key(kActualPosition, 0)] = at;
    // Deceleration shows from the halfway read on: with 4 reads, the second and third report it
    // and the fourth settles the move.
    if (drive.moveReadsLeft == 0)
        SettleMove(drive);
    else if (2 * done >= m_moveReads)
        drive.numbers[Key(kMoveStatus, 0)] = (drive.homing ? 0 : kIndexExecuting) | kDecel;
}

void TarvikDriveSim::SettleMove(Drive& drive) {
    uint32_t& status = drive.numbers[Key(kDriveStatus, 0)];
    status = (status & ~kInMotion) | kInPosition | kWithinWindow;
    if (drive.homing)
        status |= kAtHome | kAxisHomed;
    else {
        status |= kSequenceComplete;
        // Uses the index saved at the start, because the program may have selected another index
        // number during the move.
        drive.numbers[Key(kBatchCountDone, 0)] = drive.numbers[Key(kIndexBatchCount, drive.index)];
    }
    drive.numbers[Key(kMoveStatus, 0)] = 0;
}

} // namespace wiresim

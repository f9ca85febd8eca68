/*
 * Plays Merrix drives for tests on top of HalvoSlaveSim, with one store per node for attributes,
 * instances, files, programs and flash. A packet passes OnInput and reaches Answer, which applies
 * the faults a test has armed and otherwise hands the request to Serve. Serve tries flash, plays
 * and programs before the generic, file and class services, and the reply it returns starts with a
 * success or failure byte. Tests set up and inspect the same stores through public methods guarded
 * by m_mutex, while the handlers that Answer calls count on that mutex being held.
 */
#include "tests/support/wire/MerrixDriveSim.h"

#include "quorvance/merrix/MerrixIds.h"

#include <algorithm>
#include <bit>

namespace wiresim {

namespace merrixsim {

using namespace merrix;

// Answer accepts a packet as an object service when byte 2 is kCommand, byte 6 is kFunction and
// byte 7 is the length of what follows the kHeader bytes.
constexpr uint8_t kCommand = 0x0F;
constexpr uint8_t kFunction = 0x95;
constexpr size_t kHeader = 8;
constexpr uint8_t kIllegalCommand = 0x10; // Querin status of a packet that is no object service
constexpr uint8_t kSuccess = 0x00;
constexpr uint8_t kFailure = 0xFF;

enum Generic : uint8_t {
    kCreate = 1,
    kDelete = 2,
    kGet = 3,
    kSet = 4,
    kFirst = 5,
    kNext = 6,
    kExists = 8,
};
// Serve sends a service below this number to Generic, unless the flash code, a play or the program
// code took it first. From here up the meaning of a number depends on the class.
constexpr uint8_t kFirstClassService = 128;
constexpr uint8_t kAxisEnable = 128;
constexpr uint8_t kAxisDisable = 129;
constexpr uint8_t kFaultLogEntry = 136; // of the drive class
constexpr size_t kFaultLogSize = 32;
constexpr uint8_t kAxisEnabled = static_cast<uint8_t>(axis::kEnabled);
constexpr uint8_t kDriveClass = static_cast<uint8_t>(kDriveType);

// Finds the last block that starts at or below the address. If the starts were 0, 100 and 200,
// address 150 would give block 1. The starts must ascend, and an address beyond the last start
// counts as the last block because no end is checked.
int BlockOf(uint32_t address) {
    int block = 0;
    while (block + 1 < int(std::size(flash::kBlockStarts)) && flash::kBlockStarts[block + 1] <= address)
        ++block;
    return block;
}

uint8_t U8(int32_t v) {
    return static_cast<uint8_t>(v);
}

void PutLong(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Bytes past the end of the input count as zero, so a short value is read without an overrun: the
// two bytes 05 01 give 261.
uint32_t GetLong(const Bytes& in, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4 && at + i < in.size(); ++i)
        value |= uint32_t{in[at + i]} << (8 * i);
    return value;
}

// Failure(5) gives FF 05 00 00 00: the status byte, then the code in little-endian order.
Bytes Failure(int32_t code) {
    Bytes reply{kFailure};
    PutLong(reply, static_cast<uint32_t>(code));
    return reply;
}

// The result follows the status byte with no length of its own, so a service with a variable
// result has to carry the length itself, as a file read does with its count byte.
Bytes Success(const Bytes& result = {}) {
    Bytes reply{kSuccess};
    reply.insert(reply.end(), result.begin(), result.end());
    return reply;
}

// The text at `at` up to its zero byte (or the end); at moves past it.
std::string TextAt(const Bytes& in, size_t& at) {
    std::string text;
    while (at < in.size() && in[at] != 0)
        text.push_back(static_cast<char>(in[at++]));
    // Skips the zero byte so that a second call reads the next text, which a rename and an open
    // need for their two texts. When the input ends without a zero, `at` stays at the end and a
    // further call returns an empty text.
    if (at < in.size())
        ++at;
    return text;
}

// "/Programs.dir//a" -> "Programs.dir/a".
std::string Normal(const std::string& path) {
    std::string out, part;
    // Empty parts are dropped, which removes leading, trailing and doubled slashes, so that one
    // file has one key however a client spells its path. The root becomes the empty string. The
    // names "." and ".." get no special treatment.
    auto flush = [&] {
        if (!part.empty())
            out += (out.empty() ? "" : "/") + part;
        part.clear();
    };
    for (char c : path) {
        if (c == '/')
            flush();
        else
            part.push_back(c);
    }
    // The last part has no slash after it to trigger a flush; without this call "a/b" would come
    // out as "a".
    flush();
    return out;
}

// Gives "a" for "a/b" and the empty string, which stands for the root, for "a". The loop in
// AddDirectory ends on that empty result.
std::string Parent(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string LastPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The fixed instances of a new drive's classes.
std::map<uint8_t, std::set<uint8_t>> FixedInstances() {
    auto range = [](uint8_t from, uint8_t to) {
        std::set<uint8_t> s;
        // The counter is an int so that a range up to 255 would end; a uint8_t would wrap to 0 and
        // stay within the bound.
        for (int i = from; i <= to; ++i)
            s.insert(static_cast<uint8_t>(i));
        return s;
    };
    std::map<uint8_t, std::set<uint8_t>> fixed;
    for (int32_t cls : {kJogType, kScopeType, kMoveType, kPositionRegulatorType, kVelocityRegulatorType,
                        kCurrentRegulatorType, kDriveSettingsType, kMotorType, kAxisType, kDriveType,
                        kGearType, kCamType, kGearRatchetType, kCamTableType, kEncoderOutputType})
        fixed[U8(cls)] = {1};
    fixed[U8(kDigInType)] = range(1, 16);
    fixed[U8(kDigOutType)] = range(1, 8);
    fixed[U8(kEncoderType)] = {1, 2};
    fixed[U8(kAnalogInType)] = {6, 7};
    fixed[U8(kAnalogOutType)] = {1, 2};
    fixed[U8(kSequencerFrameType)] = range(1, 4);
    fixed[U8(kScopeChannelType)] = range(1, 4);
    // Programs and variables start with no instances. They come into being through kCreate, and
    // ProgramService refuses a program number that is not in this set.
    fixed[U8(kProgramType)] = {};
    fixed[U8(kVariableType)] = {};
    return fixed;
}

// What a factory reset gives: the values a new drive holds where they differ from the simulator's
// start (which holds zero for every attribute nobody set).
struct FactoryValue {
    int32_t cls;
    uint8_t instance;
    int32_t attribute;
    // Selects the stored form, because both kinds share the double below: 20 is stored as
    // 0x41A00000 when this is true and as 0x00000014 when it is false. The flag must match how a
    // client decodes the attribute.
    bool isFloat;
    double value;
};
constexpr FactoryValue kFactoryValues[] = {
    {kMotorType, 1, motor::kAutoMotorIden, false, 1},
    {kMotorType, 1, motor::kTorqueConstant, true, 0.6},
    {kMotorType, 1, motor::kInertia, true, 0.76},
    {kMotorType, 1, motor::kPolesPerRevolution, false, 8},
    {kMotorType, 1, motor::kRatedVoltage, true, 230},
    {kMotorType, 1, motor::kResistance, true, 4},
    {kMotorType, 1, motor::kInductance, true, 24},
    {kMotorType, 1, motor::kFluxSaturation1, true, 1},
    {kMotorType, 1, motor::kFluxSaturation1 + 1, true, 1},
    {kMotorType, 1, motor::kFluxSaturation1 + 2, true, 1},
    {kMotorType, 1, motor::kFluxSaturation1 + 3, true, 1},
    {kMotorType, 1, motor::kFluxSaturation1 + 4, true, 1},
    {kMotorType, 1, motor::kFluxSaturation1 + 5, true, 1},
    {kMotorType, 1, motor::kFluxSaturation1 + 6, true, 1},
    {kMotorType, 1, motor::kFluxSaturation1 + 7, true, 1},
    {kMotorType, 1, motor::kMaximumSpeedRpm, true, 3500},
    {kMotorType, 1, motor::kIntermittentCurrent, true, 20},
    {kMotorType, 1, motor::kContinuousCurrent, true, 5},
    {kMotorType, 1, motor::kCommutation, false, 2}, // Sinusoidal
    {kMotorType, 1, motor::kLinesPerRevolution, false, 2000},
    {kMotorType, 1, motor::kIntegralThermostat, false, 1},
    {kMotorType, 1, motor::kSoftwareProtection, false, 1},
    {kMotorType, 1, motor::kRthWE, true, 32767},
    {kMotorType, 1, motor::kCthWE, true, 1},
    {kMotorType, 1, motor::kRthWA, true, 32767},
    {kMotorType, 1, motor::kCthWA, true, 1},
    {kCurrentRegulatorType, 1, creg::kSelfSensingCurrent, true, 16},
    {kCurrentRegulatorType, 1, creg::kLockTime, true, 1},
    {kCurrentRegulatorType, 1, creg::kLockDelay, true, 5},
    {kCurrentRegulatorType, 1, creg::kMoveTime, true, 8},
    {kCurrentRegulatorType, 1, creg::kMoveDelay, true, 0.5},
    {kVelocityRegulatorType, 1, vreg::kP, true, 200},
    {kVelocityRegulatorType, 1, vreg::kFF, true, 1},
    {kVelocityRegulatorType, 1, vreg::kUpperLimit, true, 30},
    {kVelocityRegulatorType, 1, vreg::kLowerLimit, true, -30},
    {kVelocityRegulatorType, 1, vreg::kVelocityErrorLimit, true, 80000},
    {kVelocityRegulatorType, 1, vreg::kVelocityErrorTime, true, 1000},
    {kPositionRegulatorType, 1, preg::kKp, true, 20},
    {kPositionRegulatorType, 1, preg::kKff, true, 1},
    {kPositionRegulatorType, 1, preg::kFollowingErrorLimit, false, 8000},
    {kPositionRegulatorType, 1, preg::kFollowingErrorTime, true, 100},
    {kEncoderType, 1, encoder::kFaultMode, false, 1},
    {kEncoderType, 2, encoder::kFaultMode, false, 1},
    {kEncoderOutputType, 1, encout::kDivider, false, 2}, // by 4
    {kAnalogInType, 6, anain::kScale, true, 1},
    {kAnalogInType, 7, anain::kScale, true, 1},
    {kAnalogOutType, 1, anaout::kScale, true, 1},
    {kAnalogOutType, 2, anaout::kScale, true, 1},
};

// Overwrites the attributes listed in the table and leaves the others alone, so a value stored
// outside the table outlasts the call.
void PutFactoryValues(std::map<std::tuple<uint8_t, uint8_t, uint8_t>, Bytes>& values) {
    for (const FactoryValue& v : kFactoryValues) {
        Bytes bytes;
        // The integer goes through int32_t because converting a negative double straight to an
        // unsigned type is undefined in C++.
        PutLong(bytes, v.isFloat ? std::bit_cast<uint32_t>(static_cast<float>(v.value))
                                 : static_cast<uint32_t>(static_cast<int32_t>(v.value)));
        values[{U8(v.cls), v.instance, U8(v.attribute)}] = std::move(bytes);
    }
}

} // namespace merrixsim

Bytes MerrixSimSuccess(const Bytes& result) {
    return merrixsim::Success(result);
}

Bytes MerrixSimFailure(int32_t code) {
    return merrixsim::Failure(code);
}

// A drive's store as its plays see it.
class MerrixDriveSim::Values : public MerrixSimValues {
public:
    // Holds a reference to the drive and takes no lock. Serve creates one for the span of a
    // request, while Answer holds m_mutex, so a play must not keep it for later.
    explicit Values(Drive& drive) : m_drive(drive) {}
    Bytes Get(uint8_t cls, uint8_t instance, uint8_t attribute) const override {
        // The version is computed and is the same for any class and instance, so a value that Set
        // stored under this attribute number is not seen here.
        if (attribute == merrix::object::kVersion) {
            Bytes version;
            merrixsim::PutLong(version, kVersion);
            return version;
        }
        const auto it = m_drive.values.find({cls, instance, attribute});
        return it == m_drive.values.end() ? Bytes(4, 0) : it->second;
    }
    void Set(uint8_t cls, uint8_t instance, uint8_t attribute, Bytes value) override {
        m_drive.values[{cls, instance, attribute}] = std::move(value);
    }
    // Hands out the set itself, created empty for a class not seen before, so a play can add and
    // remove instances directly.
    std::set<uint8_t>& Instances(uint8_t cls) override { return m_drive.instances[cls]; }
    std::optional<Bytes> File(const std::string& path) const override {
        const auto it = m_drive.files.find(merrixsim::Normal(path));
        return it == m_drive.files.end() ? std::nullopt : std::optional<Bytes>(it->second);
    }
    void PutFile(const std::string& path, Bytes contents) override {
        m_drive.files[merrixsim::Normal(path)] = std::move(contents);
    }
    bool HasDirectory(const std::string& path) const override {
        return m_drive.dirs.count(merrixsim::Normal(path)) > 0;
    }
    std::map<uint32_t, uint32_t> FlashWords() const override { return m_drive.flash.words; }

private:
    Drive& m_drive;
};

MerrixDriveSim::MerrixDriveSim(std::set<uint8_t> nodes) : HalvoSlaveSim(nodes) {
    // Creates the drives up front, so that a query made before the first request already finds
    // their fixed instances and firmware version.
    for (uint8_t node : nodes)
        DriveAt(node);
    InstallStandardMerrixPlays(*this);
}

MerrixDriveSim::~MerrixDriveSim() {
    // Must happen here: the base destructor runs after m_drives and the other members are gone,
    // and Answer and OnInput use those members while the base is still working.
    Stop();
}

MerrixDriveSim::Drive& MerrixDriveSim::DriveAt(uint8_t node) {
    using namespace merrixsim;
    // try_emplace leaves an existing drive untouched, so the starting values are filled in once,
    // on the first mention of a node. Callers use the returned reference under m_mutex.
    auto [it, added] = m_drives.try_emplace(node);
    if (added) {
        it->second.instances = FixedInstances();
        Bytes version;
        PutLong(version, kFirmware);
        it->second.values[{U8(kDriveType), U8(flash::kInstance), U8(drive::kFirmwareVersion)}] = version;
    }
    return it->second;
}

// Unlike DriveAt this does not create a drive, so const queries can tell an unknown node apart and
// answer it with zero or empty results.
const MerrixDriveSim::Drive* MerrixDriveSim::FindDrive(uint8_t node) const {
    const auto it = m_drives.find(node);
    return it == m_drives.end() ? nullptr : &it->second;
}

Bytes MerrixDriveSim::Attribute(uint8_t node, uint8_t cls, uint8_t instance, uint8_t attribute) const {
    using namespace merrixsim;
    std::lock_guard lock(m_mutex);
    const Drive* drive = FindDrive(node);
    if (attribute == object::kVersion) {
        Bytes version;
        PutLong(version, kVersion);
        return version;
    }
    if (drive) {
        const auto it = drive->values.find({cls, instance, attribute});
        if (it != drive->values.end())
            return it->second;
    }
    // An attribute nobody has set reads as four zero bytes, the same default that Generic sends
    // over the wire.
    return Bytes(4, 0);
}

void MerrixDriveSim::SetAttribute(uint8_t node, uint8_t cls, uint8_t instance, uint8_t attribute,
                                  Bytes value) {
    using namespace merrixsim;
    std::lock_guard lock(m_mutex);
    DriveAt(node).values[{cls, instance, attribute}] = std::move(value);
}

uint32_t MerrixDriveSim::Long(uint8_t node, uint8_t cls, uint8_t instance, uint8_t attribute) const {
    // Attribute takes the lock itself, so none is taken here.
    return merrixsim::GetLong(Attribute(node, cls, instance, attribute), 0);
}

void MerrixDriveSim::SetLong(uint8_t node, uint8_t cls, uint8_t instance, uint8_t attribute, uint32_t value) {
    using namespace merrixsim;
    Bytes bytes;
    PutLong(bytes, value);
    SetAttribute(node, cls, instance, attribute, std::move(bytes));
}

void MerrixDriveSim::SetText(uint8_t node, uint8_t cls, uint8_t instance, uint8_t attribute,
                             const std::string& text) {
    Bytes bytes(text.begin(), text.end());
    // The terminating zero is stored with the text because the readers of text attributes stop at
    // it.
    bytes.push_back(0);
    SetAttribute(node, cls, instance, attribute, std::move(bytes));
}

std::set<uint8_t> MerrixDriveSim::Instances(uint8_t node, uint8_t cls) const {
    std::lock_guard lock(m_mutex);
    const Drive* drive = FindDrive(node);
    if (!drive)
        return {};
    const auto it = drive->instances.find(cls);
    return it == drive->instances.end() ? std::set<uint8_t>{} : it->second;
}

uint8_t MerrixDriveSim::AddInstance(uint8_t node, uint8_t cls) {
    std::lock_guard lock(m_mutex);
    // Goes through the same kCreate path as a wire request, so a new program also gets its run
    // record. Instance 0 asks for the lowest free number, which a success reply carries in byte 1.
    // The call does not show up in Requests.
    const Bytes reply = Generic(DriveAt(node), {cls, merrixsim::kCreate, 0});
    return reply.size() > 1 ? reply[1] : 0;
}

void MerrixDriveSim::SetStartReads(uint8_t node, int reads) {
    std::lock_guard lock(m_mutex);
    DriveAt(node).startReads = reads;
}

void MerrixDriveSim::SetStartFault(uint8_t node, int32_t fault) {
    std::lock_guard lock(m_mutex);
    DriveAt(node).startFault = fault;
}

// Looks at the state without advancing it. Reading the same attribute over the wire uses up one of
// the program's remaining reads, so a test can call this without disturbing the sequence.
int32_t MerrixDriveSim::ProgramStateOf(uint8_t node, uint8_t instance) const {
    std::lock_guard lock(m_mutex);
    const Drive* drive = FindDrive(node);
    if (!drive)
        return kIdle;
    const auto it = drive->programs.find(instance);
    return it != drive->programs.end() ? it->second.state : kIdle;
}

int32_t MerrixDriveSim::ProgramFault(uint8_t node, uint8_t instance) const {
    std::lock_guard lock(m_mutex);
    const Drive* drive = FindDrive(node);
    if (!drive)
        return 0;
    const auto it = drive->programs.find(instance);
    return it != drive->programs.end() ? it->second.fault : 0;
}

void MerrixDriveSim::SetProgramState(uint8_t node, uint8_t instance, int32_t state) {
    std::lock_guard lock(m_mutex);
    Program& program = DriveAt(node).programs[instance];
    program.state = state;
    // A program put into kStopping here takes kStopReads reads to finish, as after a real stop.
    // For kStarting the count is 0, so the first read over the wire already moves it on.
    program.readsLeft = state == kStopping ? kStopReads : 0;
}

void MerrixDriveSim::SetCapacity(uint8_t node, uint32_t bytes) {
    std::lock_guard lock(m_mutex);
    DriveAt(node).capacity = bytes;
}

// Adds up file contents alone: directories and names take no space. The sum is recomputed for each
// call, so there is no counter to keep in step when files are deleted or truncated.
size_t MerrixDriveSim::Used(const Drive& drive) const {
    size_t used = 0;
    for (const auto& file : drive.files)
        used += file.second.size();
    return used;
}

std::optional<Bytes> MerrixDriveSim::ProgramService(Drive& drive, const Bytes& request) {
    using namespace merrixsim;
    const uint8_t service = request[1];
    const uint8_t instance = request[2];
    // Claims reads and writes of the state and fault attributes, because those live in
    // drive.programs and not in drive.values. Other generic requests return std::nullopt and go on
    // to Generic.
    const bool attribute = (service == kGet || service == kSet) && request.size() >= 4 &&
                           (request[3] == program::kState || request[3] == program::kFault);
    const bool run =
        service == program::svc::kRun || service == program::svc::kStop || service == program::svc::kKill;
    if (!attribute && !run)
        return std::nullopt;
    if (!drive.instances[kProgramType].count(instance))
        return Failure(kInvalidInstance);
    Program& p = drive.programs[instance];
    if (attribute) {
        if (service == kSet)
            return Failure(kInvalidAccess);
        if (request[3] == program::kFault) {
            Bytes fault;
            PutLong(fault, static_cast<uint32_t>(p.fault));
            return Success(fault);
        }
        // A starting or stopping program moves on after its reads.
        if (p.state == kStarting || p.state == kStopping) {
            // Time is counted in state reads. With startReads 2, the first two reads after a run
            // answer kStarting and the third answers kRunning. A negative count matches neither
            // branch, so the program stays in its state until a stop, a kill or SetProgramState.
            if (p.readsLeft > 0) {
                --p.readsLeft;
            } else if (p.readsLeft == 0) {
                // With a start fault set, a starting program ends in kIdle with that fault
                // recorded instead of reaching kRunning, which lets a test play a program that
                // dies at launch.
                p.state = p.state == kStopping || drive.startFault ? kIdle : kRunning;
                if (p.state == kIdle && drive.startFault)
                    p.fault = drive.startFault;
            }
        }
        Bytes state;
        PutLong(state, static_cast<uint32_t>(p.state));
        return Success(state);
    }
    // Logged before the state checks, so Services also lists a run or stop that was then refused.
    drive.services.push_back(request);
    if (service == program::svc::kRun) {
        if (p.state != kIdle)
            return Failure(kInvalidState);
        // The whole record is replaced, which clears the fault left by an earlier run.
        p = Program{kStarting, 0, drive.startReads};
        return Success();
    }
    if (service == program::svc::kStop) {
        if (p.state != kStarting && p.state != kRunning)
            return Failure(kInvalidState);
        p.state = kStopping;
        p.readsLeft = kStopReads;
        return Success();
    }
    // A kill is accepted in any state and resets the record at once, without the kStopping phase
    // that a stop goes through.
    p = Program{};
    return Success();
}

// A registered handler makes Serve skip the plays and ProgramService for that class and service;
// ClassService and FlashService are where it is then called. It runs while Answer holds m_mutex,
// so a handler that calls a locking method of this class would take the mutex a second time.
void MerrixDriveSim::SetService(uint8_t cls, uint8_t service, ServiceHandler handler) {
    std::lock_guard lock(m_mutex);
    m_handlers[{cls, service}] = std::move(handler);
}

std::vector<Bytes> MerrixDriveSim::Services(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const Drive* drive = FindDrive(node);
    return drive ? drive->services : std::vector<Bytes>{};
}

void MerrixDriveSim::SetFaultLog(uint8_t node, std::vector<std::pair<int32_t, uint32_t>> entries) {
    std::lock_guard lock(m_mutex);
    DriveAt(node).faultLog = std::move(entries);
}

bool MerrixDriveSim::HasDirectory(uint8_t node, const std::string& path) const {
    using namespace merrixsim;
    std::lock_guard lock(m_mutex);
    const Drive* drive = FindDrive(node);
    return drive && drive->dirs.count(Normal(path));
}

std::optional<Bytes> MerrixDriveSim::File(uint8_t node, const std::string& path) const {
    using namespace merrixsim;
    std::lock_guard lock(m_mutex);
    const Drive* drive = FindDrive(node);
    if (!drive)
        return std::nullopt;
    const auto it = drive->files.find(Normal(path));
    return it == drive->files.end() ? std::nullopt : std::optional<Bytes>(it->second);
}

void MerrixDriveSim::PutFile(uint8_t node, const std::string& path, Bytes contents) {
    using namespace merrixsim;
    std::lock_guard lock(m_mutex);
    DriveAt(node).files[Normal(path)] = std::move(contents);
}

void MerrixDriveSim::AddDirectory(uint8_t node, const std::string& path) {
    using namespace merrixsim;
    std::lock_guard lock(m_mutex);
    Drive& drive = DriveAt(node);
    // With its parents, as a test sets a drive up.
    for (std::string p = Normal(path); !p.empty(); p = Parent(p))
        drive.dirs.insert(p);
}

std::map<std::string, long> MerrixDriveSim::Entries(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    std::map<std::string, long> entries;
    if (const Drive* drive = FindDrive(node)) {
        // A directory is listed with -1, which keeps it apart from an empty file with size 0. The
        // root is left out because its key is the empty string.
        for (const auto& d : drive->dirs)
            if (!d.empty())
                entries[d] = -1;
        for (const auto& f : drive->files)
            entries[f.first] = static_cast<long>(f.second.size());
    }
    return entries;
}

// Counts searches and open files together. An exhausted search still counts until it is closed, so
// a client that forgets a close leaves this above zero.
int MerrixDriveSim::OpenHandles(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const Drive* drive = FindDrive(node);
    return drive ? static_cast<int>(drive->finds.size() + drive->open.size()) : 0;
}

std::vector<Bytes> MerrixDriveSim::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void MerrixDriveSim::ClearRequests() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

// The injections share one queue for all nodes, and a request that gets as far as the queue uses
// up its front entry. An injected failure replaces the serving of the request, so the drive's
// state does not change.
void MerrixDriveSim::Fail(int32_t code, int times) {
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < times; ++i)
        m_injected.push_back({Injected::Fail, code, {}});
}

void MerrixDriveSim::BadStatus(uint8_t status, int times) {
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < times; ++i)
        m_injected.push_back({Injected::Status, status, {}});
}

void MerrixDriveSim::ShortReply(int times) {
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < times; ++i)
        m_injected.push_back({Injected::Short, 0, {}});
}

void MerrixDriveSim::RawReply(const Bytes& reply, int times) {
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < times; ++i)
        m_injected.push_back({Injected::Raw, 0, reply});
}

// Places a later fault exactly: Pass(2) followed by Fail(code) serves two requests normally and
// fails the third.
void MerrixDriveSim::Pass(int requests) {
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < requests; ++i)
        m_injected.push_back({Injected::Pass, 0, {}});
}

void MerrixDriveSim::SetBootMode(uint8_t node, bool boot) {
    std::lock_guard lock(m_mutex);
    // As the drive powers up: no upgrade mode, the flash ready.
    Flash& flash = DriveAt(node).flash;
    flash.boot = boot;
    flash.upgradeMode = false;
    flash.failed = false;
    flash.busyLeft = 0;
    // Forgetting the erased blocks means a write is refused until its block has been erased again,
    // while the words already in flash stay.
    flash.erased.clear();
}

bool MerrixDriveSim::IsBootMode(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const Drive* drive = FindDrive(node);
    return drive && drive->flash.boot;
}

bool MerrixDriveSim::InUpgradeMode(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const Drive* drive = FindDrive(node);
    return drive && drive->flash.upgradeMode;
}

void MerrixDriveSim::SetBootVersion(uint8_t node, uint8_t version) {
    std::lock_guard lock(m_mutex);
    DriveAt(node).flash.bootVersion = version;
}

void MerrixDriveSim::SetFirmware(uint8_t node, uint32_t version) {
    using namespace merrixsim;
    SetLong(node, kDriveClass, U8(flash::kInstance), U8(drive::kFirmwareVersion), version);
}

std::map<uint32_t, uint32_t> MerrixDriveSim::FlashWords(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const Drive* drive = FindDrive(node);
    return drive ? drive->flash.words : std::map<uint32_t, uint32_t>{};
}

std::vector<uint8_t> MerrixDriveSim::Erases(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const Drive* drive = FindDrive(node);
    return drive ? drive->flash.erases : std::vector<uint8_t>{};
}

int MerrixDriveSim::Writes(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const Drive* drive = FindDrive(node);
    return drive ? drive->flash.writes : 0;
}

int MerrixDriveSim::Restarts(uint8_t node) const {
    std::lock_guard lock(m_mutex);
    const Drive* drive = FindDrive(node);
    return drive ? drive->flash.restarts : 0;
}

void MerrixDriveSim::FailNextErase(uint8_t node) {
    std::lock_guard lock(m_mutex);
    DriveAt(node).flash.failNextErase = true;
}

// The count is copied on an erase: with 2, two status reads answer busy and the third gives the
// outcome. A negative count stays busy until another erase, a restart or SetBootMode replaces it.
void MerrixDriveSim::SetEraseBusy(uint8_t node, int reads) {
    std::lock_guard lock(m_mutex);
    DriveAt(node).flash.busyReads = reads;
}

void MerrixDriveSim::SetRestartNoise(uint8_t node, int answers) {
    std::lock_guard lock(m_mutex);
    DriveAt(node).flash.restartNoise = answers;
}

// Counts flash writes, not file writes. With 3, three are carried out, and the fourth pulls the
// cable without being executed.
void MerrixDriveSim::PullCableAfterWrites(int writes) {
    std::lock_guard lock(m_mutex);
    m_writesLeft = writes;
}

void MerrixDriveSim::PullCable() {
    std::lock_guard lock(m_mutex);
    Pull();
}

// The caller holds m_mutex; Answer already does, which is why this is separate from PullCable.
// m_replugged is set now so that the first input after PlugCable resets the receiver.
void MerrixDriveSim::Pull() {
    m_pulled = true;
    m_replugged = true;
}

void MerrixDriveSim::PullCableBeforeReply() {
    std::lock_guard lock(m_mutex);
    m_pullBeforeReply = true;
}

// Counts requests of one class and service. With skip 1, the first match is answered as usual, and
// the second is carried out but its reply is lost.
void MerrixDriveSim::PullCableBeforeReplyTo(uint8_t cls, uint8_t service, int skip) {
    std::lock_guard lock(m_mutex);
    m_lostReply = LostReply{cls, service, skip};
}

// Clears the pulls still armed, so the cable does not drop again on an old count. Queued
// injections and a pending RefuseChunkAfter stay armed, and m_replugged is left for OnInput.
void MerrixDriveSim::PlugCable() {
    std::lock_guard lock(m_mutex);
    m_chunksLeft = -1;
    m_lostReply.left = -1;
    m_writesLeft = -1;
    m_pullBeforeReply = false;
    m_pulled = false;
}

// Shares its notion of a chunk, a file read or write, with PullCableAfterChunks, but the cable
// stays in: the chunk gets an error reply and later ones are served again.
void MerrixDriveSim::RefuseChunkAfter(int chunks, int32_t code) {
    std::lock_guard lock(m_mutex);
    m_refuseChunksLeft = chunks;
    m_refuseCode = code;
}

void MerrixDriveSim::PullCableAfterChunks(int chunks) {
    std::lock_guard lock(m_mutex);
    m_chunksLeft = chunks;
}

void MerrixDriveSim::OnInput(const uint8_t* data, size_t length) {
    // While the cable is out, input is dropped before the base class sees it, so the drive neither
    // answers nor records anything.
    if (m_pulled)
        return;
    // A frame the pull cut short never completes: what comes after the plug starts afresh.
    if (m_replugged.exchange(false))
        ResetReceiver();
    HalvoSlaveSim::OnInput(data, length);
}

std::vector<Bytes> MerrixDriveSim::Answer(uint8_t node, const Bytes& packet) {
    using namespace merrixsim;
    // Byte 7 must agree with the actual size: a 12-byte packet has to carry 4 there. The size test
    // comes first because it guards the indexed reads after it.
    const bool service = packet.size() >= kHeader && packet[2] == kCommand && packet[6] == kFunction &&
                         packet[7] == packet.size() - kHeader;
    if (!service)
        return {ReplyPacket(packet, kIllegalCommand, {})};
    const Bytes request(packet.begin() + kHeader, packet.end());
    std::lock_guard lock(m_mutex);
    // Recorded before any fault is applied, so Requests also shows requests that were refused,
    // lost or cut off by a pull.
    m_requests.push_back(request);
    const bool chunk = request.size() >= 2 && request[0] == kFileType &&
                       (request[1] == fileservice::kRead || request[1] == fileservice::kWrite);
    // The post-decrement disarms the counter as it fires: from 1, the first chunk passes and
    // leaves 0, the second pulls the cable and leaves -1, which means off. The counters for
    // refusals, flash writes and lost replies work the same way.
    if (chunk && m_chunksLeft >= 0 && m_chunksLeft-- == 0) {
        Pull();
        return {};
    }
    if (chunk && m_refuseChunksLeft >= 0 && m_refuseChunksLeft-- == 0)
        return {ReplyPacket(packet, 0, Failure(m_refuseCode))};
    // Handled ahead of the injection queue, so a restart or an upgrade request does not use up a
    // queued fault.
    const bool command = request.size() >= 3 && request[0] == kDriveClass &&
                         (request[1] == flash::kRestart || request[1] == flash::kUpgradeMode);
    if (command) {
        // Sent without waiting for a reply: none comes.
        Drive& drive = DriveAt(node);
        drive.services.push_back(request);
        if (request[1] == flash::kRestart)
            Restart(drive);
        else if (!drive.flash.boot)
            drive.flash.upgradeMode = true;
        return {};
    }
    const bool write = request.size() >= 2 && request[0] == kDriveClass &&
                       (request[1] == flash::kWriteOld || request[1] == flash::kWriteNew);
    // The pull comes before Serve, so the write does not reach the flash. A lost reply, further
    // down, is the opposite case, where the work is done but the answer goes missing.
    if (write && m_writesLeft >= 0 && m_writesLeft-- == 0) {
        Pull();
        return {};
    }
    Bytes reply;
    if (!m_injected.empty()) {
        const Injected injected = m_injected.front();
        m_injected.pop_front();
        switch (injected.kind) {
        case Injected::Fail:
            reply = Failure(injected.code);
            break;
        case Injected::Status:
            // Five bytes, as long as a failure reply, so that only the status byte is out of the
            // ordinary.
            reply = {static_cast<uint8_t>(injected.code), 0, 0, 0, 0};
            break;
        case Injected::Short:
            reply = {kSuccess};
            break;
        case Injected::Raw:
            reply = injected.raw;
            break;
        case Injected::Pass:
            reply = Serve(DriveAt(node), node, request);
            break;
        }
    } else {
        reply = Serve(DriveAt(node), node, request);
    }
    // The class and service are compared before the decrement, so other requests do not count.
    // This stands after Serve because the drive must have acted on the request whose reply is
    // lost.
    const bool lost = m_lostReply.left >= 0 && request.size() >= 2 && request[0] == m_lostReply.cls &&
                      request[1] == m_lostReply.service && m_lostReply.left-- == 0;
    if (m_pullBeforeReply || lost) {
        // The reply waits in the queue for a poll that cannot reach the drive.
        m_pullBeforeReply = false;
        Pull();
    }
    return {ReplyPacket(packet, 0, reply)};
}

Bytes MerrixDriveSim::Serve(Drive& drive, uint8_t node, const Bytes& request) {
    using namespace merrixsim;
    // The handlers below read class, service and instance without checking the size again, so they
    // depend on this test.
    if (request.size() < 3)
        return Failure(kInvalidArgument);
    const uint8_t cls = request[0];
    const uint8_t service = request[1];
    // In boot mode just the drive class answers, and of that class just the flash attributes and
    // flash services; the second boot test below turns the rest away.
    if (drive.flash.boot && cls != kDriveClass)
        return Failure(kInvalidClass);
    // Flash attributes are computed from the flash state, so they are caught before Generic would
    // look them up in drive.values. They can be read but not set. Other attributes of this
    // instance fall through.
    if (cls == kDriveClass && request[2] == flash::kInstance && request.size() >= 4 &&
        (service == kGet || service == kSet)) {
        if (std::optional<Bytes> value = FlashAttribute(drive, request[3]))
            return service == kGet ? Success(*value) : Failure(kInvalidAccess);
    }
    if (cls == kDriveClass && (service == flash::kEraseOld || service == flash::kEraseNew ||
                               service == flash::kWriteOld || service == flash::kWriteNew))
        return FlashService(drive, request);
    if (drive.flash.boot)
        return Failure(kInvalidService);
    // Plays are asked in the order they were installed, and the first reply wins. A service taken
    // by a play does not reach ClassService, so it appears in Requests but not in Services.
    if (!m_handlers.count({cls, service})) {
        Values values(drive);
        for (const auto& play : m_plays)
            if (std::optional<Bytes> reply = play->Take(node, values, request))
                return *reply;
    }
    if (cls == kProgramType && !m_handlers.count({cls, service}))
        if (std::optional<Bytes> reply = ProgramService(drive, request))
            return *reply;
    // The order matters: generic services of the file classes, such as kGet, must go to Generic
    // before those classes are sent to their own handlers.
    if (service < kFirstClassService)
        return Generic(drive, request);
    if (cls == kFileSystemClass)
        return FileSystem(drive, request);
    if (cls == kFileType)
        return FileService(drive, request);
    return ClassService(drive, node, request);
}

Bytes MerrixDriveSim::Generic(Drive& drive, const Bytes& request) {
    using namespace merrixsim;
    const uint8_t cls = request[0];
    const uint8_t service = request[1];
    const uint8_t instance = request[2];
    std::set<uint8_t>& instances = drive.instances[cls];
    switch (service) {
    case kCreate: {
        // A number that is 0 or already taken is replaced by the lowest free one: with 1 to 4 in
        // use, asking for 2 gives 5. The loop counter is an int so that it can pass 255 and end,
        // leaving 0 when no number is free.
        uint8_t chosen = instance;
        if (chosen == 0 || instances.count(chosen)) {
            chosen = 0;
            for (int i = 1; i <= 255 && !chosen; ++i)
                if (!instances.count(static_cast<uint8_t>(i)))
                    chosen = static_cast<uint8_t>(i);
        }
        if (!chosen)
            return Failure(kFileSystemError);
        instances.insert(chosen);
        if (cls == kProgramType)
            drive.programs[chosen] = Program{};
        return Success({chosen});
    }
    case kDelete:
        if (!instances.erase(instance))
            return Failure(kDoesNotExist);
        if (cls == kProgramType)
            drive.programs.erase(instance);
        // The instance's attributes go with it, so a later instance with the same number starts
        // from zeros. Stepping through erase's return value keeps the iterator valid.
        for (auto it = drive.values.begin(); it != drive.values.end();)
            it = std::get<0>(it->first) == cls && std::get<1>(it->first) == instance ? drive.values.erase(it)
                                                                                     : std::next(it);
        return Success();
    case kGet: {
        if (request.size() != 4)
            return Failure(kInvalidArgument);
        const uint8_t attribute = request[3];
        // The default for an attribute that was not set. A stored value replaces it whole and may
        // have another length, as text does.
        Bytes value(4, 0);
        if (attribute == object::kVersion) {
            value.clear();
            PutLong(value, kVersion);
        } else if (const auto it = drive.values.find({cls, instance, attribute}); it != drive.values.end()) {
            value = it->second;
        }
        return Success(value);
    }
    case kSet:
        if (request.size() < 4)
            return Failure(kInvalidArgument);
        if (request[3] == object::kVersion)
            return Failure(kInvalidAccess);
        // Whatever follows the attribute number is stored unchanged, without a check of type or
        // length. The instance need not exist either.
        drive.values[{cls, instance, request[3]}] = Bytes(request.begin() + 4, request.end());
        return Success();
    case kFirst:
        return Success({instances.empty() ? uint8_t{0} : *instances.begin()});
    case kNext: {
        // Returns the next higher instance, or 0 at the end: with {1, 2, 5}, asking after 2 gives
        // 5 and after 5 gives 0. The given number need not exist itself, so a walk survives a
        // deletion. 0 is free to mark the end because kCreate does not hand it out.
        const auto it = instances.upper_bound(instance);
        return Success({it == instances.end() ? uint8_t{0} : *it});
    }
    case kExists:
        if (request.size() != 4)
            return Failure(kInvalidArgument);
        return Success({static_cast<uint8_t>(instances.count(request[3]) ? 1 : 0)});
    default:
        return Failure(kInvalidService);
    }
}

Bytes MerrixDriveSim::ClassService(Drive& drive, uint8_t node, const Bytes& request) {
    using namespace merrixsim;
    const uint8_t cls = request[0];
    const uint8_t service = request[1];
    const uint8_t instance = request[2];
    const Bytes data(request.begin() + 3, request.end());
    // Logged before the handler runs, so Services lists the request even when the handler answers
    // with an error.
    drive.services.push_back(request);
    if (const auto it = m_handlers.find({cls, service}); it != m_handlers.end()) {
        // A nonzero error decides the reply, and the result bytes are then ignored.
        const ServiceResult result = it->second(node, instance, data);
        return result.error ? Failure(result.error) : Success(result.result);
    }
    if (cls == kDriveType && service == kFaultLogEntry) {
        // The drive keeps 32 entries; those not used yet hold fault 0.
        if (data.size() != 1 || data[0] >= kFaultLogSize)
            return Failure(kInvalidIndex);
        // With two entries logged, indexes 0 and 1 return them, 2 to 31 return zeros, and 32 has
        // been refused above.
        const auto logged =
            data[0] < drive.faultLog.size() ? drive.faultLog[data[0]] : std::pair<int32_t, uint32_t>{0, 0};
        Bytes entry;
        PutLong(entry, static_cast<uint32_t>(logged.first));
        PutLong(entry, logged.second);
        return Success(entry);
    }
    if (cls == kAxisType && (service == kAxisEnable || service == kAxisDisable)) {
        Bytes state;
        PutLong(state, service == kAxisEnable ? 1 : 0);
        // Kept as an ordinary attribute, so a later kGet sees the new state, and so does
        // MerrixCamPlay, which refuses to load a table while the axis is enabled.
        drive.values[{cls, instance, kAxisEnabled}] = state;
    }
    // A service without a rule here still succeeds with an empty result. A test that needs data or
    // an error back registers a handler with SetService.
    return Success();
}

std::optional<Bytes> MerrixDriveSim::FlashAttribute(Drive& drive, uint8_t attribute) {
    using namespace merrixsim;
    Flash& flash = drive.flash;
    const bool boot = flash.boot || flash.upgradeMode;
    Bytes value;
    if (attribute == flash::kStatus) {
        int32_t status = flash::kNotInUpgradeMode;
        if (boot) {
            status = flash.failed ? flash::kFailed : flash::kReady;
            // Busy hides the outcome, so a failed erase shows as busy first and as failed once the
            // count has run out. Reading the status is what moves the count along; a negative
            // count is left as it is.
            if (flash.busyLeft != 0) {
                status = flash::kBusy;
                if (flash.busyLeft > 0)
                    --flash.busyLeft;
            }
        }
        PutLong(value, static_cast<uint32_t>(status));
    } else if (attribute == flash::kChecksum) {
        // The sum wraps at 32 bits. The checksum word is left out because it is derived from this
        // sum and cannot be part of it; Restart adds up the words the same way and the two must
        // stay alike.
        uint32_t sum = 0;
        for (const auto& [address, word] : flash.words)
            if (address != kChecksumWord)
                sum += word;
        PutLong(value, sum);
    } else if (attribute == object::kVersion && flash.boot) {
        // Answers in boot mode alone. Otherwise the request falls through to the general version
        // that Generic gives.
        PutLong(value, flash.bootVersion);
    } else {
        return std::nullopt;
    }
    return value;
}

Bytes MerrixDriveSim::FlashService(Drive& drive, const Bytes& request) {
    using namespace merrixsim;
    Flash& flash = drive.flash;
    drive.services.push_back(request);
    const uint8_t service = request[1];
    // A registered handler replaces the simulated flash entirely, including the version and mode
    // checks below.
    if (const auto it = m_handlers.find({request[0], service}); it != m_handlers.end()) {
        const ServiceResult result = it->second(0, request[2], Bytes(request.begin() + 3, request.end()));
        return result.error ? Failure(result.error) : Success(result.result);
    }
    // Each boot code knows one pair of services.
    const bool newer = (flash.boot ? flash.bootVersion : kVersion) >= flash::kNewServicesBoot;
    const bool erase = service == flash::kEraseOld || service == flash::kEraseNew;
    // Refuses the pair that does not belong to the running code: from kNewServicesBoot up the new
    // services work and the old ones fail, and below it the reverse. The boot version counts in
    // boot mode, kVersion otherwise.
    if ((service == flash::kEraseNew || service == flash::kWriteNew) != newer)
        return Failure(kInvalidService);
    if (!flash.boot && !flash.upgradeMode)
        return Failure(kInvalidState);
    const Bytes data(request.begin() + 3, request.end());
    if (erase) {
        if (data.size() != 1 || data[0] >= std::size(flash::kBlockStarts))
            return Failure(kInvalidArgument);
        const int block = data[0];
        flash.erases.push_back(data[0]);
        // An address is mapped to its block in the same way here and in the write check below, so
        // a write is accepted for just those addresses that an erase has emptied.
        std::erase_if(flash.words, [&](const auto& word) { return BlockOf(word.first) == block; });
        flash.erased.insert(block);
        // A failing erase still replies with success and still empties the block; the failure
        // shows in the status attribute. The flag is used up here, so the next erase works.
        flash.failed = flash.failNextErase;
        flash.failNextErase = false;
        flash.busyLeft = flash.busyReads;
        return Success();
    }
    // The data is a four-byte address, a word count and the words. With a count of 2 it must be 5
    // + 8 = 13 bytes long.
    if (data.size() < 5 || data.size() != 5 + 4 * size_t{data[4]})
        return Failure(kInvalidArgument);
    // Counts well-formed writes, including those refused next because a block was not erased.
    ++flash.writes;
    const uint32_t address = GetLong(data, 0);
    // The whole range is checked before the first word is stored, so a refused write changes
    // nothing. Addresses count words, not bytes, so word i goes to address + i.
    for (uint32_t i = 0; i < data[4]; ++i)
        if (!flash.erased.count(BlockOf(address + i)))
            return Failure(kFlashFailure);
    for (uint32_t i = 0; i < data[4]; ++i)
        flash.words[address + i] = GetLong(data, 5 + 4 * i);
    return Success();
}

void MerrixDriveSim::Restart(Drive& drive) {
    using namespace merrixsim;
    Flash& flash = drive.flash;
    ++flash.restarts;
    // The service that opens upgrade mode is the drive's factory reset: restarted with nothing
    // erased since, the drive comes back with its factory values.
    if (flash.upgradeMode && flash.erased.empty())
        PutFactoryValues(drive.values);
    // An image written since the last restart decides what runs; without one the drive runs what it ran,
    // and so it does after a rewrite of the service-information block alone (block 1, its checksum word
    // at the block's end).
    const bool serviceBlock = flash.erased == std::set<int>{1} && flash.words.count(0x2FFF);
    // The erased set covers the time since the last restart, so a restart without an erase skips
    // the image check and keeps the current mode.
    if (!flash.erased.empty() && !serviceBlock) {
        uint32_t sum = 0;
        for (const auto& [address, word] : flash.words)
            if (address != kChecksumWord)
                sum += word;
        const auto checksum = flash.words.find(kChecksumWord);
        const auto version = flash.words.find(kVersionWord);
        // The image is valid when its checksum word is the bitwise complement of the sum and a
        // version word exists. If the other words are 1 and 2, the sum is 3 and the checksum must
        // be 0xFFFFFFFC. A failed check leaves the drive in boot mode.
        const bool valid =
            checksum != flash.words.end() && checksum->second == ~sum && version != flash.words.end();
        flash.boot = !valid;
        if (valid) {
            Bytes bytes;
            PutLong(bytes, version->second);
            drive.values[{kDriveClass, U8(flash::kInstance), U8(drive::kFirmwareVersion)}] = bytes;
        }
    }
    // The flags are cleared last because the decisions above depend on upgradeMode and erased as
    // they stood before the restart.
    flash.upgradeMode = false;
    // restartNoise is not cleared, so each restart arms the noise again until SetRestartNoise sets
    // it to 0.
    if (flash.restartNoise > 0)
        SetHostile(Hostile::Corrupt, flash.restartNoise);
    flash.erased.clear();
    flash.failed = false;
    flash.busyLeft = 0;
}

Bytes MerrixDriveSim::Entry(Drive& drive, const std::string& path, uint32_t handle) {
    using namespace merrixsim;
    const bool dir = drive.dirs.count(path) > 0;
    // The layout is name, zero byte, flag byte, size and handle. For the five-byte file
    // "Programs.dir/a" with handle 1, the record is 61 00 00 05 00 00 00 01 00 00 00, since just
    // the last part of the path is sent.
    Bytes record;
    const std::string name = LastPart(path);
    record.insert(record.end(), name.begin(), name.end());
    record.push_back(0);
    record.push_back(dir ? fsservice::kDirectoryBit : 0);
    PutLong(record, dir ? 0 : static_cast<uint32_t>(drive.files[path].size()));
    PutLong(record, handle);
    return Success(record);
}

Bytes MerrixDriveSim::FileSystem(Drive& drive, const Bytes& request) {
    using namespace merrixsim;
    size_t at = 3;
    switch (request[1]) {
    case fsservice::kFreeSpace: {
        const size_t used = Used(drive);
        Bytes free;
        // A test can set the capacity below what is already stored; the comparison keeps the
        // unsigned subtraction from wrapping to a huge number.
        PutLong(free, static_cast<uint32_t>(drive.capacity > used ? drive.capacity - used : 0));
        return Success(free);
    }
    case fsservice::kDeleteFile: {
        const std::string path = Normal(TextAt(request, at));
        return drive.files.erase(path) ? Success() : Failure(kDoesNotExist);
    }
    case fsservice::kCreateDirectory: {
        const std::string path = Normal(TextAt(request, at));
        if (path.empty() || drive.dirs.count(path) || drive.files.count(path))
            return Failure(kAlreadyExists);
        // The parent must exist already, whereas AddDirectory creates the parents itself.
        if (!drive.dirs.count(Parent(path)))
            return Failure(kFileSystemError);
        drive.dirs.insert(path);
        return Success();
    }
    case fsservice::kRemoveDirectory: {
        const std::string path = Normal(TextAt(request, at));
        if (path.empty() || !drive.dirs.count(path))
            return Failure(kDoesNotExist);
        // A directory must be empty to be removed. Looking at direct children is enough, because
        // anything deeper lies inside a child directory.
        for (const auto& d : drive.dirs)
            if (Parent(d) == path && d != path)
                return Failure(kFileSystemError);
        for (const auto& f : drive.files)
            if (Parent(f.first) == path)
                return Failure(kFileSystemError);
        drive.dirs.erase(path);
        return Success();
    }
    case fsservice::kRename: {
        const std::string from = Normal(TextAt(request, at));
        const std::string name = TextAt(request, at);
        const std::string parent = Parent(from);
        // The new name replaces the last part alone, so "a/b" renamed to "c" becomes "a/c". A name
        // with a slash is refused below, so a rename cannot move an entry to another directory.
        const std::string to = parent.empty() ? name : parent + "/" + name;
        if (name.empty() || name.find('/') != std::string::npos)
            return Failure(kInvalidArgument);
        if (drive.files.count(to) || drive.dirs.count(to))
            return Failure(kAlreadyExists);
        if (auto it = drive.files.find(from); it != drive.files.end()) {
            // Adding a key to a std::map leaves iterators valid, so `it` still refers to the old
            // entry while its contents are moved.
            drive.files[to] = std::move(it->second);
            drive.files.erase(from);
            return Success();
        }
        if (!drive.dirs.count(from) || from.empty())
            return Failure(kDoesNotExist);
        // A directory takes everything under it along.
        std::set<std::string> dirs;
        // Keys of a set cannot be changed in place, so a new set is built. Renaming "a/b" to "a/c"
        // turns "a/b/x" into "a/c/x"; the slash in the compared prefix keeps a sibling such as
        // "a/bc" out of it.
        for (const auto& d : drive.dirs)
            dirs.insert(d == from || d.rfind(from + "/", 0) == 0 ? to + d.substr(from.size()) : d);
        drive.dirs = std::move(dirs);
        std::map<std::string, Bytes> files;
        for (auto& f : drive.files)
            files[f.first.rfind(from + "/", 0) == 0 ? to + f.first.substr(from.size()) : f.first] =
                std::move(f.second);
        drive.files = std::move(files);
        return Success();
    }
    case fsservice::kFindFirst: {
        const std::string pattern = Normal(TextAt(request, at));
        Find find;
        if (LastPart(pattern) == "*.*") {
            const std::string dir = Parent(pattern);
            if (drive.dirs.count(dir)) {
                for (const auto& d : drive.dirs)
                    if (!d.empty() && Parent(d) == dir)
                        find.names.push_back(d);
                for (const auto& f : drive.files)
                    if (Parent(f.first) == dir)
                        find.names.push_back(f.first);
            }
        } else if (!pattern.empty() && (drive.dirs.count(pattern) || drive.files.count(pattern))) {
            find.names.push_back(pattern);
        }
        // The single zero byte reads as an empty name. No handle is given out in this case, so the
        // client has nothing to close.
        if (find.names.empty())
            return Success({0});
        // Searches and open files draw from one counter, so a number given to one kind is not also
        // given to the other. The names left in `find` are a snapshot; entries added later do not
        // appear in this search.
        const uint32_t handle = drive.nextHandle++;
        const std::string first = find.names.front();
        find.names.pop_front();
        drive.finds[handle] = std::move(find);
        return Entry(drive, first, handle);
    }
    case fsservice::kFindNext: {
        if (request.size() != 7)
            return Failure(kInvalidArgument);
        const auto it = drive.finds.find(GetLong(request, 3));
        if (it == drive.finds.end())
            return Failure(kInvalidHandle);
        Find& find = it->second;
        // The end of the list is a success with an empty name, not an error, and the handle stays
        // open until kFindClose.
        if (find.names.empty())
            return Success({0});
        const std::string path = find.names.front();
        find.names.pop_front();
        return Entry(drive, path, it->first);
    }
    case fsservice::kFindClose:
        if (request.size() != 7)
            return Failure(kInvalidArgument);
        return drive.finds.erase(GetLong(request, 3)) ? Success() : Failure(kInvalidHandle);
    case fsservice::kFormat:
        // The root, the empty string, has to remain: without it the parent checks would refuse any
        // new file or directory. Searches and open files are dropped too, so handles from before
        // the format become invalid.
        drive.dirs = {""};
        drive.files.clear();
        drive.finds.clear();
        drive.open.clear();
        return Success();
    default:
        return Failure(kInvalidService);
    }
}

Bytes MerrixDriveSim::FileService(Drive& drive, const Bytes& request) {
    using namespace merrixsim;
    size_t at = 3;
    switch (request[1]) {
    case fileservice::kOpen: {
        const std::string path = Normal(TextAt(request, at));
        const std::string mode = TextAt(request, at);
        if (mode != "r" && mode != "w")
            return Failure(kInvalidArgument);
        if (path.empty() || drive.dirs.count(path))
            return Failure(kFileSystemError);
        if (mode == "r" && !drive.files.count(path))
            return Failure(kDoesNotExist);
        // Opening for writing creates the file or empties it at once, before the first chunk
        // arrives, so a broken-off upload leaves a shorter file and not the old contents. The
        // directory must exist.
        if (mode == "w") {
            if (!drive.dirs.count(Parent(path)))
                return Failure(kDoesNotExist);
            drive.files[path].clear();
        }
        const uint32_t handle = drive.nextHandle++;
        // The mode is kept with the handle: a read through a handle opened for writing is refused
        // as an invalid handle, and so is the reverse.
        drive.open[handle] = OpenFile{path, mode == "w", 0};
        Bytes result;
        PutLong(result, handle);
        return Success(result);
    }
    case fileservice::kClose:
        if (request.size() != 7)
            return Failure(kInvalidArgument);
        return drive.open.erase(GetLong(request, 3)) ? Success() : Failure(kInvalidHandle);
    case fileservice::kRead: {
        if (request.size() != 8)
            return Failure(kInvalidArgument);
        const auto it = drive.open.find(GetLong(request, 3));
        if (it == drive.open.end() || it->second.write)
            return Failure(kInvalidHandle);
        const Bytes& file = drive.files[it->second.path];
        // The smallest of the wanted count, the chunk limit and the rest of the file. With a
        // 10-byte file and reads of 8, and a kChunk of at least 8, the counts are 8, 2 and then 0,
        // which tells the client that the end is reached.
        const size_t count = std::min({size_t{request[7]}, kChunk, file.size() - it->second.at});
        Bytes result{static_cast<uint8_t>(count)};
        result.insert(result.end(), file.begin() + static_cast<std::ptrdiff_t>(it->second.at),
                      file.begin() + static_cast<std::ptrdiff_t>(it->second.at + count));
        it->second.at += count;
        return Success(result);
    }
    case fileservice::kWrite: {
        // The count byte must match the bytes that follow the eight-byte head. The size test comes
        // first, so that request[7] exists and the subtraction cannot wrap.
        if (request.size() < 8 || request[7] != request.size() - 8 || request[7] > kChunk)
            return Failure(kInvalidArgument);
        const auto it = drive.open.find(GetLong(request, 3));
        if (it == drive.open.end() || !it->second.write)
            return Failure(kInvalidHandle);
        // With a capacity of 100 and 90 bytes in use, a chunk of 10 fits and one of 11 is refused.
        // A refusal leaves the file as it was and the handle open.
        if (Used(drive) + request[7] > drive.capacity)
            return Failure(kFileSystemError);
        Bytes& file = drive.files[it->second.path];
        // Chunks are appended in order of arrival, with no position in the request, so a chunk
        // that a client sends twice ends up in the file twice.
        file.insert(file.end(), request.begin() + 8, request.end());
        return Success();
    }
    default:
        return Failure(kInvalidService);
    }
}

} // namespace wiresim

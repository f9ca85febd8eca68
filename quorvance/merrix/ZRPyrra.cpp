/*
 * Holds the object tree of one drive together with its drive-level values and commands, and ties
 * both to a live drive or to a stored project. The constructor makes the child objects, and Init
 * hands them to the children list, builds values and commands from the constant tables and gives
 * the children their names and classes. Attaching then follows one of two routes: on line the
 * children get fixed instances, off line they follow the stored links. The "Device Net" child
 * stands apart, being made or removed at run time. A change of the service info version comes back
 * through OnUpdate and decides whether the drive type can be seen and written.
 */
#include "quorvance/merrix/ZRPyrra.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRProgress.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/model/ZRValStringLength.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixAnaInBank.h"
#include "quorvance/merrix/MerrixAnaOutBank.h"
#include "quorvance/merrix/MerrixArchiveFolder.h"
#include "quorvance/merrix/MerrixAxis.h"
#include "quorvance/merrix/MerrixBlock.h"
#include "quorvance/merrix/MerrixDrive.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRDeviceNetMerrix.h"
#include "quorvance/merrix/ZRDigInBankMerrix.h"
#include "quorvance/merrix/ZRDigOutBankMerrix.h"
#include "quorvance/merrix/ZREncodersMerrix.h"
#include "quorvance/merrix/ZRFaultsMerrix.h"
#include "quorvance/merrix/ZRMotion.h"
#include "quorvance/merrix/ZRMotorMerrix.h"
#include "quorvance/merrix/ZRPyrraDevice.h"
#include "quorvance/merrix/ZRResetPeaksMerrix.h"
#include "quorvance/merrix/ZRScopeMerrix.h"
#include "quorvance/merrix/ZRSequencerFrame.h"
#include "quorvance/merrix/ZRServiceInfoMerrix.h"
#include "quorvance/merrix/programming/ZRProgramsFolder.h"
#include "quorvance/merrix/programming/ZRVariable.h"
#include "quorvance/merrix/programming/ZRVariablesList.h"
#include "quorvance/online/ZROnLineStorage.h"
#include "quorvance/shell/ZRMonitor.h"
#include "quorvance/shell/ZRTimeFormat.h"

#include <utility>

using namespace merrix;
using platform::core::Format;

namespace {

// The version the drive object gives itself, in the constructor and again in Init. The first
// versions given to the rows below, 3 to 7, all lie under it.
constexpr uint32_t kPyrraRevision = 8;
constexpr uint32_t kFaultBitsVersion = 3;
constexpr uint32_t kMoreFaultBitsVersion = 7;
constexpr uint32_t kOutputStateVersion = 5;
constexpr uint32_t kAsaVersion = 4;
constexpr int32_t kFixedInstance = 1;
// Marks a child that is attached without an instance of its own. It differs from 0, which
// AttachDBChildren takes as "not stored yet".
constexpr int32_t kNoInstance = -1;
constexpr const char* kDeviceNetConfig = "DNetConfigData";
// HasDeviceNetConfig asks for exactly this size, so a variable of the right name but another
// length does not count as the configuration.
constexpr int32_t kDeviceNetConfigSize = 10;
constexpr const char* kDriveTypeName = "Drive Type";
constexpr const char* kDriveAddressName = "Drive Address";
constexpr const char* kServiceInfoVersionName = "Service Info Version";
constexpr const char* kServiceClockName = "Service Clock";

constexpr AttrOption kPyrraStates[] = {
    {0, "Idle"}, {1, "Running"}, {2, "Erasing"}, {3, "Programming"}, {4, "FlashFault"},
};

// The first number is the fault number itself, not the place in the list, and the numbers have
// gaps: the third entry is fault 5. A new fault needs its own number here and, to show as a flag,
// a PyrraFlag row as well.
constexpr AttrOption kFaults[] = {
    {0, "None"},
    {4, "4:Motor Over Temp"},
    {5, "5:IPM"},
    {9, "9:Bus Undervoltage"},
    {10, "10:Bus Overvoltage"},
    {11, "11:Illegal Hall State"},
    {17, "17:User Current"},
    {18, "18:Overspeed"},
    {19, "19:Following Error"},
    {20, "20:Motor Encoder State"},
    {21, "21:Aux Encoder State"},
    {22, "22:Motor Filter"},
    {23, "23:IPM Filter"},
    {24, "24:Velocity Error"},
    {26, "26:User Velocity"},
    {29, "29:Excessive Output Frequency"},
    {34, "34:Ground Short Circuit"},
    {35, "35:Soft-Starting Fault"},
    {36, "36:Power Module Overtemperature"},
    {37, "37:AC Input Phase Loss"},
    {39, "39:Self Sensing Startup Failed"},
    {58, "58:Excessive CPU Load"},
};

// Six models of the first series, then five of the second.
constexpr AttrOption kDriveTypes[] = {
    {0, "Invalid"},      {1, "MX-1 1.5A 120V"}, {2, "MX-1 3A 120V"},   {3, "MX-1 6A 120V"},
    {4, "MX-1 3A 240V"}, {5, "MX-1 6A 240V"},   {6, "MX-1 10A 240V"},  {7, "MX-2 3A 240V"},
    {8, "MX-2 6A 240V"}, {9, "MX-2 10A 240V"},  {10, "MX-2 15A 480V"}, {11, "MX-2 25A 480V"},
};
// Selects "MX-1 3A 120V". Place and value agree in kDriveTypes, as its values run from 0 without a
// gap; keep it so when adding models.
constexpr int kInitialDriveType = 2;

constexpr AttrOption kIoTypes[] = {{0, "Sourcing"}, {1, "Sinking"}};

// A fault flag: one bit of a 32-bit word.
constexpr AttrRow PyrraFlag(const char* name, int32_t id, int bit, uint32_t firstVersion) {
    // Many flags share one id and differ only in the bit, so the bit must lie within 0 to 31.
    // Flags are read-only and belong to the status list.
    AttrRow row{name, AttrKind::Bool, id, AttrList::Status};
    row.firstVersion = firstVersion;
    row.flags = kReadOnly;
    row.bit = bit;
    return row;
}

// Values are read-only unless the caller passes other flags: "Digital Output State" passes 0 to be
// writable. To give flags or units, the first version before them must be written out too, which
// is why the current rows pass a plain 0.
constexpr AttrRow PyrraValue(const char* name, AttrKind kind, int32_t id, AttrList list,
                             uint32_t firstVersion = 0, unsigned flags = kReadOnly,
                             const char* units = nullptr) {
    AttrRow row{name, kind, id, list};
    row.firstVersion = firstVersion;
    row.flags = flags;
    row.units = units;
    return row;
}

// Takes no first version, so a choice row keeps the default of AttrRow. The options are held as a
// span, not copied, so they must outlive the row; the tables above are constants of the file and
// do.
constexpr AttrRow PyrraChoice(const char* name, int32_t id, AttrList list,
                              std::span<const AttrOption> options, unsigned flags, int initial = 0) {
    AttrRow row{name, AttrKind::Selection, id, list};
    row.options = options;
    row.flags = flags;
    row.initial = initial;
    row.units = "";
    return row;
}

// Names serve as keys for Find, so a renamed row must be renamed in Init too. In the first fault
// word fault n sits in bit n - 1, as fault 18 in bit 17; in the second it sits in bit n - 33, as
// fault 34 in bit 1 and fault 58 in bit 25. The names "I", "B" and "A" occur twice, and Find gives
// the first of each.
constexpr AttrRow kPyrraRows[] = {
    PyrraChoice("State", drive::kState, AttrList::None, kPyrraStates, kReadOnly),
    PyrraChoice("Fault", drive::kFault, AttrList::None, kFaults, kReadOnly),
    PyrraValue("Firmware Version", AttrKind::Long, drive::kFirmwareVersion, AttrList::None),
    PyrraValue("Boot Firmware Version", AttrKind::Long, drive::kBootFirmwareVersion, AttrList::None),
    PyrraValue("FPGA Version", AttrKind::Long, drive::kFpgaVersion, AttrList::None),
    PyrraValue("Rated Current", AttrKind::Float, drive::kRatedCurrent, AttrList::None, 0, kReadOnly, "Amps"),
    PyrraValue("Peak Current", AttrKind::Float, drive::kPeakCurrent, AttrList::None, 0, kReadOnly, "Amps"),
    PyrraChoice(kDriveTypeName, drive::kDriveTypeSelection, AttrList::Other, kDriveTypes, 0,
                kInitialDriveType),
    PyrraChoice("Digital I/O Type", drive::kDigitalIoType, AttrList::Property, kIoTypes, 0),
    PyrraValue("Digital Output State", AttrKind::Long, drive::kDigitalOutputState, AttrList::Property,
               kOutputStateVersion, 0),
    PyrraFlag("4:Motor Overtemp", drive::kFaultBits, 3, kFaultBitsVersion),
    PyrraFlag("5:IPM Fault", drive::kFaultBits, 4, kFaultBitsVersion),
    PyrraFlag("9:Bus Undervoltage", drive::kFaultBits, 8, kFaultBitsVersion),
    PyrraFlag("10:Bus Overvoltage", drive::kFaultBits, 9, kFaultBitsVersion),
    PyrraFlag("11:Illegal Hall State", drive::kFaultBits, 10, kFaultBitsVersion),
    PyrraFlag("17:User Current", drive::kFaultBits, 16, kFaultBitsVersion),
    PyrraFlag("18:Overspeed", drive::kFaultBits, 17, kFaultBitsVersion),
    PyrraFlag("19:Following Error", drive::kFaultBits, 18, kFaultBitsVersion),
    PyrraFlag("20:Motor Encoder State", drive::kFaultBits, 19, kFaultBitsVersion),
    PyrraFlag("21:Auxiliary Encoder State", drive::kFaultBits, 20, kFaultBitsVersion),
    PyrraFlag("22:Motor Filter", drive::kFaultBits, 21, kFaultBitsVersion),
    PyrraFlag("23:Thermal Protect Filter", drive::kFaultBits, 22, kFaultBitsVersion),
    PyrraFlag("24:Velocity Error", drive::kFaultBits, 23, kFaultBitsVersion),
    PyrraFlag("26:User Velocity", drive::kFaultBits, 25, kFaultBitsVersion),
    PyrraFlag("29:Excessive Output Frequency", drive::kFaultBits, 28, kFaultBitsVersion),
    PyrraFlag("34:Ground Short Circuit", drive::kMoreFaultBits, 1, kMoreFaultBitsVersion),
    PyrraFlag("35:Soft-Starting Fault", drive::kMoreFaultBits, 2, kMoreFaultBitsVersion),
    PyrraFlag("36:Power Module Overtemperature", drive::kMoreFaultBits, 3, kMoreFaultBitsVersion),
    PyrraFlag("37:AC Input Phase Loss", drive::kMoreFaultBits, 4, kMoreFaultBitsVersion),
    PyrraFlag("39:Self Sensing Startup Error", drive::kMoreFaultBits, 6, kMoreFaultBitsVersion),
    PyrraFlag("58:Excessive CPU Load", drive::kMoreFaultBits, 25, kMoreFaultBitsVersion),
    PyrraValue("Fault Count", AttrKind::Long, drive::kFaultCount, AttrList::Status, kFaultBitsVersion),
    // The encoder signals: motor encoder index, B, A and halls, then the master encoder's.
    PyrraFlag("I", drive::kEncoderSignals, 16, kOutputStateVersion),
    PyrraFlag("B", drive::kEncoderSignals, 17, kOutputStateVersion),
    PyrraFlag("A", drive::kEncoderSignals, 18, kOutputStateVersion),
    PyrraFlag("S3", drive::kEncoderSignals, 19, kOutputStateVersion),
    PyrraFlag("S2", drive::kEncoderSignals, 20, kOutputStateVersion),
    PyrraFlag("S1", drive::kEncoderSignals, 21, kOutputStateVersion),
    PyrraFlag("I", drive::kEncoderSignals, 22, kOutputStateVersion),
    PyrraFlag("B", drive::kEncoderSignals, 23, kOutputStateVersion),
    PyrraFlag("A", drive::kEncoderSignals, 24, kOutputStateVersion),
    PyrraValue(kServiceInfoVersionName, AttrKind::Long, drive::kServiceInfoVersion, AttrList::Status,
               kFaultBitsVersion),
    PyrraValue("Date Code", AttrKind::Long, drive::kDateCode, AttrList::Status, kFaultBitsVersion),
    PyrraValue("Create Version", AttrKind::Long, drive::kCreateVersion, AttrList::Status, kFaultBitsVersion),
    PyrraValue("Assembly Rev", AttrKind::String, drive::kAssemblyRev, AttrList::Status, kFaultBitsVersion),
    PyrraValue("PICS Number", AttrKind::String, drive::kPicsNumber, AttrList::Status, kFaultBitsVersion),
    PyrraValue("Drive Model", AttrKind::String, drive::kDriveModel, AttrList::Status, kFaultBitsVersion),
    PyrraValue(kServiceClockName, AttrKind::Long, drive::kServiceClock, AttrList::Status, kFaultBitsVersion),
    PyrraValue("ASA Vendor ID", AttrKind::Long, drive::kAsaVendorId, AttrList::Status, kAsaVersion),
    PyrraValue("ASA Serial Number", AttrKind::Ulong, drive::kAsaSerialNumber, AttrList::Status, kAsaVersion,
               kReadOnly, "(hex)"),
    PyrraValue(kDriveAddressName, AttrKind::Long, attr::kNone, AttrList::None),
};

// Applied in Init to the string rows: "Assembly Rev", "PICS Number" and "Drive Model".
constexpr int kMaxTextLength = 32;

// The five commands an on-line drive enables, then the two it only lists.
constexpr CommandRow kPyrraCommandRows[] = {
    {drive::svc::kSavePowerUpValues, 0, false},
    {drive::svc::kClearFaults, 0, false},
    {drive::svc::kFactoryReset, 0, false},
    {drive::svc::kReset, 0, false},
    {drive::svc::kFaultLogEntry, 0, false},
    {drive::svc::kReservedB, kFaultBitsVersion, false},
    {drive::svc::kReservedA, kFaultBitsVersion, false},
};
// EnableCommands goes by position, so the commands to be switched must stay the first ones in
// kPyrraCommandRows, and this count must change along with them.
constexpr size_t kOnLineCommands = 5;

// The plain pointer is taken before the object moves into the list. It stays valid afterwards,
// since only the ownership moves, first to the list and in Init on to the children.
template <class T> T* PyrraMake(std::vector<std::unique_ptr<ZRObject>>& made) {
    auto object = std::make_unique<T>();
    T* raw = object.get();
    made.push_back(std::move(object));
    return raw;
}

// No device counts as off line, so callers may pass the result of GetDevice unchecked.
bool PyrraIsOnLine(ZRDevice* device) {
    return device && !device->IsOffLine();
}

// Compares before writing, so that setting a name the object already has causes no write and no
// change notice.
void SetNameIfOther(ZRObject* object, const char* name) {
    if (object->GetName().GetValue() != name)
        object->GetName().SetValue(name);
}

// A little-endian 32-bit value of a reply.
uint32_t PyrraLongAt(const std::vector<uint8_t>& bytes, size_t at) {
    // The caller must make sure that four bytes follow from the given place; GetFaultLog checks
    // for 8 bytes before its two reads. Each byte is widened to unsigned before its shift, as a
    // top byte of 0x80 or more would not fit a signed int. Bytes 8D 0E 00 00 give 0x0E8D, which is
    // 3725.
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

} // namespace

// Makes the children but does not yet put them into the tree; m_Made owns them until Init. If Init
// is never called, they are freed with m_Made.
ZRPyrra::ZRPyrra() {
    SetClass(kDriveType);
    SetVersion(kPyrraRevision);
    m_pMotion = PyrraMake<ZRMotion>(m_Made);
    m_pAxis = PyrraMake<MerrixAxis>(m_Made);
    m_pPrograms = PyrraMake<ZRProgramsFolder>(m_Made);
    m_pEncoders = PyrraMake<ZREncodersMerrix>(m_Made);
    m_pDigIns = PyrraMake<ZRDigInBankMerrix>(m_Made);
    m_pDigOuts = PyrraMake<ZRDigOutBankMerrix>(m_Made);
    m_pAnaIns = PyrraMake<MerrixAnaInBank>(m_Made);
    m_pAnaOuts = PyrraMake<MerrixAnaOutBank>(m_Made);
    m_pArchive = PyrraMake<MerrixArchiveFolder>(m_Made);
    m_pFiles = PyrraMake<ZRFolder>(m_Made);
    m_pDrivers = PyrraMake<ZRProgramsFolder>(m_Made);
    m_pVariables = PyrraMake<ZRVariablesList>(m_Made);
    m_pMotor = PyrraMake<ZRMotorMerrix>(m_Made);
    m_pScope = PyrraMake<ZRScopeMerrix>(m_Made);
    m_pFaults = PyrraMake<ZRFaultsMerrix>(m_Made);
    m_pServiceInfo = PyrraMake<ZRServiceInfoMerrix>(m_Made);
    for (ZRSequencerFrame*& frame : m_Frames)
        frame = PyrraMake<ZRSequencerFrame>(m_Made);
    m_pMonitor = PyrraMake<ZRMonitor>(m_Made);
    m_pDriveSettings = PyrraMake<MerrixDrive>(m_Made);
    // Not a child of the tree: the drive owns it through its own pointer, and Init lends it to the
    // monitor.
    m_pResetPeaks = std::make_unique<ZRResetPeaksMerrix>();
    m_pResetPeaks->SetDrive(this);
}

// Runs while m_Attributes still lives, as members are destroyed only after this body. Leaving the
// observer list here keeps the end of the attribute from being reported to a drive that is itself
// half gone.
ZRPyrra::~ZRPyrra() {
    if (m_bObservingServiceInfo && m_pServiceInfoVersion)
        m_pServiceInfoVersion->RemoveObserver(this);
    m_bObservingServiceInfo = false;
}

void ZRPyrra::Init() {
    ZRFolder::Init();
    // Set once more after the base Init, so that the drive's own class and version hold whatever
    // the base has done.
    SetClass(kDriveType);
    SetVersion(kPyrraRevision);
    m_Commands = DefineCommands(*this, kPyrraCommandRows);
    // The attributes must exist before the look-ups below. Each pointer found is null when no row
    // has that name or the row is of another kind, which is why later code tests these pointers
    // before use.
    m_Attributes = DefineRows(*this, kPyrraRows);
    for (auto& a : m_Attributes)
        if (auto* text = dynamic_cast<ZRStringAttribute*>(a.get()))
            text->SetLengthValidation(std::make_unique<ZRValStringLength>(kMaxTextLength, 0));
    m_pDriveType = dynamic_cast<ZRIndexSelection*>(Find(kDriveTypeName));
    m_pDriveAddress = dynamic_cast<ZRLongAttribute*>(Find(kDriveAddressName));
    m_pServiceInfoVersion = dynamic_cast<ZRLongAttribute*>(Find(kServiceInfoVersionName));
    if (auto* clock = dynamic_cast<ZRLongAttribute*>(Find(kServiceClockName)))
        clock->SetFormat(std::make_unique<ZRTimeFormat>(1));
    if (auto* serial = dynamic_cast<ZRUlongAttribute*>(Find("ASA Serial Number")))
        serial->SetHex(true);
    // The flag keeps a further call from registering the drive twice, and tells the destructor
    // whether there is anything to take back.
    if (!m_bObservingServiceInfo && m_pServiceInfoVersion) {
        m_pServiceInfoVersion->AddObserver(this);
        m_bObservingServiceInfo = true;
    }

    // The tree order.
    ZRObject* const order[] = {m_pMotion,      m_pAxis,         m_pPrograms, m_pEncoders, m_pDigIns,
                               m_pDigOuts,     m_pAnaIns,       m_pAnaOuts,  m_pArchive,  m_pFiles,
                               m_pDrivers,     m_pVariables,    m_pMotor,    m_pScope,    m_pFaults,
                               m_pServiceInfo, m_Frames[0],     m_Frames[1], m_Frames[2], m_Frames[3],
                               m_pMonitor,     m_pDriveSettings};
    // Moves each child from m_Made into the children list, in the tree's order rather than the
    // order of making. Matching by pointer works because an entry already moved out is null and no
    // longer equals any child.
    for (ZRObject* child : order) {
        for (auto& made : m_Made) {
            if (made.get() == child) {
                AddChild(std::move(made), false);
                break;
            }
        }
    }
    // By now only empty entries are left. A child made in the constructor but forgotten in the
    // order list would be destroyed here, leaving its member pointer dangling, so a new child must
    // be added in both places.
    m_Made.clear();
    // A second loop, so that the whole tree is in place before the first child starts its Init.
    for (ZRObject* child : order)
        child->Init();
    for (int i = 0; i < kFrameCount; ++i)
        NameFrame(m_Frames[static_cast<size_t>(i)], i + 1);
    NameChildren();
    // These three are made from general folder types, two of them sharing theirs with other
    // members: "Drivers" is the same C++ type as "Programs". The class number is what tells them
    // apart in MemberOf, and it is set after their own Init so that Init cannot replace it.
    m_pArchive->SetClass(kProjectsFolderType);
    m_pFiles->SetClass(kFilesFolderType);
    m_pDrivers->SetClass(kDriversFolderType);
    m_pMonitor->SetResetPeaks(m_pResetPeaks.get());
}

// Called from Init and again after attaching on line, since attaching may have brought other
// names.
void ZRPyrra::NameChildren() {
    const std::pair<ZRObject*, const char*> names[] = {
        {m_pMotion, "Motion"},
        {m_pMotor, "Motor"},
        {m_pAxis, "Tuning"},
        {m_pDigIns, "Digital Inputs"},
        {m_pDigOuts, "Digital Outputs"},
        {m_pAnaIns, "Analog Inputs"},
        {m_pAnaOuts, "Analog Outputs"},
        {m_pEncoders, "Encoders"},
        {m_pPrograms, "Programs"},
        {m_pArchive, "Archives"},
        {m_pFiles, "Files"},
        {m_pDrivers, "Drivers"},
        {m_pVariables, "Global Variables"},
        {m_pScope, "Oscilloscope"},
    };
    // A name the drive holds already is not written again.
    for (const auto& [child, name] : names)
        SetNameIfOther(child, name);
}

// The position counts from 1, unlike the index into m_Frames: the frame at index 0 gets "Frame 1
// Load" and "Frame 1 Peak Load".
void ZRPyrra::NameFrame(ZRSequencerFrame* frame, int position) {
    frame->GetLoad().SetName(Format("Frame %d Load", position));
    frame->GetPeakLoad().SetName(Format("Frame %d Peak Load", position));
}

// The index counts from 0. It is tested while still signed, because -1 cast to size_t would become
// a huge index.
ZRSequencerFrame* ZRPyrra::GetFrame(int index) const {
    return index >= 0 && index < kFrameCount ? m_Frames[static_cast<size_t>(index)] : nullptr;
}

// Searches the drive-level values in row order and returns the first match, or null; before Init
// the list is empty and nothing is found. Values of the children are not searched.
ZRAttribute* ZRPyrra::Find(const std::string& name) const {
    for (const auto& a : m_Attributes)
        if (a->GetName() == name)
            return a.get();
    return nullptr;
}

// Gives null before Init has made the commands, so callers must test the result, as GetFaultLog
// does.
ZRCommand* ZRPyrra::FindCommand(int32_t service) const {
    for (const auto& c : m_Commands)
        if (c->GetService() == service)
            return c.get();
    return nullptr;
}

ZRCommand* ZRPyrra::GetSavePowerUpValuesCommand() const {
    return FindCommand(drive::svc::kSavePowerUpValues);
}

ZRCommand* ZRPyrra::GetClearFaultsCommand() const {
    return FindCommand(drive::svc::kClearFaults);
}

ZRCommand* ZRPyrra::GetResetCommand() const {
    return FindCommand(drive::svc::kReset);
}

ZRCommand* ZRPyrra::GetFactoryResetCommand() const {
    return FindCommand(drive::svc::kFactoryReset);
}

ZRCommand* ZRPyrra::GetFaultLogCommand() const {
    return FindCommand(drive::svc::kFaultLogEntry);
}

// Touches only the first five commands; the two reserved ones keep the state their rows gave them.
// The second limit makes the call harmless before Init, when there are no commands yet.
void ZRPyrra::EnableCommands() {
    const bool onLine = PyrraIsOnLine(GetDevice());
    for (size_t i = 0; i < kOnLineCommands && i < m_Commands.size(); ++i)
        m_Commands[i]->SetEnabled(onLine);
}

// A version of 0 is taken as service data not yet written: the drive type is then shown and can be
// set. With any other version it is hidden and locked.
void ZRPyrra::ShowDriveType() {
    if (!m_pDriveType || !m_pServiceInfoVersion)
        return;
    const bool unprogrammed = m_pServiceInfoVersion->GetValue() == 0;
    m_pDriveType->SetWritable(unprogrammed);
    m_pDriveType->SetHidden(!unprogrammed);
}

void ZRPyrra::Create(ZRDevice* device) {
    ZRFolder::Create(device);
    EnableCommands();
}

// The commands are switched after the base call, because EnableCommands asks GetDevice for the
// state and not the device passed in.
void ZRPyrra::Attach(ZRDevice* device, int32_t instance) {
    ZRFolder::Attach(device, instance);
    EnableCommands();
    if (PyrraIsOnLine(device)) {
        if (GetName().GetValue().empty())
            GetName().SetValue("Drive");
        // The node number comes from the on-line storage, so with any other kind of storage the
        // address keeps its value.
        if (auto* storage = dynamic_cast<ZROnLineStorage*>(device->GetStorage()); storage && m_pDriveAddress)
            m_pDriveAddress->SetValue(storage->GetNode());
    } else {
        // Off line neither the drive type nor the node address is shown.
        if (m_pDriveType)
            m_pDriveType->SetHidden(true);
        if (m_pDriveAddress)
            m_pDriveAddress->SetHidden(true);
    }
    // Comes last, because a changed value leads through OnUpdate to ShowDriveType, which sets the
    // drive type's visibility anew.
    if (m_pServiceInfoVersion)
        m_pServiceInfoVersion->Refresh(false);
}

// Notices of the service info version are dealt with here entirely and do not reach the base
// class.
void ZRPyrra::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    const int reason = ReasonOf(message);
    if (m_pServiceInfoVersion && subject == m_pServiceInfoVersion) {
        // When the attribute is being destroyed, only the flag is cleared. It then keeps the
        // destructor from calling RemoveObserver on an object that has gone.
        if (reason == ZRUpdate::ValueChanged)
            ShowDriveType();
        else if (reason == ZRUpdate::Destroying)
            m_bObservingServiceInfo = false;
        return;
    }
    // On line the drive's name is no directory: its folders lie at the root of the drive.
    if (subject == &GetName() && reason == ZRUpdate::ValueChanged && PyrraIsOnLine(GetDevice()))
        return;
    ZRFolder::OnUpdate(subject, message);
}

void ZRPyrra::AttachOnLineChildren() {
    ZRDevice* device = GetDevice();
    // The directories first: a variable that finds no description file writes an empty one into
    // "Arrays", which a drive that lost its directories would refuse for every variable.
    MakeDirectories();
    ZRObject* const fixed[] = {m_pMotion, m_pMotor,   m_pAxis,     m_pDigIns,   m_pDigOuts,
                               m_pAnaIns, m_pAnaOuts, m_pEncoders, m_pPrograms, m_pArchive,
                               m_pFiles,  m_pDrivers, m_pVariables};
    for (ZRObject* child : fixed) {
        // Only the motor and the axis in this list are objects of the drive with a fixed instance,
        // 1; the folders, banks and variables have none.
        const bool driveObject = child == m_pMotor || child == m_pAxis;
        child->Attach(device, driveObject ? kFixedInstance : kNoInstance);
    }
    // Must follow the attaching of the variables, since the test looks for the configuration array
    // among them.
    if (HasDeviceNetConfig())
        CreateDeviceNet();
    m_pScope->Attach(device, kFixedInstance);
    m_pFaults->Attach(device, kNoInstance);
    m_pServiceInfo->Attach(device, kNoInstance);
    // Instances in the drive count from 1, so the frame at index 0 is attached to instance 1 and
    // the last one to instance 4.
    for (int i = 0; i < kFrameCount; ++i)
        m_Frames[static_cast<size_t>(i)]->Attach(device, i + 1);
    // Frames and children are named again after attaching, in case it replaced the names given by
    // Init.
    for (int i = 0; i < kFrameCount; ++i)
        NameFrame(m_Frames[static_cast<size_t>(i)], i + 1);
    NameChildren();
    // Other kinds of device are passed over; only a ZRPyrraDevice is told which axis it has.
    if (auto* pyrraDevice = dynamic_cast<ZRPyrraDevice*>(device))
        pyrraDevice->SetAxis(m_pAxis);
    m_pMonitor->Attach(device, kNoInstance);
    m_pDriveSettings->Attach(device, kFixedInstance);
}

// Does nothing without a device or storage. An existing directory is left as it is, so it can run
// at each attach.
void ZRPyrra::MakeDirectories() {
    ZRStorage* storage = GetDevice() ? GetDevice()->GetStorage() : nullptr;
    if (!storage)
        return;
    // Each text must hold exactly two %s, the path first and then the error, as one Format call
    // below serves them all.
    const std::pair<ZRObject*, const char*> dirs[] = {
        {m_pPrograms, "Error creating the program directory %s in the drive.\n%s"},
        {m_pArchive, "Error creating the archive directory %s in the drive.\n%s"},
        {m_pFiles, "Error creating the Files directory %s in the drive.\n%s"},
        {m_pDrivers, "Error creating the Drivers directory %s in the drive.\n%s"},
        {m_pVariables, "Error creating the Arrays directory %s in the drive.\n%s"},
    };
    for (const auto& [folder, message] : dirs) {
        const std::string path = folder->GetPath();
        // The try block lies inside the loop: a failure with one directory is shown to the user
        // and the remaining ones are still tried. Only ZRError is caught; anything else leaves the
        // method and stops the attaching.
        try {
            if (!storage->DirExists(path))
                storage->AddDir(path);
        } catch (const ZRError& error) {
            platform::core::MessageBox(Format(message, path.c_str(), error.GetMessage().c_str()));
        }
    }
}

// Walks the stored links and attaches the member that fits each type. A type that MemberOf does
// not know is passed over without an error.
void ZRPyrra::AttachDBChildren() {
    ZRDevice* device = GetDevice();
    int frames = 0;
    AttachStoredChildren(
        *this,
        [&](int32_t type, int32_t instance, size_t) {
            ZRObject* child = nullptr;
            if (type == kSequencerFrameType) {
                // Only four frames: a fifth link is passed over.
                if (frames >= kFrameCount)
                    return;
                // Frames are filled in the order of their links, not by instance number. The count
                // is raised before naming, so the first link found takes index 0 and the name
                // "Frame 1 Load", whatever its instance.
                ZRSequencerFrame* frame = m_Frames[static_cast<size_t>(frames)];
                ++frames;
                frame->Attach(device, instance);
                NameFrame(frame, frames);
                return;
            }
            // Its link is not followed: the "Device Net" child is built below from the variables,
            // which are attached by then.
            if (type == kDeviceNetType)
                return;
            child = MemberOf(type);
            if (child)
                child->Attach(device, instance);
        },
        "Corrupted data file. Data may have been lost.");
    if (HasDeviceNetConfig())
        CreateDeviceNet();
    // Runs after all links have been walked: when the monitor or the drive settings still have
    // instance 0, no stored object belongs to them yet, and StoreChild is called for them.
    for (ZRObject* child : {static_cast<ZRObject*>(m_pMonitor), static_cast<ZRObject*>(m_pDriveSettings)})
        if (child->GetInstance() == 0)
            StoreChild(child);
}

// Serves attaching from storage, GetChild and Copy alike, so a new kind of child needs a case here
// to take part in all three. Frames and "Device Net" are missing on purpose for their callers: a
// type alone does not say which frame is meant, and "Device Net" may not exist yet.
ZRObject* ZRPyrra::MemberOf(int32_t type) const {
    switch (type) {
    case kScopeType:
        return m_pScope;
    case kMotorType:
        return m_pMotor;
    case kAxisType:
        return m_pAxis;
    case kDriveSettingsType:
        return m_pDriveSettings;
    case kMotionType:
        return m_pMotion;
    case kVariablesListType:
        return m_pVariables;
    case kFilesFolderType:
        return m_pFiles;
    case kProgramsFolderType:
        return m_pPrograms;
    case kAnaInBankType:
        return m_pAnaIns;
    case kAnaOutBankType:
        return m_pAnaOuts;
    case kDigInBankType:
        return m_pDigIns;
    case kDigOutBankType:
        return m_pDigOuts;
    case kEncodersType:
        return m_pEncoders;
    case kProjectsFolderType:
        return m_pArchive;
    case kDriversFolderType:
        return m_pDrivers;
    case kFaultsType:
        return m_pFaults;
    case kServiceInfoType:
        return m_pServiceInfo;
    case kMonitorType:
        return m_pMonitor;
    default:
        return nullptr;
    }
}

// Not a plain query: asking for a frame uses it up, and asking for "Device Net" makes it when
// there is none. GetFrame and GetDeviceNet look without changing anything.
ZRObject* ZRPyrra::GetChild(int32_t cls) {
    if (cls == kSequencerFrameType) {
        if (m_NextFrame >= kFrameCount)
            return nullptr;
        // The counter is not set back in this class, so four calls give frames 0 to 3 and every
        // later call gives null.
        return m_Frames[static_cast<size_t>(m_NextFrame++)];
    }
    if (cls == kDeviceNetType)
        return m_pDeviceNet ? m_pDeviceNet : CreateDeviceNet();
    return MemberOf(cls);
}

// On line the empty path puts the drive's folders at the root of its file system; off line the
// base class builds the path.
std::string ZRPyrra::GetPath() {
    if (!GetParent() || PyrraIsOnLine(GetDevice()))
        return {};
    return ZRFolder::GetPath();
}

void ZRPyrra::RemoveDeviceNet() {
    // Forgotten first: the child is gone once it left the list.
    ZRObject* gone = std::exchange(m_pDeviceNet, nullptr);
    if (gone)
        gone->Remove();
}

// The cast gives null both for a missing variable and for an object of another kind, so both cases
// answer false. The answer depends on the variables being attached already.
bool ZRPyrra::HasDeviceNetConfig() {
    ZRObject* found = m_pVariables->FindChild(kDeviceNetConfig);
    auto* variable = dynamic_cast<ZRVariable*>(found);
    return variable && variable->GetSize() == kDeviceNetConfigSize;
}

// Can be called repeatedly: an existing child is returned unchanged. It does not ask whether the
// configuration array exists; callers that care test HasDeviceNetConfig first.
ZRDeviceNetMerrix* ZRPyrra::CreateDeviceNet() {
    if (m_pDeviceNet)
        return m_pDeviceNet;
    auto made = std::make_unique<ZRDeviceNetMerrix>();
    // Remembered before the child joins the tree, so code that runs during AddChild or Init
    // already finds it through GetDeviceNet and does not make a second one.
    m_pDeviceNet = made.get();
    // No object of its own in any storage: its values are the variable's elements.
    m_pDeviceNet->SetInstance(kNoInstance);
    AddChild(std::move(made), false);
    m_pDeviceNet->Init();
    // Without a device the child is only added and initialised.
    if (GetDevice())
        m_pDeviceNet->Attach(GetDevice(), kNoInstance);
    return m_pDeviceNet;
}

// The second argument is ignored: a drive is always copied with the children listed below. A
// source that is not a drive goes to the member of its class, or is dropped when there is no such
// member.
void ZRPyrra::Copy(ZRObject* source, bool) {
    if (!source || source == this)
        return;
    if (source->GetClass() != kDriveType) {
        if (ZRObject* child = MemberOf(source->GetClass()))
            child->Copy(source, true);
        return;
    }
    auto* drive = dynamic_cast<ZRPyrra*>(source);
    if (!drive)
        return;
    // Called without children, because the pairs below copy them one by one and can stop in
    // between.
    ZRFolder::Copy(source, false);
    const std::pair<ZRObject*, ZRObject*> pairs[] = {
        {m_pPrograms, drive->GetPrograms()},
        {m_pArchive, drive->GetArchive()},
        {m_pFiles, drive->GetFiles()},
        {m_pDrivers, drive->GetDrivers()},
        {m_pVariables, drive->GetGlobalVariables()},
        {m_pMotion, drive->GetMotion()},
        {m_pDigIns, drive->GetDigIns()},
        {m_pDigOuts, drive->GetDigOuts()},
        {m_pAnaIns, drive->GetAnaIns()},
        {m_pAnaOuts, drive->GetAnaOuts()},
        {m_pAxis, drive->GetAxis()},
        {m_pEncoders, drive->GetEncoders()},
        {m_pMotor, drive->GetMotor()},
        {m_pScope, drive->GetScope()},
        {m_pFaults, drive->GetFaults()},
        {m_pServiceInfo, drive->GetServiceInfo()},
    };
    ZRProgress* progress = ZRProgress::Instance();
    for (const auto& [mine, theirs] : pairs) {
        // A cancel leaves the children copied so far as they are; nothing is rolled back, and the
        // "Device Net" step is left out too.
        if (progress->IsCancelled())
            return;
        mine->Copy(theirs, true);
    }
    // Its values are the variable's elements, copied with the variables.
    if (drive->GetDeviceNet() && HasDeviceNetConfig())
        CreateDeviceNet();
}

// Adds to the text without clearing it. It reads entry by entry and stops at the first command
// that fails, so lines already added remain.
void ZRPyrra::GetFaultLog(std::string& log) {
    ZRCommand* entry = GetFaultLogCommand();
    if (!entry)
        return;
    // The entry number is sent as a single byte, so the number of entries must not exceed 256.
    for (int number = 0; number < drive::kFaultLogEntries; ++number) {
        if (!entry->Execute({static_cast<uint8_t>(number)}, true))
            return;
        const std::vector<uint8_t>& reply = entry->GetResponse();
        // A reply too short for its two values ends the log: nothing stale is read as a fault.
        if (reply.size() < 8)
            return;
        const uint32_t seconds = PyrraLongAt(reply, 0);
        const uint32_t fault = PyrraLongAt(reply, 4);
        // Fault 0 marks an entry without a fault. It is skipped rather than taken as the end, so
        // later entries are still read.
        if (fault == 0)
            continue;
        // A time with the top bit set counts as negative and is shown as 0, instead of more than
        // half a million hours.
        const auto time = static_cast<unsigned long>(static_cast<int32_t>(seconds) < 0 ? 0 : seconds);
        // Hours are not wrapped into days. Fault 18 after 3725 seconds gives E18 with 3725 / 3600
        // = 1 hour, 62 % 60 = 2 minutes and 5 seconds, shown as 1:02:05.
        log +=
            Format(" E%02d: %5lu:%02lu:%02lu\t\t%s\r\n", static_cast<int>(fault), time / 3600, time / 60 % 60,
                   time % 60, ZROnLineStorage::GetFaultText(static_cast<int>(fault)).c_str());
    }
}

/*
 * Builds the DeviceNet settings and the software input flags of a drive. The constructor creates
 * the attributes, and Init then gives each its parameter id, name, choices and starting value
 * before it lists them as properties or statuses. The tables at the top feed both steps: an
 * input's bit is read from kInputBitTable in the constructor and its name from the same row in
 * Init, so the two loops have to use the same index. Attach runs the base class first and then
 * deals with the Reset Drive entry of the command fields.
 */
#include "quorvance/tarvik/ZRDeviceNetTarvik.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongBitField.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUlongOptions.h"
#include "platform/core/Text.h"
#include "quorvance/tarvik/TarvikBlockTables.h"
#include "quorvance/tarvik/TarvikIds.h"

using namespace tarvik;
using namespace tarvik::param;

namespace {

// Given as the first version to each setting and each input flag of this block.
constexpr uint32_t kDeviceNetVersion = 0x10A00;

// One entry per command bit, shared by the logic command mask and the faulted logic command; a
// change here alters both. The entries are sorted by text, not by bit, and 0 stands for no bit
// set.
const BitEntries kLogicCommands = {
    {0, "Unassigned"},
    {0x04000000, "Define Home"},
    {0x00010000, "Define Position"},
    {0x00000001, "Disable Serial Communications"},
    {0x80000000, "Drive Enable"},
    {0x40000000, "Fault Reset"},
    {0x00040000, "Follower Enable"},
    {0x00020000, "Integrator Inhibit"},
    {0x00200000, "Operation Mode Override"},
    {0x00000008, "Pause Homing"},
    {0x00000002, "Pause Index"},
    {0x00400000, "Position Strobe"},
    {0x00000100, "Preset Select 0"},
    {0x00000200, "Preset Select 1"},
    {0x00000400, "Preset Select 2"},
    {0x00000800, "Preset Select 3"},
    {0x00001000, "Preset Select 4"},
    {0x00002000, "Preset Select 5"},
    {0x10000000, "Remove Command Offset"},
    {0x01000000, "Reset Drive"},
    {0x20000000, "Start Homing"},
    {0x02000000, "Start Indexing"},
    {0x00000010, "Stop Homing"},
    {0x00000004, "Stop Indexing"},
};

// The choices of the change of state mask, again one bit per entry and sorted by text. It has no
// command bits, so it can't be swapped with kLogicCommands even though the same bit values occur
// in both.
const BitEntries kStatusBits = {
    {0, "Unassigned"},
    {0x1, "At Home"},
    {0x1000, "At Index 0 Position"},
    {0x2000, "At Index 1 Position"},
    {0x20, "Axis Homed"},
    {0x40000000, "Brake"},
    {0x1000000, "DC Bus Charged"},
    {0x800000, "Drive Enabled"},
    {0x2, "End of Sequence"},
    {0x8, "In Dwell"},
    {0x4, "In Motion"},
    {0x10000, "In Position"},
    {0x200000, "Negative Current Limit"},
    {0x200, "Negative Hardware Overtravel"},
    {0x800, "Negative Software Overtravel"},
    {0x4000, "Position Compare 1/Write Data Error"},
    {0x8000, "Position Compare 2/Write Data Busy"},
    {0x100000, "Positive Current Limit"},
    {0x100, "Positive Hardware Overtravel"},
    {0x400, "Positive Software Overtravel"},
    {0x80000000, "Ready"},
    {0x10, "Registered"},
    {0x80, "Startup Commutation Done"},
    {0x40, "Tracking"},
    {0x400000, "Up to Speed"},
    {0x20000, "Within Position Window"},
    {0x80000, "Within Speed Window"},
    {0x40000, "Zero Speed"},
};

const OptionList kDeviceNetTarvikFaultActions = {
    {0, "Fault / Zero Data"}, {1, "Fault / Hold Last Data"}, {2, "Zero Data"}, {3, "Hold Last Data"},
    {4, "Fault Configuration"}};

struct InputBit {
    int bit;
    const char* name;
};
// Maps a list position to a bit of the input word. The bits have gaps, so position and bit differ
// after the first five rows: position 5 is bit 8, "Preset Select 0", which is 0x100 in
// kLogicCommands. The array size is fixed by kInputBits: an extra row won't compile, but a missing
// one would leave a row with bit 0 and a null name.
constexpr InputBit kInputBitTable[ZRDeviceNetTarvik::kInputBits] = {
    {0, "Disable Serial"},      {1, "Pause Index"},      {2, "Abort Index"},
    {3, "Pause Homing"},        {4, "Abort Homing"},     {8, "Preset Select 0"},
    {9, "Preset Select 1"},     {10, "Preset Select 2"}, {11, "Preset Select 3"},
    {12, "Preset Select 4"},    {13, "Preset Select 5"}, {16, "Define Position"},
    {17, "Integrator Inhibit"}, {18, "Follower Enable"}, {21, "Operation Mode Override"},
    {22, "Position Strobe"},    {25, "Start Index"},     {26, "Define Home"},
    {28, "Remove CMD Offset"},  {29, "Start Homing"},    {30, "Fault Reset"},
    {31, "Enable Drive"},
};

// Builds the option list from pairs computed at run time and hands its ownership to the selection.
void SetOptionsFrom(ZRIndexSelection& selection, ZRObject* owner,
                    const std::vector<std::pair<int32_t, std::string>>& options) {
    auto list = std::make_unique<ZRUlongOptions>(owner, 1);
    for (const auto& [value, text] : options)
        list->Add(static_cast<uint32_t>(value), text);
    selection.SetOptions(std::move(list));
}

// Makes count consecutive choices in which value and instance number rise together from separate
// starts. For example, Instances(0, 10, 9) gives value 0 for instance 10 up to value 8 for
// instance 18. If none is given it takes value 0, so firstValue must then be above 0 to keep the
// values distinct.
std::vector<std::pair<int32_t, std::string>> Instances(int32_t firstValue, int firstInstance, int count,
                                                      const char* none = nullptr) {
    std::vector<std::pair<int32_t, std::string>> options;
    if (none)
        options.emplace_back(0, none);
    for (int i = 0; i < count; ++i)
        options.emplace_back(firstValue + i, platform::core::Format("Assembly Instance %d", firstInstance + i));
    return options;
}

} // namespace

ZRDeviceNetTarvik::ZRDeviceNetTarvik()
    : m_pNodeAddress(MakeAttr<ZRUlongAttribute>(GetDevice(), 1)), m_pDataRate(MakeAttr<ZRIndexSelection>(GetDevice())),
      m_pIOReceiveSelect(MakeAttr<ZRIndexSelection>(GetDevice())),
      m_pPollTransmitSelect(MakeAttr<ZRIndexSelection>(GetDevice())),
      m_pCOSCyclicTransmitSelect(MakeAttr<ZRIndexSelection>(GetDevice())),
      m_pLogicCommandMask(MakeAttr<ZRLongBitField>(GetDevice(), 25, 4)),
      m_pEnableBehavior(MakeAttr<ZRBoolAttribute>(GetDevice(), 1, -1)),
      m_pChangeOfStateMask(MakeAttr<ZRLongBitField>(GetDevice(), 29, 4)),
      m_pIdleFaultAction(MakeAttr<ZRIndexSelection>(GetDevice())),
      m_pCommFaultAction(MakeAttr<ZRIndexSelection>(GetDevice())),
      m_pFaultedLogicCommand(MakeAttr<ZRLongBitField>(GetDevice(), 25, 4)) {
    // Only the bit is chosen here; the name and the parameter id follow in Init.
    for (int i = 0; i < kInputBits; ++i)
        m_Inputs[i] = MakeAttr<ZRBoolAttribute>(GetDevice(), 4, kInputBitTable[i].bit);
}

ZRDeviceNetTarvik::~ZRDeviceNetTarvik() = default;

void ZRDeviceNetTarvik::Init() {
    ZRObject::Init();
    SetClass(kDeviceNetType);
    SetVersion(kBlockVersion);
    GetName().SetValue("DeviceNet");

    Bind(*m_pNodeAddress, this, AttributeId(kNodeAddress), "Node Address");
    SetRange(*m_pNodeAddress, 0, 63);
    // The start value is the top of the range set just above, so a new block holds a valid
    // address.
    m_pNodeAddress->SetInternalValue(63);
    Bind(*m_pDataRate, this, AttributeId(kDataRate), "Data Rate");
    SetUlongOptions(*m_pDataRate, this, {{0, "125 kps"}, {1, "250 kps"}, {2, "500 kps"}, {3, "AutoBaud"}});
    Bind(*m_pIOReceiveSelect, this, AttributeId(kIoReceiveSelect), "I/O Receive Select");
    // Value 0 is the "No Data Consumed" choice, so here the value equals the instance number: 1 to
    // 9 for instances 1 to 9.
    SetOptionsFrom(*m_pIOReceiveSelect, this, Instances(1, 1, 9, "No Data Consumed"));
    Bind(*m_pPollTransmitSelect, this, AttributeId(kPollTransmitSelect), "Poll Transmit Select");
    SetOptionsFrom(*m_pPollTransmitSelect, this, Instances(0, 10, 9));
    Bind(*m_pCOSCyclicTransmitSelect, this, AttributeId(kCosCyclicTransmitSelect), "COS/Cyclic Transmit Select");
    // These instances aren't consecutive (10, 13, 15), so the list is written out instead of
    // coming from Instances.
    SetUlongOptions(*m_pCOSCyclicTransmitSelect, this,
                    {{0, "Assembly Instance 10"}, {1, "Assembly Instance 13"}, {2, "Assembly Instance 15"}});
    Bind(*m_pLogicCommandMask, this, AttributeId(kLogicCommandMask), "Logic Command Mask");
    AddEntries(*m_pLogicCommandMask, kLogicCommands);
    Bind(*m_pEnableBehavior, this, AttributeId(kEnableBehavior), "Enable Behavior");
    // The first text belongs to false and the second to true, so the false set below means
    // "Hardware OR DeviceNet".
    m_pEnableBehavior->SetStrings("Hardware OR DeviceNet", "Both");
    Bind(*m_pChangeOfStateMask, this, AttributeId(kChangeOfStateMask), "Change of State Mask");
    AddEntries(*m_pChangeOfStateMask, kStatusBits);
    Bind(*m_pIdleFaultAction, this, AttributeId(kIdleFaultAction), "Idle Fault Action");
    SetUlongOptions(*m_pIdleFaultAction, this, kDeviceNetTarvikFaultActions);
    Bind(*m_pCommFaultAction, this, AttributeId(kCommFaultAction), "Comm Fault Action");
    SetUlongOptions(*m_pCommFaultAction, this, kDeviceNetTarvikFaultActions);
    Bind(*m_pFaultedLogicCommand, this, AttributeId(kFaultedLogicCommand), "Faulted Logic Command");
    AddEntries(*m_pFaultedLogicCommand, kLogicCommands);
    for (ZRLongBitField* field : {m_pLogicCommandMask.get(), m_pChangeOfStateMask.get(), m_pFaultedLogicCommand.get()})
        field->SetValue(0);
    m_pEnableBehavior->SetValue(false);

    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{
             m_pNodeAddress.get(), m_pDataRate.get(), m_pIOReceiveSelect.get(), m_pPollTransmitSelect.get(),
             m_pCOSCyclicTransmitSelect.get(), m_pLogicCommandMask.get(), m_pEnableBehavior.get(),
             m_pChangeOfStateMask.get(), m_pIdleFaultAction.get(), m_pCommFaultAction.get(),
             m_pFaultedLogicCommand.get()}) {
        a->SetFirstVersion(kDeviceNetVersion);
        // The block's unique_ptr members stay the owners; the property list gets plain pointers.
        AddProperty(a);
    }
    for (int i = 0; i < kInputBits; ++i) {
        // The flags all share one parameter id and differ only in the bit given to them in the
        // constructor.
        BindFlag(*m_Inputs[i], this, AttributeId(kDeviceNetInputs), kInputBitTable[i].name);
        m_Inputs[i]->SetFirstVersion(kDeviceNetVersion);
        AddStatus(m_Inputs[i].get());
    }
}

void ZRDeviceNetTarvik::Attach(ZRDevice* device, int32_t instance) {
    ZRObject::Attach(device, instance);
    // The two fields passed are the ones filled from kLogicCommands, which has a "Reset Drive"
    // entry. The change of state mask has none and is left out. A new field that uses that table
    // belongs in this list too.
    MarkResetDriveUnsupported(*this, device, {m_pLogicCommandMask.get(), m_pFaultedLogicCommand.get()});
}

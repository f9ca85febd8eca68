/*
 * Models four digital outputs and a relay, each with an assigned function, a live state and an
 * override. A request for override doesn't act on the drive's mode by itself: the block observes
 * each modeRequest, and OnUpdate copies the live state into the override state before it sets the
 * mode. Init registers that observer, so requests have no effect before it has run.
 * ImportParValues fills the assignments and brake delays from an older file and looks for an
 * output to carry Ready.
 */
#include "quorvance/tarvik/ZRDigOutTarvik.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongBitField.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/Text.h"
#include "quorvance/tarvik/TarvikBlockTables.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZROlbraConverter.h"

#include <algorithm>

using namespace tarvik;
using namespace tarvik::param;

namespace {

constexpr int kDigOutTarvikEntries = 33;
// Offset between an output's mode bit and its override state bit, which share one parameter.
// Output 2 (k = 1) has its mode in bit 1 and its override state in bit 9; the relay uses bits 4
// and 12.
constexpr int kOverrideStateBit = 8;
constexpr int kRelay = 4;
constexpr uint32_t kBrake = 0x40000000;
constexpr uint32_t kFaultDisable = 0x2000000;
constexpr uint32_t kReady = 0x80000000;

const BitEntries kDigOutTarvikOutputFunctions = {
    {0, "Not Assigned"},
    {0x1, "At Home"},
    {0x1000, "At Index 0 Position"},
    {0x2000, "At Index 1 Position"},
    {0x20, "Axis Homed"},
    {0x40000000, "Brake"},
    {0x1000000, "DC Bus Charged"},
    {0x800000, "Drive Enabled"},
    {0x2, "End of Sequence"},
    {0x2000000, "Fault Disable"},
    {0x400, "Forward Overtravel"},
    {0x8, "In Dwell"},
    {0x4, "In Motion"},
    {0x10000, "In-Position"},
    {0x200, "Neg HW Overtravel Input"},
    {0x200000, "Negative Current Limit"},
    {0x100, "Pos HW Overtravel Input"},
    {0x4000, "Posn Compare 1"},
    {0x8000, "Posn Compare 2"},
    {0x100000, "Positive Current Limit"},
    {0x80000000, "Ready"},
    {0x10, "Registered"},
    {0x800, "Reverse Overtravel"},
    {0x80, "Startup Commutation Done"},
    {0x40, "Tracking"},
    {0x400000, "Up to Speed"},
    {0x20000, "Within Position Window"},
    {0x80000, "Within Speed Window"},
    {0x40000, "Zero Speed"},
};

// Sets up either delay in the same way: it starts at 0, inside a range that is symmetric and so
// leaves out -32768.
void BrakeDelay(ZRLongAttribute& delay, ZRObject* owner, int32_t parameter, const char* name) {
    Bind(delay, owner, AttributeId(parameter), name, "milliseconds");
    delay.SetInternalValue(0);
    SetValRange(delay, -32767, 32767);
}

} // namespace

ZRDigOutTarvik::ZRDigOutTarvik()
    : m_pBrakeActiveDelay(MakeAttr<ZRLongAttribute>(GetDevice(), 2)),
      m_pBrakeInactiveDelay(MakeAttr<ZRLongAttribute>(GetDevice(), 2)) {
    for (int k = 0; k < kOutputs; ++k) {
        Output& o = m_Outputs[k];
        o.assignment = MakeAttr<ZRLongBitField>(GetDevice(), kDigOutTarvikEntries, 4);
        o.state = MakeAttr<ZRBoolAttribute>(GetDevice(), 2, k);
        o.overrideState = MakeAttr<ZRBoolAttribute>(GetDevice(), 2, k + kOverrideStateBit);
        o.mode = MakeAttr<ZRBoolAttribute>(GetDevice(), 2, k);
        // The request copies the mode's layout but is bound to no parameter id in Init.
        o.modeRequest = MakeAttr<ZRBoolAttribute>(GetDevice(), 2, k);
    }
}

ZRDigOutTarvik::~ZRDigOutTarvik() {
    // Undoes the AddObserver from Init. The destructor body runs before the members are destroyed,
    // so the requests still exist at this point.
    for (Output& o : m_Outputs)
        o.modeRequest->RemoveObserver(this);
}

void ZRDigOutTarvik::Init() {
    ZRObject::Init();
    SetClass(kDigOutType);
    SetVersion(kBlockVersion);
    GetName().SetValue("Digital Outputs");
    for (int k = 0; k < kOutputs; ++k) {
        Output& o = m_Outputs[k];
        // The last index is the relay: k = 0 to 3 give "Output 1" to "Output 4", and k = 4 gives
        // "Relay".
        const std::string name = k < kOutputs - 1 ? platform::core::Format("Output %d", k + 1) : "Relay";
        Bind(*o.assignment, this, AttributeId(kOutputAssignments, k), name);
        AddEntries(*o.assignment, kDigOutTarvikOutputFunctions);
        o.assignment->SetValue(0);
        BindFlag(*o.state, this, AttributeId(kOutputStates), name + " State");
        o.state->SetValue(false);
        Bind(*o.overrideState, this, AttributeId(kOutputOverride, kCommandIndex), name + " Override State");
        o.overrideState->SetStrings("Off", "On");
        o.overrideState->SetValue(false);
        Bind(*o.mode, this, AttributeId(kOutputOverride, kCommandIndex), name + " Mode");
        o.mode->SetStrings("Normal", "Override");
        o.mode->SetValue(false);
        // It has the id -1 instead of a parameter and isn't added as a property: it only holds
        // what the user asks for. Its name is that of the mode, since it stands in for the mode in
        // the override window.
        Bind(*o.modeRequest, this, -1, name + " Mode");
        o.modeRequest->SetStrings("Normal", "Override");
        o.modeRequest->SetValue(false);
        // Registered after the starting value is set, so the SetValue(false) above doesn't reach
        // OnUpdate.
        o.modeRequest->AddObserver(this);
    }
    BrakeDelay(*m_pBrakeActiveDelay, this, kBrakeActiveDelay, "Brake Active Delay");
    BrakeDelay(*m_pBrakeInactiveDelay, this, kBrakeInactiveDelay, "Brake Inactive Delay");

    AddProperty(m_pBrakeActiveDelay.get());
    AddProperty(m_pBrakeInactiveDelay.get());
    for (Output& o : m_Outputs) {
        AddProperty(o.assignment.get());
        AddProperty(o.mode.get());
        AddProperty(o.overrideState.get());
    }
    for (Output& o : m_Outputs)
        AddStatus(o.state.get());
    for (Output& o : m_Outputs)
        AddStatus(o.overrideState.get());
}

// Turns a changed request into the real mode. Other messages, and changes of other attributes, are
// ignored.
void ZRDigOutTarvik::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (ReasonOf(message) != ZRUpdate::ValueChanged)
        return;
    for (Output& o : m_Outputs) {
        if (subject != o.modeRequest.get())
            continue;
        const bool request = o.modeRequest->GetValue();
        // The output keeps its present state (as last read) when it goes into override.
        if (request)
            o.overrideState->SetValue(o.state->GetValue());
        // Comes after the override state so that the mode switches with the right state already in
        // place. In the other order the output could briefly take an old override state. When the
        // request is withdrawn, only the mode changes.
        o.mode->SetValue(request);
        return;
    }
}

bool ZRDigOutTarvik::ImportParValues(ZROlbraConverter* file) {
    if (!file)
        return false;
    const ZROlbraConverter& f = *file;
    const bool olbra = f.IsOlbraFile();
    // The relay gets Brake whatever the file says; the loop below stays within the first four
    // outputs and can't overwrite it.
    m_Outputs[kRelay].assignment->SetValue(static_cast<int32_t>(kBrake));
    // Olbra files have two outputs.
    const int outputs = olbra ? 2 : 4;
    for (int k = 0; k < outputs; ++k) {
        // The place depends on the format version: output 2 (k = 1) is value 72 before version 6
        // and value 294 from then on.
        auto code = static_cast<uint32_t>(f.GetValue(f.GetFormatVersion() < 6 ? 71 + k : 293 + k));
        // Functions this drive has no output for.
        if (code == 0x4000000 || code == 0x8000000 || code == 0x10000000) {
            file->AppendLog(
                platform::core::Format("Warning: Output #%d assignment has been changed to Fault Disable.", k + 1));
            // The replacement isn't 0, so the search for a free output further down counts this
            // output as taken.
            code = kFaultDisable;
        }
        m_Outputs[k].assignment->SetValue(static_cast<int32_t>(code));
    }
    // The older drives signalled readiness without an output; here one must carry it.
    if (olbra) {
        // The loop filled only Outputs 1 and 2 from an Olbra file, so Output 4 can take Ready
        // without displacing an imported function.
        m_Outputs[3].assignment->SetValue(static_cast<int32_t>(kReady));
    } else {
        // The search covers the first four outputs and leaves out the relay. If the file gave
        // codes 0x1, 0x4, 0 and 0, Output 3 is the first free one and gets Ready.
        auto free = std::find_if(m_Outputs.begin(), m_Outputs.begin() + 4,
                                 [](const Output& o) { return o.assignment->GetValue() == 0; });
        // When all four are in use, the imported assignments stay as they are and the log carries
        // a warning; the import still returns true.
        if (free != m_Outputs.begin() + 4)
            free->assignment->SetValue(static_cast<int32_t>(kReady));
        else
            file->AppendLog("Warning: Failed to assign Ready to an output; Calto has more outputs assigned than are "
                            "available on an tarvik");
    }
    m_pBrakeActiveDelay->SetValue(f.GetValue(77));
    m_pBrakeInactiveDelay->SetValue(f.GetValue(78));
    return true;
}

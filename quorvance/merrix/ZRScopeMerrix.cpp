/*
 * Models the drive's oscilloscope: its trigger settings, its channels and the commands that arm
 * it, stop it and read samples. Init builds the attributes and then observes them, and from there
 * OnUpdate carries each change on to the channel's units, the threshold or the trigger choice. A
 * capture runs from ArmTrigger through repeated IsDataReady calls to ReadChannel, after which
 * GetChannelData copies the samples out. The user's single trigger choice and the drive's separate
 * mode and edge are kept in step both ways, with two guard flags stopping the echo.
 */
#include "quorvance/merrix/ZRScopeMerrix.h"

#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRChannelOption.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRRangeValidation.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUnits.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/Modal.h"
#include "quorvance/merrix/MerrixBlock.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRChannelDataMerrix.h"
#include "quorvance/merrix/ZRChannelOptionListMerrix.h"
#include "quorvance/merrix/ZRScopeChannelMerrix.h"

#include <cfloat>
#include <initializer_list>
#include <iterator>
#include <tuple>

namespace {

using namespace merrix;
using K = AttrKind;
using L = AttrList;

constexpr uint32_t kScopeMerrixObjectVersion = 3;
// The scale type, scale and offset of a channel carry this as their first version, unlike its
// input signal.
constexpr uint32_t kChannelSettingsVersion = 2;

constexpr const char* kNoTriggerSource = "Trigger Source must be selected unless using Immediate triggering.";
constexpr const char* kNoSignals = "No Input Signals selected!";

// Only the states that the code tests have names here; 1 and 2 appear just as texts in the status
// options.
enum Status : int32_t { kIdle = 0, kDisplayingData = 3 };
// One choice stands for two drive settings: Immediate is mode "Auto", while either edge is mode
// "Manual" with that edge.
enum ScopeMerrixChoice : int32_t { kFallingEdge = 0, kImmediate = 1, kRisingEdge = 2 };

constexpr AttrOption kScopeMerrixModes[] = {{0, "Manual"}, {1, "Auto"}};
constexpr AttrOption kEdges[] = {{0, "Falling Edge"}, {1, "Rising Edge"}};
constexpr AttrOption kScopeMerrixStatuses[] = {
    {kIdle, "Idle"}, {1, "Awaiting Trigger"}, {2, "Collecting Data"}, {kDisplayingData, "Displaying Data"}};

// Attribute() pairs row i of this table with element i of m_Attributes, so the two must keep the
// same order.
constexpr AttrRow kScopeMerrixRows[] = {
    {.name = "Sample Period",
     .kind = K::Float,
     .id = merrix::scope::kSamplePeriod,
     .units = "msec",
     .initial = 0.125,
     .min = 0.125,
     .max = 5000},
    {.name = "Samples per division",
     .kind = K::Long,
     .id = merrix::scope::kSamplesPerDivision,
     .initial = 32,
     .firstVersion = 3,
     .min = 1,
     .max = 128},
    {.name = "Trigger Mode",
     .kind = K::Selection,
     .id = merrix::scope::kTriggerMode,
     .options = kScopeMerrixModes},
    {.name = "Trigger Edge", .kind = K::Selection, .id = merrix::scope::kTriggerEdge, .options = kEdges},
    {.name = "Trigger Threshold", .kind = K::Float, .id = merrix::scope::kTriggerThreshold},
    {.name = "Trigger Source", .kind = K::Ulong, .id = merrix::scope::kTriggerSource, .dataSize = 3},
    {.name = "Trigger Status",
     .kind = K::Selection,
     .id = merrix::scope::kTriggerStatus,
     .list = L::Status,
     .flags = kReadOnly,
     .options = kScopeMerrixStatuses},
};

constexpr CommandRow kScopeMerrixCommands[] = {
    {merrix::scope::kRearm}, {merrix::scope::kArm}, {merrix::scope::kStop}};

// "Scale Type" of channel i: automatic, manual, or the same as any earlier channel.
constexpr const char* kScaleTypes[] = {"Auto", "Manual", "Same As ChA", "Same As ChB", "Same As ChC"};

// A channel without a name of its own goes by its letter.
void NameIfUnnamed(ZRScopeChannelMerrix& channel, int position) {
    // Position 0 gives "Channel A" and position 2 "Channel C"; a name that is already set stays.
    if (channel.GetName().GetAsString().empty())
        channel.GetName().SetValue(std::string("Channel ") + static_cast<char>('A' + position));
}

} // namespace

// The channels exist from construction on, but they become children and get their settings only in
// Init.
ZRScopeMerrix::ZRScopeMerrix() : m_pTriggerChoice(std::make_unique<ZRIndexSelection>(GetDevice())) {
    SetClass(kScopeType);
    SetVersion(kScopeMerrixObjectVersion);
    SetFirstVersion(merrix::scope::kFirstFirmware);
    for (int i = 0; i < kMaxChannels; ++i) {
        Channel& c = m_Channels[static_cast<size_t>(i)];
        c.owned = std::make_unique<ZRScopeChannelMerrix>();
        // The plain pointer is kept beside the owning one because Init moves the ownership to the
        // child list, and the rest of the class goes on using the channel through it.
        c.object = c.owned.get();
        c.scale = std::make_unique<ZRFloatAttribute>(c.object->GetDevice());
        c.offset = std::make_unique<ZRFloatAttribute>(c.object->GetDevice());
        c.data = std::make_unique<ZRChannelDataMerrix>(GetDevice(), i);
    }
}

// Observers are taken off only if Init got as far as adding them. The units objects come from the
// channel options, which this scope's list supplies, so the attributes let go of them before the
// members are destroyed.
ZRScopeMerrix::~ZRScopeMerrix() {
    if (m_bObserving)
        for (ZRAttribute* a : Observed())
            if (a)
                a->RemoveObserver(this);
    for (Channel& c : m_Channels) {
        c.scale->SetUnitsObject(nullptr);
        c.offset->SetUnitsObject(nullptr);
    }
    if (ZRAttribute* threshold = Attribute(merrix::scope::kTriggerThreshold))
        threshold->SetUnitsObject(nullptr);
}

// Searches the row table for the id and answers the attribute at the same index. Before Init has
// filled m_Attributes the second bound ends the loop at once and the answer is null.
ZRAttribute* ZRScopeMerrix::Attribute(int32_t id) const {
    for (size_t i = 0; i < std::size(kScopeMerrixRows) && i < m_Attributes.size(); ++i)
        if (kScopeMerrixRows[i].id == id)
            return m_Attributes[i].get();
    return nullptr;
}

// Null when no command has the service, which includes the time before Init has defined the
// commands.
ZRCommand* ZRScopeMerrix::Command(int32_t service) const {
    for (const auto& command : m_Commands)
        if (command->GetService() == service)
            return command.get();
    return nullptr;
}

ZRIndexSelection* ZRScopeMerrix::GetTriggerMode() const {
    return static_cast<ZRIndexSelection*>(Attribute(merrix::scope::kTriggerMode));
}
ZRIndexSelection* ZRScopeMerrix::GetTriggerEdge() const {
    return static_cast<ZRIndexSelection*>(Attribute(merrix::scope::kTriggerEdge));
}
ZRIndexSelection* ZRScopeMerrix::GetTriggerStatus() const {
    return static_cast<ZRIndexSelection*>(Attribute(merrix::scope::kTriggerStatus));
}
ZRUlongAttribute* ZRScopeMerrix::GetTriggerSource() const {
    return static_cast<ZRUlongAttribute*>(Attribute(merrix::scope::kTriggerSource));
}
ZRFloatAttribute* ZRScopeMerrix::GetTriggerThreshold() const {
    return static_cast<ZRFloatAttribute*>(Attribute(merrix::scope::kTriggerThreshold));
}

ZRScopeChannelMerrix* ZRScopeMerrix::GetChannel(int channel) const {
    return channel >= 0 && channel < kMaxChannels ? m_Channels[static_cast<size_t>(channel)].object : nullptr;
}
ZRChannelDataMerrix* ZRScopeMerrix::GetDataCommand(int channel) const {
    return channel >= 0 && channel < kMaxChannels ? m_Channels[static_cast<size_t>(channel)].data.get()
                                                  : nullptr;
}
ZRFloatAttribute* ZRScopeMerrix::GetChannelScaleAttribute(int channel) const {
    return channel >= 0 && channel < kMaxChannels ? m_Channels[static_cast<size_t>(channel)].scale.get()
                                                  : nullptr;
}
ZRFloatAttribute* ZRScopeMerrix::GetChannelOffsetAttribute(int channel) const {
    return channel >= 0 && channel < kMaxChannels ? m_Channels[static_cast<size_t>(channel)].offset.get()
                                                  : nullptr;
}

// Init adds the observer and the destructor removes it through this one list, so an attribute
// added here is covered at both ends. A signal that has been destroyed leaves a null entry, hence
// the null tests in both loops. Trigger status and threshold are not observed; the status is
// refreshed where it is needed.
std::vector<ZRAttribute*> ZRScopeMerrix::Observed() const {
    std::vector<ZRAttribute*> observed;
    for (int i = 0; i < kMaxChannels; ++i) {
        const Channel& c = m_Channels[static_cast<size_t>(i)];
        observed.insert(observed.end(), {c.signal, GetChnScaleType(i), c.scale.get(), c.offset.get()});
    }
    observed.insert(observed.end(),
                    {Attribute(merrix::scope::kSamplePeriod), Attribute(merrix::scope::kSamplesPerDivision),
                     GetTriggerMode(), GetTriggerEdge(), m_pTriggerChoice.get(), GetTriggerSource()});
    return observed;
}

// The order matters: the base first, then the channels with their settings, then the scope's own
// rows and commands, and the observers last. Added earlier, they would run the change handlers on
// the starting values, before the trigger attributes that those handlers use are defined.
void ZRScopeMerrix::Init() {
    ZRScope::Init();
    GetName().Define(attr::kName);
    block::Init(*this, kScopeType, kScopeMerrixObjectVersion, "Oscilloscope");

    for (int i = 0; i < kMaxChannels; ++i) {
        Channel& c = m_Channels[static_cast<size_t>(i)];
        // Once moved, the owning pointer is empty, so the same channel cannot be added as a child
        // twice.
        if (c.owned)
            AddChild(std::move(c.owned), false);
        ZRScopeChannelMerrix& channel = *c.object;
        channel.Init();
        NameIfUnnamed(channel, i);

        ZRIndexSelection& scaleType = *GetChnScaleType(i);
        scaleType.SetObject(&channel);
        scaleType.SetName("Scale Type");
        scaleType.Define(channel::kScaleType);
        auto types = std::make_unique<ZRLongOptions>(&channel, 4);
        // Channel i gets the first 2 + i types: channel 0 has "Auto" and "Manual", channel 2 also
        // "Same As ChA" and "Same As ChB". A channel can thus follow only an earlier one, which
        // rules out itself and circular references.
        for (int t = 0; t < 2 + i; ++t)
            types->Add(t, kScaleTypes[t]);
        scaleType.SetOptions(std::move(types));
        scaleType.SetValue(kAuto);
        scaleType.SetFirstVersion(kChannelSettingsVersion);

        for (auto [attribute, id, name] : {std::tuple{c.scale.get(), channel::kScale, "Scale"},
                                           std::tuple{c.offset.get(), channel::kOffset, "Offset"}}) {
            attribute->SetObject(&channel);
            attribute->Define(id);
            attribute->SetName(name);
            attribute->SetValue(0);
            attribute->SetFirstVersion(kChannelSettingsVersion);
            // Scale and offset start hidden; OnUpdate shows them once the scale type reads
            // "Manual".
            attribute->SetHidden(true);
        }
        // Only the scale is held to zero or above. The offset gets no range here, so it may be
        // negative.
        auto range = std::make_unique<ZRRangeValidation>();
        range->SetMin(0);
        range->SetMax(FLT_MAX);
        c.scale->SetRangeValidation(std::move(range));
        channel.AddProperty(&scaleType);
        channel.AddProperty(c.scale.get());
        channel.AddProperty(c.offset.get());

        c.data->SetObject(this);
        c.data->SetOption(nullptr);
        channel.GetInputSignal()->SetValue(0);
        // This is the pointer that OnUpdate compares with and clears when the signal is destroyed,
        // so it is kept apart from the channel's own lookup.
        c.signal = channel.GetInputSignal();
    }

    m_Attributes = merrix::DefineRows(*this, kScopeMerrixRows);
    // The choice is not one of the rows: it lives in its own member, bears the same name as the
    // "Trigger Mode" row, and is translated to and from mode and edge by ChoiceChanged and
    // ModeOrEdgeChanged.
    m_pTriggerChoice->SetObject(this);
    m_pTriggerChoice->SetName("Trigger Mode");
    auto choices = std::make_unique<ZRLongOptions>(this, 4);
    choices->Add(kFallingEdge, "Falling Edge");
    choices->Add(kImmediate, "Immediate");
    choices->Add(kRisingEdge, "Rising Edge");
    m_pTriggerChoice->SetOptions(std::move(choices));
    m_pTriggerChoice->SetAsString("Falling Edge");

    m_Commands = merrix::DefineCommands(*this, kScopeMerrixCommands);
    // Arming is ours: the base's arm command runs nothing.
    GetArmTrigger()->SetObject(nullptr);
    GetArmTrigger()->Define(0);

    // From here on, a changed value reaches OnUpdate.
    for (ZRAttribute* a : Observed())
        if (a)
            a->AddObserver(this);
    m_bObserving = true;
}

// Instances on the drive count from 1, so channel 0 attaches to instance 1.
void ZRScopeMerrix::AttachOnLineChildren() {
    for (int i = 0; i < kMaxChannels; ++i)
        m_Channels[static_cast<size_t>(i)].object->Attach(GetDevice(), i + 1);
    // The choice follows the drive's mode and edge through the observer.
    GetTriggerMode()->Refresh(false);
    GetTriggerEdge()->Refresh(false);
}

// Stored channels are matched by position and keep their stored instance number. Positions past
// the last channel are ignored, as there is no object to attach.
void ZRScopeMerrix::AttachDBChildren() {
    merrix::AttachStoredChildren(*this, [this](int32_t, int32_t instance, size_t position) {
        if (position >= static_cast<size_t>(kMaxChannels))
            return;
        ZRScopeChannelMerrix* channel = m_Channels[position].object;
        channel->Attach(GetDevice(), instance);
        NameIfUnnamed(*channel, static_cast<int>(position));
    });
}

// A null source, one of another type or the scope itself leaves everything as it is.
void ZRScopeMerrix::Copy(ZRObject* source, bool) {
    auto* other = dynamic_cast<ZRScopeMerrix*>(source);
    if (!other || other == this)
        return;
    ZRObject::Copy(source, false);
    // A drive that never named its channels gives the copy their names now, as a new drive has
    // them, so that opening the project later writes none.
    for (int i = 0; i < kMaxChannels; ++i) {
        GetChannel(i)->Copy(other->GetChannel(i), true);
        NameIfUnnamed(*GetChannel(i), i);
    }
}

// Each call for a channel hands out the next one and moves the cursor on, so the order of the
// calls decides which channel is filled. Another type, or a call after the last channel, gives
// null and leaves the cursor alone.
ZRObject* ZRScopeMerrix::GetChild(int32_t type) {
    if (type != kScopeChannelType || m_ImportCursor >= static_cast<size_t>(kMaxChannels))
        return nullptr;
    return m_Channels[m_ImportCursor++].object;
}

bool ZRScopeMerrix::IsManualMode() const {
    return GetTriggerMode()->GetAsString() == "Manual";
}

// Checks the settings before anything is sent: manual mode needs a trigger source, and at least
// one channel needs a signal. If either is missing, a message is shown and the scope is neither
// marked armed nor commanded.
void ZRScopeMerrix::ArmTrigger() {
    if (IsManualMode() && GetTriggerSource()->GetInternalValue() == 0) {
        platform::core::MessageBox(kNoTriggerSource);
        return;
    }
    // The signal ids are added up only to see whether one is not 0; the 64-bit total keeps large
    // ids from wrapping round to 0.
    uint64_t assigned = 0;
    for (const Channel& c : m_Channels)
        assigned += c.object->GetInputSignal()->GetInternalValue();
    if (assigned == 0) {
        platform::core::MessageBox(kNoSignals);
        return;
    }
    // The armed mark is what lets IsDataReady report the coming capture; without it, displayed
    // data counts as already taken.
    SetArmed(true);
    ZRIndexSelection* status = GetTriggerStatus();
    status->Refresh(false);
    // The status was just refreshed because it picks the command: an idle scope is armed, while
    // one in another state, such as 3 for displaying data, is rearmed.
    Command(status->GetValue() == kIdle ? merrix::scope::kArm : merrix::scope::kRearm)->Execute(true);
}

// Stop is sent only if the refreshed status is not idle, and a second refresh then picks up the
// state that the command led to.
void ZRScopeMerrix::Idle() {
    ZRIndexSelection* status = GetTriggerStatus();
    status->Refresh(false);
    if (status->GetValue() != kIdle) {
        Command(merrix::scope::kStop)->Execute(true);
        status->Refresh(false);
    }
}

// Answers true once per arming, since reporting the data clears the armed mark. A second call on
// the same capture gives false, so the caller must read the channels after the first true.
bool ZRScopeMerrix::IsDataReady() {
    ZRIndexSelection* status = GetTriggerStatus();
    status->Refresh(false);
    if (status->GetValue() == kDisplayingData && IsArmed()) {
        SetArmed(false);
        return true;
    }
    return false;
}

bool ZRScopeMerrix::ReadChannel(int channel) {
    if (channel < 0 || channel >= kMaxChannels)
        return false;
    Channel& c = m_Channels[static_cast<size_t>(channel)];
    // The flag holds the outcome of the latest read, so a failed read also withdraws the validity
    // of an earlier one.
    c.valid = c.data->ReadData();
    return c.valid;
}

// GetChannel gives null for a number out of range, which counts as not enabled.
bool ZRScopeMerrix::ChannelEnabled(int channel) {
    ZRScopeChannelMerrix* c = GetChannel(channel);
    return c && c->GetInputSignal()->GetInternalValue() != 0;
}

bool ZRScopeMerrix::ChannelValid(int channel) {
    return channel >= 0 && channel < kMaxChannels && m_Channels[static_cast<size_t>(channel)].valid;
}

// For a channel number out of range the vector is left as the caller passed it.
void ZRScopeMerrix::GetChannelData(int channel, std::vector<float>& data) {
    if (ZRChannelDataMerrix* command = GetDataCommand(channel))
        command->CopyData(data);
}

// The legend comes from the option that SignalChanged gave the data command, so an id without an
// option reads "Unassigned" just as 0 does when it has none.
std::string ZRScopeMerrix::GetChannelLegend(int channel) {
    ZRChannelDataMerrix* command = GetDataCommand(channel);
    ZRChannelOption* option = command ? command->GetOption() : nullptr;
    return option ? option->GetName() : "Unassigned";
}

double ZRScopeMerrix::GetChannelOffset(int channel) {
    ZRFloatAttribute* offset = GetChannelOffsetAttribute(channel);
    return offset ? offset->GetValue() : 0.0;
}

double ZRScopeMerrix::GetChannelScale(int channel) {
    ZRFloatAttribute* scale = GetChannelScaleAttribute(channel);
    return scale ? scale->GetValue() : 0.0;
}

// Built at the first request and then kept, because the channels and the threshold hold on to
// units objects taken from its options.
ZRChannelOptionList* ZRScopeMerrix::GetChannelOptionList() {
    if (!m_pOptions) {
        m_pOptions = std::make_unique<ZRChannelOptionListMerrix>();
        m_pOptions->Build();
    }
    return m_pOptions.get();
}

std::string ZRScopeMerrix::GetChannelUnits(int channel) {
    if (channel < 0 || channel >= kMaxChannels)
        return {};
    ZRUnits* units = m_Channels[static_cast<size_t>(channel)].units;
    return units ? units->GetUnits() : std::string();
}

// Needs Init to have run, as the row's attribute exists only from then on; the cast matches the
// row's Float kind.
double ZRScopeMerrix::GetMsecPerSample() {
    return static_cast<ZRFloatAttribute*>(Attribute(merrix::scope::kSamplePeriod))->GetValue();
}

int ZRScopeMerrix::GetTimeDivision() {
    return static_cast<ZRLongAttribute*>(Attribute(merrix::scope::kSamplesPerDivision))->GetInternalValue();
}

// Channel attributes are tried first, and a match returns whether or not the reason is handled.
// What is left can only concern the trigger and timing attributes, for which just a changed value
// counts.
void ZRScopeMerrix::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    const int reason = ReasonOf(message);
    for (int i = 0; i < kMaxChannels; ++i) {
        Channel& c = m_Channels[static_cast<size_t>(i)];
        if (c.signal && subject == c.signal) {
            // The pointer is dropped so that neither a later comparison nor the destructor's pass
            // over Observed() touches the destroyed signal.
            if (reason == ZRUpdate::Destroying) {
                c.signal->RemoveObserver(this);
                c.signal = nullptr;
            } else if (reason == ZRUpdate::ValueChanged) {
                SignalChanged(i);
            }
            return;
        }
        // Changes of scale and offset are passed on as the scope's own, so an observer of the
        // scope need not watch the channels.
        if (subject == c.scale.get() || subject == c.offset.get()) {
            if (reason == ZRUpdate::UnitsChanged)
                Notify(ZRUpdate::UnitsChanged);
            else if (reason == ZRUpdate::ValueChanged)
                Notify(ZRUpdate::ValueChanged);
            return;
        }
        if (subject == GetChnScaleType(i)) {
            if (reason == ZRUpdate::ValueChanged) {
                // The "Same As" types count as not manual too, so they hide the channel's own
                // scale and offset.
                const bool manual = GetChnScaleType(i)->GetAsString() == "Manual";
                c.scale->SetHidden(!manual);
                c.offset->SetHidden(!manual);
            }
            return;
        }
    }
    if (reason != ZRUpdate::ValueChanged)
        return;
    if (subject == GetTriggerSource())
        TriggerSourceChanged();
    else if (subject == m_pTriggerChoice.get())
        ChoiceChanged();
    else if (subject == GetTriggerMode() || subject == GetTriggerEdge())
        ModeOrEdgeChanged();
    else if (subject == Attribute(merrix::scope::kSamplesPerDivision) ||
             subject == Attribute(merrix::scope::kSamplePeriod))
        Notify(ZRUpdate::ValueChanged);
}

// Looks up the option for the new signal id and hands it to the data command. Without an option,
// the channel's units become null, while the scale and offset attributes keep the units they had.
void ZRScopeMerrix::SignalChanged(int channel) {
    Channel& c = m_Channels[static_cast<size_t>(channel)];
    ZRChannelOption* option =
        GetChannelOptionList()->FindOption(c.object->GetInputSignal()->GetInternalValue());
    c.data->SetOption(option);
    c.units = option ? option->GetUnitsObject() : nullptr;
    if (option) {
        // Both attributes get the new units before either notifies, so an observer that reacts to
        // the first notice does not find the offset in the old units.
        c.scale->SetUnitsObject(c.units);
        c.offset->SetUnitsObject(c.units);
        c.scale->Notify(ZRUpdate::UnitsChanged);
        c.offset->Notify(ZRUpdate::UnitsChanged);
    }
    // Samples read so far belong to the former signal, so the channel is invalid until ReadChannel
    // succeeds again.
    c.valid = false;
    Notify(ZRUpdate::ValueChanged);
}

void ZRScopeMerrix::TriggerSourceChanged() {
    ZRChannelOption* option = GetChannelOptionList()->FindOption(GetTriggerSource()->GetInternalValue());
    ZRFloatAttribute* threshold = GetTriggerThreshold();
    // Hidden only for a known source that is not analog. With no option found, the threshold stays
    // visible and keeps its previous units.
    threshold->SetHidden(option && !option->IsAnalogType());
    if (option) {
        m_pThresholdUnits = option->GetUnitsObject();
        threshold->SetUnitsObject(m_pThresholdUnits);
        threshold->Notify(ZRUpdate::UnitsChanged);
    }
}

// Translates the user's choice into the drive's mode and edge. Immediate sets only the mode and
// leaves the edge alone, so the edge setting survives a spell of immediate triggering.
void ZRScopeMerrix::ChoiceChanged() {
    if (m_bModeGuard)
        return;
    // Setting the mode and edge below comes back through OnUpdate. Without the guard, choosing
    // "Rising Edge" while the edge is still falling would have the mode change put the choice back
    // to "Falling Edge" before the edge is written.
    m_bChoiceGuard = true;
    const int32_t choice = m_pTriggerChoice->GetValue();
    if (choice == kImmediate) {
        GetTriggerMode()->SetAsString("Auto");
    } else if (choice == kFallingEdge || choice == kRisingEdge) {
        GetTriggerMode()->SetAsString("Manual");
        GetTriggerEdge()->SetAsString(choice == kRisingEdge ? "Rising Edge" : "Falling Edge");
    }
    m_bChoiceGuard = false;
}

// The way back, for instance after a refresh from the drive: "Auto" gives Immediate whatever the
// edge, and "Manual" gives kRisingEdge or kFallingEdge by the edge's text.
void ZRScopeMerrix::ModeOrEdgeChanged() {
    if (m_bChoiceGuard)
        return;
    // Keeps ChoiceChanged from writing the mode and edge again while the choice is merely
    // following them.
    m_bModeGuard = true;
    if (!IsManualMode())
        m_pTriggerChoice->SetValue(kImmediate);
    else
        m_pTriggerChoice->SetValue(GetTriggerEdge()->GetAsString() == "Rising Edge" ? kRisingEdge
                                                                                    : kFallingEdge);
    m_bModeGuard = false;
}

/*
 * Runs a two-channel capture on the drive and holds its settings, samples and display scaling.
 * Init lays the settings out as fields of two composite parameters and then observes them; edits
 * come back through OnUpdate, which redraws, rebinds scales or rearms. A capture goes from
 * ArmTrigger through IsDataReady, polled until true, to ReadChannel for channel 0, whose upload
 * ParseDataBlock spreads over both traces. The trigger status and the last arm argument decide
 * whether an edit restarts the capture, and the flag in the spec keeps the scope's own
 * notifications from being taken for edits.
 */
#include "quorvance/stx/StxScope.h"

#include "kitbase/model/ZRAttributeField.h"
#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRChannelOption.h"
#include "kitbase/model/ZRChannelOptionList.h"
#include "kitbase/model/ZRChannelScale.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRScale.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUnits.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/Text.h"
#include "quorvance/stx/StxBlockSetup.h"
#include "quorvance/stx/StxCommand.h"
#include "quorvance/stx/StxDrive.h"
#include "quorvance/stx/StxIds.h"
#include "quorvance/stx/StxStorage.h"

#include <algorithm>
#include <initializer_list>

using block::Bind;
using platform::core::Format;

namespace {

constexpr int kStxScopeStatusIdle = 0;
constexpr int kStxScopeStatusAwaiting = 1;
constexpr int kStatusCollecting = 2;
// Blocks an upload may take before the traces must be full.
constexpr int kMaxBlocks = 14;

// Puts the attribute's value into the composite's characters from start on and keeps it there.
void Place(ZRAttribute& attribute, ZRCompositeAttribute* composite, int start, int length, bool refresh,
           ZRLongOptions* options = nullptr) {
    // Start and length are narrowed to a byte; the positions used in Init all lie below 32.
    auto field = std::make_unique<ZRAttributeField>(&attribute, composite, static_cast<unsigned char>(start),
                                                    static_cast<unsigned char>(length));
    // Must come before the move below, which leaves the local pointer empty.
    if (options)
        field->SetLongOptions(options);
    attribute.SetField(std::move(field));
    if (refresh)
        attribute.AddRefreshAttribute(composite);
}

// Values count up from 0 in the order of the texts, so for the trigger modes 0 is "Immediate", 1
// "Falling Edge" and 2 "Rising Edge". Reordering the texts changes what a stored number means.
std::unique_ptr<ZRLongOptions> StxScopeOptions(ZRObject* owner, std::initializer_list<const char*> texts) {
    auto options = std::make_unique<ZRLongOptions>(owner, 2);
    int32_t value = 0;
    for (const char* text : texts)
        options->Add(value++, text);
    return options;
}

} // namespace

// Only a reference to the spec is kept, so the spec must outlive the scope.
StxScope::StxScope(const Spec& spec) : m_Spec(spec) {
    SetClass(spec.type);
    SetVersion(spec.version);
    ZRDevice*& d = GetDevice();
    m_pSetup = std::make_unique<ZRCompositeAttribute>(d);
    m_pScales = std::make_unique<ZRCompositeAttribute>(d);
    for (Channel& c : m_Channels) {
        c.inputSignal = std::make_unique<ZRUlongAttribute>(d, 4);
        c.scale = std::make_unique<ZRUlongAttribute>(d, 4);
        c.offset = std::make_unique<ZRLongAttribute>(d, 4);
    }
    m_pSamplesPerDivision = std::make_unique<ZRUlongAttribute>(d, 4);
    m_pSamplePeriod = std::make_unique<ZRUlongAttribute>(d, 4);
    m_pTriggerSource = std::make_unique<ZRUlongAttribute>(d, 4);
    m_pTriggerMode = std::make_unique<ZRIndexSelection>(d);
    m_pTriggerThreshold = std::make_unique<ZRLongAttribute>(d, 4);
    m_pTriggerPosition = std::make_unique<ZRUlongAttribute>(d, 4);
    m_pTriggerStatus = std::make_unique<ZRIndexSelection>(d);
    m_pArm = spec.makeCommand(d);
    m_pQuery = spec.makeCommand(d);
    m_pStop = spec.makeCommand(d);
}

StxScope::~StxScope() {
    // The list includes the scale types inherited from the base class, which are not among the
    // members destroyed with this class, so they must not keep a pointer to this observer.
    for (ZRAttribute* a : Observed())
        a->RemoveObserver(this);
    // Done once the observers are gone, so that a threshold losing its scale cannot reach OnUpdate
    // and rearm the drive.
    m_pTriggerThreshold->SetScaleObject(nullptr);
    m_pTriggerThreshold->SetUnitsObject(nullptr);
}

// Init and the destructor share this list, so what is added here is both attached and detached.
// The trigger status is not in it: the scope's own status changes must not come back as edits.
std::vector<ZRAttribute*> StxScope::Observed() {
    std::vector<ZRAttribute*> observed;
    for (int i = 0; i < kChannels; ++i) {
        Channel& c = m_Channels[static_cast<size_t>(i)];
        observed.insert(observed.end(),
                        {c.inputSignal.get(), GetChnScaleType(i), c.scale.get(), c.offset.get()});
    }
    observed.insert(observed.end(),
                    {m_pSamplesPerDivision.get(), m_pSamplePeriod.get(), m_pTriggerSource.get(),
                     m_pTriggerMode.get(), m_pTriggerThreshold.get(), m_pTriggerPosition.get()});
    return observed;
}

void StxScope::Init() {
    ZRScope::Init();
    block::Init(*this, m_Spec.type, m_Spec.version, "Oscilloscope");
    SetChannelsNum(kChannels);

    // The drive's texts come first; each field then writes its own value over its characters.
    Bind(*m_pSetup, this, stx::attr::kScopeSetup, "Scope Setup");
    // The fields placed below cover characters 9 to 31 of this text; characters 0 to 8 keep what
    // the spec gives.
    m_pSetup->SetValue(m_Spec.setupText);
    Bind(*m_pScales, this, stx::attr::kScopeScales, "Scope Scales");
    m_pScales->SetValue(m_Spec.scalesText);

    for (int i = 0; i < kChannels; ++i) {
        Channel& c = m_Channels[static_cast<size_t>(i)];
        Bind(*c.inputSignal, this, stx::attr::kNone, "Input Signal");
        c.inputSignal->SetValue(i);
        // Channel A takes characters 30 and 31, channel B 28 and 29.
        Place(*c.inputSignal, m_pSetup.get(), 30 - 2 * i, 2, true);

        ZRIndexSelection& scaleType = *GetChnScaleType(i);
        Bind(scaleType, this, stx::attr::kNone, "Scale Type");
        // Channel A cannot follow itself, so only channel B is offered the third choice.
        auto types = i == 0 ? StxScopeOptions(this, {"Auto", "Manual"})
                            : StxScopeOptions(this, {"Auto", "Manual", "Same As ChA"});
        // Taken before SetOptions receives the list, because the field needs the same options.
        ZRLongOptions* typeOptions = types.get();
        scaleType.SetOptions(std::move(types));
        scaleType.SetValue(kAuto);
        Place(scaleType, m_pSetup.get(), 27 - i, 1, false, typeOptions);

        Bind(*c.scale, this, stx::attr::kNone, "Scale");
        c.scale->SetValue(0);
        // Matches the initial "Auto" scale type; OnUpdate shows scale and offset when the type
        // becomes "Manual".
        c.scale->SetHidden(true);
        // Scale and offset fill all 32 characters between them: A's scale is at 24 to 31 and its
        // offset at 16 to 23, B's scale at 8 to 15 and its offset at 0 to 7.
        Place(*c.scale, m_pScales.get(), 24 - 16 * i, 8, true);
        Bind(*c.offset, this, stx::attr::kNone, "Offset");
        c.offset->SetValue(100);
        c.offset->SetHidden(true);
        Place(*c.offset, m_pScales.get(), 16 - 16 * i, 8, true);
    }

    Bind(*m_pSamplesPerDivision, this, stx::attr::kNone, "Samples per division");
    block::PlainRange(*m_pSamplesPerDivision, 1, 128);
    m_pSamplesPerDivision->SetValue(32);
    Place(*m_pSamplesPerDivision, m_pSetup.get(), 22, 2, true);

    // Fifths of a millisecond on the drive.
    Bind(*m_pSamplePeriod, this, stx::attr::kNone, "Sample Period");
    m_pSamplePeriod->SetUnits("msec");
    m_pSamplePeriod->SetPrecision(1);
    // The stored number is five times the shown one: the 5 set below shows as 1.0 msec, and the
    // range 1 to 100 spans 0.2 to 20 msec.
    m_pSamplePeriod->SetScale(5.0);
    block::StoredRange(*m_pSamplePeriod, 1, 100);
    m_pSamplePeriod->SetInternalValue(5);
    Place(*m_pSamplePeriod, m_pSetup.get(), 24, 2, true);

    Bind(*m_pTriggerSource, this, stx::attr::kNone, "Trigger Source");
    m_pTriggerSource->SetValue(1);
    Place(*m_pTriggerSource, m_pSetup.get(), 19, 3, true);

    Bind(*m_pTriggerMode, this, stx::attr::kNone, "Trigger Mode");
    auto modes = StxScopeOptions(this, {"Immediate", "Falling Edge", "Rising Edge"});
    ZRLongOptions* modeOptions = modes.get();
    m_pTriggerMode->SetOptions(std::move(modes));
    m_pTriggerMode->SetValue(1);
    Place(*m_pTriggerMode, m_pSetup.get(), 18, 1, true, modeOptions);

    Bind(*m_pTriggerThreshold, this, stx::attr::kNone, "Trigger Threshold");
    m_pTriggerThreshold->SetValue(100);
    Place(*m_pTriggerThreshold, m_pSetup.get(), 9, 8, true);

    // Tenths of the screen on the drive.
    Bind(*m_pTriggerPosition, this, stx::attr::kNone, "Trigger Position");
    m_pTriggerPosition->SetUnits("% of screen");
    // A stored 5 shows as 50 %, and the range 1 to 9 spans 10 to 90 %.
    m_pTriggerPosition->SetScale(0.1);
    block::StoredRange(*m_pTriggerPosition, 1, 9);
    m_pTriggerPosition->SetInternalValue(5);
    Place(*m_pTriggerPosition, m_pSetup.get(), 17, 1, true);

    Bind(*m_pTriggerStatus, this, stx::attr::kNone, "Trigger Status");
    // Unlike the settings, the status is a field of neither parameter; the scope sets it as a
    // capture proceeds.
    m_pTriggerStatus->SetOptions(StxScopeOptions(this, {"Idle", "Awaiting Trigger", "Collecting Data"}));
    m_pTriggerStatus->SetValue(kStxScopeStatusIdle);
    m_pTriggerStatus->SetWritable(false);

    m_pArm->SetObject(this);
    // Arming and querying send the same "MOT"; they differ in the argument and in the answer
    // expected, an acknowledgement here and a response for the query.
    m_pArm->SetCommand("MOT", "", StxStorage::Ack);
    m_pQuery->SetObject(this);
    m_pQuery->SetCommand("MOT", "", StxStorage::Response);
    m_pStop->SetObject(this);
    m_pStop->SetCommand("ESC", "", StxStorage::Ack);

    AddProperty(m_pSetup.get());
    AddProperty(m_pScales.get());

    // Attached only after the initial values are set, so those assignments do not run OnUpdate.
    // The calls that follow do the first binding of scales and units directly.
    for (ZRAttribute* a : Observed())
        a->AddObserver(this);
    for (int i = 0; i < kChannels; ++i)
        SignalChanged(i);
    TriggerSourceChanged();
}

void StxScope::AttachDBChildren() {}

void StxScope::AttachOnLineChildren() {
    // The trigger mode was placed with the set-up composite as its refresh attribute, so
    // refreshing this one field is enough to read that parameter. The scales parameter is not
    // refreshed here.
    m_pTriggerMode->Refresh(false);
}

ZRChannelOptionList* StxScope::GetTriggerOptionList() {
    if (!m_pTriggerList)
        m_pTriggerList = m_Spec.makeChannelList(this, true);
    return m_pTriggerList.get();
}

// Made on first use and then kept. ParseDataBlock compares options by address, which relies on
// both channels being looked up in this one list.
ZRChannelOptionList* StxScope::GetChannelOptionList() {
    if (!m_pChannelList)
        m_pChannelList = m_Spec.makeChannelList(this, false);
    return m_pChannelList.get();
}

// Searches by the stored signal value, not the shown one. Callers must handle null, which stands
// for a signal the list does not have.
ZRChannelOption* StxScope::OptionOf(int channel) {
    return GetChannelOptionList()->FindOption(At(channel).inputSignal->GetInternalValue());
}

void StxScope::SignalChanged(int channel) {
    Channel& c = m_Channels.at(static_cast<size_t>(channel));
    // Until a signal is found the channel shows velocities.
    ZRChannelOption* option = OptionOf(channel);
    const block::ScaleUnits velocity = stx::ModelsOf(this, stx::Model::Velocity);
    c.scaleObject = option ? option->GetScaleObject() : velocity.scale;
    c.unitsObject = option ? option->GetUnitsObject() : velocity.units;
    for (ZRValAttribute* a : std::initializer_list<ZRValAttribute*>{c.scale.get(), c.offset.get()}) {
        a->SetScaleObject(c.scaleObject);
        a->SetUnitsObject(c.unitsObject);
    }
    // The samples were divided by the old signal's scale, so they no longer count as valid; they
    // stay in the trace until the next upload clears it.
    c.dataValid = false;
    Notify(ZRUpdate::ValueChanged);
    *m_Spec.updating = true;
    // The raised flag makes OnUpdate ignore these notifications, which it would otherwise answer
    // with another redraw for each. Nothing may return before the flag is lowered, or the scope
    // would stop reacting to edits.
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{c.scale.get(), c.offset.get()}) {
        a->Notify(ZRUpdate::ValueChanged);
        a->Notify(ZRUpdate::UnitsChanged);
    }
    *m_Spec.updating = false;
}

void StxScope::TriggerSourceChanged() {
    // The trigger has its own list of signals. When the source is found there, the threshold is
    // hidden unless the signal is analog, and it takes over that signal's scale and units.
    ZRChannelOption* option = GetTriggerOptionList()->FindOption(m_pTriggerSource->GetInternalValue());
    // A source no signal has keeps the threshold as it is shown, in plain drive units.
    if (option)
        m_pTriggerThreshold->SetHidden(!option->IsAnalogType());
    m_pTriggerThreshold->SetScaleObject(option ? option->GetScaleObject() : nullptr);
    m_pTriggerThreshold->SetUnitsObject(option ? option->GetUnitsObject() : nullptr);
    *m_Spec.updating = true;
    m_pTriggerThreshold->Notify(ZRUpdate::UnitsChanged);
    m_pTriggerThreshold->Notify(ZRUpdate::ValueChanged);
    *m_Spec.updating = false;
}

// Sorts edits into those that only change the display, which are passed on with Notify, and those
// that change what the drive captures, which go to Rearm. Scale and offset also react to new
// units; everything else reacts to a changed value only.
void StxScope::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (*m_Spec.updating || !subject)
        return;
    const int reason = ReasonOf(message);
    auto is = [subject](ZRAttribute* a) { return subject == static_cast<platform::core::Subject*>(a); };
    for (int i = 0; i < kChannels; ++i) {
        Channel& c = m_Channels[static_cast<size_t>(i)];
        if ((reason == ZRUpdate::ValueChanged || reason == ZRUpdate::UnitsChanged) &&
            (is(c.scale.get()) || is(c.offset.get()))) {
            Notify(ZRUpdate::ValueChanged);
            return;
        }
        // With another reason the loop goes on just to test the next channel's scale and offset.
        if (reason != ZRUpdate::ValueChanged)
            continue;
        if (is(c.inputSignal.get())) {
            // The new scale is bound first, so OnSignalChanged and the arm argument built in Rearm
            // already see the new signal.
            SignalChanged(i);
            OnSignalChanged(i);
            Rearm();
            return;
        }
        if (is(GetChnScaleType(i))) {
            // "Auto" and "Same As ChA" both hide the channel's own scale and offset.
            const bool manual = GetChnScaleType(i)->GetAsString() == "Manual";
            c.scale->SetHidden(!manual);
            c.offset->SetHidden(!manual);
            Notify(ZRUpdate::ValueChanged);
            return;
        }
    }
    if (reason != ZRUpdate::ValueChanged)
        return;
    if (is(m_pTriggerSource.get())) {
        TriggerSourceChanged();
        // The flag holds the mode of the last arm, not the present setting. An immediate capture
        // is armed with a fixed source, slope and threshold, so a new source makes no difference
        // to it.
        if (!m_bImmediate)
            Rearm();
    } else if (is(m_pSamplesPerDivision.get())) {
        Notify(ZRUpdate::ValueChanged);
    } else if (is(m_pSamplePeriod.get()) || is(m_pTriggerMode.get())) {
        Rearm();
    } else if (is(m_pTriggerPosition.get()) || is(m_pTriggerThreshold.get())) {
        if (!m_bImmediate)
            Rearm();
    }
}

void StxScope::ArmTrigger() {
    // Ends an earlier abort; otherwise IsDataReady and ReadChannel would go on answering false.
    m_bAbort = false;
    m_bImmediate = m_pTriggerMode->GetAsString() == "Immediate";
    const std::string argument = ArmArgument();
    // When arming fails, the stop command is sent and the status and m_Armed stay as they were.
    if (!m_pArm->ExecuteWithArgument(argument, true)) {
        m_pStop->Execute(true);
        return;
    }
    // Kept so that Rearm can tell whether the settings still describe the running capture.
    m_Armed = argument;
    m_pTriggerStatus->SetValue(kStxScopeStatusAwaiting);
    SetArmed(true);
}

// Joins hexadecimal fields without separators, so order and widths matter. With option indexes 3
// and 10, source index 3, falling edge, a stored threshold of 100, 1.0 msec and position 5 the
// result is "030A003050D250064". In immediate mode the same settings give "030A01D050D150005".
// Unknown signals go out as index 0.
std::string StxScope::ArmArgument() {
    ZRChannelOptionList* channels = GetChannelOptionList();
    std::string argument;
    for (int i = 0; i < kChannels; ++i) {
        ZRChannelOption* option = channels->FindOption(At(i).inputSignal->GetInternalValue());
        argument += Format("%02X", option ? static_cast<unsigned>(option->GetIndex()) : 0u);
    }
    int slope = 1;
    int32_t threshold = 5;
    if (m_pTriggerMode->GetAsString() == "Immediate") {
        argument += "01D";
    } else {
        ZRChannelOption* source = GetTriggerOptionList()->FindOption(m_pTriggerSource->GetInternalValue());
        argument += Format("%03X", source ? static_cast<unsigned>(source->GetIndex()) : 0u);
        slope = m_pTriggerMode->GetAsString() == "Falling Edge" ? 2 : 1;
        threshold = static_cast<int32_t>(m_pTriggerThreshold->GetInternalValue());
    }
    // The cast cuts off decimals, so the tiny addend keeps a product that lands just below 3 from
    // becoming 2.
    const auto period = static_cast<unsigned>(m_pSamplePeriod->GetValue() * 5.0 + 1e-9);
    // Four digits are the minimum for the threshold; a negative one takes eight, so -100 goes out
    // as FFFFFF9C.
    argument +=
        Format("%02X%02X%d%d%04X", period, 13u, slope,
               static_cast<int>(m_pTriggerPosition->GetInternalValue()), static_cast<uint32_t>(threshold));
    return argument;
}

// Sends the query without an argument, which asks for the state; ReadChannel adds a block number
// to fetch data.
bool StxScope::IsDataReady() {
    if (!IsArmed() || m_bAbort)
        return false;
    // "BSY" comes back as a failed exchange: the drive is still waiting or filling its memory.
    if (!m_pQuery->Execute(true) || m_pQuery->GetReply() == "BSY")
        return false;
    // Each capture is reported ready once: later polls answer false until the next arm, so the
    // caller must go on to ReadChannel now.
    SetArmed(false);
    return true;
}

void StxScope::ClearTraces() {
    for (Channel& c : m_Channels) {
        c.trace.clear();
        c.dataValid = false;
    }
}

// Channel 0 must be read first. A call for channel 1 sends nothing and just reports whether that
// upload succeeded.
bool StxScope::ReadChannel(int channel) {
    if (m_bAbort)
        return false;
    // One upload, made for channel A, fills both traces.
    if (channel != 0)
        return channel > 0 && channel < kChannels && At(channel).dataValid;
    m_pTriggerStatus->SetValue(kStatusCollecting);
    // Every upload starts from empty traces; a failed or spoilt block ends it incomplete.
    ClearTraces();
    // Blocks are requested as "00" to "0D". If all of them arrive without filling the traces, no
    // channel is marked valid and the read fails.
    for (int block = 0; block < kMaxBlocks; ++block) {
        if (!m_pQuery->ExecuteWithArgument(Format("%02X", static_cast<unsigned>(block)), true))
            break;
        const Block result = ParseDataBlock(m_pQuery->GetReply());
        if (result == Block::Bad)
            break;
        if (result == Block::Complete) {
            if (GetRunContinuous())
                m_pStop->Execute(true);
            break;
        }
    }
    // ParseDataBlock marks both channels valid together, so testing channel A is enough. Partly
    // filled traces are dropped rather than shown.
    if (!At(0).dataValid)
        ClearTraces();
    return At(0).dataValid;
}

// Can be called block after block, since samples are appended to what the traces already hold. A
// bad token ends the block, but samples read before it stay until ReadChannel clears them.
StxScope::Block StxScope::ParseDataBlock(const std::string& reply) {
    ZRChannelOption* options[kChannels] = {OptionOf(0), OptionOf(1)};
    // Channels on the same signal get one number per sample, which goes into both traces;
    // otherwise the numbers alternate A, B, A, B. Two unknown signals are both null and count as
    // the same.
    const bool shared = options[0] == options[1];
    const uint32_t masks[kChannels] = {SampleMask(0), SampleMask(1)};
    const size_t points = static_cast<size_t>(GetNumDataPoints());
    // Starts anew with each call, so the first number of every block is read as channel A's.
    int counter = 0;
    size_t begin = 0;
    for (;;) {
        // Without a further separator, find returns npos and min turns it into the end of the
        // reply. An empty reply, or one that ends in "&" before the traces are full, therefore
        // yields an empty token and a bad block.
        const size_t end = std::min(reply.find('&', begin), reply.size());
        const std::string token = reply.substr(begin, end - begin);
        // Eight hexadecimal digits are the most 32 bits can hold. Testing length and digits first
        // also keeps stoul from throwing.
        if (token.empty() || token.size() > 8 ||
            token.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
            return Block::Bad;
        const auto raw = static_cast<uint32_t>(std::stoul(token, nullptr, 16));
        const int channel = shared ? 0 : counter % 2;
        // A masked word is a set of bits, taken as it came (a 16-bit word is not sign-extended).
        const uint32_t mask = masks[channel];
        // The number of digits decides the width: "FFFE" is -2, but "0000FFFE" is 65534. With a
        // mask of 4, "0006" gives 1 and "0003" gives 0.
        const int32_t number = mask != 0           ? ((raw & mask) != 0 ? 1 : 0)
                               : token.size() == 4 ? static_cast<int16_t>(static_cast<uint16_t>(raw))
                                                   : static_cast<int32_t>(raw);
        ZRChannelOption* option = options[channel];
        ZRScale* scale = option ? option->GetScaleObject() : nullptr;
        double divisor = 1.0;
        // Resets the divisor, which the failed call may have changed; the sample then stays in
        // plain drive units.
        if (!scale || !scale->GetScaleFactor(divisor) || divisor == 0.0)
            divisor = 1.0;
        // A factor of 10 turns the number 125 into 12.5.
        const auto sample = static_cast<float>(number / divisor);
        for (int i = 0; i < kChannels; ++i) {
            std::vector<float>& trace = m_Channels[static_cast<size_t>(i)].trace;
            // Samples beyond the wanted number of points are dropped.
            if ((shared || i == counter % 2) && trace.size() < points)
                trace.push_back(sample);
        }
        if (!shared)
            ++counter;
        // Channel B never gets ahead of A, whether the numbers alternate or are shared, so a full
        // B means that both are full.
        if (At(1).trace.size() >= points) {
            for (Channel& c : m_Channels)
                c.dataValid = true;
            return Block::Complete;
        }
        if (end >= reply.size())
            return Block::More;
        begin = end + 1;
    }
}

bool StxScope::StatusIsIdle() const {
    return m_pTriggerStatus->GetValue() == kStxScopeStatusIdle;
}

void StxScope::Idle() {
    // An idle scope sends no stop command to the drive.
    if (StatusIsIdle())
        return;
    m_pStop->Execute(true);
    m_pTriggerStatus->SetValue(kStxScopeStatusIdle);
}

// Compares the arm arguments instead of tracking which setting changed, so an edit that leaves the
// argument the same, such as a new threshold in immediate mode, does not disturb the capture.
void StxScope::Rearm() {
    // A value that only looks different (its scale went, with the drive that is being destroyed)
    // leaves the running capture alone.
    if (StatusIsIdle() || ArmArgument() == m_Armed)
        return;
    // Holds off polls and uploads while the old capture is stopped; ArmTrigger lowers the flag
    // again.
    m_bAbort = true;
    m_pStop->Execute(true);
    ArmTrigger();
}

bool StxScope::ChannelEnabled(int) {
    return true;
}

bool StxScope::ChannelValid(int channel) {
    return channel >= 0 && channel < kChannels && At(channel).dataValid;
}

// Grows the caller's vector when needed but does not shrink it, so a longer one keeps its old
// tail. Points without a sample read as 0: with 3 samples and 5 points, the last two are 0.
// Validity is not tested here; that is left to ChannelValid.
void StxScope::GetChannelData(int channel, std::vector<float>& data) {
    const size_t points = static_cast<size_t>(GetNumDataPoints());
    if (data.size() < points)
        data.resize(points);
    const std::vector<float>* trace = channel >= 0 && channel < kChannels ? &At(channel).trace : nullptr;
    for (size_t i = 0; i < points; ++i)
        data[i] = trace && i < trace->size() ? (*trace)[i] : 0.0f;
}

std::string StxScope::GetChannelLegend(int channel) {
    ZRChannelOption* option = channel >= 0 && channel < kChannels ? OptionOf(channel) : nullptr;
    return option ? option->GetName() : "Unassigned";
}

double StxScope::GetChannelOffset(int channel) {
    return channel >= 0 && channel < kChannels ? At(channel).offset->GetValue() : 0.0;
}

double StxScope::GetChannelScale(int channel) {
    return channel >= 0 && channel < kChannels ? At(channel).scale->GetValue() : 0.0;
}

std::string StxScope::GetChannelUnits(int channel) {
    // These are the units bound by the last SignalChanged, velocity units if the signal was not
    // found then.
    ZRUnits* units = channel >= 0 && channel < kChannels ? At(channel).unitsObject : nullptr;
    return units ? units->GetUnits() : std::string();
}

double StxScope::GetMsecPerSample() {
    return m_pSamplePeriod->GetValue();
}

double StxScope::GetTriggerPercent() {
    // A drive whose firmware has no trigger position captures from the trigger on.
    if (!m_pTriggerPosition->IsSupported())
        return 0.0;
    // ScaleValue converts the variable in place, so a stored 5 comes back as 50; if it fails, the
    // result is 0.
    double percent = m_pTriggerPosition->GetInternalValue();
    return m_pTriggerPosition->ScaleValue(percent) ? percent : 0.0;
}

int StxScope::GetTimeDivision() {
    return static_cast<int>(m_pSamplesPerDivision->GetValue());
}

/*
 * Runs the drive's oscilloscope, from choosing signals to handing out scaled samples. Choosing a
 * signal looks up its option, which settles the sample width, the attribute id to read, the scale
 * and the units. A capture then goes through ArmTrigger, IsDataReady until it answers true,
 * ReadChannel for each channel wanted and GetChannelData. The armed flag and the trigger status
 * together tell a new capture from an old one, and each channel's read flag tells whether its last
 * read succeeded.
 */
#include "quorvance/tarvik/ZRNoxelScope.h"

#include "kitbase/model/ZRChannelOption.h"
#include "kitbase/model/ZRChannelScale.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUnits.h"
#include "kitbase/model/ZRValAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/Text.h"
#include "quorvance/tarvik/TarvikBlockTables.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/TarvikStorage.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRNoxelChannelOptionList.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <charconv>

using namespace tarvik;
using namespace tarvik::param;

namespace {

// First versions of the attributes marked with them in Init; kScaleTypeVersion also covers the
// samples per division.
constexpr uint32_t kScaleVersion = 0x10C18;
constexpr uint32_t kScaleTypeVersion = 0x11D00;
constexpr uint32_t kTriggerPositionVersion = 0x12007;
constexpr int kNoxelScopeStatusAwaiting = 0;
constexpr int kNoxelScopeStatusIdle = 2;
constexpr const char* kNoText = "No string represention of channel data";

// The channels' blocks lie one after another, so channel 2 starts at entry 2 * kBlocks and Refresh
// adds the block number to reach the rest. Without an option the id is 0, which Refresh and Exists
// take as nothing to read.
int32_t DataId(ZRChannelOption* option, int channel) {
    if (!option)
        return 0;
    return AttributeId(option->Is16BitData() ? kScopeData16 : kScopeData32, TarvikChannelData::kBlocks * channel);
}

} // namespace

// ---- channel data

TarvikChannelData::TarvikChannelData(ZRDevice*& device, int channel) : ZRAttribute(device), m_Channel(channel) {
    SetWritable(false);
}

TarvikChannelData::~TarvikChannelData() {
    // Called here while the object is still a TarvikChannelData; in a base destructor that part
    // would already be gone.
    NotifyDestroying();
}

void TarvikChannelData::SetChannelOption(ZRChannelOption* option) {
    // Borrowed, not owned: the option has to outlive its use here. The id must be defined again
    // with each option, because 16-bit and 32-bit samples are read from different attributes.
    m_pOption = option;
    Define(DataId(option, m_Channel));
}

// Leaves the output untouched when there is no option or the option has no scale.
void TarvikChannelData::ScaleInto(std::vector<float>& out) const {
    if (!m_pOption || !m_pOption->GetScaleObject())
        return;
    m_pOption->GetScaleObject()->ScaleChannelData(m_Samples.data(), kSamples, out);
}

// Each sample takes a fixed 4 or 8 hexadecimal digits with no separator. A sample that is cut off
// or holds another character becomes 0, and the ones after it keep their places.
void TarvikChannelData::DecodeBlock(const std::string& text, bool is16Bit, int32_t* samples) {
    const size_t width = is16Bit ? 4 : 8;
    for (size_t j = 0; j < static_cast<size_t>(kSamplesPerBlock); ++j) {
        uint32_t value = 0;
        const size_t at = j * width;
        bool read = at + width <= text.size();
        if (read) {
            const char* first = text.data() + at;
            const auto [end, error] = std::from_chars(first, first + width, value, 16);
            // from_chars stops at the first character that is no digit and still reports success,
            // so the end is checked too: "12G4" would otherwise pass as 0x12.
            read = error == std::errc() && end == first + width;
        }
        if (!read)
            value = 0;
        else if (is16Bit)
            value = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(value & 0xFFFF)));
        samples[j] = static_cast<int32_t>(value);
    }
}

bool TarvikChannelData::Refresh(bool) {
    const int32_t id = GetAttribute();
    // A signal the option list does not know has no samples to read.
    if (id == 0)
        return false;
    // Answers true with the samples left as they are, since no read is due.
    if (!IsReadValid() || id == -1)
        return true;
    auto* storage = dynamic_cast<TarvikStorage*>(GetStorage());
    if (!storage || IsOffLine())
        return false;
    const bool is16Bit = !m_pOption || m_pOption->Is16BitData();
    std::string text;
    // Blocks are decoded straight into the held samples, so a failure halfway leaves new blocks in
    // front of old ones. The false answer marks the whole set as unusable, and observers hear only
    // of a complete read.
    for (int b = 0; b < kBlocks; ++b) {
        try {
            if (!storage->ReadRaw(GetClassId(), GetInstance(), id + b, text))
                return false;
        } catch (const ZRError& error) {
            ShowNamed(error.GetMessage());
            return false;
        }
        DecodeBlock(text, is16Bit, m_Samples.data() + b * kSamplesPerBlock);
    }
    Notify(ZRUpdate::ValueChanged);
    return true;
}

bool TarvikChannelData::Exists() {
    if (!HasId() || GetAttribute() == 0 || !GetDevice())
        return false;
    return !IsOffLine() && IsSupported();
}

// Samples have no text form: both getters return the same fixed notice, and the setters and Save
// below refuse.
std::string TarvikChannelData::GetAsString() {
    return kNoText;
}

std::string TarvikChannelData::GetInternalAsString() {
    return kNoText;
}

bool TarvikChannelData::SetAsString(const std::string&) {
    return false;
}

bool TarvikChannelData::SetInternalAsString(const std::string&) {
    return false;
}

bool TarvikChannelData::SetInternalAsFormattedString(const std::string&, int) {
    return false;
}

bool TarvikChannelData::Save() {
    return false;
}

// ---- scope

ZRNoxelScope::ZRNoxelScope()
    : m_pSamplePeriod(MakeAttr<ZRUlongAttribute>(GetDevice(), 2)),
      m_pSamplesPerDivision(MakeAttr<ZRLongAttribute>(GetDevice(), 1)),
      m_pTriggerMode(MakeAttr<ZRIndexSelection>(GetDevice())),
      m_pTriggerThreshold(MakeAttr<ZRLongAttribute>(GetDevice(), 4)),
      m_pTriggerSource(MakeAttr<ZRUlongAttribute>(GetDevice(), 1)),
      m_pTriggerPosition(MakeAttr<ZRUlongAttribute>(GetDevice(), 1)),
      m_pTriggerStatus(MakeAttr<ZRIndexSelection>(GetDevice())) {
    for (Channel& c : m_Channels) {
        c.inputSignal = MakeAttr<ZRUlongAttribute>(GetDevice(), 1);
        c.scale = MakeAttr<ZRLongAttribute>(GetDevice(), 4);
        c.offset = MakeAttr<ZRLongAttribute>(GetDevice(), 4);
    }
    for (int c = 0; c < kMaxChannels; ++c)
        m_Channels[c].data = std::make_unique<TarvikChannelData>(GetDevice(), c);
}

ZRNoxelScope::~ZRNoxelScope() {
    // Runs before the members are destroyed, so the channels' attributes still exist when the
    // scope is taken off their observer lists.
    for (ZRAttribute* a : Observed())
        a->RemoveObserver(this);
}

// Init attaches and the destructor detaches through this one list, so an attribute added here is
// covered at both ends. OnUpdate needs a matching branch for it to have an effect.
std::vector<ZRAttribute*> ZRNoxelScope::Observed() {
    std::vector<ZRAttribute*> observed;
    for (int c = 0; c < kMaxChannels; ++c) {
        observed.push_back(m_Channels[c].inputSignal.get());
        observed.push_back(GetChnScaleType(c));
        observed.push_back(m_Channels[c].scale.get());
        observed.push_back(m_Channels[c].offset.get());
    }
    observed.push_back(m_pSamplePeriod.get());
    observed.push_back(m_pSamplesPerDivision.get());
    observed.push_back(m_pTriggerSource.get());
    return observed;
}

void ZRNoxelScope::Init() {
    ZRScope::Init();
    SetClass(kScopeType);
    SetVersion(kBlockVersion);
    GetName().SetValue("Oscilloscope");

    for (int c = 0; c < kMaxChannels; ++c) {
        Channel& ch = m_Channels[c];
        Bind(*ch.inputSignal, this, AttributeId(kScopeInputSignal, c), "Input Signal");
        // Signal 0 means unassigned; ChannelEnabled tests for it.
        ch.inputSignal->SetInternalValue(0);

        ZRIndexSelection& scaleType = *GetChnScaleType(c);
        Bind(scaleType, this, AttributeId(kScopeScaleType, c), "Scale Type");
        auto options = std::make_unique<ZRLongOptions>(this, 1);
        options->Add(kAuto, "Auto");
        options->Add(kManual, "Manual");
        // A channel can follow only those before it, so no two can follow each other: the first
        // gets no such entry, the third gets "Same As ChA" and "Same As ChB".
        for (int k = 0; k < c; ++k)
            options->Add(kSameAsChA + k, platform::core::Format("Same As Ch%c", 'A' + k));
        scaleType.SetOptions(std::move(options));
        scaleType.SetFirstVersion(kScaleTypeVersion);

        Bind(*ch.scale, this, AttributeId(kScopeScale, c), "Scale");
        SetValRange(*ch.scale, 0, 2147483647.0);
        Bind(*ch.offset, this, AttributeId(kScopeOffset, c), "Offset");
        for (ZRLongAttribute* a : {ch.scale.get(), ch.offset.get()}) {
            a->SetFirstVersion(kScaleVersion);
            // Hidden until the scale type becomes "Manual", when OnUpdate shows both.
            a->SetHidden(true);
        }
        ch.data->SetObject(this);
        // No signal is chosen yet, so the data gets id 0 and a read fails until SignalChanged
        // supplies an option.
        ch.data->SetChannelOption(nullptr);
        ch.read = false;
        AddProperty(ch.inputSignal.get());
        AddProperty(&scaleType);
        AddProperty(ch.scale.get());
        AddProperty(ch.offset.get());
    }

    Bind(*m_pSamplePeriod, this, AttributeId(kScopeSamplePeriod), "Sample Period", "msec");
    m_pSamplePeriod->SetInternalValue(1);
    m_pSamplePeriod->SetPrecision(2);
    SetValRange(*m_pSamplePeriod, 1, 65535);
    Bind(*m_pSamplesPerDivision, this, AttributeId(kScopeSamplesPerDivision), "Samples per division");
    m_pSamplesPerDivision->SetInternalValue(32);
    SetValRange(*m_pSamplesPerDivision, 1, 128);
    m_pSamplesPerDivision->SetFirstVersion(kScaleTypeVersion);
    Bind(*m_pTriggerMode, this, AttributeId(kScopeTriggerMode), "Trigger Mode");
    SetLongOptions(*m_pTriggerMode, this, {{2, "Falling Edge"}, {0, "Immediate"}, {1, "Rising Edge"}});
    m_pTriggerMode->SetAsString("Immediate");
    Bind(*m_pTriggerThreshold, this, AttributeId(kScopeTriggerThreshold), "Trigger Threshold");
    m_pTriggerThreshold->SetInternalValue(0);
    Bind(*m_pTriggerSource, this, AttributeId(kScopeTriggerSource), "Trigger Source");
    m_pTriggerSource->SetInternalValue(0);
    Bind(*m_pTriggerPosition, this, AttributeId(kScopeTriggerPosition), "Trigger Position", "% of screen");
    // The raw position runs from 0 to 127 and is divided by 1.27 for display, so 127 shows as 100
    // percent and 64 as about 50.4.
    m_pTriggerPosition->SetScale(1.27);
    SetValRange(*m_pTriggerPosition, 0, 127);
    m_pTriggerPosition->SetFirstVersion(kTriggerPositionVersion);
    m_pTriggerPosition->SetInternalValue(0);
    Bind(*m_pTriggerStatus, this, AttributeId(kScopeTriggerStatus), "Trigger Status");
    SetLongOptions(*m_pTriggerStatus, this, {{0, "Awaiting Trigger"}, {1, "Collecting Data"}, {2, "Idle"}});
    m_pTriggerStatus->SetAsString("Idle");
    m_pTriggerStatus->SetWritable(false);
    GetArmTrigger()->Define(AttributeId(kScopeArmTrigger));

    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{
             m_pSamplePeriod.get(), m_pSamplesPerDivision.get(), m_pTriggerMode.get(), m_pTriggerThreshold.get(),
             m_pTriggerSource.get(), m_pTriggerPosition.get()})
        AddProperty(a);
    AddStatus(m_pTriggerStatus.get());
    SetArmed(false);
    m_bNewData = false;
    // Observing starts last, so the defaults set above do not run OnUpdate on a half-built scope.
    for (ZRAttribute* a : Observed())
        a->AddObserver(this);
}

// Each change is handled by the first branch that matches its subject and reason; others are
// ignored.
void ZRNoxelScope::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    const int reason = ReasonOf(message);
    for (int c = 0; c < kMaxChannels; ++c) {
        Channel& ch = m_Channels[c];
        if (subject == ch.inputSignal.get() && reason == ZRUpdate::ValueChanged) {
            SignalChanged(c);
            return;
        }
        if (subject == GetChnScaleType(c) && reason == ZRUpdate::ValueChanged) {
            const bool manual = GetChnScaleType(c)->GetAsString() == "Manual";
            ch.scale->SetHidden(!manual);
            ch.offset->SetHidden(!manual);
            return;
        }
        // TakeScaleAndUnits raises both reasons on scale and offset, so one signal change can
        // reach the scope's own observers several times.
        if ((subject == ch.scale.get() || subject == ch.offset.get()) &&
            (reason == ZRUpdate::ValueChanged || reason == ZRUpdate::UnitsChanged)) {
            Notify(ZRUpdate::ValueChanged);
            return;
        }
    }
    if (subject == m_pTriggerSource.get() && reason == ZRUpdate::ValueChanged) {
        TriggerSourceChanged();
        return;
    }
    if ((subject == m_pSamplePeriod.get() || subject == m_pSamplesPerDivision.get()) &&
        reason == ZRUpdate::ValueChanged)
        Notify(ZRUpdate::ValueChanged);
}

ZRChannelOption* ZRNoxelScope::FindOption(uint32_t signal) {
    ZRChannelOptionList* list = GetChannelOptionList();
    return list ? list->FindOption(signal) : nullptr;
}

// The option must not be null; both callers check. The raw number stays the same while its
// displayed value changes, so the two notifications are sent explicitly. Scale and units are
// passed as pointers to the option's own objects.
void ZRNoxelScope::TakeScaleAndUnits(ZRAttribute* attribute, ZRChannelOption* option) {
    if (auto* value = dynamic_cast<ZRValAttribute*>(attribute))
        value->SetScaleObject(option->GetScaleObject());
    attribute->SetUnitsObject(option->GetUnitsObject());
    attribute->Notify(ZRUpdate::ValueChanged);
    attribute->Notify(ZRUpdate::UnitsChanged);
}

void ZRNoxelScope::SignalChanged(int channel) {
    Channel& ch = m_Channels[channel];
    ZRChannelOption* option = FindOption(ch.inputSignal->GetInternalValue());
    ch.data->SetChannelOption(option);
    // A signal missing from the list leaves scale and offset with their former scale and units,
    // while the data loses its option and can no longer be read.
    if (option) {
        TakeScaleAndUnits(ch.scale.get(), option);
        TakeScaleAndUnits(ch.offset.get(), option);
    }
    // The samples held belong to the previous signal.
    ch.read = false;
    Notify(ZRUpdate::ValueChanged);
}

void ZRNoxelScope::TriggerSourceChanged() {
    // For a source missing from the list the threshold is shown and keeps the scale and units it
    // had.
    ZRChannelOption* option = FindOption(m_pTriggerSource->GetInternalValue());
    // A digital trigger has no level to set.
    m_pTriggerThreshold->SetHidden(option && !option->IsAnalogType());
    if (option)
        TakeScaleAndUnits(m_pTriggerThreshold.get(), option);
}

bool ZRNoxelScope::AnyChannelInUse() {
    for (int c = 0; c < kMaxChannels; ++c) {
        if (ChannelEnabled(c))
            return true;
    }
    return false;
}

void ZRNoxelScope::ArmTrigger() {
    // Without an assigned channel nothing is sent and the armed state stays as it was.
    if (!AnyChannelInUse())
        return;
    SetArmed(true);
    // A refused arming leaves the drive idle with the last capture's samples: nothing is armed,
    // so no poll may take those for a new capture.
    if (!GetArmTrigger()->Execute(true)) {
        SetArmed(false);
        return;
    }
    // A capture that ended before this arming must not read as this one's.
    m_pTriggerStatus->SetValue(kNoxelScopeStatusAwaiting);
}

bool ZRNoxelScope::ChannelEnabled(int channel) {
    // The range test comes first and keeps a bad index away from the array, as in the other
    // channel queries.
    return channel >= 0 && channel < kMaxChannels && m_Channels[channel].inputSignal->GetInternalValue() != 0;
}

bool ZRNoxelScope::ChannelValid(int channel) {
    // ReadChannel sets this flag from the outcome of its read; Init and a change of signal clear
    // it.
    return channel >= 0 && channel < kMaxChannels && m_Channels[channel].read;
}

void ZRNoxelScope::GetChannelData(int channel, std::vector<float>& data) {
    // A short vector grows, with zeros in the new places, and a longer one is never cut. For an
    // unknown channel or one without an option the contents otherwise stay as they were.
    if (data.size() < static_cast<size_t>(GetNumDataPoints()))
        data.resize(static_cast<size_t>(GetNumDataPoints()));
    if (channel < 0 || channel >= kMaxChannels || !m_Channels[channel].data->GetChannelOption())
        return;
    // Scales whatever samples are held; ChannelValid tells whether the last read of them
    // succeeded.
    m_Channels[channel].data->ScaleInto(data);
    m_bNewData = true;
}

ZRChannelOption* ZRNoxelScope::GetChannelOption(int channel) const {
    return channel >= 0 && channel < kMaxChannels ? m_Channels[channel].data->GetChannelOption() : nullptr;
}

std::string ZRNoxelScope::GetChannelLegend(int channel) {
    ZRChannelOption* option = GetChannelOption(channel);
    return option ? option->GetName() : "Unassigned";
}

double ZRNoxelScope::GetChannelOffset(int channel) {
    return channel >= 0 && channel < kMaxChannels ? m_Channels[channel].offset->GetValue() : 0.0;
}

ZRChannelOptionList* ZRNoxelScope::GetChannelOptionList() {
    // Made on first use and then kept, so the parent, the product type and the application's modes
    // count as they are at that moment. A parent that is no ZRDrive gives a list without a drive.
    if (!m_pOptionList) {
        auto* drive = dynamic_cast<ZRDrive*>(GetParent());
        const bool sercosDrive =
            drive && (drive->GetProductTypeAttribute()->GetInternalValue() & ZRDrive::kSercosDrive) != 0;
        const ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
        const bool sercosSwitch = app && app->IsSercosMode();
        const bool engineering = app && app->IsEngineeringMode();
        // The shorter SERCOS list is for a SERCOS drive while the application is not in SERCOS
        // mode; with that mode on, the same drive gets the full list.
        m_pOptionList = std::make_unique<ZRNoxelChannelOptionList>(drive, sercosDrive && !sercosSwitch, engineering);
    }
    return m_pOptionList.get();
}

double ZRNoxelScope::GetChannelScale(int channel) {
    return channel >= 0 && channel < kMaxChannels ? m_Channels[channel].scale->GetValue() : 0.0;
}

std::string ZRNoxelScope::GetChannelUnits(int channel) {
    ZRChannelOption* option = GetChannelOption(channel);
    // Empty text stands for both a channel without an option and an option without units.
    ZRUnits* units = option ? option->GetUnitsObject() : nullptr;
    return units ? units->GetUnits() : std::string();
}

double ZRNoxelScope::GetMsecPerSample() {
    return m_pSamplePeriod->GetValue();
}

bool ZRNoxelScope::IsDataReady() {
    // A failed poll is "not ready", never the status of an earlier capture.
    if (!m_pTriggerStatus->Refresh(false))
        return false;
    // Idle alone is not enough, because a drive that was never armed is idle too.
    if (m_pTriggerStatus->GetValue() != kNoxelScopeStatusIdle || !IsArmed())
        return false;
    // Disarming makes the answer true once for each arming; a second call returns false until
    // ArmTrigger runs again.
    SetArmed(false);
    m_bNewData = false;
    return true;
}

bool ZRNoxelScope::ReadChannel(int channel) {
    if (channel < 0 || channel >= kMaxChannels)
        return false;
    Channel& ch = m_Channels[channel];
    // A failed read also withdraws the validity of samples read earlier.
    ch.read = ch.data->Refresh(false);
    return ch.read;
}

double ZRNoxelScope::GetTriggerPercent() {
    // A drive whose firmware has no trigger position captures from the trigger on.
    if (!m_pTriggerPosition->IsSupported())
        return 0.0;
    // ScaleValue converts the raw count in place: 127 becomes 100. If it fails, the trigger is
    // taken to be at the start of the screen.
    double percent = m_pTriggerPosition->GetInternalValue();
    return m_pTriggerPosition->ScaleValue(percent) ? percent : 0.0;
}

// Gives a number of samples, not a time. Multiplied by GetMsecPerSample it gives the length of a
// division: 32 samples of 0.5 ms make 16 ms.
int ZRNoxelScope::GetTimeDivision() {
    return m_pSamplesPerDivision->GetInternalValue();
}

/*
 * Lets an oscilloscope channel on the digital input/output word pick out a single bit of it, and
 * opens the last capture in a snapshot window. Each channel has a choice of bit position, made in
 * the constructor, bound in Init and hidden while the channel shows another signal. SampleMask
 * turns that position into a bit mask and GetChannelLegend turns it into text, so both depend on
 * the order in which MonitoringOptions adds its entries.
 */
#include "quorvance/zelna/ZelnaScope.h"

#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "platform/core/Text.h"
#include "quorvance/shell/ZRSnapShot.h"
#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaChannelOptionList.h"
#include "quorvance/zelna/ZelnaCommand.h"
#include "quorvance/zelna/ZelnaDigIn.h"
#include "quorvance/zelna/ZelnaDigOut.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaIds.h"

using platform::core::Format;

namespace {

// One guard for every Zelna scope.
bool s_bZelnaScopeUpdating = false;

// Positions of "I/O Monitoring Type": 0 the whole word, k the bit k - 1.
constexpr int kFirstInput = 1;
constexpr int kZelnaScopeInputs = 10;
// Position 11, between the inputs and the outputs, is the emergency stop, so the outputs start at
// 1 + 10 + 1 = 12.
constexpr int kFirstOutput = 12;
constexpr int kZelnaScopeOutputs = 6;
constexpr int kLastPosition = 18;

std::unique_ptr<StxCommand> ZelnaScopeMakeCommand(ZRDevice*& device) {
    return std::make_unique<ZelnaCommand>(device);
}

std::unique_ptr<ZRChannelOptionList> ZelnaScopeMakeChannelList(ZRObject* block, bool trigger) {
    auto list = std::make_unique<ZelnaChannelOptionList>(zelna::DriveOf(block),
                                                         trigger ? ZelnaChannelOptionList::kScopeTriggerMask
                                                                 : ZelnaChannelOptionList::kScopeChannelMask);
    // The channels take digital data only as the whole word; the trigger takes any single signal.
    if (trigger)
        list->Init();
    else
        list->InitScopeChannels();
    return list;
}

constexpr StxScope::Spec kZelnaScopeSpec{
    .type = zelna::kScopeType,
    .version = zelna::kObjectVersion,
    .setupText = "00000000000000064510012005000100",
    .scalesText = "00000064000000000000006400000000",
    .makeCommand = &ZelnaScopeMakeCommand,
    .makeChannelList = &ZelnaScopeMakeChannelList,
    .updating = &s_bZelnaScopeUpdating,
};

// Entries go in by bit order, as the position is what SampleMask shifts by: 0 the word, 1 to 10
// the inputs, 11 the emergency stop, 12 to 17 the outputs, 18 the last. An entry put in the middle
// would shift those behind it away from kFirstOutput and kLastPosition.
std::unique_ptr<ZRLongOptions> MonitoringOptions(ZRObject* owner) {
    auto options = std::make_unique<ZRLongOptions>(owner, 4);
    int32_t position = 0;
    options->Add(position++, "Full I/O Data");
    for (int n = 1; n <= kZelnaScopeInputs; ++n)
        options->Add(position++, Format("Digital Input #%d", n));
    options->Add(position++, "Emergency Stop Input");
    for (int n = 1; n <= kZelnaScopeOutputs; ++n)
        options->Add(position++, Format("Digital output #%d", n));
    options->Add(position++, "Alram output");
    return options;
}

} // namespace

ZelnaScope::ZelnaScope() : StxScope(kZelnaScopeSpec) {
    for (auto& type : m_MonitoringType)
        type = std::make_unique<ZRIndexSelection>(GetDevice());
}

ZelnaScope::~ZelnaScope() = default;

void ZelnaScope::Init() {
    StxScope::Init();
    for (int i = 0; i < kChannels; ++i) {
        ZRIndexSelection& type = *m_MonitoringType[static_cast<size_t>(i)];
        block::Bind(type, this, -1, "I/O Monitoring Type");
        type.SetOptions(MonitoringOptions(this));
        type.SetValue(0);
        type.SetHidden(!OnDigitalIo(i));
    }
}

ZRIndexSelection* ZelnaScope::GetMonitoringType(int channel) const {
    return channel >= 0 && channel < kChannels ? m_MonitoringType[static_cast<size_t>(channel)].get()
                                               : nullptr;
}

bool ZelnaScope::OnDigitalIo(int channel) const {
    return GetInputSignal(channel)->GetInternalValue() == kDigitalIo;
}

// Position 12, the first output, gives 1u << 11, or 0x800. The result is 0 for the whole word, a
// position out of range or a channel on another signal.
uint32_t ZelnaScope::SampleMask(int channel) {
    if (!OnDigitalIo(channel))
        return 0;
    const auto position = static_cast<int>(GetMonitoringType(channel)->GetValue());
    return position > 0 && position <= kLastPosition ? 1u << (position - 1) : 0u;
}

void ZelnaScope::OnSignalChanged(int channel) {
    GetMonitoringType(channel)->SetHidden(!OnDigitalIo(channel));
}

std::string ZelnaScope::GetChannelLegend(int channel) {
    const std::string name = StxScope::GetChannelLegend(channel);
    // The range test must come before OnDigitalIo, which dereferences the channel's input signal.
    if (channel < 0 || channel >= kChannels || !OnDigitalIo(channel))
        return name;
    ZRIndexSelection* type = GetMonitoringType(channel);
    const auto position = static_cast<int>(type->GetValue());
    if (position <= 0 || position > kLastPosition)
        return name;
    // The bit's text is the function its input or output is set to.
    ZRIndexSelection* function = nullptr;
    // Position 13 is output 13 - 12 + 1 = 2, and the legend shows the function set for it.
    // Positions 11 and 18 lie in neither range; like a missing drive or block, they leave function
    // null, and the option's own text is used.
    if (ZelnaDrive* drive = zelna::DriveOf(this)) {
        if (position >= kFirstInput && position < kFirstInput + kZelnaScopeInputs && drive->GetDigIn())
            function = drive->GetDigIn()->GetInput(position - kFirstInput + 1);
        else if (position >= kFirstOutput && position < kFirstOutput + kZelnaScopeOutputs &&
                 drive->GetDigOut())
            function = drive->GetDigOut()->GetOutput(position - kFirstOutput + 1);
    }
    return name + " : " + (function ? function->GetAsString() : type->GetAsString());
}

bool ZelnaScope::CanShowSnapShot() {
    ZRDevice* device = GetDevice();
    return device && !device->IsOffLine() && ChannelValid(0) && ChannelValid(1);
}

void ZelnaScope::ShowSnapShot() {
    if (!CanShowSnapShot())
        return;
    // Made on first use and kept for later openings; GetSnapShot returns null until then.
    if (!m_pSnapShot)
        m_pSnapShot = std::make_unique<ZRSnapShot>();
    ZRSnapShot& snap = *m_pSnapShot;
    snap.SetMsecPerSample(GetMsecPerSample());
    snap.SetChannelName(1, Format("Ch1: %s", GetChannelLegend(0).c_str()));
    snap.SetChannelName(2, Format("Ch2: %s", GetChannelLegend(1).c_str()));
    std::vector<float> a;
    std::vector<float> b;
    GetChannelData(0, a);
    GetChannelData(1, b);
    // The traces are interleaved: sample 3 of the first channel lands in pairs[6], that of the
    // second in pairs[7]. The loop ends with the shorter trace, and the rest stays zero.
    std::array<double, 2 * ZRSnapShot::kSamples> pairs{};
    for (size_t i = 0; i < ZRSnapShot::kSamples && i < a.size() && i < b.size(); ++i) {
        pairs[2 * i] = a[i];
        pairs[2 * i + 1] = b[i];
    }
    // The size is in bytes, not samples. The local array stays alive until DoModal has returned.
    snap.SetData(pairs.data(), static_cast<unsigned>(sizeof(pairs)));
    snap.DoModal();
}

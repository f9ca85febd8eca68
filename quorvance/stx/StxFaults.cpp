/*
 * Holds a drive's fault flags, the set-up and samples of its fault capture, and its fault history
 * as text. Init binds the attributes, sets up the commands and starts observing what shapes the
 * plot, so it must run before any read. A changed setting comes back through OnUpdate, which
 * adjusts what depends on it and sends ValueChanged from the block, so that a plot window redraws.
 * An upload runs from ReadChannelData, which keeps the raw reply, to ParseChannelData, which turns
 * it into samples for GetChannelSamples to hand out.
 */
#include "quorvance/stx/StxFaults.h"

#include "kitbase/model/ZRAttributeField.h"
#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRChannelOption.h"
#include "kitbase/model/ZRChannelOptionList.h"
#include "kitbase/model/ZRChannelScale.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUlongOptions.h"
#include "kitbase/model/ZRUnits.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/Text.h"
#include "quorvance/stx/StxBlockSetup.h"
#include "quorvance/stx/StxCommand.h"
#include "quorvance/stx/StxDrive.h"
#include "quorvance/stx/StxFault.h"
#include "quorvance/stx/StxKeptStatuses.h"
#include "quorvance/stx/StxStorage.h"

#include <cctype>
#include <cstring>

using block::Bind;
using platform::core::Format;

namespace {

// For attributes without a number of their own on the drive, such as "Visible" or the fault flags.
constexpr int32_t kNoId = -1;
// The capture set-up: stored on command, the same numbers on both families.
constexpr int32_t kSamplePeriodId = 0x5025E;
// Channel i takes this number plus i, so the four channels use 0x5025F to 0x50262.
constexpr int32_t kFirstChannelId = 0x5025F;

// Set while the block tells the rows of "Scale" and "Offset" about their new units, so that it does
// not take its own messages for changes.
bool s_bStxFaultsUpdating = false;

// One entry per channel, A to D. The number is looked up in the family's channel list; one that is
// not there shows as "Unassigned".
constexpr uint32_t kInitialSignals[StxFaults::kChannels] = {0, 3, 11, 16};
// Compared with the option's name to tell a word of digital lines from an analog value, so the
// family's list must use exactly this text.
constexpr const char* kDigitalIo = "Digital I/O";

// The pieces of a reply between its "&"s, the last one included even when empty.
std::vector<std::string> Pieces(const std::string& reply) {
    // Never returns an empty list: "12&&7" gives "12", "" and "7", and an empty reply gives one
    // empty piece.
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = reply.find('&', start);
        pieces.push_back(reply.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}

// A capture number: one to eight hexadecimal digits, four of them a signed 16-bit word. Anything
// else is no number at all, which the drive's own mark for no data (-1) stands for.
int32_t CaptureValue(const std::string& piece) {
    const std::string text = platform::core::Trim(piece);
    if (text.empty() || text.size() > 8 ||
        text.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
        return -1;
    // At most eight hexadecimal digits get this far, so the number fits 32 bits and stoul cannot
    // go out of range.
    const auto bits = static_cast<uint32_t>(std::stoul(text, nullptr, 16));
    // The length decides the sign: "FFFE" is -2, but "0FFFE" is 65534. "FFFF" becomes -1 and so
    // counts as no data.
    return text.size() == 4 ? static_cast<int16_t>(bits & 0xFFFF) : static_cast<int32_t>(bits);
}

} // namespace

std::string StxFaults::HistoryCode(const std::string& piece) const {
    if (!m_Spec.hexHistoryCodes)
        return "E" + piece;
    // The number is read from the first one or two hexadecimal digits, whatever follows them, and
    // written back with two; a piece without a leading digit matches no row.
    const std::string text = platform::core::Trim(piece);
    // For example "4" gives "E04" and "1a3" gives "E1A"; "x1" has no leading digit and gives an
    // empty code.
    size_t digits = 0;
    while (digits < 2 && digits < text.size() && std::isxdigit(static_cast<unsigned char>(text[digits])))
        ++digits;
    if (digits == 0)
        return {};
    return Format("E%02X", static_cast<unsigned>(std::stoul(text.substr(0, digits), nullptr, 16)));
}

// Only creates the objects; names, ranges, values and observers follow in Init. The destructor
// goes through all these attributes, so they must exist even if Init never ran.
StxFaults::StxFaults(const Spec& spec) : m_Spec(spec) {
    SetClass(spec.type);
    SetVersion(spec.version);
    ZRDevice*& d = GetDevice();
    m_pFollowingErrorLimit = std::make_unique<ZRUlongAttribute>(d, 4);
    m_pAcLineLossDelay = std::make_unique<ZRUlongAttribute>(d, 4);
    m_pSamplePeriod = std::make_unique<ZRUlongAttribute>(d, 4);
    m_pSamplesPerDivision = std::make_unique<ZRUlongAttribute>(d, 4);
    for (Channel& c : m_Channels) {
        c.signal = std::make_unique<ZRUlongAttribute>(d, 4);
        c.scale = std::make_unique<ZRUlongAttribute>(d, 4);
        c.offset = std::make_unique<ZRLongAttribute>(d, 4);
        c.scaleType = std::make_unique<ZRIndexSelection>(d);
        c.visible = std::make_unique<ZRBoolAttribute>(d, 1, -1);
        c.selectedSignal = std::make_unique<ZRIndexSelection>(d);
    }
    m_pClear = spec.makeCommand(d);
    m_pHistory = spec.makeCommand(d);
    m_pDetail = spec.makeCommand(d);
}

StxFaults::~StxFaults() {
    // The attributes are members and still alive in this body; they are destroyed after it, when
    // none of them may hold this block as an observer any more.
    for (ZRAttribute* a : Observed())
        a->RemoveObserver(this);
}

// Must list exactly the attributes that Init observes. One added there but not here would keep a
// pointer to a destroyed block.
std::vector<ZRAttribute*> StxFaults::Observed() {
    std::vector<ZRAttribute*> observed{m_pSamplePeriod.get(), m_pSamplesPerDivision.get()};
    for (Channel& c : m_Channels)
        for (ZRAttribute* a :
             std::initializer_list<ZRAttribute*>{c.signal.get(), c.scale.get(), c.offset.get(),
                                                 c.scaleType.get(), c.visible.get(), c.selectedSignal.get()})
            observed.push_back(a);
    return observed;
}

void StxFaults::Init() {
    ZRObject::Init();
    block::Init(*this, m_Spec.type, m_Spec.version, "Faults");

    Bind(*m_pFollowingErrorLimit, this, m_Spec.followingErrorLimit, "Following Error Limit");
    block::StoredRange(*m_pFollowingErrorLimit, 0, m_Spec.followingErrorMax);
    // Given as the internal value, before the position scale is attached below, so the family's
    // number is taken without conversion.
    m_pFollowingErrorLimit->SetInternalValue(m_Spec.followingErrorInitial);
    const block::ScaleUnits position = stx::ModelsOf(this, stx::Model::Position);
    if (position.scale)
        m_pFollowingErrorLimit->SetScaleObject(position.scale);
    if (position.units)
        m_pFollowingErrorLimit->SetUnitsObject(position.units);
    Bind(*m_pAcLineLossDelay, this, m_Spec.acLineLossDelay, "AC Line Loss Fault Delay");
    m_pAcLineLossDelay->SetUnits("ms");
    block::StoredRange(*m_pAcLineLossDelay, 20, 1000);
    m_pAcLineLossDelay->SetValue(20);

    // One flag per fault: true while characters 7 to 9 of the statuses hold its code. The word is
    // the drive's enable state too: a flag takes the drive's kept state, so an open Faults window
    // reads it no more often than the enable check does.
    auto* statuses = dynamic_cast<ZRCompositeAttribute*>(block::FindAttribute(GetParent(), "Statuses"));
    StxDrive* drive = DriveOf(this);
    // The kept state stands in only if the drive keeps it for this very composite; otherwise the
    // flags refresh from the statuses directly.
    ZRAttribute* refresh = drive && drive->GetStatuses() == statuses && drive->GetKeptStatuses()
                               ? static_cast<ZRAttribute*>(drive->GetKeptStatuses())
                               : statuses;
    // Emptied first, so that a repeated Init does not list every fault twice.
    m_Flags.clear();
    for (const StxFault& fault : m_Spec.faults) {
        auto flag = std::make_unique<ZRBoolAttribute>(GetDevice(), 4, -1);
        Bind(*flag, this, kNoId, Format("%s: %s", fault.number, fault.text));
        // Without a "Statuses" attribute the flags are still made and named, but have no field to
        // follow. Either way the list has one flag per table row, in table order.
        if (statuses) {
            auto field = std::make_unique<ZRAttributeField>(flag.get(), statuses, 7, 3);
            field->SetTrueString(fault.code);
            field->SetFalseString("RDY");
            flag->SetField(std::move(field));
            flag->AddRefreshAttribute(refresh);
        }
        m_Flags.push_back(std::move(flag));
    }

    m_pClear->SetObject(this);
    // Clearing needs only an acknowledgement. The other two commands ask for the response text,
    // which GetFaultHistory and ReadChannelData fetch with GetReply.
    m_pClear->SetCommand("RST", "", StxStorage::Ack);
    m_pHistory->SetObject(this);
    m_pHistory->SetCommand("EHY", "", StxStorage::Response);
    m_pDetail->SetObject(this);
    m_pDetail->SetCommand("DIE", "", StxStorage::Response);

    AddProperty(m_pFollowingErrorLimit.get());
    AddProperty(m_pAcLineLossDelay.get());

    // Fifths of a millisecond on the drive.
    Bind(*m_pSamplePeriod, this, kSamplePeriodId, "Sample Period");
    m_pSamplePeriod->SetUnits("ms");
    block::StoredRange(*m_pSamplePeriod, 1, m_Spec.samplePeriodMax);
    m_pSamplePeriod->SetPrecision(1);
    // A stored 1 shows as 0.2 ms and a stored 7 as 1.4 ms, so one decimal is enough for every
    // step.
    m_pSamplePeriod->SetScale(5.0);
    m_pSamplePeriod->SetValue(m_Spec.samplePeriodInitial);
    m_pSamplePeriod->AddObserver(this);
    AddProperty(m_pSamplePeriod.get());

    Bind(*m_pSamplesPerDivision, this, kNoId, "Samples per division");
    block::PlainRange(*m_pSamplesPerDivision, 1, 50);
    m_pSamplesPerDivision->SetValue(10);
    m_pSamplesPerDivision->AddObserver(this);

    for (int i = 0; i < kChannels; ++i) {
        Channel& c = m_Channels[static_cast<size_t>(i)];
        Bind(*c.scaleType, this, kNoId, "Scale Type");
        auto types = std::make_unique<ZRLongOptions>(this, 2);
        types->Add(0, "Auto");
        types->Add(1, "Manual");
        // Offers only earlier channels, so no two can refer to each other: channel C gets "Same As
        // ChA" as 2 and "Same As ChB" as 3, channel A gets neither.
        for (int k = 0; k < i; ++k)
            types->Add(2 + k, Format("Same As Ch%c", 'A' + k));
        c.scaleType->SetOptions(std::move(types));
        c.scaleType->SetValue(0);
        Bind(*c.scale, this, kNoId, "Scale");
        c.scale->SetValue(0);
        // Hidden to match the initial "Auto"; OnUpdate shows scale and offset once "Manual" is
        // chosen.
        c.scale->SetHidden(true);
        Bind(*c.offset, this, kNoId, "Offset");
        c.offset->SetValue(0);
        c.offset->SetHidden(true);
        Bind(*c.signal, this, kFirstChannelId + i, Format("Channel %c", 'A' + i));
        c.signal->SetValue(kInitialSignals[i]);
        AddProperty(c.signal.get());
        Bind(*c.visible, this, kNoId, "Visible");
        c.visible->SetStrings("No", "Yes");
        c.visible->SetValue(true);
        Bind(*c.selectedSignal, this, kNoId, "Selected Signal");
        auto bits = std::make_unique<ZRUlongOptions>(this, 2);
        // The data of each option is the bit number in the captured word: inputs 1 to 7 are bits 0
        // to 6, outputs 1 to 3 are bits 8 to 10. Bit 7 is not offered.
        for (uint32_t input = 0; input < 7; ++input)
            bits->Add(input, Format("Digital Input %u", input + 1));
        for (uint32_t output = 0; output < 3; ++output)
            bits->Add(8 + output, Format("Digital Output %u", output + 1));
        c.selectedSignal->SetOptions(std::move(bits));
        c.selectedSignal->SetValue(0);
        c.selectedSignal->SetHidden(true);
        // Observing starts after the initial values are set, so that these do not run OnUpdate on
        // a channel that is only half set up.
        for (ZRAttribute* a :
             std::initializer_list<ZRAttribute*>{c.scaleType.get(), c.scale.get(), c.offset.get(),
                                                 c.signal.get(), c.visible.get(), c.selectedSignal.get()})
            a->AddObserver(this);
        // The initial signal was set unobserved, so its scale, units and hidden state are brought
        // in line by hand.
        SignalChanged(i);
    }
}

ZRChannelOptionList* StxFaults::GetChannelOptionList() {
    // Made on first use, which is during Init, when SignalChanged asks for the first channel's
    // option; later calls share the same list.
    if (!m_pOptionList)
        m_pOptionList = m_Spec.makeChannelList(this);
    return m_pOptionList.get();
}

ZRChannelOption* StxFaults::OptionOf(int channel) {
    ZRChannelOptionList* list = GetChannelOptionList();
    // Searches by the raw signal number. Null means that the family's list does not know the
    // signal, and callers must allow for it.
    return list ? list->FindOption(At(channel).signal->GetInternalValue()) : nullptr;
}

void StxFaults::SignalChanged(int channel) {
    Channel& c = m_Channels.at(static_cast<size_t>(channel));
    ZRChannelOption* option = OptionOf(channel);
    // The choice of a single line makes sense only for the digital word, so any other or unknown
    // signal hides it.
    c.selectedSignal->SetHidden(!option || option->GetName() != kDigitalIo);
    c.scaleObject = option ? option->GetScaleObject() : nullptr;
    c.unitsObject = option ? option->GetUnitsObject() : nullptr;
    // Scale and offset are entered in the units of the signal, so both follow it. Without an
    // option they get null for both objects.
    for (ZRValAttribute* a : std::initializer_list<ZRValAttribute*>{c.scale.get(), c.offset.get()}) {
        a->SetScaleObject(c.scaleObject);
        a->SetUnitsObject(c.unitsObject);
    }
    // The old samples belong to the former signal. The channel counts as not captured until a
    // reply is decoded again.
    c.samples.clear();
    c.captured = false;
    Notify(ZRUpdate::ValueChanged);
    // The block has already announced the change above. Without the flag, each of the four
    // messages below would come back through OnUpdate and make it announce the change again.
    s_bStxFaultsUpdating = true;
    for (ZRAttribute* a : std::initializer_list<ZRAttribute*>{c.scale.get(), c.offset.get()}) {
        a->Notify(ZRUpdate::ValueChanged);
        a->Notify(ZRUpdate::UnitsChanged);
    }
    s_bStxFaultsUpdating = false;
}

void StxFaults::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (s_bStxFaultsUpdating || !subject)
        return;
    const int reason = ReasonOf(message);
    for (int i = 0; i < kChannels; ++i) {
        Channel& c = m_Channels[static_cast<size_t>(i)];
        auto is = [subject](ZRAttribute* a) { return subject == static_cast<platform::core::Subject*>(a); };
        // Tested ahead of the filter below, because a change of units arrives with its own reason
        // and still alters the plot.
        if (reason == ZRUpdate::UnitsChanged && (is(c.scale.get()) || is(c.offset.get()))) {
            Notify(ZRUpdate::ValueChanged);
            return;
        }
        if (reason != ZRUpdate::ValueChanged)
            continue;
        if (is(c.signal.get())) {
            SignalChanged(i);
            return;
        }
        if (is(c.scaleType.get())) {
            // A "Same As" choice counts as not manual, so it hides the channel's own scale and
            // offset as "Auto" does.
            const bool manual = c.scaleType->GetAsString() == "Manual";
            c.scale->SetHidden(!manual);
            c.offset->SetHidden(!manual);
            Notify(ZRUpdate::ValueChanged);
            return;
        }
        if (is(c.scale.get()) || is(c.offset.get()) || is(c.visible.get())) {
            Notify(ZRUpdate::ValueChanged);
            return;
        }
        if (is(c.selectedSignal.get())) {
            ZRDevice* device = GetDevice();
            // The kept reply holds all digital lines in each word, so another line can be picked
            // out without a new upload. Off-line the samples stay as they are.
            if (device && !device->IsOffLine())
                ParseChannelData(i, c.rawData);
            Notify(ZRUpdate::ValueChanged);
            return;
        }
    }
    // This setting belongs to no channel, so it is handled after the loop.
    if (reason == ZRUpdate::ValueChanged &&
        subject == static_cast<platform::core::Subject*>(m_pSamplesPerDivision.get()))
        Notify(ZRUpdate::ValueChanged);
}

void StxFaults::GetFaultHistory(std::string& text) {
    // Text is only ever appended, and a failed command leaves the caller's string untouched.
    if (!m_pHistory->ExecuteWithArgument("*", true))
        return;
    text += "(Most recent fault is listed first.)\n\n";
    for (const std::string& piece : Pieces(m_pHistory->GetReply())) {
        const StxFault* fault = stx::FindFault(m_Spec.faults, HistoryCode(piece).c_str());
        // A piece that matches no table row still gives a line: five blanks in the number column,
        // then "No Fault".
        text += fault ? fault->number : "     ";
        text += "      ";
        text += fault ? fault->text : "No Fault";
        text += "\n";
    }
}

void StxFaults::ReadChannelData(int channel) {
    if (channel < 0 || channel >= kChannels)
        return;
    // The drive counts channels from 1, so channel 0 asks with "0001" and channel 3 with "0004".
    // If the command fails, the previous reply and samples stay.
    if (!m_pDetail->ExecuteWithArgument(Format("00%02X", channel + 1), true))
        return;
    // Kept so that OnUpdate can decode it again when another digital line is selected.
    m_Channels[static_cast<size_t>(channel)].rawData = m_pDetail->GetReply();
    ParseChannelData(channel, m_Channels[static_cast<size_t>(channel)].rawData);
}

void StxFaults::ParseChannelData(int channel, const std::string& reply) {
    if (channel < 0 || channel >= kChannels)
        return;
    Channel& c = m_Channels[static_cast<size_t>(channel)];
    c.samples.clear();
    c.captured = false;
    ZRChannelOption* option = OptionOf(channel);
    const auto* bits = dynamic_cast<ZRUlongOptions*>(c.selectedSignal->GetOptions());
    const int selected = c.selectedSignal->GetValue();
    // The selection is a row index and the row's data is the bit. With seven inputs listed first,
    // index 7 is "Digital Output 1" and gives bit 8. No selection falls back to bit 0.
    const uint32_t bit = bits && selected >= 0 ? bits->GetData(selected) : 0;
    const bool digital = option && option->GetName() == kDigitalIo;
    double divisor = 1.0;
    // A scale that cannot give a factor, or gives zero, leaves the samples undivided.
    if (option && option->GetScaleObject() && !option->GetScaleObject()->GetScaleFactor(divisor))
        divisor = 1.0;
    if (divisor == 0.0)
        divisor = 1.0;
    const std::vector<std::string> pieces = Pieces(reply);
    bool valid = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Tested before the last piece is decoded, so a capture needs a real number ahead of it:
        // "0001&" counts as captured, "0001" alone does not.
        if (i + 1 == pieces.size() && valid)
            c.captured = true;
        int32_t v = CaptureValue(pieces[i]);
        // The mark for no data is left out of the bit test, because -1 has every bit set and would
        // read as a line that is on.
        if (v != -1) {
            valid = true;
            // For example "0104" gives 1 for bits 2 and 8 and 0 for bit 3. The remainder keeps the
            // shift below 32, beyond which its result would be undefined.
            if (digital)
                v = (static_cast<uint32_t>(v) >> (bit % 32) & 1u) ? 1 : 0;
        }
        // Every piece adds a sample, numbers or not, so a sample's index still tells its time. A
        // raw "03E8" with a factor of 10 becomes 100.
        c.samples.push_back(static_cast<float>(v / divisor));
    }
}

double StxFaults::GetSamplePeriod() {
    // In milliseconds, after the scale of 5 set in Init.
    return m_pSamplePeriod->GetValue();
}

double StxFaults::GetChannelScale(int channel) {
    return At(channel).scale->GetValue();
}

double StxFaults::GetChannelOffset(int channel) {
    return At(channel).offset->GetValue();
}

int StxFaults::GetScaleType(int channel) {
    return At(channel).scaleType->GetValue();
}

std::string StxFaults::GetScaleTypeText(int channel) {
    return At(channel).scaleType->GetAsString();
}

double StxFaults::GetSamplesPerDivision() {
    return m_pSamplesPerDivision->GetValue();
}

void StxFaults::GetChannelSamples(int channel, std::vector<float>& samples) {
    const std::vector<float>& own = At(channel).samples;
    // Grows a buffer that is too small but never shrinks a larger one. Exactly kSampleCount values
    // are written: missing ones become -1, the mark for no data, and surplus ones are dropped.
    if (samples.size() < static_cast<size_t>(kSampleCount))
        samples.resize(kSampleCount);
    for (size_t i = 0; i < static_cast<size_t>(kSampleCount); ++i)
        samples[i] = i < own.size() ? own[i] : -1.0f;
}

bool StxFaults::IsChannelVisible(int channel) const {
    return At(channel).visible->GetValue();
}

std::string StxFaults::GetChannelName(int channel) {
    ZRChannelOption* option = OptionOf(channel);
    return option ? option->GetName() : "Unassigned";
}

std::string StxFaults::GetChannelUnits(int channel) {
    // Uses the units that SignalChanged stored for the present signal; they are null for an
    // unknown signal, and the text is then empty.
    ZRUnits* units = At(channel).unitsObject;
    return units ? units->GetUnits() : std::string();
}

StxDrive* StxFaults::DriveOf(ZRObject* block) {
    return stx::DriveOf(block);
}

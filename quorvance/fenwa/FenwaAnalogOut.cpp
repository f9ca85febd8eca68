/*
 * Keeps two analog outputs, each a signal choice with a matching scale. The block observes its own
 * signals: a changed value arrives in OnUpdate, which finds the output and lets TakeSignal fit the
 * scale to the signal through the channel option list. That list is made on first use by a
 * replaceable maker function, shared by all blocks, and may lend its scale objects to the
 * attributes, which decides the order of destruction.
 */
#include "quorvance/fenwa/FenwaAnalogOut.h"

#include "kitbase/model/ZRChannelOptionList.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "quorvance/fenwa/FenwaBlockSetup.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/stx/StxAnalogOutScale.h"

using namespace fenwa::attr;

namespace {

std::unique_ptr<ZRChannelOptionList> NoChannelList(ZRObject*, uint32_t) {
    return nullptr;
}

FenwaAnalogOut::ChannelListMaker s_MakeChannelList = &NoChannelList;

void FenwaAnalogOutBind(ZRAttribute& attribute, ZRObject* owner, int32_t id, const char* name) {
    attribute.SetObject(owner);
    attribute.Define(id);
    attribute.SetName(name);
}

} // namespace

FenwaAnalogOut::ChannelListMaker FenwaAnalogOut::SetChannelListMaker(ChannelListMaker maker) {
    ChannelListMaker previous = s_MakeChannelList;
    // A null maker restores the default, so the pointer can be called without a test. Lists that
    // blocks have already made are kept.
    s_MakeChannelList = maker ? maker : &NoChannelList;
    return previous;
}

FenwaAnalogOut::FenwaAnalogOut() {
    SetClass(fenwa::kAnalogOutType);
    SetVersion(fenwa::kObjectVersion);
    for (int i = 0; i < kOutputs; ++i) {
        m_Signals[i] = std::make_unique<ZRUlongAttribute>(GetDevice(), 4);
        m_Scales[i] = std::make_unique<ZRUlongAttribute>(GetDevice(), 4);
    }
}

FenwaAnalogOut::~FenwaAnalogOut() {
    // The scale objects must be detached before the list is destroyed, or the attributes would
    // point at freed models.
    for (auto& signal : m_Signals)
        signal->RemoveObserver(this);
    // The scales may be the list's own.
    for (auto& scale : m_Scales)
        scale->SetScaleObject(nullptr);
    m_pChannelOptions.reset();
}

void FenwaAnalogOut::Init() {
    ZRObject::Init();
    fenwa::InitBlock(*this, fenwa::kAnalogOutType, "Analog Output");
    // The loop derives the second output's ids by adding i to the first, which needs consecutive
    // numbers.
    static_assert(kAnalogOutSignal2 == kAnalogOutSignal1 + 1 && kAnalogOutScale2 == kAnalogOutScale1 + 1);
    for (int i = 0; i < kOutputs; ++i) {
        ZRUlongAttribute& signal = *m_Signals[i];
        FenwaAnalogOutBind(signal, this,
                           fenwa::Id(fenwa::cls::kParameter, static_cast<uint16_t>(kAnalogOutSignal1 + i)),
                           "Signal");
        // Output 1 starts with signal 0 and output 2 with signal 1.
        signal.SetInternalValue(static_cast<uint32_t>(i));
        ZRUlongAttribute& scale = *m_Scales[i];
        FenwaAnalogOutBind(scale, this,
                           fenwa::Id(fenwa::cls::kParameter, static_cast<uint16_t>(kAnalogOutScale1 + i)),
                           "Scale");
        scale.SetUnits("RPM/Volt");
        fenwa::StoredRange(scale, 1, 5000);
        scale.SetInternalValue(500);
    }
    AddProperty(m_Signals[0].get());
    AddProperty(m_Signals[1].get());
    AddProperty(m_Scales[0].get());
    AddProperty(m_Scales[1].get());
    // Observing starts after the defaults are set, so they do not reach TakeSignal, and the scales
    // keep 500 RPM/Volt until a signal changes.
    for (auto& signal : m_Signals)
        signal->AddObserver(this);
}

ZRChannelOptionList* FenwaAnalogOut::GetChannelOptionList() {
    // A null result is not remembered: the next call asks the maker again, so one installed later
    // still takes effect.
    if (!m_pChannelOptions)
        m_pChannelOptions = s_MakeChannelList(GetParent(), kChannelMask);
    return m_pChannelOptions.get();
}

ZRUlongAttribute* FenwaAnalogOut::GetSignal(int n) const {
    return n >= 1 && n <= kOutputs ? m_Signals[n - 1].get() : nullptr;
}

ZRUlongAttribute* FenwaAnalogOut::GetScale(int n) const {
    return n >= 1 && n <= kOutputs ? m_Scales[n - 1].get() : nullptr;
}

void FenwaAnalogOut::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (ReasonOf(message) != ZRUpdate::ValueChanged)
        return;
    // Compared as Subject pointers, because that is the type in which the sender arrives.
    for (int i = 0; i < kOutputs; ++i)
        if (subject == static_cast<platform::core::Subject*>(m_Signals[i].get()))
            TakeSignal(i + 1);
}

void FenwaAnalogOut::TakeSignal(int n) {
    // n counts from 1, the arrays from 0.
    stx::FollowSignal(GetChannelOptionList(), m_Signals[n - 1]->GetInternalValue(), *m_Scales[n - 1], true);
}

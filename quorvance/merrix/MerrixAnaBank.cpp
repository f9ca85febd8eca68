/*
 * Holds two channel objects that the derived bank supplies, hands them to the object tree in Init
 * and reaches them through raw pointers from then on. Attaching and copying go by index, so a
 * channel's position ties it to its instance, its stored link or its counterpart in another bank.
 */
#include "quorvance/merrix/MerrixAnaBank.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/merrix/MerrixBlock.h"

namespace {
constexpr uint32_t kBankVersion = 1;
} // namespace

// m_Channels is filled from m_Owned, so m_Owned must stay declared ahead of it. Neither channel
// may be null, as Init uses both unchecked.
MerrixAnaBank::MerrixAnaBank(int32_t type, const char* name, int32_t channelType, int32_t firstInstance,
                             std::unique_ptr<ZRObject> first, std::unique_ptr<ZRObject> second)
    : MerrixBlock(type, kBankVersion, name, {}), m_ChannelType(channelType),
      m_FirstInstance(firstInstance), m_Owned{std::move(first), std::move(second)}, m_Channels{
                                                                                        m_Owned[0].get(),
                                                                                        m_Owned[1].get()} {}

MerrixAnaBank::~MerrixAnaBank() = default;

void MerrixAnaBank::Init() {
    MerrixBlock::Init();
    for (size_t i = 0; i < kChannels; ++i) {
        // The first Init moves ownership to the tree; a later one finds the slot empty and does
        // not add the child twice.
        if (m_Owned[i])
            AddChild(std::move(m_Owned[i]), false);
        m_Channels[i]->Init();
        m_Channels[i]->GetName().SetValue("");
    }
}

ZRObject* MerrixAnaBank::GetChild(int32_t type) {
    if (type != m_ChannelType || m_HandedOut >= kChannels)
        return nullptr;
    return m_Channels[m_HandedOut++];
}

void MerrixAnaBank::AttachOnLineChildren() {
    // With a first instance of 5, the channels attach at 5 and 6.
    for (size_t i = 0; i < kChannels; ++i)
        m_Channels[i]->Attach(GetDevice(), m_FirstInstance + static_cast<int32_t>(i));
}

void MerrixAnaBank::AttachDBChildren() {
    merrix::AttachStoredChildren(*this, [this](int32_t, int32_t instance, size_t position) {
        // By position, whatever type the row names.
        if (position < kChannels)
            m_Channels[position]->Attach(GetDevice(), instance);
    });
}

void MerrixAnaBank::Copy(ZRObject* source, bool) {
    auto* other = dynamic_cast<MerrixAnaBank*>(source);
    if (!other || other == this)
        return;
    // The base copy is told to leave the children out, since the loop below copies them pair by
    // pair.
    MerrixBlock::Copy(source, false);
    for (size_t i = 0; i < kChannels; ++i)
        m_Channels[i]->Copy(other->m_Channels[i], true);
}

/*
 * Builds the property and status groups of a bank's node from id lists that the derived class
 * supplies. For each channel the title is formatted, each id is looked up on the channel object,
 * and the attributes found become the rows of one property group and one status group.
 */
#include "quorvance/merrix/MerrixAnaNodeMgr.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixAnaBank.h"
#include "quorvance/merrix/MerrixIds.h"

#include <memory>
#include <string>

namespace {

// The channel's attribute of the id; the name by its own id.
ZRAttribute* ChannelValue(ZRObject* channel, int32_t id) {
    // The name comes from the object itself, so it is found even on a channel that is no
    // MerrixBlock.
    if (id == merrix::attr::kName)
        return &channel->GetName();
    auto* block = dynamic_cast<MerrixBlock*>(channel);
    return block ? block->GetAttribute(id) : nullptr;
}

std::unique_ptr<ZRPropertyGroup> ChannelGroup(ZRObject* channel, const std::string& name,
                                              std::initializer_list<int32_t> ids) {
    auto group = std::make_unique<ZRPropertyGroup>();
    group->SetName(name);
    // An id the channel does not know is left out, so the group gets shorter but never receives a
    // null row.
    for (int32_t id : ids)
        if (ZRAttribute* attribute = ChannelValue(channel, id))
            group->AddProperty(attribute);
    return group;
}

} // namespace

MerrixAnaNodeMgr::MerrixAnaNodeMgr(MerrixAnaBank* bank, ZRTreeItem* item, ZRWorkspaceView* view)
    : MerrixSheetNodeMgr(bank, item, view), m_pBank(bank) {}

void MerrixAnaNodeMgr::SetUpChannels(const Shape& shape, const Channels& channels) {
    SetUp(shape);
    SetTreeName(nullptr);
    // Without a bank the node keeps its shape but gets no groups.
    if (!m_pBank)
        return;
    const std::string bank = m_pBank->GetName().GetValue();
    m_Properties.SetName(bank);
    m_Statuses.SetName(bank);
    for (size_t i = 0; i < MerrixAnaBank::kChannels; ++i) {
        ZRObject* channel = m_pBank->GetChannel(i);
        if (!channel)
            continue;
        // Titles count from 1, so index 0 is shown as channel 1.
        const std::string name = platform::core::Format(channels.groupFormat, static_cast<int>(i) + 1);
        m_Properties.AddGroup(ChannelGroup(channel, name, channels.properties));
        m_Statuses.AddGroup(ChannelGroup(channel, name, channels.statuses));
    }
}

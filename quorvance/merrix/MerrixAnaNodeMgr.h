#pragma once

#include "quorvance/merrix/MerrixSheetNodeMgr.h"

#include <cstdint>
#include <initializer_list>

class MerrixAnaBank;

// The node of a bank of two analog channels: per channel a property and a status sub-group, titled
// with the channel's number, of the channel's values the node kind shows.
class MerrixAnaNodeMgr : public MerrixSheetNodeMgr {
public:
    MerrixAnaBank* GetBank() const { return m_pBank; }

protected:
    struct Channels {
        const char* groupFormat; // "Analog Input %d"
        std::initializer_list<int32_t> properties;
        std::initializer_list<int32_t> statuses;
    };
    MerrixAnaNodeMgr(MerrixAnaBank* bank, ZRTreeItem* item, ZRWorkspaceView* view);

    // Sets the node up by the shape (no tree name: the item keeps its text) and fills its groups.
    void SetUpChannels(const Shape& shape, const Channels& channels);

private:
    MerrixAnaBank* m_pBank;
};

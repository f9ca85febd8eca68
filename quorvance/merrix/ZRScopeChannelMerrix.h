#pragma once

#include "quorvance/merrix/MerrixBlock.h"

class ZRUlongAttribute;

// One channel of a Merrix drive's oscilloscope: the signal it records ("Input Signal", the id of a
// channel option; 0 unassigned). The scope adds the channel's scale type, scale and offset to its
// property list, stored under the channel.
class ZRScopeChannelMerrix : public MerrixBlock {
public:
    ZRScopeChannelMerrix();
    ~ZRScopeChannelMerrix() override;

    ZRUlongAttribute* GetInputSignal() const;
};

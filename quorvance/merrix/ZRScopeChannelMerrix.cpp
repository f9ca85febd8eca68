/*
 * Builds a scope channel as a block with a single attribute row, the input signal, which
 * GetInputSignal looks up by id.
 */
#include "quorvance/merrix/ZRScopeChannelMerrix.h"

#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/merrix/MerrixIds.h"

namespace {

using namespace merrix;

constexpr uint32_t kScopeChannelMerrixObjectVersion = 2;

constexpr AttrRow kScopeChannelMerrixRows[] = {
    {.name = "Input Signal", .kind = AttrKind::Ulong, .id = channel::kInputSignal, .dataSize = 3},
};

} // namespace

ZRScopeChannelMerrix::ZRScopeChannelMerrix()
    : MerrixBlock(kScopeChannelType, kScopeChannelMerrixObjectVersion, "", kScopeChannelMerrixRows) {
    SetFirstVersion(scope::kFirstFirmware);
}

ZRScopeChannelMerrix::~ZRScopeChannelMerrix() = default;

ZRUlongAttribute* ZRScopeChannelMerrix::GetInputSignal() const {
    // The cast relies on the row above being of kind Ulong; another kind there needs another type
    // here.
    return static_cast<ZRUlongAttribute*>(GetAttribute(channel::kInputSignal));
}

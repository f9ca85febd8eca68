#include "quorvance/merrix/ZRScopeChannelMerrix.h"

#include "kitbase/model/ZRUlongAttribute.h"
#include "quorvance/merrix/MerrixIds.h"

namespace {

using namespace merrix;

constexpr uint32_t kObjectVersion = 2;

constexpr AttrRow kRows[] = {
    {.id = channel::kInputSignal,
     .name = "Input Signal",
     .kind = AttrKind::Ulong,
     .list = AttrList::Property,
     .size = 3},
};

} // namespace

ZRScopeChannelMerrix::ZRScopeChannelMerrix()
    : MerrixTableObject(kScopeChannelType, kObjectVersion, "", kRows) {
    SetFirstVersion(scope::kFirstFirmware);
}

ZRScopeChannelMerrix::~ZRScopeChannelMerrix() = default;

ZRUlongAttribute* ZRScopeChannelMerrix::GetInputSignal() const {
    return static_cast<ZRUlongAttribute*>(GetAttribute(channel::kInputSignal));
}

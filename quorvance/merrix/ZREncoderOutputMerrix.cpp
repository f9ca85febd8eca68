#include "quorvance/merrix/ZREncoderOutputMerrix.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRUpdate.h"
#include "quorvance/merrix/MerrixIds.h"

using namespace merrix;

namespace {

constexpr uint32_t kRevision = 1;
constexpr const char* kSoftware = "Software";

constexpr AttrOption kModes[] = {{0, "Disabled"}, {1, "Hardware"}, {2, kSoftware}};
constexpr AttrOption kLimits[] = {{0, "500"}, {1, "1000"}, {2, "2000"}, {3, "4000"}, {4, "8000"}};
constexpr AttrOption kDividers[] = {{0, "1"},  {1, "2"},  {2, "4"},   {3, "8"},  {4, "16"},
                                    {5, "32"}, {6, "64"}, {7, "128"}, {8, "256"}};

using K = AttrKind;
using L = AttrList;
constexpr AttrRow kRows[] = {
    {.id = encout::kMode,
     .name = "Mode",
     .kind = K::Selection,
     .list = L::Property,
     .options = kModes,
     .initial = "Disabled"},
    {.id = encout::kLimit,
     .name = "Limit",
     .kind = K::Selection,
     .list = L::Property,
     .units = "kHz",
     .options = kLimits,
     .initial = "500"},
    {.id = encout::kDivider,
     .name = "Divider",
     .kind = K::Selection,
     .list = L::Property,
     .options = kDividers,
     .initial = "4"},
};

} // namespace

ZREncoderOutputMerrix::ZREncoderOutputMerrix()
    : MerrixTableObject(kEncoderOutputType, kRevision, "Encoder Output", kRows) {
    SetFirstVersion(kFirstFirmware);
}

ZREncoderOutputMerrix::~ZREncoderOutputMerrix() {
    if (ZRIndexSelection* mode = GetMode())
        mode->RemoveObserver(this);
}

void ZREncoderOutputMerrix::Init() {
    MerrixTableObject::Init();
    GetLimit()->SetEnabled(false);
    GetDivider()->SetEnabled(false);
    GetMode()->AddObserver(this);
}

void ZREncoderOutputMerrix::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (subject != GetMode() || ReasonOf(message) != ZRUpdate::ValueChanged)
        return;
    const bool software = GetMode()->GetAsString() == kSoftware;
    GetLimit()->SetEnabled(software);
    GetDivider()->SetEnabled(software);
}

ZRIndexSelection* ZREncoderOutputMerrix::GetMode() const {
    return GetAttributeAs<ZRIndexSelection>(encout::kMode);
}

ZRIndexSelection* ZREncoderOutputMerrix::GetLimit() const {
    return GetAttributeAs<ZRIndexSelection>(encout::kLimit);
}

ZRIndexSelection* ZREncoderOutputMerrix::GetDivider() const {
    return GetAttributeAs<ZRIndexSelection>(encout::kDivider);
}

#include "quorvance/merrix/MerrixDigitalPoint.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "quorvance/merrix/MerrixIds.h"

using namespace merrix;

namespace {

constexpr uint32_t kRevision = 2;

constexpr AttrOption kPolarities[] = {{0, "Active High"}, {1, "Active Low"}};

constexpr AttrRow kRows[] = {
    {.id = point::kPolarity,
     .name = "Polarity",
     .kind = AttrKind::Selection,
     .list = AttrList::Property,
     .firstVersion = 2,
     .options = kPolarities,
     .initial = "Active High"},
    {.id = point::kState, .name = "State", .kind = AttrKind::Bool, .list = AttrList::Status},
};

} // namespace

MerrixDigitalPoint::MerrixDigitalPoint(int32_t type, std::span<const CommandRow> commands)
    : MerrixTableObject(type, kRevision, "", kRows, commands) {}

MerrixDigitalPoint::~MerrixDigitalPoint() {
    GetName().RemoveObserver(this);
}

void MerrixDigitalPoint::Init() {
    MerrixTableObject::Init();
    GetName().AddObserver(this);
}

void MerrixDigitalPoint::Refresh() {
    if (GetInstance() < 1)
        return;
    ZRAttribute* state = GetState();
    state->Refresh(false);
    for (ZRAttribute* attribute : GetProperties())
        attribute->Refresh(false);
    // Read once: it was read first.
    for (ZRAttribute* attribute : GetStatus())
        if (attribute != state)
            attribute->Refresh(false);
}

void MerrixDigitalPoint::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (subject == &GetName() && ReasonOf(message) == ZRUpdate::ValueChanged)
        if (ZRAttribute* state = GetState())
            state->SetName(GetName().GetValue());
}

ZRBoolAttribute* MerrixDigitalPoint::GetState() const {
    return GetAttributeAs<ZRBoolAttribute>(point::kState);
}

ZRIndexSelection* MerrixDigitalPoint::GetPolarity() const {
    return GetAttributeAs<ZRIndexSelection>(point::kPolarity);
}

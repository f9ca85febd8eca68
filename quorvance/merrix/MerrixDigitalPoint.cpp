/*
 * Describes a digital point as two attribute rows and keeps its state titled with the point's
 * name. Init subscribes the point to its own name, OnUpdate copies each changed name to the state,
 * and the destructor ends the subscription. Refresh and the two getters reach the attributes by
 * row position.
 */
#include "quorvance/merrix/MerrixDigitalPoint.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "quorvance/merrix/MerrixIds.h"

using namespace merrix;

namespace {

constexpr uint32_t kMerrixDigitalPointRevision = 2;

constexpr AttrOption kPolarities[] = {{0, "Active High"}, {1, "Active Low"}};

// Positions in kMerrixDigitalPointRows, passed to At by the getters below: moving a row means
// changing these with it.
constexpr size_t kPolarityRow = 0;
constexpr size_t kStateRow = 1;
constexpr AttrRow kMerrixDigitalPointRows[] = {
    {.name = "Polarity",
     .kind = AttrKind::Selection,
     .id = point::kPolarity,
     .firstVersion = 2,
     .options = kPolarities},
    {.name = "State",
     .kind = AttrKind::Bool,
     .id = point::kState,
     .list = AttrList::Status,
     .flags = kReadOnly},
};

} // namespace

MerrixDigitalPoint::MerrixDigitalPoint(int32_t type, std::span<const CommandRow> commands)
    : MerrixBlock(type, kMerrixDigitalPointRevision, "", kMerrixDigitalPointRows, commands) {}

MerrixDigitalPoint::~MerrixDigitalPoint() {
    GetName().RemoveObserver(this);
}

void MerrixDigitalPoint::Init() {
    MerrixBlock::Init();
    GetName().AddObserver(this);
}

void MerrixDigitalPoint::Refresh() {
    // Instances count from 1, so a point without one reads nothing.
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
    // A message from another subject, or one with another reason, leaves the state's title as it
    // was.
    if (subject == &GetName() && ReasonOf(message) == ZRUpdate::ValueChanged)
        if (ZRAttribute* state = GetState())
            state->SetName(GetName().GetValue());
}

ZRBoolAttribute* MerrixDigitalPoint::GetState() const {
    return dynamic_cast<ZRBoolAttribute*>(At(kStateRow));
}

ZRIndexSelection* MerrixDigitalPoint::GetPolarity() const {
    return dynamic_cast<ZRIndexSelection*>(At(kPolarityRow));
}

/*
 * Presents a cam in the drive as a folder with a table of attributes and two commands. Init builds
 * both from the constant tables, and the lookups and command getters then read what it stored.
 * Attach and OnUpdate share m_bAttaching, which separates a name that arrives while attaching from
 * a later rename. The cam table is not kept here but fetched through the parent.
 */
#include "quorvance/merrix/ZRCamMerrix.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "quorvance/merrix/MerrixBlock.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRMotion.h"

using namespace merrix;

namespace {

constexpr uint32_t kCamMerrixRevision = 4;

constexpr AttrOption kCamMerrixStates[] = {{0, "Disabled"}, {1, "Enabled"}};

using K = AttrKind;
using L = AttrList;
// Cycle Limit is the one row that can be written; the others are read-only and sit in the Status
// list.
constexpr AttrRow kCamMerrixRows[] = {
    {.name = "Cycle Limit", .kind = K::Long, .id = cam::kCycleLimit, .units = "cycles", .firstVersion = 4},
    {.name = "Cycle Count",
     .kind = K::Long,
     .id = cam::kCycleCount,
     .list = L::Status,
     .units = "cycles",
     .firstVersion = 4,
     .flags = kReadOnly},
    {.name = "State",
     .kind = K::Selection,
     .id = cam::kState,
     .list = L::Status,
     .units = "",
     .flags = kReadOnly,
     .options = kCamMerrixStates},
    {.name = "Input Velocity",
     .kind = K::Float,
     .id = cam::kInputVelocity,
     .list = L::Status,
     .units = "Counts/sec",
     .flags = kReadOnly},
    {.name = "Input Position",
     .kind = K::Long,
     .id = cam::kInputPosition,
     .list = L::Status,
     .units = "Counts",
     .flags = kReadOnly},
    {.name = "Current Position",
     .kind = K::Long,
     .id = cam::kCurrentPosition,
     .list = L::Status,
     .units = "Counts",
     .flags = kReadOnly},
    {.name = "Current Velocity",
     .kind = K::Float,
     .id = cam::kCurrentVelocity,
     .list = L::Status,
     .units = "Counts/sec",
     .flags = kReadOnly},
    {.name = "Current Accel",
     .kind = K::Float,
     .id = cam::kCurrentAccel,
     .list = L::Status,
     .units = "Counts/sec^2",
     .flags = kReadOnly},
    {.name = "Index",
     .kind = K::Long,
     .id = cam::kIndex,
     .list = L::Status,
     .units = "",
     .firstVersion = 3,
     .flags = kReadOnly},
    {.name = "Offset",
     .kind = K::Long,
     .id = cam::kOffset,
     .list = L::Status,
     .units = "Counts",
     .firstVersion = 3,
     .flags = kReadOnly},
};

// The order matters: GetEnable takes entry 0 and GetDisable entry 1, so a new command goes at the
// end.
constexpr CommandRow kCamMerrixCommands[] = {{cam::svc::kEnable}, {cam::svc::kDisable}};

} // namespace

ZRCamMerrix::ZRCamMerrix() {
    SetClass(kCamType);
    SetVersion(kCamMerrixRevision);
    SetFirstVersion(kFirstFirmware);
}

ZRCamMerrix::~ZRCamMerrix() = default;

// Must run before GetEnable or GetDisable, which index m_Commands without a check.
void ZRCamMerrix::Init() {
    ZRFolder::Init();
    SetClass(kCamType);
    SetVersion(kCamMerrixRevision);
    GetName().SetValue("Cam");
    m_Commands = DefineCommands(*this, kCamMerrixCommands);
    m_Attributes = DefineRows(*this, kCamMerrixRows);
}

// The flag must drop on a throw too: left set, it would make OnUpdate swallow every later change
// of the name.
void ZRCamMerrix::Attach(ZRDevice* device, int32_t instance) {
    m_bAttaching = true;
    try {
        ZRFolder::Attach(device, instance);
    } catch (...) {
        m_bAttaching = false;
        throw;
    }
    m_bAttaching = false;
}

// Only a changed name can be held back here; any other update goes straight to ZRFolder. A rename
// from "Cam" to "Feed" after attaching is passed on, while the same change during Attach stops
// here.
void ZRCamMerrix::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (subject == &GetName() && ReasonOf(message) == ZRUpdate::ValueChanged) {
        const std::string name = GetName().GetValue();
        // A drive that never held a name answers an empty one; the motion folder names the cam.
        if (m_bAttaching || name.empty() || name == GetPrevName())
            return;
    }
    ZRFolder::OnUpdate(subject, message);
}

void ZRCamMerrix::AttachOnLineChildren() {
    AttachFiles(kCamFileType);
}

// Matches the whole name exactly and gives null when no row has it. The attribute stays owned by
// m_Attributes, so callers must not delete it.
ZRAttribute* ZRCamMerrix::Find(const std::string& name) const {
    for (const auto& a : m_Attributes)
        if (a->GetName() == name)
            return a.get();
    return nullptr;
}

ZRCommand* ZRCamMerrix::GetEnable() const {
    return m_Commands[0].get();
}

ZRCommand* ZRCamMerrix::GetDisable() const {
    return m_Commands[1].get();
}

// Null when the cam has no parent or the parent is not a ZRMotion, so callers must check.
ZRCamTable* ZRCamMerrix::GetCamTable() const {
    auto* motion = dynamic_cast<ZRMotion*>(GetParent());
    return motion ? motion->GetCamTable() : nullptr;
}

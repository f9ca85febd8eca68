/*
 * Fills the property sheet of the homing node. Make accepts an object only if it is a homing
 * block, and Initialize then puts the settings and the motion bits into two groups, using
 * attributes that stay with the block.
 */
#include "quorvance/zelna/ZelnaHomingNodeMgr.h"

#include "kitbase/ui/ZRPropertyGroup.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/zelna/ZelnaHoming.h"
#include "quorvance/zelna/ZelnaIds.h"

namespace {
// The group shows the settings in another order than the block keeps them.
constexpr const char* kShown[] = {
    "Homing Type",
    "Auto Start Homing on Enable",
    "Homing Velocity",
    "Homing Accel/Decel",
    "Offset Move Distance",
    "Stop Home Decel",
    "Home Sensor Polarity",
    "Home Position",
    "Creep Velocity",
    "Home Current",
    "Moving Distance After Home Sensor",
    "Home Current Time",
    "Homing Timeout",
};
} // namespace

// The result of KindOf is dereferenced at once, so the homing type must have a kind entry.
ZelnaHomingNodeMgr::ZelnaHomingNodeMgr(ZelnaHoming* homing, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZelnaBlockNodeMgr(homing, item, view, *KindOf(zelna::kHomingType)), m_pHoming(homing) {}

std::unique_ptr<ZRNodeMgr> ZelnaHomingNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                    ZRWorkspaceView* view) {
    // The cast gives null for a null object as well as for another type, and both end in a null
    // node.
    auto* homing = dynamic_cast<ZelnaHoming*>(object);
    return homing ? std::make_unique<ZelnaHomingNodeMgr>(homing, item, view) : nullptr;
}

void ZelnaHomingNodeMgr::Initialize() {
    SetUpKind();
    m_Properties.SetName("Homing");
    // Settings are found by name, so each text must equal a row name in ZelnaHoming.cpp; a name
    // without an attribute is left out silently.
    for (const char* name : kShown)
        if (ZRAttribute* setting = m_pHoming->GetAttribute(name))
            m_Properties.AddProperty(setting);
    nodekit::AddSubGroup(m_Statuses, "Motion Status", {});
    for (ZRAttribute* status : m_pHoming->GetStatus())
        m_Statuses.AddProperty(status);
}

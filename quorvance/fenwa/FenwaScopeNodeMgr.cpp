/*
 * Adapts the shared oscilloscope node to a Fenwa drive. A constant spec sets its menu, help and
 * folding, and two overrides supply the channel rows and the regulator gain rows. The gains belong
 * to the drive's tuning block, not to the scope, so they are looked up among the scope's siblings.
 */
#include "quorvance/fenwa/FenwaScopeNodeMgr.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/ui/ZRGroupRowBuilder.h"
#include "quorvance/fenwa/FenwaChannelRow.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/fenwa/FenwaScope.h"
#include "quorvance/fenwa/FenwaTuning.h"

namespace {

constexpr StxScopeNodeMgr::Spec kFenwaScopeNodeMgrSpec{
    .menuId = IDR_FENWA_NODE_MENU,
    .menuPosition = kFenwaScopeMenu,
    .helpTopic = fenwa::kHelpNodeOscilloscope,
    .propsHelpTopic = fenwa::kHelpPropsOscilloscope,
    // The channel groups and the sweep stay open; the regulator gains open folded.
    .openGroups = StxScope::kChannels + 1,
    .snapShot = false,
};

} // namespace

FenwaScopeNodeMgr::FenwaScopeNodeMgr(FenwaScope* scope, ZRTreeItem* item, ZRWorkspaceView* view)
    : StxScopeNodeMgr(scope, item, view, kFenwaScopeNodeMgrSpec) {}

// Takes a plain ZRObject and checks its real type, so an object that is not a FenwaScope yields
// null instead of a node.
std::unique_ptr<ZRNodeMgr> FenwaScopeNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                   ZRWorkspaceView* view) {
    auto* scope = dynamic_cast<FenwaScope*>(object);
    return scope ? std::make_unique<FenwaScopeNodeMgr>(scope, item, view) : nullptr;
}

std::unique_ptr<ZRGridRow> FenwaScopeNodeMgr::MakeChannelRow(ZRAttribute* attribute,
                                                             ZRChannelOptionList* list) {
    return std::make_unique<FenwaChannelRow>(attribute, list, nullptr);
}

// Adds three groups of gains to the rows. Without a parent drive or a tuning block among its
// children, the list is left as it came.
void FenwaScopeNodeMgr::BuildTuningRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    FenwaTuning* t = nullptr;
    if (ZRObject* drive = GetScope()->GetParent())
        for (ZRObject* child : drive->GetChildren())
            if (child->GetClass() == fenwa::kTuningType)
                t = dynamic_cast<FenwaTuning*>(child);
    if (!t)
        return;
    // The builder is named because the integrator mode, a choice row, has to stand between two
    // runs of edit rows. The other groups hold edit rows only and need just one call.
    ZRGroupRowBuilder velocity(rows, "Velocity Regulator Gains");
    velocity.Edits({t->GetP(), t->GetIntegratorTime()});
    velocity.Choice(t->GetIntegratorMode());
    velocity.Edits({t->GetIntegratorHoldThreshold(), t->GetD(), t->GetVelocityLowPass()});
    ZRGroupRowBuilder(rows, "Position Regulator Gains")
        .Edits({t->GetKp(), t->GetKff(), t->GetKffLowPass(), t->GetHighErrorOutputOffset(),
                t->GetHighErrorOutputThreshold()});
    ZRGroupRowBuilder(rows, "Current Regulator Gains")
        .Edits({t->GetCurrentLowPass(), t->GetResonantSuppression()});
}

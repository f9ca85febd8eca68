/*
 * Adds the Zelna parts to the shared oscilloscope node: the bit choice of each channel and the
 * drive's tuning gains, shown beside the traces they affect. The spec fixes the menu, help topics
 * and open groups, while the overrides supply the rows. The gain rows come from a table of
 * parameter numbers that BuildTuningRows looks up in the drive's tuning block, so they edit that
 * block's own attributes and not copies.
 */
#include "quorvance/zelna/ZelnaScopeNodeMgr.h"

#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/ui/ZRGroupRowBuilder.h"
#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaChannelRow.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaDrive.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "quorvance/zelna/ZelnaScope.h"
#include "quorvance/zelna/ZelnaTuning.h"

#include <array>

using namespace zelna::attr;

namespace {

constexpr StxScopeNodeMgr::Spec kZelnaScopeNodeMgrSpec{
    .menuId = IDR_ZELNA_NODE_MENU,
    .menuPosition = kZelnaScopeMenu,
    .helpTopic = zelna::kHelpNodeOscilloscope,
    .propsHelpTopic = zelna::kHelpPropsOscilloscope,
    // The channels, the sweep and the first three gain groups stay open.
    .openGroups = StxScope::kChannels + 4,
    .snapShot = true,
};

// A group of tuning parameters by number; 0 ends a shorter group.
struct GainGroup {
    const char* caption;
    std::array<int32_t, 6> ids;
};

// A gain set's parameters from its first: P, integrator gain, Kp, IReg and VReg low-pass.
constexpr std::array<int32_t, 6> GainSet(int32_t first) {
    // The order is that of the rows, not of the numbers: a first of 100 gives 100, 101, 104, 102,
    // 103, and a 0 that makes no row.
    return {first, first + 1, first + 4, first + 2, first + 3, 0};
}

// The order of the groups matters: openGroups counts from the top, so moving an entry changes
// which gain groups start open.
constexpr GainGroup kGainGroups[] = {
    {"Major Tuning Parameters", {kResponseLevel, kSystemGain}},
    {"Main Velocity Regulator Gains",
     {kTuningP, kIntegratorGain, kIntegratorMode, kIGainDisableThreshold, kTuningD, kVelocityLowPass}},
    {"Main Position Regulator Gains",
     {kTuningKp, kKff, kKffLowPass, kHighErrorOutputOffset, kHighErrorOutputThreshold}},
    {"Main Current Regulator Gains",
     {kCurrentLowPass, kResonantFilter1, kResonantFilter2, kResonantWidth1, kResonantWidth2,
      kResonantDepth2}},
    {"2nd Regulator Gains", GainSet(kGainSet2)},
    {"3rd Regulator Gains", GainSet(kGainSet3)},
    {"4th Regulator Gains", GainSet(kGainSet4)},
};

} // namespace

ZelnaScopeNodeMgr::ZelnaScopeNodeMgr(ZelnaScope* scope, ZRTreeItem* item, ZRWorkspaceView* view)
    : StxScopeNodeMgr(scope, item, view, kZelnaScopeNodeMgrSpec), m_pZelnaScope(scope) {}

std::unique_ptr<ZRNodeMgr> ZelnaScopeNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                   ZRWorkspaceView* view) {
    // The cast gives null for a null object as well as for one of another class, so both get no
    // node.
    auto* scope = dynamic_cast<ZelnaScope*>(object);
    return scope ? std::make_unique<ZelnaScopeNodeMgr>(scope, item, view) : nullptr;
}

std::unique_ptr<ZRGridRow> ZelnaScopeNodeMgr::MakeChannelRow(ZRAttribute* attribute,
                                                             ZRChannelOptionList* list) {
    return std::make_unique<ZelnaChannelRow>(attribute, list, nullptr);
}

void ZelnaScopeNodeMgr::AddChannelRows(ZRGroupRowBuilder& group, int channel) {
    // The row is added whatever the signal; ZelnaScope keeps the choice's hidden flag in step with
    // it.
    group.Choice(m_pZelnaScope->GetMonitoringType(channel));
}

void ZelnaScopeNodeMgr::BuildTuningRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    ZelnaDrive* drive = zelna::DriveOf(m_pZelnaScope);
    ZelnaTuning* tuning = drive ? drive->GetTuning() : nullptr;
    if (!tuning)
        return;
    for (const GainGroup& g : kGainGroups) {
        ZRGroupRowBuilder group(rows, g.caption);
        for (int32_t id : g.ids) {
            // Ids left out of a table entry are 0: the major group names two and has four zeros.
            // Those make no row, nor does a number the tuning block lacks, and the loop goes on to
            // the next id.
            ZRAttribute* attribute = id != 0 ? block::FindAttribute(tuning, id) : nullptr;
            if (!attribute)
                continue;
            // The integrator mode is picked from a list, so it must be a ZRIndexSelection; the
            // other parameters are edited as values.
            if (id == kIntegratorMode)
                group.Choice(dynamic_cast<ZRIndexSelection*>(attribute));
            else
                group.Edits({attribute});
        }
    }
}

void ZelnaScopeNodeMgr::OnSnapShot() {
    // Only the line state is tested here; ShowSnapShot itself checks that both channels hold a
    // full trace.
    if (GetScope() && IsOnLine())
        m_pZelnaScope->ShowSnapShot();
}

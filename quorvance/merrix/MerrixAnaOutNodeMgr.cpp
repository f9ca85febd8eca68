/*
 * Hands the analog output node's menu, titles, icon, help topics and channel attributes to the
 * base class as two tables, with kOutput in a list apart from the settings; the base sets the node
 * up from them.
 */
#include "quorvance/merrix/MerrixAnaOutNodeMgr.h"

#include "quorvance/merrix/MerrixAnaOutBank.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/shell/ZRImages.h"

using namespace merrix;

MerrixAnaOutNodeMgr::MerrixAnaOutNodeMgr(MerrixAnaOutBank* bank, ZRTreeItem* item, ZRWorkspaceView* view)
    : MerrixAnaNodeMgr(bank, item, view) {}

void MerrixAnaOutNodeMgr::Initialize() {
    using namespace anaout;
    SetUpChannels(
        {kAnaOutSubMenu, "AnaOut", "%s - Analog Outputs", ZRImages::IDI_ANALOG_OUTPUTS, kHelpTopicAnaOut,
         kHelpTopicAnaOutProps},
        {"Analog Output %d", {attr::kName, kMode, kSource, kScale, kOffset, kManualValue}, {kOutput}});
}

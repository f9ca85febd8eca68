/*
 * Sets up the analog input node by passing a shape and a channel description to the base class.
 * The first id list fills the property groups and the second the status groups, under the titles
 * "Analog Input 1" and "Analog Input 2".
 */
#include "quorvance/merrix/MerrixAnaInNodeMgr.h"

#include "quorvance/merrix/MerrixAnaInBank.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/shell/ZRImages.h"

using namespace merrix;

MerrixAnaInNodeMgr::MerrixAnaInNodeMgr(MerrixAnaInBank* bank, ZRTreeItem* item, ZRWorkspaceView* view)
    : MerrixAnaNodeMgr(bank, item, view) {}

void MerrixAnaInNodeMgr::Initialize() {
    SetUpChannels(
        {kAnaInSubMenu, "AnaIn", "%s - Analog Inputs", ZRImages::IDI_ANALOG_INPUTS, kHelpTopicAnaIn,
         kHelpTopicAnaInProps},
        {"Analog Input %d", {attr::kName, anain::kScale, anain::kOffset}, {anain::kInput, anain::kOutput}});
}

/*
 * Fills the sheet of the DeviceNet node with attributes that the DeviceNet object made in its
 * Init. Two index tables choose the elements and their order, seven as properties and three as
 * statuses. Initialize has to run after that Init, because an element that has no attribute yet is
 * skipped.
 */
#include "quorvance/merrix/ZRDeviceNetNodeMgrMerrix.h"

#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/ZRDeviceNetMerrix.h"

namespace {

// Elements of "DNetConfigData": the receive selection is shown before the transmit selection.
constexpr int kSettings[] = {0, 1, 2, 3, 4, 6, 5};
// Together with kSettings this covers elements 0 to 9, each once.
constexpr int kDeviceNetNodeMgrMerrixStates[] = {7, 8, 9};

} // namespace

ZRDeviceNetNodeMgrMerrix::ZRDeviceNetNodeMgrMerrix(ZRDeviceNetMerrix* deviceNet, ZRTreeItem* item,
                                                   ZRWorkspaceView* view)
    : MerrixSheetNodeMgr(deviceNet, item, view), m_pDeviceNet(deviceNet) {}

void ZRDeviceNetNodeMgrMerrix::Initialize() {
    SetUp({merrix::kDeviceNetSubMenu, "Device Net", "%s - DeviceNet", 0, merrix::kHelpTopicDeviceNet,
           merrix::kHelpTopicDeviceNetProps});
    if (!m_pDeviceNet)
        return;
    m_Properties.SetName("DeviceNet");
    m_Statuses.SetName("DeviceNet");
    for (int element : kSettings)
        if (ZRAttribute* attribute = m_pDeviceNet->GetElementAttribute(element))
            m_Properties.AddProperty(attribute);
    for (int element : kDeviceNetNodeMgrMerrixStates)
        if (ZRAttribute* attribute = m_pDeviceNet->GetElementAttribute(element))
            m_Statuses.AddProperty(attribute);
}

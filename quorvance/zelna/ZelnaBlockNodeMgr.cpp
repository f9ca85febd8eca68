/*
 * Gives Zelna blocks their tree nodes from one table, in which a row holds a block type's menu,
 * texts, icon, help topics and whether it can save. Make picks the row by the object's class id,
 * the constructor keeps a reference to it, and Initialize applies it before listing the block's
 * settings and statuses. Derived nodes can call SetUpKind and then fill the property groups
 * themselves.
 */
#include "quorvance/zelna/ZelnaBlockNodeMgr.h"

#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "platform/ui/Menu.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/zelna/ZelnaCommands.h"
#include "quorvance/zelna/ZelnaIds.h"

namespace {

using namespace zelna;
using Img = ZRImages;

// clang-format off
constexpr ZelnaBlockNodeMgr::Kind kKinds[] = {
    // The preset node uses the Tarvik preset node's pop-up.
    {kPresetType, IDR_OFFLINE_ROOT_MENU, "Preset", kPresetSubMenu, "Preset", "%s - Preset", Img::IDI_PRESET, zelna::kHelpNodePreset, zelna::kHelpPropsPreset, true},
    {kAnalogInType, IDR_ZELNA_NODE_MENU, "Analog", kZelnaAnalogMenu, "Analog", "%s - Analog", Img::IDI_ANALOG, zelna::kHelpNodeAnalog, zelna::kHelpPropsAnalog, true},
    {kFollowerType, IDR_ZELNA_NODE_MENU, "Follower", kZelnaFollowerMenu, "Follower", "%s - Follower", Img::IDI_FOLLOWER, zelna::kHelpNodeFollower, zelna::kHelpPropsFollower, true},
    {kIndexType, IDR_ZELNA_NODE_MENU, "Indexing", kZelnaIndexingMenu, "Indexing", "%s - Indexing", Img::IDI_INDEXING, zelna::kHelpNodeIndexing, zelna::kHelpPropsIndexing, true},
    {kHomingType, IDR_ZELNA_NODE_MENU, "Homing", kZelnaHomingMenu, "Homing", "%s - Homing", Img::IDI_HOMING, zelna::kHelpNodeHoming, zelna::kHelpPropsHoming, true},
    {kDigInType, IDR_ZELNA_NODE_MENU, "Digital Inputs", kZelnaDigInMenu, "DigitalInputs", "%s - Digital Inputs", Img::IDI_DIGITAL_INPUTS, zelna::kHelpNodeDigitalInputs, zelna::kHelpPropsDigitalInputs, true},
    {kDigOutType, IDR_ZELNA_NODE_MENU, "Digital Outputs", kZelnaDigOutMenu, "DigitalOutputs", "%s - Digital Outputs", Img::IDI_DIGITAL_OUTPUTS, zelna::kHelpNodeDigitalOutputs, zelna::kHelpPropsDigitalOutputs, true},
    {kAnalogOutType, IDR_ZELNA_NODE_MENU, "Analog Outputs", kZelnaAnalogOutMenu, "AnalogOutputs", "%s - Analog Outputs", Img::IDI_ANALOG_OUTPUTS, zelna::kHelpNodeAnalogOutputs, zelna::kHelpPropsAnalogOutputs, true},
    {kEncoderType, IDR_ZELNA_NODE_MENU, "Encoders", kZelnaEncodersMenu, "Encoders", "%s - Encoder", Img::IDI_ENCODERS, zelna::kHelpNodeEncoders, zelna::kHelpPropsEncoders, false},
};
// clang-format on

} // namespace

// Command id 0 stands for no "Save Parameters", as for the encoder row, whose last field is false.
// The kind is held by reference, so it must outlive the node; rows returned by KindOf do, since
// the table is static.
ZelnaBlockNodeMgr::ZelnaBlockNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view,
                                     const Kind& kind)
    : StxBlockNodeMgr(block, item, view, kDriveType, kind.saves ? ID_ZELNA_SAVE_PARAMETERS : 0),
      m_Kind(kind) {}

// Scans the table in order and returns the first row with this type. A new block type needs a row
// here before Make will build a node for it.
const ZelnaBlockNodeMgr::Kind* ZelnaBlockNodeMgr::KindOf(int32_t type) {
    for (const Kind& kind : kKinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

std::unique_ptr<ZRNodeMgr> ZelnaBlockNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                   ZRWorkspaceView* view) {
    // A null object takes the same path as an unlisted type: no kind, so no node.
    const Kind* kind = object ? KindOf(object->GetClass()) : nullptr;
    return kind ? std::make_unique<ZelnaBlockNodeMgr>(object, item, view, *kind) : nullptr;
}

// A pop-up passed in replaces the default one completely, so a caller that still wants
// "Properties..." must include it. The remaining fields come from the kind either way.
void ZelnaBlockNodeMgr::SetUpKind(const platform::ui::MenuItem* popup) {
    using platform::ui::MenuItem;
    // The menu id and position together choose the pop-up: the "Homing" row, for instance, takes
    // position kZelnaHomingMenu of IDR_ZELNA_NODE_MENU, while the preset row uses another menu.
    SetUp({m_Kind.menuId, m_Kind.position, m_Kind.titleFormat, m_Kind.icon, m_Kind.helpTopic,
           m_Kind.propsHelpTopic},
          popup ? *popup : MenuItem(m_Kind.popup, {MenuItem(ID_PROPERTIES, "Properties...")}));
}

// The kind is applied before the model is checked, so a node without a block still has its menu,
// title and icon but lists nothing. The name is recognised by its address, not its text, so a
// setting with the same label would still be shown.
void ZelnaBlockNodeMgr::Initialize() {
    SetUpKind();
    ZRObject* block = GetModel();
    if (!block)
        return;
    m_Properties.SetName(m_Kind.label);
    // The block's name is the program's, not a setting of the drive.
    for (ZRAttribute* setting : block->GetProperties())
        if (setting != &block->GetName())
            m_Properties.AddProperty(setting);
    // Statuses go to a group of their own, under the same label as the settings.
    m_Statuses.SetName(m_Kind.label);
    for (ZRAttribute* status : block->GetStatus())
        m_Statuses.AddProperty(status);
}

/*
 * Builds the motion folder's tree node and lets a cam object replace the drive's cam by paste or
 * by drag. Initialize registers the menu, adds a node for each motion object that has none yet and
 * sets help, menu and titles. Paste and drop both end in Overwrite, which finds the cam node below
 * this one and hands the source to it. The callers leave out this folder's own cam before they get
 * there; Overwrite itself does not check for it.
 */
#include "quorvance/merrix/ZRMotionNodeMgr.h"

#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRCamMerrix.h"
#include "quorvance/merrix/ZRGearMerrix.h"
#include "quorvance/merrix/ZRGearNodeMgrMerrix.h"
#include "quorvance/merrix/ZRJogMerrix.h"
#include "quorvance/merrix/ZRJogNodeMgrMerrix.h"
#include "quorvance/merrix/ZRMotion.h"
#include "quorvance/merrix/ZRMoveMerrix.h"
#include "quorvance/merrix/ZRMoveNodeMgrMerrix.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/online/ZRPlainDriveNodeMgr.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"

using namespace merrix;
using namespace platform::ui::ids;

namespace {

constexpr const char* kMotionNodeMgrNoClipboard = "Paste failed - Unable to access internal clipboard";
// Used both to create the cam node and to find it again in Overwrite, so the two can't drift
// apart.
constexpr const char* kCamNode = "Cam";

void MotionNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    if (platform::ui::HasSubMenu(online::kRootMenu, kMotionSubMenu))
        return;
    platform::ui::RegisterSubMenu(online::kRootMenu, kMotionSubMenu,
                                  MenuItem("Motion", {MenuItem(ID_EDIT_PASTE, "Paste")}));
}

// Accepts null, so callers can pass a clipboard or model pointer unchecked. Paste, drop and
// Overwrite all use this test and therefore agree on what they take.
bool IsCam(const ZRObject* object) {
    return object && object->GetClass() == kCamType;
}

} // namespace

ZRMotionNodeMgr::ZRMotionNodeMgr(ZRMotion* motion, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, motion, view), m_pMotion(motion) {}

ZRMotionNodeMgr::~ZRMotionNodeMgr() = default;

// An object of another type gives null instead of a node.
std::unique_ptr<ZRNodeMgr> ZRMotionNodeMgr::Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view) {
    auto* motion = dynamic_cast<ZRMotion*>(object);
    return motion ? std::make_unique<ZRMotionNodeMgr>(motion, item, view) : nullptr;
}

void ZRMotionNodeMgr::Initialize() {
    MotionNodeMgrRegisterMenu();
    AddChildNodes();
    SetHelpTopic(kHelpTopicMotion);
    SetMenu(online::kRootMenu, kMotionSubMenu);
    m_Properties.SetName("Motion");
    m_Statuses.SetName("Motion");
}

// Each object is looked up before its node is added, so a repeated call adds only what is missing.
// The casts make FindChild search by model.
void ZRMotionNodeMgr::AddChildNodes() {
    if (!m_pTree || !m_pNode)
        return;
    ZRWorkspaceView& tree = *m_pTree;
    ZRJogMerrix* jog = m_pMotion->GetJog();
    ZRMoveMerrix* move = m_pMotion->GetMove();
    ZRCamMerrix* cam = m_pMotion->GetCam();
    ZRGearMerrix* gear = m_pMotion->GetGear();
    if (!FindChild(static_cast<ZRMvcModel*>(jog)))
        nodekit::AddBlockNode(tree, m_pNode, "Jog", ZRImages::kPreset, [&](ZRTreeItem* item) {
            // The lambda refers to locals of this method, so it has to run before the method
            // returns.
            return std::make_unique<ZRJogNodeMgrMerrix>(jog, item, &tree);
        });
    if (!FindChild(static_cast<ZRMvcModel*>(move)))
        nodekit::AddBlockNode(tree, m_pNode, "Move", ZRImages::kMove, [&](ZRTreeItem* item) {
            return std::make_unique<ZRMoveNodeMgrMerrix>(move, item, &tree);
        });
    // A drive whose firmware lacks the cam object has no cam node. The cam's node comes from the
    // family's registry; until one is registered the cam shows its properties.
    if (cam->GetInstance() != -1 && !FindChild(static_cast<ZRMvcModel*>(cam)))
        nodekit::AddBlockNode(tree, m_pNode, kCamNode, ZRImages::kAnalog,
                              [&](ZRTreeItem* item) -> std::unique_ptr<ZRNodeMgr> {
                                  if (ZRNodeMaker make = ZRFamilyRegistry::Instance().FindNode(kCamType))
                                      return make(cam, item, &tree);
                                  return std::make_unique<ZRPlainDriveNodeMgr>(item, cam, &tree);
                              });
    if (!FindChild(static_cast<ZRMvcModel*>(gear)))
        nodekit::AddBlockNode(tree, m_pNode, "Gear", ZRImages::kFollower, [&](ZRTreeItem* item) {
            return std::make_unique<ZRGearNodeMgrMerrix>(gear, item, &tree);
        });
}

// The table is shared by all motion nodes and links to the base class's commands through its
// second member.
const platform::ui::CommandTable* ZRMotionNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRMotionNodeMgr>;
    // No "Properties...": the folder has no values of its own.
    static const platform::ui::CommandTable table{
        {Row(ID_EDIT_PASTE, &ZRMotionNodeMgr::OnEditPaste, &ZRMotionNodeMgr::OnUpdateEditPaste)},
        &BaseCommands()};
    return &table;
}

void ZRMotionNodeMgr::OnUpdateEditPaste(platform::ui::CommandState& state) {
    ZRClipboard* clipboard = ZRClipboard::Instance();
    // A missing clipboard, an empty one and one with another kind of object all disable the
    // command.
    state.enabled = clipboard && IsCam(clipboard->GetObject());
}

void ZRMotionNodeMgr::OnEditPaste() {
    platform::ui::WaitCursor wait;
    ZRClipboard* clipboard = ZRClipboard::Instance();
    ZRObject* object = clipboard ? clipboard->GetObject() : nullptr;
    if (!object) {
        // The normal pointer comes back before the message box waits for the user.
        wait.Restore();
        platform::core::MessageBox(kMotionNodeMgrNoClipboard);
        return;
    }
    // A cam copied from this same folder is skipped silently: its parent is m_pMotion. The same
    // cam pasted onto another drive's folder has a different parent and goes on to Overwrite.
    if (IsCam(object) && object->GetParent() != m_pMotion)
        Overwrite(object);
}

bool ZRMotionNodeMgr::Overwrite(ZRObject* source) {
    platform::ui::WaitCursor wait;
    if (!source) {
        ZRClipboard* clipboard = ZRClipboard::Instance();
        source = clipboard ? clipboard->GetObject() : nullptr;
        if (!source) {
            wait.Restore();
            platform::core::MessageBox(kMotionNodeMgrNoClipboard);
            return false;
        }
    }
    if (!IsCam(source) || !m_pTree)
        return false;
    // A drive without the cam object has no such node, so the result is false and no message
    // appears.
    ZRTreeItem* camItem = FindChild(kCamNode, kCamType);
    ZRNodeMgr* camNode = camItem ? m_pTree->NodeOf(camItem) : nullptr;
    if (!camNode)
        return false;
    // The cam node may ask the user a question, so the wait pointer must be gone by then.
    wait.Restore();
    return camNode->Overwrite(source);
}

void ZRMotionNodeMgr::CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain,
                              bool& copyWithCtrl) {
    ZRNodeMgr* draggedNode = m_pTree && dragged ? m_pTree->NodeOf(dragged) : nullptr;
    if (!draggedNode || !IsCam(draggedNode->GetModel())) {
        // A null drop item refuses the drop; the two copy flags then keep the caller's values.
        dropItem = nullptr;
        return;
    }
    dropItem = m_pNode;
    copyPlain = true;
    copyWithCtrl = true;
}

void ZRMotionNodeMgr::DragCopy(ZRTreeItem* dragged) {
    platform::ui::WaitCursor wait;
    // An item that is already below this node would be copied onto itself, so the drop does
    // nothing.
    if (FindChild(dragged))
        return;
    ZRNodeMgr* draggedNode = m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    if (ZRObject* object = draggedNode ? draggedNode->GetModel() : nullptr) {
        wait.Restore();
        // One lookup of each dragged file serves the room check, the progress meter and the read.
        ZRStorage::ReadPass pass;
        Overwrite(object);
    }
}

void ZRMotionNodeMgr::Report(std::string& text) {
    // The indent must not be negative: converted to size_t it would become a huge count and append
    // would throw.
    text.append(size_t(s_Indent), ' ');
    text += "Motion\r\n";
}

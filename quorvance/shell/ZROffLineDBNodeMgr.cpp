/*
 * Runs the tree node of the project's off-line root: it mirrors the root object's children as tree
 * items and carries out the commands that add to them. Which types may appear, with what image,
 * order and insert action, is looked up in ZRFamilyRegistry. Model changes arrive in OnUpdate,
 * which calls AddChildItems; that finds each item's place with InsertAfter and its node with
 * CreateChildNode. Initialize sends the children already present down the same path, once the menu
 * is registered.
 */
#include "quorvance/shell/ZROffLineDBNodeMgr.h"

#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRFactory.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZROptions.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRTestEx.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Directories.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <memory>

using namespace platform::ui::ids;

using platform::core::Format;

namespace {

// Descriptions and patterns alternate, each ended by "|"; one more "|" closes the list.
constexpr const char* kImportFilter =
    "User data eXchange File (*.uxf)|*.uxf|Olbra/200 Parameter File (*.par)|*.par|"
    "DRIMO program script(*.qps)|*.qps|All Files (*.*)|*.*||";
constexpr const char* kWrongResponse = "Error: Wrong response type for FileImport Name.";

const ZROffLineKind* OffLineDBNodeMgrKindOf(int32_t type) {
    return ZRFamilyRegistry::Instance().FindOffLineKind(type);
}

// Answers the first property that has both the name and the type T. One with the right name but
// another type is passed over and the search goes on.
template <class T> T* FindProperty(ZRObject& object, const std::string& name) {
    for (ZRAttribute* attribute : object.GetProperties())
        if (attribute && attribute->GetName() == name)
            if (auto* typed = dynamic_cast<T*>(attribute))
                return typed;
    return nullptr;
}

// Submenu 1 doubles as the mark that this has run, so later calls return at once. The families'
// entries are copied here, so they must be registered before the first call.
void OffLineDBNodeMgrRegisterMenus() {
    // The drive nodes fill other positions of the same resource.
    if (platform::ui::HasSubMenu(IDR_OFFLINE_ROOT_MENU, 1))
        return;
    using platform::ui::MenuItem;
    std::vector<MenuItem> offLine{MenuItem(ID_EDIT_PASTE, "&Paste"), MenuItem::Separator()};
    for (const ZRMenuEntry& entry : ZRFamilyRegistry::Instance().MenuEntries(ZRFamilyMenu::OffLineRoot))
        offLine.emplace_back(entry.id, entry.text);
    offLine.insert(offLine.end(),
                   {MenuItem(ID_INSERT_PROJECT, "Insert P&roject"), MenuItem::Separator(),
                    MenuItem(ID_PROJECT_SAVE_AS, "Save &As..."), MenuItem(ID_IMPORT, "&Import...")});
    // Entry 0 belongs to the on-line root, entry 1 to this one.
    platform::ui::RegisterSubMenu(IDR_OFFLINE_ROOT_MENU, 0,
                                  MenuItem("OnLine", {MenuItem(ID_RESCAN, "&Rescan")}));
    platform::ui::RegisterSubMenu(IDR_OFFLINE_ROOT_MENU, 1, MenuItem("OffLineDB", std::move(offLine)));
}

} // namespace

ZROffLineDBNodeMgr::ZROffLineDBNodeMgr(ZRTreeItem* item, ZRObject* root, ZRWorkspaceView* view)
    : ZRNodeMgr(item, root, view) {
    // The label is "Off-line: %s", not the bare name the base would give it.
    SetTreeName(nullptr);
}

ZROffLineDBNodeMgr::~ZROffLineDBNodeMgr() = default;

// ---- Commands

const platform::ui::CommandTable* ZROffLineDBNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZROffLineDBNodeMgr>;
    static const platform::ui::CommandTable table{
        {Row(ID_EDIT_PASTE, &ZROffLineDBNodeMgr::OnPaste, &ZROffLineDBNodeMgr::OnUpdatePaste),
         Row(ID_IMPORT, &ZROffLineDBNodeMgr::OnImport)},
        &TailCommands()};
    return &table;
}

void ZROffLineDBNodeMgr::OnPaste() {
    Paste();
}

void ZROffLineDBNodeMgr::OnUpdatePaste(platform::ui::CommandState& state) {
    // The clipboard may hold no object; IsAcceptedChild answers false for null, which disables the
    // command.
    state.enabled = IsAcceptedChild(ZRClipboard::Instance()->GetObject());
}

// A kind without an accepts test takes every object of its type; with one, the object itself is
// judged. A type with no registered kind is refused.
bool ZROffLineDBNodeMgr::IsAcceptedChild(ZRObject* object) {
    if (!object)
        return false;
    const ZROffLineKind* kind = OffLineDBNodeMgrKindOf(object->GetClass());
    return kind && (!kind->accepts || kind->accepts(*object));
}

int ZROffLineDBNodeMgr::ChildImage(int32_t typeId) {
    const ZROffLineKind* kind = OffLineDBNodeMgrKindOf(typeId);
    return kind ? kind->image : -1;
}

void ZROffLineDBNodeMgr::CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain,
                                 bool& copyWithCtrl) {
    // Cleared before the tests, so a refused drag leaves no target; the two copy flags then keep
    // the caller's values.
    dropItem = nullptr;
    ZRNodeMgr* source = dragged && m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    if (!source || !IsAcceptedChild(source->GetModel()))
        return;
    dropItem = m_pNode;
    copyPlain = true;
    copyWithCtrl = false;
}

// Looks at the type alone, so it is wider than IsAcceptedChild: it answers true even for a kind
// whose accepts test would refuse a particular object.
bool ZROffLineDBNodeMgr::CanImport(int32_t typeId) {
    return OffLineDBNodeMgrKindOf(typeId) != nullptr;
}

void ZROffLineDBNodeMgr::Initialize() {
    OffLineDBNodeMgrRegisterMenus();
    SetMenu(IDR_OFFLINE_ROOT_MENU, 1);
    ZRUpdate update(ZRUpdate::InitialUpdate);
    OnUpdate(static_cast<ZRMvcModel*>(GetModel()), &update);
    SetHelpTopic(kHelpTopicOffLineRoot);
}

// ---- Tree

void ZROffLineDBNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    ZRObject* root = GetModel();
    switch (ReasonOf(message)) {
    case ZRUpdate::ValueChanged:
        // The name is a subject of its own, so the label follows only a change reported by that
        // very attribute; a ValueChanged from another subject leaves it alone.
        if (root && m_pTree && m_pNode && subject == static_cast<ZRMvcModel*>(&root->GetName()))
            m_pTree->SetItemText(m_pNode, Format("Off-line: %s", root->GetName().GetValue().c_str()));
        break;
    case ZRUpdate::ChildAdded:
        if (root && subject == static_cast<ZRMvcModel*>(root))
            if (ZRTreeItem* added = AddChildItems(true)) {
                // Null from AddChildItems means nothing new was shown, and the selection stays
                // put. After several additions the last one is selected.
                m_pTree->SelectItem(added);
                m_pTree->viewport()->update();
            }
        break;
    case ZRUpdate::InitialUpdate:
        // The project's own drives, opened with it: none of them was added now.
        AddChildItems(false);
        break;
    default:
        break;
    }
    // Reached from every branch of the switch, so the base also gets the messages handled above.
    ZRNodeMgr::OnUpdate(subject, message);
}

ZRNodeMgr* ZROffLineDBNodeMgr::CreateChildNode(ZRObject* child, ZRTreeItem* item) {
    ZRNodeMaker make = ZRFamilyRegistry::Instance().FindNode(child->GetClass());
    // The tree item holds the node from here on.
    return make ? make(child, item, GetTree()).release() : nullptr;
}

ZRTreeItem* ZROffLineDBNodeMgr::AddChildItems(bool announce) {
    ZRObject* root = GetModel();
    if (!root || !m_pTree || !m_pNode)
        return nullptr;
    ZRTreeItem* lastAdded = nullptr;
    // A copy: a child's set-up never adds objects here, but stay safe.
    const ZRObject::ObjectList children = root->GetChildren();
    for (ZRObject* child : children) {
        int image = child ? ChildImage(child->GetClass()) : -1;
        // Null entries and types without a registered kind have image -1. Skipping children that
        // already have a node lets this run after each ChildAdded without doubling items.
        if (image < 0 || FindChild(static_cast<ZRMvcModel*>(child)))
            continue;
        bool last = false;
        // Worked out before the insertion, while the new item is not yet among the siblings. A
        // null sibling alone would mean the first place, so last selects the call that appends.
        ZRTreeItem* after = InsertAfter(child->GetClass(), last);
        const std::string name = child->GetName().GetValue();
        ZRTreeItem* item =
            last ? m_pTree->InsertItem(name, m_pNode) : m_pTree->InsertItem(name, m_pNode, after);
        m_pTree->SetItemImage(item, image);
        ZRNodeMgr* manager = CreateChildNode(child, item);
        // The item had to exist first because the node maker takes it; with no node to hold, it is
        // removed again.
        if (!manager) {
            m_pTree->DeleteItem(item);
            continue;
        }
        m_pTree->SetItemData(item, manager);
        manager->Initialize();
        lastAdded = item;
        if (const ZRLineFamilyEntry* family = ZRFamilyRegistry::Instance().FindLineFamily(child->GetClass());
            announce && family && family->announced)
            if (ZRQuorvanceApp* app = ZRQuorvanceApp::Instance())
                app->ShowDriveAddedMessage(name);
    }
    return lastAdded;
}

// Walks the shown siblings past those the new item must follow and answers the last one passed.
// With siblings of orders 1, 2 and 3 and a new child of order 2, the first two are passed, the
// third stops the walk, and the second is answered. If only the order 3 sibling is shown, the walk
// stops at once and null with last false means the first place. If only order 1 is shown, the walk
// runs out and last is set.
ZRTreeItem* ZROffLineDBNodeMgr::InsertAfter(int32_t typeId, bool& last) const {
    last = false;
    // The kinds a new child follows: those of lower order and its own.
    const ZROffLineKind* kind = OffLineDBNodeMgrKindOf(typeId);
    // Order 0 stands for no fixed place: such items go to the end.
    if (!kind || kind->order == 0) {
        last = true;
        return nullptr;
    }
    const auto skip = [&](int32_t type) {
        const ZROffLineKind* other = OffLineDBNodeMgrKindOf(type);
        // A sibling of order 0 is not passed, so it stops the walk and ordered kinds stay ahead of
        // it.
        return type == typeId || (other && other->order > 0 && other->order < kind->order);
    };
    ZRTreeItem* skipped = nullptr;
    for (ZRTreeItem* item : m_pTree->Children(m_pNode)) {
        ZRNodeMgr* manager = m_pTree->NodeOf(item);
        ZRObject* object = manager ? manager->GetModel() : nullptr;
        // A sibling without a node or object ends the walk, and the new item goes last.
        if (!object)
            break;
        if (!skip(object->GetClass()))
            return skipped;
        skipped = item;
    }
    last = true;
    return nullptr;
}

// ---- New children

void ZROffLineDBNodeMgr::AddNewChild(int32_t typeId, const std::string& stem) {
    ZRObject* root = GetModel();
    ZRFactory* factory = ZRObject::GetFactory();
    if (!root || !factory)
        return;
    platform::ui::WaitCursor wait;
    std::unique_ptr<ZRObject> object = factory->CreateObject(typeId);
    if (!object)
        return;
    // Must precede the lines below: attributes such as the name are defined in Init, as
    // ZRNoxelFolder shows, and are looked up and set from here on.
    object->Init();
    if (const ZROffLineKind* kind = OffLineDBNodeMgrKindOf(typeId);
        kind && kind->role == ZROffLineRole::Project) {
        // Selects the last option but one: with 5 options the value set is 3. With fewer than 2
        // the result would be negative, so the property is left as it is.
        if (auto* firmware = FindProperty<ZRIndexSelection>(*object, "Targeted Firmware"))
            if (ZROptions* options = firmware->GetOptions(); options && options->GetCount() >= 2)
                firmware->SetValue(options->GetCount() - 2);
        if (auto* compiler = FindProperty<ZRIndexSelection>(*object, "Compiler Version"))
            compiler->SetAsString("2.x");
    }
    std::string name = stem;
    MakeUnique(name, typeId, object->GetName().GetMaxLength());
    // The name has to be final before InsertChild, because AddChildItems reads it for the item's
    // text and the announcement.
    object->GetName().SetValue(name);
    InsertChild(std::move(object));
}

// Does nothing when the family is not registered or has no insert. The four drive commands below
// differ only in the family they pass.
void ZROffLineDBNodeMgr::InsertDrive(int family) {
    const ZRLineFamilyEntry* entry = ZRFamilyRegistry::Instance().FindLineFilter(family);
    if (entry && entry->insert)
        entry->insert(*this);
}

void ZROffLineDBNodeMgr::NewTarvikDrive() {
    InsertDrive(ZROnLine::TarvikFamily);
}

void ZROffLineDBNodeMgr::NewMerrixDrive() {
    InsertDrive(ZROnLine::MerrixFamily);
}

void ZROffLineDBNodeMgr::NewFenwaDrive() {
    InsertDrive(ZROnLine::FenwaFamily);
}

void ZROffLineDBNodeMgr::NewZelnaDrive() {
    InsertDrive(ZROnLine::ZelnaFamily);
}

// Prefers the template: if "New Project.uxf" exists in the install directory, importing it ends
// the call. Otherwise AddNewChild makes an object of the kind that has the Project role, and
// without such a kind nothing is added.
void ZROffLineDBNodeMgr::NewProject() {
    std::string install;
    ZRGlobalDataMgr* data = ZRGlobalDataMgr::m_pInstance;
    if (data && data->OpenMachineSection("") && data->GetMachineKey().GetStringValue("INSTALL", install)) {
        std::string path = platform::core::JoinPath(install, "New Project.uxf");
        if (platform::core::FileSystem::Exists(path)) {
            Import(path.c_str());
            return;
        }
    }
    if (const ZROffLineKind* project = ZRFamilyRegistry::Instance().FindOffLineRole(ZROffLineRole::Project))
        AddNewChild(project->type, "Project");
}

// ---- Import

void ZROffLineDBNodeMgr::OnImport() {
    std::string path;
    if (ZRTestEx::s_bRunningTests) {
        ZRTestEx* tests = ZRTestEx::Instance();
        // The type is peeked at first, so a response of another kind is not fetched as text.
        if (tests->PeekRespTypeFromQue() != ZRTestEx::TextResponse || !tests->GetTextResponseFromQue(path)) {
            tests->WriteToLog(kWrongResponse);
            platform::core::MessageBox(std::string("Test ") + kWrongResponse);
            // An empty path sends a failed test response on to the file dialog below.
            path.clear();
        }
    }
    if (path.empty()) {
        platform::ui::FileDialog dialog(true, "uxf", {}, platform::ui::FD_FILEMUSTEXIST, kImportFilter);
        dialog.SetTitle("Import From:");
        if (dialog.DoModal() != platform::core::IDOK)
            return;
        path = dialog.GetPathName();
    }
    // Lower-cased so that "A.UXF" is taken like "a.uxf"; converters are therefore looked up by a
    // lower-case extension without the dot.
    const std::string extension = platform::core::ToLower(platform::core::FileSystem::Extension(path));
    if (extension == "uxf")
        Import(path.c_str());
    // Other programs' files (".par", ".qps") are converted by the family that registers their
    // extension; any other extension does nothing.
    else if (ZRFileConverter convert = ZRFamilyRegistry::Instance().FindFileConverter(extension))
        convert(*this, path);
}

/*
 * Shows a program project as a tree node with its sources, headers and built programs below it,
 * and carries out its menu commands. Initialize sets up the menu and properties and then sends the
 * node a first update; this and later updates pass through OnUpdate, where FollowChildren is given
 * AddChildItems to create missing items. A new file is added to the project, not directly to the
 * tree. The Build command calls the function stored by SetProjectBuild, so the node needs no
 * knowledge of the builder itself.
 */
#include "quorvance/merrix/programming/ZRProjectNodeMgr.h"

#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRNoSaveQuestion.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRFileNodeMgr.h"
#include "quorvance/merrix/programming/ZRProject.h"
#include "quorvance/merrix/programming/ZRProjectBuildHook.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

using namespace merrix;
using namespace platform::ui::ids;
using platform::core::Format;
using platform::core::IDOK;

namespace {

ZRProjectBuildFn s_Build = nullptr;

void ProjectNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    constexpr int position = ZRProjectNodeMgr::kMenuPosition;
    // The menu is shared by the project nodes: the first one registers it, and later ones find the
    // position taken and return.
    if (platform::ui::HasSubMenu(online::kRootMenu, position))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, position,
        MenuItem("Project", {MenuItem(ID_EDIT_CUT, "Cu&t"), MenuItem(ID_EDIT_COPY, "&Copy"),
                             MenuItem(ID_EDIT_PASTE, "&Paste"), MenuItem(ID_EDIT_CLEAR, "&Delete"),
                             MenuItem::Separator(), MenuItem(ID_INSERT_SOURCE_FILE, "Insert &Source File"),
                             MenuItem(ID_INSERT_HEADER_FILE, "Insert &Header File"), MenuItem::Separator(),
                             MenuItem(ID_IMPORT, "&Import"), MenuItem(ID_EXPORT, "&Export"),
                             MenuItem::Separator(), MenuItem(ID_BUILD, "&Build"), MenuItem::Separator(),
                             MenuItem(ID_PROPERTIES, "P&roperties...")}));
}

// The tree image of a child the node shows; -1 for the others (the settings file among them).
int ImageOf(int32_t type) {
    switch (type) {
    case kSourceFileType:
        return ZRImages::kSourceFile;
    case kHeaderFileType:
        return ZRImages::kHeaderFile;
    case kProgramType:
        return ZRImages::kProgram;
    default:
        // A negative image makes AddChildItems pass over the child.
        return -1;
    }
}

// The one test behind paste, drop, import and FindFile, so a built program is refused by all four.
// A new file kind has to be added here and in ImageOf.
bool ProjectNodeMgrIsSourceOrHeader(int32_t type) {
    return type == kSourceFileType || type == kHeaderFileType;
}

} // namespace

void SetProjectBuild(ZRProjectBuildFn build) {
    s_Build = build;
}

ZRProjectBuildFn GetProjectBuild() {
    return s_Build;
}

// Points to a node without owning it. The builder sets it, and it is read when a message in the
// output is followed, which can be long after the build.
ZRProjectNodeMgr* ZRProjectNodeMgr::s_pLatestBuilt = nullptr;

ZRProjectNodeMgr::ZRProjectNodeMgr(ZRProject* project, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, project, view), m_pProject(project) {}

// Without this reset GoToSourceLine would reach a deleted node through the static pointer. A node
// that is not the latest built one leaves the pointer alone.
ZRProjectNodeMgr::~ZRProjectNodeMgr() {
    if (s_pLatestBuilt == this)
        s_pLatestBuilt = nullptr;
}

// Gives null for an object that is not a ZRProject, so a caller has to be ready to get no node, as
// AddChildItems is for its children.
std::unique_ptr<ZRNodeMgr> ZRProjectNodeMgr::Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view) {
    auto* project = dynamic_cast<ZRProject*>(object);
    return project ? std::make_unique<ZRProjectNodeMgr>(project, item, view) : nullptr;
}

void ZRProjectNodeMgr::Initialize() {
    ProjectNodeMgrRegisterMenu();
    SetViewTitle("%s", &m_pProject->GetName());
    SetMenu(online::kRootMenu, kMenuPosition);
    SetIconID(ZRImages::IDI_PROJECT);
    SetHelpTopic(kHelpTopicProject);
    SetPropsHelpTopic(kHelpTopicProjectProperties);
    SetPropsWidth(0.6f);
    SetPropsHeight(0.7f);
    m_Properties.SetName(m_pProject->GetName().GetValue());
    m_Properties.AddProperty(&m_pProject->GetName());
    for (ZRIndexSelection* setting :
         {m_pProject->GetPowerupMode(), m_pProject->GetTargetFirmware(), m_pProject->GetCompilerVersion()})
        m_Properties.AddProperty(setting);
    // Children that are already in the project get their items through the same path as later
    // changes. This comes last, when the menu and properties are in place.
    ZRUpdate update(ZRUpdate::InitialUpdate);
    OnUpdate(static_cast<ZRMvcModel*>(m_pProject), &update);
}

const platform::ui::CommandTable* ZRProjectNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRProjectNodeMgr>;
    // Built on the first call and shared by the nodes of this class. The rows name member
    // functions and not objects, so one table serves them all and the returned pointer stays
    // valid.
    static const platform::ui::CommandTable table{
        {Row(ID_BUILD, &ZRProjectNodeMgr::OnBuild, &ZRProjectNodeMgr::OnUpdateBuild),
         Row(ID_EDIT_COPY, &ZRProjectNodeMgr::OnCopy), Row(ID_EDIT_CUT, &ZRProjectNodeMgr::OnCut),
         Row(ID_EDIT_CLEAR, &ZRProjectNodeMgr::OnDelete),
         Row(ID_EDIT_PASTE, &ZRProjectNodeMgr::OnPaste, &ZRProjectNodeMgr::OnUpdatePaste),
         Row(ID_EXPORT, &ZRProjectNodeMgr::OnExport), Row(ID_IMPORT, &ZRProjectNodeMgr::OnImport),
         Row(ID_INSERT_HEADER_FILE, &ZRProjectNodeMgr::OnNewHeaderFile),
         Row(ID_INSERT_SOURCE_FILE, &ZRProjectNodeMgr::OnNewSourceFile)},
        &TailCommands()};
    return &table;
}

void ZRProjectNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    // Tells whether FollowChildren has dealt with the message. The base class gets only the
    // messages it has not, so a change is not handled twice.
    bool followed = false;
    FollowChildren(
        subject, message, [this] { return AddChildItems(); }, &followed);
    if (!followed)
        ZRNodeMgr::OnUpdate(subject, message);
}

// Can run again after each change, because a child that already has an item is skipped. Returns
// the last item added, or null when nothing was added or the node has no tree or item yet.
ZRTreeItem* ZRProjectNodeMgr::AddChildItems() {
    if (!m_pTree || !m_pNode)
        return nullptr;
    ZRTreeItem* last = nullptr;
    for (ZRObject* child : m_pProject->GetChildren()) {
        const int image = ImageOf(child->GetClass());
        if (image < 0 || FindChild(static_cast<ZRMvcModel*>(child)))
            continue;
        // A kind whose node is not in the program gets no item.
        ZRNodeMaker make = ZRFamilyRegistry::Instance().FindNode(child->GetClass());
        if (!make)
            continue;
        // The item has to exist first, since the maker takes it as an argument. If no node comes
        // back, the item is deleted again, so none stays in the tree without a node.
        ZRTreeItem* item = m_pTree->InsertItem(child->GetName().GetValue(), m_pNode);
        m_pTree->SetItemImage(item, image);
        ZRNodeMgr* made = make(child, item, m_pTree).release();
        if (!made) {
            m_pTree->DeleteItem(item);
            continue;
        }
        // The pointer was released from its smart pointer, so the item's data is what keeps hold
        // of the node from here on. It is attached before Initialize, which may already add items
        // of its own.
        m_pTree->SetItemData(item, made);
        made->Initialize();
        last = item;
    }
    return last;
}

bool ZRProjectNodeMgr::IsBelowOffLineRoot() const {
    // Directly in the open project or deeper, as in an off-line drive's archive.
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    return app && FindAncestor(app->GetOffLineItem());
}

void ZRProjectNodeMgr::OnBuild() {
    // The same conditions as in OnUpdateBuild are tested again, so a command that arrives while
    // disabled does nothing and a null function is not called.
    if (!IsBelowOffLineRoot() || !s_Build)
        return;
    s_Build(*this);
}

void ZRProjectNodeMgr::OnUpdateBuild(platform::ui::CommandState& state) {
    state.enabled = s_Build && IsBelowOffLineRoot();
}

void ZRProjectNodeMgr::OnCopy() {
    Copy();
}

void ZRProjectNodeMgr::OnCut() {
    const std::string question =
        Format("Warning: Cutting project %s will remove its files from your disk. Continue?",
               m_pProject->GetName().GetValue().c_str());
    if (ZRMsgBox().Show(question, platform::core::MB_OKCANCEL) != IDOK)
        return;
    CutAndGo();
}

void ZRProjectNodeMgr::OnDelete() {
    if (ZRMsgBox().Show("Warning: This will permanently delete this project and all its contents. Continue?",
                        platform::core::MB_OKCANCEL) != IDOK)
        return;
    // The files' editors go with the project: their edits are not asked about.
    ZRNoSaveQuestion quiet;
    // Has to run while quiet is in scope, since the save questions are held back only for the
    // lifetime of that object.
    DeleteAndGo();
}

void ZRProjectNodeMgr::OnPaste() {
    Paste();
}

void ZRProjectNodeMgr::OnUpdatePaste(platform::ui::CommandState& state) {
    // An empty clipboard gives null here, which disables the command just as an object of another
    // kind does.
    ZRObject* held = ZRClipboard::Instance()->GetObject();
    state.enabled = held && ProjectNodeMgrIsSourceOrHeader(held->GetClass());
}

void ZRProjectNodeMgr::OnExport() {
    Export(nullptr);
}

void ZRProjectNodeMgr::OnImport() {
    Import(nullptr);
}

void ZRProjectNodeMgr::OnNewSourceFile() {
    NewFile(kSourceFileType, "Source.c");
}

void ZRProjectNodeMgr::OnNewHeaderFile() {
    NewFile(kHeaderFileType, "Header.h");
}

void ZRProjectNodeMgr::NewFile(int32_t type, const std::string& stem) {
    auto file = std::make_unique<ZRFile>();
    // The class comes before Init, so that Init already runs on a file of the right type.
    file->SetClass(type);
    file->Init();
    std::string name = stem;
    // The file is not yet a child, so it cannot clash with itself, and it joins the project with
    // its final name. If "Source.c" exists, the next new source becomes "Source1.c".
    MakeUnique(name, type, file->GetName().GetMaxLength());
    file->GetName().Define(attr::kName);
    file->GetName().SetValue(name);
    // The project owns the file from here on. The tree learns of it through the project's update,
    // not from this method.
    m_pProject->AddChild(std::move(file), true);
}

void ZRProjectNodeMgr::CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain,
                               bool& copyWithCtrl) {
    // Null stands for a refused drop. It is set first so that the early return refuses; the two
    // copy flags are written only when the drop is accepted.
    dropItem = nullptr;
    ZRNodeMgr* source = dragged && m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    ZRObject* object = source ? source->GetModel() : nullptr;
    if (!object || !ProjectNodeMgrIsSourceOrHeader(object->GetClass()))
        return;
    dropItem = m_pNode;
    copyPlain = true;
    copyWithCtrl = true;
}

void ZRProjectNodeMgr::DragCopy(ZRTreeItem* dragged) {
    // One lookup of each dragged file serves the room check, the progress meter and the read.
    ZRStorage::ReadPass pass;
    // The pass must last for this whole call, hence a named local: a temporary would end before
    // the files are read.
    ZRNodeMgr::DragCopy(dragged);
}

bool ZRProjectNodeMgr::CanImport(int32_t typeId) {
    return ProjectNodeMgrIsSourceOrHeader(typeId);
}

// Puts a counter before the extension until the name is free, and leaves a free name unchanged.
// With "Source.c" and "Source1.c" present, "Source.c" becomes "Source2.c": the number goes onto
// the stem, not onto the last candidate.
void ZRProjectNodeMgr::MakeUnique(std::string& name, int32_t typeId, int maxLength) {
    // The last dot splits the name, so "axis.v2.c" gives "axis.v2" and ".c". A closing dot counts
    // as no extension and is lost once a number is added: "main." becomes "main1".
    const size_t dot = name.rfind('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension =
        dot == std::string::npos || dot + 1 == name.size() ? std::string() : name.substr(dot);
    // The project's own children count even where a kind has no item of its own.
    const auto taken = [&](const std::string& candidate) {
        if (FindChild(candidate, typeId))
            return true;
        // Only children of the same type count, and case matters: "source.c" does not block
        // "Source.c".
        for (ZRObject* child : m_pProject->GetChildren())
            if (child->GetClass() == typeId && child->GetName().GetValue() == candidate)
                return true;
        return false;
    };
    std::string candidate = name;
    int counter = 0;
    while (taken(candidate)) {
        const std::string number = Format("%d", ++counter);
        // A maximum of 0 or less means that there is no limit.
        if (maxLength > 0) {
            // Also guards the subtraction below: with more digits than maxLength, the unsigned
            // result would wrap to a huge size.
            if (number.size() > static_cast<size_t>(maxLength)) {
                ZRMsgBox().Show("Unable to make a unique name");
                break;
            }
            if (base.size() + number.size() > static_cast<size_t>(maxLength))
                base.resize(static_cast<size_t>(maxLength) - number.size());
        }
        candidate = base + number + extension;
    }
    name = candidate;
}

// Unlike the lookup from the output window, this one compares names exactly, with case. The first
// match ends the search.
ZRFile* ZRProjectNodeMgr::FindFile(const std::string& name) const {
    for (ZRObject* child : m_pProject->GetChildren())
        if (ProjectNodeMgrIsSourceOrHeader(child->GetClass()) && child->GetName().GetValue() == name)
            return dynamic_cast<ZRFile*>(child);
    return nullptr;
}

ZRModelDoc* ZRProjectNodeMgr::BuildPropsDoc() {
    // Settings only: no status or services pane.
    ZRPropertiesView::s_bCreateStatusPane = false;
    ZRPropertiesView::s_bCreateServicesPane = false;
    // The two flags are static and not tied to a document, so they have to be set before this call
    // makes one.
    return nodekit::NewPropsDoc();
}

void ZRProjectNodeMgr::DefaultAction() {
    ShowProperties();
}

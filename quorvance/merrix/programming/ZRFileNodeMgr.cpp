/*
 * Ties a source or header file in the workspace tree to its menu commands and its editor window.
 * Make accepts those two kinds, Initialize gives the node the shared File menu, and Commands
 * routes a chosen item to its handler. GetEditor looks the window up by file on each call, so the
 * handlers test for null when none is open. Editing needs an off-line device, while a build is
 * handed to the parent project's node. A changed name comes back through OnUpdate, which retitles
 * the open editor.
 */
#include "quorvance/merrix/programming/ZRFileNodeMgr.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRNoSaveQuestion.h"
#include "kitbase/ui/ZRStringEntry.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Text.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZREditDoc.h"
#include "quorvance/merrix/programming/ZREditFrame.h"
#include "quorvance/merrix/programming/ZREditView.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRProgramEditor.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/QuorvanceIds.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"

#include <cctype>

using namespace merrix;
using namespace platform::ui::ids;
using platform::core::IDOK;

namespace {

void FileNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    constexpr int position = ZRFileNodeMgr::kMenuPosition;
    // The menu is registered once at its fixed position; later nodes find it there and share it.
    if (platform::ui::HasSubMenu(online::kRootMenu, position))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, position,
        MenuItem("File", {MenuItem(ID_EDIT_CUT, "Cu&t"), MenuItem(ID_EDIT_COPY, "&Copy"),
                          MenuItem(ID_EDIT_CLEAR, "&Delete"), MenuItem::Separator(),
                          MenuItem(ID_EDIT_FILE, "&Edit..."), MenuItem::Separator(),
                          MenuItem(ID_EXPORT, "E&xport"), MenuItem::Separator(), MenuItem(ID_BUILD, "&Build"),
                          MenuItem::Separator(), MenuItem(ID_PROPERTIES, "P&roperties...")}));
}

bool FileNodeMgrIsSourceOrHeader(int32_t type) {
    return type == kSourceFileType || type == kHeaderFileType;
}

// Whether the name's extension is the one given, in any case.
bool FileNodeMgrHasExtension(const std::string& name, const char* extension) {
    // The last dot decides: "a.c.h" has the extension "h". Only the name is lowered, so "MAIN.C"
    // matches "c" but `extension` itself must be given in lower case.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string tail = name.substr(dot + 1);
    // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
    // can hold.
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == extension;
}

} // namespace

ZRFileNodeMgr::ZRFileNodeMgr(ZRFile* file, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, file, view), m_pFile(file) {}

ZRFileNodeMgr::~ZRFileNodeMgr() {
    // An editor must not outlive its node while still pointing at it. Normally the window is
    // destroyed with the node; while the tree is closing it is only detached.
    if (ZREditFrame* editor = GetEditor(); editor && !(m_pTree && m_pTree->IsClosing()))
        editor->Destroy();
    else if (editor)
        editor->SetNodeMgr(nullptr);
}

std::unique_ptr<ZRNodeMgr> ZRFileNodeMgr::Make(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view) {
    auto* file = dynamic_cast<ZRFile*>(object);
    // Null tells the caller that this node type does not take the object, either because it is no
    // ZRFile or because of its class.
    if (!file || !FileNodeMgrIsSourceOrHeader(file->GetClass()))
        return nullptr;
    return std::make_unique<ZRFileNodeMgr>(file, item, view);
}

void ZRFileNodeMgr::Initialize() {
    FileNodeMgrRegisterMenu();
    SetMenu(online::kRootMenu, kMenuPosition);
    const int32_t type = m_pFile->GetClass();
    if (type == kSourceFileType)
        SetHelpTopic(kHelpTopicSourceFile);
    else if (type == kHeaderFileType)
        SetHelpTopic(kHelpTopicHeaderFile);
}

ZREditFrame* ZRFileNodeMgr::GetEditor() const {
    return FindProgramEditor(*m_pFile);
}

bool ZRFileNodeMgr::CanEdit() const {
    ZRDevice* device = m_pFile->GetDevice();
    return device && device->IsOffLine();
}

void ZRFileNodeMgr::OnEdit() {
    // Checked here as well as in the command table, because GoToLine and DefaultAction call this
    // directly.
    if (!CanEdit())
        return;
    if (ZREditFrame* editor = OpenProgramEditor(*m_pFile, this, 0)) {
        editor->SetHelpTopic(m_pFile->GetClass() == kSourceFileType ? kHelpTopicSourceEditor
                                                                    : kHelpTopicHeaderEditor);
        UpdateEditorTitle();
    }
}

void ZRFileNodeMgr::GoToLine(int line) {
    OnEdit();
    // OnEdit opens nothing for an on-line device, so the editor is looked up afterwards and the
    // jump is dropped when there is none.
    if (ZREditFrame* editor = GetEditor())
        editor->GetActiveEditView()->GoToLine(line);
}

void ZRFileNodeMgr::UpdateEditorTitle() {
    ZREditFrame* editor = GetEditor();
    if (!editor)
        return;
    const std::string title = editor->GetDocument()->DisplayPath();
    editor->GetDocument()->SetTitle(title);
    editor->setWindowTitle(platform::ui::ToQString(title));
}

bool ZRFileNodeMgr::CanBuild() const {
    // A file can be built only directly under a node whose model is a project. Without a tree, an
    // item or a parent the answer is false, which also disables the menu item.
    ZRTreeItem* parentItem = m_pTree && m_pNode ? m_pTree->ParentItem(m_pNode) : nullptr;
    ZRNodeMgr* parent = parentItem ? m_pTree->NodeOf(parentItem) : nullptr;
    return parent && parent->GetModel() && parent->GetModel()->GetClass() == kProjectType;
}

void ZRFileNodeMgr::OnBuild() {
    if (!CanBuild())
        return;
    // The chain is dereferenced without tests because CanBuild has just found the tree, the item
    // and the parent node to be there.
    m_pTree->NodeOf(m_pTree->ParentItem(m_pNode))->OnCommand(ID_BUILD);
}

bool ZRFileNodeMgr::CloseWindows() {
    ZREditFrame* editor = GetEditor();
    if (!editor)
        return true;
    // When SaveModified returns false the window stays open and the close is reported as refused.
    // With s_AskToSave off, the editor is destroyed without asking.
    if (s_AskToSave && !editor->GetDocument()->SaveModified())
        return false;
    editor->Destroy();
    return true;
}

bool ZRFileNodeMgr::IsWindowOpen() {
    return GetEditor() != nullptr;
}

bool ZRFileNodeMgr::DoSave() {
    ZREditFrame* editor = GetEditor();
    // Without an open editor there is nothing to save, which counts as success.
    return !editor || editor->GetDocument()->DoFileSave();
}

bool ZRFileNodeMgr::SaveModifiedWindows() {
    ZREditFrame* editor = GetEditor();
    // The file's own editor comes first; if it refuses, the base class is not asked.
    if (editor && !editor->GetDocument()->SaveModified())
        return false;
    return ZRNodeMgr::SaveModifiedWindows();
}

bool ZRFileNodeMgr::EditName(std::string& name) {
    const int32_t type = m_pFile->GetClass();
    if (type == kSourceFileType) {
        // The extension is completed before the base class sees the name: for a source file "main"
        // becomes "main.c", "main.h" becomes "main.h.c", and "MAIN.C" stays as it is.
        if (!FileNodeMgrHasExtension(name, "c"))
            name += ".c";
    } else if (type == kHeaderFileType) {
        if (!FileNodeMgrHasExtension(name, "h"))
            name += ".h";
    } else {
        return false;
    }
    return ZRNodeMgr::EditName(name);
}

void ZRFileNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    // A new name shows in the editor's title.
    if (subject == &m_pFile->GetName())
        UpdateEditorTitle();
    ZRNodeMgr::OnUpdate(subject, message);
}

void ZRFileNodeMgr::OnCut() {
    const std::string question =
        platform::core::Format("Warning: Cutting file %s will remove it from storage. Continue?",
                               m_pFile->GetName().GetValue().c_str());
    if (ZRMsgBox().Show(question, platform::core::MB_OKCANCEL) != IDOK)
        return;
    CutAndGo();
}

void ZRFileNodeMgr::OnDelete() {
    if (ZRMsgBox().Show("Warning: This will permanently delete this file. Continue?",
                        platform::core::MB_OKCANCEL) != IDOK)
        return;
    // The edits go with the file: nothing to ask.
    ZRNoSaveQuestion quiet;
    // `quiet` must still be in scope during this call for its effect to cover the delete.
    DeleteAndGo();
}

void ZRFileNodeMgr::OnProperties() {
    const int32_t type = m_pFile->GetClass();
    const char* title = nullptr;
    unsigned long topic = 0;
    if (type == kSourceFileType) {
        title = "Source File Properties";
        topic = kHelpTopicSourceFileProps;
    } else if (type == kHeaderFileType) {
        title = "Header File Properties";
        topic = kHelpTopicHeaderFileProps;
    } else if (type == kGenericFolderFileType) {
        title = "Generic File Properties";
    } else {
        return;
    }
    ZRStringAttribute& nameAttribute = m_pFile->GetName();
    std::string name = nameAttribute.GetValue();
    // Repeats until the user cancels, leaves the name unchanged or enters one that no sibling has.
    // `name` carries a rejected entry into the next round, so the user can correct it.
    for (;;) {
        ZRStringEntry entry("Name:", title);
        entry.SetAttribute(&nameAttribute);
        entry.SetHelpTopic(topic);
        entry.m_strValue = name;
        ZRGlobalDataMgr* data = ZRGlobalDataMgr::Instance();
        if (data)
            data->m_HelpTopicOverride = topic;
        const int answer = entry.DoModal();
        // Cleared before the answer is looked at, so that Cancel does not leave the override set.
        if (data)
            data->m_HelpTopicOverride = 0;
        if (answer != IDOK)
            return;
        name = entry.m_strValue;
        if (type == kSourceFileType && !FileNodeMgrHasExtension(name, "c"))
            name += ".c";
        else if (type == kHeaderFileType && !FileNodeMgrHasExtension(name, "h"))
            name += ".h";
        // Compared after the extension is added, so entering "main" for "main.c" counts as no
        // change and does not collide with the file itself.
        if (name == nameAttribute.GetValue())
            return;
        ZRTreeItem* parentItem = m_pTree && m_pNode ? m_pTree->ParentItem(m_pNode) : nullptr;
        ZRNodeMgr* parent = parentItem ? m_pTree->NodeOf(parentItem) : nullptr;
        // Siblings are searched by name and type. Without a parent node there is nothing to
        // search, and the name is accepted.
        if (parent && parent->FindChild(name, type)) {
            platform::core::MessageBox(platform::core::Format(
                "File %s already exists. Please enter a different name.", name.c_str()));
            continue;
        }
        // This also moves the stored file: ZRFile observes its name and renames the file when told
        // of the change.
        nameAttribute.SetAsString(name);
        return;
    }
}

void ZRFileNodeMgr::DefaultAction() {
    OnEdit();
}

const platform::ui::CommandTable* ZRFileNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRFileNodeMgr>;
    using State = platform::ui::CommandState;
    // Built on the first call and shared by all nodes, so the rows take the node as an argument
    // instead of capturing one.
    static const platform::ui::CommandTable table{
        {Row(ID_EDIT_COPY, [](ZRFileNodeMgr& node) { node.Copy(); }), Row(ID_EDIT_CUT, &ZRFileNodeMgr::OnCut),
         Row(ID_EDIT_CLEAR, &ZRFileNodeMgr::OnDelete),
         Row(ID_EDIT_FILE, &ZRFileNodeMgr::OnEdit,
             [](const ZRFileNodeMgr& node, State& state) { state.enabled = node.CanEdit(); }),
         Row(ID_EXPORT, [](ZRFileNodeMgr& node) { node.Export(nullptr); }),
         Row(ID_BUILD, &ZRFileNodeMgr::OnBuild,
             [](const ZRFileNodeMgr& node, State& state) { state.enabled = node.CanBuild(); }),
         Row(ID_PROPERTIES, &ZRFileNodeMgr::OnProperties,
             [](const ZRFileNodeMgr& node, State& state) { state.enabled = node.CanEdit(); })},
        &TailCommands()};
    return &table;
}

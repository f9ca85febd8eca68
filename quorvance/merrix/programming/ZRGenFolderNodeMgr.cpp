/*
 * Runs the tree node of a folder of generic files: it shows the files as child nodes and brings in
 * new ones by paste, by drag or from disk. Paste of a single file and drag meet in CopyIn, which
 * builds a detached copy and then adds it to the folder or, if the user agrees to replace a file
 * of that name, passes its bytes to ReplaceContents. OnAddNew forks the same way with a file read
 * from disk. New children get their tree items from AddChildItems, called by way of OnUpdate. On
 * line, a replacement is written under a temporary name and swapped in by renames.
 */
#include "quorvance/merrix/programming/ZRGenFolderNodeMgr.h"

#include "kitbase/model/ZRCleanup.h"
#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRCopyRun.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRProgress.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Modal.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRGenFileNodeMgr.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"

#include <typeinfo>

using namespace merrix;
using namespace platform::ui::ids;
using platform::core::Format;
using platform::core::IDOK;

namespace {

const char* const kGenFolderNodeMgrNoClipboard = "Paste failed - Unable to access internal clipboard";
const char* const kCleanupAfterCancel = "Unable to properly clean up after cancel.";
const char* const kCleanupAfterFailure = "Unable to properly clean up after failed object creation.";
const char* const kAllFiles = "All Files (*.*)|*.*||";
// The platform's error texts are shown up to this length.
constexpr size_t kGenFolderNodeMgrMaxErrorText = 256;
// A load from disk shows its progress from this many transactions on.
constexpr int32_t kGenFolderNodeMgrProgressThreshold = 50;

void GenFolderNodeMgrRegisterMenu() {
    using platform::ui::MenuItem;
    constexpr int position = ZRGenFolderNodeMgr::kMenuPosition;
    if (platform::ui::HasSubMenu(online::kRootMenu, position))
        return;
    platform::ui::RegisterSubMenu(
        online::kRootMenu, position,
        MenuItem("Generic Folder", {MenuItem(ID_EDIT_PASTE, "&Paste"), MenuItem::Separator(),
                                    MenuItem(ID_ADD_NEW_FILE, "&Add New")}));
}

void GenFolderNodeMgrBox(const std::string& text) {
    platform::core::MessageBox(text);
}

bool GenFolderNodeMgrAsk(const std::string& text) {
    return ZRMsgBox().Show(text, platform::core::MB_OKCANCEL) == IDOK;
}

void ShowSystemError(const platform::core::SystemError& error) {
    GenFolderNodeMgrBox(std::string(error.what()).substr(0, kGenFolderNodeMgrMaxErrorText));
}

// Takes the child out of the folder and its storage; false when that failed too.
bool GenFolderNodeMgrDiscard(ZRObject* child) {
    try {
        // Remove hands over ownership, and the child is destroyed when this pointer goes out of
        // scope, so the caller must not use the child after a true result.
        std::unique_ptr<ZRObject> gone = child->Remove();
        return true;
    } catch (const ZRError&) {
        return false;
    }
}

// Takes away a part-written file; the error that stopped the write is the one to show.
void GenFolderNodeMgrRemoveQuietly(ZRStorage& storage, const std::string& path) {
    try {
        // A write that failed early may have left no file to remove.
        if (storage.FileExists(path))
            storage.RemoveFile(path);
    } catch (const ZRError&) {
    }
}

// Replaces the last part of a path: "P/A.BIN" with the name "NEW1.TMP" gives "P/NEW1.TMP", and a
// path without a slash gives the bare name. The result stays in the same directory, which keeps
// the swap in ReplaceContents to plain renames.
std::string WithName(const std::string& path, const std::string& name) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

// Opens the progress meter of a load when the copy is long enough to need one.
bool ShowLoadProgress(ZRFile& file, ZRDevice* device, const std::string& path) {
    int32_t count = 0;
    // True means that the meter is open and that the caller has to close it with Cleanup. A count
    // of 50 opens none, a count of 51 does; off line none is opened.
    if (!device || device->IsOffLine() || !file.DoGetTransCount(count) ||
        count <= kGenFolderNodeMgrProgressThreshold)
        return false;
    ZRProgress::Instance()->Show(Format("loading %s...", path.c_str()), double(count), true);
    return true;
}

} // namespace

ZRGenFolderNodeMgr::ZRGenFolderNodeMgr(ZRObject* folder, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZRNodeMgr(item, folder, view) {}

std::unique_ptr<ZRNodeMgr> ZRGenFolderNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                    ZRWorkspaceView* view) {
    return object ? std::make_unique<ZRGenFolderNodeMgr>(object, item, view) : nullptr;
}

// Decides what may be dropped here and, together with whole "Files" folders, when the paste
// command is enabled.
bool ZRGenFolderNodeMgr::TakesType(int32_t type) {
    return type == kProgramType || type == kSourceFileType || type == kHeaderFileType ||
           type == kGenericFolderFileType;
}

void ZRGenFolderNodeMgr::Initialize() {
    // The node sends itself an initial update, so the first fill takes the same way through
    // OnUpdate as later changes of the folder.
    ZRUpdate update(ZRUpdate::InitialUpdate);
    OnUpdate(static_cast<ZRMvcModel*>(GetModel()), &update);
    GenFolderNodeMgrRegisterMenu();
    SetMenu(online::kRootMenu, kMenuPosition);
    SetHelpTopic(kHelpTopicGenericFolder);
}

const platform::ui::CommandTable* ZRGenFolderNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<ZRGenFolderNodeMgr>;
    // Paste has a second handler that sets its enabled state; Add New has none.
    static const platform::ui::CommandTable table{
        {Row(ID_EDIT_PASTE, &ZRGenFolderNodeMgr::OnPaste, &ZRGenFolderNodeMgr::OnUpdatePaste),
         Row(ID_ADD_NEW_FILE, &ZRGenFolderNodeMgr::OnAddNew)},
        &TailCommands()};
    return &table;
}

// The text is left as it came: this node adds nothing to a report.
void ZRGenFolderNodeMgr::DoReport(std::string&) {}

void ZRGenFolderNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    FollowChildren(subject, message, [this] { return AddChildItems(); });
    ZRNodeMgr::OnUpdate(subject, message);
}

// Can be run repeatedly: children that are no ZRFile or already have a node are skipped, so only
// new files get an item. Returns the last item added, or null when there was nothing to add.
ZRTreeItem* ZRGenFolderNodeMgr::AddChildItems() {
    ZRObject* folder = GetModel();
    if (!folder || !m_pTree || !m_pNode)
        return nullptr;
    ZRTreeItem* last = nullptr;
    for (ZRObject* child : folder->GetChildren()) {
        auto* file = dynamic_cast<ZRFile*>(child);
        if (!file || FindChild(static_cast<ZRMvcModel*>(child)))
            continue;
        // Whatever class the file came with, it counts as a generic file in this folder. Namesake
        // searches with this type.
        file->SetClass(kGenericFolderFileType);
        ZRTreeItem* item = m_pTree->InsertItem(file->GetName().GetValue(), m_pNode);
        m_pTree->SetItemImage(item, ZRImages::kGenericFile);
        auto* made = new ZRGenFileNodeMgr(file, item, m_pTree);
        // The tree item holds the node from here on.
        m_pTree->SetItemData(item, made);
        made->Initialize();
        last = item;
    }
    return last;
}

void ZRGenFolderNodeMgr::CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain,
                                 bool& copyWithCtrl) {
    // Cleared first, so that the early return below means no drop here. For an accepted object
    // both copy flags are set, with and without Ctrl.
    dropItem = nullptr;
    ZRNodeMgr* source = dragged && m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    ZRObject* object = source ? source->GetModel() : nullptr;
    if (!object || !TakesType(object->GetClass()))
        return;
    dropItem = m_pNode;
    copyPlain = true;
    copyWithCtrl = true;
}

// The item is optional and receives the result of the tree search; the return value is null unless
// that item's node shows a ZRFile.
ZRFile* ZRGenFolderNodeMgr::Namesake(const std::string& name, ZRTreeItem** item) const {
    ZRTreeItem* found = FindChild(name, kGenericFolderFileType);
    if (item)
        *item = found;
    ZRNodeMgr* node = found && m_pTree ? m_pTree->NodeOf(found) : nullptr;
    return node ? dynamic_cast<ZRFile*>(node->GetModel()) : nullptr;
}

void ZRGenFolderNodeMgr::DragCopy(ZRTreeItem* dragged) {
    platform::ui::WaitCursor wait;
    // One lookup of each dragged file serves the room check, the progress meter and the read.
    ZRStorage::ReadPass pass;
    ZRNodeMgr* draggedNode = m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    ZRObject* object = draggedNode ? draggedNode->GetModel() : nullptr;
    if (!object)
        return;
    if (FindAncestor(dragged)) {
        // The wait cursor has to go before a message box waits for the user.
        wait.Restore();
        GenFolderNodeMgrBox("Cannot copy object. The destination is a child of the object.");
        return;
    }
    std::string name = object->GetName().GetValue();
    // An object dragged within its own folder gets a new name, as it would otherwise be its own
    // namesake. One dragged from elsewhere keeps its name, and a file already called that leads to
    // the question in CopyIn.
    if (FindChild(dragged))
        MakeUnique(name, object->GetClass(), object->GetName().GetMaxLength());
    CopyIn(name, object, true);
}

bool ZRGenFolderNodeMgr::Paste() {
    ZRObject* held = ZRClipboard::Instance()->GetObject();
    if (!held) {
        GenFolderNodeMgrBox(kGenFolderNodeMgrNoClipboard);
        return false;
    }
    // With false, CopyIn ignores the meter's cancel state at both of its checks; a drag passes
    // true.
    return CopyIn(held->GetName().GetValue(), held, false);
}

void ZRGenFolderNodeMgr::OnPaste() {
    platform::ui::WaitCursor wait;
    ZRObject* held = ZRClipboard::Instance()->GetObject();
    // Paste tests the clipboard again because it can also be called without this handler. Here the
    // test must come before the held object's class is read.
    if (!held) {
        wait.Restore();
        GenFolderNodeMgrBox(kGenFolderNodeMgrNoClipboard);
        return;
    }
    // A whole "Files" folder takes this one's place.
    if (held->GetClass() == kFilesFolderType)
        Overwrite(held);
    else
        Paste();
}

void ZRGenFolderNodeMgr::OnUpdatePaste(platform::ui::CommandState& state) {
    ZRObject* held = ZRClipboard::Instance()->GetObject();
    // The type check for paste is made here; OnPaste only tells a whole folder from the rest.
    state.enabled = held && (TakesType(held->GetClass()) || held->GetClass() == kFilesFolderType);
}

// The question about replacing and the check for room come before any copying, so a refusal there
// has nothing to undo. A declined question, missing room, a cancel and an error all return false;
// true means that the folder has the new bytes.
bool ZRGenFolderNodeMgr::CopyIn(const std::string& name, ZRObject* source, bool cancellable) {
    ZRObject* folder = GetModel();
    if (!folder || !source)
        return false;
    ZRTreeItem* namesakeItem = nullptr;
    ZRFile* replaced = Namesake(name, &namesakeItem);
    if (replaced && !GenFolderNodeMgrAsk(Format("Child %s already exists, Replace it?",
                                                m_pTree->ItemText(namesakeItem).c_str())))
        return false;
    if (!CheckSpace(source, replaced))
        return false;
    ShowProgressMeter(source, folder);
    ZRProgress* progress = ZRProgress::Instance();
    ZRCleanup cleanup(progress);
    ZRCopyRun run;
    auto copy = std::make_unique<ZRFile>();
    ZRFile* child = nullptr;
    try {
        copy->Init();
        copy->Copy(source, true);
        // Another kind of file (a program) keeps its bytes here too, not only its name.
        // Read aside: the source's bytes, and a table or program being edited in it, stay as they are.
        if (auto* file = dynamic_cast<ZRFile*>(source); file && typeid(*file) != typeid(ZRFile)) {
            // When ReadStored returns false, the bytes the source holds in memory are used
            // instead.
            if (!file->ReadStored(copy->GetContents()))
                copy->GetContents() = file->GetContents();
        }
        // A refusal noted during the run is thrown so that the handler below shows it like other
        // errors. It has to be tested before HasFailed, which leads to a return without a message.
        if (const ZRError* refusal = run.GetRefusal())
            throw *refusal;
        if ((cancellable && progress->IsCancelled()) || run.HasFailed())
            return false;
        // The copy only carries the bytes here and is dropped on return; the existing file object
        // stays in the folder with its node.
        if (replaced)
            return ReplaceContents(*replaced, copy->GetContents());
        // Class and name are set before AddChild, so the file enters the folder in its final form.
        // After a drag the name can differ from the source's.
        copy->SetClass(kGenericFolderFileType);
        copy->GetName().SetValue(name);
        child = copy.get();
        folder->AddChild(std::move(copy), true);
        // A cancel that comes while AddChild runs is noticed only now, with the file already in
        // the folder, so it has to be taken out again.
        if (cancellable && progress->IsCancelled()) {
            if (!GenFolderNodeMgrDiscard(child))
                GenFolderNodeMgrBox(kCleanupAfterCancel);
            return false;
        }
    } catch (const ZRError& error) {
        GenFolderNodeMgrBox(error.GetComboMessage());
        if (child && !GenFolderNodeMgrDiscard(child))
            GenFolderNodeMgrBox(kCleanupAfterFailure);
        return false;
    }
    return true;
}

// Counts up from 1 until no child of the folder has the name. With NEW1.TMP and NEW2.TMP present,
// the stem "NEW" and the extension "TMP" give NEW3.TMP. The comparison is exact, so case counts.
std::string ZRGenFolderNodeMgr::FreeName(const char* stem, const char* extension) const {
    ZRObject* folder = GetModel();
    for (int n = 1;; ++n) {
        const std::string name = Format("%s%d.%s", stem, n, extension);
        bool taken = false;
        for (ZRObject* child : folder->GetChildren())
            taken = taken || child->GetName().GetValue() == name;
        if (!taken)
            return name;
    }
}

// The old object's bytes are changed only after the storage has the new ones under the file's
// path. Without a device or storage nothing happens and the result is false.
bool ZRGenFolderNodeMgr::ReplaceContents(ZRFile& old, const std::vector<uint8_t>& bytes) {
    ZRDevice* device = old.GetDevice();
    ZRStorage* storage = device ? device->GetStorage() : nullptr;
    if (!storage)
        return false;
    const std::string path = old.GetPath();
    try {
        if (device->IsOffLine()) {
            // The project database writes the row whole or not at all.
            if (!storage->WriteFile(path, bytes))
                return false;
        } else {
            // To replace "P/A.BIN" in a folder without temporaries, the new bytes go to
            // "P/NEW1.TMP", "P/A.BIN" becomes "P/OLD1.TMP", "P/NEW1.TMP" becomes "P/A.BIN", and
            // "P/OLD1.TMP" is removed last. The old bytes are thus kept until the new ones are in
            // place.
            const std::string fresh = WithName(path, FreeName("NEW", "TMP"));
            const std::string kept = WithName(path, FreeName("OLD", "TMP"));
            bool written = false;
            // Null for any other kind of storage, which then gets a plain WriteFile and is never
            // owed an undo.
            auto* drive = dynamic_cast<PyrraStorage*>(storage);
            try {
                written = drive ? drive->WriteTemporaryFile(fresh, bytes) : storage->WriteFile(fresh, bytes);
            } catch (const ZRError&) {
                GenFolderNodeMgrRemoveQuietly(*storage, fresh);
                // Goes on to the outer handler, which shows the error; a write that merely returns
                // false ends without a message.
                throw;
            }
            if (!written) {
                GenFolderNodeMgrRemoveQuietly(*storage, fresh);
                return false;
            }
            // Whatever stops the swap puts the old file back under its name and leaves no
            // temporary behind; a drive given up meanwhile is owed that until it answers again.
            bool moved = false;
            const auto leftOwed = [&] {
                if (!drive || !drive->IsBroken())
                    return;
                drive->OweSwapUndone(path, kept, fresh);
            };
            const auto undo = [&] {
                try {
                    // Set once the old file has left its name. Before that there is nothing to
                    // rename back, and only the new temporary has to go.
                    if (moved)
                        storage->Rename(kept, path);
                } catch (const ZRError&) {
                }
                // Comes after the attempt to rename back, whose errors are swallowed, so it runs
                // in either case.
                GenFolderNodeMgrRemoveQuietly(*storage, fresh);
                leftOwed();
            };
            try {
                moved = storage->Rename(path, kept);
                if (!moved || !storage->Rename(fresh, path)) {
                    undo();
                    return false;
                }
            } catch (const ZRError&) {
                undo();
                throw;
            }
            // Done before the old file is removed, because the new bytes are already in place
            // under the path, whatever becomes of the removal.
            old.GetContents() = bytes;
            if (!storage->RemoveFile(kept))
                leftOwed();
            return true;
        }
    } catch (const ZRError& error) {
        GenFolderNodeMgrBox(error.GetComboMessage());
        return false;
    }
    old.GetContents() = bytes;
    return true;
}

void ZRGenFolderNodeMgr::OnAddNew() {
    ZRObject* folder = GetModel();
    if (!folder)
        return;
    platform::ui::FileDialog dialog(true, {}, "*.*", platform::ui::FD_HIDEREADONLY, kAllFiles);
    if (dialog.DoModal() != IDOK)
        return;
    const std::string path = dialog.GetPathName();
    uint64_t size = 0;
    // The size is asked for before reading, so a file that is too large is never loaded. A size
    // that cannot be found out ends with the same message.
    if (!platform::core::FileSystem::FileSize(path, size) || size > kMaxAddedBytes) {
        GenFolderNodeMgrBox("Files must be a size less than 400Kb.");
        return;
    }
    auto file = std::make_unique<ZRFile>();
    std::string name = dialog.GetFileName();
    if (!file->ValidateName(name))
        return;
    file->Init();
    file->SetClass(kGenericFolderFileType);
    file->GetName().SetValue(name);
    // The file object belongs to no folder yet, so a failed read leaves nothing to undo.
    try {
        file->ReadFromDisk(path);
    } catch (const platform::core::SystemError& error) {
        ShowSystemError(error);
        return;
    }
    ZRDevice* device = folder->GetDevice();
    if (ZRFile* existing = Namesake(name)) {
        if (ZRMsgBox().Show("Overwrite existing file?", platform::core::MB_YESNO) != platform::core::IDYES)
            return;
        if (!CheckSpace(file.get(), existing))
            return;
        const bool shown = ShowLoadProgress(*file, device, path);
        // Only the bytes are passed on. The new file object goes away on return, and the existing
        // one keeps its place in the folder.
        ReplaceContents(*existing, file->GetContents());
        if (shown)
            ZRProgress::Instance()->Cleanup();
        return;
    }
    if (!CheckSpace(file.get(), nullptr))
        return;
    // Has to run before AddChild, which takes the file away and leaves the pointer empty.
    const bool shown = ShowLoadProgress(*file, device, path);
    // Caught here so that an open meter is still closed below after a failed add.
    try {
        folder->AddChild(std::move(file), true);
    } catch (const ZRError& error) {
        GenFolderNodeMgrBox(error.GetComboMessage());
    }
    if (shown)
        ZRProgress::Instance()->Cleanup();
}

void ZRGenFolderNodeMgr::Reset() {
    // The child nodes are deleted before the base class resets this one.
    nodekit::DeleteChildNodes(*this);
    ZRNodeMgr::Reset();
}

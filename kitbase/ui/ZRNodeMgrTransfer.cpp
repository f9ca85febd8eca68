// The structural operations of a node: export to and import from exchange files, copy, cut and paste
// through the object clipboard, copy with replacement of a namesake, overwrite, delete, and the drop
// half of drag and drop.
#include "kitbase/ui/ZRNodeMgr.h"

#include "kitbase/model/ZRCleanup.h"
#include "kitbase/model/ZRClipboard.h"
#include "kitbase/model/ZRCopyRun.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRFactory.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRProgress.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/FileStream.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Modal.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/WaitCursor.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>

namespace {

using platform::core::Format;

// Written to the first line of an export, and read back by Import as a number.
const char* const kExportVersion = "1.2";
const char* const kFileFilter = "User data eXchange File (*.uxf)|*.uxf|All Files (*.*)|*.*||";
const char* const kBadFormat = "File does not have appropriate import format.";
const char* const kCannotImport =
    "Selected workspace node cannot import the type of data in the import file.";
const char* const kCorruptedImport = "Import file is corrupted. Unable to complete import.";
const char* const kImportFailed = "Import failed.";
const char* const kNoClipboard = "Paste failed - Unable to access internal clipboard";
const char* const kCleanupAfterCancel = "Unable to properly clean up after cancel.";
const char* const kCleanupAfterFailure = "Unable to properly clean up after failed object creation.";
// A long copy shows its progress from this many transactions on.
constexpr long kProgressThreshold = 50;
// An off-line side counts only for copies larger than this.
constexpr int32_t kOffLineThreshold = 2000;

void Box(const std::string& text) {
    platform::core::MessageBox(text);
}

// OK and Cancel; only OK means yes.
bool Ask(const std::string& text) {
    ZRMsgBox box;
    return box.Show(text, platform::core::MB_OKCANCEL) == platform::core::IDOK;
}

// Null when no factory is set or the factory makes nothing for the type; callers must check.
std::unique_ptr<ZRObject> MakeObject(int32_t type) {
    ZRFactory* factory = ZRObject::GetFactory();
    return factory ? factory->CreateObject(type) : nullptr;
}

// The observer may be listed more than once, or still be waiting in the pending list, so removal
// repeats until neither list holds it.
void StopObserving(ZRMvcModel& model, platform::core::Observer* observer) {
    const auto has = [&](const std::vector<platform::core::Observer*>& list) {
        return std::find(list.begin(), list.end(), observer) != list.end();
    };
    while (has(model.GetObservers()) || has(model.GetPending()))
        model.RemoveObserver(observer);
}

using platform::core::ReadLine;

// Splits a line at its first ":"; false when the line has no key.
bool SplitKey(const std::string& line, std::string& key, std::string& value) {
    // "BeginObject:12" gives the key "BeginObject" and the value "12". A line without a colon is
    // all key with an empty value, and a line starting with a colon is refused.
    size_t colon = line.find(':');
    key = line.substr(0, colon);
    value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
    return !key.empty();
}

// Compares addresses and never follows child, so it can be asked about a child that has already
// been deleted.
bool IsChildOf(ZRObject* parent, ZRObject* child) {
    const ZRObject::ObjectList& children = parent->GetChildren();
    return std::find(children.begin(), children.end(), child) != children.end();
}

// Takes a new child out of storage and out of the parent again, and deletes it. Adding may have
// failed half way, with the child already linked. Answers false when the storage refused.
bool DiscardChild(ZRObject* parent, ZRObject* child) {
    // Remove is tried first. If the child is still linked afterwards, because that threw,
    // RemoveChild unlinks it from the parent. The second check matters: after a successful Remove
    // the child is already destroyed and must not be touched.
    bool clean = true;
    try {
        if (IsChildOf(parent, child)) {
            std::unique_ptr<ZRObject> gone = child->Remove();
        }
    } catch (const ZRError&) {
        clean = false;
    }
    if (IsChildOf(parent, child)) {
        try {
            std::unique_ptr<ZRObject> gone = parent->RemoveChild(child);
        } catch (const ZRError&) {
            clean = false;
        }
    }
    return clean;
}

// The item replaced by the last copy onto a namesake; compared only, never followed.
ZRTreeItem* g_pLastReplaced = nullptr;

} // namespace

// ---- Exchange files

void ZRNodeMgr::Export(const char* path) {
    ZRObject* object = GetModel();
    if (!object)
        return;
    std::string target;
    if (path) {
        target = path;
    } else {
        platform::ui::FileDialog dialog(false, "uxf", {},
                                        platform::ui::FD_HIDEREADONLY | platform::ui::FD_OVERWRITEPROMPT |
                                            platform::ui::FD_NOREADONLYRETURN,
                                        kFileFilter);
        dialog.SetTitle("Export To:");
        if (dialog.DoModal() != platform::core::IDOK)
            return;
        target = dialog.GetPathName();
    }
    // The text is a version line, BeginObject with the class number, the object's own text and
    // EndObject, in the order Import expects. ExportFile calls this inside its copy run, so failed
    // reads are noticed.
    ExportFile(target, [object] {
        std::ostringstream out;
        out << "ExportFileVersion:" << kExportVersion << '\n';
        out << "BeginObject:" << object->GetClass() << '\n';
        object->Export(out);
        out << "EndObject:\n";
        const std::string text = out.str();
        return std::vector<uint8_t>(text.begin(), text.end());
    });
}

// Collects all bytes in memory before it opens the target, so a failed read leaves an existing
// file as it was. Returns true only once the file is written; each failure shows one message.
bool ZRNodeMgr::ExportFile(const std::string& target, const std::function<std::vector<uint8_t>()>& read) {
    platform::ui::WaitCursor wait;
    const auto fail = [&](const std::string& why) {
        wait.Restore();
        Box(Format("Export failed - Unable to write %s\n%s", target.c_str(), why.c_str()));
        return false;
    };
    std::vector<uint8_t> bytes;
    {
        ZRCopyRun run("export");
        std::optional<std::string> failure;
        try {
            bytes = read();
        } catch (const ZRError& error) {
            failure = error.GetComboMessage();
        }
        // Reads can fail without throwing, and then the run holds the reason. If read did throw,
        // its message is kept.
        if (run.HasFailed()) {
            if (!failure)
                failure = run.GetFailure();
            // The run stopped its reads through the cancel flag, which must not outlive it.
            if (ZRCopyRun::Current() == &run)
                ZRProgress::Instance()->SetCancelled(false);
        }
        if (failure)
            return fail(*failure);
    }
    try {
        platform::core::FileSystem::WriteAll(target, bytes);
    } catch (const platform::core::SystemError& error) {
        return fail(error.what());
    }
    return true;
}

// Reads the header, lets a new object of the stated class read its own text, gives it a free name
// and adds it under this node's object. Nothing is added to the parent until the whole text,
// including EndObject, has been read.
void ZRNodeMgr::Import(const char* path) {
    ZRObject* parent = GetModel();
    if (!parent)
        return;
    std::string source;
    if (path) {
        source = path;
    } else {
        platform::ui::FileDialog dialog(
            true, "uxf", {}, platform::ui::FD_HIDEREADONLY | platform::ui::FD_FILEMUSTEXIST, kFileFilter);
        dialog.SetTitle("Import From:");
        if (dialog.DoModal() != platform::core::IDOK)
            return;
        source = dialog.GetPathName();
    }
    platform::ui::WaitCursor wait;
    auto fail = [&wait](const char* text) {
        wait.Restore();
        Box(text);
    };
    std::ifstream in = platform::core::OpenInputFile(source);
    std::string line, key, value;
    if (!in || !ReadLine(in, line) || !SplitKey(line, key, value))
        return fail(kBadFormat);
    // The version line is optional. Without it the first line must already be BeginObject, and the
    // file counts as version 1.0.
    if (key == "ExportFileVersion") {
        float version = 0.0f;
        const char* first = value.data();
        // from_chars ignores the locale, so "1.2" reads the same under a decimal-comma setting.
        // The version stays 0 if the value does not start with a number.
        std::from_chars(first, first + value.size(), version);
        ZRObject::SetImportVersion(version);
        if (!ReadLine(in, line) || !SplitKey(line, key, value))
            return fail(kBadFormat);
    } else {
        ZRObject::SetImportVersion(1.0f);
    }
    if (key != "BeginObject")
        return fail(kBadFormat);
    // Text that is not a number becomes class 0; CanImport then decides on it like on any other
    // class.
    const int32_t type = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
    if (!CanImport(type))
        return fail(kCannotImport);
    std::unique_ptr<ZRObject> object = MakeObject(type);
    if (!object)
        return fail(kCannotImport);

    try {
        object->Init();
        // A refused object text has reported itself.
        if (!object->Import(in))
            return;
        if (!ReadLine(in, line) || !SplitKey(line, key, value) || key != "EndObject")
            return fail(kCorruptedImport);
        std::string name = object->GetName().GetValue();
        // Renames before the object is added, so it never stands beside a sibling of the same name
        // and class.
        MakeUnique(name, type, object->GetName().GetMaxLength());
        object->GetName().SetValue(name);
    } catch (const ZRError& error) {
        wait.Restore();
        Box(error.GetMessage());
        Box(kImportFailed);
        return;
    }
    // Ownership passes to the parent in the next step, so the bare address is kept for undoing a
    // failed add.
    ZRObject* child = object.get();
    try {
        parent->AddChild(std::move(object), true);
    } catch (const ZRError& error) {
        wait.Restore();
        Box(error.GetMessage());
        Box(kImportFailed);
        // Out of storage as well, so no half-stored rows stay behind.
        DiscardChild(parent, child);
    }
}

// ---- Clipboard

bool ZRNodeMgr::Copy() {
    return CopyToClipboard("copied");
}

// The clipboard is emptied first, so after any failure it holds nothing rather than the previous
// object. The change word only completes the refusal message.
bool ZRNodeMgr::CopyToClipboard(const char* change) {
    ZRClipboard* clipboard = ZRClipboard::Instance();
    clipboard->Clear();
    ZRObject* object = GetModel();
    if (!object)
        return false;
    std::unique_ptr<ZRObject> copy = MakeObject(object->GetClass());
    if (!copy)
        return false;
    ShowProgressMeter(object, nullptr);
    ZRProgress* progress = ZRProgress::Instance();
    ZRCleanup cleanup(progress);
    ZRCopyRun run;
    try {
        copy->Init();
        copy->Copy(object, true);
        // A refusal is explained to the user, while a cancel or another failed read below ends
        // quietly. In both cases the partial copy is destroyed on return.
        if (const ZRError* refusal = run.GetRefusal()) {
            Box(Format("%s was not %s: %s", object->GetName().GetValue().c_str(), change,
                       refusal->GetComboMessage().c_str()));
            return false;
        }
        if (progress->IsCancelled() || run.HasFailed())
            return false;
        // The count is taken from the original and stored beside the copy, because
        // ShowProgressMeter falls back on it when its source has no device.
        int32_t count = 0;
        if (!object->DoGetTransCount(count))
            count = 0;
        clipboard->SetObject(std::move(copy));
        clipboard->SetType(object->GetClass());
        clipboard->SetTransCount(count);
        return true;
    } catch (const ZRError& error) {
        Box(error.GetComboMessage());
        return false;
    }
}

// The delete runs only after a complete copy. If the delete is then refused, the copy stays on the
// clipboard.
bool ZRNodeMgr::Cut() {
    return CopyToClipboard("cut") && Delete();
}

// True only when a copy was really added. Declining to replace a namesake counts as false, which
// keeps DragMove from deleting its source.
bool ZRNodeMgr::Paste() {
    platform::ui::WaitCursor wait;
    ZRObject* held = ZRClipboard::Instance()->GetObject();
    if (!held) {
        wait.Restore();
        Box(kNoClipboard);
        return false;
    }
    return CopyObject(held->GetName().GetValue(), held) == CopyResult::Copied;
}

// Copies the source in memory, adds the copy to this node's object and only then deletes a
// namesake. Kept means the user declined the replacement; Failed means no copy was left in place,
// apart from cleanup problems that are reported.
ZRNodeMgr::CopyResult ZRNodeMgr::CopyObject(std::string name, ZRObject* source) {
    ZRObject* parent = GetModel();
    if (!parent || !source)
        return CopyResult::Failed;
    // Only a child with both the same name and the same class is a namesake; a child of another
    // class may share the name.
    ZRTreeItem* namesakeItem = FindChild(name, source->GetClass());
    ZRNodeMgr* namesake = namesakeItem && m_pTree ? m_pTree->NodeOf(namesakeItem) : nullptr;
    ZRObject* replaced = namesake ? namesake->GetModel() : nullptr;
    // The namesake's object is passed along, so the space check knows what would be replaced.
    // CheckSpace reports its own failure.
    if (!CheckSpace(source, replaced))
        return CopyResult::Failed;
    if (namesakeItem &&
        !Ask(Format("Child %s already exists, Replace it?", m_pTree->ItemText(namesakeItem).c_str())))
        return CopyResult::Kept;

    std::unique_ptr<ZRObject> copy = MakeObject(source->GetClass());
    if (!copy)
        return CopyResult::Failed;
    ShowProgressMeter(source, parent);
    ZRProgress* progress = ZRProgress::Instance();
    ZRCleanup cleanup(progress);
    // A copy that could not read its source whole is dropped, never added as if it were whole.
    ZRCopyRun run;
    // Stays null until the copy is about to be handed to the parent, which tells the handler below
    // whether there is anything to undo.
    ZRObject* child = nullptr;
    try {
        copy->Init();
        copy->Copy(source, true);
        // Thrown so that a refused read takes the same path and message as an error raised by the
        // copy itself.
        if (const ZRError* refusal = run.GetRefusal())
            throw *refusal;
        // The copy is still owned here, so returning destroys it and the parent has seen nothing.
        if (progress->IsCancelled() || run.HasFailed())
            return CopyResult::Failed;
        copy->GetName().SetValue(name);
        child = copy.get();
        parent->AddChild(std::move(copy), true);
        // A cancel during the storing is noticed only once AddChild returns, so the finished child
        // has to be taken out again.
        if (progress->IsCancelled()) {
            if (!DiscardChild(parent, child))
                Box(kCleanupAfterCancel);
            return CopyResult::Failed;
        }
    } catch (const ZRError& error) {
        Box(Format("%s was not copied: %s", name.c_str(), error.GetComboMessage().c_str()));
        if (child && !DiscardChild(parent, child))
            Box(kCleanupAfterFailure);
        return CopyResult::Failed;
    }
    // The namesake goes only now that its replacement is in place, so a failure never loses both.
    // One kept by path (a file, a folder) has the copy's path: its removal takes the copy's stored
    // files along, so the copy writes them again.
    const bool samePath = replaced && !child->GetPath().empty() && child->GetPath() == replaced->GetPath();
    if (namesake && namesake->Delete()) {
        // Lets DragMove recognise that this very item was replaced. The node object is deleted
        // separately, because Delete removes the item and the model but not the node itself.
        g_pLastReplaced = namesakeItem;
        delete namesake;
        if (samePath) {
            try {
                child->SaveAll();
            } catch (const ZRError& error) {
                Box(error.GetComboMessage());
            }
        }
    }
    return CopyResult::Copied;
}

// Takes ownership whatever the outcome. The name is used as it is, with no search for a namesake.
bool ZRNodeMgr::InsertChild(std::unique_ptr<ZRObject> child) {
    ZRObject* parent = GetModel();
    ZRObject* added = child.get();
    if (!parent || !added)
        return false;
    // Read beforehand, because a failing AddChild may already have destroyed the child when the
    // message is built.
    const std::string name = added->GetName().GetValue();
    try {
        parent->AddChild(std::move(child), true);
        return true;
    } catch (const ZRError& error) {
        Box(Format("%s was not inserted: %s", name.c_str(), error.GetComboMessage().c_str()));
        if (!DiscardChild(parent, added))
            Box(kCleanupAfterFailure);
        return false;
    }
}

// A null source means the clipboard's object. The copy goes into the existing object, so this node
// and its tree item stay in use.
bool ZRNodeMgr::Overwrite(ZRObject* source) {
    platform::ui::WaitCursor wait;
    if (!source)
        source = ZRClipboard::Instance()->GetObject();
    if (!source) {
        wait.Restore();
        Box(kNoClipboard);
        return false;
    }
    ZRObject* object = GetModel();
    if (!object)
        return false;
    // Copying an object onto itself would change nothing, so it succeeds without a question.
    if (source == object)
        return true;
    if (!CheckSpace(source, object))
        return false;
    if (!Ask(Format("Are you sure you want to replace the %s?", object->GetName().GetValue().c_str())))
        return false;
    ShowProgressMeter(source, object);
    ZRCleanup cleanup(ZRProgress::Instance());
    ZRCopyRun run;
    try {
        object->Copy(source, true);
        if (const ZRError* refusal = run.GetRefusal())
            throw *refusal;
    } catch (const ZRError& error) {
        Box(error.GetComboMessage());
        return false;
    }
    // A run that failed without a refusal or an exception gives false with no message from here.
    return !run.HasFailed();
}

// Runs add both for the first update and for an added child, but selects and returns the item only
// for an added child. Since null can also mean the message was handled, followed tells the two
// apart.
ZRTreeItem* ZRNodeMgr::FollowChildren(platform::core::Subject* subject, platform::core::Message* message,
                                      const std::function<ZRTreeItem*()>& add, bool* followed) {
    const int reason = ReasonOf(message);
    const bool follows = GetModel() && subject == static_cast<ZRMvcModel*>(GetModel()) &&
                         (reason == ZRUpdate::ChildAdded || reason == ZRUpdate::InitialUpdate);
    if (followed)
        *followed = follows;
    if (!follows)
        return nullptr;
    ZRTreeItem* last = add();
    if (reason != ZRUpdate::ChildAdded || !last)
        return nullptr;
    if (m_pTree)
        m_pTree->SelectItem(last);
    return last;
}

// The tree is read before the cut takes the node apart. This node is still executing, so the tree
// is asked to dispose of it later instead of it being deleted here. After true with a tree, the
// caller no longer owns it.
bool ZRNodeMgr::CutAndGo() {
    ZRWorkspaceView* tree = m_pTree;
    if (!Cut())
        return false;
    if (tree)
        tree->DisposeLater(std::unique_ptr<ZRNodeMgr>(this));
    return true;
}

// Hands this node to the tree in the same way as CutAndGo, but leaves the clipboard alone.
bool ZRNodeMgr::DeleteAndGo() {
    ZRWorkspaceView* tree = m_pTree;
    if (!Delete())
        return false;
    if (tree)
        tree->DisposeLater(std::unique_ptr<ZRNodeMgr>(this));
    return true;
}

// Removes the stored object, the tree item and the model, in that order. False means the storage
// refused, and then object and tree item remain. The node itself survives, so the caller must
// delete it or hand it on.
bool ZRNodeMgr::Delete() {
    ZRObject* object = GetModel();
    if (object) {
        // The windows close first, so that what they save on their way out goes with the rows. Then
        // the storage takes the delete whole, before anything leaves the tree.
        CloseWindowsForCleanup();
        try {
            object->RemoveFromStorage();
        } catch (const ZRError& error) {
            ForgetClosedForCleanup();
            Box(Format("%s was not deleted: %s", object->GetName().GetValue().c_str(),
                       error.GetComboMessage().c_str()));
            return false;
        }
        // The object is destroyed at the end of this method, so the node first leaves the observer
        // lists of both the object and its name.
        StopObserving(*object, this);
        StopObserving(object->GetName(), this);
        // This points into the object, and Report would read it after the object is gone.
        if (m_pTreeName == &object->GetName())
            m_pTreeName = nullptr;
    }
    Cleanup();
    if (m_pTree && m_pNode) {
        // The item's link to this node is cleared first, so nothing that runs during the removal
        // can reach the node through it.
        m_pTree->SetItemData(m_pNode, nullptr);
        m_pTree->DeleteItem(m_pNode);
    }
    m_pNode = nullptr;
    // A node without a model is finished once its tree item is gone.
    if (!object)
        return true;
    SetModel(nullptr);
    // Ownership comes back here, so the object dies when this method returns and pointers to it
    // are dead from then on.
    std::unique_ptr<ZRObject> gone = object->Unlink();
    if (m_pTree)
        m_pTree->viewport()->update();
    return true;
}

// ---- Names, space and progress

void ZRNodeMgr::MakeUnique(std::string& name, int32_t typeId, int maxLength) {
    // If "Pump" and "Pump1" are taken, the result is "Pump2": each number goes on the stem, not on
    // the previous candidate. With a maximum of 6 and "Heater" taken, the stem shrinks to "Heate"
    // and gives "Heate1". A maximum of 0 or less means no limit.
    std::string stem = name;
    std::string candidate = name;
    int counter = 0;
    while (FindChild(candidate, typeId)) {
        std::string suffix = Format("%d", ++counter);
        if (maxLength > 0) {
            if (suffix.size() > size_t(maxLength)) {
                Box("Unable to make a unique name");
                break;
            }
            if (stem.size() + suffix.size() > size_t(maxLength))
                stem.resize(size_t(maxLength) - suffix.size());
        }
        candidate = stem + suffix;
    }
    name = candidate;
}

bool ZRNodeMgr::CheckSpace(ZRObject* source, ZRObject* replaced) {
    ZRObject* object = GetModel();
    // Shown as it stands when there is no object or source to ask.
    std::string message = "Action failed - Unable to determine if space is available";
    if (object && source && object->CheckSpace(source, replaced, message))
        return true;
    Box(message);
    return false;
}

// Estimates the transactions on both sides and shows the meter only for a long copy. Returns
// whether it was shown.
bool ZRNodeMgr::ShowProgressMeter(ZRObject* source, ZRObject* target) {
    if (!source)
        return false;
    ZRDevice* from = source->GetDevice();
    ZRDevice* to = target ? target->GetDevice() : nullptr;
    int32_t count = 0;
    if (from) {
        if (!source->DoGetTransCount(count))
            count = 0;
    } else {
        // A source without a device, such as a clipboard copy, uses the count recorded when it was
        // copied.
        count = ZRClipboard::Instance()->GetTransCount();
    }
    // Each on-line side adds the count once: 30 transactions between two on-line devices make 60,
    // enough for the meter. An off-line source adds only a count above 2000, and only if the
    // target is absent or the same device.
    long total = 0;
    if (from) {
        if (!from->IsOffLine())
            total += count;
        else if (count > kOffLineThreshold && (!to || to == from))
            total += count;
    }
    if (to) {
        // An off-line target counts only when the source has no device, so a large copy within one
        // off-line device is counted once, on the source side.
        if (!to->IsOffLine())
            total += count;
        else if (count > kOffLineThreshold && !from)
            total += count;
    }
    // A total of 50 still shows nothing; 51 does.
    if (total <= kProgressThreshold)
        return false;
    platform::ui::EnableMainWindow(false);
    ZRProgress::Instance()->Show(Format("Copying %s...", source->GetName().GetValue().c_str()), double(total),
                                 true);
    return true;
}

// ---- Drop

void ZRNodeMgr::DragCopy(ZRTreeItem* dragged) {
    platform::ui::WaitCursor wait;
    ZRNodeMgr* draggedNode = m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    ZRObject* object = draggedNode ? draggedNode->GetModel() : nullptr;
    if (!object)
        return;
    // This node is the drop target. If the dragged item lies above it, the copy would have to go
    // inside its own source.
    if (FindAncestor(dragged)) {
        wait.Restore();
        Box("Cannot copy object. The destination is a child of the object.");
        return;
    }
    std::string name = object->GetName().GetValue();
    // Dropped on its own parent, the object would be its own namesake. A fresh name makes a second
    // copy beside it instead of asking to replace it.
    if (FindChild(dragged))
        MakeUnique(name, object->GetClass(), object->GetName().GetMaxLength());
    CopyObject(name, object);
}

// Moves directly within one off-line device; everything else becomes copy, paste and delete. The
// source is deleted only after a successful paste.
void ZRNodeMgr::DragMove(ZRTreeItem* dragged) {
    platform::ui::WaitCursor wait;
    ZRNodeMgr* draggedNode = m_pTree ? m_pTree->NodeOf(dragged) : nullptr;
    ZRObject* object = draggedNode ? draggedNode->GetModel() : nullptr;
    ZRObject* parent = GetModel();
    if (!object || !parent)
        return;
    if (FindChild(dragged)) {
        wait.Restore();
        Box("Cannot move object. Source and destination are the same.");
        return;
    }
    // Into itself would make the object its own child.
    if (dragged == m_pNode || FindAncestor(dragged)) {
        wait.Restore();
        Box("Cannot move object. The destination is a child of the object.");
        return;
    }
    ZRDevice* device = parent->GetDevice();
    // Both objects are on the same off-line device, so the object is relinked without touching the
    // clipboard. A failed move ends here too and does not fall back on copying.
    if (device && device->IsOffLine() && object->GetDevice() == device) {
        try {
            parent->MoveChild(object);
        } catch (const ZRError& error) {
            wait.Restore();
            Box(Format("%s was not moved: %s", object->GetName().GetValue().c_str(),
                       error.GetComboMessage().c_str()));
        }
        return;
    }

    // A copy and a delete through the clipboard, which keeps what the user put there.
    ZRClipboard* clipboard = ZRClipboard::Instance();
    // Restores the user's clipboard on every return below, including early ones. The members are
    // initialised in order, so the object is taken out before Copy clears the clipboard.
    struct Saved {
        ZRClipboard* clipboard;
        std::unique_ptr<ZRObject> object;
        int32_t type;
        int32_t count;
        ~Saved() {
            clipboard->Clear();
            clipboard->SetObject(std::move(object));
            clipboard->SetType(type);
            clipboard->SetTransCount(count);
        }
    } saved{clipboard, clipboard->TakeObject(), clipboard->GetType(), clipboard->GetTransCount()};

    // Replacing a namesake that holds the dragged node takes the dragged node with it.
    ZRTreeItem* namesake = FindChild(object->GetName().GetValue(), object->GetClass());
    // Walks up from the dragged item's parent and stops at the namesake or at the top. This must
    // happen before the paste, which may remove these items.
    bool inNamesake = false;
    for (ZRTreeItem* up = namesake ? m_pTree->ParentItem(dragged) : nullptr; up && !inNamesake;
         up = m_pTree->ParentItem(up))
        inNamesake = up == namesake;

    if (!draggedNode->Copy())
        return;
    // Cleared so that a value left by an earlier copy cannot match the namesake's address by
    // chance.
    g_pLastReplaced = nullptr;
    // The source goes only once its copy is in place.
    if (!Paste())
        return;
    // The dragged node went away with the replaced namesake, so draggedNode must not be used
    // again. If the namesake was not removed, the source still exists and is deleted below.
    if (inNamesake && g_pLastReplaced == namesake)
        return;
    if (draggedNode->Delete())
        delete draggedNode;
}

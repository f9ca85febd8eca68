/*
 * Mirrors a workspace object onto a directory in its device's storage. Init makes the object an
 * observer of its own name attribute, so a name change arrives in OnUpdate, which renames the
 * directory from the last known name to the new one. Paths are not stored but built on demand from
 * the parent's path, so a method that changes name or parent needs the old path from before the
 * change or from the remembered name. Errors thrown by the storage's directory calls are caught
 * here and shown in a message box.
 */
#include "quorvance/merrix/programming/ZRFolder.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRFactory.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/model/ZRValIllegalChars.h"
#include "kitbase/model/ZRValStringLength.h"
#include "kitbase/model/ZRValUniqueName.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/shell/QuorvanceTypeIds.h"

using platform::core::Format;

namespace {

// The limit covers the name alone. PathOf adds the extension afterwards, so a name of 8 characters
// gives a last path part of 12 with the extension "dir".
constexpr int kFolderMaxNameLength = 8;

void FolderShow(const std::string& text) {
    ZRMsgBox().Show(text);
}

// Null when the object has no device; the callers take that as nothing to do in the storage.
ZRStorage* FolderStorageOf(ZRObject* object) {
    ZRDevice* device = object->GetDevice();
    return device ? device->GetStorage() : nullptr;
}

// The parent's path with its separator; empty at a root or without a parent.
std::string FolderParentPrefix(ZRObject* object) {
    ZRObject* parent = object->GetParent();
    std::string path = parent ? parent->GetPath() : std::string();
    if (!path.empty())
        path += '/';
    return path;
}

} // namespace

ZRFolder::ZRFolder() {
    SetClass(kFolderType);
    SetVersion(1);
}

ZRFolder::~ZRFolder() {
    StopObservingName();
}

// The flag makes a second call harmless: the first can come when the name attribute announces its
// destruction, the next from the destructor.
void ZRFolder::StopObservingName() {
    if (m_bObservingName)
        GetName().RemoveObserver(this);
    m_bObservingName = false;
}

void ZRFolder::Init() {
    ZRObject::Init();
    ZRStringAttribute& name = GetName();
    name.Define(merrix::attr::kName);
    name.AddValidation(std::make_unique<ZRValIllegalChars>());
    name.AddValidation(std::make_unique<ZRValUniqueName>());
    name.SetLengthValidation(std::make_unique<ZRValStringLength>(kFolderMaxNameLength, 1));
    name.SetName("Name");
    // The flag keeps a repeated Init from adding the observer again.
    if (!m_bObservingName)
        name.AddObserver(this);
    m_bObservingName = true;
    // The first rename starts from this name. While it is empty OnUpdate renames nothing, so going
    // from "" to "A" touches no directory, and going from "A" to "B" does.
    m_PrevName = name.GetValue();
}

// Takes the name as a parameter so that OnUpdate can rebuild the path from before a rename. With
// the parent path "P", the name "A" and the extension "dir" the result is "P/A.dir"; with an empty
// extension it is "P/A".
std::string ZRFolder::PathOf(const std::string& name) {
    std::string path = FolderParentPrefix(this) + name;
    if (!m_Extension.empty())
        path += '.' + m_Extension;
    return path;
}

std::string ZRFolder::GetPath() {
    return PathOf(GetName().GetValue());
}

void ZRFolder::AttachOnLineChildren() {
    AttachFiles(merrix::kGenericFolderFileType);
}

void ZRFolder::AttachFiles(int32_t fileType) {
    ZRStorage* storage = FolderStorageOf(this);
    if (!storage)
        return;
    const std::string path = GetPath();
    ZRStorage::Strings files;
    ZRStorage::Strings dirs;
    try {
        // False ends the listing without a message; a thrown ZRError is shown.
        if (!storage->GetDirList(path, files, dirs))
            return;
    } catch (const ZRError& error) {
        FolderShow(Format("Error reading the project directory %s in the drive.\n%s", path.c_str(),
                          error.GetMessage().c_str()));
        return;
    }
    // Sub-directories are not shown: a folder holds files only.
    ZRFactory* factory = GetFactory();
    for (const std::string& fileName : files) {
        std::unique_ptr<ZRObject> file = factory ? factory->CreateObject(fileType) : nullptr;
        // Without a factory that makes the kind no file can be shown.
        if (!file)
            return;
        try {
            file->Init();
            // The drive keeps no object of its own for a file: nothing to read or store.
            file->SetInstance(-1);
            file->GetName().SetValue(fileName);
        } catch (const ZRError& error) {
            FolderShow(error.GetComboMessage());
        }
        AddChild(std::move(file), true);
    }
}

// Needs a device that has a storage.
void ZRFolder::Create(ZRDevice* device) {
    SetDevice(device);
    ZRStorage* storage = device->GetStorage();
    const std::string path = GetPath();
    try {
        if (!storage->AddDir(path))
            return;
    } catch (const ZRError& error) {
        FolderShow(Format("Error creating the directory %s.\n%s", path.c_str(), error.GetMessage().c_str()));
    }
    // Off line the base class does the storing. On line the object is saved and then its children
    // one by one, by which time the directory has been asked for.
    if (device->IsOffLine()) {
        ZRObject::Create(device);
    } else {
        SaveAll();
        for (ZRObject* child : GetChildren())
            StoreChild(child);
    }
    m_PrevName = GetName().GetValue();
}

void ZRFolder::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    if (subject != &GetName())
        return;
    const int reason = ReasonOf(message);
    // The name attribute is going away, so the registration is dropped now and the destructor will
    // not touch the attribute again.
    if (reason == ZRUpdate::Destroying) {
        StopObservingName();
        return;
    }
    if (reason != ZRUpdate::ValueChanged)
        return;
    const std::string name = GetName().GetValue();
    if (ZRStorage* storage = FolderStorageOf(this); storage && !m_PrevName.empty()) {
        // Called even for an unchanged name: the storage decides what a rename to itself means.
        const std::string oldPath = PathOf(m_PrevName);
        // The attribute already holds the new value here. Under the parent "P", a change from "A"
        // to "B" renames "P/A.dir" to "P/B.dir".
        const std::string newPath = GetPath();
        try {
            storage->Rename(oldPath, newPath);
        } catch (const ZRError& error) {
            FolderShow(Format("Error renaming the directory %s to %s.\n%s", oldPath.c_str(), newPath.c_str(),
                              error.GetMessage().c_str()));
        }
    }
    m_PrevName = name;
}

void ZRFolder::MoveChild(ZRObject* child) {
    ZRStorage* storage = FolderStorageOf(child);
    // Read before the base class re-parents the child, because GetPath follows the current parent.
    const std::string oldPath = storage ? child->GetPath() : std::string();
    ZRObject::MoveChild(child);
    // A child without a parent stays where it was, and so does its directory.
    if (!storage || child->GetParent() != this)
        return;
    const std::string newPath = child->GetPath();
    try {
        storage->Rename(oldPath, newPath);
    } catch (const ZRError& error) {
        FolderShow(Format("Error renaming the directory %s to %s.\n%s", oldPath.c_str(), newPath.c_str(),
                          error.GetMessage().c_str()));
    }
}

void ZRFolder::RemoveStored() {
    ZRStorage* storage = FolderStorageOf(this);
    // Storage and path are fetched while the object is still in place and used once the base class
    // has done its part.
    const std::string path = storage ? GetPath() : std::string();
    ZRObject::RemoveStored();
    if (storage) {
        try {
            storage->RemoveDir(path);
        } catch (const ZRError& error) {
            FolderShow(Format("Error trying to delete the directory %s.\n%s", path.c_str(),
                              error.GetMessage().c_str()));
        }
    }
}

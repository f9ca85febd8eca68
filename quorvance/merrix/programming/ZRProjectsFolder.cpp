/*
 * Turns the listing of a drive directory into child objects of a folder. Attaching the children on
 * line hands the folder to a static method that works on a ZRFolder reference. It gets the listing
 * through the folder's device and storage, picks an object type by each entry's extension, and has
 * the factory make the child. A ZRError from the listing, or from setting up a child, is shown in
 * a message box and goes no further.
 */
#include "quorvance/merrix/programming/ZRProjectsFolder.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRFactory.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixIds.h"

#include <memory>
#include <string>

using namespace merrix;

namespace {

constexpr uint32_t kProjectsFolderRevision = 1;

void ProjectsFolderShow(const std::string& text) {
    ZRMsgBox().Show(text);
}

// The text after the last dot, and the text before it.
std::string ProjectsFolderExtensionOf(const std::string& name) {
    // "Main.c" gives "c"; a name without a dot, or with nothing after its last dot, gives an empty
    // text. Case is kept, so "MAIN.C" gives "C", which the listing does not take for a source.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string BaseOf(const std::string& name) {
    // Just the last extension goes: "Axis.v2.prj" gives "Axis.v2". Without a dot, rfind answers
    // npos and substr keeps the whole name.
    return name.substr(0, name.rfind('.'));
}

// Made by the factory, set up and named; a failure while named is shown and the object still added.
void AddListed(ZRFolder& folder, int32_t type, const std::string& name) {
    ZRFactory* factory = ZRObject::GetFactory();
    std::unique_ptr<ZRObject> child = factory ? factory->CreateObject(type) : nullptr;
    if (!child)
        return;
    try {
        child->Init();
        child->SetInstance(-1);
        child->GetName().SetValue(name);
    } catch (const ZRError& error) {
        ProjectsFolderShow(error.GetComboMessage());
    }
    // The folder owns the child from here on.
    folder.AddChild(std::move(child), true);
}

} // namespace

ZRProjectsFolder::ZRProjectsFolder() {
    SetClass(kProjectsFolderBuildType);
    SetVersion(kProjectsFolderRevision);
}

ZRProjectsFolder::~ZRProjectsFolder() = default;

void ZRProjectsFolder::Init() {
    ZRFolder::Init();
    GetName().Define(attr::kName);
}

void ZRProjectsFolder::AttachOnLineChildren() {
    AttachProjectsAndSources(*this);
}

void ZRProjectsFolder::AttachProjectsAndSources(ZRFolder& folder) {
    ZRDevice* device = folder.GetDevice();
    ZRStorage* storage = device ? device->GetStorage() : nullptr;
    if (!storage)
        return;
    const std::string path = folder.GetPath();
    ZRStorage::Strings files;
    ZRStorage::Strings dirs;
    try {
        // A false answer ends the listing without a message; a ZRError is shown.
        if (!storage->GetDirList(path, files, dirs))
            return;
    } catch (const ZRError& error) {
        ProjectsFolderShow(platform::core::Format("Error reading the project directory %s in the drive.\n%s",
                                                  path.c_str(), error.GetMessage().c_str()));
        return;
    }
    for (const std::string& dir : dirs) {
        // A project loses its extension, so "Pump.prj" is listed as "Pump", while sources and
        // headers below keep theirs.
        if (dir != "." && dir != ".." && ProjectsFolderExtensionOf(dir) == "prj")
            AddListed(folder, kProjectType, BaseOf(dir));
    }
    for (const std::string& file : files) {
        const std::string extension = ProjectsFolderExtensionOf(file);
        if (extension == "c")
            AddListed(folder, kSourceFileType, file);
        else if (extension == "h")
            AddListed(folder, kHeaderFileType, file);
    }
}

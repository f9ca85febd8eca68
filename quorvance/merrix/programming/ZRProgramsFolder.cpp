/*
 * Fills a drive's programs folder with the program objects that belong to its directory.
 * AttachOnLineChildren asks the device's storage for the instances of all programs, reads the path
 * of each from the drive and keeps those whose first path part is this folder's path. Without a
 * device or storage the folder stays as it is.
 */
#include "quorvance/merrix/programming/ZRProgramsFolder.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRProgram.h"

#include <memory>

using namespace merrix;

namespace {

constexpr uint32_t kProgramsFolderRevision = 1;

} // namespace

ZRProgramsFolder::ZRProgramsFolder() {
    SetClass(kProgramsFolderType);
    SetVersion(kProgramsFolderRevision);
}

ZRProgramsFolder::~ZRProgramsFolder() = default;

void ZRProgramsFolder::Init() {
    ZRObject::Init();
    // Set again after the base Init, so that the class and revision of this folder are the ones
    // that stand.
    SetClass(kProgramsFolderType);
    SetVersion(kProgramsFolderRevision);
    GetName().Define(attr::kName);
    GetName().SetValue("Programs");
}

void ZRProgramsFolder::AttachOnLineChildren() {
    ZRDevice* device = GetDevice();
    ZRStorage* storage = device ? device->GetStorage() : nullptr;
    if (!storage)
        return;
    ZRStorage::Ids instances;
    try {
        if (!storage->GetInstanceList(kProgramType, instances))
            return;
    } catch (const ZRError& error) {
        ZRMsgBox().Show(platform::core::Format("Error reading the list of programs in the drive.\n%s",
                                               error.GetMessage().c_str()));
        return;
    }
    const std::string folder = GetPath();
    for (uint32_t instance : instances) {
        // Owned here until AddChild takes it; a program of another directory is destroyed at the
        // end of its turn.
        auto program = std::make_unique<ZRProgram>();
        try {
            program->Init();
            program->SetInstance(static_cast<int32_t>(instance));
            program->SetDevice(device);
            program->GetPathAttribute()->Refresh(false);
        } catch (const ZRError& error) {
            ZRMsgBox().Show(error.GetComboMessage());
        }
        // The drive keeps all programs in one list: each folder takes those of its own directory.
        const std::string path = program->GetPathAttribute()->GetValue();
        // Compares what stands before the first slash: "Programs/pump" gives "Programs". A path
        // without a slash is compared whole.
        if (path.substr(0, path.find('/')) == folder)
            AddChild(std::move(program), true);
    }
}

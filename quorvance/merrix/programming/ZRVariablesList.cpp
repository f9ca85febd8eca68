/*
 * Fills the list of a drive's global variables from what the drive's storage reports.
 * AttachOnLineChildren asks the storage for the instance numbers of the variable type and adds one
 * ZRVariable per number, while GetPath puts the list's files under a directory of fixed name. A
 * ZRError met on the way is shown in a message box.
 */
#include "quorvance/merrix/programming/ZRVariablesList.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRMsgBox.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/ZRVariable.h"

#include <memory>

using namespace merrix;

namespace {

constexpr uint32_t kVariablesListRevision = 1;
constexpr const char* kDirectory = "Arrays";

} // namespace

ZRVariablesList::ZRVariablesList() {
    SetClass(kVariablesListType);
    SetVersion(kVariablesListRevision);
}

ZRVariablesList::~ZRVariablesList() = default;

// The class and version are set again after ZRFolder::Init, so they hold whatever the base call
// leaves there.
void ZRVariablesList::Init() {
    ZRFolder::Init();
    SetClass(kVariablesListType);
    SetVersion(kVariablesListRevision);
    GetName().Define(attr::kName);
    GetName().SetValue("Global Variables");
}

std::string ZRVariablesList::GetPath() {
    ZRObject* parent = GetParent();
    std::string path = parent ? parent->GetPath() : std::string();
    if (!path.empty())
        path += '/';
    // A parent path "Drive1" gives "Drive1/Arrays"; an empty one gives "Arrays" without a leading
    // slash.
    return path + kDirectory;
}

void ZRVariablesList::AttachOnLineChildren() {
    ZRDevice* device = GetDevice();
    ZRStorage* storage = device ? device->GetStorage() : nullptr;
    if (!storage)
        return;
    ZRStorage::Ids instances;
    try {
        if (!storage->GetInstanceList(kVariableType, instances))
            return;
    } catch (const ZRError& error) {
        ZRMsgBox().Show(platform::core::Format("Error reading the list of variables in the drive.\n%s",
                                               error.GetMessage().c_str()));
        return;
    }
    for (uint32_t instance : instances) {
        auto variable = std::make_unique<ZRVariable>();
        // One failing variable shows its own message, and the loop goes on with the next instance.
        try {
            variable->Init();
            variable->SetInstance(static_cast<int32_t>(instance));
        } catch (const ZRError& error) {
            ZRMsgBox().Show(error.GetComboMessage());
        }
        AddChild(std::move(variable), true);
    }
}

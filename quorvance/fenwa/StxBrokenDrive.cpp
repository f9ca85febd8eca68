/*
 * Sets up a bare object that has only a class, a version and a name defined under kNoAttribute,
 * and turns a failed command into one of two exceptions, chosen by the state of the storage.
 */
#include "quorvance/fenwa/StxBrokenDrive.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/fenwa/StxStorage.h"

#include <stdexcept>

StxBrokenDrive::StxBrokenDrive(int32_t type, uint32_t version) {
    SetClass(type);
    SetVersion(version);
}

StxBrokenDrive::~StxBrokenDrive() = default;

void StxBrokenDrive::Init() {
    ZRObject::Init();
    GetName().Define(kNoAttribute);
}

StxStorage* StxBrokenDrive::GetStxStorage() {
    ZRDevice* device = GetDevice();
    // An off-line device is not asked for its storage, and a storage of another kind casts to
    // null.
    return device && !device->IsOffLine() ? dynamic_cast<StxStorage*>(device->GetStorage()) : nullptr;
}

void StxBrokenDrive::Refused(const std::string& text) {
    StxStorage* storage = GetStxStorage();
    // The storage told the user about the lost link already.
    if (!storage || storage->IsBroken())
        throw std::runtime_error("Comm Loss");
    throw ZRError(0, text);
}

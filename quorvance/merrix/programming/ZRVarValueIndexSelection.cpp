#include "quorvance/merrix/programming/ZRVarValueIndexSelection.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZROptions.h"

ZRVarValueIndexSelection::ZRVarValueIndexSelection(ZRDevice*& device) : ZRIndexSelection(device) {}

ZRVarValueIndexSelection::~ZRVarValueIndexSelection() = default;

bool ZRVarValueIndexSelection::IsReadValid() {
    ZRDevice* device = GetDevice();
    return device && GetObject() && IsReadable() && (!device->IsOffLine() || IsWritable());
}

bool ZRVarValueIndexSelection::IsWriteValid() {
    ZRDevice* device = GetDevice();
    return device && GetObject() && IsWritable() && (!device->IsOffLine() || IsReadable());
}

bool ZRVarValueIndexSelection::SetValue(int32_t index) {
    ZROptions* options = GetOptions();
    if (!options || !options->IsValid(index))
        return false;
    return ZRIndexSelection::SetValue(index);
}

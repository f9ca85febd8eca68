#include "quorvance/merrix/programming/ZRVarValueIndexSelection.h"

#include "kitbase/model/ZRDevice.h"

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

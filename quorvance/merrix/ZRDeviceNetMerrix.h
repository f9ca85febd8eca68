#pragma once

#include "kitbase/model/ZRObject.h"

#include <memory>
#include <vector>

class ZRAttribute;
class ZRVarValue;

// The drive's DeviceNet interface settings: no drive object of their own, each value is an element
// of the global variable "DNetConfigData" of its drive, shown as a number or as a named choice.
class ZRDeviceNetMerrix : public ZRObject {
public:
    static constexpr const char* kVariableName = "DNetConfigData";
    static constexpr int kElementCount = 10;

    ZRDeviceNetMerrix();
    ~ZRDeviceNetMerrix() override;

    // Binds one attribute to each element of its drive's "DNetConfigData"; without that variable
    // nothing is bound.
    void Init() override;

    // The attribute of element i (0 to 9), or null.
    ZRAttribute* GetElementAttribute(int index) const;

private:
    // The element of the drive's variable now, or null.
    ZRVarValue* ElementOf(int index);

    std::vector<std::unique_ptr<ZRAttribute>> m_Attributes;
};

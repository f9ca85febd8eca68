#include "quorvance/merrix/ZRFaultsMerrix.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/merrix/MerrixIds.h"

namespace {

constexpr uint32_t kFaultsMerrixRevision = 1;

} // namespace

ZRFaultsMerrix::ZRFaultsMerrix() {
    SetClass(merrix::kFaultsType);
    SetVersion(kFaultsMerrixRevision);
}

ZRFaultsMerrix::~ZRFaultsMerrix() = default;

// The name keeps the framework's attribute id: it is no drive value.
void ZRFaultsMerrix::Init() {
    ZRObject::Init();
    GetName().SetValue("Faults");
}

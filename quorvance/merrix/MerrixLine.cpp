// The Merrix family on the serial line and in the project. The drive model is not part of the
// program yet: a Merrix drive that answers its probe is not served, and nothing is made for it.
#include "quorvance/merrix/MerrixFamily.h"

#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZROffLineDBNodeMgr.h"
#include "wirelink/HalvoMaster.h"

namespace {

using namespace merrix;

constexpr ZRLineProtocol kHalvo{
    [](SerialComm* link) { HalvoMaster::Instance()->SetSerialComm(link); },
    [](SerialComm* link) { HalvoMaster::Instance()->Init(link); },
    [] { HalvoMaster::DestroyInstance(); },
    [](int node) { HalvoMaster::Instance()->RefreshNode(static_cast<short>(node)); },
    [](int node) { return HalvoMaster::Instance()->IsNodeActive(static_cast<short>(node)); },
    nullptr,
};

constexpr int32_t kLineDriveTypes[] = {kDriveType};

constexpr ZROffLineKind kOffLineKinds[] = {
    {kDriveType, ZRImages::kMerrixDrive, 3},
    // Program projects always go last.
    {kProjectType, ZRImages::kProject, 0, nullptr, ZROffLineRole::Project},
};

void InsertDrive(ZROffLineDBNodeMgr& root) {
    root.AddNewChild(kDriveType, "Drive");
}

constexpr ZRLineFamilyEntry kLineFamily{
    .filter = ZROnLine::MerrixFamily,
    .probe = {.order = 1, .firstNode = 0, .lastNode = 99, .protocol = &kHalvo},
    .storage = nullptr,
    .device = nullptr,
    .drive = nullptr,
    .placeholder = nullptr,
    .placeholderType = kBrokenDriveType,
    .attachPlaceholder = false,
    .driveTypes = kLineDriveTypes,
    .image = ZRImages::kMerrixDrive,
    .scanOrder = 2,
    .scanOn = &ZRScanSettings::scanMerrix,
    .scanFrom = &ZRScanSettings::merrixFrom,
    .scanTo = &ZRScanSettings::merrixTo,
    .upgradeFilter = ZROnLine::AnyFamily,
    .insert = &InsertDrive,
    .offLine = kOffLineKinds,
};

} // namespace

void RegisterMerrixLine(ZRFamilyRegistry& families) {
    families.AddLineFamily(kLineFamily);
}

// The Merrix family on the serial line and in the project: how a node that answers the Halvo probe
// becomes a drive or a placeholder for firmware, and the drive's kinds in a project.
#include "quorvance/merrix/MerrixFamily.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixBrokenDrive.h"
#include "quorvance/merrix/MerrixBrokenNodeMgr.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/MerrixLine.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "quorvance/merrix/ZRPyrraDevice.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZROffLineDBNodeMgr.h"
#include "wirelink/HalvoMaster.h"

#include <optional>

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

constexpr int32_t kMerrixLineLineDriveTypes[] = {kDriveType};

constexpr ZRVersionWindow kMerrixLineWindow{1, 10, 10};
// The information query's answer when the main firmware runs.
constexpr uint32_t kMainFirmwareRuns = 1;

// The first four bytes of the information query's reply, least significant first. A drive refusal
// is shown at once; a failed query (a refusal, a lost link, a reply too short to hold the value)
// answers nothing.
std::optional<uint32_t> QueryLong(PyrraStorage& storage, int32_t what) {
    try {
        std::optional<ZRStorage::Bytes> reply;
        if (!storage.InvokeService(kDriveType, flash::kInstance, flash::kQuery, {static_cast<uint8_t>(what)},
                                   reply))
            return std::nullopt;
        if (!reply || reply->size() < 4)
            throw ZRError(0, "Drive returned bad data");
        return static_cast<uint32_t>((*reply)[0] | (*reply)[1] << 8 | (*reply)[2] << 16 |
                                     uint32_t{(*reply)[3]} << 24);
    } catch (const ZRError& error) {
        platform::core::MessageBox(error.GetMessage());
        return std::nullopt;
    }
}

} // namespace

std::unique_ptr<ZRObject> MakeMerrixDrive() {
    // The drive's class registers its own maker; until then a running drive is not served.
    const ZRObjectMaker make = ZRFamilyRegistry::Instance().FindObject(kDriveType);
    return make ? make(kDriveType) : nullptr;
}

int IdentifyMerrixDrive(ZROnLine& root, int node, ZRObject*& drive, std::string& message) {
    auto storage = std::make_unique<PyrraStorage>(root.GetQuerin(), static_cast<uint8_t>(node));
    auto device = std::make_unique<ZRPyrraDevice>(storage.get());
    device->SetOffLine(false);
    device->SetStorage(storage.get());

    auto placeholder = [&](int status) {
        auto broken = std::make_unique<MerrixBrokenDrive>();
        broken->SetClass(kBrokenDriveType);
        broken->Init();
        broken->GetName().SetValue(platform::core::Format("%d - Needs Firmware Upgrade!", node));
        // Nothing is read from a drive without usable firmware: no attach.
        broken->SetDevice(device.get());
        broken->SetInstance(flash::kInstance);
        drive = root.AddOnLineDrive(std::move(broken), std::move(device), std::move(storage), true);
        return status;
    };

    if (QueryLong(*storage, flash::kStatus) != kMainFirmwareRuns)
        return placeholder(ZROnLine::NothingToReport);
    // Minor in byte 1, major in byte 2; a failed query counts as version 0.0.
    const uint32_t version = QueryLong(*storage, merrix::drive::kFirmwareVersion).value_or(0);
    device->SetVersion(version);
    const int status = ZROnLine::CompareVersion(version >> 8 & 0xFFFF, kMerrixLineWindow, node, message);
    if (status == ZROnLine::FirmwareTooOld)
        return placeholder(status);
    if (status == ZROnLine::FirmwareTooNew)
        return status;
    std::unique_ptr<ZRObject> made = MakeMerrixDrive();
    if (!made) {
        message.clear();
        return ZROnLine::NothingToReport;
    }
    made->Init();
    made->Attach(device.get(), flash::kInstance);
    drive = root.AddOnLineDrive(std::move(made), std::move(device), std::move(storage), true);
    return status;
}

namespace {

constexpr ZROffLineKind kMerrixLineOffLineKinds[] = {
    {kDriveType, ZRImages::kMerrixDrive, 3},
    // Program projects always go last.
    {kProjectType, ZRImages::kProject, 0, nullptr, ZROffLineRole::Project},
};

void MerrixLineInsertDrive(ZROffLineDBNodeMgr& root) {
    root.AddNewChild(kDriveType, "Drive");
}

constexpr ZRLineFamilyEntry kMerrixLineLineFamily{
    .filter = ZROnLine::MerrixFamily,
    .probe = {.order = 1, .firstNode = 0, .lastNode = 99, .protocol = &kHalvo},
    .storage = [](ZROnLine& root, uint8_t node) -> std::unique_ptr<ZROnLineStorage> {
        return std::make_unique<PyrraStorage>(root.GetQuerin(), node);
    },
    .device = []() -> std::unique_ptr<ZRDevice> { return std::make_unique<ZRPyrraDevice>(nullptr); },
    .drive = &MakeMerrixDrive,
    .placeholder = []() -> std::unique_ptr<ZRObject> {
        return ZRMakeRetyped<MerrixBrokenDrive>(kBrokenDriveType);
    },
    .placeholderType = kBrokenDriveType,
    .attachPlaceholder = false,
    .identify = &IdentifyMerrixDrive,
    .driveTypes = kMerrixLineLineDriveTypes,
    .image = ZRImages::kMerrixDrive,
    .scanOrder = 2,
    .scanOn = &ZRScanSettings::scanMerrix,
    .scanFrom = &ZRScanSettings::merrixFrom,
    .scanTo = &ZRScanSettings::merrixTo,
    .upgradeFilter = ZROnLine::AnyFamily,
    .insert = &MerrixLineInsertDrive,
    .offLine = kMerrixLineOffLineKinds,
};

constexpr ZRNodeEntry kLineNodes[] = {
    {kBrokenDriveType, &MerrixBrokenNodeMgr::Make},
};

} // namespace

void RegisterMerrixLine(ZRFamilyRegistry& families) {
    families.AddNodes(kLineNodes);
    families.AddLineFamily(kMerrixLineLineFamily);
}

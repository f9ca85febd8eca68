#include "quorvance/tarvik/TarvikSelfTests.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRTestEx.h"
#include "platform/core/Modal.h"
#include "quorvance/online/ZROnLineStorage.h"
#include "quorvance/selftest/ZRTestProperties.h"
#include "quorvance/selftest/ZRTestQuorvance.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/tarvik/ZRTestTarvikVerifyCopyPaste.h"
#include "quorvance/tarvik/ZRTestTarvikVerifyCopyToOnline.h"
#include "quorvance/tarvik/ZRTestTarvikVerifyDefaults.h"
#include "quorvance/tarvik/ZRTestTarvikVerifyExportImport.h"

#include "wirelink/NoxelComm.h"

#include <memory>
#include <string>

namespace {

template <class Test> std::unique_ptr<ZRBaseTest> TarvikSelfTestsMake() {
    return std::make_unique<Test>();
}

std::unique_ptr<ZRBaseTest> TarvikSelfTestsMakeVerifyProperties() {
    return std::make_unique<ZRTestProperties>("Tarvik Verify Properties", "PropertiesTarvik.txt");
}

bool IsTarvikDrive(ZRNodeMgr& node) {
    return dynamic_cast<ZRDriveNodeMgr*>(&node) != nullptr;
}

// The reset asks whether to reset and whether to restart; the drive is read again afterwards, so
// that its sheet shows, and writes against, what the drive now holds.
bool ResetTarvikDrive(ZRNodeMgr& node) {
    auto* drive = dynamic_cast<ZRDrive*>(node.GetModel());
    // The drive refuses the reset while its enable input is on (a box says so, answered from the queue).
    const bool refused = !drive || drive->IsEnableActive();
    ZRTestEx* tests = ZRTestEx::Instance();
    tests->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDYES);
    tests->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDYES);
    node.OnCommand(ID_FACTORY_RESET);
    if (drive)
        drive->Attach(drive->GetDevice(), 1);
    return !refused;
}

// The drive's own address: a request to any other node finds no drive on a multidrop line.
unsigned char TarvikSelfTestsAddressOf(ZRNodeMgr& node) {
    ZRObject* drive = node.GetModel();
    ZRDevice* device = drive ? drive->GetDevice() : nullptr;
    auto* storage = device ? dynamic_cast<ZROnLineStorage*>(device->GetStorage()) : nullptr;
    return storage ? storage->GetNode() : 0;
}

// The reply carries the address and the echoed request before the data, the checksum after it.
std::string ReadTarvikTerminal(ZRNodeMgr& node, const std::string& command) {
    const std::string request = command + "0";
    unsigned char reply[257] = {};
    unsigned short length = 0;
    NoxelComm::Instance()->DumbTerminalMsg(TarvikSelfTestsAddressOf(node),
                                           reinterpret_cast<const unsigned char*>(request.data()),
                                           static_cast<unsigned short>(request.size()), reply, length, 5000);
    const std::string text(reinterpret_cast<const char*>(reply), length);
    return text.size() < 8 ? std::string() : text.substr(6, text.size() - 8);
}

const ZRPropertyScriptDrive kTarvikSelfTestsPropertyScriptDrives[] = {
    {&IsTarvikDrive, &ResetTarvikDrive, &ReadTarvikTerminal},
};

const ZRSelfTestEntry kTarvikSelfTestsSelfTests[] = {
    {0, &TarvikSelfTestsMake<ZRTestTarvikVerifyCopyPaste>},
    {3, &TarvikSelfTestsMake<ZRTestTarvikVerifyCopyToOnline>},
    {10, &TarvikSelfTestsMake<ZRTestTarvikVerifyDefaults>},
    {11, &TarvikSelfTestsMake<ZRTestTarvikVerifyExportImport>},
    {26, &TarvikSelfTestsMakeVerifyProperties},
};

} // namespace

ZRNodeMgr* FindTarvikDriveNode() {
    return ZRTestQuorvance::FindOffLineNode(
        [](ZRNodeMgr* node) { return dynamic_cast<ZRDriveNodeMgr*>(node) != nullptr; });
}

void RegisterTarvikSelfTests(ZRFamilyRegistry& families) {
    families.AddSelfTests(kTarvikSelfTestsSelfTests);
    families.AddPropertyScriptDrives(kTarvikSelfTestsPropertyScriptDrives);
}

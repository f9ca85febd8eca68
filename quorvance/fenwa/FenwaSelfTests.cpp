/*
 * Registers the Fenwa self tests and the functions through which property scripts work on a Fenwa
 * drive. The tests are listed as numbered factories, so a test object is made only when its
 * factory is called. The script entry groups three functions: one recognizes the node, one resets
 * the drive and one reads a value over the terminal. Both tables have static storage and so stay
 * valid after registration.
 */
#include "quorvance/fenwa/FenwaSelfTests.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRTestEx.h"
#include "platform/core/Modal.h"
#include "quorvance/fenwa/FenwaNodeMgr.h"
#include "quorvance/fenwa/ZRTestFenwaVerifyCopyPaste.h"
#include "quorvance/fenwa/ZRTestFenwaVerifyCopyToOnline.h"
#include "quorvance/fenwa/ZRTestFenwaVerifyDefaults.h"
#include "quorvance/fenwa/ZRTestFenwaVerifyExportImport.h"
#include "quorvance/online/ZROnLineStorage.h"
#include "quorvance/selftest/ZRTestProperties.h"
#include "quorvance/selftest/ZRTestQuorvance.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "wirelink/FenwaComm.h"

#include <memory>
#include <string>

namespace {

// Serves the tests that have a default constructor.
template <class Test> std::unique_ptr<ZRBaseTest> FenwaSelfTestsMake() {
    return std::make_unique<Test>();
}

// This test takes a title and a script file name, so the template above cannot make it.
std::unique_ptr<ZRBaseTest> FenwaSelfTestsMakeVerifyProperties() {
    return std::make_unique<ZRTestProperties>("Fenwa Verify Properties", "FenwaProperties.txt");
}

bool IsFenwaDrive(ZRNodeMgr& node) {
    return dynamic_cast<FenwaNodeMgr*>(&node) != nullptr;
}

// The reset asks once; it reads the drive again itself, and goes on whatever the drive answered.
bool ResetFenwaDrive(ZRNodeMgr& node) {
    // The answer must be queued before the call, because the question comes up inside it.
    ZRTestEx::Instance()->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDYES);
    // The cast is unchecked: the node must be one that IsFenwaDrive accepts.
    static_cast<FenwaNodeMgr&>(node).OnResetToFactorySettings();
    return true;
}

// The drive's own address: a request to any other node finds no drive on a multidrop line.
short FenwaSelfTestsAddressOf(ZRNodeMgr& node) {
    ZRObject* drive = node.GetModel();
    ZRDevice* device = drive ? drive->GetDevice() : nullptr;
    auto* storage = device ? dynamic_cast<ZROnLineStorage*>(device->GetStorage()) : nullptr;
    // Address 1 stands in when the node has no model, no device or no on-line storage.
    return storage ? storage->GetNode() : 1;
}

// The value stands between the framing and echoed command (7 characters) and the ':' after it.
std::string ReadFenwaTerminal(ZRNodeMgr& node, const std::string& command) {
    constexpr size_t kValueAt = 7;
    std::string reply;
    FenwaComm::Instance()->DumbTerminalMsg(FenwaSelfTestsAddressOf(node), command, reply);
    // With the first colon at index 12, the value is the five characters at 7 to 11. A colon at
    // index 7 gives an empty value, and so does a missing colon or one before index 7, where the
    // subtraction would otherwise wrap around.
    const size_t colon = reply.find(':');
    if (colon == std::string::npos || colon < kValueAt)
        return {};
    return reply.substr(kValueAt, colon - kValueAt);
}

const ZRPropertyScriptDrive kFenwaSelfTestsPropertyScriptDrives[] = {
    {&IsFenwaDrive, &ResetFenwaDrive, &ReadFenwaTerminal},
};

const ZRSelfTestEntry kFenwaSelfTestsSelfTests[] = {
    {1, &FenwaSelfTestsMake<ZRTestFenwaVerifyCopyPaste>},
    {4, &FenwaSelfTestsMake<ZRTestFenwaVerifyCopyToOnline>},
    {6, &FenwaSelfTestsMake<ZRTestFenwaVerifyDefaults>},
    {8, &FenwaSelfTestsMake<ZRTestFenwaVerifyExportImport>},
    {24, &FenwaSelfTestsMakeVerifyProperties},
};

} // namespace

// Searches the off-line nodes only and matches by node type, so a Fenwa drive that is on line is
// not found here.
ZRNodeMgr* FindFenwaDriveNode() {
    return ZRTestQuorvance::FindOffLineNode(
        [](ZRNodeMgr* node) { return dynamic_cast<FenwaNodeMgr*>(node) != nullptr; });
}

void RegisterFenwaSelfTests(ZRFamilyRegistry& families) {
    families.AddSelfTests(kFenwaSelfTestsSelfTests);
    families.AddPropertyScriptDrives(kFenwaSelfTestsPropertyScriptDrives);
}

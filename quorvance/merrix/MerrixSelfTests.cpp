/*
 * Lists the family's self tests as numbers paired with factory functions and hands that table to
 * the registry, so a test object is made only when its factory is called. It also looks up a
 * drive's node among the off-line nodes.
 */
#include "quorvance/merrix/MerrixSelfTests.h"

#include "quorvance/merrix/ZRPyrraNodeMgr.h"
#include "quorvance/merrix/ZRTestMerrixLineNumStart1.h"
#include "quorvance/merrix/ZRTestMerrixProject.h"
#include "quorvance/merrix/ZRTestMerrixVerifyCopyPaste.h"
#include "quorvance/merrix/ZRTestMerrixVerifyCopyToOnline.h"
#include "quorvance/merrix/ZRTestMerrixVerifyDefaults.h"
#include "quorvance/merrix/ZRTestMerrixVerifyDeviceNet.h"
#include "quorvance/merrix/ZRTestMerrixVerifyExportImport.h"
#include "quorvance/selftest/ZRTestQuorvance.h"
#include "quorvance/shell/ZRFamilyRegistry.h"

#include <memory>

namespace {

// Gives each test class a plain function with the common base as return type, which a table entry
// can point to.
template <class Test> std::unique_ptr<ZRBaseTest> MerrixSelfTestsMake() {
    return std::make_unique<Test>();
}

// The numbers are set by hand and have a gap from 16 to 18.
const ZRSelfTestEntry kMerrixSelfTestsSelfTests[] = {
    {12, &MerrixSelfTestsMake<ZRTestMerrixVerifyCopyPaste>},
    {13, &MerrixSelfTestsMake<ZRTestMerrixVerifyCopyToOnline>},
    {14, &MerrixSelfTestsMake<ZRTestMerrixVerifyDefaults>},
    {15, &MerrixSelfTestsMake<ZRTestMerrixVerifyExportImport>},
    {19, &MerrixSelfTestsMake<ZRTestMerrixVerifyDeviceNet>},
    {20, &MerrixSelfTestsMake<ZRTestMerrixProject>},
    {21, &MerrixSelfTestsMake<ZRTestMerrixLineNumStart1>},
};

} // namespace

ZRNodeMgr* FindMerrixDriveNode() {
    // The cast also accepts nodes of classes derived from ZRPyrraNodeMgr.
    return ZRTestQuorvance::FindOffLineNode(
        [](ZRNodeMgr* node) { return dynamic_cast<ZRPyrraNodeMgr*>(node) != nullptr; });
}

void RegisterMerrixSelfTests(ZRFamilyRegistry& families) {
    families.AddSelfTests(kMerrixSelfTestsSelfTests);
}

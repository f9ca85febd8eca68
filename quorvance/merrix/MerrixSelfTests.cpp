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

template <class Test> std::unique_ptr<ZRBaseTest> Make() {
    return std::make_unique<Test>();
}

const ZRSelfTestEntry kSelfTests[] = {
    {12, &Make<ZRTestMerrixVerifyCopyPaste>}, {13, &Make<ZRTestMerrixVerifyCopyToOnline>},
    {14, &Make<ZRTestMerrixVerifyDefaults>},  {15, &Make<ZRTestMerrixVerifyExportImport>},
    {19, &Make<ZRTestMerrixVerifyDeviceNet>}, {20, &Make<ZRTestMerrixProject>},
    {21, &Make<ZRTestMerrixLineNumStart1>},
};

} // namespace

ZRNodeMgr* FindMerrixDriveNode() {
    return ZRTestQuorvance::FindOffLineNode(
        [](ZRNodeMgr* node) { return dynamic_cast<ZRPyrraNodeMgr*>(node) != nullptr; });
}

void RegisterMerrixSelfTests(ZRFamilyRegistry& families) {
    families.AddSelfTests(kSelfTests);
}

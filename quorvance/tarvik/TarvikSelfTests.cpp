#include "quorvance/tarvik/TarvikSelfTests.h"

#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRTestQuorvance.h"
#include "quorvance/tarvik/ZRDriveNodeMgr.h"
#include "quorvance/tarvik/ZRTestTarvikVerifyCopyPaste.h"
#include "quorvance/tarvik/ZRTestTarvikVerifyCopyToOnline.h"
#include "quorvance/tarvik/ZRTestTarvikVerifyDefaults.h"
#include "quorvance/tarvik/ZRTestTarvikVerifyExportImport.h"

#include <memory>

namespace {

template <class Test> std::unique_ptr<ZRBaseTest> Make() {
    return std::make_unique<Test>();
}

const ZRSelfTestEntry kSelfTests[] = {
    {0, &Make<ZRTestTarvikVerifyCopyPaste>},
    {3, &Make<ZRTestTarvikVerifyCopyToOnline>},
    {10, &Make<ZRTestTarvikVerifyDefaults>},
    {11, &Make<ZRTestTarvikVerifyExportImport>},
};

} // namespace

ZRNodeMgr* FindTarvikDriveNode() {
    return ZRTestQuorvance::FindOffLineNode(
        [](ZRNodeMgr* node) { return dynamic_cast<ZRDriveNodeMgr*>(node) != nullptr; });
}

void RegisterTarvikSelfTests(ZRFamilyRegistry& families) {
    families.AddSelfTests(kSelfTests);
}

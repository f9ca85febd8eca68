#include "quorvance/fenwa/FenwaSelfTests.h"

#include "quorvance/fenwa/FenwaNodeMgr.h"
#include "quorvance/fenwa/ZRTestFenwaVerifyCopyPaste.h"
#include "quorvance/fenwa/ZRTestFenwaVerifyCopyToOnline.h"
#include "quorvance/fenwa/ZRTestFenwaVerifyDefaults.h"
#include "quorvance/fenwa/ZRTestFenwaVerifyExportImport.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRTestQuorvance.h"

#include <memory>

namespace {

template <class Test> std::unique_ptr<ZRBaseTest> Make() {
    return std::make_unique<Test>();
}

const ZRSelfTestEntry kSelfTests[] = {
    {1, &Make<ZRTestFenwaVerifyCopyPaste>},
    {4, &Make<ZRTestFenwaVerifyCopyToOnline>},
    {6, &Make<ZRTestFenwaVerifyDefaults>},
    {8, &Make<ZRTestFenwaVerifyExportImport>},
};

} // namespace

ZRNodeMgr* FindFenwaDriveNode() {
    return ZRTestQuorvance::FindOffLineNode(
        [](ZRNodeMgr* node) { return dynamic_cast<FenwaNodeMgr*>(node) != nullptr; });
}

void RegisterFenwaSelfTests(ZRFamilyRegistry& families) {
    families.AddSelfTests(kSelfTests);
}

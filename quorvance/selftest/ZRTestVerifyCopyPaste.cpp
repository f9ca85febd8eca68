/*
 * Compares a drive's report before and after the drive is copied and pasted onto the off-line
 * root. The drive is looked up twice, because the paste replaces it and the first pointer must not
 * be used afterwards.
 */
#include "quorvance/selftest/ZRTestVerifyCopyPaste.h"

#include "kitbase/model/ZRTestEx.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "platform/core/Modal.h"
#include "quorvance/selftest/ZRTestSteps.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <ostream>

bool ZRTestVerifyCopyPaste::Run(std::ostream& log) {
    ZRNodeMgr* drive = ZRTestSteps::OpenEditedDrive(*this, log, [this] { return FindDrive(); });
    if (!drive)
        return false;
    const std::string before = ZRTestSteps::Report(*drive, "Before.txt");
    drive->Copy();
    // The paste meets the drive it came from and replaces it.
    ZRTestEx::Instance()->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDOK);
    ZRNodeMgr* root = ZRQuorvanceApp::Instance()->GetOffLineNodeMgr();
    // Without a root node nothing is pasted; the OK then stays in the queue, and Cleanup fails the
    // test for it.
    if (root)
        root->Paste();
    drive = FindDrive();
    if (!drive) {
        log << "Error: The drive is gone after the paste\n";
        return false;
    }
    const std::string after = ZRTestSteps::Report(*drive, "After.txt");
    return ZRTestSteps::Compare(*this, "Before.txt", before, "After.txt", after, log);
}

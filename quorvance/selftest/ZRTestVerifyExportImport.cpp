/*
 * Compares a drive's report before and after a round trip through an export file. The export must
 * come before the delete, because the file is then the only source the import has. The node is
 * looked up again after the import, since the old one went with the deleted drive.
 */
#include "quorvance/selftest/ZRTestVerifyExportImport.h"

#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRTestEx.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "platform/core/Modal.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/selftest/ZRTestSteps.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <ostream>

bool ZRTestVerifyExportImport::Run(std::ostream& log) {
    ZRNodeMgr* drive = ZRTestSteps::OpenEditedDrive(*this, log, [this] { return FindDrive(); });
    if (!drive)
        return false;
    const std::string before = ZRTestSteps::Report(*drive, "Before.txt");
    drive->Export("Test.uxf");
    // The delete asks first; the node goes with the drive.
    ZRTestEx::Instance()->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDOK);
    drive->OnCommand(platform::ui::ids::ID_EDIT_CLEAR);
    if (ZRNodeMgr* root = ZRQuorvanceApp::Instance()->GetOffLineNodeMgr())
        root->Import("Test.uxf");
    drive = FindDrive();
    if (!drive || !drive->GetModel()) {
        log << "Error: The drive is missing after the import\n";
        return false;
    }
    // Comes before the second report, so that the name reported is the expected one whatever the
    // import called the drive.
    ZRTestSteps::Rename(*drive->GetModel(), m_ImportedName);
    const std::string after = ZRTestSteps::Report(*drive, "After.txt");
    return ZRTestSteps::Compare(*this, "Before.txt", before, "After.txt", after, log);
}

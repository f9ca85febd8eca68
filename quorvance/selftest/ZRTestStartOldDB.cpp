/*
 * Opens the same 1.1 project twice and reports its drives each time. After the first report the
 * project must count as modified and its close must ask to save; after the second, on the saved
 * file, it must count as unmodified. The project stays open at the end, and the inherited Cleanup
 * closes it.
 */
#include "quorvance/selftest/ZRTestStartOldDB.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRTestEx.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "platform/core/Modal.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <ostream>

namespace {

// The reports read every stored value, which is what brings an old project's values up to date.
void ReportDrives() {
    for (int family : {ZROnLine::TarvikFamily, ZROnLine::MerrixFamily})
        if (ZRNodeMgr* node = ZRTestQuorvance::FindFamilyDriveNode(family)) {
            // The text is thrown away, as only the reading matters here. A family without a drive
            // in the project is skipped.
            std::string text;
            node->DoReport(text);
        }
}

bool Modified() {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    return app && app->GetProjectStorage() && app->GetProjectStorage()->IsModified();
}

} // namespace

bool ZRTestStartOldDB::Run(std::ostream& log) {
    const std::string name = "test_old_1.1.qdb";
    if (!CopyToWorkDir(name, log))
        return false;
    if (!OpenWorkDatabase(name)) {
        log << "Error: Unable to open test_old_1.1.qdb.\n";
        return false;
    }
    ReportDrives();
    if (!Modified()) {
        log << "Error: Closing 1.1 database did not prompt to save changes.\n";
        return false;
    }
    ZRTestEx* tests = ZRTestEx::Instance();
    // The "Yes" must be queued before the close that asks for it. An empty queue afterwards is the
    // proof that the question came up.
    tests->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDYES);
    ZRQuorvanceApp::Instance()->CloseDatabase();
    if (!tests->IsRespQueEmpty()) {
        log << "Error: Prompt to Save the changes of old DB did not appear.\n";
        return false;
    }
    // The file is not copied again: this open must read what the close has just saved, and a fresh
    // copy would bring the old format back.
    if (!OpenWorkDatabase(name)) {
        log << "Error: Unable to open test_old_1.1.qdb second time.\n";
        return false;
    }
    ReportDrives();
    if (Modified()) {
        log << "Error: Closing 1.1 database did prompt to save changes.\n";
        return false;
    }
    return true;
}

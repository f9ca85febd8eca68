/*
 * Pastes a newly inserted off-line drive onto the drive that Init found on line. Run uses that
 * node without checking it, so it may run only after Init has succeeded. Run itself succeeds once
 * the paste command was sent and compares no values.
 */
#include "quorvance/selftest/ZRTestVerifyCopyToOnline.h"

#include "kitbase/model/ZRTestEx.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "platform/core/Modal.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/selftest/ZRTestSteps.h"

#include <ostream>

bool ZRTestVerifyCopyToOnline::Init(std::ostream& log) {
    m_pOnLine = ZRTestSteps::FirstOnLineNode();
    if (!m_pOnLine || !IsDriveNode(*m_pOnLine)) {
        m_pOnLine = nullptr;
        log << "Error: " << m_Family << " online drive is not found\n";
        return false;
    }
    return true;
}

bool ZRTestVerifyCopyToOnline::Run(std::ostream& log) {
    ZRNodeMgr* drive = ZRTestSteps::NewDatabaseWithDrive(m_InsertCommand);
    if (!drive || !drive->GetModel()) {
        log << "Error: Failed to insert a " << m_Family << " drive\n";
        return false;
    }
    ZRTestSteps::DisableMotorIdentification(*drive->GetModel());
    drive->Copy();
    // Queued before the paste that consumes it; if the paste asks nothing, the leftover OK fails
    // the test in Cleanup.
    ZRTestEx::Instance()->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDOK);
    m_pOnLine->OnCommand(platform::ui::ids::ID_EDIT_PASTE);
    return true;
}

/*
 * Checks the factory settings by comparing two reports, one of a newly inserted off-line drive and
 * one of the on-line drive after a reset. Init finds the on-line drive and must succeed before
 * Run, which uses both stored pointers unchecked. The on-line drive really is changed and reset on
 * the way.
 */
#include "quorvance/fenwa/ZRTestFenwaVerifyDefaults.h"

#include "kitbase/ui/ZRNodeMgr.h"
#include "quorvance/fenwa/FenwaCommands.h"
#include "quorvance/fenwa/FenwaDrive.h"
#include "quorvance/fenwa/FenwaNodeMgr.h"
#include "quorvance/selftest/ZRTestSteps.h"

#include <chrono>
#include <ostream>
#include <thread>

namespace {

// An entry of the motor database that every Fenwa drive takes.
constexpr const char* kTestFenwaVerifyDefaultsMotorModel = "QV-R 40-1 A";

} // namespace

bool ZRTestFenwaVerifyDefaults::Init(std::ostream& log) {
    // The cast gives null for a missing node and for one of another kind, so both end in the same
    // error.
    auto* node = dynamic_cast<FenwaNodeMgr*>(ZRTestSteps::FirstOnLineNode());
    m_pOnLine = node;
    m_pDrive = node ? node->GetDrive() : nullptr;
    if (!m_pDrive) {
        log << "Error: Fenwa online drive is not found\n";
        return false;
    }
    return true;
}

bool ZRTestFenwaVerifyDefaults::Run(std::ostream& log) {
    ZRNodeMgr* offLine = ZRTestSteps::NewDatabaseWithDrive(ID_INSERT_FENWA);
    if (!offLine) {
        log << "Error: Failed to insert a Fenwa drive\n";
        return false;
    }
    const std::string off = ZRTestSteps::Report(*offLine, "Off.txt");
    ZRTestSteps::DisableMotorIdentification(*m_pDrive);
    // Changes a setting first; on a drive already at its defaults, a reset that did nothing would
    // otherwise pass.
    ZRTestSteps::SetBelow(*m_pDrive, "Motor Model", kTestFenwaVerifyDefaultsMotorModel);
    // The drive takes its new motor before it is told to forget it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    FenwaNodeMgr::FactoryReset(*m_pDrive);
    m_pDrive->Attach(m_pDrive->GetDevice(), 1);
    const std::string on = ZRTestSteps::Report(*m_pOnLine, "On.txt");
    return ZRTestSteps::Compare(*this, "Off.txt", off, "On.txt", on, log);
}

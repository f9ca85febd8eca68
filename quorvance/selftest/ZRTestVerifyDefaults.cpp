/*
 * Compares the report of a newly inserted off-line drive with that of the on-line drive after its
 * factory reset. The on-line drive is not reported directly: it is copied and pasted off line
 * first, so both reports come from off-line nodes. Init must succeed before Run, which uses the
 * node and the model without checking them.
 */
#include "quorvance/selftest/ZRTestVerifyDefaults.h"

#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRTestEx.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "platform/core/Modal.h"
#include "quorvance/selftest/ZRTestSteps.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <ostream>

bool ZRTestVerifyDefaults::TakeOnLine(std::ostream& log) {
    m_pOnLine = ZRTestSteps::FirstOnLineNode();
    if (m_pOnLine && !IsDriveNode(*m_pOnLine))
        m_pOnLine = nullptr;
    // Model and node are set together, so the one check below covers three cases: no drive on
    // line, a drive of another family, and a node without a model.
    m_pDrive = m_pOnLine ? m_pOnLine->GetModel() : nullptr;
    if (!m_pDrive) {
        log << "Error: " << m_Family << " online drive is not found\n";
        return false;
    }
    return true;
}

bool ZRTestVerifyDefaults::Init(std::ostream& log) {
    return TakeOnLine(log);
}

bool ZRTestVerifyDefaults::Run(std::ostream& log) {
    ZRNodeMgr* offLine = ZRTestSteps::NewDatabaseWithDrive(m_InsertCommand);
    if (!offLine) {
        log << "Error: Failed to insert a " << m_Family << " drive\n";
        return false;
    }
    const std::string off = ZRTestSteps::Report(*offLine, "Off.txt");
    // A drive that keeps its settings would fail the comparison line by line, without the cause.
    if (const char* refusal = ResetRefusal(*m_pDrive)) {
        log << "Error: The drive refused its factory reset (" << refusal
            << "); its settings were not compared.\n";
        return false;
    }
    ZRTestSteps::DisableMotorIdentification(*m_pDrive);
    ResetOnLine(*m_pOnLine, *m_pDrive);
    // The reset may replace the node and its model, so both are fetched again before further use.
    // TakeOnLine has already logged a failure.
    if (!TakeOnLine(log))
        return false;
    // Renamed before the copy, so that the pasted drive carries this name into its report.
    ZRTestSteps::Rename(*m_pDrive, "Drive");
    m_pOnLine->Copy();
    ZRTestEx::Instance()->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDOK);
    if (ZRNodeMgr* root = ZRQuorvanceApp::Instance()->GetOffLineNodeMgr())
        root->Paste();
    ZRNodeMgr* pasted = ZRTestSteps::LastOffLineNode();
    if (!pasted) {
        log << "Error: The pasted drive is missing\n";
        return false;
    }
    const std::string on = ZRTestSteps::Report(*pasted, "On.txt");
    return ZRTestSteps::Compare(*this, "Off.txt", off, "On.txt", on, log);
}

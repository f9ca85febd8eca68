#include "quorvance/tarvik/ZRTestTarvikVerifyDefaults.h"

#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRTestEx.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "platform/core/Modal.h"
#include "platform/ui/CommandIds.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "quorvance/shell/ZRTestSteps.h"
#include "quorvance/tarvik/TarvikCommands.h"

#include <ostream>

bool ZRTestTarvikVerifyDefaults::Init(std::ostream& log) {
    // Whatever the first drive on line is: the reset below is the Tarvik node's command.
    m_pOnLine = ZRTestSteps::FirstOnLineNode();
    m_pDrive = m_pOnLine ? m_pOnLine->GetModel() : nullptr;
    if (!m_pDrive) {
        log << "Error: Tarvik online drive is not found\n";
        return false;
    }
    return true;
}

bool ZRTestTarvikVerifyDefaults::Run(std::ostream& log) {
    ZRNodeMgr* offLine = ZRTestSteps::NewDatabaseWithDrive(ID_INSERT_TARVIK);
    if (!offLine) {
        log << "Error: Failed to insert a Tarvik drive\n";
        return false;
    }
    const std::string off = ZRTestSteps::Report(*offLine, "Off.txt");
    ZRTestSteps::DisableMotorIdentification(*m_pDrive);
    // The reset asks twice: whether to reset, and whether to restart the drive.
    ZRTestEx* tests = ZRTestEx::Instance();
    tests->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDYES);
    tests->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDYES);
    m_pOnLine->OnCommand(ID_FACTORY_RESET);
    m_pDrive->Attach(m_pDrive->GetDevice(), 1);
    ZRTestSteps::Rename(*m_pDrive, "Drive");
    m_pOnLine->Copy();
    tests->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDOK);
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

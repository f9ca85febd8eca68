#include "quorvance/merrix/ZRTestMerrixVerifyDefaults.h"

#include "kitbase/model/ZRIdleController.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRTestEx.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "platform/core/Modal.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/ZRPyrraNodeMgr.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "quorvance/shell/ZRTestSteps.h"

#include <QCoreApplication>

#include <ostream>

namespace {

ZRNodeMgr* OnLineMerrix() {
    ZRNodeMgr* node = ZRTestSteps::FirstOnLineNode();
    return dynamic_cast<ZRPyrraNodeMgr*>(node) ? node : nullptr;
}

} // namespace

bool ZRTestMerrixVerifyDefaults::Init(std::ostream& log) {
    m_pOnLine = OnLineMerrix();
    m_pDrive = m_pOnLine ? m_pOnLine->GetModel() : nullptr;
    if (!m_pDrive) {
        log << "Error: Merrix online drive is not found\n";
        return false;
    }
    return true;
}

bool ZRTestMerrixVerifyDefaults::Run(std::ostream& log) {
    ZRNodeMgr* offLine = ZRTestSteps::NewDatabaseWithDrive(ID_INSERT_MERRIX);
    if (!offLine) {
        log << "Error: Failed to insert a Merrix drive\n";
        return false;
    }
    const std::string off = ZRTestSteps::Report(*offLine, "Off.txt");
    ZRTestSteps::DisableMotorIdentification(*m_pDrive);
    ZRTestEx* tests = ZRTestEx::Instance();
    tests->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDYES);
    m_pOnLine->OnCommand(ID_MERRIX_FACTORY_RESET);
    // The drive restarts: the program notices, and the scan that would find it anew is cancelled
    // so the node and drive are taken again as they stand.
    QCoreApplication::processEvents();
    ZRIdleController::Instance()->DoIdle();
    ZRIdleController::Instance()->DoIdle();
    if (ZROnLine* online = ZRQuorvanceApp::Instance()->GetOnLine())
        online->CancelScan();
    ZRIdleController::Instance()->DoIdle();
    m_pOnLine = OnLineMerrix();
    m_pDrive = m_pOnLine ? m_pOnLine->GetModel() : nullptr;
    if (!m_pDrive) {
        log << "Error: Merrix online drive is not found\n";
        return false;
    }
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

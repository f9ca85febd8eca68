/*
 * Shared groundwork for the self tests: cleaning up after a test, finding a node in the workspace
 * tree and writing a text file. Cleanup works through the response queue of ZRTestEx, which
 * answers questions in the user's place, and fails a test that left responses unused.
 */
#include "quorvance/shell/ZRTestQuorvance.h"

#include "kitbase/model/ZRTestEx.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Modal.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <fstream>
#include <ostream>

ZRWorkspaceView* ZRTestQuorvance::s_pTree = nullptr;

bool ZRTestQuorvance::Init(std::ostream&) {
    return true;
}

bool ZRTestQuorvance::Cleanup(std::ostream& log) {
    ZRTestEx* tests = ZRTestEx::Instance();
    bool clean = true;
    // Checked before the "No" below is queued, since that response would otherwise count as a
    // leftover.
    if (!tests->IsRespQueEmpty()) {
        log << "Error: Unused responses left in response queue.\n";
        clean = false;
    }
    // A test database is never saved: "No" meets the question whether to save it.
    tests->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDNO);
    if (ZRQuorvanceApp* app = ZRQuorvanceApp::Instance())
        app->CloseDatabase();
    // If closing asked nothing, the "No" is still queued and must go, or it would answer a
    // question in the next test.
    if (!tests->IsRespQueEmpty()) {
        log << "Info: No database changes to save in cleanup.\n";
        tests->EmptyRespQue();
    }
    return clean;
}

ZRNodeMgr* ZRTestQuorvance::FindOffLineNode(const std::function<bool(ZRNodeMgr*)>& wanted) {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    ZRWorkspaceView* tree = s_pTree ? s_pTree : (app ? app->GetWorkspaceView() : nullptr);
    if (!app || !tree || !app->GetOffLineItem())
        return nullptr;
    // Looks only at the direct children of the off-line item, and the first match wins.
    for (auto item = tree->FirstChild(app->GetOffLineItem()); item; item = tree->NextSibling(item))
        if (ZRNodeMgr* node = tree->NodeOf(item); node && wanted(node))
            return node;
    return nullptr;
}

bool ZRTestQuorvance::WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

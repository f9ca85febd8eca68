/*
 * Gives the self tests their shared clean-up and their lookups in the off-line part of the
 * workspace tree. FindFamilyDriveNode turns a family number into a predicate and leaves the walk
 * to FindOffLineNode, so both answer the first match in tree order. The tree and the count of
 * unanswered boxes are static and so shared by all test objects; Cleanup sets the count back to
 * zero, or the next test would fail for its predecessor's box.
 */
#include "quorvance/selftest/ZRTestQuorvance.h"

#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRTestEx.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Directories.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Modal.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <fstream>
#include <ostream>

ZRWorkspaceView* ZRTestQuorvance::s_pTree = nullptr;
int ZRTestQuorvance::s_Unanswered = 0;

bool ZRTestQuorvance::Init(std::ostream&) {
    return true;
}

bool ZRTestQuorvance::Cleanup(std::ostream& log) {
    ZRTestEx* tests = ZRTestEx::Instance();
    bool clean = true;
    // This check has to come before the "No" is queued, because after that the queue would hold a
    // response in a passing test too.
    if (!tests->IsRespQueEmpty()) {
        log << "Error: Unused responses left in response queue.\n";
        clean = false;
    }
    // A test database is never saved: "No" meets the question whether to save it.
    tests->AddResponseToQue(ZRTestEx::NumberResponse, platform::core::IDNO);
    if (ZRQuorvanceApp* app = ZRQuorvanceApp::Instance())
        app->CloseDatabase();
    // A response still queued here means that the close did not ask. That is no failure, but the
    // queue is emptied so that the next test does not start with a stale "No".
    if (!tests->IsRespQueEmpty()) {
        log << "Info: No database changes to save in cleanup.\n";
        tests->EmptyRespQue();
    }
    // Read after the close, so a box dismissed while closing counts against this test as well.
    if (s_Unanswered != 0) {
        log << "Error: A message box nobody answered was dismissed.\n";
        s_Unanswered = 0;
        clean = false;
    }
    return clean;
}

ZRNodeMgr* ZRTestQuorvance::FindOffLineNode(const std::function<bool(ZRNodeMgr*)>& wanted) {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    ZRWorkspaceView* tree = s_pTree ? s_pTree : (app ? app->GetWorkspaceView() : nullptr);
    if (!app || !tree || !app->GetOffLineItem())
        return nullptr;
    // Walks the direct children of the off-line root only; a node nested deeper is not found.
    for (auto item = tree->FirstChild(app->GetOffLineItem()); item; item = tree->NextSibling(item))
        if (ZRNodeMgr* node = tree->NodeOf(item); node && wanted(node))
            return node;
    return nullptr;
}

bool ZRTestQuorvance::WriteTextFile(const std::string& path, const std::string& text) {
    // Binary mode keeps the line ends as they stand in the text.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

ZRNodeMgr* ZRTestQuorvance::FindFamilyDriveNode(int family) {
    const ZRLineFamilyEntry* entry = nullptr;
    for (const ZRLineFamilyEntry& line : ZRFamilyRegistry::Instance().LineFamilies())
        if (line.filter == family)
            entry = &line;
    if (!entry)
        return nullptr;
    // A node matches when its model's class is listed for the family with the Drive role; off-line
    // kinds of other roles are passed over, and a node without a model never matches.
    return FindOffLineNode([entry](ZRNodeMgr* node) {
        ZRObject* model = node->GetModel();
        if (!model)
            return false;
        for (const ZROffLineKind& kind : entry->offLine)
            if (kind.role == ZROffLineRole::Drive && kind.type == model->GetClass())
                return true;
        return false;
    });
}

std::string ZRTestQuorvance::WorkFile(const std::string& name) {
    return platform::core::JoinPath(platform::core::FileSystem::CurrentDirectory(), name);
}

bool ZRTestQuorvance::OpenWorkDatabase(const std::string& name) {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    return app && app->OpenProjectFile(WorkFile(name));
}

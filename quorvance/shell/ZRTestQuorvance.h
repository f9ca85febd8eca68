#pragma once

#include "kitbase/model/ZRBaseTest.h"

#include <functional>
#include <iosfwd>
#include <string>

class ZRNodeMgr;
class ZRWorkspaceView;

// The base of the program's own self tests: the clean-up every test shares (leftover scripted answers
// are the test's failure; the test database is closed unsaved) and the searches the tests use.
class ZRTestQuorvance : public ZRBaseTest {
public:
    explicit ZRTestQuorvance(const std::string& name) : ZRBaseTest(name) {}

    bool Init(std::ostream& log) override;
    bool Cleanup(std::ostream& log) override;

    // The workspace tree the searches walk; the "Test" command sets it before the tests run.
    static void SetWorkspaceTree(ZRWorkspaceView* tree) { s_pTree = tree; }
    static ZRWorkspaceView* GetWorkspaceTree() { return s_pTree; }
    // The node manager of the first child of the off-line root, in tree order, that the predicate
    // takes; null when none does. Each family's Find<Family>DriveNode passes its drive node's kind.
    static ZRNodeMgr* FindOffLineNode(const std::function<bool(ZRNodeMgr*)>& wanted);
    // Creates or truncates the file and writes the text unchanged.
    static bool WriteTextFile(const std::string& path, const std::string& text);

private:
    static ZRWorkspaceView* s_pTree;
};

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
    // The first off-line drive node of a line family (ZROnLine::Family), for the shell's own tests,
    // which know the families only by their line entries; null when the project has none.
    static ZRNodeMgr* FindFamilyDriveNode(int family);
    // A file of "Work" (the current directory while a test runs) by its full path.
    static std::string WorkFile(const std::string& name);
    // Opens the copy in "Work" as the project, as File > Open does; false when it was refused.
    static bool OpenWorkDatabase(const std::string& name);
    // Creates or truncates the file and writes the text unchanged.
    static bool WriteTextFile(const std::string& path, const std::string& text);

    // A box or dialog that nobody answered was dismissed by the unattended run: the test that
    // provoked it fails in its clean-up.
    static void NoteUnansweredBox() { ++s_Unanswered; }

private:
    static ZRWorkspaceView* s_pTree;
    static int s_Unanswered;
};

/*
 * Steps that the families' tests string together: open or create a project, find a node, write its
 * report, change an attribute. The lookups answer null when the application, the tree, the root
 * item or the node is missing, so callers test one result. Most steps write no log line of their
 * own; only those that open "TestEdited.qdb" and the comparison log their failures. Reports travel
 * as strings, with a copy on disk for the listing of differences.
 */
#include "quorvance/selftest/ZRTestSteps.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRBaseTest.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Directories.h"
#include "platform/core/FileSystem.h"
#include "quorvance/selftest/ZRTestQuorvance.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <ostream>

namespace {

constexpr const char* kEditedDatabase = "TestEdited.qdb";

// Built from the user data folder and not from the current directory, so the path holds wherever
// the program stands when a step runs.
std::string WorkFile(const std::string& name) {
    using platform::core::JoinPath;
    return JoinPath(JoinPath(platform::core::UserDataDir(), "Work"), name);
}

ZRWorkspaceView* Tree() {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    ZRWorkspaceView* tree = ZRTestQuorvance::GetWorkspaceTree();
    return tree ? tree : (app ? app->GetWorkspaceView() : nullptr);
}

// Searches depth first: the object's own properties, then its status, then its miscellaneous
// attributes, and only then each child in turn. An attribute of the object therefore hides one of
// the same name further down, and the first child that has the name wins. Null entries are
// skipped.
ZRAttribute* FindBelow(ZRObject& object, const std::string& name) {
    for (ZRObject::AttributeList* list :
         {&object.GetProperties(), &object.GetStatus(), &object.GetMiscAttributes()})
        for (ZRAttribute* attribute : *list)
            if (attribute && attribute->GetName() == name)
                return attribute;
    for (ZRObject* child : object.GetChildren())
        if (ZRAttribute* found = child ? FindBelow(*child, name) : nullptr)
            return found;
    return nullptr;
}

} // namespace

namespace ZRTestSteps {

bool OpenEditedDatabase(ZRBaseTest& test, std::ostream& log) {
    if (!test.CopyToWorkDir(kEditedDatabase, log))
        return false;
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    if (!app || !app->OpenProjectFile(WorkFile(kEditedDatabase))) {
        log << "Error: Failed to open TestEdited.qdb\n";
        return false;
    }
    return true;
}

ZRNodeMgr* OpenEditedDrive(ZRBaseTest& test, std::ostream& log, const std::function<ZRNodeMgr*()>& find) {
    if (!OpenEditedDatabase(test, log))
        return nullptr;
    // Called only after the project is open, because the drive is looked up in that project. The
    // function must not be empty, since calling an empty std::function throws.
    ZRNodeMgr* drive = find();
    if (!drive)
        log << "Error: No drive of the family in TestEdited.qdb\n";
    return drive;
}

std::string Report(ZRNodeMgr& node, const std::string& file) {
    std::string text;
    node.DoReport(text);
    // The result of the write is not passed on; callers compare the returned text, not the file.
    ZRTestQuorvance::WriteTextFile(WorkFile(file), text);
    return text;
}

// The strings decide the result. The file names serve only to list the differences, so they must
// be the names under which Report wrote these same texts.
bool Compare(ZRBaseTest& test, const std::string& firstFile, const std::string& first,
             const std::string& secondFile, const std::string& second, std::ostream& log) {
    if (first == second)
        return true;
    test.ReportFileDifferences(firstFile, secondFile, log);
    return false;
}

ZRNodeMgr* NewDatabaseWithDrive(unsigned insertCommand) {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    if (!app)
        return nullptr;
    app->NewDatabase();
    // The insert command is sent only once a project is really open. The new drive is then taken
    // to be the last child of the off-line root, which relies on the insert adding at the end.
    if (!app->IsDatabaseOpen() || !app->OnCommand(insertCommand))
        return nullptr;
    return LastOffLineNode();
}

ZRNodeMgr* LastOffLineNode() {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    ZRWorkspaceView* tree = Tree();
    if (!app || !tree || !app->GetOffLineItem())
        return nullptr;
    platform::ui::TreeItem last = nullptr;
    for (auto item = tree->FirstChild(app->GetOffLineItem()); item; item = tree->NextSibling(item))
        last = item;
    return last ? tree->NodeOf(last) : nullptr;
}

ZRNodeMgr* FirstOnLineNode() {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    ZRWorkspaceView* tree = Tree();
    if (!app || !tree || !app->GetOnLineItem())
        return nullptr;
    // Looks at the first child alone and does not check its kind; callers that need a certain
    // family test the node themselves.
    auto item = tree->FirstChild(app->GetOnLineItem());
    return item ? tree->NodeOf(item) : nullptr;
}

ZRNodeMgr* SelectedNode() {
    ZRWorkspaceView* tree = Tree();
    auto item = tree ? tree->SelectedItem() : nullptr;
    return item ? tree->NodeOf(item) : nullptr;
}

bool DisableMotorIdentification(ZRObject& drive) {
    return SetBelow(drive, "Auto Motor Iden", "Disabled");
}

// False has two causes that the caller cannot tell apart: no attribute of that name was found, or
// the one found refused the text. A refusal does not make the search go on to a later attribute of
// the same name.
bool SetBelow(ZRObject& object, const std::string& name, const std::string& text) {
    ZRAttribute* attribute = FindBelow(object, name);
    return attribute && attribute->SetAsString(text);
}

void Rename(ZRObject& object, const std::string& name) {
    object.GetName().SetValue(name);
}

} // namespace ZRTestSteps

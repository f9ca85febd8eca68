/*
 * Checks that a custom motor comes through a manual procedure unchanged. Run sets the motor model
 * on a new Merrix drive, saves a report, waits for the operator, refreshes the motor data and
 * reports again. It then compares the two reports, and after them the two motor files the operator
 * made. Cancelling either box fails the test at once.
 */
#include "quorvance/selftest/ZRTestMotorDB.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Modal.h"
#include "platform/core/SystemError.h"
#include "quorvance/online/ZROnLine.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZROffLineDBNodeMgr.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <ostream>

using platform::core::FileSystem;

namespace {

constexpr const char* kTestMotorDBMotorModel = "Motor Model";

// Looks through the properties first and the miscellaneous attributes second; the first match
// wins, and null means that the object has no motor model.
ZRAttribute* MotorModel(ZRObject& object) {
    for (ZRObject::AttributeList* list : {&object.GetProperties(), &object.GetMiscAttributes()})
        for (ZRAttribute* attribute : *list)
            if (attribute && attribute->GetName() == kTestMotorDBMotorModel)
                return attribute;
    return nullptr;
}

// The drive's motor: the child that carries the motor model.
ZRObject* FindMotor(ZRObject& drive) {
    for (ZRObject* child : drive.GetChildren())
        if (MotorModel(*child))
            return child;
    return nullptr;
}

void InsertMerrixDrive() {
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    auto* root = app ? dynamic_cast<ZROffLineDBNodeMgr*>(app->GetOffLineNodeMgr()) : nullptr;
    if (!root)
        return;
    // There is no early exit: each registered line with the Merrix filter and an insert function
    // adds its drive.
    for (const ZRLineFamilyEntry& line : ZRFamilyRegistry::Instance().LineFamilies())
        if (line.filter == ZROnLine::MerrixFamily && line.insert)
            line.insert(*root);
}

std::string Report(ZRNodeMgr* drive) {
    std::string text;
    if (drive)
        drive->DoReport(text);
    return text;
}

bool SameFiles(const std::string& first, const std::string& second) {
    // A file that cannot be read counts as different, so a file the operator did not make fails
    // the test.
    try {
        return FileSystem::ReadAll(first) == FileSystem::ReadAll(second);
    } catch (const platform::core::SystemError&) {
        return false;
    }
}

} // namespace

bool ZRTestMotorDB::Run(std::ostream& log) {
    using platform::core::IDCANCEL;
    if (platform::core::MessageBox("Open Motors.mdb and create custom motor named 1111-A.", {},
                                   platform::core::MB_OKCANCEL) == IDCANCEL) {
        log << "Error: Test has been canceled.\n";
        return false;
    }
    ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    app->NewDatabase();
    InsertMerrixDrive();

    ZRNodeMgr* drive = FindFamilyDriveNode(ZROnLine::MerrixFamily);
    ZRObject* motor = drive && drive->GetModel() ? FindMotor(*drive->GetModel()) : nullptr;
    // The model must be the name the first box asked for, and it is set before the first report so
    // that both reports contain it.
    if (motor)
        MotorModel(*motor)->SetAsString("1111-A");
    const std::string before = Report(drive);
    // Written before the second box, while the drive is still as the test left it.
    WriteTextFile("Report1.txt", before);

    if (platform::core::MessageBox(
            "Follow manual steps described in the ManualTest.txt and click OK when you ready to proceed.", {},
            platform::core::MB_OKCANCEL) == IDCANCEL) {
        log << "Error: Test has been canceled.\n";
        return false;
    }
    ZRWorkspaceView* tree = app->GetWorkspaceView();
    // The command belongs to the motor's own tree node, so the motor is first traced to its item
    // and then to the node. If a link is missing, the refresh is skipped and the comparisons still
    // run.
    if (drive && motor && tree)
        if (ZRTreeItem* item = drive->FindChild(motor))
            if (ZRNodeMgr* node = tree->NodeOf(item))
                node->DoCommand(ID_REFRESH_MOTOR_DATA);

    bool result = true;
    const std::string after = Report(drive);
    WriteTextFile("Report2.txt", after);
    // A difference here does not end the test; the motor files are compared as well, so one run
    // can log both.
    if (after != before) {
        ReportFileDifferences("Report1.txt", "Report2.txt", log);
        result = false;
    }
    if (!SameFiles(WorkFile("File1.mtr"), WorkFile("File2.mtr"))) {
        ReportFileDifferences("File1.mtr", "File2.mtr", log);
        result = false;
    }
    return result;
}

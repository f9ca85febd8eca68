#pragma once

#include <functional>
#include <iosfwd>
#include <string>

class ZRBaseTest;
class ZRNodeMgr;
class ZRObject;

// The steps the families' self tests share, each acting as the user's command would.
namespace ZRTestSteps {

// Copies "TestEdited.qdb" into "Work" and opens it as the project; false after its log line.
bool OpenEditedDatabase(ZRBaseTest& test, std::ostream& log);
// Opens "TestEdited.qdb" and answers the family's drive in it that find names; null after its log line.
ZRNodeMgr* OpenEditedDrive(ZRBaseTest& test, std::ostream& log, const std::function<ZRNodeMgr*()>& find);
// The node's text report, written unchanged to the file of "Work".
std::string Report(ZRNodeMgr& node, const std::string& file);
// False, after the framework logged the lines that differ, when the two reports differ.
bool Compare(ZRBaseTest& test, const std::string& firstFile, const std::string& first,
             const std::string& secondFile, const std::string& second, std::ostream& log);
// A new project, then the family's insert command; the node of the drive it made, or null.
ZRNodeMgr* NewDatabaseWithDrive(unsigned insertCommand);
// The node of the off-line root's last child (the one a paste or insert added), or null.
ZRNodeMgr* LastOffLineNode();
// The node of the on-line root's first drive, or null.
ZRNodeMgr* FirstOnLineNode();
// The node of the workspace tree's selected item, or null.
ZRNodeMgr* SelectedNode();
// Sets "Auto Motor Iden" of the drive's motor to "Disabled"; false when the drive has none.
bool DisableMotorIdentification(ZRObject& drive);
// Sets the first attribute of the name in the object or below it by its text; false when none took it.
bool SetBelow(ZRObject& object, const std::string& name, const std::string& text);
// Sets the object's name by its text.
void Rename(ZRObject& object, const std::string& name);

} // namespace ZRTestSteps

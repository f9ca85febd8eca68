#pragma once

#include "quorvance/selftest/ZRTestQuorvance.h"

#include <iosfwd>
#include <string>

class ZRAttributeRow;
class ZRNodeMgr;

// Checks the property sheets of the drive on line against the drive: a script from "Databases" names
// the nodes, their properties, the values to type into each and whether the sheet must take them, and
// the terminal command whose answer must show an accepted value. What is family-specific (the reset,
// the terminal channel) comes from the drive's family through the registry.
class ZRTestProperties : public ZRTestQuorvance {
public:
    ZRTestProperties(const std::string& name, const std::string& script);

    bool Init(std::ostream& log) override;
    bool Run(std::ostream& log) override;

    // Resets the drive on line to its factory settings, answering its questions, and names it "Drive";
    // false when the drive was not reset (it refused, or it is of no known family).
    bool ResetDrive();
    // Reads lines until one equals the marker; false, logged, at the end of the file.
    static bool SkipToLine(std::istream& script, const std::string& marker, std::ostream& log);
    // Runs the test lines of one property up to "EndT"; false when one of them failed.
    bool TestProperty(std::istream& script, ZRAttributeRow* row, const std::string& name,
                      const std::string& command, ZRNodeMgr* node, std::ostream& log);
    // Queues each one-character piece of the '?'-separated answers as a button answer.
    static void QueueResponses(const std::string& answers);
    // The value part of the drive's answer to the command; empty for a drive of no known family.
    std::string SendTerminalCommand(const std::string& command);

    const std::string& GetScript() const { return m_Script; }

private:
    bool RunScript(std::istream& script, std::ostream& log);
    // Tests the property line's property on every row it names; false when none was tested.
    bool TestRows(std::istream& script, ZRNodeMgr* node, const std::string& line, bool& result,
                  std::ostream& log);

    std::string m_Script;
    ZRNodeMgr* m_pOnLine = nullptr; // not owned
};

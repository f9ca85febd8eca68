// What the program's own tables say of each help topic: the program is started without a screen,
// a project gets one drive of every family, and every node of both trees gives its commands (its
// menu), its children, and the rows of its property sheet with their units and ranges. The project
// is kept as the help test's "Test_Help.qdb", with "Propertieshelp.txt" naming each of its nodes and
// the titles its pages must have.
#pragma once

#include <filesystem>
#include <map>
#include <string>

class ProgramTables {
public:
    // HTML sections by help topic. Answers false, with the reason, when the program did not start.
    static bool Collect(int argc, char** argv, const std::filesystem::path& databases,
                        std::map<unsigned long, std::string>& sections, std::string& error);
};

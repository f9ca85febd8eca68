// The help-tag table: every help topic the program sets (a node's, a property sheet's, a window's,
// a menu command's) with the tag that names its page, the page's title and its written introduction.
// The help window and the page generator both read it, so a topic cannot have a page under one name
// and be looked for under another. Each family keeps the rows of its own topics in its folder and
// registers them; the shell keeps the program's own.
#pragma once

#include <span>
#include <string>
#include <vector>

struct ZRHelpTag {
    const char* tag;     // "IDH_NODE_JOG": "IDH_" then "NODE_", "PROPS_", "VIEW_", "CMD_" or none
    unsigned long topic; // the id the program asks help for
    const char* title;   // the page's heading
    const char* text;    // what the page says, in HTML paragraphs
};

// What a menu command does on one family's drives, kept in that family's folder: the command's page
// follows its general introduction with one paragraph per family that uses it.
struct ZRCommandHelp {
    unsigned long topic; // the command's id
    const char* family;  // the heading of the paragraph: "Tarvik drives"
    const char* text;    // what it does there, what it asks and what it refuses, in HTML paragraphs
};

class ZRObject;
// Adds a family's sample objects below the off-line root of the help pages' project.
using ZRHelpSampleFn = void (*)(ZRObject& offLineRoot);

class ZRHelpTags {
public:
    // The whole table, as the families registered it.
    static std::span<const ZRHelpTag> Table();
    // The rows of the program's own topics: its windows, the roots and the shared commands.
    static std::span<const ZRHelpTag> ShellTags();
    // The first row of the topic, or null. A topic may appear twice; only its first row is found.
    static const ZRHelpTag* Find(unsigned long topic);
    static bool MapHelpId(unsigned long topic, std::string& tag);
    // The families' paragraphs of a command, in the order they registered.
    static std::vector<const ZRCommandHelp*> CommandNotes(unsigned long topic);
    // The page file of a tag inside the help folder: "IDH_NODE_JOG" -> "node_jog.htm".
    static std::string PageFile(const std::string& tag);

    // The help folder under the install directory, its contents page, and the alias list (tag=page
    // file, one a line) that the help test reads from the test databases folder.
    static constexpr const char* kFolder = "HelpFiles";
    static constexpr const char* kContentsPage = "index.html";
    static constexpr const char* kAliasFile = "Alias.txt";
};

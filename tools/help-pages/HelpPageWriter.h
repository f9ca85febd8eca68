// Writes one page per row of the help-tag table, the contents page and the alias list. What the
// program's own tables say of a topic (a node's rows with their units and ranges, its commands) is
// handed in as extra sections and follows the page's written introduction.
#pragma once

#include <filesystem>
#include <map>
#include <string>

class HelpPageWriter {
public:
    // HTML appended to the page of the topic.
    std::map<unsigned long, std::string> m_Sections;

    // Answers false, with the reason in `error`, when a file cannot be written.
    bool Write(const std::filesystem::path& folder, const std::filesystem::path& aliasFile,
               std::string& error) const;

    static std::string Escape(const std::string& text);
};

/*
 * Turns the help-tag table into HTML pages, a contents page and a list of tag=file aliases. Write
 * walks the table once: each row adds its alias, and the first row for a file name also writes the
 * page and adds a link under its kind. The contents page and then the alias list come last, from
 * what the loop gathered. The first failed write ends the run; files already written stay.
 */
#include "HelpPageWriter.h"

#include "platform/core/Text.h"
#include "quorvance/shell/ZRHelpTags.h"

#include <fstream>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The kinds of page by the tag's second word, in the order the contents page lists them.
struct Kind {
    const char* prefix;
    const char* heading;
};
// IDH_ begins the other prefixes too, so it must stay last: placed first, it would claim an
// IDH_NODE_ tag.
constexpr Kind kKinds[] = {
    {"IDH_NODE_", "Workspace nodes"},
    {"IDH_PROPS_", "Property sheets"},
    {"IDH_CMD_", "Menu commands"},
    {"IDH_", "Windows and dialogs"},
};

const Kind& KindOf(const std::string& tag) {
    for (const Kind& kind : kKinds)
        if (tag.starts_with(kind.prefix))
            return kind;
    return kKinds[std::size(kKinds) - 1];
}

std::string Page(const std::string& title, const std::string& body) {
    const std::string escaped = HelpPageWriter::Escape(title);
    // The heading stands alone on its line: the help test reads the first line that begins with it.
    return "<html>\n<head><meta charset=\"utf-8\"><title>" + escaped + "</title></head>\n<body>\n<h3>" +
           escaped + "</h3>\n" + body + "<p><a href=\"" + ZRHelpTags::kContentsPage +
           "\">Contents</a></p>\n</body>\n</html>\n";
}

bool WriteFile(const fs::path& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing flushes the buffer, so a failure that shows only then, such as a full disk, still
    // reaches the test below.
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace

std::string HelpPageWriter::Escape(const std::string& text) {
    return platform::core::HtmlEscaped(text);
}

bool HelpPageWriter::Write(const fs::path& folder, const fs::path& aliasFile, std::string& error) const {
    // Not read afterwards: a folder that cannot be made shows when WriteFile fails in it.
    std::error_code failed;
    fs::create_directories(folder, failed);
    fs::create_directories(aliasFile.parent_path(), failed);
    std::string aliases;
    // Keyed by the address of a kKinds element, so KindOf must return a reference into that array,
    // not a copy.
    std::map<const Kind*, std::string> contents;
    std::set<std::string> written;
    for (const ZRHelpTag& row : ZRHelpTags::Table()) {
        const std::string file = ZRHelpTags::PageFile(row.tag);
        aliases += std::string(row.tag) + "=" + file + "\n";
        // A tag that shares its topic with an earlier row still gets its page and its line.
        if (!written.insert(file).second)
            continue;
        std::string body = row.text;
        body += "\n";
        for (const ZRCommandHelp* note : ZRHelpTags::CommandNotes(row.topic))
            body += "<h4>" + Escape(note->family) + "</h4>\n" + note->text + "\n";
        // Where several rows share a topic, only the row that Find returns carries the section, so
        // it is not repeated.
        if (auto section = m_Sections.find(row.topic);
            section != m_Sections.end() && ZRHelpTags::Find(row.topic) == &row)
            body += section->second;
        if (!WriteFile(folder / file, Page(row.title, body), error))
            return false;
        contents[&KindOf(row.tag)] += "<li><a href=\"" + file + "\">" + Escape(row.title) + "</a></li>\n";
    }
    std::string index;
    for (const Kind& kind : kKinds)
        if (auto list = contents.find(&kind); list != contents.end())
            index += "<h4>" + std::string(kind.heading) + "</h4>\n<ul>\n" + list->second + "</ul>\n";
    return WriteFile(folder / ZRHelpTags::kContentsPage, Page("Contents", index), error) &&
           WriteFile(aliasFile, aliases, error);
}

/*
 * Parses the motion library text into groups of commands. LineReader hands out lines of bounded
 * length, Keyed recognises the "Keyword:rest" lines, and ReadBlock collects a multi-line text or
 * help up to its end line. ReadMotionCmds drives them with a single current line and a flag that
 * says whether it holds one, so each branch must leave both in step before the loop goes on.
 * Results are appended to the caller's groups as they are read, and format errors come back as
 * messages.
 */
#include "quorvance/merrix/programming/ZRMotionCmds.h"

#include "platform/core/FileStream.h"
#include "platform/core/Text.h"

#include <fstream>
#include <istream>

namespace {

using platform::core::Format;

const char* const kMissing = "MotionCmds.dat file does not exist or corrupted.";
// A text or a help may have at most this many lines.
constexpr int kMaxLines = 29;
// The longest line read at once; a longer one is read as several.
constexpr size_t kLineLength = 299;

// Keeps the unread rest of a long line in m_Pending between calls; an empty m_Pending means the
// next call reads from the stream. The stream is only referenced, so it must outlive the reader.
class LineReader {
public:
    explicit LineReader(std::istream& in) : m_In(in) {}

    // False at the end of the file.
    bool Next(std::string& line) {
        if (m_Pending.empty()) {
            if (!std::getline(m_In, m_Pending)) {
                line.clear();
                return false;
            }
            // Files from Windows end their lines in CR LF.
            if (!m_Pending.empty() && m_Pending.back() == '\r')
                m_Pending.pop_back();
            if (m_Pending.size() <= kLineLength) {
                line = std::move(m_Pending);
                // A moved-from string has no guaranteed value, and leftovers here would be handed
                // out as the next line.
                m_Pending.clear();
                return true;
            }
        }
        // A line of 700 characters comes out as 299, 299 and 102; the last piece empties
        // m_Pending, so the call after it reads the stream again.
        const size_t take = std::min(kLineLength, m_Pending.size());
        line = m_Pending.substr(0, take);
        m_Pending.erase(0, take);
        return true;
    }

    // Passes over blank lines from the current one; false at the end of the file.
    bool SkipBlank(std::string& line, bool haveLine) {
        while (haveLine && IsBlank(line))
            haveLine = Next(line);
        return haveLine;
    }

    static bool IsBlank(const std::string& line) {
        return line.find_first_not_of(" \t") == std::string::npos;
    }

private:
    std::istream& m_In;
    std::string m_Pending;
};

// "Keyword:rest": the rest after the first ":" when the text before it is exactly the keyword.
bool Keyed(const std::string& line, const char* keyword, std::string& rest) {
    // "Group:Move: fast" gives "Move: fast", since only the first colon splits; "Group :Move" is
    // refused because the blank counts as part of the keyword.
    const size_t colon = line.find(':');
    if (colon == std::string::npos || line.compare(0, colon, keyword) != 0)
        return false;
    rest = line.substr(colon + 1);
    return true;
}

enum class Block { Ended, TooLong };

// Lines up to the end line; the end of the file counts as lines that never end the block.
Block ReadBlock(LineReader& reader, const char* endLine, std::string& text, bool eachEndsLine) {
    // Starts at 1 because the caller already holds the line that followed the keyword, so up to 28
    // more lines fit within kMaxLines.
    int lines = 1;
    std::string line;
    for (;;) {
        const bool got = reader.Next(line);
        if (got && line == endLine)
            return Block::Ended;
        // At the end of the file the line is empty and got stays false, so the count is what ends
        // the loop: an unterminated block is reported as TooLong.
        if (++lines > kMaxLines)
            return Block::TooLong;
        if (eachEndsLine)
            text += line + "\n";
        else
            text += "\n" + line;
    }
}

} // namespace

std::vector<std::string> ReadMotionCmds(std::istream& in, ZRMotionCmdGroups& groups) {
    std::vector<std::string> messages;
    LineReader reader(in);
    std::string line;
    if (!reader.Next(line)) {
        messages.push_back(kMissing);
        return messages;
    }
    bool have = true;
    for (;;) {
        have = reader.SkipBlank(line, have);
        if (!have)
            return messages;
        std::string name;
        if (!Keyed(line, "Group", name)) {
            messages.push_back("Error reading MotionCmds.dat, expecting Group:name");
            return messages;
        }
        // Stored before its commands are read, so that an error further down keeps the group and
        // the commands already finished.
        groups.push_back(std::make_unique<ZRMotionCmdGroup>());
        ZRMotionCmdGroup& group = *groups.back();
        group.name = name;
        have = reader.Next(line);
        while (!(have && line == "End Group")) {
            have = reader.SkipBlank(line, have);
            if (!have) {
                messages.push_back(
                    Format("Error reading MotionCmds.dat file, End Group expected for %s group.",
                           group.name.c_str()));
                return messages;
            }
            // The loop condition sees the line before blanks are skipped, so an end line that
            // follows blank lines is caught here.
            if (line == "End Group")
                break;
            std::string commandName;
            if (Keyed(line, "Command", commandName)) {
                auto command = std::make_unique<ZRMotionCmd>();
                command->name = commandName;
                have = reader.SkipBlank(line, reader.Next(line));
                std::string first;
                if (!have || !Keyed(line, "Text", first)) {
                    messages.push_back(Format(
                        "Error reading MotionCmds.dat file. Text is not found for %s command %s group.",
                        command->name.c_str(), group.name.c_str()));
                    return messages;
                }
                command->text = first;
                if (ReadBlock(reader, "End Text", command->text, false) == Block::TooLong) {
                    messages.push_back(Format("Error reading MotionCmds.dat. Text for command %s group %s "
                                              "contains 30 or more lines ",
                                              command->name.c_str(), group.name.c_str()));
                    return messages;
                }
                have = reader.SkipBlank(line, reader.Next(line));
                if (!have || !Keyed(line, "Help", first)) {
                    // That line is used up; the command stays without help.
                    messages.push_back(Format(
                        "Error reading MotionCmds.dat file. Help is not found for %s command %s group.",
                        command->name.c_str(), group.name.c_str()));
                } else {
                    command->help = first + "\n";
                    if (ReadBlock(reader, "End Command", command->help, true) == Block::TooLong) {
                        messages.push_back(Format("Error reading MotionCmds.dat. Help for command %s group "
                                                  "%s contains 30 or more lines ",
                                                  command->name.c_str(), group.name.c_str()));
                        return messages;
                    }
                }
                // Reached only once the text is complete: a command whose text or help runs too
                // long is dropped, while one without help is still added.
                group.commands.push_back(std::move(command));
            }
            // Anything else inside a group is passed over.
            have = reader.Next(line);
        }
        have = reader.Next(line);
        if (!have)
            return messages;
    }
}

std::vector<std::string> ReadMotionCmdsFile(const std::string& path, ZRMotionCmdGroups& groups) {
    std::ifstream in = platform::core::OpenInputFile(path, std::ios::binary);
    if (!in)
        return {kMissing};
    return ReadMotionCmds(in, groups);
}

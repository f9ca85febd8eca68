/*
 * Checks that the help topics of the listed nodes lead to pages with the expected headings. Init
 * loads the alias lines; Run opens the project and takes the node list line by line through
 * ParseHelpLine and CheckNode. CheckTopic then follows each topic from its number to a tag, from
 * the tag to a page file, and from there to the heading. A failed node marks the result and the
 * list goes on, while a line that cannot be parsed ends the run.
 */
#include "quorvance/selftest/ZRTestVerifyHelp.h"

#include "kitbase/model/ZRTestEx.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/core/Directories.h"
#include "platform/core/FileStream.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "quorvance/shell/ZRHelpTags.h"
#include "quorvance/shell/ZRQuorvanceApp.h"

#include <exception>
#include <fstream>
#include <ostream>
#include <stdexcept>

using platform::core::JoinPath;
using platform::core::ReadLine;
using platform::core::Trim;

namespace {

std::string DatabasesFile(const char* name) {
    return JoinPath(JoinPath(ZRTestEx::GetInstallPath(), "Databases"), name);
}

} // namespace

bool ZRTestVerifyHelp::Init(std::ostream&) {
    std::ifstream in = platform::core::OpenInputFile(DatabasesFile(ZRHelpTags::kAliasFile));
    std::string line;
    // An alias file that cannot be opened gives no lines and still lets Init succeed; the lookups
    // in Run then fail one by one with the alias error.
    while (ReadLine(in, line))
        m_Aliases.push_back(line);
    return true;
}

// Splits at the first two commas: "Root/Drive, Drive, Drive Data" gives the path "Root/Drive", the
// branch title "Drive" and the properties title "Drive Data". With "Root/Drive, Drive" the
// properties title is cleared, which later skips that check. A line without a comma, or with one
// as its first character, is refused. Further commas stay in the properties title.
bool ZRTestVerifyHelp::ParseHelpLine(const std::string& line, std::string& path, std::string& branchTitle,
                                     std::string& propsTitle) {
    size_t comma = line.find(',');
    if (comma == std::string::npos || comma == 0)
        return false;
    path = Trim(line.substr(0, comma));
    std::string rest = line.substr(comma + 1);
    size_t second = rest.find(',');
    if (second != std::string::npos && second != 0) {
        branchTitle = Trim(rest.substr(0, second));
        propsTitle = Trim(rest.substr(second + 1));
    } else {
        branchTitle = Trim(rest);
        propsTitle.clear();
    }
    return true;
}

bool ZRTestVerifyHelp::MapHelpId(unsigned long id, std::string& tag) {
    return ZRHelpTags::MapHelpId(id, tag);
}

bool ZRTestVerifyHelp::LookupAlias(const std::string& tag, std::string& pageFile) const {
    // The "=" belongs to the key so that a tag cannot match a longer one: "Drive" finds
    // "Drive=a.htm" and answers "a.htm", but passes over "DriveMotor=b.htm". The first matching
    // line wins.
    const std::string key = tag + "=";
    for (const std::string& line : m_Aliases)
        if (line.compare(0, key.size(), key) == 0) {
            pageFile = line.substr(key.size());
            return true;
        }
    return false;
}

bool ZRTestVerifyHelp::CheckHelpTitle(const std::string& pageFile, const std::string& title) {
    std::ifstream in = platform::core::OpenInputFile(
        JoinPath(JoinPath(ZRTestEx::GetInstallPath(), ZRHelpTags::kFolder), pageFile));
    std::string line;
    while (ReadLine(in, line)) {
        // Only a line that starts with the lower-case tag counts, and the first such line decides;
        // later headings are not tried. In "<h3> Motor </h3>" the closing tag is at 11, so the 7
        // characters from 4 on are taken and trimmed to "Motor". A missing page has no lines and
        // fails too.
        if (line.compare(0, 4, "<h3>") != 0)
            continue;
        size_t close = line.find("</h3>", 4);
        return close != std::string::npos && Trim(line.substr(4, close - 4)) == title;
    }
    return false;
}

bool ZRTestVerifyHelp::CheckTopic(unsigned long topic, const std::string& title, const char* what,
                                  const std::string& path, std::ostream& log) const {
    // Each condition needs what the one before it filled in: the tag, then the page. The chain
    // stops at the first failure, so a topic logs one line at most. Topic 0 means that the node
    // has none.
    std::string tag, page;
    if (topic == 0)
        log << "Error: No " << what << " Help Topic assigned to: " << path << "\n";
    else if (!MapHelpId(topic, tag))
        log << "Error: Couldn't map " << what << " Help Tag for: " << path << "\n";
    else if (!LookupAlias(tag, page))
        log << "Error: Couldn't find " << what << " topic alias for: " << path << "\n";
    else if (!CheckHelpTitle(page, title))
        log << "Error: Wrong " << what << " Help Topic for: " << path << "\n";
    else
        return true;
    return false;
}

bool ZRTestVerifyHelp::CheckNode(const std::string& path, const std::string& branchTitle,
                                 const std::string& propsTitle, std::ostream& log) const {
    ZRWorkspaceView* tree = GetWorkspaceTree();
    if (!tree && ZRQuorvanceApp::Instance())
        tree = ZRQuorvanceApp::Instance()->GetWorkspaceView();
    ZRNodeMgr* node = tree ? tree->GetNodeMgr(path) : nullptr;
    if (!node) {
        log << "Error: Couldn't find NodeMgr: " << path << "\n";
        return false;
    }
    bool ok = true;
    // The branch title is required, so a line such as "Root/Drive," parses but fails here, whereas
    // an empty properties title just means nothing to check.
    if (branchTitle.empty()) {
        log << "Error: No branch title defined: " << path << "\n";
        ok = false;
    } else if (!CheckTopic(node->GetHelpTopic(), branchTitle, "Branch", path, log)) {
        ok = false;
    }
    // Checked even when the branch topic failed, so that one run logs both errors of a node.
    if (!propsTitle.empty() && !CheckTopic(node->GetPropsHelpTopic(), propsTitle, "Props", path, log))
        ok = false;
    return ok;
}

bool ZRTestVerifyHelp::Run(std::ostream& log) {
    try {
        if (!CopyToWorkDir("Test_Help.qdb", log))
            return false;
        if (!OpenWorkDatabase("Test_Help.qdb")) {
            log << "Error: Failed to open Test_Help.qdb\n";
            return false;
        }
        std::ifstream list = platform::core::OpenInputFile(DatabasesFile("Propertieshelp.txt"));
        // Thrown to reach the handler below, which shows the box and fails the test.
        if (!list)
            throw std::runtime_error("no node list");
        bool result = true;
        std::string line;
        while (ReadLine(list, line)) {
            std::string path, branchTitle, propsTitle;
            // A blank line has no comma and so ends the run as well.
            if (!ParseHelpLine(line, path, branchTitle, propsTitle)) {
                log << "Error: Failed to parse Propertieshelp.txt: " << line << "\n";
                return false;
            }
            if (!CheckNode(path, branchTitle, propsTitle, log))
                result = false;
        }
        return result;
    } catch (const std::exception&) {
        platform::core::MessageBox("Programming Error?");
        return false;
    }
}

#pragma once

#include "quorvance/selftest/ZRTestQuorvance.h"

#include <string>
#include <vector>

// Every node the node list names has help topics for its branch and its property sheet, each of
// which leads through the help-tag table and the alias list to a page with the expected title.
class ZRTestVerifyHelp : public ZRTestQuorvance {
public:
    using ZRTestQuorvance::ZRTestQuorvance;

    // Reads the alias list.
    bool Init(std::ostream& log) override;
    bool Run(std::ostream& log) override;

    // A node-list line: "path,branch title[,property-sheet title]"; false for a line without a usable
    // comma.
    static bool ParseHelpLine(const std::string& line, std::string& path, std::string& branchTitle,
                              std::string& propsTitle);
    static bool MapHelpId(unsigned long id, std::string& tag);
    bool LookupAlias(const std::string& tag, std::string& pageFile) const;
    // Whether the page's first "<h3>" line holds exactly the title.
    static bool CheckHelpTitle(const std::string& pageFile, const std::string& title);

private:
    // The checks of one node; false after logging the first failure of either.
    bool CheckNode(const std::string& path, const std::string& branchTitle, const std::string& propsTitle,
                   std::ostream& log) const;
    bool CheckTopic(unsigned long topic, const std::string& title, const char* what, const std::string& path,
                    std::ostream& log) const;

    std::vector<std::string> m_Aliases;
};

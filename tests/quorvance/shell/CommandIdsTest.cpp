/*
 * Checks id constants by reading headers as text, line by line with regexes, instead of including
 * them. The tests gather their headers under QV_SOURCE_DIR and put each matched constant into a
 * map that outlives the loop over the headers, so clashes between two headers show as well as
 * those within one. An emplace that inserts nothing marks a duplicate, and the entry already there
 * tells where the first one was. A pattern or folder walk that found nothing would report no
 * duplicates, so minimum counts are demanded too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace unit_CommandIdsTest {

namespace {

// Every header of named ids, of every layer and family.
std::vector<std::filesystem::path> IdHeaders() {
    const std::filesystem::path root = QV_SOURCE_DIR;
    std::vector<std::filesystem::path> headers = {root / "platform/ui/CommandIds.h",
                                                  root / "kitbase/ui/KitbaseIds.h",
                                                  root / "quorvance/shell/QuorvanceIds.h"};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "quorvance")) {
        const std::string name = entry.path().filename().string();
        // "Commands.h" is itself 10 characters long, so the size test demands a prefix:
        // OnlineCommands.h is taken, a bare Commands.h is not.
        if (name.size() > 10 && name.ends_with("Commands.h"))
            headers.push_back(entry.path());
    }
    return headers;
}

TEST(CommandIds, EachNameAndEachNumberOfAKindIsDeclaredOnce) {
    // The whole declaration must stand on one line with a literal number; an alias that copies
    // another name is not matched. The type may hold only lower-case letters and spaces, which
    // leaves int32_t constants out.
    const std::regex declaration(R"(inline constexpr ([a-z ]+?) (\w+) = (0x[0-9A-Fa-f]+|\d+);)");
    std::map<std::string, std::string> names;                    // name -> header
    // The type is part of the key, so an int and an unsigned constant may share a number, while a
    // name must be unique across all types.
    std::map<std::pair<std::string, long>, std::string> numbers; // (type, number) -> name
    size_t count = 0;
    std::vector<std::filesystem::path> headers = IdHeaders();
    EXPECT_GE(headers.size(), 7u);
    for (const auto& header : headers) {
        std::ifstream in(header);
        ASSERT_TRUE(in) << header;
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, declaration))
                continue;
            ++count;
            const std::string type = m[1], name = m[2];
            // Base 0 follows the literal's own prefix, so 0x10 and 16 give the same key and clash.
            const long number = std::stol(m[3], nullptr, 0);
            auto [n, newName] = names.emplace(name, header.string());
            EXPECT_TRUE(newName) << name << " in " << header << " and " << n->second;
            auto [k, newNumber] = numbers.emplace(std::make_pair(type, number), name);
            EXPECT_TRUE(newNumber) << number << " is " << name << " and " << k->second;
        }
    }
    EXPECT_GT(count, 80u);
}

// Every header of object type ids: each family's <Family>Ids.h, the shared ones and the tree's own.
std::vector<std::filesystem::path> TypeIdHeaders() {
    std::vector<std::filesystem::path> headers;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(QV_SOURCE_DIR) / "quorvance"))
        if (entry.path().filename().string().ends_with("Ids.h"))
            headers.push_back(entry.path());
    return headers;
}

TEST(TypeIds, EachObjectTypeIdIsDeclaredOnce) {
    // Type ids are the int32_t k...Type constants of a header's top namespace; the parameter
    // numbers nested deeper may end in "Type" too.
    const std::regex declaration(R"(^inline constexpr int32_t (k\w+Type) = (-?\d+);)");
    const std::regex opening(R"(^namespace ([\w:]+) \{)");
    std::map<long, std::string> numbers; // number -> header and name
    size_t count = 0;
    const std::vector<std::filesystem::path> headers = TypeIdHeaders();
    // Compares the file name alone, so a header may move to another folder under the tree and
    // still be found.
    const auto listed = [&headers](const char* name) {
        return std::any_of(headers.begin(), headers.end(),
                           [name](const auto& h) { return h.filename() == name; });
    };
    for (const char* name : {"QuorvanceTypeIds.h", "TarvikIds.h", "FenwaIds.h", "ZelnaIds.h", "MerrixIds.h"})
        EXPECT_TRUE(listed(name)) << name;
    for (const auto& header : headers) {
        std::ifstream in(header);
        ASSERT_TRUE(in) << header;
        // Depth starts afresh for each header and counts the named namespaces open at the current
        // line; constants are taken at depth 0 or 1.
        int depth = 0;
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (std::regex_search(line, m, opening)) {
                const std::string names = m[1];
                // Each "::" adds a level: "namespace a::b {" has two colons, so depth grows by 1 +
                // 2 / 2 = 2. The closing line is counted the same way, so its comment must repeat
                // the full name for the depth to return to where it was.
                depth += 1 + static_cast<int>(std::count(names.begin(), names.end(), ':') / 2);
            } else if (line.starts_with("} // namespace")) {
                const auto colons = std::count(line.begin(), line.end(), ':');
                depth -= 1 + static_cast<int>(colons / 2);
            } else if (depth <= 1 && std::regex_search(line, m, declaration)) {
                ++count;
                const std::string where = header.filename().string() + " " + m[1].str();
                // Keyed by the number alone, across all the headers, because each matched constant
                // has the same type.
                auto [k, isNew] = numbers.emplace(std::stol(m[2]), where);
                EXPECT_TRUE(isNew) << m[2] << " is " << where << " and " << k->second;
            }
        }
    }
    EXPECT_GT(count, 90u);
}

} // namespace

} // namespace unit_CommandIdsTest

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace unit_LayeringTest {

namespace {

namespace fs = std::filesystem;

// The drive families and the folder of what two of them share; each is a folder of quorvance/.
const std::set<std::string> kFamilies = {"tarvik", "fenwa", "zelna", "merrix"};
constexpr const char* kShared = "stx";
// The self test: it stands on the shell and the on-line root and names no family; the families (and
// what they share) build their tests on its bases, so only they and the composition include it.
constexpr const char* kSelfTest = "selftest";
// The one file that names the families.
constexpr const char* kComposition = "Families.cpp";
// Files of the two roots allowed to name families while a family's part moves into its own
// registration; none are left.
const std::set<std::string> kStillNamingFamilies = {};

// File (relative to quorvance/) -> the quorvance/ folders its includes name.
using IncludeMap = std::map<std::string, std::set<std::string>>;

std::string TopFolder(const std::string& path) {
    const auto slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

IncludeMap ReadIncludes(const fs::path& root) {
    const std::regex include(R"re(^\s*#\s*include\s*"quorvance/([a-z]+)/)re");
    IncludeMap map;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        std::set<std::string>& folders = map[fs::relative(entry.path(), root).generic_string()];
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, include))
                folders.insert(m[1]);
    }
    return map;
}

// The breaches of the layering, one text per file and folder it must not include.
std::vector<std::string> Breaches(const IncludeMap& map, const std::set<std::string>& stillNaming) {
    std::vector<std::string> breaches;
    const auto isFamily = [](const std::string& folder) { return kFamilies.count(folder) > 0; };
    for (const auto& [file, folders] : map) {
        const std::string own = TopFolder(file);
        bool namesFamily = false;
        for (const std::string& folder : folders) {
            const bool family = isFamily(folder) || folder == kShared;
            const bool selfTest = folder == kSelfTest;
            if (file == kComposition || folder == own || !(family || selfTest))
                continue;
            if ((isFamily(own) || own == kShared) && (folder == kShared || selfTest))
                continue; // the families build on what they share and on the self test's bases
            if (family && (own == "shell" || own == "online") && stillNaming.count(file)) {
                namesFamily = true;
                continue;
            }
            breaches.push_back(file + " includes quorvance/" + folder);
        }
        if (stillNaming.count(file) && !namesFamily)
            breaches.push_back(file + " names no family any more: take it off the list");
    }
    for (const std::string& file : stillNaming)
        if (!map.count(file))
            breaches.push_back(file + " is gone: take it off the list");
    return breaches;
}

TEST(Layering, TheCheckFindsEachKindOfBreach) {
    const IncludeMap map = {
        {"zelna/ZelnaDrive.cpp", {"zelna", "stx", "fenwa"}}, // a sibling family
        {"merrix/programming/ZRBuild.cpp", {"tarvik"}},      // a sibling, from a sub-folder
        {"stx/StxDrive.cpp", {"stx", "shell", "tarvik"}},    // the shared bases lean on a family
        {"shell/ZRMainFrame.cpp", {"shell", "fenwa"}},       // the shell names a family
        {"online/ZROnLine.cpp", {"online", "stx"}},          // the on-line root names the bases
        {"online/ZROnLineScan.cpp", {"online", "shell"}},    // listed, but names no family now
        {"fenwa/FenwaDrive.cpp", {"fenwa", "stx", "shell", "online"}},
        {"Families.cpp", {"shell", "selftest", "tarvik", "fenwa", "zelna", "merrix"}},
        {"selftest/ZRTestSteps.cpp", {"selftest", "shell", "online"}},
        {"selftest/ZRTestCatalogue.cpp", {"selftest", "merrix"}}, // the self test names a family
        {"selftest/ZRTestProperties.cpp", {"selftest", "stx"}},   // or what two of them share
        {"tarvik/TarvikSelfTests.cpp", {"tarvik", "selftest", "shell"}},
        {"merrix/programming/ZRTestBuild.cpp", {"merrix", "selftest"}},
        {"shell/ZRQuorvanceApp.cpp", {"shell", "selftest"}}, // the shell reaches up to it
        {"online/ZROnLineView.cpp", {"online", "selftest"}},
    };
    const std::vector<std::string> expected = {
        "merrix/programming/ZRBuild.cpp includes quorvance/tarvik",
        "online/ZROnLine.cpp includes quorvance/stx",
        "online/ZROnLineScan.cpp names no family any more: take it off the list",
        "online/ZROnLineView.cpp includes quorvance/selftest",
        "selftest/ZRTestCatalogue.cpp includes quorvance/merrix",
        "selftest/ZRTestProperties.cpp includes quorvance/stx",
        "shell/ZRMainFrame.cpp includes quorvance/fenwa",
        "shell/ZRQuorvanceApp.cpp includes quorvance/selftest",
        "stx/StxDrive.cpp includes quorvance/tarvik",
        "zelna/ZelnaDrive.cpp includes quorvance/fenwa",
        "online/ZRGone.cpp is gone: take it off the list",
    };
    EXPECT_EQ(Breaches(map, {"online/ZROnLineScan.cpp", "online/ZRGone.cpp"}), expected);
}

TEST(Layering, FamiliesStandSideBySideAndOnlyTheCompositionNamesThem) {
    const IncludeMap map = ReadIncludes(fs::path(QV_SOURCE_DIR) / "quorvance");
    ASSERT_GT(map.size(), 500u);
    ASSERT_TRUE(map.count(kComposition));
    ASSERT_TRUE(map.count("selftest/ZRTestCatalogue.cpp")); // the self test has its own folder
    for (const std::string& breach : Breaches(map, kStillNamingFamilies))
        ADD_FAILURE() << breach;
}

} // namespace

} // namespace unit_LayeringTest

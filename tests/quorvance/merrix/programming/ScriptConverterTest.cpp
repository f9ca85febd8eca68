// The script converter: every script under tests/data/converter gives exactly its expected log and
// sources; the tokenizer's classes; projects that get names of their own and land in the project
// database; hostile input that never crashes or hangs it.
#include "quorvance/merrix/programming/ZRDrimoConverter.h"

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/programming/DrimoScriptConversion.h"
#include "quorvance/merrix/programming/ZRFile.h"
#include "quorvance/merrix/programming/ZRFolder.h"
#include "quorvance/merrix/programming/ZRProject.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "support/TempDir.h"
#include "support/model/FakeStorage.h"
#include "support/model/ProjectDb.h"
#include "support/model/TestDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace unit_ScriptConverterTest {

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(QV_TEST_DATA) / "converter";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An install directory with one targeted firmware version, so that new projects ask nothing.
class Install {
public:
    Install() {
        std::ofstream(m_Dir.Path() / "Versions.dat", std::ios::binary) << "Targeted Firmware:1.2.x,1.3.x";
        fs::create_directories(m_Dir.Path() / "Lib_1_2_x");
        fs::create_directories(m_Dir.Path() / "Lib_1_3_x");
        ZRGlobalDataMgr::Instance()->SetInstallDir(m_Dir.Path().string());
    }
    ~Install() { ZRGlobalDataMgr::Instance()->SetInstallDir({}); }

private:
    TempDir m_Dir;
};

// A folder of a project database under which the converter adds its projects.
class Converter : public ::testing::Test {
protected:
    Converter() {
        root = std::make_unique<ZRFolder>();
        root->Init();
        root->GetName().SetValue("ROOT");
        root->Create(&db.device);
    }

    // Project name -> text of its "Source.c", in the order added.
    std::vector<std::pair<std::string, std::string>> Sources() const {
        std::vector<std::pair<std::string, std::string>> sources;
        for (ZRObject* child : root->GetChildren())
            if (auto* project = dynamic_cast<ZRProject*>(child))
                for (ZRFile* file : project->GetSourceFiles())
                    sources.emplace_back(project->GetName().GetValue(),
                                         std::string(file->GetContents().begin(), file->GetContents().end()));
        return sources;
    }

    // What the project database holds for a file.
    std::string Stored(const std::string& path) const {
        ZRStorage::Bytes bytes;
        EXPECT_TRUE(db.db->ReadFile(path, bytes)) << path;
        return {bytes.begin(), bytes.end()};
    }

    Install install;
    ProjectDb db;
    std::unique_ptr<ZRFolder> root;
};

// Tokens of a line, as kind and text, up to the end of the line.
std::vector<std::pair<int, std::string>> Tokens(const std::string& line) {
    ZRDrimoConverter converter(nullptr);
    std::vector<std::pair<int, std::string>> tokens;
    std::string text;
    for (int kind = 0; kind != 190 && tokens.size() < 20;) {
        kind = converter.GetToken(line, text);
        tokens.emplace_back(kind, text);
    }
    return tokens;
}

} // namespace

// Each script's log (with the outcome line) and its projects' sources, to the character. Run with
// QV_UPDATE_GOLDEN=1 to write the expected files afresh after a reviewed change.
TEST_F(Converter, EveryScriptGivesItsExpectedLogAndSources) {
    const bool update = std::getenv("QV_UPDATE_GOLDEN") != nullptr;
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::directory_iterator(kData))
        if (entry.path().extension() == ".qps")
            scripts.push_back(entry.path());
    std::sort(scripts.begin(), scripts.end());
    ASSERT_GE(scripts.size(), 10u);
    for (const fs::path& script : scripts) {
        SCOPED_TRACE(script.filename().string());
        const std::string stem = script.stem().string();
        while (!root->GetChildren().empty())
            (void)root->GetChildren().back()->Remove();

        std::string log;
        const bool failed = merrix::ConvertDrimoScript(script.string(), log, root.get());
        std::map<std::string, std::string> expected;
        for (const auto& entry : fs::directory_iterator(kData)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(stem + ".", 0) == 0 && entry.path().extension() == ".c")
                expected[name.substr(stem.size() + 1, name.size() - stem.size() - 3)] =
                    ReadText(entry.path());
        }
        if (update) {
            std::ofstream(kData / (stem + ".log"), std::ios::binary) << log;
            for (const auto& [name, text] : Sources())
                std::ofstream(kData / (stem + "." + name + ".c"), std::ios::binary) << text;
            continue;
        }
        EXPECT_EQ(log, ReadText(kData / (stem + ".log")));
        EXPECT_EQ(failed, log.find("\nConversion failed.") != std::string::npos);
        // A failed conversion adds nothing; a good one adds exactly the expected programs, stored.
        std::map<std::string, std::string> actual;
        for (const auto& [name, text] : Sources()) {
            actual[name] = text;
            EXPECT_EQ(Stored("ROOT.dir/" + name + ".prj/Source.c"), text) << name;
        }
        EXPECT_EQ(actual, expected);
    }
}

TEST(ScriptConverterTokens, WordsNumbersSignsAndIndexedNames) {
    using T = std::vector<std::pair<int, std::string>>;
    const struct {
        std::string line;
        T tokens;
    } cases[] = {
        {"accel g12 G01 G65 I49 I1P2 B9 g1x\n",
         {{14, "ACCEL"},
          {200, "G12"},
          {200, "G01"},
          {198, "G65"},
          {198, "I49"},
          {65, "I1P2"},
          {198, "B9"},
          {198, "G1X"},
          {190, "\n"}}},
        {"A<=B<>C>=H<E>K=G\n",
         {{198, "A"},
          {208, "<"},
          {198, "B"},
          {211, "<"},
          {198, "C"},
          {210, ">"},
          {198, "H"},
          {207, "<"},
          {198, "E"},
          {209, ">"},
          {198, "K"},
          {212, "="},
          {198, "G"},
          {190, "\n"}}},
        {"12 .5 12. 1.5.5 \"a;b\"\n",
         {{195, "12"}, {195, ".5"}, {195, "12."}, {195, "1.5"}, {195, ".5"}, {186, "\"a;b\""}, {190, "\n"}}},
        {"O24 O25 X4 X5 S8 S9 V64 F64 B8 I48 IX2P1 adc3\n",
         {{203, "O24"},
          {198, "O25"},
          {205, "X4"},
          {198, "X5"},
          {206, "S8"},
          {198, "S9"},
          {204, "V64"},
          {202, "F64"},
          {201, "B8"},
          {199, "I48"},
          {77, "IX2P1"},
          {17, "ADC3"},
          {190, "\n"}}},
        {"(){}:#,@+-*/ and Not ctou1 ; rest\n",
         {{191, "("},     {192, ")"}, {193, "{"}, {194, "}"}, {188, ":"}, {189, "#"},   {196, ","},
          {197, "@"},     {219, "+"}, {220, "-"}, {221, "*"}, {222, "/"}, {213, "AND"}, {218, "NOT"},
          {223, "CTOU1"}, {187, ";"}, {187, ";"}, {187, ";"}, {187, ";"}, {187, ";"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokens(c.line), c.tokens) << c.line;

    // The end of the line stays where it is; so does the end of a text without a line feed.
    ZRDrimoConverter converter(nullptr);
    std::string text;
    const std::string line = "DH\n";
    converter.GetToken(line, text);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(converter.GetToken(line, text), 190);
    EXPECT_EQ(converter.GetToken("", text), 198);
    EXPECT_EQ(text, "");
}

// A character that starts no token is taken and reported, so that no loop over tokens stands
// still on it (an ASSIGN line holding one used to read it for ever).
TEST(ScriptConverterTokens, ACharacterThatStartsNothingIsReportedAndConsumed) {
    for (const std::string& bad :
         std::vector<std::string>{"[", "!", "$", "\r", "\x80", std::string(1, '\0')}) {
        ZRDrimoConverter converter(nullptr);
        std::string text;
        const std::string line = bad + "X\n";
        EXPECT_THROW(converter.GetToken(line, text), ZRError);
        EXPECT_EQ(converter.GetLog(), "Error: Unexpected identifier " + bad + " on line 0\n");
        EXPECT_EQ(converter.GetToken(line, text), 198);
        EXPECT_EQ(text, "X");
    }
}

// Two conversions under one parent, and a title that is no folder name, give projects of their own
// whose sources are all kept in the project database.
TEST_F(Converter, ProjectNamesFollowTheFolderRulesAndAreMadeUnique) {
    TempDir dir;
    const std::string script = (dir.Path() / "title.qps").string();
    std::ofstream(script, std::ios::binary) << "PGMTYPE = MAINPGM\nTITLE \"Long name/with:signs\"\n";
    std::string log;
    ASSERT_FALSE(merrix::ConvertDrimoScript((kData / "nolf.qps").string(), log, root.get())) << log;
    ASSERT_FALSE(merrix::ConvertDrimoScript((kData / "nolf.qps").string(), log, root.get())) << log;
    ASSERT_FALSE(merrix::ConvertDrimoScript(script, log, root.get())) << log;
    ASSERT_FALSE(merrix::ConvertDrimoScript(script, log, root.get())) << log;
    const auto sources = Sources();
    std::vector<std::string> names;
    for (const auto& [name, text] : sources)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Main", "Main1", "Long_nam", "Long_na1"}));
    for (const auto& [name, text] : sources)
        EXPECT_EQ(Stored("ROOT.dir/" + name + ".prj/Source.c"), text) << name;
    // The newest listed firmware and the compiler 2.x, as a new project gets them.
    auto* project = dynamic_cast<ZRProject*>(root->GetChildren()[0]);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetTargetFirmware()->GetAsString(), "1.3.x");
    EXPECT_EQ(project->GetCompilerVersion()->GetAsString(), "2.x");
}

// A storage that gives way while the last program is written, when told to.
class BreakingStorage : public FakeStorage {
public:
    bool WriteFile(const std::string& path, const Bytes& contents) override {
        if (breaks && path.find("ScanEvts.prj/Source.c") != std::string::npos && !contents.empty())
            throw std::runtime_error("disk gone");
        return FakeStorage::WriteFile(path, contents);
    }
    bool breaks = false;
};

// A conversion that cannot store all its programs takes back the projects it had added.
TEST(ScriptConverterProjects, AConversionThatBreaksOffAddsNoProject) {
    Install install;
    for (const bool breaks : {false, true}) {
        BreakingStorage storage;
        storage.breaks = breaks;
        TestDevice device(&storage, true);
        ZRFolder root;
        root.Init();
        root.GetName().SetValue("ROOT");
        root.Create(&device);
        std::string log;
        EXPECT_EQ(merrix::ConvertDrimoScript((kData / "events.qps").string(), log, &root), breaks);
        EXPECT_EQ(log, breaks ? "\nConversion failed." : "\nConversion completed successfully.\n");
        EXPECT_EQ(root.GetChildren().size(), breaks ? 0u : 3u);
        for (const char* path : {"ROOT.dir/Main.prj/Source.c", "ROOT.dir/XKeys.prj/Source.c"})
            EXPECT_EQ(storage.FileExists(path), !breaks) << path;
    }
}

// Scripts built to exhaust the converter end in an error line of their own: bodies nested without
// end, and aliases that multiply at every level.
TEST(ScriptConverterLimits, DeepNestingAndMultiplyingAliasesAreErrors) {
    std::string nested = "PGMTYPE = MAINPGM\n";
    for (int i = 0; i < 400; ++i)
        nested += "IF I1 ON\n";
    nested += "DH\n";
    std::string aliases = "PGMTYPE = MAINPGM\nASSIGN A0 G1\n";
    for (int i = 1; i <= 15; ++i) {
        aliases += "ASSIGN A" + std::to_string(i) + " A" + std::to_string(i - 1);
        for (int k = 0; k < 7; ++k)
            aliases += "+A" + std::to_string(i - 1);
        aliases += "\n";
    }
    aliases += "G2 = A15\nA15\n";
    const struct {
        std::string script;
        std::string log;
    } cases[] = {
        {nested, "Error: Unexpected identifier IF on line 202\n"},
        {aliases, "Error: Unexpected identifier A0 on line 18\nError: Unexpected identifier A0 on line 19\n"},
    };
    TempDir dir;
    const std::string path = (dir.Path() / "limits.qps").string();
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.script;
        ZRDrimoConverter converter(nullptr);
        converter.Convert(path);
        EXPECT_TRUE(converter.HasFailed());
        EXPECT_EQ(converter.GetLog(), c.log);
    }
}

// An error names the word the user wrote and the line it stands on, in one line of the log: a
// statement that ends before it has what it needs names itself, a word that is no keyword, alias
// or label names that word.
TEST(ScriptConverterErrors, TheMessageNamesTheWordAndItsLine) {
    const struct {
        std::string lines; // after a first line "PGMTYPE = MAINPGM"
        std::string log;
    } cases[] = {
        {"STOP\n", "Error: Unexpected identifier STOP on line 2\n"},
        {"  jump ; to nowhere\n", "Error: Unexpected identifier JUMP on line 2\n"},
        {"CALL\n", "Error: Unexpected identifier CALL on line 2\n"},
        {"ENABEL\n", "Error: Unexpected identifier ENABEL on line 2\n"},
        {"FOOBAR 10\n", "Error: Unexpected identifier FOOBAR on line 2\n"},
        {"DH STOP\n", "Error: Unexpected identifier STOP on line 2\n"},
        {"IF I1\n", "Error: Unexpected identifier IF on line 2\n"},
        {"IF I1 ON\n\tSTOP\n", "Error: Unexpected identifier STOP on line 3\n"},
        {"DO DH\nWHILE\n", "Error: Unexpected identifier WHILE on line 3\n"},
        {"ASSIGN HALT STOP\nHALT\n", "Error: Unexpected identifier HALT on line 3\n"},
        // What stands where the statement wants something else is named as it is.
        {"STOP 1\n", "Error: Unexpected identifier 1 on line 2\n"},
        {"JUMP 5\n", "Error: Unexpected identifier 5 on line 2\n"},
    };
    TempDir dir;
    const std::string path = (dir.Path() / "errors.qps").string();
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "PGMTYPE = MAINPGM\n" << c.lines;
        ZRDrimoConverter converter(nullptr);
        converter.Convert(path);
        EXPECT_TRUE(converter.HasFailed()) << c.lines;
        EXPECT_EQ(converter.GetLog(), c.log) << c.lines;
    }
}

// Random lines and mutations of the sample scripts: the converter always ends, with or without
// projects, and reports through its log only.
TEST_F(Converter, RandomAndMutatedScriptsNeverCrashOrHang) {
    std::mt19937 random(20261212);
    std::vector<std::string> samples;
    for (const auto& entry : fs::directory_iterator(kData))
        if (entry.path().extension() == ".qps")
            samples.push_back(ReadText(entry.path()));
    std::sort(samples.begin(), samples.end());
    const std::string alphabet =
        "PGMTYPE=MAINPGM IF ELSE WHILE DO { } ( ) , ; : @ # \" + - * / < > .5 12 G1 I2 O3 "
        "S1 X1 B1 F1 V1 ASSIGN A A1 EDGE TMR1 LOOP REPEAT SUB RET XEND END PRINT READ\t\n\r$";
    TempDir dir;
    const std::string path = (dir.Path() / "fuzz.qps").string();
    for (int round = 0; round < 2000; ++round) {
        std::string script;
        if (round % 2 == 0) {
            script = samples[random() % samples.size()];
            for (int edits = 1 + random() % 8; edits > 0 && !script.empty(); --edits) {
                const size_t at = random() % script.size();
                switch (random() % 4) {
                case 0:
                    script.erase(at, 1 + random() % 6);
                    break;
                case 1:
                    script.insert(at, 1, alphabet[random() % alphabet.size()]);
                    break;
                case 2:
                    script[at] = static_cast<char>(random() % 256);
                    break;
                default:
                    script.insert(at, script.substr(random() % script.size(), random() % 40));
                    break;
                }
            }
        } else {
            for (int words = random() % 120; words > 0; --words) {
                const size_t at = random() % alphabet.size();
                script += alphabet.substr(at, 1 + random() % 5);
            }
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << script;
        std::string log;
        const bool failed = merrix::ConvertDrimoScript(path, log, root.get());
        EXPECT_NE(log.find(failed ? "\nConversion failed." : "\nConversion completed successfully.\n"),
                  std::string::npos)
            << script;
        while (!root->GetChildren().empty())
            (void)root->GetChildren().back()->Remove();
    }
}

} // namespace unit_ScriptConverterTest

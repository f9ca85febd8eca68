#include "quorvance/shell/ZRBatchRun.h"

#include "kitbase/model/ZRError.h"
#include "platform/core/Modal.h"
#include "support/TempDir.h"
#include "wirelink/ZRCommError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace unit_ZRBatchRunTest {

namespace {

namespace fs = std::filesystem;

// Whatever a mode's body throws or shows ends the run as one failure line; nothing escapes and no
// box waits for an answer.
TEST(ZRBatchRun, EveryFailureOfTheBodyBecomesOneLogLine) {
    TempDir dir;
    const fs::path previous = fs::current_path();
    fs::current_path(dir.Path());
    const struct Case {
        const char* what;
        std::function<bool()> body;
        bool describeOthers;
        const char* line; // after the time stamp; empty: no line
        bool done;
    } cases[] = {
        {"success", [] { return true; }, false, "", true},
        {"refusal", [] { return false; }, false, "", false},
        {"model error", []() -> bool { throw ZRError(7, "Object doesn't exist"); }, false,
         "\tLoadDriver error\tObject doesn't exist\n", false},
        {"system error", []() -> bool { throw std::runtime_error("Cannot read /x/DRIVER.EXE"); }, true,
         "\tLoadDrive error\tCannot read /x/DRIVER.EXE\n", false},
        {"system error, undescribed", []() -> bool { throw std::runtime_error("Comm Loss"); }, false,
         "\tLoadDrive error\tUnknown error.\n", false},
        {"link error", []() -> bool { throw ZRCommError(ZRCommError::NoResponse, "No response"); }, false,
         "\tLoadDrive error\tUnknown error.\n", false},
        {"anything", []() -> bool { throw 42; }, true, "\tLoadDrive error\tUnknown error.\n", false},
        {"a box",
         [] {
             return platform::core::MessageBox("Retry?", {}, platform::core::MB_RETRYCANCEL) ==
                    platform::core::IDCANCEL;
         },
         false, "\tLoadDrive error\tRetry?\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("log.txt");
        {
            ZRBatchRun run("LoadDrive");
            EXPECT_EQ(run.Guard(c.body, "LoadDriver", c.describeOthers), c.done);
        }
        std::ifstream log("log.txt");
        const std::string text(std::istreambuf_iterator<char>(log), {});
        if (*c.line == '\0') {
            EXPECT_EQ(text, "");
            continue;
        }
        const size_t tab = text.find('\t');
        EXPECT_NE(tab, 0u) << "a time stamp leads the line";
        EXPECT_EQ(tab == std::string::npos ? text : text.substr(tab), c.line);
    }
    // The hook the run put in place is gone with it.
    EXPECT_THROW(platform::core::MessageBox("After"), platform::core::UnexpectedModal);
    platform::core::UnexpectedModal::Acknowledge(1);
    EXPECT_EQ(ZRBatchRun::LogLine(nullptr, "LoadFile", "Invalid file name."),
              "\tLoadFile error\tInvalid file name.\n");
    fs::current_path(previous);
}

} // namespace

} // namespace unit_ZRBatchRunTest
